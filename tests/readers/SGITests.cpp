/*
 * Checks the sgi reader with files made in memory, from a 512-byte header followed by planes or by
 * packed rows. Packed data opens with a table of row starts and a table of row lengths, and the
 * starts count from the beginning of the file. The tests therefore place their rows at 520 or 528,
 * depending on the size of the tables.
 */
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

Bytes Sgi(bool packed, int sampleSize, int width, int height, int channels, const Bytes& data) {
  return Join(
      Resized(Join(BE16(474), packed ? 1 : 0, sampleSize, BE16(3), BE16(width), BE16(height), BE16(channels)), 512),
      data);
}

TEST(SGI, InterleavesItsPlanesBottomUp) {
  // Row 0, the bottom one, starts at 531, after row 1 at 528. {2, 7, 0} repeats 7 twice; in {0x82,
  // 1, 2, 0} the high bit marks two literals. The final 0 ends a row.
  const Bytes twoRows = Join(BE32(531), BE32(528), BE32(4), BE32(3), 2, 7, 0, 0x82, 1, 2, 0);
  // Samples of 16 bits are divided by 257, so 0xFF00 gives 254 and not its high byte, 255. Packed
  // rows may lack the final 0, and a length beyond the file does no harm if the row fills up
  // first.
  ExpectPictures(
      "sgi",
      {
          {"RGB", Sgi(false, 1, 1, 2, 3, {1, 2, 3, 4, 5, 6}), {{0x020406}, {0x010305}}},
          {"RGBA", Sgi(false, 1, 1, 1, 4, {1, 2, 3, 0}), {{0x010203}}},
          {"16-bit grey", Sgi(false, 2, 2, 1, 1, Join(BE16(0x8080), BE16(0xFF00))), {{Gray(128), Gray(254)}}},
          {"packed rows out of order", Sgi(true, 1, 2, 2, 1, twoRows), {{Gray(7), Gray(7)}, {Gray(1), Gray(2)}}},
          {"a packet for each sample", Sgi(true, 1, 300, 1, 1, Join(BE32(520), BE32(600), Repeated({0x81, 7}, 300))),
           Plain(300, 1, Gray(7))},
          {"rows that share their data, packed at its best",
           Sgi(true, 1, 1270, 2, 1, Join(Repeated(BE32(528), 2), Repeated(BE32(20), 2), Repeated({127, 7}, 10))),
           Plain(1270, 2, Gray(7))},
          {"a run past the row",
           Sgi(true, 2, 1, 1, 1, Join(BE32(520), BE32(~0U), BE16(99), BE16(0x0505))),
           {{Gray(5)}}},
      });
  // The short packed row uses the two rows from above with a width of 3, for which each has only
  // two samples.
  ExpectRefusals("sgi", {
                            {"no magic", Bytes(600), InvalidImage("sgi, bw or rgb(a)")},
                            {"grey with alpha", Sgi(false, 1, 1, 1, 2, {0, 0}), "Invalid pixel format"},
                            {"five channels", Sgi(false, 1, 1, 1, 5, Bytes(5)), SampleCountError},
                            {"four bytes a sample", Sgi(false, 4, 1, 1, 1, Bytes(4)), DepthError},
                            {"short planes", Sgi(false, 1, 1, 2, 3, Bytes(5)), ReadError},
                            {"a short packed row", Sgi(true, 1, 3, 2, 1, twoRows), ReadError},
                        });
  // The second row claims 2 bytes, which can unpack to 127 samples at the most, not to 1270.
  ExpectEmptyClaim("sgi", Sgi(true, 1, 1270, 2, 1, Join(Repeated(BE32(528), 2), BE32(20), BE32(2), Bytes(20))));
}

}  // namespace
}  // namespace tovrin::test
