// An output pin that pushes samples through IMemInputPin: the choice of an allocator, and its commitment.
#pragma once

#include "platform/directshow/BasePin.h"

namespace tovrin {

class TBCBaseOutputPin : public TBCBasePin {
 public:
  HRESULT Active() override;
  void Inactive() override;

 protected:
  using TBCBasePin::TBCBasePin;

  // Sets the allocator's properties, starting from what the downstream pin asked for.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;

  HRESULT CompleteConnect(IPin& receiver) override;
  void BreakConnect() override;

  // For the streaming thread, between Active and Inactive.
  HRESULT GetDeliveryBuffer(IMediaSample** sample) { return Allocator->GetBuffer(sample, nullptr, nullptr, 0); }
  HRESULT Deliver(IMediaSample* sample) { return Input->Receive(sample); }
  HRESULT DeliverEndOfStream() { return Peer()->EndOfStream(); }

 private:
  HRESULT TryAllocator(IMemAllocator* allocator, ALLOCATOR_PROPERTIES request);

  ComPtr<IMemInputPin> Input;
  ComPtr<IMemAllocator> Allocator;
};

}  // namespace tovrin
