// An output pin with one media type and a thread of its own, which fills and delivers samples until it is stopped.
#pragma once

#include <optional>

#include "platform/directshow/BaseOutputPin.h"
#include "platform/directshow/Thread.h"

namespace tovrin {

// The thread calls the most derived class, so the filter must be stopped before its pin is destroyed.
class TBCSourceStream : public TBCBaseOutputPin {
 public:
  HRESULT Active() override;
  void Inactive() override;

 protected:
  using TBCBaseOutputPin::TBCBaseOutputPin;

  // Fills in the one type that the pin offers.
  virtual HRESULT GetMediaType(AM_MEDIA_TYPE* type) = 0;

  // Called on the worker thread. S_FALSE ends the stream, and a failure also aborts playback.
  virtual HRESULT FillBuffer(IMediaSample* sample) = 0;

 private:
  HRESULT GetMediaTypeAt(int position, AM_MEDIA_TYPE* type) final;

  void ServeCommands(TBCThread& thread);
  // Answers whether the stream goes on.
  bool DeliverNext();

  std::optional<TBCThread> Worker;
};

}  // namespace tovrin
