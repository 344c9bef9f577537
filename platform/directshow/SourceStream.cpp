#include "platform/directshow/SourceStream.h"

namespace tovrin {

HRESULT TBCSourceStream::GetMediaTypeAt(int position, AM_MEDIA_TYPE* type) {
  if (position < 0) return E_INVALIDARG;
  return position == 0 ? GetMediaType(type) : VFW_S_NO_MORE_ITEMS;
}

HRESULT TBCSourceStream::Active() {
  if (Peer() == nullptr) return S_OK;
  if (const HRESULT result = TBCBaseOutputPin::Active(); FAILED(result)) return result;
  return Guarded([&] {
    TBCThread& worker = Worker.emplace([this](TBCThread& thread) { ServeCommands(thread); });
    worker.Call(TBCCommand::Initialise);
    return worker.Call(TBCCommand::Pause);
  });
}

void TBCSourceStream::Inactive() {
  TBCBaseOutputPin::Inactive();  // wakes a worker that waits for a buffer
  if (!Worker) return;
  Worker->Call(TBCCommand::Stop);
  Worker->Call(TBCCommand::Exit);
  Worker.reset();
}

void TBCSourceStream::ServeCommands(TBCThread& thread) {
  while (true) {
    const TBCCommand command = thread.WaitForCommand();
    thread.Reply(S_OK);
    if (command == TBCCommand::Exit) return;
    for (bool streaming = command == TBCCommand::Pause; streaming && !thread.HasCommand();) streaming = DeliverNext();
  }
}

bool TBCSourceStream::DeliverNext() {
  ComPtr<IMediaSample> sample;
  if (FAILED(GetDeliveryBuffer(&sample))) {
    Sleep(1);  // as a rule the allocator has been decommitted, and the command to stop is on its way
    return true;
  }
  const HRESULT filled = Guarded([&] { return FillBuffer(sample.Get()); });
  if (filled == S_OK) return Deliver(sample.Get()) == S_OK;

  sample.Reset();
  DeliverEndOfStream();
  if (FAILED(filled)) Filter.NotifyEvent(EC_ERRORABORT, filled, 0);
  return false;
}

}  // namespace tovrin
