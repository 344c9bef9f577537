#include "platform/graphics/JPEGImage.h"

#include "platform/graphics/JPG.h"
#include "platform/graphics/Pixels.h"
#include "platform/graphics/Sizes.h"

namespace tovrin {
namespace {

// A decompressor that takes its input from a stream.
class StreamDecompressor : public TJPEGDecompressor {
 public:
  explicit StreamDecompressor(TStream& stream) : TJPEGDecompressor(this), Stream(stream) {
    DecompressInfo.src = &Source;
    ErrorManager.emit_message = RefuseShortScan;
  }

  bool RanDry = false;

 private:
  static constexpr std::size_t BufferSize = 65536;

  static void Start(j_decompress_ptr /*info*/) {}

  static boolean Fill(j_decompress_ptr info) {
    auto& self = OwnerOf<StreamDecompressor>(info);
    self.Source.next_input_byte = self.Buffer.data();
    self.Source.bytes_in_buffer = self.Stream.Read(self.Buffer);
    if (self.Source.bytes_in_buffer == 0) {
      self.RanDry = true;
      JPEGSupplyEndOfImage(info);
    }
    return TRUE;
  }

  static void Skip(j_decompress_ptr info, long count) {
    auto& self = OwnerOf<StreamDecompressor>(info);
    const auto buffered = static_cast<long>(self.Source.bytes_in_buffer);
    if (count > buffered) self.Stream.Seek(count - buffered);
    JPEGSkipInputData(info, count);
  }

  // Past a damaged stretch libjpeg finds its way again at a restart marker. Any other marker that comes too early ends
  // the scan's data, and libjpeg would make up the rest of the picture.
  static void RefuseShortScan(j_common_ptr info, int /*level*/) {
    const int warning = info->err->msg_code;
    const bool atRestart = (OwnerOf<StreamDecompressor>(info).DecompressInfo.unread_marker & ~7) == JPEG_RST0;
    if ((warning == JWRN_HIT_MARKER || warning == JWRN_MUST_RESYNC) && !atRestart) JPEGErrorExit(info);
  }

  TStream& Stream;
  TByteArray Buffer = TByteArray(BufferSize);
  jpeg_source_mgr Source{nullptr, 0, Start, Fill, Skip, jpeg_resync_to_restart, JPEGTermSource};
};

// Files with an Adobe marker store the inks inverted.
void InksToColors(ByteSpan row, bool inverted) {
  for (std::size_t x = 0; x < row.size() / 4; ++x) {
    const TPixel32 light = inverted ? LoadPixel(row, x) : ~LoadPixel(row, x);
    const auto underBlack = [&](int shift) {
      return static_cast<std::uint8_t>(((light >> shift & 0xFF) * (light >> 24) + 127) / 255);
    };
    StorePixel(row, x, ToPixel(Rgb(underBlack(0), underBlack(8), underBlack(16))));
  }
}

}  // namespace

void TJPEGImage::LoadFromStream(TStream& stream) {
  Clear();
  const std::uint64_t fileSize = stream.Remaining();
  StreamDecompressor jpeg(stream);
  jpeg_decompress_struct& info = jpeg.DecompressInfo;
  jpeg.ReadHeader(true);

  CheckPictureSize(info.image_width, info.image_height);
  // Huffman coding spends at least a bit on each block. Arithmetic coding could make any picture out of nothing.
  if (info.arith_code) RaiseJPEGError(JERR_ARITH_NOTIMPL);
  const std::uint64_t blocks = std::uint64_t{info.image_width} * info.image_height / DCTSIZE2;
  if (blocks / 8 > fileSize) throw EReadError();

  const bool inks = info.out_color_space == JCS_CMYK;
  const bool compact = !inks && blocks * DCTSIZE2 > TBitmap::ScreenPixels;
  if (!inks) info.out_color_space = compact ? JCS_EXT_BGR : JCS_EXT_BGRA;
  jpeg.Call(jpeg_start_decompress);
  SetPixelFormat(compact ? pf24bit : pf32bit);
  SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  for (int y = 0; y < Height(); ++y) {
    if (!jpeg.ReadRow(ScanLine(y).data())) throw EReadError();
    if (inks) InksToColors(ScanLine(y), info.saw_Adobe_marker);
  }
  // Only a single scan shows by itself that it is whole; any other file needs its closing marker.
  if (jpeg.RanDry && jpeg.Call(jpeg_has_multiple_scans)) throw EReadError();
}

}  // namespace tovrin
