/*
 * Settles which allocator carries the samples once a receiver has accepted a type, and ties its
 * commitment to streaming. CompleteConnect tries the receiver's allocator and then a new one, both
 * through TryAllocator; Active and Inactive commit and decommit the one that was kept.
 * BreakConnect lets go of it before the base class forgets the peer.
 */
#include "platform/directshow/BaseOutputPin.h"

namespace tovrin {

HRESULT TBCBaseOutputPin::CompleteConnect(IPin& receiver) {
  if (FAILED(receiver.QueryInterface(IID_PPV_ARGS(&Input)))) return VFW_E_NO_TRANSPORT;

  ALLOCATOR_PROPERTIES request{};
  if (FAILED(Input->GetAllocatorRequirements(&request))) request = {};
  // The standard allocator refuses an alignment of 0, which is what a receiver without
  // requirements leaves here.
  if (request.cbAlign == 0) request.cbAlign = 1;

  ComPtr<IMemAllocator> theirs;
  if (SUCCEEDED(Input->GetAllocator(&theirs)) && SUCCEEDED(TryAllocator(theirs.Get(), request))) return S_OK;

  ComPtr<IMemAllocator> ours;
  const HRESULT result = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&ours));
  return FAILED(result) ? result : TryAllocator(ours.Get(), request);
}

HRESULT TBCBaseOutputPin::TryAllocator(IMemAllocator* allocator, ALLOCATOR_PROPERTIES request) {
  HRESULT result = DecideBufferSize(allocator, &request);
  if (SUCCEEDED(result)) result = Input->NotifyAllocator(allocator, FALSE);
  // Kept only once the receiver has agreed, so Active never commits a refused allocator.
  if (SUCCEEDED(result)) Allocator = allocator;
  return result;
}

void TBCBaseOutputPin::BreakConnect() {
  Allocator.Reset();
  Input.Reset();
  TBCBasePin::BreakConnect();
}

HRESULT TBCBaseOutputPin::Active() { return Allocator ? Allocator->Commit() : S_OK; }

void TBCBaseOutputPin::Inactive() {
  if (Allocator) Allocator->Decommit();
}

}  // namespace tovrin
