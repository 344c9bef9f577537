// The filter's output pin. It owns the frame store and delivers it as 32-bit video, one frame a second, without end.
#pragma once

#include <optional>
#include <string>

#include "filter/FrameStore.h"
#include "platform/directshow/SourceStream.h"

namespace tovrin {

class TBCImageSourcePin final : public TBCSourceStream {
 public:
  explicit TBCImageSourcePin(TBCSource& filter) : TBCSourceStream(filter, L"Out") {}

  // Answers false, and changes nothing, if the file cannot be read or its picture does not fit the connection.
  bool LoadImageFile(const std::wstring& fileName) noexcept;

  // A still picture has no quality to give up.
  STDMETHODIMP Notify(IBaseFilter* /*sender*/, Quality /*quality*/) override { return S_OK; }

 private:
  // The room that the connection gives a frame. A type on a sample may be wider only to pad its rows, and the receiver
  // may go back to the agreed one at any time, so a frame has to fit both.
  struct TConnection {
    BITMAPINFOHEADER AgreedFormat;
    BITMAPINFOHEADER Format;   // of the current type
    std::uint64_t BufferSize;  // as the last sample had it; before the first, what the type's rows take

    bool Holds(const TBitmap& frame) const;
  };

  HRESULT GetMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE& type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
  HRESULT FillBuffer(IMediaSample* sample) override;
  void BreakConnect() override;

  static constexpr std::int32_t FrameDuration = 10'000'000;  // in units of 100 ns

  // Guards the rest. A picture is checked against the connection, and a type against the picture, in the same hold in
  // which it is adopted, so the two always fit. Whoever also needs the state lock takes that one first.
  TBCCritSec FrameLock;
  std::int64_t FrameNumber = 0;
  TBitmap Bitmap;
  std::optional<TConnection> Connection;
};

}  // namespace tovrin
