/*
 * Checks streams, size arithmetic and number parsing at their limits. For TFileStream a
 * TMemoryStream over the same bytes is the model: both are put at one position, asked for the same
 * amount and compared.
 */
#include <random>

#include "platform/graphics/Sizes.h"
#include "platform/graphics/Text.h"
#include "tests/support/Pictures.h"

namespace tovrin::test {
namespace {

TEST(Streams, FindNothingOutsideTheirData) {
  TMemoryStream stream(Join(1, 2, 3));
  Bytes buffer(4);
  EXPECT_EQ(stream.Read(buffer), 3U);
  // 3 is the end itself. 1 << 40 needs more than 32 bits; cut to those it would become 0, a valid
  // position.
  for (const std::int64_t position : {-1LL, 3LL, 1LL << 40}) {
    stream.SetPosition(position);
    EXPECT_EQ(stream.Read(buffer), 0U);
    EXPECT_THAT([&] { stream.ReadU8(); }, Raises<EReadError>(ReadError));
  }
  stream.SetPosition(0);
  EXPECT_THROW(stream.ReadBytes(std::uint64_t{1} << 62), EReadError) << "before it allocates";
}

TEST(Streams, AFileGivesItsBytesWhateverTheOrderAndSizeOfTheReads) {
  std::minstd_rand random(1);
  Bytes content(300'000);
  for (std::uint8_t& byte : content) byte = static_cast<std::uint8_t>(random() >> 8);
  const TemporaryFile file("bytes", content);
  TFileStream actual(file.Path);
  TMemoryStream expected(content);

  for (int i = 0; i < 2000; ++i) {
    if (random() % 8 == 0 || actual.Remaining() == 0) actual.SetPosition(std::int64_t{1} * (random() % content.size()));
    else if (random() % 8 == 0) actual.Seek(static_cast<int>(random() % 200) - 100);
    // The model takes over the position that the file stream reports, so a Seek whose data and
    // Position disagree shows up as differing bytes.
    expected.SetPosition(actual.Position());
    // The bound is a power of two from 1 to 131072, so empty and small reads are frequent among
    // large ones.
    Bytes got(random() % (std::size_t{1} << random() % 18)), wanted(got.size());
    ASSERT_EQ(actual.Read(got), expected.Read(wanted));
    ASSERT_TRUE(got == wanted) << "read " << i;
  }
}

TEST(Streams, OnlyFilesOpen) {
  EXPECT_THROW(TFileStream("data/missing"), EFOpenError);
  EXPECT_THROW(TFileStream("data"), EFOpenError);
  EXPECT_FALSE(FileExists("data"));
  EXPECT_TRUE(FileExists("data/card.png"));
}

TEST(Sizes, ProductsThatWrapAroundAreRefused) {
  EXPECT_EQ(BlockSize({3, 4, 5}), 60U);
  // 2^32 times 2^32 is 2^64, which wraps to 0 in 64 bits. The next product, 2^31, does not wrap
  // there but is one more than a signed 32-bit integer holds.
  EXPECT_THROW(BlockSize({1ULL << 32, 1ULL << 32}), EInvalidGraphic);
  EXPECT_THROW(BlockSize({1 << 16, 1 << 15}), EInvalidGraphic);
  EXPECT_THROW(PackedRowSize(-1, 8), EInvalidGraphic);
}

TEST(Text, NumbersAreWholeTexts) {
  EXPECT_EQ(StrToInt("89"), 89);
  for (const char* text : {"", "8a", "-1", "99999999999"}) EXPECT_THROW(StrToInt(text), EConvertError) << text;
  EXPECT_EQ(TryStrToFloat(" 2.2 "), 2.2F);
  for (const char* text : {"", "2,2", "nan", "inf", "1e99"}) EXPECT_EQ(TryStrToFloat(text), std::nullopt) << text;
}

}  // namespace
}  // namespace tovrin::test
