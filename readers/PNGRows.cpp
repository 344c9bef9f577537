// The IDAT chunks together are one deflate stream of rows, each a filter type and the filtered bytes. An interlaced
// image is seven smaller images, whose pixels the converter's mask puts in their columns.
#include <bit>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pixels.h"
#include "readers/PNGFilters.h"
#include "readers/PNGGraphic.h"

namespace tovrin {

struct TPNGPass {
  int firstRow, rowStep, firstColumn, columnStep;
  std::uint8_t mask;
};

namespace {

constexpr TPNGPass WholeImage{0, 1, 0, 1, AllPixels};
constexpr std::array<TPNGPass, 7> Adam7{{{0, 8, 0, 8, 0x80},
                                         {0, 8, 4, 8, 0x08},
                                         {4, 8, 0, 4, 0x88},
                                         {0, 4, 2, 4, 0x22},
                                         {2, 4, 0, 2, 0xAA},
                                         {0, 2, 1, 2, 0x55},
                                         {1, 2, 0, 1, AllPixels}}};

bool IsValidLayout(TSampleLayout layout) {
  if (layout.Model == cmUnknown || !std::has_single_bit(static_cast<unsigned>(layout.Bits))) return false;
  return layout.Bits >= (layout.Count == 1 ? 1 : 8) && layout.Bits <= (layout.Model == cmIndexed ? 8 : 16);
}

bool IsDepth(int bits) { return IsValidLayout({cmGray, bits, 1}); }

// A sample of bKGD, which is two bytes at any depth, as an 8-bit level.
std::uint8_t ReadLevel(ByteReader& bytes, int depth) {
  const auto largest = static_cast<std::uint16_t>((1 << depth) - 1);
  return static_cast<std::uint8_t>(WordMulDiv(bytes.U16BE() & largest, 255, largest));
}

}  // namespace

// Once for each load. Answers the distance at which the filters find a byte's left neighbour.
int TPNGGraphic::SetupColorManager(int colorType, int bitDepth) {
  const TSampleLayout layout = LayoutOf(colorType, bitDepth);
  if (!IsValidLayout(layout)) RaiseInvalidColorFormat(Name);
  if (FileGamma) CorrectGamma(*FileGamma);  // while the manager still has 8-bit samples, as palettes do
  SetPixelFormat(SetUpConversion(layout));
  if (layout.Model == cmGray || layout.Model == cmGrayAlpha) ImagePalette = ColorManager.BuildGrayPalette(false);
  return (layout.Bits * layout.Count + 7) / 8;
}

void TPNGGraphic::ReadBackground(const TPNGHeader& header) {
  const int depth = header.BitDepth;
  const int colorSamples = ImageProperties.SamplesPerPixel >= 3 ? 3 : 1;
  ByteReader bytes = ReadChunkFields(header.ColorType == TPNGHeader::Indexed ? 1 : 2 * colorSamples);
  if (!IsDepth(depth)) return;  // refused at the rows

  if (header.ColorType == TPNGHeader::Indexed) {
    // The palette of a 2-bit image has been spread over 4-bit indices.
    if (ImagePalette) FillColor = ImagePalette->At(bytes.U8() * (depth == 2 ? 5 : 1)).Color();
    return;
  }
  const std::uint8_t red = ReadLevel(bytes, depth);
  const std::uint8_t green = colorSamples == 3 ? ReadLevel(bytes, depth) : red;
  const std::uint8_t blue = colorSamples == 3 ? ReadLevel(bytes, depth) : red;
  FillColor = Rgb(red, green, blue);
}

// Only the colour key of a grey or RGB image counts. It is two bytes a sample at any depth.
void TPNGGraphic::ReadTransparency(const TPNGHeader& header) {
  const bool keyed = header.ColorType == TPNGHeader::Gray || header.ColorType == TPNGHeader::TrueColor;
  const std::size_t count = keyed ? ImageProperties.SamplesPerPixel : 0;
  ByteReader bytes = ReadChunkFields(2 * count);
  const int depth = header.BitDepth;
  TransparentSamples.clear();
  for (std::size_t i = 0; i < count && IsDepth(depth); ++i) {
    const unsigned sample = bytes.U16BE();
    if (depth < 8 && sample >> depth != 0) return;  // no pixel can have it
    if (depth == 16) TransparentSamples.push_back(static_cast<std::uint8_t>(sample >> 8));
    TransparentSamples.push_back(static_cast<std::uint8_t>(sample << std::max(8 - depth, 0)));
  }
}

// The keyed pixel takes the same road as the rows, through scaling, gamma and the palette.
TColor TPNGGraphic::TransparencyColor() {
  if (TransparentSamples.empty()) return clNone;
  TBitmap pixel(1, 1, PixelFormat());
  pixel.SetPalette(Palette());
  const std::uint8_t* const samples = TransparentSamples.data();
  ColorManager.ConvertPixelRow(std::array{samples}, pixel.ScanLine(0).data(), 1, AllPixels);
  pixel.SetPixelFormat(pf32bit);
  return ToColor(LoadPixel(pixel.ScanLine(0), 0));
}

void TPNGGraphic::PrepareBitmap(const TPNGHeader& header) {
  if (PixelFormat() == pfDevice) BytesPerPixel = SetupColorManager(header.ColorType, header.BitDepth);
  if (HasPalette(PixelFormat()) && !ImagePalette) RaiseInvalidPalette(Name);
  SizeBitmap();
  if (ImagePalette) SetPalette(*ImagePalette);
  if (ImagePalette || FillColor != clWhite) TCanvas(*this).Fill(FillColor);
  SetTransparentColor(TransparencyColor());
}

// Reads the run of IDAT chunks, and the header of the chunk behind it. Answers whether the data held every row; the
// rows that it did not hold keep the fill colour.
bool TPNGGraphic::ReadRows(const TPNGHeader& header) {
  PrepareBitmap(header);
  Inflater.emplace(Z_PARTIAL_FLUSH, false).BeginDecoding();
  const auto readPass = [&](const TPNGPass& pass) { return ReadPass(pass); };
  const bool complete =
      header.InterlaceMethod == 1 ? std::all_of(Adam7.begin(), Adam7.end(), readPass) : ReadPass(WholeImage);
  Inflater->EndDecoding();

  for (; IsChunk("IDAT"); ReadChunkHeader()) ReadChunkData();
  return complete;
}

bool TPNGGraphic::ReadPass(const TPNGPass& pass) {
  if (Width() <= pass.firstColumn) return true;
  const auto columns = static_cast<int>(DivideRoundingUp(Width() - pass.firstColumn, pass.columnStep));
  TByteArray current(1 + PackedRowSize(columns, ImageProperties.BitsPerPixel));
  TByteArray previous(current.size());

  for (int y = pass.firstRow; y < Height(); y += pass.rowStep) {
    if (!ReadRow(current)) return false;
    if (!UnfilterRow(current[0], ByteSpan(current).subspan(1), ByteView(previous).subspan(1), BytesPerPixel))
      RaiseCorruptData(Name);
    const std::uint8_t* const samples = &current[1];
    ColorManager.ConvertPixelRow(std::array{samples}, ScanLine(y).data(), Width(), pass.mask);
    if (pass.mask == AllPixels) ReportRow(&pass == &WholeImage ? y : y + pass.rowStep, Height());
    current.swap(previous);
  }
  return true;
}

// False if the IDAT chunks run out first.
bool TPNGGraphic::ReadRow(ByteSpan buffer) {
  while (!buffer.empty()) {
    for (; InflateInput.empty(); ReadChunkHeader()) {
      if (!IsChunk("IDAT")) return false;
      ReadChunkData();
      InflateInput = ChunkBuffer;
    }
    buffer = buffer.subspan(Inflater->DecodeInto(InflateInput, buffer));
    InflateInput = InflateInput.last(Inflater->InputLeft());

    const int result = Inflater->InflateResult();
    if (result == Z_STREAM_END && (!buffer.empty() || !InflateInput.empty()))
      RaiseInvalidGraphicFmt(GraphicStrings::ExtraCompressedData, {Name});
    if (result != Z_OK && result != Z_STREAM_END) RaiseCorruptData(Name);
  }
  return true;
}

}  // namespace tovrin
