#include "decoders/TIFFJPEG.h"

#include <utility>

#include "common/GraphicStrings.h"
#include "platform/graphics/JPG.h"
#include "platform/graphics/WarningBox.h"

namespace tovrin {
namespace {

std::uint32_t StripHeight(const TImageProperties& image) {
  const std::uint32_t rowsLeft = image.Height - image.CurrentRow;
  return image.RowsPerStrip.empty() ? rowsLeft : std::min(rowsLeft, image.RowsPerStrip.front());
}

// Only the first component of an interleaved strip may be sampled more finely than the others.
bool SamplingFactorsMatch(const jpeg_decompress_struct& strip, const TImageProperties& image) {
  for (int i = 0; i < strip.num_components; ++i) {
    const bool luma = i == 0 && image.PlanarConfiguration == InterleavedSamples;
    const auto factor = [&](std::size_t axis) {
      return luma && axis < image.YCbCrSubSampling.size() ? image.YCbCrSubSampling[axis] : 1;
    };
    if (strip.comp_info[i].h_samp_factor != factor(0) || strip.comp_info[i].v_samp_factor != factor(1)) return false;
  }
  return true;
}

void CheckStripHeader(const jpeg_decompress_struct& strip, const TImageProperties& image) {
  if (std::cmp_not_equal(strip.image_width, image.Width) || strip.image_height != StripHeight(image))
    RaiseCompressionError(GraphicStrings::JPEGStripSize);
  if (strip.num_components != (image.PlanarConfiguration == InterleavedSamples ? image.SamplesPerPixel : 1))
    RaiseCompressionError(GraphicStrings::JPEGComponentCount);
  if (strip.data_precision != image.BitsPerSample) RaiseCompressionError(GraphicStrings::JPEGDataPrecision);
  if (!SamplingFactorsMatch(strip, image)) RaiseCompressionError(GraphicStrings::JPEGSamplingFactors);
}

}  // namespace

// A decompressor that takes its input from one block of memory after another.
class TTIFFJPEGDecoder::MemoryDecompressor : public TJPEGDecompressor {
 public:
  MemoryDecompressor() : TJPEGDecompressor(this) { DecompressInfo.src = &SourceManager; }

  // Forgets the last stream, however it ended, all but its tables.
  void Open(ByteView stream) {
    Call(jpeg_abort_decompress);
    SourceManager.next_input_byte = stream.data();
    SourceManager.bytes_in_buffer = stream.size();
  }

 private:
  static void JPEGInitSource(j_decompress_ptr /*info*/) {}

  static boolean JPEGFillInputBuffer(j_decompress_ptr info) {
    if (!std::exchange(OwnerOf<MemoryDecompressor>(info).Warned, true))
      ShowWarningBox(GraphicStrings::Warning, GraphicStrings::JPEGEndOfInput);
    JPEGSupplyEndOfImage(info);
    return TRUE;
  }

  bool Warned = false;
  jpeg_source_mgr SourceManager{.init_source = JPEGInitSource,
                                .fill_input_buffer = JPEGFillInputBuffer,
                                .skip_input_data = JPEGSkipInputData,
                                .resync_to_restart = jpeg_resync_to_restart,
                                .term_source = JPEGTermSource};
};

TTIFFJPEGDecoder::TTIFFJPEGDecoder(const TImageProperties& imageProperties) : ImageProperties(imageProperties) {}

TTIFFJPEGDecoder::~TTIFFJPEGDecoder() = default;

void TTIFFJPEGDecoder::BeginDecoding() {
  Decompressor = std::make_unique<MemoryDecompressor>();
  if (ImageProperties.JPEGTables.empty()) return;
  Decompressor->Open(ImageProperties.JPEGTables);
  if (Decompressor->ReadHeader(false) != JPEG_HEADER_TABLES_ONLY)
    RaiseCompressionError(GraphicStrings::JPEGBogusTables);
}

void TTIFFJPEGDecoder::EndDecoding() { Decompressor.reset(); }

std::size_t TTIFFJPEGDecoder::Unpack(ByteView packed, ByteSpan unpacked) {
  if (!Decompressor) return 0;
  MemoryDecompressor& jpeg = *Decompressor;
  jpeg_decompress_struct& strip = jpeg.DecompressInfo;
  jpeg.Open(packed);
  jpeg.ReadHeader(true);
  CheckStripHeader(strip, ImageProperties);

  // libjpeg refuses to convert from an unknown colour space.
  strip.jpeg_color_space = ImageProperties.ColorModel == cmYCbCr ? JCS_YCbCr : JCS_UNKNOWN;
  strip.out_color_space = JCS_EXT_BGR;
  jpeg.Call(jpeg_start_decompress);

  const std::size_t rowBytes = ImageProperties.BytesPerLine;
  if (rowBytes < std::size_t{strip.output_width} * strip.output_components || unpacked.size() % rowBytes != 0)
    RaiseCompressionError(GraphicStrings::JPEGFractionalLine);
  std::size_t produced = 0;
  while (produced < unpacked.size() && jpeg.ReadRow(&unpacked[produced])) produced += rowBytes;
  jpeg.Call(jpeg_finish_decompress);
  return produced;
}

}  // namespace tovrin
