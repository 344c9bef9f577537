/*
 * Checks TTIFFJPEGDecoder on strips that libjpeg itself compresses in memory. The fixture
 * describes an image of 10 by 20 pixels in strips of 16 rows and starts a decoder on it; tests
 * then alter Image, and the running decoder sees the change with the next strip. Warnings go to a
 * list instead of a message box, while errors arrive as exceptions whose texts tell a
 * contradiction in the header from a failure inside libjpeg.
 */
#include <functional>
#include <string>

#include "platform/graphics/JPG.h"
#include "platform/graphics/WarningBox.h"
#include "tests/decoders/Decoding.h"
#include "tests/support/Raises.h"

namespace tovrin::test {
namespace {

constexpr int Width = 10;
constexpr std::size_t RowBytes = 30;

// A whole JPEG stream of one colour: orange with 2 by 2 subsampling, or grey.
Bytes Strip(int height, int components = 3) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  Bytes stream(4096);
  unsigned char* buffer = stream.data();
  unsigned long size = 4096;
  // libjpeg writes into this buffer as long as the stream fits and allocates another one
  // otherwise. These tiny images stay far below 4096 bytes, and size receives the real length at
  // the end.
  jpeg_mem_dest(&info, &buffer, &size);

  info.image_width = Width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so it must be set before. For RGB they choose
  // YCbCr with 2 by 2 subsampling.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes pixels;
  for (int x = 0; x < Width; ++x) Append(pixels, Bytes{240, 120, 20});
  // The same row is written again and again; next_scanline advances with each call. A grey image
  // uses only the first 10 of the 30 bytes.
  for (JSAMPROW row = pixels.data(); info.next_scanline < info.image_height;) jpeg_write_scanlines(&info, &row, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return Resized(stream, size);
}

std::string JPEGError(int code) { return "JPEG error #" + std::to_string(code); }

class TIFFJPEG : public testing::Test {
 protected:
  void SetUp() override {
    Warnings.clear();
    // The hook is a plain function pointer, so the lambda can capture nothing and Warnings has to
    // be static.
    ShowWarningBox = [](const char* caption, const char* text) {
      Warnings.push_back(caption + std::string(": ") + text);
    };
    Decoder.BeginDecoding();
  }
  void TearDown() override { ShowWarningBox = ShowSystemWarningBox; }

  Bytes Decode(const Bytes& strip, std::size_t room = 16 * RowBytes) {
    return Decoded(std::move(Decoder), strip, room);
  }

  static inline std::vector<std::string> Warnings;
  // Image must stand before Decoder, which is constructed from it.
  TImageProperties Image{.Width = Width,
                         .Height = 20,
                         .ColorModel = cmYCbCr,
                         .BitsPerSample = 8,
                         .SamplesPerPixel = 3,
                         .PlanarConfiguration = 1,
                         .BytesPerLine = RowBytes,
                         .RowsPerStrip = {16},
                         .YCbCrSubSampling = {2, 2}};
  TTIFFJPEGDecoder Decoder{Image};
};

TEST_F(TIFFJPEG, DeliversBlueGreenRedAndAShorterLastStrip) {
  const Bytes rows = Decode(Strip(16));
  ASSERT_EQ(rows.size(), 16 * RowBytes);
  const Bytes orange{20, 120, 240};
  // JPEG is lossy, so the colour may be off by a few steps.
  for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_NEAR(rows[i], orange[i % 3], 3);

  // Only 20 - 16 = 4 rows are left for the second strip.
  Image.CurrentRow = 16;
  EXPECT_EQ(Decode(Strip(4)).size(), 4 * RowBytes);
  EXPECT_THAT(Warnings, testing::IsEmpty());
}

TEST_F(TIFFJPEG, RefusesStripsThatContradictTheHeader) {
  using Change = std::function<void(TImageProperties&)>;
  const TImageProperties sound = Image;
  // The strip stays the same, 10 by 16 with three components, and each change makes the header
  // disagree with it. At row 16, for example, only 4 rows remain for its 16.
  for (const auto& [change, message] : std::vector<std::pair<Change, std::string>>{
           {[](auto& image) { image.Width = 9; }, "Improper JPEG strip/tile size."},
           {[](auto& image) { image.CurrentRow = 16; }, "Improper JPEG strip/tile size."},
           {[](auto& image) { image.SamplesPerPixel = 4; }, "Improper JPEG component count."},
           {[](auto& image) { image.PlanarConfiguration = 2; }, "Improper JPEG component count."},
           {[](auto& image) { image.BitsPerSample = 16; }, "Improper JPEG data precision."},
           {[](auto& image) { image.YCbCrSubSampling[0] = 1; }, "Improper JPEG sampling factors."},
           {[](auto& image) { image.YCbCrSubSampling.pop_back(); }, "Improper JPEG sampling factors."},
           {[](auto& image) { image.BytesPerLine = 31; }, "Fractional JPEG scanline unsupported."},
           {[](auto& image) { image.BytesPerLine = 15; }, "Fractional JPEG scanline unsupported."},
       }) {
    change(Image);
    EXPECT_THAT([&] { Decode(Strip(16)); }, Raises<EGraphicCompression>(message));
    Image = sound;
  }
  // The refusals leave the decoder usable.
  EXPECT_EQ(Decode(Strip(16)).size(), 16 * RowBytes);
}

TEST_F(TIFFJPEG, PassesOnTheErrorsOfLibjpeg) {
  EXPECT_THAT([&] { Decode(Join("no JPEG")); }, Raises<EInvalidGraphic>(JPEGError(JERR_NO_SOI)));
  // There is room for one row of 16, and libjpeg complains when decompression is finished before
  // all rows were fetched.
  EXPECT_THAT([&] { Decode(Strip(16), RowBytes); }, Raises<EInvalidGraphic>(JPEGError(JERR_TOO_LITTLE_DATA)));

  // The header now agrees with the grey strip, so it passes the decoder's own checks and fails
  // only at libjpeg's colour conversion.
  Image.ColorModel = cmGray;
  Image.SamplesPerPixel = 1;
  Image.YCbCrSubSampling.clear();
  EXPECT_THAT([&] { Decode(Strip(16, 1)); }, Raises<EInvalidGraphic>(JPEGError(JERR_CONVERSION_NOTIMPL)));
}

TEST_F(TIFFJPEG, RefusesAnImageAsTables) {
  // The tables are read in BeginDecoding, so this takes a new decoder; the one of the fixture has
  // already begun.
  Image.JPEGTables = Strip(16);
  EXPECT_THAT([&] { TTIFFJPEGDecoder(Image).BeginDecoding(); },
              Raises<EGraphicCompression>("Bogus JPEG tables field."));
}

TEST_F(TIFFJPEG, WarnsOnceOfStripsThatEndEarly) {
  // This removes the two-byte end marker and the last four bytes of the compressed data. All rows
  // are still delivered, and the second strip adds no further warning.
  const Bytes cut = Resized(Strip(16), Strip(16).size() - 6);
  EXPECT_EQ(Decode(cut).size(), 16 * RowBytes);
  EXPECT_EQ(Decode(cut).size(), 16 * RowBytes);
  EXPECT_THAT(Warnings, testing::ElementsAre("Warning: JPEG decompression error. Unexpected end of input."));
}

}  // namespace
}  // namespace tovrin::test
