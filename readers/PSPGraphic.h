#pragma once

#include "readers/Rastrel.h"

namespace tovrin {

// The first raster layer of a Paint Shop Pro file.
class TPSPGraphic final : public TRastrelGraphic {
 public:
  bool IsStreamLoadable(TStream& stream) const override;
  bool ReadProperties(TStream& stream, std::uint32_t imageIndex) override;
  void LoadFromStream(TStream& stream) override;

 private:
  struct TBlock;
  using TChannels = std::array<std::optional<TByteArray>, 4>;  // grey or index, red, green, blue

  TBlock ReadBlockHeader();
  void SkipChunkLength();
  std::size_t RowStride() const;
  void Prepare();
  void ReadPalette();
  bool LoadFirstRasterLayer(std::int64_t end);
  bool ReadLayerInformation();
  int ReadChannelCount();
  void ReadChannel(TChannels& channels);
  TByteArray UnpackChannel(TByteArray packed) const;
  void TransferChannels(const TChannels& channels);
};

}  // namespace tovrin
