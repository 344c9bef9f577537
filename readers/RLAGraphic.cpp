// A 740-byte header and a table of row offsets; all numbers high byte first. A row is its channels one after the other,
// each a length and run-length data: the colours, then the mattes, then others that are of no use here.
#include "readers/RLAGraphic.h"

#include <cstdlib>

#include "decoders/GraphicCompression.h"
#include "platform/graphics/Text.h"

namespace tovrin {
namespace {

constexpr std::size_t HeaderSize = 740;
constexpr std::uint16_t Revision = 0xFFFE;
constexpr int BestCompression = 64;

// The texts point into the header's bytes.
struct RLAHeader {
  int left, right, bottom, top;
  std::uint16_t colorChannels, matteChannels, revision;
  std::string_view gamma, colorSpace;
  std::uint16_t depth;
};

RLAHeader ReadRLAHeader(ByteReader bytes) {
  RLAHeader header{};
  bytes.Skip(8);  // the full window, of which the file may hold only some
  header.left = bytes.S16BE();
  header.right = bytes.S16BE();
  header.bottom = bytes.S16BE();
  header.top = bytes.S16BE();
  bytes.Skip(4);  // frame number and storage type
  header.colorChannels = bytes.U16BE();
  header.matteChannels = bytes.U16BE();
  bytes.Skip(2);  // auxiliary channels
  header.revision = bytes.U16BE();
  header.gamma = bytes.Text(16);
  bytes.Skip(536);  // chromaticities and descriptions
  header.colorSpace = bytes.Text(32);
  bytes.Skip(46);  // field, time and filter
  header.depth = bytes.U16BE();
  return header;
}

// Raises EReadError unless the data is there, and enough for `width` samples.
int ReadChannelLength(TStream& stream, int width) {
  const int length = stream.ReadU16BE();
  stream.Require(length);
  if (length < width / BestCompression) throw EReadError();
  return length;
}

}  // namespace

bool TRLAGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, HeaderSize, [](ByteReader bytes) {
    const RLAHeader header = ReadRLAHeader(bytes);
    return header.revision == Revision && (SameText(header.colorSpace, "rgb") || SameText(header.colorSpace, "xyz"));
  });
}

bool TRLAGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  const auto bytes = stream.ReadArray<HeaderSize>();
  const RLAHeader header = ReadRLAHeader(ByteReader(bytes));
  const bool matte = header.matteChannels > 0;
  const TColorModel model = !SameText(header.colorSpace, "rgb") ? cmUnknown : matte ? cmRGBA : cmRGB;
  ImageProperties.Attributes = {iaBigEndian};
  SetStoredLayout({model, header.depth, header.colorChannels + (matte ? 1 : 0)});
  if (SameText(header.colorSpace, "xyz")) return false;

  // Writers put 0 for "no gamma".
  if (const float gamma = TryStrToFloat(header.gamma).value_or(0); gamma > 0) ImageProperties.ImageGamma = gamma;
  ImageProperties.Compression = icRLE;
  ImageProperties.Width = header.right - header.left + 1;
  ImageProperties.Height = std::abs(header.bottom - header.top) + 1;
  ImageProperties.RLABottomUp = header.bottom < header.top;
  return true;
}

void TRLAGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) return;
  SetUpBitmap();
  const TCardinalArray offsets = ReadBigEndianLongs(stream, ImageProperties.Height);
  RequireRows(offsets);
  SizeBitmap();

  TPlaneRows rows(ImageProperties.SamplesPerPixel, Width());
  TRLADecoder decoder;
  TByteArray packed;
  TransferRows([&](int i) {
    SeekTo(offsets[i]);
    for (int channel = 0; channel < rows.Count(); ++channel) {
      const int length = ReadChannelLength(stream, Width());
      // No channel needs more than a packet for each sample.
      stream.ReadBytes(packed, std::min(length, 2 * Width()));
      stream.Seek(length - std::ssize(packed));
      DecodeWhole(decoder, packed, rows[channel]);
    }
    ConvertRow(rows.Sources(), ImageProperties.RLABottomUp ? Height() - 1 - i : i);
  });
}

// A file that is too small for its picture may still hold it, in rows that share their data. That takes a look at each.
void TRLAGraphic::RequireRows(const TCardinalArray& offsets) {
  RequireOffsets(offsets);
  if (StoredSize() / BestCompression <= CurrentStream->Remaining()) return;
  for (const std::uint32_t offset : offsets) {
    SeekTo(offset);
    for (int channel = 0; channel < ImageProperties.SamplesPerPixel; ++channel)
      CurrentStream->Seek(ReadChannelLength(*CurrentStream, ImageProperties.Width));
  }
}

// An unknown colour space passes here, and finds no converter at the first row.
void TRLAGraphic::SetUpBitmap() {
  const TSampleLayout layout = StoredLayout();
  const TPixelFormat format = SetUpConversion(layout);
  if (layout.Bits != 8 || (layout.Model != cmUnknown && layout.Count != (layout.Model == cmRGBA ? 4 : 3)))
    RaiseInvalidColorFormat("RLA");
  SetPixelFormat(format);
  // A gamma above 1, such as the usual 2.2, names the correction that has already been applied.
  if (const float gamma = ImageProperties.ImageGamma; gamma != 1) CorrectGamma(gamma > 1 ? 1 / gamma : gamma);
}

}  // namespace tovrin
