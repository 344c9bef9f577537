// Every text of the image library, so that they can be replaced without touching code.
#pragma once

namespace tovrin::GraphicStrings {

// Format descriptions
inline constexpr const char* Bitmaps = "Windows bitmaps";
// Each constant is one pointer shared by all the source files that include the header, and it
// cannot be reassigned at run time. A new wording takes effect once those files are compiled
// again.
inline constexpr const char* RLEBitmaps = "Run length encoded Windows bitmaps";
inline constexpr const char* DIBs = "Device independant Windows bitmaps";
inline constexpr const char* Icons = "Windows icons";
inline constexpr const char* Metafiles = "Windows metafiles";
inline constexpr const char* EnhancedMetafiles = "Windows enhanced meta files";
// This text and the next three differ only in the leading abbreviation, so a change of wording has
// to be made in all four to keep them alike.
inline constexpr const char* JPGImages = "JPG images";
inline constexpr const char* JFIFImages = "JFIF images";
inline constexpr const char* JPEImages = "JPE images";
inline constexpr const char* JPEGImages = "JPEG images";
inline constexpr const char* TruevisionImages = "Truevision images";
inline constexpr const char* TIFFImages = "Tagged image file format images";
inline constexpr const char* MacTIFFImages = "Macintosh TIFF images";
inline constexpr const char* PCTIFImages = "PC TIF images";
inline constexpr const char* FaxImages = "GFI fax images";
inline constexpr const char* EPSImages = "Encapsulated Postscript images";
inline constexpr const char* PaintbrushImages = "ZSoft Paintbrush images";
inline constexpr const char* ScreenCaptures = "Word 5.x screen capture images";
inline constexpr const char* WavefrontImages = "Alias/Wavefront images";
inline constexpr const char* SGIImages = "SGI images";
inline constexpr const char* SGITrueColorImages = "SGI true color images";
inline constexpr const char* SGIAlphaImages = "SGI true color images with alpha";
inline constexpr const char* SGIMonochromeImages = "SGI black/white images";
inline constexpr const char* PhotoshopImages = "Photoshop images";
inline constexpr const char* PortableMaps = "Portable map images";
inline constexpr const char* PortablePixelMaps = "Portable pixel map images";
inline constexpr const char* PortableGrayMaps = "Portable gray map images";
inline constexpr const char* PortableBitmaps = "Portable bitmap images";
inline constexpr const char* AutodeskImages = "Autodesk images";
inline constexpr const char* PhotoCDImages = "Kodak Photo-CD images";
inline constexpr const char* CompuServeImages = "CompuServe images";
inline constexpr const char* HaloImages = "Dr. Halo images";
inline constexpr const char* PaintshopProImages = "Paintshop Pro images";
inline constexpr const char* PNGImages = "Portable network graphic images";

// Progress stages
inline constexpr const char* Preparing = "Preparing...";
// The stage texts hold no placeholder and can be shown as they stand.
inline constexpr const char* LoadingData = "Loading data...";
// The luma and chroma row converters read one chroma sample for each pixel, so chroma stored at a
// lower resolution has to be enlarged before it reaches them.
inline constexpr const char* Upsampling = "Upsampling...";
inline constexpr const char* Transfering = "Transfering...";

// Readers
inline constexpr const char* InvalidImage = "Cannot load image. Invalid or unexpected %s image format.";
// The %s stands for the name of the file format. A replacement text has to keep as many
// placeholders as the old one, because the code that fills them in cannot see the change.
inline constexpr const char* InvalidColorFormat = "Invalid color format in %s file.";
inline constexpr const char* StreamReadError = "Stream read error in %s file.";
// Takes two arguments by position, first the feature and then the format, so a reworded text must
// name them in that order.
inline constexpr const char* UnsupportedFeature = "Cannot load image. %s not supported for %s files.";
// A fragment without a full stop, which fits the first %s of UnsupportedFeature: "Cannot load
// image. The compression scheme is not supported for TIFF files."
inline constexpr const char* CompressionScheme = "The compression scheme is";
inline constexpr const char* InvalidCRC = "Cannot load image. CRC error found in %s file.";
inline constexpr const char* CompressionError = "Cannot load image. Compression error found in %s file.";
inline constexpr const char* ExtraCompressedData = "Cannot load image. Extra compressed data found in %s file.";
inline constexpr const char* InvalidPalette = "Cannot load image. Palette in %s file is invalid.";
// Names its format itself and takes no argument, unlike the texts above it.
inline constexpr const char* UnknownCriticalChunk = "Cannot load PNG image. Unexpected but critical chunk detected.";
inline constexpr const char* RegisteredTwice = "Attempt to register %s twice.";

// Colour conversion
inline constexpr const char* ConversionUnsupported = "Color conversion failed. Could not find a proper method.";
// Depths of 1, 2 and 4 bits pack 8, 4 and 2 samples into a byte, and the other two fill whole
// bytes, so no sample straddles a byte boundary.
inline constexpr const char* InvalidSampleDepth = "Color depth is invalid. Bits per sample must be 1, 2, 4, 8 or 16.";
// The colour model fixes the count: cmGrayAlpha has two samples, for instance, and cmCMYK four.
inline constexpr const char* InvalidSampleCount =
    "Sample count per pixel does not correspond to the given color scheme.";
// An index becomes a colour only through its palette, and TRow carries none for a row converter to
// look it up in.
inline constexpr const char* IndexedMismatch =
    "Conversion between indexed and non-indexed pixel formats is not supported.";
// SetYCbCrCoding raises this for a factor such as 0 or 3 in either direction, before it compares
// the two.
inline constexpr const char* InvalidSubsampling = "Subsampling value is invalid. Allowed are 1, 2 and 4.";
// Equal factors pass. Horizontal 1 with vertical 2 is refused, although each value is allowed by
// itself.
inline constexpr const char* VerticalSubsampling =
    "Vertical subsampling value must be <= horizontal subsampling value.";

// Decoders
inline constexpr const char* LZ77Error = "LZ77 decompression error.";
inline constexpr const char* Warning = "Warning";
// The JPEG texts are complete without arguments, so they suit RaiseCompressionError, which takes a
// finished message and formats nothing.
inline constexpr const char* JPEGEndOfInput = "JPEG decompression error. Unexpected end of input.";
inline constexpr const char* JPEGBogusTables = "Bogus JPEG tables field.";
inline constexpr const char* JPEGStripSize = "Improper JPEG strip/tile size.";
inline constexpr const char* JPEGComponentCount = "Improper JPEG component count.";
inline constexpr const char* JPEGDataPrecision = "Improper JPEG data precision.";
inline constexpr const char* JPEGSamplingFactors = "Improper JPEG sampling factors.";
inline constexpr const char* JPEGFractionalLine = "Fractional JPEG scanline unsupported.";

}  // namespace tovrin::GraphicStrings
