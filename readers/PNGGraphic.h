#pragma once

#include "decoders/GraphicCompression.h"
#include "readers/Rastrel.h"

namespace tovrin {

struct TPNGHeader {
  enum : std::uint8_t { Gray = 0, TrueColor = 2, Indexed = 3, GrayAlpha = 4, TrueColorAlpha = 6 };

  std::int32_t Width = 0, Height = 0;
  std::uint8_t BitDepth = 0, ColorType = 0, CompressionMethod = 0, FilterMethod = 0, InterlaceMethod = 0;
};

struct TPNGPass;

// PNG files. The chunks are read in PNGGraphic.cpp, the pixels in PNGRows.cpp.
class TPNGGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

 private:
  static constexpr std::string_view Name = "PNG";

  static TSampleLayout LayoutOf(int colorType, int bitDepth);
  bool IsChunk(std::string_view type) const;
  void ReadChunkHeader();
  void ReadChunkData();
  void SkipChunkData();
  ByteReader ReadChunkFields(std::size_t size);
  TPNGHeader ReadHeader();
  float ReadGamma();
  void NoteGamma();
  void ReadPalette(const TPNGHeader& header);
  bool ReadColorChunk(const TPNGHeader& header);
  void SkipUnknownChunk();
  void ReadChunks();

  int SetupColorManager(int colorType, int bitDepth);
  void ReadBackground(const TPNGHeader& header);
  void ReadTransparency(const TPNGHeader& header);
  TColor TransparencyColor();
  void PrepareBitmap(const TPNGHeader& header);
  bool ReadRows(const TPNGHeader& header);
  bool ReadPass(const TPNGPass& pass);
  bool ReadRow(ByteSpan buffer);

  std::optional<TLZ77Decoder> Inflater;
  TByteArray ChunkBuffer;
  ByteView InflateInput;  // what the inflater has not yet taken of ChunkBuffer
  std::uint32_t ChunkLength = 0;
  std::array<std::uint8_t, 4> ChunkType{};
  std::uint32_t ChunkCRC = 0;

  int BytesPerPixel = 0;
  std::optional<float> FileGamma;  // of the last gAMA chunk so far
  std::optional<TPalette> ImagePalette;
  TByteArray TransparentSamples;  // the keyed pixel as a row would store it; empty if there is none
  TColor FillColor = clWhite;
};

}  // namespace tovrin
