#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

// Portable bit, grey and pixel maps, plain and raw.
class TPPMGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

 private:
  bool Refill();
  std::optional<std::uint8_t> PeekByte();
  std::uint8_t ReadByte();
  void ReadBytes(ByteSpan target);
  void ReadLine();
  int ReadDigit();
  int ReadNumber();
  std::uint64_t BytesLeft() const { return ByteCount - ByteIndex + CurrentStream->Remaining(); }

  void FindRaster();
  void ReadBitRow(ByteSpan row);
  void ReadSampleRow(ByteSpan samples, ByteView levels);

  bool Plain = false;
  int MaxValue = 0;

  std::array<std::uint8_t, 4096> ByteBuffer{};
  std::size_t ByteIndex = 0;
  std::size_t ByteCount = 0;
  std::uint8_t Separator = 0;  // the byte that ended the last number
};

}  // namespace tovrin
