// A 512-byte header, then each channel as a plane of rows, bottom row first; all numbers high byte first. In a
// run-length file two tables give the place and the size of every row of every channel.
#include "readers/SGIGraphic.h"

namespace tovrin {
namespace {

constexpr std::uint16_t Magic = 474;
constexpr std::size_t HeaderSize = 512;
constexpr int BestCompression = 64;

struct SGIHeader {
  std::uint16_t magic;
  std::uint8_t storage, sampleSize;
  std::uint16_t dimension, width, height, channels;
};

SGIHeader ReadSGIHeader(ByteReader bytes) {
  return {bytes.U16BE(), bytes.U8(), bytes.U8(), bytes.U16BE(), bytes.U16BE(), bytes.U16BE(), bytes.U16BE()};
}

}  // namespace

bool TSGIGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, HeaderSize, [](ByteReader bytes) {
    const SGIHeader header = ReadSGIHeader(bytes);
    return header.magic == Magic && (header.sampleSize == 1 || header.sampleSize == 2) && header.dimension >= 1 &&
           header.dimension <= 3;
  });
}

bool TSGIGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  const SGIHeader header = ReadSGIHeader(ByteReader(stream.ReadArray<HeaderSize>()));
  if (header.magic != Magic) return false;
  ImageProperties.Attributes = {iaBigEndian};
  ImageProperties.Width = header.width;
  ImageProperties.Height = header.height;
  ImageProperties.Compression = header.storage == 1 ? icRLE : icNone;
  const int channels = header.channels & 0xFF;
  SetStoredLayout({channels == 3 ? cmRGB : channels == 4 ? cmRGBA : cmIndexed, 8 * header.sampleSize, channels});
  return true;
}

void TSGIGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) RaiseInvalidImage("sgi, bw or rgb(a)");
  Prepare();
  TPlaneRows rows(ImageProperties.SamplesPerPixel, PackedRowSize(Width(), ImageProperties.BitsPerSample));
  const auto transfer = [&](int row) {
    ReadChannelRows(rows, row);
    ConvertRow(rows.Sources(), Height() - 1 - row);
  };
  TransferRows(transfer, {.AlsoOnFailure = true, .AsComplete = true});
}

void TSGIGraphic::Prepare() {
  const TStage stage(*this, GraphicStrings::Preparing, {.AlsoOnFailure = false, .AsComplete = true});
  SetPixelFormat(SetUpConversion(StoredLayout()));
  Decoder.reset();
  if (ImageProperties.Compression == icRLE) {
    const int rowCount = ImageProperties.Height * ImageProperties.SamplesPerPixel;
    RowStarts = ReadBigEndianLongs(*CurrentStream, rowCount);
    RowSizes = ReadBigEndianLongs(*CurrentStream, rowCount);
    RequireOffsets(RowStarts);
    for (int index = 0; index < rowCount; ++index) SeekPackedRow(index);  // before there is a bitmap to fill
    Decoder.emplace(ImageProperties.BitsPerSample);
  } else {
    CurrentStream->Require(StoredSize());
  }
  SizeBitmap();
  if (HasPalette(PixelFormat())) SetPalette(ColorManager.BuildGrayPalette(false));
}

// Moves to a row of a channel and answers the size of its data. Raises EReadError if that is too little for the row.
std::uint64_t TSGIGraphic::SeekPackedRow(int index) {
  SeekTo(RowStarts[index]);
  // Some writers count a row's size in samples. No row needs more than a packet for each sample.
  const std::uint64_t sampleSize = ImageProperties.BitsPerSample / 8, plainSize = sampleSize * ImageProperties.Width;
  const std::uint64_t size = std::min({RowSizes[index] * sampleSize, 2 * plainSize, CurrentStream->Remaining()});
  if (size < plainSize / BestCompression) throw EReadError();
  return size;
}

void TSGIGraphic::ReadChannelRows(TPlaneRows& targets, int row) {
  for (int channel = 0; channel < targets.Count(); ++channel) {
    const ByteSpan target = targets[channel];
    const int index = channel * Height() + row;
    if (Decoder) {
      CurrentStream->ReadBytes(PackedRow, SeekPackedRow(index));
      DecodeWhole(*Decoder, PackedRow, target);
    } else {
      SeekTo(HeaderSize + std::uint64_t{target.size()} * index);
      CurrentStream->ReadBuffer(target);
    }
  }
}

}  // namespace tovrin
