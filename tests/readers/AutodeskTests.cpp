/*
 * Checks that CEL palettes are widened to eight bits and that damaged files are refused.
 */
#include "tests/readers/Readers.h"

namespace tovrin::test {
namespace {

TEST(Autodesk, WidensSixBitColours) {
  // The low six bits count, times four: 63 gives 0xFC, 65 gives 4 and 64 gives 0.
  const Bytes file = CelFile(3, 2, {0, 0, 0, 63, 0, 32, 65, 64, 1}, {0, 1, 2, 2, 2, 1});
  ExpectPictures("cel", {{"3 x 2", file, {{Black, 0xFC0080, 0x040004}, {0x040004, 0x040004, 0xFC0080}}}});
  ExpectRefusals("cel", {{"no magic", Patched(file, 0, {0}), InvalidImage("Autodesk")},
                         {"a pixel short", Resized(file, file.size() - 1), ReadError}});
}

}  // namespace
}  // namespace tovrin::test
