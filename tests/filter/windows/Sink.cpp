/*
 * Stands in for the pin and allocator downstream of a source filter, so that a test can steer each
 * buffer and look at each delivery. Play starts the source and blocks on a future while the
 * source's calls come in. GetBuffer puts a fresh state into Current, a Sample writes the source's
 * settings through to it, and Receive copies it to Received. Because they share that one Current,
 * only one sample can be in use at a time. The last wanted sample or the end of the stream fulfils
 * the promise that Play waits for.
 */
#include "tests/filter/windows/Sink.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/directshow/Enumerator.h"
#include "tests/filter/windows/Module.h"

namespace tovrin::test {
namespace {

// Gives up ownership of the new type, so the receiver has to free it. Without a type the result
// stays untouched and S_FALSE is the answer, which means "no change" for a sample and "no more"
// for an enumerator. The type comes by value because Get writes to the object.
HRESULT HandOutType(std::optional<VideoType> type, AM_MEDIA_TYPE*& result) {
  if (!type) return S_FALSE;
  result = NewMediaType().release();
  return CopyMediaType(*type->Get(), *result);
}

// A list of at most one type for the enumerator: position 0 gives it, if it is set, and later
// positions end the list.
struct Proposal {
  std::optional<VideoType> type;

  HRESULT Fetch(int position, AM_MEDIA_TYPE*& item) const { return position == 0 ? HandOutType(type, item) : S_FALSE; }
  static void Discard(AM_MEDIA_TYPE* item) { TBCMediaTypeDeleter()(item); }
};

// Owns no data: it refers to the sink's Current, which must outlive it and which the next
// GetBuffer overwrites.
class Sample final : public TBCImplements<TBCUnknown, IMediaSample> {
 public:
  explicit Sample(SampleState& state) : State(state) {}

  STDMETHODIMP GetPointer(BYTE** bytes) override {
    // The pointer is written only on success, so a test that sets a failing pointerResult leaves
    // the source's variable as it was.
    if (SUCCEEDED(State.pointerResult)) *bytes = reinterpret_cast<BYTE*>(State.memory.data());
    return State.pointerResult;
  }
  STDMETHODIMP_(LONG) GetSize() override { return State.size; }
  STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) override { return HandOutType(State.attachedType, *type); }
  STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override {
    State.start = *start;
    State.stop = *stop;
    return S_OK;
  }
  STDMETHODIMP SetSyncPoint(BOOL syncPoint) override {
    State.syncPoint = syncPoint;
    return S_OK;
  }
  STDMETHODIMP SetActualDataLength(LONG length) override {
    State.dataLength = length;
    return S_OK;
  }
  STDMETHODIMP_(LONG) GetActualDataLength() override { return State.dataLength; }
  STDMETHODIMP GetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return E_NOTIMPL; }
  STDMETHODIMP IsSyncPoint() override { return E_NOTIMPL; }
  STDMETHODIMP IsPreroll() override { return E_NOTIMPL; }
  STDMETHODIMP SetPreroll(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP SetMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
  STDMETHODIMP IsDiscontinuity() override { return E_NOTIMPL; }
  STDMETHODIMP SetDiscontinuity(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetMediaTime(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
  STDMETHODIMP SetMediaTime(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }

 private:
  IUnknown* FindInterface(REFIID /*id*/) override { return nullptr; }

  SampleState& State;
};

}  // namespace

// The format pointer stays null here, since only Get fills it in. A negative height means rows
// from the top down.
VideoType::VideoType(LONG width, LONG height, DWORD imageSize)
    : type{.majortype = MEDIATYPE_Video,
           .subtype = MEDIASUBTYPE_RGB32,
           .bFixedSizeSamples = TRUE,
           .formattype = FORMAT_VideoInfo,
           .cbFormat = sizeof video},
      video{.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, imageSize}} {}

const AM_MEDIA_TYPE* VideoType::Get() {
  // Set anew on each call, because a copied or moved object would still point to the video field
  // of the one it came from.
  type.pbFormat = reinterpret_cast<BYTE*>(&video);
  return &type;
}

std::vector<std::uint32_t> SampleState::Colors() const {
  std::vector<std::uint32_t> colors = memory;
  // Sources may fill the unused byte as they like; 0xFFABABAB and 0x00ABABAB both become Blank.
  for (std::uint32_t& color : colors) color &= 0xFFFFFF;
  return colors;
}

std::vector<SampleState> Sink::Play(IBaseFilter* source, std::size_t count) {
  // All of this comes before Pause, since samples may arrive as soon as the source is paused. A
  // promise can be fulfilled just once, hence a new one for each play. A count of 0 never matches
  // in Receive, so then only the end of the stream finishes the wait.
  Wanted = count;
  Finished = {};
  const std::future<void> finished = Finished.get_future();
  Must(source->Pause());
  // A timeout fails the test without leaving the function, so the source is still stopped.
  EXPECT_EQ(finished.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the samples did not come";
  Must(source->Stop());
  return std::exchange(Received, {});
}

HRESULT Sink::QueryInterface(REFIID id, void** result) {
  // The class has three IUnknown bases. COM wants one identity per object, so IUnknown is always
  // answered through IPin.
  if (id == IID_IMemInputPin) return HandOutInterface(static_cast<IMemInputPin*>(this), result);
  return HandOutInterface(id == IID_IUnknown || id == IID_IPin ? static_cast<IPin*>(this) : nullptr, result);
}

HRESULT Sink::ReceiveConnection(IPin* source, const AM_MEDIA_TYPE* type) {
  // Reads the format block before any check, so the offered type must carry a VIDEOINFOHEADER.
  // Heights are compared with their sign: if OnlyType is 4 x -4, then 4 x 4 is refused.
  const BITMAPINFOHEADER format = LoadUnaligned<VIDEOINFOHEADER>(type->pbFormat).bmiHeader;
  if (OnlyType &&
      (format.biWidth != OnlyType->video.bmiHeader.biWidth || format.biHeight != OnlyType->video.bmiHeader.biHeight))
    return VFW_E_TYPE_NOT_ACCEPTED;
  Source = source;
  return S_OK;
}

HRESULT Sink::Disconnect() {
  Source.Reset();
  return S_OK;
}

HRESULT Sink::QueryDirection(PIN_DIRECTION* direction) {
  *direction = PINDIR_INPUT;
  return S_OK;
}

HRESULT Sink::EnumMediaTypes(IEnumMediaTypes** types) {
  return TBCEnumerator<IEnumMediaTypes, AM_MEDIA_TYPE, Proposal>::Create({OnlyType}, 0, types);
}

// Ends a play that brings fewer samples than wanted. The promise takes one value, so this must not
// follow a sample that has already fulfilled it.
HRESULT Sink::EndOfStream() {
  ++EndsOfStream;
  Finished.set_value();
  return S_OK;
}

HRESULT Sink::GetAllocator(IMemAllocator** allocator) {
  *allocator = Referenced(this);
  return S_OK;
}

HRESULT Sink::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
  EXPECT_FALSE(readOnly);
  // The comparison converts this to its IMemAllocator base, the same pointer that GetAllocator
  // gives out. The result also tells Receive whether Current already describes the sample.
  UsesOwnAllocator = allocator == this;
  return UsesOwnAllocator || AcceptsOtherAllocators ? S_OK : E_FAIL;
}

HRESULT Sink::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* requirements) {
  *requirements = Requirements;
  return S_OK;
}

HRESULT Sink::Receive(IMediaSample* sample) {
  // A foreign allocator's sample never passed through GetBuffer, so its sizes are noted here and
  // its memory stays empty.
  if (!UsesOwnAllocator) Current = {.size = sample->GetSize(), .dataLength = sample->GetActualDataLength()};
  Received.push_back(Current);
  if (OnReceive) OnReceive(Received.size() - 1);
  // With 3 wanted, the first two get S_OK; the third fulfils the promise and gets S_FALSE, which
  // tells the source to stop. A fourth would be recorded and refused too, but must not fulfil the
  // promise again.
  if (Received.size() < Wanted) return S_OK;
  if (Received.size() == Wanted) Finished.set_value();
  return S_FALSE;
}

HRESULT Sink::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* granted) {
  *granted = Requested = *request;
  // Only the answer shrinks. With a request of 64 bytes and a Shortfall of 4 the source is told
  // 60, while GetBuffer still allocates the 64 in Requested.
  granted->cbBuffer -= Shortfall;
  return S_OK;
}

HRESULT Sink::Commit() {
  Committed = SUCCEEDED(CommitResult);
  return CommitResult;
}

HRESULT Sink::Decommit() {
  Committed = false;
  return S_OK;
}

HRESULT Sink::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD) {
  if (!Committed) return VFW_E_NOT_COMMITTED;
  // Sizes are in bytes and memory is in pixels: 64 bytes make 16 pixels, all Blank, so that
  // untouched ones can be told apart.
  Current = {std::vector(Requested.cbBuffer / 4, Blank), Requested.cbBuffer};
  // Runs before the source sees the sample, with the index that it will get in Received if it is
  // delivered.
  if (Prepare) Prepare(Received.size(), Current);
  *sample = Referenced(new Sample(Current));
  return S_OK;
}

}  // namespace tovrin::test
