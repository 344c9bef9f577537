// An image pack holds one photograph at several sizes, in sectors of 2048 bytes. The three smallest are stored plainly,
// as a luma plane and two chroma planes of half its size. The larger ones are made by doubling the one below and adding
// Huffman-coded residuals; the largest has none. An overview file holds the smallest size of many photographs.
#include "readers/PCDGraphic.h"

#include <bit>

#include "decoders/GraphicCompression.h"

namespace tovrin {
namespace {

constexpr std::size_t SectorSize = 2048;
constexpr std::size_t HeaderSize = 3 * SectorSize;
constexpr std::size_t RotationOffset = 3586;

constexpr int SmallestWidth = 192, SmallestHeight = 128;
constexpr int BaseIndex = 2;  // the largest that is stored plainly
constexpr int LargestIndex = 5;
// The first sector of each plain size, by index: the one at index 2 starts at byte 96 * 2048 =
// 196608.
constexpr std::array<std::size_t, BaseIndex + 1> ImageSectors{4, 23, 96};
constexpr std::size_t OverviewSector = 5;

constexpr std::array LumaWeights{0.2125F, 0.7154F, 0.0721F};

enum Plane { Luma, C1, C2 };
enum Rotation { Anticlockwise = 1, Clockwise = 3 };

bool HasText(ByteReader bytes, std::size_t offset, std::string_view text) {
  bytes.Skip(offset);
  return bytes.Text(text.size()) == text;
}

bool IsOverview(ByteReader header) { return HasText(header, 0, "PCD_OPA"); }
bool IsPhotoCD(ByteReader header) { return IsOverview(header) || HasText(header, SectorSize, "PCD"); }
// Quarter turns are the ones that exchange width and height.
bool IsTurned(int rotation) { return rotation == Anticlockwise || rotation == Clockwise; }

// Halves are rounded up: 10 and 13 give 12.
std::uint8_t Mean(int a, int b) { return static_cast<std::uint8_t>((a + b + 1) / 2); }

}  // namespace

// Doubles a plane of w by h samples in place. The plane must already have room for 2 * h rows,
// stride apart, of 2 * w samples, and w and h must be at least 1. Samples move to the even columns
// of even rows and the gaps are filled with means; the last column and row repeat their
// neighbours. A row of 10, 20 becomes 10, 15, 20, 20.
void Upsample2x(int w, int h, int stride, ByteSpan plane) {
  const std::size_t last = 2 * static_cast<std::size_t>(w) - 1;
  const auto row = [&](int y) { return plane.subspan(static_cast<std::size_t>(y) * stride, last + 1); };

  // From the end backwards, so that no sample is overwritten before it has been read.
  for (int y = h - 1; y >= 0; --y) {
    const ByteSpan source = row(y), target = row(2 * y);
    std::uint8_t right = source[w - 1];
    for (std::size_t x = w; x-- > 0;) {
      // Copied first, because in row 0 source and target are the same memory.
      const std::uint8_t sample = source[x];
      target[2 * x + 1] = Mean(sample, right);
      target[2 * x] = right = sample;
    }
  }
  for (int y = 1; y < 2 * h - 1; y += 2) {
    const ByteSpan above = row(y - 1), target = row(y), below = row(y + 1);
    for (std::size_t x = 0; x < last; x += 2) target[x] = Mean(above[x], below[x]);
    // Odd columns use the four diagonal neighbours, which are stored samples, and not the means
    // beside them, so rounding happens once.
    for (std::size_t x = 1; x < last; x += 2)
      target[x] = static_cast<std::uint8_t>((above[x - 1] + above[x + 1] + below[x - 1] + below[x + 1] + 2) / 4);
    target[last] = Mean(above[last], below[last]);
  }
  ByteWriter(row(2 * h - 1)).Copy(row(2 * h - 2));
}

bool TPCDGraphic::IsStreamLoadable(TStream& stream) const { return TestHeader(stream, HeaderSize, IsPhotoCD); }

bool TPCDGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  const auto header = stream.ReadArray<HeaderSize>();
  if (!IsPhotoCD(ByteReader(header))) return false;

  ImageProperties.PCDOverview = IsOverview(ByteReader(header));
  ImageProperties.PCDRotation = header[RotationOffset] & 3;
  ImageProperties.PCDHeaderWord = ByteReader(ByteView(header).subspan(10)).U16BE();
  // An overview has just the smallest size. Otherwise the index is capped at 5, for 6144 by 4096;
  // index 2 is 768 by 512.
  const std::uint32_t index = ImageProperties.PCDOverview ? 0 : std::min<std::uint32_t>(imageIndex, LargestIndex);
  ImageProperties.Width = SmallestWidth << index;
  ImageProperties.Height = SmallestHeight << index;
  // Gives the size as the picture will be shown; LoadResolution swaps it back to work on the
  // stored rows.
  if (IsTurned(ImageProperties.PCDRotation)) std::swap(ImageProperties.Width, ImageProperties.Height);
  ImageProperties.Compression = index > BaseIndex ? icPhotoCDHuffman : icNone;
  SetStoredLayout({cmPhotoYCC, 8, 3});
  return true;
}

void TPCDGraphic::LoadFromStream(TStream& stream) { LoadResolution(stream, BaseIndex); }

void TPCDGraphic::LoadResolution(TStream& stream, std::uint32_t index) {
  if (!BeginLoad(stream, index)) return;
  // From here on the properties give the size as stored.
  if (IsTurned(ImageProperties.PCDRotation)) std::swap(ImageProperties.Width, ImageProperties.Height);
  // Taken from the width because ReadProperties may have lowered the index: 3072 / 192 = 16 gives
  // 4. The swap has to come first: a turned 768 by 512 picture would otherwise give 512 / 192 = 2
  // and so index 1.
  const int loadedIndex = std::countr_zero(static_cast<unsigned>(ImageProperties.Width / SmallestWidth));

  TPlanes planes;
  {
    const TStage stage(*this, GraphicStrings::Preparing);
    // The planes get their final size at once, since Upsample2x enlarges them in place.
    for (TByteArray& plane : planes) plane.resize(static_cast<std::size_t>(StoredSize() / planes.size()));
    SetPixelFormat(SetUpConversion(StoredLayout()));
    ColorManager.SetYCbCrCoding(LumaWeights, 2, 2);
  }
  // Sizes above the base start from the base image, and Enlarge does the rest.
  ReadStoredImage(planes, std::min(loadedIndex, BaseIndex));
  Enlarge(planes, loadedIndex);
  TransferPlanes(planes);
}

// Two luma rows at a time, each pair followed by its row of each chroma plane.
void TPCDGraphic::ReadStoredImage(TPlanes& planes, int index) {
  const TStage stage(*this, GraphicStrings::LoadingData);
  SeekTo(SectorSize * (ImageProperties.PCDOverview ? OverviewSector : ImageSectors[index]));
  const int width = SmallestWidth << index, height = SmallestHeight << index;
  const auto readRow = [&](Plane plane, std::size_t y, int count) {
    // Rows are spaced by the final width even when the image read is narrower, as Upsample2x
    // expects with that stride.
    CurrentStream->ReadBuffer(ByteSpan(planes[plane]).subspan(y * ImageProperties.Width, count));
  };
  for (int y = 0; y < height; y += 2) {
    ReportStep(y, height);
    readRow(Luma, y, width);
    readRow(Luma, y + 1, width);
    readRow(C1, y / 2, width / 2);
    readRow(C2, y / 2, width / 2);
  }
}

// Brings the luma plane from the base size to that of `index`, and the chroma planes to the luma plane's.
void TPCDGraphic::Enlarge(TPlanes& planes, int index) {
  const TStage stage(*this, GraphicStrings::Upsampling);
  const int stride = ImageProperties.Width;
  // For index 4 the loop reports steps 0 to 5, and the last two doublings 7 and 8. Up to index 2
  // the loop does not run, and those two report 4 and 5.
  const int lastStep = std::max(3 * index - 4, 5);
  const auto doublePlane = [&](Plane plane, int fromIndex, int step) {
    ReportStep(step, lastStep);
    Upsample2x((SmallestWidth << fromIndex) / (plane == Luma ? 1 : 2),
               (SmallestHeight << fromIndex) / (plane == Luma ? 1 : 2), stride, planes[plane]);
  };

  TPCDDecoder decoder(*CurrentStream);
  for (int from = BaseIndex; from < index; ++from) {
    // Chroma stays at half the luma size throughout the loop: from index 2, luma goes to 1536 by
    // 1024 and chroma to 768 by 512.
    for (const Plane plane : {Luma, C1, C2}) doublePlane(plane, from, 3 * (from - BaseIndex) + plane);
    if (from + 1 == LargestIndex) break;
    // Residuals are found from where the previous read stopped, so nothing may move the stream in
    // between. The base image fills 288 sectors from 96 on and ends at 384, which puts the first
    // residuals at sector 388.
    const auto sector = static_cast<std::uint64_t>(CurrentStream->Position() - StartPosition) / SectorSize;
    SeekTo(SectorSize * (sector + (from == BaseIndex ? 4 : 12)));
    // Must follow the doubling, as the residuals correct the enlarged samples.
    decoder.DecodeResiduals({planes[Luma].data(), planes[C1].data(), planes[C2].data()}, stride,
                            SmallestHeight << (from + 1));
  }
  // Chroma is still half as wide and high as luma here, at every index, and this last doubling
  // makes the planes equal for TransferPlanes.
  doublePlane(C1, index, lastStep - 1);
  doublePlane(C2, index, lastStep);
}

void TPCDGraphic::TransferPlanes(const TPlanes& planes) {
  const int width = ImageProperties.Width, height = ImageProperties.Height;
  const auto sourcesOf = [&](std::size_t y) {
    return std::array{&planes[Luma][y * width], &planes[C1][y * width], &planes[C2][y * width]};
  };
  if (!IsTurned(ImageProperties.PCDRotation)) {
    SizeBitmap();
    return TransferRows([&](int y) { ConvertRow(sourcesOf(y), y); });
  }

  // The properties hold the stored size, so the sides are exchanged for the bitmap.
  SetSize(height, width);
  const bool clockwise = ImageProperties.PCDRotation == Clockwise;
  TByteArray row(std::size_t{3} * width);
  TransferRows([&](int y) {
    ColorManager.ConvertPixelRow(sourcesOf(y), row.data(), width, AllPixels);
    // A stored row becomes a column. For 768 by 512, the first stored pixel goes to column 511 of
    // row 0 when turned clockwise, and to column 0 of row 767 when turned the other way.
    const std::size_t column = clockwise ? height - 1 - y : y;
    for (int x = 0; x < width; ++x)
      std::memcpy(&ScanLine(clockwise ? x : width - 1 - x)[3 * column], &row[std::size_t{3} * x], 3);
  });
}

}  // namespace tovrin
