/*
 * Writes TIFF files from a map of tags and a list of strips, then checks what the tif and eps
 * readers show, refuse or describe. One builder lays out header, strips, long tag values and
 * directory, and fills in whatever tags a test leaves open. A test thus names only what it is
 * about, and can overrule even the strip offsets to make a file contradict itself. Most expected
 * pixels are small enough to work out by hand.
 */
#include <map>

#include "platform/graphics/JPG.h"
#include "readers/TIFFGraphic.h"
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

using enum TIFFTag;
using Tags = std::map<TIFFTag, std::vector<std::uint32_t>>;

// The numbers are those stored in the file. Both enumerations are unscoped so that their names can
// stand directly in the number lists of the tags; names without a number count on from the one
// before.
enum Photometric { WhiteIsZero, BlackIsZero, RGB, Palette, Mask, CMYK, YCbCr, Lab = 8 };
enum Scheme {
  Huffman = 2,
  Group3,
  Group4,
  LZW,
  OldJPEG,
  JPEG,
  Deflate,
  HuffmanWords = 32771,
  PackBits = 32773,
  Thunder = 32809
};

// The tags stand in falling order. Unless they say otherwise, the image is one row of two 8-bit greys, not compressed.
// An empty list leaves a tag out.
Bytes Tiff(Tags tags, const std::vector<Bytes>& strips, std::endian order = std::endian::little) {
  Tags defaults{{ImageWidth, {2}},
                {ImageLength, {1}},
                {BitsPerSample, {8}},
                {Compression, {1}},
                {PhotometricInterpretation, {BlackIsZero}}};
  // The last four bytes are room for the position of the directory, which is known only at the
  // end. The first strip therefore lands at 8, a number some tests use as an offset.
  Bytes file = Join(order == std::endian::little ? "II" : "MM", Number(42, 2, order), Bytes(4));
  for (const Bytes& strip : strips) {
    defaults[StripOffsets].push_back(static_cast<std::uint32_t>(file.size()));
    defaults[StripByteCounts].push_back(static_cast<std::uint32_t>(strip.size()));
    Append(file, strip);
  }
  // Merging keeps the keys that are already there, so the caller's tags win over the defaults.
  // Empty lists must be dropped after this step, or the defaults would come back in their place;
  // it also ensures that each remaining tag has a largest value.
  tags.merge(defaults);
  std::erase_if(tags, [](const auto& tag) { return tag.second.empty(); });

  Bytes entries;
  for (const auto& [tag, values] : tags) {
    const bool rational = tag == XResolution || tag == YCbCrCoefficients;
    // Values above 0xFFFF make the whole tag 32 bits wide, type 4 instead of 3. Rationals, type 5,
    // are pairs of 32-bit numbers, so {200, 2} counts as one value.
    const bool wide = rational || *std::max_element(values.begin(), values.end()) > 0xFFFF;
    Bytes block;
    for (const std::uint32_t value : values) Append(block, Number(value, wide ? 4 : 2, order));
    // Up to four bytes of values stand in the entry itself, padded at the end. Longer ones go to
    // the end of the file, and their position must be taken here, before they are appended.
    // Putting each entry in front of the earlier ones gives the falling order.
    entries = Join(Number(static_cast<unsigned>(tag), 2, order),
                   Number(rational ? 5
                          : wide   ? 4
                                   : 3,
                          2, order),
                   Number(values.size() / (rational ? 2 : 1), 4, order),
                   block.size() <= 4 ? Resized(block, 4) : Number(file.size(), 4, order), entries);
    if (block.size() > 4) Append(file, block);
  }
  // The directory starts where the file ends so far, and that position goes into the header. The
  // four zero bytes after the entries say that no further directory follows.
  return Join(Patched(file, 4, Number(file.size(), 4, order)), Number(tags.size(), 2, order), entries, Bytes(4));
}

// Tags given in more take precedence, so a caller can still widen the one-pixel image.
Tags Pixel(std::uint32_t photometric, std::uint32_t samples, Tags more = {}) {
  more.merge(Tags{{ImageWidth, {1}}, {PhotometricInterpretation, {photometric}}, {SamplesPerPixel, {samples}}});
  return more;
}

// A colour map lists all reds, then all greens, then all blues. Read down the columns, the entries
// are red, green, blue and grey 9.
const std::vector<std::uint32_t> FourColors{0xFFFF, 0, 0, 0x0909, 0, 0xFFFF, 0, 0x0909, 0, 0, 0xFFFF, 0x0909};
const std::string Name = "TIF/TIFF";

// Byte order must affect only numbers wider than a byte, so both orders expect the same pictures.
// Packed pixels start at the high bits: 0x60 holds 1 and 2, which scale to 85 and 170, and 0xB0
// holds the indices 2 and 3. Leaving out BitsPerSample means one bit.
TEST(TIFF, ShowsEveryColourModelInBothByteOrders) {
  for (const std::endian order : {std::endian::little, std::endian::big}) {
    const auto words = [&](auto... values) { return Join(Number(values, 2, order)...); };
    // With weights of 1/2, 1/4 and 1/4, red is 100 + 10 = 110, blue stays 100 and green is (100 -
    // 55 - 25) * 4 = 80. The 16-bit predictor must add whole words: 0x01FF + 0x7E81 is 0x8080,
    // grey 128, but adding the bytes separately would lose the carry and give 127.
    ExpectPictures(
        "tif",
        {
            {"bilevel",
             Tiff({{BitsPerSample, {}}, {PhotometricInterpretation, {WhiteIsZero}}}, {{0x80}}, order),
             {{Black, White}}},
            {"2-bit grey", Tiff({{BitsPerSample, {2}}}, {{0x60}}, order), {{Gray(85), Gray(170)}}},
            {"16-bit grey", Tiff({{BitsPerSample, {16}}}, {words(0xFF00, 0x0101)}, order), {{Gray(254), Gray(1)}}},
            {"2-bit palette",
             Tiff({{BitsPerSample, {2}}, {PhotometricInterpretation, {Palette}}, {ColorMap, FourColors}}, {{0xB0}},
                  order),
             {{Blue, Gray(9)}}},
            {"palette with alpha",
             Tiff(Pixel(Palette, 2, {{ExtraSamples, {2}}, {ColorMap, FourColors}}), {{1, 2}}, order),
             {{Green}}},
            {"RGBA", Tiff(Pixel(RGB, 4), {{1, 2, 3, 0}}, order), {{0x010203}}},
            {"CMYK", Tiff(Pixel(CMYK, 4), {{255, 0, 0, 0}}, order), {{0x00FFFF}}},
            {"Lab", Tiff(Pixel(Lab, 3), {{128, 0, 0}}, order), {{Gray(47)}}},
            {"YCbCr", Tiff(Pixel(YCbCr, 3, {{YCbCrSubSampling, {1, 1}}}), {{76, 85, 255}}, order), {{0xFE0000}}},
            {"YCbCr with its own weights",
             Tiff(Pixel(YCbCr, 3, {{YCbCrSubSampling, {1, 1}}, {YCbCrCoefficients, {1, 2, 1, 4, 1, 4}}}),
                  {{100, 128, 138}}, order),
             {{0x6E5064}}},
            {"16-bit predictor",
             Tiff({{BitsPerSample, {16}}, {Compression, {Deflate}}, {Predictor, {2}}},
                  {Deflated(words(0x01FF, 0x7E81))}, order),
             {{Gray(1), Gray(128)}}},
        });
  }
}

TEST(TIFF, FindsItsRowsHoweverTheyAreStored) {
  const Picture twoGrays{{Gray(1), Gray(2)}};
  const Tags fax{{BitsPerSample, {1}}, {ImageLength, {2}}, {PhotometricInterpretation, {WhiteIsZero}}};
  // Takes the tags by value, so the shared fax tags stay unchanged and each case gets its own copy
  // with a scheme set.
  const auto with = [](Tags tags, std::uint32_t scheme) { return tags[Compression] = {scheme}, tags; };
  // Planes store all strips of one channel before the next, so a row gathers strips 1, 3 and 5. A
  // predictor steps by the samples of a pixel in mixed data but by one in planes: both give 1 +
  // 16, 2 + 32 and 3 + 48. Each Huffman row begins on a new byte, or on an even one in the word
  // variant, where 0xFF is only filler. In ThunderScan, 0xC5 sets the value 5 and 0x01 repeats it
  // once.
  ExpectPictures(
      "tif",
      {
          {"strips of their own heights",
           Tiff(Pixel(BlackIsZero, 1, {{ImageLength, {4}}, {RowsPerStrip, {1, 2}}}), {{1}, {2, 3}, {4}}),
           {{Gray(1)}, {Gray(2)}, {Gray(3)}, {Gray(4)}}},
          {"a huge RowsPerStrip", Tiff({{RowsPerStrip, {0x80000000}}, {Compression, {PackBits}}}, {{1, 1, 2}}),
           twoGrays},
          {"planes",
           Tiff(Pixel(RGB, 3, {{PlanarConfiguration, {2}}, {ImageLength, {2}}, {RowsPerStrip, {1}}}),
                {{1}, {2}, {3}, {4}, {5}, {6}}),
           {{0x010305}, {0x020406}}},
          {"planes of index and alpha",
           Tiff(Pixel(Palette, 2, {{PlanarConfiguration, {2}}, {ExtraSamples, {1}}, {ColorMap, FourColors}}),
                {{2}, {0}}),
           {{Blue}}},
          {"fill order 2", Tiff({{FillOrder, {2}}}, {{0x80, 0x40}}), twoGrays},
          {"no predictor without compression", Tiff({{Predictor, {2}}}, {{1, 2}}), twoGrays},
          {"a predictor on four samples",
           Tiff(Pixel(RGB, 4, {{ImageWidth, {2}}, {Compression, {Deflate}}, {Predictor, {2}}}),
                {Deflated({1, 2, 3, 4, 16, 32, 48, 64})}),
           {{0x010203, 0x112233}}},
          {"a predictor on planes",
           Tiff(Pixel(RGB, 3,
                      {{ImageWidth, {2}}, {Compression, {PackBits}}, {Predictor, {2}}, {PlanarConfiguration, {2}}}),
                {{1, 1, 16}, {1, 2, 32}, {1, 3, 48}}),
           {{0x010203, 0x112233}}},
          {"Huffman rows", Tiff(with(fax, Huffman), {{0x1D, 0x00, 0x70}}), {{White, Black}, {White, White}}},
          {"Huffman rows on words",
           Tiff(with(fax, HuffmanWords), {{0x70, 0xFF, 0x1D, 0x00}}),
           {{White, White}, {White, Black}}},
          {"ThunderScan",
           Tiff({{BitsPerSample, {4}}, {Compression, {Thunder}}}, {{0xC5, 0x01}}),
           {{Gray(85), Gray(85)}}},
          {"tiles", Tiff({{TileWidth, {16}}, {TileLength, {16}}}, {}), {}},
      });
}

// Adding differences or turning bits around would ruin a JPEG stream, so both tags must be ignored
// here. Predictor 3 is refused for LZW but accepted for this scheme.
TEST(TIFF, JPEGStripsKnowNoPredictorAndNoFillOrder) {
  const auto with = [](Tags tags) {
    tags.merge(Tags{{ImageWidth, {48}}, {ImageLength, {32}}, {Compression, {JPEG}}, {YCbCrSubSampling, {1, 1}}});
    return Tiff(Pixel(YCbCr, 3, tags), {DataFile("card.jpg")});
  };
  // The same file read by the jpg reader is the reference, so the pictures can be compared without
  // a tolerance for JPEG losses.
  const Picture card = Shown(*Load("jpg", DataFile("card.jpg")));
  ExpectPictures("tif", {{"predictor 2", with({{Predictor, {2}}}), card},
                         {"predictor 3", with({{Predictor, {3}}}), card},
                         {"fill order 2", with({{FillOrder, {2}}}), card}});
}

TEST(TIFF, AFaxMayLackRowsButNotBytes) {
  const auto fax = [](std::uint32_t scheme, const std::vector<Bytes>& strips, Tags tags = {}) {
    tags.merge(Tags{{BitsPerSample, {1}}, {ImageLength, {4}}, {RowsPerStrip, {2}}, {Compression, {scheme}}});
    return Tiff(Pixel(WhiteIsZero, 1, tags), strips);
  };
  // An empty white run, 00110101, and one black pixel, 010, make up blackRow. Group 3 needs an
  // end-of-line code before it, eleven zeros and a one, here with four more zeros in front. A byte
  // of ones contains no such code.
  const Bytes blackRow{0x35, 0x40}, blackLine = Join(0, 1, blackRow), noLine{0xFF};
  // Each strip should hold two rows; those it lacks stay white below the ones it has, even when a
  // strip is empty. The page is refused only if no strip yields a row, or if a strip lies outside
  // the file.
  ExpectPictures("tif",
                 {
                     {"short strips", fax(Group3, {blackLine, blackLine}), {{Black}, {White}, {Black}, {White}}},
                     {"a strip of no row", fax(Group3, {noLine, blackLine}), {{White}, {White}, {Black}, {White}}},
                     {"Huffman rows", fax(Huffman, {blackRow, {}}), {{Black}, {White}, {White}, {White}}},
                 });
  ExpectRefusals(
      "tif", {
                 {"a page of no row", fax(Group3, {noLine, noLine}), ReadError},
                 {"a strip past the end", fax(Group3, {blackLine, blackLine}, {{StripOffsets, {8, 5000}}}), ReadError},
             });
}

TEST(TIFF, StripsShareDataOnlyForAPictureOfModestSize) {
  // Every strip points to the one block at 8 and is one row high, so the picture grows with rows
  // while the file gains only table entries.
  const auto shared = [](std::uint32_t scheme, std::uint32_t rows, const Bytes& strip) {
    return Tiff({{ImageWidth, {16384}},
                 {ImageLength, {rows}},
                 {RowsPerStrip, {1}},
                 {Compression, {scheme}},
                 {StripOffsets, std::vector(rows, 8U)},
                 {StripByteCounts, std::vector(rows, static_cast<std::uint32_t>(strip.size()))}},
                {strip});
  };
  const Bytes row(16384, 7);
  for (const auto& [scheme, strip] : {std::pair<std::uint32_t, Bytes>(1, row), {Deflate, Deflated(row)}}) {
    // Nine rows make 147456 pixels and load. With 2000 rows the same block would have to serve
    // over 32 million, and the file is refused before a bitmap exists, whether the strips are
    // packed or not.
    EXPECT_EQ(Shown(*Load("tif", shared(scheme, 9, strip))), Plain(16384, 9, Gray(7)));
    ExpectEmptyClaim("tif", shared(scheme, 2000, strip));
  }
}

TEST(TIFF, ALargePictureLoadsHoweverWellItIsPacked) {
  // 64 strips of 128 rows hold 1048576 bytes each when unpacked. In PackBits, {0x81, 0} stands for
  // 128 zeros, the longest run there is, so a strip takes 8192 packets.
  constexpr std::uint32_t Side = 8192, Strips = 64, StripSize = Side * Side / Strips;
  for (const auto& [scheme, strip] :
       {std::pair(Deflate, Deflated(Bytes(StripSize))), {PackBits, Repeated({0x81, 0}, StripSize / 128)}}) {
    const Tags tags{
        {ImageWidth, {Side}}, {ImageLength, {Side}}, {RowsPerStrip, {Side / Strips}}, {Compression, {scheme}}};
    // Here each strip has data of its own in the file, so a high packing ratio is no reason to
    // refuse 67 million pixels.
    EXPECT_FALSE(Load("tif", Tiff(tags, std::vector(Strips, strip)))->Empty());
  }
}

TEST(TIFF, RefusesWhatWouldBeNoiseOrBlank) {
  // Sixteen bytes are more than the default row of two greys needs, so where only tags are
  // changed, the refusal comes from those tags and not from a lack of data.
  const std::vector<Bytes> strip{Bytes(16)};
  const std::string scheme = UnsupportedCompression(Name), colors = InvalidColorFormat(Name);
  // YCbCr without a subsampling tag counts as subsampled 2 by 2, which is why the accepted files
  // spell out {1, 1}. Old-style LZW packs its codes from the low bit, so the clear code 256
  // appears as a zero byte and then an odd one. The shared block claims 9 * 900 bytes for 18
  // pixels.
  ExpectRefusals(
      "tif",
      {
          {"version 43", Patched(Tiff({}, strip), 2, {43}), InvalidImage(Name)},
          {"no width", Tiff({{ImageWidth, {}}}, strip), InvalidImage(Name)},
          {"too few strips", Tiff({{ImageLength, {2}}, {RowsPerStrip, {1}}}, strip), InvalidImage(Name)},
          {"strips of no rows", Tiff({{RowsPerStrip, {0}}}, strip), InvalidImage(Name)},
          {"no byte counts", Tiff({{Compression, {PackBits}}, {StripByteCounts, {}}}, strip), InvalidImage(Name)},
          {"a strip past the end", Tiff({{StripOffsets, {5000}}}, strip), ReadError},
          {"one block for every strip",
           Tiff({{ImageLength, {9}},
                 {RowsPerStrip, {1}},
                 {Compression, {PackBits}},
                 {StripOffsets, std::vector(9, 8U)},
                 {StripByteCounts, std::vector(9, 900U)}},
                {Bytes(900)}),
           InvalidImage(Name)},
          {"JPEG data past the end", Tiff(Pixel(YCbCr, 3, {{Compression, {JPEG}}, {StripByteCounts, {5000}}}), strip),
           ReadError},
          {"less than a colour", Tiff(Pixel(Palette, 1, {{ColorMap, {0, 0}}}), strip), InvalidPalette(Name)},
          {"a strip that unpacks short", Tiff({{Compression, {PackBits}}}, {{0, 1}}), ReadError},
          {"a wrong checksum", Tiff({{Compression, {Deflate}}}, {WithLastByteFlipped(Deflated({1, 2}))}),
           CompressionError(Name)},
          {"no compression tag", Tiff({{Compression, {}}}, strip), scheme},
          {"Group 4", Tiff({{Compression, {Group4}}}, strip), scheme},
          {"two-dimensional Group 3", Tiff({{BitsPerSample, {1}}, {Compression, {Group3}}, {T4Options, {1}}}, strip),
           scheme},
          {"old-style LZW", Tiff({{Compression, {LZW}}}, {{0, 3, 4, 8}}), scheme},
          {"old-style JPEG", Tiff(Pixel(YCbCr, 3, {{Compression, {OldJPEG}}}), strip), scheme},
          {"planar JPEG", Tiff(Pixel(YCbCr, 3, {{Compression, {JPEG}}, {PlanarConfiguration, {2}}}), strip), scheme},
          {"floating-point predictor", Tiff({{Compression, {LZW}}, {Predictor, {3}}}, strip), scheme},
          {"subsampled YCbCr", Tiff(Pixel(YCbCr, 3), strip), colors},
          {"one subsampling value", Tiff(Pixel(YCbCr, 3, {{YCbCrSubSampling, {1}}}), strip), colors},
          {"12-bit grey", Tiff({{BitsPerSample, {12}}}, strip), colors},
          {"4-bit RGB", Tiff(Pixel(RGB, 3, {{BitsPerSample, {4, 4, 4}}}), strip), colors},
          {"grey of three samples", Tiff(Pixel(BlackIsZero, 3), strip), colors},
          {"8-bit fax", Tiff({{Compression, {Group3}}}, strip), colors},
          {"signed samples", Tiff({{SampleFormat, {2}}}, strip), colors},
          {"grey with alpha", Tiff(Pixel(BlackIsZero, 2), strip), "Invalid pixel format"},
          {"32 bits", Tiff({{BitsPerSample, {32}}}, strip), DepthError},
          {"CMYK with alpha", Tiff(Pixel(CMYK, 5), strip), SampleCountError},
          {"a mask", Tiff(Pixel(Mask, 1), strip), NoConverter},
          {"grey JPEG", Tiff({{ImageWidth, {37}}, {ImageLength, {23}}, {Compression, {JPEG}}}, {DataFile("gray.jpg")}),
           "JPEG error #" + std::to_string(JERR_CONVERSION_NOTIMPL)},
      });
}

// No strips are given, as describing an image needs none. 200 / 2 dots per centimetre make 254 per
// inch, and the open-ended RowsPerStrip comes back as the single row of the image. No alpha is
// expected, since YCbCr takes up all three samples.
TEST(TIFF, DescribesEachOfItsDirectories) {
  const Tags tags = Pixel(YCbCr, 3,
                          {{YCbCrSubSampling, {2, 1}},
                           {XResolution, {200, 2}},
                           {ResolutionUnit, {3}},
                           {Compression, {32946}},
                           {RowsPerStrip, {0xFFFFFFFF}},
                           {ExtraSamples, {1, 3}}});
  Bytes file = Tiff(tags, {}, std::endian::big);
  const TImageProperties image = PropertiesOf("tif", file);
  EXPECT_EQ(std::tuple(image.ColorModel, image.BitsPerPixel, image.Compression, image.HasAlpha, image.XResolution),
            std::tuple(cmYCbCr, 24, icLZ77, false, 254.0F));
  EXPECT_EQ(image.Attributes, TImageAttributes{iaBigEndian});
  EXPECT_EQ(image.YCbCrSubSampling, (Bytes{2, 1}));
  EXPECT_EQ(image.RowsPerStrip, TCardinalArray{1});

  TMemoryStream single(file);
  // Asking for a second directory when there is none returns false and does not throw.
  EXPECT_FALSE(TTIFFGraphic().ReadProperties(single, 1));
  const auto entry = [](int tag, int value) { return Join(BE16(tag), BE16(4), BE32(1), BE32(value)); };
  // The last four bytes of the file hold the position of the next directory. Pointing them at the
  // old end of the file links in the short directory appended there, whose tags 256 and 257 are
  // width and height.
  file = Join(Patched(file, file.size() - 4, BE32(file.size())), BE16(2), entry(256, 7), entry(257, 9), BE32(0));
  EXPECT_EQ(PropertiesOf("tif", file, 1).Height, 9);
}

TEST(EPS, ShowsItsTIFFPreview) {
  const Bytes tiff = Tiff({}, {{1, 2}});
  ExpectPictures("eps", {{"preview", EpsFile(tiff), {{Gray(1), Gray(2)}}}});
  // The two names tell which stage refused: plain TIFF fails the EPS check itself, whereas a
  // preview position of 0 passes it and then fails as TIFF, because no TIFF header stands at the
  // start of the file.
  ExpectRefusals("eps", {{"plain TIFF", tiff, InvalidImage("EPS")},
                         {"no preview", Patched(EpsFile(tiff), 20, LE32(0)), InvalidImage(Name)}});
}

}  // namespace
}  // namespace tovrin::test
