// An input pin with an allocator, which does on request what Wine's filters never do, and records what it is sent.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include "platform/directshow/MediaType.h"
#include "tests/support/Build.h"

namespace tovrin::test {

// What a buffer holds where nobody has written.
inline constexpr std::uint32_t Blank = 0xABABAB;

// 32-bit RGB video.
struct VideoType {
  VideoType(LONG width, LONG height, DWORD imageSize = 0);

  // A view of the fields, valid while this object stays where it is.
  const AM_MEDIA_TYPE* Get();

  AM_MEDIA_TYPE type{};
  VIDEOINFOHEADER video{};
};

struct SampleState {
  // What the allocator hands out. The memory may be larger than the size that the sample admits to.
  std::vector<std::uint32_t> memory;
  LONG size = 0;
  std::optional<VideoType> attachedType;
  HRESULT pointerResult = S_OK;

  // What the source sets.
  LONG dataLength = 0;
  REFERENCE_TIME start = -1, stop = -1;
  BOOL syncPoint = FALSE;

  // The memory's pixels without their fourth bytes.
  std::vector<std::uint32_t> Colors() const;
};

// References to it are counted but do not own it.
class Sink final : public IPin, public IMemInputPin, public IMemAllocator {
 public:
  // Pauses the source until the sink has refused the `count`th sample or the stream has ended, and stops it again.
  // Answers the samples that came.
  std::vector<SampleState> Play(IBaseFilter* source, std::size_t count);

  // The sample last handed out, delivered or not.
  const SampleState& LastSample() const { return Current; }

  // How it behaves.
  std::optional<VideoType> OnlyType;  // if set, it proposes this one and accepts no other size
  ALLOCATOR_PROPERTIES Requirements{};
  LONG Shortfall = 0;  // of the buffers that its allocator grants
  bool AcceptsOtherAllocators = true;
  HRESULT CommitResult = S_OK;
  std::function<void(std::size_t index, SampleState&)> Prepare;
  std::function<void(std::size_t index)> OnReceive;

  // What it has seen.
  std::atomic<ULONG> References = 0;
  ComPtr<IPin> Source;
  ALLOCATOR_PROPERTIES Requested{};
  bool UsesOwnAllocator = false;
  std::atomic<bool> Committed = false;
  int EndsOfStream = 0;

  STDMETHODIMP QueryInterface(REFIID id, void** result) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++References; }
  STDMETHODIMP_(ULONG) Release() override { return --References; }

 private:
  // IPin
  STDMETHODIMP ReceiveConnection(IPin* source, const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP Disconnect() override;
  STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  STDMETHODIMP EndOfStream() override;
  STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
  STDMETHODIMP ConnectedTo(IPin**) override { return E_NOTIMPL; }
  STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryPinInfo(PIN_INFO*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryId(LPWSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
  STDMETHODIMP BeginFlush() override { return E_NOTIMPL; }
  STDMETHODIMP EndFlush() override { return E_NOTIMPL; }
  STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return E_NOTIMPL; }

  // IMemInputPin
  STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
  STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* requirements) override;
  STDMETHODIMP Receive(IMediaSample* sample) override;
  STDMETHODIMP ReceiveMultiple(IMediaSample**, LONG, LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP ReceiveCanBlock() override { return S_FALSE; }

  // IMemAllocator
  STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* granted) override;
  STDMETHODIMP Commit() override;
  STDMETHODIMP Decommit() override;
  STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD) override;
  STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
  STDMETHODIMP ReleaseBuffer(IMediaSample*) override { return E_NOTIMPL; }

  std::size_t Wanted = 0;
  std::vector<SampleState> Received;
  SampleState Current;
  std::promise<void> Finished;
};

}  // namespace tovrin::test
