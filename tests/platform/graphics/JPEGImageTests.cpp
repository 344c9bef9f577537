/*
 * Checks that JPEG files decode completely or not at all. The broken files are made from sound
 * ones: Find locates a marker, and bytes are cut, patched or inserted relative to it. Expected
 * messages are built from libjpeg's own codes, while ReadError and SizeError stand for refusals
 * that carry no such code.
 */
#include "platform/graphics/JPG.h"
#include "tests/support/Pictures.h"

namespace tovrin::test {
namespace {

std::string JPEGError(int code) { return "JPEG error #" + std::to_string(code); }

// The offset of the last marker of a kind.
std::size_t Find(const Bytes& file, std::uint8_t marker) {
  // If the marker is missing, the search ends at the file's end, so the answer is the file's size
  // and not an error.
  const Bytes bytes{0xFF, marker};
  return std::find_end(file.begin(), file.end(), bytes.begin(), bytes.end()) - file.begin();
}

Bytes Inserted(const Bytes& file, std::size_t offset, const Bytes& bytes) {
  return Join(ByteView(file).first(offset), bytes, ByteView(file).subspan(offset));
}

TEST(JPEGImage, ShowsWholePicturesWithOddWrappings) {
  const Bytes file = DataFile("card.jpg");
  const Picture picture = Shown(*Load("jpg", file));
  // The longest segment there can be: the length 0xFFFF includes its own two bytes, which leaves
  // 0xFFFD. Filled with 0xFF, it looks like the start of markers if it is not skipped exactly.
  const Bytes longSegment = Join(0xFF, 0xE5, BE16(0xFFFF), Bytes(0xFFFD, 0xFF));
  ExpectPictures("jpg",
                 {
                     {"no closing marker", Resized(file, file.size() - 2), picture},
                     {"segments longer than the buffer", Inserted(file, 2, Join(longSegment, longSegment)), picture},
                 });
}

TEST(JPEGImage, ALargePictureKeepsItsColoursInFewerBits) {
  const auto graphic = Load("jpg", DataFile("large/orange.jpg"));
  const auto& bitmap = static_cast<const TBitmap&>(*graphic);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  // The very last pixel, as blue, green, red, shows that decoding reached the end.
  EXPECT_THAT(bitmap.ScanLine(bitmap.Height() - 1).last(3), testing::ElementsAre(0, 127, 255));
}

TEST(JPEGImage, RefusesToMakeUpPixels) {
  constexpr std::uint8_t StartOfFrame = 0xC0, StartOfScan = 0xDA;
  const Bytes file = DataFile("card.jpg"), progressive = DataFile("card-progressive.jpg");
  const std::size_t lastScan = Find(progressive, StartOfScan);
  Bytes scans;
  // Repeats the last scan without the two-byte closing marker, so that the copies form one
  // unbroken chain of scans.
  for (int i = 0; i < 200; ++i)
    Append(scans, ByteView(progressive).subspan(lastScan, progressive.size() - 2 - lastScan));

  // Five bytes after the start of the frame marker come height and width, two bytes each. 9000 x
  // 9000 passes the size limit but has 1125 x 1125 blocks, more than the file has bits. 60000 x
  // 60000 is beyond the limit itself. JWRN_HIT_MARKER is only a warning in libjpeg, yet it has to
  // refuse the picture here.
  ExpectRefusals(
      "jpg",
      {
          {"not JPEG", DataFile("card.png"), JPEGError(JERR_NO_SOI)},
          {"cut inside the scan", Resized(file, file.size() - 20), JPEGError(JWRN_HIT_MARKER)},
          {"cut between scans", Resized(progressive, lastScan), ReadError},
          {"endless scans", Inserted(progressive, lastScan, scans), JPEGError(JERR_BAD_PROGRESSION)},
          {"arithmetic coding", Patched(file, Find(file, StartOfFrame) + 1, {0xC9}), JPEGError(JERR_ARITH_NOTIMPL)},
          {"more blocks than bits", Patched(file, Find(file, StartOfFrame) + 5, Join(BE16(9000), BE16(9000))),
           ReadError},
          {"too many pixels", Patched(file, Find(file, StartOfFrame) + 5, Join(BE16(60000), BE16(60000))), SizeError},
      });
}

}  // namespace
}  // namespace tovrin::test
