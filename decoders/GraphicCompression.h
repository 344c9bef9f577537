// The decoders of compressed pixel data, one header for each family.
#pragma once

#include "decoders/BitReader.h"
#include "decoders/Decoder.h"
#include "decoders/Deflate.h"
#include "decoders/Fax.h"
#include "decoders/LZW.h"
#include "decoders/PhotoCDHuffman.h"
#include "decoders/RunLength.h"
#include "decoders/TIFFJPEG.h"
#include "decoders/ThunderScan.h"
