// "P" and a type digit, then decimal numbers among blanks and "#" comments: the width, the height and, unless it is a
// bit map, the largest sample value. The samples follow, top row first: as more numbers in the plain types 1 to 3, as
// bytes in the raw types 4 to 6.
#include "readers/PPMGraphic.h"

#include <limits>

#include "platform/graphics/Pixels.h"
#include "platform/graphics/Text.h"

namespace tovrin {
namespace {

constexpr std::string_view Name = "PBM, PGM or PPM";
constexpr int LargestMaxValue = 65535;

// Types 1 to 3, and again 4 to 6.
constexpr std::array<TSampleLayout, 3> Layouts{{{cmIndexed, 1, 1}, {cmIndexed, 8, 1}, {cmRGB, 8, 3}}};

bool IsDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

[[noreturn]] void RaiseEndOfData() { RaiseInvalidGraphicFmt(GraphicStrings::StreamReadError, {"PPM"}); }

// The 8-bit level of each sample value.
TByteArray LevelsUpTo(int maxValue) {
  TByteArray levels(maxValue + 1);
  for (int value = 0; value <= maxValue; ++value)
    levels[value] = static_cast<std::uint8_t>((value * 255 + maxValue / 2) / maxValue);
  return levels;
}

}  // namespace

bool TPPMGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, 10, [](ByteReader bytes) {
    const ByteView magic = bytes.Take(2);
    return magic[0] == 'P' && magic[1] >= '1' && magic[1] <= '6';
  });
}

bool TPPMGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  CurrentStream = &stream;
  ByteIndex = ByteCount = 0;
  ImageProperties.Compression = icNone;
  if (ReadByte() != 'P') return false;
  const int type = StrToInt(std::string(1, static_cast<char>(ReadByte())));
  if (type < 1 || type > 6) return true;

  Plain = type <= 3;
  SetStoredLayout(Layouts[(type - 1) % 3]);
  ImageProperties.Width = ReadNumber();
  ImageProperties.Height = ReadNumber();
  MaxValue = ImageProperties.BitsPerSample == 1 ? 1 : ReadNumber();
  return MaxValue >= 1 && MaxValue <= LargestMaxValue;
}

void TPPMGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) RaiseInvalidImage(Name);
  if (ImageProperties.ColorModel == cmUnknown) {
    const TStage stage(*this, GraphicStrings::Transfering);
    return;
  }
  FindRaster();
  SetPixelFormat(SetUpConversion(StoredLayout()));
  SizeBitmap();
  if (HasPalette(PixelFormat())) SetPalette(ColorManager.BuildGrayPalette(PixelFormat() == pf1bit));
  if (PixelFormat() == pf1bit) return TransferRows([&](int y) { ReadBitRow(ScanLine(y)); });

  const TByteArray levels = LevelsUpTo(MaxValue);
  TByteArray samples(PackedRowSize(Width(), ImageProperties.BitsPerPixel));
  TransferRows([&](int y) {
    ReadSampleRow(samples, levels);
    ConvertRow(samples.data(), y);
  });
}

// Checks that the samples can all be there. One byte ends the header; a carriage return and a line feed count as one
// where the size of the raster shows that they do.
void TPPMGraphic::FindRaster() {
  const std::uint64_t leastSize = StoredSize() * (MaxValue > 255 ? 2 : 1);
  if (!Plain && Separator == '\r' && BytesLeft() == leastSize + 1 && PeekByte() == '\n') ReadByte();
  if (BytesLeft() < (Plain ? StoredSize() : leastSize)) RaiseEndOfData();
}

void TPPMGraphic::ReadBitRow(ByteSpan row) {
  if (!Plain) return ReadBytes(row);
  ByteWriter(row).Fill(0, row.size());
  for (int x = 0; x < Width(); ++x) StoreField(row.data(), x, 1, ReadDigit() & 1);
}

void TPPMGraphic::ReadSampleRow(ByteSpan samples, ByteView levels) {
  if (!Plain && MaxValue == 255) return ReadBytes(samples);
  for (std::uint8_t& sample : samples) {
    int value = Plain ? ReadNumber() : ReadByte();
    if (!Plain && MaxValue > 255) value = value << 8 | ReadByte();
    sample = levels[std::min(value, MaxValue)];
  }
}

bool TPPMGraphic::Refill() {
  ByteIndex = 0;
  ByteCount = CurrentStream->Read(ByteBuffer);
  return ByteCount > 0;
}

// Nothing at the end of the stream.
std::optional<std::uint8_t> TPPMGraphic::PeekByte() {
  if (ByteIndex == ByteCount && !Refill()) return std::nullopt;
  return ByteBuffer[ByteIndex];
}

std::uint8_t TPPMGraphic::ReadByte() {
  if (ByteIndex == ByteCount && !Refill()) RaiseEndOfData();
  return ByteBuffer[ByteIndex++];
}

void TPPMGraphic::ReadBytes(ByteSpan target) {
  ByteWriter out(target);
  out.Copy(ByteView(ByteBuffer).subspan(ByteIndex, ByteCount - ByteIndex));
  ByteIndex += out.Written();
  const ByteSpan rest = out.Take(out.Room());
  if (CurrentStream->Read(rest) < rest.size()) RaiseEndOfData();
}

// Reads past the rest of a comment, up to and including the first byte of its line end.
void TPPMGraphic::ReadLine() {
  do Separator = ReadByte();
  while (Separator != '\n' && Separator != '\r');
}

// The next digit outside a comment.
int TPPMGraphic::ReadDigit() {
  while (true) {
    const std::uint8_t byte = ReadByte();
    if (IsDigit(byte)) return byte - '0';
    if (byte == '#') ReadLine();
  }
}

// Also takes the byte or the comment that ends the number.
int TPPMGraphic::ReadNumber() {
  std::int64_t value = ReadDigit();
  while (PeekByte()) {
    Separator = ReadByte();
    if (Separator == '#') ReadLine();
    if (!IsDigit(Separator)) break;
    value = value * 10 + (Separator - '0');
    if (value > std::numeric_limits<int>::max()) RaiseInvalidImage(Name);
  }
  return static_cast<int>(value);
}

}  // namespace tovrin
