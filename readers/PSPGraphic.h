/*
 * Walks the file's blocks and notes the palette and the places of a raster layer's channels, so
 * that LoadLayer unpacks only after the walk has ended; the private methods share the stream and
 * the version that ReadProperties stores, and depend on both.
 */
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
  struct TChannel;
  struct TLayer;

  TBlock ReadBlockHeader();
  void SkipChunkLength();
  void Prepare();
  void ReadPalette(std::optional<TPalette>& palette);
  void FindFirstRasterLayer(std::int64_t end, std::optional<TLayer>& layer);
  bool ReadLayerInformation();
  int ReadChannelCount();
  void FindChannel(TLayer& layer);
  void LoadLayer(const TLayer& layer);
  TByteArray UnpackChannel(const TChannel& channel);
  std::size_t RowStride(std::span<const TByteArray> channels) const;
};

}  // namespace tovrin
