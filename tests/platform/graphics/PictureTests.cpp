/*
 * Checks how TPicture picks a graphic class by a file name's extension, and that a failed load
 * leaves the earlier graphic object in place.
 */
#include "platform/graphics/Picture.h"

#include "tests/support/Pictures.h"

namespace tovrin::test {
namespace {

TEST(Picture, LoadsByExtensionAndKeepsItsGraphicWhenALoadFails) {
  const Bytes bitmap = DataFile("card.bmp");
  TPicture picture;
  picture.LoadFromFile(TemporaryFile(u8"\u753B\u50CF.jpg.BMP", bitmap).Path);
  const TGraphic* const loaded = picture.Graphic();
  EXPECT_EQ(loaded->Width(), 48);

  // U+0170 ends in the byte 0x70, the letter p, so a comparison of characters cut to one byte
  // would take this name for a bitmap.
  for (const char8_t* name : {u8"card.jpg", u8"card.txt", u8"bmp", u8"card.bm\u0170"})
    EXPECT_THROW(picture.LoadFromFile(TemporaryFile(name, bitmap).Path), EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromFile("missing.bmp"), EFOpenError);
  EXPECT_EQ(picture.Graphic(), loaded);
}

TEST(Picture, TheLatestRegistrationWinsUntilItIsWithdrawn) {
  struct TOther : TBitmap {};
  TPicture::RegisterFileFormat("BMP", "Other", ClassOf<TOther>);
  EXPECT_EQ(TPicture::FindFileFormat("bmp")->GraphicClass, &ClassOf<TOther>);
  // Registration is static, so a TOther left in place would change what later tests load.
  TPicture::UnregisterGraphicClass(ClassOf<TOther>);
  EXPECT_EQ(TPicture::FindFileFormat("bmp")->GraphicClass, &ClassOf<TBitmap>);
}

}  // namespace
}  // namespace tovrin::test
