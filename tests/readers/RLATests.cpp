/*
 * Builds small RLA files in memory and checks the pictures that the registered reader makes of
 * them, or the errors with which it refuses them. A helper here turns samples into one packet for
 * each channel, RlaFile wraps the packets up, and the shared Expect functions load the result. The
 * matte test looks at the bytes of the scan line instead, since it needs the fourth one.
 */
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

// A pixel, as a run of one for each channel.
std::vector<Bytes> Pixel(const Bytes& samples) {
  // A first byte n from 0 to 127 repeats the next byte n + 1 times, so 0 makes a run of one and
  // {127, 7} makes 128 sevens.
  std::vector<Bytes> channels;
  for (const std::uint8_t sample : samples) channels.push_back({0, sample});
  return channels;
}

// Nine rows of 1280 pixels, whose channels are all these packets, stored for one row only.
Bytes SharedRows(const Bytes& packets) {
  std::vector<std::vector<Bytes>> rows(9);
  rows[0].assign(3, packets);
  return RlaFile({.width = 1280, .top = 8}, rows);
}

TEST(RLA, ShowsItsRowsWithTheirGamma) {
  // The expected 181 is 255 * (128 / 255) ^ (1.1 / 2.2), and 136 is the same with 0.5 turned into
  // its reciprocal, 2. Gammas of 1, 0 and -1 leave the 128 as it is.
  const auto gray = Pixel({128, 128, 128});
  ExpectPictures("rla",
                 {
                     {"bottom up", RlaFile({.top = 1}, {Pixel({1, 2, 3}), Pixel({4, 5, 6})}), {{0x040506}, {0x010203}}},
                     {"top down",
                      RlaFile({.bottom = 1, .space = "RGB"}, {Pixel({1, 2, 3}), Pixel({4, 5, 6})}),
                      {{0x010203}, {0x040506}}},
                     {"runs, literals and overruns",
                      RlaFile({.width = 2}, {{{0xFE, 1, 2}, {1, 3}, {99, 4}}}),
                      {{0x010304, 0x020304}}},
                     {"a packet for each sample", RlaFile({.width = 300}, {std::vector(3, Repeated({0xFF, 7}, 300))}),
                      Plain(300, 1, Gray(7))},
                     {"rows that share their data", SharedRows(Repeated({127, 7}, 10)), Plain(1280, 9, Gray(7))},
                     {"gamma 2.2", RlaFile({.gamma = "2.2"}, {gray}), {{Gray(128)}}},
                     {"gamma 1.1", RlaFile({.gamma = "1.1"}, {gray}), {{Gray(181)}}},
                     {"gamma 0.5", RlaFile({.gamma = "0.5"}, {gray}), {{Gray(136)}}},
                     {"gamma 1", RlaFile({.gamma = "1.000"}, {gray}), {{Gray(128)}}},
                     {"gamma 0", RlaFile({.gamma = "0.0"}, {gray}), {{Gray(128)}}},
                     {"gamma below 0", RlaFile({.gamma = "-1"}, {gray}), {{Gray(128)}}},
                     {"xyz", RlaFile({.space = "xyz"}, {gray}), {}},
                 });
  // A run past the end of its row is cut off above, but a channel that stops early is an error:
  // here one sample has to serve two pixels.
  ExpectRefusals("rla", {
                            {"another colour space", RlaFile({.space = "yuv"}, {gray}), NoConverter},
                            {"16 bits", RlaFile({.depth = 16}, {gray}), InvalidColorFormat("RLA")},
                            {"32 bits", RlaFile({.depth = 32}, {gray}), DepthError},
                            {"one colour", RlaFile({.colors = 1}, {gray}), InvalidColorFormat("RLA")},
                            {"five colours", RlaFile({.colors = 5}, {gray}), SampleCountError},
                            {"right left of left", RlaFile({.width = -1}, {gray}), SizeError},
                            {"a short channel", RlaFile({.width = 2}, {gray}), ReadError},
                        });
  // One packet covers 128 of the 1280 pixels in a row, a tenth of what the ten packets above
  // supply.
  ExpectEmptyClaim("rla", SharedRows({127, 7}));
}

// A scan line holds blue, green, red and then the matte. The fifth channel stays out of it,
// whether one matte or two are declared.
TEST(RLA, TheFirstMatteIsTheFourthByte) {
  for (const int mattes : {1, 2})
    EXPECT_THAT(AsReader(Load("rla", RlaFile({.mattes = mattes}, {Pixel({1, 2, 3, 4, 5})})))->ScanLine(0),
                testing::ElementsAre(3, 2, 1, 4));
}

}  // namespace
}  // namespace tovrin::test
