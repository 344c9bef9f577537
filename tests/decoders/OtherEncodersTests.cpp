// The decoders against data that libtiff and giflib wrote.
#include <gif_lib.h>
#include <sys/mman.h>
#include <tiffio.h>
#include <unistd.h>

#include "tests/decoders/Decoding.h"

namespace tovrin::test {
namespace {

// A TIFF file of one strip, in memory.
class TIFFWriter {
 public:
  // The strip is as high as the image, so there is a single one, number 0, which Strip relies on.
  // libtiff knows the tags of a codec, such as the JPEG quality, only after the compression is
  // set, so callers add those afterwards.
  TIFFWriter(int compression, std::size_t width, std::size_t height, int sampleBits) {
    Set(TIFFTAG_IMAGEWIDTH, static_cast<int>(width));
    Set(TIFFTAG_IMAGELENGTH, static_cast<int>(height));
    Set(TIFFTAG_ROWSPERSTRIP, static_cast<int>(height));
    Set(TIFFTAG_BITSPERSAMPLE, sampleBits);
    Set(TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    Set(TIFFTAG_COMPRESSION, compression);
  }

  void Set(ttag_t tag, int value) { EXPECT_EQ(TIFFSetField(File.get(), tag, value), 1); }

  // `rows` is a copy because libtiff may change the buffer that it encodes from.
  Bytes Strip(Bytes rows) {
    EXPECT_GT(TIFFWriteEncodedStrip(File.get(), 0, rows.data(), std::ssize(rows)), 0);
    Bytes strip(TIFFGetStrileByteCount(File.get(), 0));
    const auto offset = static_cast<off_t>(TIFFGetStrileOffset(File.get(), 0));
    // Reading from the descriptor goes around libtiff, so the strip holds the bytes just as they
    // stand in the file.
    EXPECT_EQ(pread(TIFFFileno(File.get()), strip.data(), strip.size(), offset), std::ssize(strip));
    return strip;
  }

  Bytes JPEGTables() {
    std::uint32_t size = 0;
    const std::uint8_t* tables = nullptr;
    EXPECT_EQ(TIFFGetField(File.get(), TIFFTAG_JPEGTABLES, &size, &tables), 1);
    // The tables belong to libtiff, so they are copied while the file is open.
    return {tables, tables + size};
  }

 private:
  // The file lives in memory and goes away when TIFFClose closes its descriptor.
  std::unique_ptr<TIFF, decltype(&TIFFClose)> File{TIFFFdOpen(memfd_create("strip", 0), "strip", "w"), TIFFClose};
};

// The data of a GIF image, its sub-blocks joined.
Bytes GIFCodes(Bytes pixels, int width, int pixelBits) {
  Bytes file;
  // giflib takes a plain function pointer, so the lambda captures nothing and finds `file` through
  // UserData.
  const auto write = [](GifFileType* gif, const GifByteType* bytes, int count) {
    Append(*static_cast<Bytes*>(gif->UserData), ByteView(bytes, count));
    return count;
  };
  const int height = static_cast<int>(pixels.size() / width);
  GifFileType* gif = EGifOpen(&file, write, nullptr);
  ColorMapObject* colors = GifMakeMapObject(1 << pixelBits, nullptr);
  EGifPutScreenDesc(gif, width, height, pixelBits, 0, colors);
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  // Drops the headers written so far, so that `file` begins with the sub-blocks of the image.
  file.clear();
  EGifPutLine(gif, pixels.data(), width * height);
  EGifCloseFile(gif, nullptr);
  GifFreeMapObject(colors);

  // A sub-block starts with its length. A length of 0 ends the image, so what follows it in the
  // file is not read.
  Bytes codes;
  ByteReader blocks(file);
  while (const std::size_t size = blocks.U8()) Append(codes, blocks.Take(size));
  return codes;
}

constexpr std::size_t Width = 500, Height = 400, Size = Width * Height;

// From strings of one byte to strings of hundreds.
std::vector<Bytes> Samples(unsigned levels) {
  return {Noise(Size, levels), Noise(Size, 2), Noise(Size, levels, 300), Bytes(Size, 1)};
}

TEST(OtherEncoders, TIFFByteCodings) {
  for (const Bytes& rows : Samples(256)) {
    const auto strip = [&](int compression) { return TIFFWriter(compression, Width, Height, 8).Strip(rows); };
    // The room is 100 bytes larger than the image, so the decoder has to stop by itself, and
    // Decoded checks that the surplus is untouched.
    EXPECT_EQ(Decoded(TTIFFLZWDecoder(), strip(COMPRESSION_LZW), Size + 100), rows);
    EXPECT_EQ(Decoded(TPackbitsRLEDecoder(), strip(COMPRESSION_PACKBITS), Size + 100), rows);

    // Decoded takes an rvalue, so the decoder needs a name first for BeginDecoding to be called on
    // it.
    TLZ77Decoder deflate(Z_PARTIAL_FLUSH, true);
    deflate.BeginDecoding();
    EXPECT_EQ(Decoded(std::move(deflate), strip(COMPRESSION_ADOBE_DEFLATE), Size), rows);
  }
}

TEST(OtherEncoders, GIFOfEveryDepth) {
  for (std::uint8_t bits = 2; bits <= 8; ++bits)
    for (const Bytes& pixels : Samples(1 << bits))
      EXPECT_EQ(Decoded(TGIFLZWDecoder(bits), GIFCodes(pixels, Width, bits), Size + 100), pixels) << int{bits};
}

// Row n has n white pixels, then black ones. The longest runs take more than one make-up code.
TEST(OtherEncoders, FaxRunsOfEveryLengthAndBothColours) {
  constexpr std::size_t Longest = 2701, RowSize = (Longest + 7) / 8;
  Bytes rows;
  // The 2702 rows give both colours each length from 0 to 2701. The longest run needs the make-up
  // codes for 2560 and 128 before the code for 13. A row leaves three bits of its last byte
  // unused, and Bits sets them to 0.
  for (std::size_t n = 0; n <= Longest; ++n) Append(rows, Bits(std::string(n, '0') + std::string(Longest - n, '1')));
  ASSERT_EQ(rows.size(), RowSize * (Longest + 1));

  const auto writer = [](int compression) { return TIFFWriter(compression, Longest, Longest + 1, 1); };
  EXPECT_EQ(
      Decoded(TCCITTFax3Decoder(0, false, false, Longest), writer(COMPRESSION_CCITTFAX3).Strip(rows), rows.size()),
      rows);
  EXPECT_EQ(Decoded(TCCITTMHDecoder(0, false, false, Longest), writer(COMPRESSION_CCITTRLE).Strip(rows), rows.size()),
            rows);
  // COMPRESSION_CCITTRLEW starts its rows on 16-bit words, which the third argument tells the
  // decoder.
  EXPECT_EQ(Decoded(TCCITTMHDecoder(0, false, true, Longest), writer(COMPRESSION_CCITTRLEW).Strip(rows), rows.size()),
            rows);

  // Fill bits and the reversed bit order change the packed data but not the rows that must come
  // out.
  TIFFWriter filledAndReversed = writer(COMPRESSION_CCITTFAX3);
  filledAndReversed.Set(TIFFTAG_GROUP3OPTIONS, GROUP3OPT_FILLBITS);
  filledAndReversed.Set(TIFFTAG_FILLORDER, FILLORDER_LSB2MSB);
  EXPECT_EQ(
      Decoded(TCCITTFax3Decoder(GROUP3OPT_FILLBITS, true, false, Longest), filledAndReversed.Strip(rows), rows.size()),
      rows);
}

TEST(OtherEncoders, JPEGStripsShareTheirTables) {
  constexpr int Side = 32;
  Bytes rgb, bgr;
  // The colours change in small steps, which keeps the loss of JPEG within the 5 allowed below.
  // `bgr` holds the same pixels with blue first, as the decoder returns them.
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      Append(rgb, Join(200 - x, 60 + 2 * y, 20 + x));
      Append(bgr, Join(20 + x, 60 + 2 * y, 200 - x));
    }
  }
  TIFFWriter writer(COMPRESSION_JPEG, Side, Side, 8);
  writer.Set(TIFFTAG_SAMPLESPERPIXEL, 3);
  writer.Set(TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
  // libtiff takes RGB rows and makes YCbCr of them itself, with chroma halved both ways by
  // default, which YCbCrSubSampling repeats below.
  writer.Set(TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  writer.Set(TIFFTAG_JPEGQUALITY, 95);
  const Bytes strip = writer.Strip(rgb);

  TImageProperties image{.Width = Side,
                         .Height = 2 * Side,
                         .ColorModel = cmYCbCr,
                         .BitsPerSample = 8,
                         .SamplesPerPixel = 3,
                         .PlanarConfiguration = 1,
                         .BytesPerLine = 3 * Side,
                         .RowsPerStrip = {Side},
                         .YCbCrSubSampling = {2, 2},
                         .JPEGTables = writer.JPEGTables()};
  TTIFFJPEGDecoder decoder(image);
  decoder.BeginDecoding();
  // The same data serve as the first and the second strip of the image after one BeginDecoding, so
  // the tables must outlast the first strip.
  for (const int firstRow : {0, Side}) {
    image.CurrentRow = firstRow;
    Bytes rows(bgr.size());
    ASSERT_EQ(decoder.DecodeInto(strip, rows), bgr.size());
    for (std::size_t i = 0; i < bgr.size(); ++i) ASSERT_NEAR(rows[i], bgr[i], 5);
  }
}

}  // namespace
}  // namespace tovrin::test
