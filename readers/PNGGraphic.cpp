// A signature, then chunks: a length, a four-letter type, the data, and a checksum of type and data. IHDR comes first,
// IEND last, and between them a run of IDAT chunks holds the rows. All numbers are high byte first.
#include "readers/PNGGraphic.h"

namespace tovrin {
namespace {

constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t LowerCaseBit = 0x20;  // in a type's first letter it marks a chunk that may be ignored
constexpr std::size_t ChecksumSize = 4;

// Given a null pointer, which an empty view may hold, zlib's crc32 returns its start value. The
// test keeps the checksum of the type for chunks without data.
std::uint32_t ContinueCRC(std::uint32_t crc, ByteView bytes) {
  return bytes.empty() ? crc : static_cast<std::uint32_t>(crc32(crc, bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace

TSampleLayout TPNGGraphic::LayoutOf(int colorType, int bitDepth) {
  switch (colorType) {
    case TPNGHeader::Gray: return {cmGray, bitDepth, 1};
    case TPNGHeader::TrueColor: return {cmRGB, bitDepth, 3};
    case TPNGHeader::Indexed: return {cmIndexed, bitDepth, 1};
    case TPNGHeader::GrayAlpha: return {cmGrayAlpha, bitDepth, 2};
    case TPNGHeader::TrueColorAlpha: return {cmRGBA, bitDepth, 4};
    // ReadProperties still accepts such a file; SetupColorManager refuses it when the pixels are
    // loaded.
    default: return {cmUnknown, bitDepth, 1};
  }
}

bool TPNGGraphic::IsStreamLoadable(TStream& stream) const {
  return TestHeader(stream, Signature.size(), [](ByteReader bytes) {
    return std::equal(Signature.begin(), Signature.end(), bytes.Take(Signature.size()).begin());
  });
}

bool TPNGGraphic::ReadProperties(TStream& stream, std::uint32_t imageIndex) {
  TRastrelGraphic::ReadProperties(stream, imageIndex);
  CurrentStream = &stream;
  if (stream.ReadArray<Signature.size()>() != Signature) return false;
  ReadChunkHeader();
  if (!IsChunk("IHDR")) return false;
  ImageProperties.Attributes = {iaBigEndian};
  const TPNGHeader header = ReadHeader();
  if (header.Width == 0 || header.Height == 0) return false;

  ImageProperties.Width = header.Width;
  ImageProperties.Height = header.Height;
  SetStoredLayout(LayoutOf(header.ColorType, header.BitDepth));
  ImageProperties.HasAlpha = ImageProperties.ColorModel == cmGrayAlpha || ImageProperties.ColorModel == cmRGBA;
  ImageProperties.Compression = header.CompressionMethod == 0 ? icLZ77 : icUnknown;
  ImageProperties.PNGFilterMethod = header.FilterMethod;
  ImageProperties.Interlaced = header.InterlaceMethod != 0;

  for (ReadChunkHeader(); !IsChunk("gAMA"); ReadChunkHeader()) {
    // ChunkType survives the skip, so the test for IEND below still sees this chunk.
    SkipChunkData();
    if (IsChunk("IEND")) return true;
  }
  ImageProperties.ImageGamma = ReadGamma();
  return true;
}

void TPNGGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) RaiseInvalidImage(Name);
  // The view can still point into the ChunkBuffer that an earlier load released.
  InflateInput = {};
  FileGamma.reset();
  ImagePalette.reset();
  TransparentSamples.clear();
  FillColor = clWhite;

  const auto release = [](TPNGGraphic* self) {
    self->Inflater.reset();
    self->ChunkBuffer = TByteArray();
  };
  // Deletes nothing: the deleter only frees the inflater and the buffer, also when an exception
  // ends the load.
  const std::unique_ptr<TPNGGraphic, decltype(release)> releaseAtEnd(this, release);
  SeekTo(Signature.size());
  ReadChunks();
}

void TPNGGraphic::ReadChunks() {
  std::optional<TStage> stage(std::in_place, *this, GraphicStrings::Preparing, EndsAlways);
  ReadChunkHeader();
  const TPNGHeader header = ReadHeader();
  if (ImageProperties.Compression != icLZ77) RaiseUnsupportedCompression(Name);

  bool complete = false;
  do {
    ReadChunkHeader();
    // The bitmap is empty until PrepareBitmap sizes it, so only the first run of IDAT chunks is
    // decoded.
    if (IsChunk("IDAT") && Empty()) {
      stage.emplace(*this, GraphicStrings::Transfering, EndsAlways);
      complete = ReadRows(header);  // and the header of the chunk behind them
      // ReadRows has already taken this chunk's header, so its data must be passed here, or the
      // next ReadChunkHeader would take that data for a header.
      SkipUnknownChunk();
    } else if (IsChunk("IDAT") && complete) {
      // Only the checksum is tested and the data is dropped. If rows were still missing, a
      // separate IDAT chunk goes to SkipUnknownChunk instead, which raises because its type is
      // critical.
      ReadChunkData();
    } else if (!ReadColorChunk(header)) {
      SkipUnknownChunk();
    }
  } while (!IsChunk("IEND"));
}

// False, with nothing read, for any other chunk.
bool TPNGGraphic::ReadColorChunk(const TPNGHeader& header) {
  if (IsChunk("PLTE")) ReadPalette(header);
  else if (IsChunk("gAMA")) NoteGamma();
  else if (IsChunk("bKGD")) ReadBackground(header);
  else if (IsChunk("tRNS")) ReadTransparency(header);
  else return false;
  return true;
}

void TPNGGraphic::SkipUnknownChunk() {
  SkipChunkData();
  // 'I' is 0x49, without the bit, so critical; 't' is 0x74, with it, so ignorable. IEND is
  // critical too but does come here, when it directly follows the rows.
  if ((ChunkType[0] & LowerCaseBit) == 0 && !IsChunk("IEND")) RaiseInvalidGraphic(GraphicStrings::UnknownCriticalChunk);
}

TPNGHeader TPNGGraphic::ReadHeader() {
  // Two four-byte numbers and five single bytes.
  ByteReader bytes = ReadChunkFields(13);
  return {bytes.S32BE(), bytes.S32BE(), bytes.U8(), bytes.U8(), bytes.U8(), bytes.U8(), bytes.U8()};
}

// The file stores the gamma times 100,000: 45455 stands for 0.45455.
float TPNGGraphic::ReadGamma() { return static_cast<float>(ReadChunkFields(4).U32BE() / 100000.0); }

// The table is dear to build, so that waits until colours are made from it.
void TPNGGraphic::NoteGamma() {
  // SetupColorManager applies the value once per load, so a gAMA chunk behind that point no longer
  // changes the colours.
  FileGamma = ReadGamma();
  ImageProperties.Attributes.Include(iaGammaPresent);
}

void TPNGGraphic::ReadPalette(const TPNGHeader& header) {
  if (ChunkLength % 3 != 0) RaiseInvalidPalette(Name);
  // Read for other colour types as well, which moves the stream to the next chunk and tests the
  // checksum.
  ReadChunkData();
  if (header.ColorType != TPNGHeader::Indexed) return;
  // pfDevice means that the manager is not set up yet. That has to happen first, so that the
  // palette is built with the file's gamma.
  if (PixelFormat() == pfDevice) BytesPerPixel = SetupColorManager(header.ColorType, header.BitDepth);
  const std::uint8_t* const colors = ChunkBuffer.data();
  if (ChunkLength > 0)
    ImagePalette = ColorManager.BuildColorPalette(std::array{colors}, plPacked8x3, ChunkLength / 3, false);
}

// Without regard to case.
bool TPNGGraphic::IsChunk(std::string_view type) const {
  // The length comes from ChunkType, so `type` must have at least four characters.
  return std::equal(ChunkType.begin(), ChunkType.end(), type.begin(), [](std::uint8_t stored, char wanted) {
    return (stored | LowerCaseBit) == (wanted | LowerCaseBit);
  });
}

// The stream must stand right behind the previous chunk's checksum. The new checksum starts with
// the type and leaves out the length.
void TPNGGraphic::ReadChunkHeader() {
  ChunkLength = CurrentStream->ReadU32BE();
  CurrentStream->ReadBuffer(ChunkType);
  ChunkCRC = ContinueCRC(0, ChunkType);
}

void TPNGGraphic::ReadChunkData() {
  // Replaces the buffer, so views and readers of an earlier chunk's data must no longer be used.
  CurrentStream->ReadBytes(ChunkBuffer, ChunkLength);
  ChunkCRC = ContinueCRC(ChunkCRC, ChunkBuffer);
  if (ChunkCRC != CurrentStream->ReadU32BE()) RaiseInvalidGraphicFmt(GraphicStrings::InvalidCRC, {Name});
}

// The chunk's data, which must be at least `size` bytes.
ByteReader TPNGGraphic::ReadChunkFields(std::size_t size) {
  ReadChunkData();
  // A longer chunk is accepted and its surplus ignored.
  if (ChunkBuffer.size() < size) RaiseInvalidImage(Name);
  return ByteReader(ChunkBuffer);
}

// The checksum is passed over untested. Adding in 64 bits keeps a length near the 32-bit limit
// from wrapping.
void TPNGGraphic::SkipChunkData() { CurrentStream->Seek(std::int64_t{ChunkLength} + std::int64_t{ChecksumSize}); }

}  // namespace tovrin
