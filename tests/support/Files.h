// Writers of the formats that no common tool writes.
#pragma once

#include <functional>
#include <string>

#include "platform/graphics/Graphic.h"
#include "tests/support/Build.h"

namespace tovrin::test {

// `colors` are 6-bit triples.
Bytes CelFile(int width, int height, const Bytes& colors, const Bytes& pixels);

// Each row is given as its packets.
Bytes CutFile(int width, const std::vector<Bytes>& rows);
// `colors` are 8-bit triples.
Bytes CutPaletteFile(const Bytes& colors);

Bytes EpsFile(const Bytes& tiff);

// A Photo-CD pack up to the end of its 768 x 512 image. sample(plane, x, y) gives the samples of each stored image.
Bytes PhotoCDFile(int rotation, const std::function<int(int plane, int x, int y)>& sample);

struct RlaHeader {
  int width = 1, bottom = 0, top = 0;
  int colors = 3, mattes = 0, depth = 8;
  std::string gamma, space = "rgb";
};
// Each row is given as the packets of each of its channels.
Bytes RlaFile(const RlaHeader& header, const std::vector<std::vector<Bytes>>& rows);

struct PspWriter {
  int version = 4, width = 1, height = 1, depth = 24, compression = 0;
  bool gray = false;

  Bytes Block(int id, const Bytes& content) const;
  Bytes Palette(const Bytes& quads) const;
  Bytes Channel(int type, const Bytes& data, int bitmapType = 0) const;
  Bytes Layer(const std::vector<Bytes>& channels, int type = 0) const;
  Bytes File(const Bytes& blocks) const;
  // A file of one bank of one layer.
  Bytes File(const Bytes& blocksBefore, const std::vector<Bytes>& channels) const;
};

struct FilledRect {
  TRect rect;
  std::uint32_t color;  // 0xRRGGBB
};
// Metafiles of these rectangles, one logical unit to a pixel.
Bytes WmfFile(int width, int height, const std::vector<FilledRect>& rects);
Bytes PlaceableHeader(const TRect& bounds, int unitsPerInch);
Bytes EmfFile(int width, int height, const std::vector<FilledRect>& rects, const Bytes& moreRecords = {});
Bytes WmfRecord(int function, const Bytes& arguments);
Bytes EmfRecord(int type, const Bytes& arguments);

}  // namespace tovrin::test
