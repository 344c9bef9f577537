// An image file directory of a TIFF file: a list of tags, each with one or more values.
#pragma once

#include "common/ImageProperties.h"
#include "platform/graphics/Streams.h"

namespace tovrin {

enum class TIFFTag : std::uint16_t {
  ImageWidth = 256,
  ImageLength = 257,
  BitsPerSample = 258,
  Compression = 259,
  PhotometricInterpretation = 262,
  FillOrder = 266,
  StripOffsets = 273,
  SamplesPerPixel = 277,
  RowsPerStrip = 278,
  StripByteCounts = 279,
  XResolution = 282,
  YResolution = 283,
  PlanarConfiguration = 284,
  T4Options = 292,
  ResolutionUnit = 296,
  Predictor = 317,
  ColorMap = 320,
  TileWidth = 322,
  TileLength = 323,
  ExtraSamples = 338,
  SampleFormat = 339,
  JPEGTables = 347,
  YCbCrCoefficients = 529,
  YCbCrSubSampling = 530,
  YCbCrPositioning = 531,
};

struct TIFDEntry {
  TIFFTag Tag;
  std::uint16_t DataType;
  std::uint32_t ValueCount;
  std::uint32_t ValueOrOffset;  // values that fit are held here, the first in the lowest bits
};

class TTIFFDirectory {
 public:
  TTIFFDirectory() = default;

  // Reads the directory at the stream's position. Offsets count from `start`.
  TTIFFDirectory(TStream& stream, std::int64_t start, bool bigEndian);

  // Null if the tag is absent.
  const TIFDEntry* FindTag(TIFFTag tag) const;

  // A single whole number. For a tag with any other count of values, the entry's raw field.
  std::uint32_t GetValue(TIFFTag tag, std::uint32_t whenAbsent) const;
  std::uint32_t GetValueAndCount(TIFFTag tag, std::uint32_t& count, std::uint32_t whenAbsent) const;
  float GetFloatValue(TStream& stream, TIFFTag tag, float whenAbsent) const;

  // Empty if the tag is absent. Values that the stream does not hold raise EReadError.
  TByteArray GetByteValues(TStream& stream, TIFFTag tag) const;
  TCardinalArray GetCardinalValues(TStream& stream, TIFFTag tag) const;
  TFloatArray GetFloatValues(TStream& stream, TIFFTag tag) const;

 private:
  void SwapDirectory();
  void SortDirectory();

  template <class Value>
  std::vector<Value> GetValues(TStream& stream, TIFFTag tag) const;

  std::vector<TIFDEntry> Entries;
  std::int64_t Start = 0;
  bool BigEndian = false;
};

}  // namespace tovrin
