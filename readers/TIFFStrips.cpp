// The rows lie in strips, each compressed by itself. A planar image has a whole set of strips for each sample, one set
// after the other. With the horizontal predictor, each sample is stored as its difference from the one to its left.
#include <bit>

#include "decoders/GraphicCompression.h"
#include "readers/TIFFGraphic.h"

namespace tovrin {
namespace {

constexpr std::uint32_t HorizontalPredictor = 2;

// Rows of up to this many bytes cost no more than a frame does, so a file need not show that it can hold them. It may
// be a few blank strips that share their data, or what is left of a fax.
constexpr std::uint64_t ModestSize = 4 * TBitmap::ScreenPixels;

// The most bytes of rows that one byte of a strip stands for.
std::uint64_t BestCompression(TImageCompression compression) {
  switch (compression) {
    case icNone: return 1;
    case icThunderScan: return 32;
    case icPackBits: return 64;
    case icLZ77: return TLZ77Decoder::BestCompression;
    case icJPEG: return 1536;  // a bit for each block
    default: return 4096;
  }
}

bool IsFax(TImageCompression compression) {
  return compression == icCCITT3 || compression == icCCITTHuffman || compression == icCCITTHuffmanWords;
}

// The tag means nothing to plain and JPEG strips.
std::uint32_t PredictorOf(const TImageProperties& image) {
  return image.Compression == icNone || image.Compression == icJPEG ? 0 : image.Predictor;
}

bool HasPredictor(const TImageProperties& image) { return PredictorOf(image) == HorizontalPredictor; }

// Whether the converter for the model takes exactly these samples. One that has no converter is refused by the colour
// manager.
bool FitsConverter(TSampleLayout layout) {
  const bool wholeBytes = layout.Bits == 8 || layout.Bits == 16;
  const bool fields = layout.Bits <= 8 && std::has_single_bit(static_cast<unsigned>(layout.Bits));
  switch (layout.Model) {
    case cmGray: return layout.Count == 1 && (fields || wholeBytes);
    case cmIndexed: return layout.Count == 1 && fields;
    case cmGrayAlpha: return layout.Count == 2 && layout.Bits == 8;
    case cmRGBA:
    case cmCMYK: return layout.Count == 4 && wholeBytes;
    case cmRGB:
    case cmCIELab:
    case cmYCbCr: return layout.Count == 3 && wholeBytes;
    default: return true;
  }
}

// The first code is the clear code, which in the old style, low bit first, begins with these bits.
bool IsOldStyleLZW(ByteView packed) { return packed.size() >= 2 && packed[0] == 0 && (packed[1] & 1) != 0; }

// With the size of a pixel known, the running sums stay in registers.
template <std::size_t samples>
void UndoHorizontalPredictor(ByteSpan row) {
  std::array<std::uint8_t, samples> sums{};
  for (std::size_t x = 0; x < row.size(); x += samples)
    for (std::size_t i = 0; i < samples; ++i) row[x + i] = sums[i] += row[x + i];
}

constexpr std::array UndoBytePredictor{UndoHorizontalPredictor<1>, UndoHorizontalPredictor<2>,
                                       UndoHorizontalPredictor<3>, UndoHorizontalPredictor<4>};

// The words keep the file's byte order.
void UndoWordPredictor(ByteSpan row, std::size_t samples, bool bigEndian) {
  const auto inHostOrder = [&](unsigned word) {
    return bigEndian ? __builtin_bswap16(static_cast<std::uint16_t>(word)) : static_cast<std::uint16_t>(word);
  };
  const auto wordAt = [&](std::size_t i) { return inHostOrder(LoadUnaligned<std::uint16_t>(&row[2 * i])); };
  for (std::size_t i = samples; i < row.size() / 2; ++i)
    StoreUnaligned(&row[2 * i], inHostOrder(wordAt(i) + wordAt(i - samples)));
}

}  // namespace

// Finds the strips and unpacks them.
class TTIFFGraphic::TStripReader {
 public:
  // Raises unless the strips reach the last row and the stream can hold them.
  TStripReader(TTIFFGraphic& tiff, std::unique_ptr<TDecoder> decoder, int planeCount)
      : Tiff(tiff),
        Image(tiff.ImageProperties),
        Stream(*tiff.CurrentStream),
        Decoder(std::move(decoder)),
        StripOffsets(tiff.Directory.GetCardinalValues(Stream, TIFFTag::StripOffsets)),
        Buffers(planeCount) {
    if (Decoder) StripByteCounts = tiff.Directory.GetCardinalValues(Stream, TIFFTag::StripByteCounts);
    Image.StripCount = static_cast<std::uint32_t>(StripOffsets.size());
    CountRows();
    CheckStrips();
    if (Decoder) Decoder->BeginDecoding();
  }

  // The rows of each strip of a plane.
  TCardinalArray RowCounts;

  // Row `row` of the current strip, with a pointer for each plane. Rows are asked for in order.
  TSampleSources ReadRow(std::uint32_t row) {
    for (std::size_t plane = 0; plane < Buffers.size(); ++plane)
      Rows[plane] = (Decoder ? UnpackedRow(plane, row) : PlainRow(plane, row)).data();
    return std::span(Rows).first(Buffers.size());
  }

  // Raises if the strips yielded no row at all.
  void Finish() {
    if (!Decoder) return;
    if (!YieldedRows) throw EReadError();
    Decoder->EndDecoding();
  }

 private:
  void CountRows() {
    const std::size_t listed = Decoder ? std::min(StripOffsets.size(), StripByteCounts.size()) : StripOffsets.size();
    for (std::uint32_t left = Image.Height; left > 0; left -= RowCounts.back()) {
      if ((RowCounts.size() + 1) * Buffers.size() > listed) RaiseInvalidImage(Name);
      RowCounts.push_back(
          std::min(left, Image.RowsPerStrip[std::min(RowCounts.size(), Image.RowsPerStrip.size() - 1)]));
    }
  }

  std::size_t IndexOf(std::size_t plane, std::size_t strip) const { return plane * RowCounts.size() + strip; }
  std::uint64_t StoredSize(std::size_t index) const { return Decoder ? StripByteCounts[index] : UnpackedSize(index); }
  std::size_t UnpackedSize(std::size_t index) const {
    return BlockSize({RowCounts[index % RowCounts.size()], Image.BytesPerLine});
  }

  // Moves to a strip, and answers how many of its bytes the stream holds.
  std::uint64_t SeekStrip(std::size_t index) {
    Tiff.SeekTo(StripOffsets[index]);
    return std::min(StoredSize(index), Stream.Remaining());
  }

  void CheckStrips() {
    std::uint64_t stored = 0, unpacked = 0;
    for (std::size_t index = 0; index < Buffers.size() * RowCounts.size(); ++index) {
      stored += SeekStrip(index);
      unpacked += UnpackedSize(index);
      // The other decoders tell when their data has run out; libjpeg makes up the rest.
      if (!Decoder || Image.Compression == icJPEG) Stream.Require(StoredSize(index));
    }
    // However many strips share a byte, the file has it only once.
    const std::uint64_t held = std::min<std::uint64_t>(stored, Stream.Size());
    if (unpacked > ModestSize + held * BestCompression(Image.Compression)) throw EReadError();
    // Nor may a file have itself unpacked for each of a million strips.
    if (Decoder && stored > 2 * Stream.Size() + unpacked / 16) RaiseInvalidImage(Name);
  }

  void ReverseIfAsked(ByteSpan bytes) const {
    // The fax decoders see to it themselves, and JPEG data is bytes whatever the tag says.
    if (!Image.Attributes.Has(iaReversedBitOrder) || IsFax(Image.Compression) || Image.Compression == icJPEG) return;
    for (std::uint8_t& byte : bytes) byte = ReverseBits(byte);
  }

  ByteSpan PlainRow(std::size_t plane, std::uint32_t row) {
    Tiff.SeekTo(StripOffsets[IndexOf(plane, Image.CurrentStrip)] + std::uint64_t{row} * Image.BytesPerLine);
    Stream.ReadBytes(Buffers[plane], Image.BytesPerLine);
    ReverseIfAsked(Buffers[plane]);
    return Buffers[plane];
  }

  ByteSpan UnpackedRow(std::size_t plane, std::uint32_t row) {
    if (row == 0) Unpack(IndexOf(plane, Image.CurrentStrip), Buffers[plane]);
    const ByteSpan bytes = ByteSpan(Buffers[plane]).subspan(std::size_t{row} * Image.BytesPerLine, Image.BytesPerLine);
    if (!HasPredictor(Image)) return bytes;
    const std::size_t samples = Tiff.IsPlanar() ? 1 : Image.SamplesPerPixel;
    if (Image.BitsPerSample == 8) UndoBytePredictor[samples - 1](bytes);
    else UndoWordPredictor(bytes, samples, Image.Attributes.Has(iaBigEndian));
    return bytes;
  }

  void Unpack(std::size_t index, TByteArray& rows) {
    rows.resize(UnpackedSize(index));
    Stream.ReadBytes(Packed, SeekStrip(index));
    ReverseIfAsked(Packed);

    if (Image.Compression == icLZW && IsOldStyleLZW(Packed)) RaiseUnsupportedCompression(Name);
    const std::size_t produced = Decoder->DecodeInto(Packed, rows);
    const auto* const inflater = dynamic_cast<const TLZ77Decoder*>(Decoder.get());
    if (inflater != nullptr && inflater->InflateResult() == Z_DATA_ERROR) RaiseCorruptData(Name);
    // A fax loses rows on the line, and they stay white. That is no excuse for a file that ends early.
    const bool wholeFaxStrip = IsFax(Image.Compression) && Packed.size() == StripByteCounts[index];
    if (produced < rows.size() && !wholeFaxStrip) throw EReadError();
    YieldedRows |= produced > 0;
  }

  TTIFFGraphic& Tiff;
  TImageProperties& Image;
  TStream& Stream;
  std::unique_ptr<TDecoder> Decoder;  // null for plain strips
  TCardinalArray StripOffsets;
  TCardinalArray StripByteCounts;
  TByteArray Packed;
  std::vector<TByteArray> Buffers;  // one for each plane
  std::array<const std::uint8_t*, 4> Rows{};
  bool YieldedRows = false;
};

void TTIFFGraphic::LoadFromStream(TStream& stream) {
  if (!BeginLoad(stream)) RaiseInvalidImage(Name);
  ProgressArea.Right = 0;
  if (ImageProperties.Attributes.Has(iaTiled)) return Report(psEnding);

  std::optional<TStage> stage(std::in_place, *this, GraphicStrings::Preparing, EndsAlways);
  const TSampleLayout layout = SetUpBitmap();
  SetUpColors();
  std::unique_ptr<TDecoder> decoder = CreateDecoder();
  CheckSamples(layout);
  TStripReader strips(*this, std::move(decoder), IsPlanar() ? layout.Count : 1);
  SizeBitmap();
  ProgressArea.Right = Width();

  stage.emplace(*this, GraphicStrings::Transfering, EndsAlways);
  TransferStrips(strips);
}

bool TTIFFGraphic::IsPlanar() const {
  return ImageProperties.PlanarConfiguration == PlanarSamples && ImageProperties.SamplesPerPixel > 1;
}

// Answers the samples that the converter is handed.
TSampleLayout TTIFFGraphic::SetUpBitmap() {
  TSampleLayout layout = StoredLayout();
  if (ImageProperties.Compression == icJPEG || ImageProperties.Compression == icOldJPEG) layout.Model = cmBGR;
  if (layout.Model == cmIndexed && ImageProperties.HasAlpha) {
    // The alpha of a palette image is dropped: as every second sample, or as a plane that is never read.
    if (IsPlanar()) layout.Count = 1;
    else layout.Model = cmGrayAlpha;
  }
  SetPixelFormat(SetUpConversion(layout));
  ColorManager.SourceFlags.Set(cfLabLightnessScaled, layout.Model == cmCIELab);

  CheckPictureSize(ImageProperties.Width, ImageProperties.Height);
  const int bits = IsPlanar() ? ImageProperties.BitsPerSample : ImageProperties.BitsPerPixel;
  ImageProperties.BytesPerLine = static_cast<std::uint32_t>(PackedRowSize(ImageProperties.Width, bits));
  return layout;
}

void TTIFFGraphic::SetUpColors() {
  if (ColorManager.TargetModel() == cmIndexed) {
    std::uint32_t count = 0;
    SeekTo(Directory.GetValueAndCount(TIFFTag::ColorMap, count, 0));
    const TByteArray colorMap = CurrentStream->ReadBytes(std::uint64_t{2} * count);
    if (count > 0) SetPalette(PaletteOfPlanes(colorMap, plPlanar16x3, Name));
  } else if (ColorManager.TargetModel() == cmGray) {
    SetPalette(ColorManager.BuildGrayPalette(ImageProperties.Attributes.Has(iaMinIsWhite)));
  } else if (ColorManager.SourceModel() == cmYCbCr) {
    const TByteArray& subsampling = ImageProperties.YCbCrSubSampling;
    if (subsampling.size() < 2) RaiseInvalidColorFormat(Name);
    ColorManager.SetYCbCrCoding(YCbCrCoefficients, subsampling[0], subsampling[1]);
    if (subsampling[0] != 1 || subsampling[1] != 1) RaiseInvalidColorFormat(Name);
  }
}

// Null for plain strips.
std::unique_ptr<TDecoder> TTIFFGraphic::CreateDecoder() {
  TImageProperties& image = ImageProperties;
  const std::uint32_t faxOptions = Directory.GetValue(TIFFTag::T4Options, 0);
  const bool reversed = image.Attributes.Has(iaReversedBitOrder);
  switch (image.Compression) {
    case icNone: return nullptr;
    case icPackBits: return std::make_unique<TPackbitsRLEDecoder>();
    case icLZW: return std::make_unique<TTIFFLZWDecoder>();
    case icLZ77: return std::make_unique<TLZ77Decoder>(Z_PARTIAL_FLUSH, true);
    case icThunderScan: return std::make_unique<TThunderDecoder>(image.Width);
    case icCCITTHuffman: return std::make_unique<TCCITTMHDecoder>(faxOptions, reversed, false, image.Width);
    case icCCITTHuffmanWords: return std::make_unique<TCCITTMHDecoder>(faxOptions, reversed, true, image.Width);
    case icCCITT3:
      if ((faxOptions & TwoDimensionalCoding) != 0) break;
      return std::make_unique<TCCITTFax3Decoder>(faxOptions, reversed, false, image.Width);
    case icJPEG:
      if (IsPlanar()) break;
      image.PlanarConfiguration = InterleavedSamples;
      image.JPEGTables = Directory.GetByteValues(*CurrentStream, TIFFTag::JPEGTables);
      return std::make_unique<TTIFFJPEGDecoder>(image);
    default: break;
  }
  RaiseUnsupportedCompression(Name);
}

// Refuses what the decoder, the predictor or the converter would turn into noise.
void TTIFFGraphic::CheckSamples(TSampleLayout layout) {
  constexpr std::uint32_t Unsigned = 1, Untyped = 4;
  for (const std::uint32_t format : Directory.GetCardinalValues(*CurrentStream, TIFFTag::SampleFormat))
    if (format != Unsigned && format != Untyped) RaiseInvalidColorFormat(Name);

  const TImageProperties& image = ImageProperties;
  if (!FitsConverter(layout) || (IsFax(image.Compression) && image.BitsPerPixel != 1) ||
      (image.Compression == icThunderScan && image.BitsPerPixel != 4))
    RaiseInvalidColorFormat(Name);
  if (PredictorOf(image) > HorizontalPredictor || (HasPredictor(image) && layout.Bits != 8 && layout.Bits != 16))
    RaiseUnsupportedCompression(Name);
}

void TTIFFGraphic::TransferStrips(TStripReader& strips) {
  TImageProperties& image = ImageProperties;
  for (; image.CurrentStrip < strips.RowCounts.size(); ++image.CurrentStrip)
    for (std::uint32_t row = 0; row < strips.RowCounts[image.CurrentStrip]; ++row) {
      ConvertRow(strips.ReadRow(row), static_cast<int>(image.CurrentRow));
      ReportRow(static_cast<int>(++image.CurrentRow), Height());
    }
  strips.Finish();
}

}  // namespace tovrin
