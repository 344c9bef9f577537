/*
 * Negotiates a 32-bit video type around the loaded picture and fills each sample with that
 * picture. A connection passes through GetMediaType, CheckMediaType, SetMediaType and
 * DecideBufferSize; then FillBuffer runs for each frame. Loads may come in between, and they share
 * the bitmap and the connection record with the streaming side under FrameLock.
 */
#include "filter/ImagePin.h"

#include <cstdlib>
#include <limits>
#include <utility>

namespace tovrin {
namespace {

constexpr int BytesPerPixel = 4;
constexpr long DefaultBufferCount = 2;

// The type must have a whole VIDEOINFOHEADER.
BITMAPINFOHEADER FormatOf(const AM_MEDIA_TYPE& type) { return LoadUnaligned<VIDEOINFOHEADER>(type.pbFormat).bmiHeader; }

// A negative height means rows from the top down. Widening comes first, because the lowest 32-bit
// value has no positive counterpart.
std::int64_t RowCount(const BITMAPINFOHEADER& format) { return std::abs(std::int64_t{format.biHeight}); }

bool Covers(const BITMAPINFOHEADER& format, const TBitmap& frame) {
  return frame.Width() <= format.biWidth && frame.Height() <= RowCount(format);
}

// Cannot overflow: at MaxFrameSide both ways it is 4 * 2000 * 2000 = 16,000,000.
LONG DataLength(const TBitmap& frame) { return BytesPerPixel * frame.Width() * frame.Height(); }

VIDEOINFOHEADER VideoHeaderFor(const TBitmap& frame, REFERENCE_TIME frameDuration) {
  return {.AvgTimePerFrame = frameDuration,
          .bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                        .biWidth = frame.Width(),
                        .biHeight = frame.Height(),
                        .biPlanes = 1,
                        .biBitCount = 8 * BytesPerPixel,
                        .biCompression = BI_RGB,
                        .biSizeImage = static_cast<DWORD>(DataLength(frame))}};
}

}  // namespace

// Counts the bytes as CopyFrame does, without padding after the last row: a frame of 6 by 3 in
// rows of 8 pixels takes 4 * (8 * 2 + 6) = 88. The two must stay alike, or a picture accepted here
// could fail in FillBuffer.
bool TBCImageSourcePin::TConnection::Holds(const TBitmap& frame) const {
  const std::int64_t pixels = std::int64_t{Format.biWidth} * (frame.Height() - 1) + frame.Width();
  return Covers(AgreedFormat, frame) && Covers(Format, frame) &&
         std::cmp_less_equal(BytesPerPixel * pixels, BufferSize);
}

// It takes no state lock, so a downstream filter may load the next picture from the streaming thread.
bool TBCImageSourcePin::LoadImageFile(const std::wstring& fileName) noexcept {
  try {
    // Decoding may take long, so it is done before the lock is taken and frames keep flowing
    // meanwhile.
    TBitmap frame = LoadFrame(fileName);
    const std::lock_guard lock(FrameLock);
    if (Connection && !Connection->Holds(frame)) return false;
    // The old bitmap is freed with the local one, after the lock is released.
    std::swap(Bitmap, frame);
    return true;
  } catch (...) {
    return false;
  }
}

HRESULT TBCImageSourcePin::GetMediaType(AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  type->cbFormat = sizeof(VIDEOINFOHEADER);
  // The block passes to the caller along with the type.
  type->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
  if (type->pbFormat == nullptr) return E_OUTOFMEMORY;

  const std::lock_guard lock(FrameLock);
  StoreUnaligned(type->pbFormat, VideoHeaderFor(Bitmap, FrameDuration));
  type->majortype = MEDIATYPE_Video;
  type->subtype = MEDIASUBTYPE_RGB32;
  type->formattype = FORMAT_VideoInfo;
  type->bFixedSizeSamples = AllBitsSet;
  type->bTemporalCompression = FALSE;
  type->lSampleSize = DataLength(Bitmap);
  return S_OK;
}

// Renderers propose wider rows, and rows from the top down.
HRESULT TBCImageSourcePin::CheckMediaType(const AM_MEDIA_TYPE* type) {
  if (type == nullptr || type->majortype != MEDIATYPE_Video || type->subtype != MEDIASUBTYPE_RGB32 ||
      type->formattype != FORMAT_VideoInfo || !type->bFixedSizeSamples || type->pbFormat == nullptr ||
      type->cbFormat < sizeof(VIDEOINFOHEADER))
    return E_INVALIDARG;
  const BITMAPINFOHEADER format = FormatOf(*type);
  const std::lock_guard lock(FrameLock);
  return Covers(format, Bitmap) && format.biBitCount == 8 * BytesPerPixel ? S_OK : E_INVALIDARG;
}

// FillBuffer calls this with FrameLock already held, so that lock has to be one that its owner may
// take again.
HRESULT TBCImageSourcePin::SetMediaType(const AM_MEDIA_TYPE& type) {
  const std::lock_guard lock(FrameLock);
  if (const HRESULT result = TBCSourceStream::SetMediaType(type); FAILED(result)) return result;
  const BITMAPINFOHEADER format = FormatOf(type);
  // The first type of a connection stays the agreed one; later types, which arrive on samples,
  // replace only the current format.
  const BITMAPINFOHEADER agreed = Connection ? Connection->AgreedFormat : format;
  Connection = {agreed, format, std::uint64_t{BytesPerPixel} * format.biWidth * RowCount(format)};
  return S_OK;
}

// Without a connection LoadImageFile takes a picture of any size, and the next SetMediaType sets a
// new agreed format.
void TBCImageSourcePin::BreakConnect() {
  TBCSourceStream::BreakConnect();
  const std::lock_guard lock(FrameLock);
  Connection.reset();
}

HRESULT TBCImageSourcePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  if (allocator == nullptr || request == nullptr) return E_POINTER;
  // With the state lock held and no worker running, nothing changes the connection.
  const std::lock_guard lock(Filter.StateLock);
  if (!Connection) return VFW_E_NOT_CONNECTED;
  // biSizeImage may be 0, or simply wrong.
  const std::uint64_t size = std::max<std::uint64_t>(Connection->Format.biSizeImage, Connection->BufferSize);
  if (size > std::numeric_limits<LONG>::max()) return E_FAIL;
  request->cbBuffer = static_cast<LONG>(size);
  // A count that the other side has asked for is kept.
  if (request->cBuffers == 0) request->cBuffers = DefaultBufferCount;

  ALLOCATOR_PROPERTIES granted{};
  if (const HRESULT result = allocator->SetProperties(request, &granted); FAILED(result)) return result;
  // The allocator may succeed and still grant less than was asked, which would be too small for a
  // frame.
  return std::cmp_less(granted.cbBuffer, size) ? E_FAIL : S_OK;
}

HRESULT TBCImageSourcePin::FillBuffer(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  AM_MEDIA_TYPE* attached = nullptr;
  // S_OK comes only with a changed type; an unchanged one gives S_FALSE.
  const TBCMediaType newType(sample->GetMediaType(&attached) == S_OK ? attached : nullptr);
  BYTE* bytes = nullptr;
  if (const HRESULT result = sample->GetPointer(&bytes); FAILED(result)) return result;
  if (bytes == nullptr) return E_POINTER;
  const ByteSpan buffer(bytes, std::max<LONG>(sample->GetSize(), 0));

  // Held until the copy is done, so no load can swap the bitmap between the check of the type and
  // the copying.
  const std::lock_guard lock(FrameLock);
  // Downstream will read the sample by the type attached to it, so there is no falling back on the old one.
  if (const HRESULT result = newType ? SetMediaType(*newType) : S_OK; FAILED(result)) return result;
  if (!Connection) return VFW_E_NOT_CONNECTED;
  // Has to follow SetMediaType, which puts an estimate here. From now on loads are measured
  // against the real buffer.
  Connection->BufferSize = buffer.size();
  const BITMAPINFOHEADER& format = Connection->Format;
  if (!CopyFrame(Bitmap, buffer, format.biWidth, format.biHeight < 0 ? RowOrder::TopDown : RowOrder::BottomUp))
    return VFW_E_BUFFER_OVERFLOW;

  // Frame 0 runs from 0 to 10,000,000 and frame 3 from 30,000,000 to 40,000,000.
  REFERENCE_TIME start = FrameNumber++ * FrameDuration;
  REFERENCE_TIME stop = start + FrameDuration;
  sample->SetActualDataLength(DataLength(Bitmap));
  sample->SetTime(&start, &stop);
  // Each frame is complete in itself, so a receiver may start at any of them.
  sample->SetSyncPoint(AllBitsSet);
  return S_OK;
}

}  // namespace tovrin
