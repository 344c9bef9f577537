/*
 * Binds libjpeg's callbacks to C++ error handling and to a source of bytes. The constructor hooks
 * up the error manager before it creates the decoder, since creation itself can fail. A fatal
 * error jumps to the setjmp in Call, which throws with the code left in msg_code. The source hooks
 * serve whoever supplies the input buffer.
 */
#include "platform/graphics/JPG.h"

#include <array>
#include <string>

#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Text.h"

namespace tovrin {
namespace {

// Every scan of a progressive file costs a pass over the whole picture, however few bytes it takes. Encoders write
// about ten.
constexpr int MaxScans = 100;

void JPEGEmitMessage(j_common_ptr /*info*/, int /*level*/) {}
void JPEGOutputMessage(j_common_ptr /*info*/) {}
void JPEGFormatMessage(j_common_ptr /*info*/, char* /*buffer*/) {}

void JPEGResetErrorManager(j_common_ptr info) {
  info->err->msg_code = 0;
  info->err->num_warnings = 0;
}

void LimitScans(j_common_ptr info) {
  // Scan 100 still passes and scan 101 ends the decoding. The code is stored by hand because the
  // jump carries none.
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= MaxScans) return;
  info->err->msg_code = JERR_BAD_PROGRESSION;
  JPEGErrorExit(info);
}

}  // namespace

const jpeg_error_mgr DefaultJPEGErrorManager{.error_exit = JPEGErrorExit,
                                             .emit_message = JPEGEmitMessage,
                                             .output_message = JPEGOutputMessage,
                                             .format_message = JPEGFormatMessage,
                                             .reset_error_mgr = JPEGResetErrorManager};

TJPEGDecompressor::TJPEGDecompressor(void* owner) : Client(owner) {
  DecompressInfo.err = &ErrorManager;
  DecompressInfo.client_data = this;
  try {
    Call(jpeg_CreateDecompress, JPEG_LIB_VERSION, sizeof DecompressInfo);
  } catch (...) {
    // A constructor that throws gets no destructor call, so whatever libjpeg had allocated by then
    // is released here.
    jpeg_destroy_decompress(&DecompressInfo);
    throw;
  }
  // Creation clears the structure except for err and client_data, so a progress monitor set any
  // earlier would be lost.
  ScanLimiter.progress_monitor = LimitScans;
  DecompressInfo.progress = &ScanLimiter;
}

TJPEGDecompressor::~TJPEGDecompressor() { jpeg_destroy_decompress(&DecompressInfo); }

void RaiseJPEGError(int code) { throw EInvalidGraphic(Format("JPEG error #%d", {std::to_string(code)})); }

void JPEGErrorExit(j_common_ptr info) {
  std::longjmp(static_cast<TJPEGDecompressor*>(info->client_data)->ErrorReturn, 1);
}

void JPEGSupplyEndOfImage(j_decompress_ptr info) {
  // Static, because libjpeg reads these bytes after the function has returned.
  static constexpr std::array<JOCTET, 2> Marker{0xFF, JPEG_EOI};
  info->src->next_input_byte = Marker.data();
  info->src->bytes_in_buffer = Marker.size();
}

void JPEGSkipInputData(j_decompress_ptr info, long count) {
  jpeg_source_mgr& source = *info->src;
  if (count <= 0) return;
  if (static_cast<std::size_t>(count) > source.bytes_in_buffer) {
    source.fill_input_buffer(info);
  } else {
    source.next_input_byte += count;
    source.bytes_in_buffer -= count;
  }
}

void JPEGTermSource(j_decompress_ptr /*info*/) {}

}  // namespace tovrin
