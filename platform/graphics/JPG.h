// The binding to libjpeg.
//
// libjpeg reports a fatal error by calling a hook that must not return. An exception may not cross its C frames, so
// the hook jumps back to TJPEGDecompressor::Call, which raises the exception from there.
#pragma once

#include <csetjmp>
#include <cstdio>  // jpeglib.h expects FILE

#include <jpeglib.h>

#include <jerror.h>  // after jpeglib.h, whose version decides the codes

namespace tovrin {

// Raises EInvalidGraphic with one of libjpeg's message codes.
[[noreturn]] void RaiseJPEGError(int code);

// Ends the running TJPEGDecompressor::Call with the error in the error manager's `msg_code`.
[[noreturn]] void JPEGErrorExit(j_common_ptr info);

// Fatal errors become EInvalidGraphic with "JPEG error #%d"; warnings and trace messages are dropped.
extern const jpeg_error_mgr DefaultJPEGErrorManager;

// Owns one libjpeg decompression object. Whoever uses it supplies the source manager.
class TJPEGDecompressor {
 public:
  // `owner` is for the owner's own hooks, which get it back through OwnerOf.
  explicit TJPEGDecompressor(void* owner);
  TJPEGDecompressor(const TJPEGDecompressor&) = delete;
  TJPEGDecompressor& operator=(const TJPEGDecompressor&) = delete;
  ~TJPEGDecompressor();

  template <class Owner, class Info>
  static Owner& OwnerOf(Info* info) {
    return *static_cast<Owner*>(static_cast<TJPEGDecompressor*>(info->client_data)->Client);
  }

  // Runs a libjpeg function on DecompressInfo, as in Call(jpeg_start_decompress).
  template <class Function, class... Arguments>
  auto Call(Function* function, Arguments... arguments) {
    if (setjmp(ErrorReturn) != 0) RaiseJPEGError(ErrorManager.msg_code);
    return function(&DecompressInfo, arguments...);
  }

  int ReadHeader(bool requireImage) { return Call(jpeg_read_header, static_cast<boolean>(requireImage)); }

  // Decodes the next row; false if libjpeg has none to give.
  bool ReadRow(JSAMPROW row) { return Call(jpeg_read_scanlines, &row, 1U) == 1; }

  jpeg_decompress_struct DecompressInfo{};
  jpeg_error_mgr ErrorManager = DefaultJPEGErrorManager;

 private:
  friend void JPEGErrorExit(j_common_ptr info);

  void* Client;
  jpeg_progress_mgr ScanLimiter{};
  std::jmp_buf ErrorReturn{};
};

// Makes an end-of-image marker the source's next input, for a source that has run dry.
void JPEGSupplyEndOfImage(j_decompress_ptr info);

// The source hooks that are the same for every source. Skipping past the input refills it and skips no further.
void JPEGSkipInputData(j_decompress_ptr info, long count);
void JPEGTermSource(j_decompress_ptr info);

}  // namespace tovrin
