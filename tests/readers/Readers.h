// What the readers' tests share.
#pragma once

#include <zlib.h>

#include "platform/graphics/Picture.h"
#include "readers/Rastrel.h"
#include "tests/support/Files.h"
#include "tests/support/Pictures.h"

namespace tovrin::test {

// The comma expression registers the readers during initialization. As an inline variable it
// exists once in the program, however many test files include this header.
inline const bool ReadersAreRegistered = (RegisterReaderFormats(), true);

// These helpers rebuild the exact texts of the exceptions, so the name must be spelled as the
// reader spells it, such as "TIF/TIFF" or "sgi, bw or rgb(a)".
inline std::string InvalidImage(const std::string& name) {
  return "Cannot load image. Invalid or unexpected " + name + " image format.";
}
inline std::string InvalidColorFormat(const std::string& name) { return "Invalid color format in " + name + " file."; }
inline std::string UnsupportedCompression(const std::string& name) {
  return "Cannot load image. The compression scheme is not supported for " + name + " files.";
}
inline std::string CompressionError(const std::string& name) {
  return "Cannot load image. Compression error found in " + name + " file.";
}
inline std::string InvalidPalette(const std::string& name) {
  return "Cannot load image. Palette in " + name + " file is invalid.";
}
inline const std::string DepthError = "Color depth is invalid. Bits per sample must be 1, 2, 4, 8 or 16.";
inline const std::string SampleCountError = "Sample count per pixel does not correspond to the given color scheme.";
inline const std::string NoConverter = "Color conversion failed. Could not find a proper method.";

inline const Bytes RedGreenBlue{255, 0, 0, 0, 255, 0, 0, 0, 255};

// Ownership moves to the returned pointer. The cast is unchecked, so the graphic must come from an
// extension whose class derives from TRastrelGraphic.
inline std::unique_ptr<TRastrelGraphic> AsReader(std::unique_ptr<TGraphic> graphic) {
  return std::unique_ptr<TRastrelGraphic>(static_cast<TRastrelGraphic*>(graphic.release()));
}

// Reads the description without loading the picture, so the file may lack image data. Images count
// from 0. A failed read is recorded but does not stop the test, and the properties are returned
// even then.
inline TImageProperties PropertiesOf(const std::string& extension, const Bytes& file, std::uint32_t imageIndex = 0) {
  const auto reader = AsReader(TPicture::CreateGraphic(extension));
  TMemoryStream stream(file);
  EXPECT_TRUE(reader->ReadProperties(stream, imageIndex));
  return reader->ImageProperties;
}

// The buffer starts at the worst case and is cut to the length that compress writes back through
// size.
inline Bytes Deflated(const Bytes& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  Bytes packed(size);
  compress(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()));
  return Resized(packed, size);
}

inline Bytes Repeated(const Bytes& bytes, int count) {
  Bytes all;
  for (; count > 0; --count) Append(all, bytes);
  return all;
}

// The file must be refused for lack of data before its bitmap is made.
inline void ExpectEmptyClaim(const std::string& extension, const Bytes& file) {
  const auto graphic = TPicture::CreateGraphic(extension);
  TMemoryStream stream(file);
  EXPECT_THROW(graphic->LoadFromStream(stream), EReadError);
  // The exception alone would not show when the file was refused; an empty graphic shows that no
  // bitmap had been sized.
  EXPECT_TRUE(graphic->Empty());
}

// Works on a copy, which must not be empty. The last byte of a zlib stream belongs to its
// checksum, so the data still unpacks but no longer agrees with it.
inline Bytes WithLastByteFlipped(Bytes bytes) {
  bytes.back() ^= 1;
  return bytes;
}

}  // namespace tovrin::test
