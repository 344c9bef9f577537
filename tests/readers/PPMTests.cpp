/*
 * Checks the portable map types P1 to P6, written with varied white space, comments and maxima,
 * and the errors for bad headers and short data.
 */
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

TEST(PortableMap, ShowsEveryTypeHoweverItsHeaderIsWritten) {
  // In P1 a digit is a pixel even without spaces, and 1 is black. Samples are scaled by the
  // maximum: 1 of 15 becomes 17, 257 of 1023 becomes 64, and 99 of 15 is held at white. After the
  // maximum's '\r' a '\n' is the first pixel if the pixels would otherwise run short, and part of
  // the line end if both pixels still follow it.
  ExpectPictures("ppm",
                 {
                     {"digits together", Join("P1 3 2\n01 1#1\n100"), {{White, Black, Black}, {Black, White, White}}},
                     {"plain grey, 4 bits", Join("P2\r# 9\r\n#9\n3#9\n1 15 1 15 99"), {{Gray(17), White, White}}},
                     {"plain colour", Join("P3\n1 1\n65535\n65535 0 32896\n"), {{0xFF0080}}},
                     {"raw bits", Join("P4 2 2\n", 0x7F, 0x80), {{White, Black}, {Black, White}}},
                     {"raw grey that begins like a line end", Join("P5 2 1 255\r", '\n', '#'), {{Gray(10), Gray(35)}}},
                     {"raw grey behind a two-byte line end", Join("P5\r\n2 1\r\n255\r\n", 1, 2), {{Gray(1), Gray(2)}}},
                     {"raw grey, 10 bits", Join("P5 2 1 1023\n", BE16(1023), BE16(257)), {{White, Gray(64)}}},
                     {"raw colour", Join("P6 1 1 255\n", 1, 2, 3), {{0x010203}}},
                     {"an unknown type", Join("P7\nWIDTH 1\n"), {}},
                 });
  const std::string invalid = InvalidImage("PBM, PGM or PPM"), ended = "Stream read error in PPM file.";
  // 4294967297 is 2^32 + 1, which would pass as width 1 if it were cut to 32 bits. A type that is
  // no digit is an error, unlike the digit 7 above, which gives an empty picture.
  ExpectRefusals("ppm", {
                            {"no P", Join("Q6 1 1 255\n123"), invalid},
                            {"no type", Join("Px 1 1 255\n123"), "'x' is not a valid integer value"},
                            {"maximum 0", Join("P5 1 1 0\n1"), invalid},
                            {"maximum 65536", Join("P5 1 1 65536\n11"), invalid},
                            {"a width that wraps to 1", Join("P5 4294967297 1 255\n1"), invalid},
                            {"a byte short", Join("P6 1 1 255\n12"), ended},
                            {"a number short", Join("P2 2 1 255\n12  "), ended},
                        });
}

}  // namespace
}  // namespace tovrin::test
