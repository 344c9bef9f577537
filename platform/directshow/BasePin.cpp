/*
 * Negotiates a media type with an input pin and holds the resulting connection. Connect passes a
 * complete type straight to TryType; for a partial one, TryTypesOf walks this pin's own types and
 * then the receiver's. TryType stores the type and the peer, lets the receiver answer and leaves
 * the last step to CompleteConnect, with BreakConnect undoing a failure. Connect and Disconnect
 * hold the filter's state lock and need it stopped, while ConnectionLock guards the stored type
 * and peer against questions from other threads.
 */
#include "platform/directshow/BasePin.h"

#include "platform/directshow/Enumerator.h"

namespace tovrin {
namespace {

// Whether a failed attempt says no more than "not this type".
bool IsPlainRefusal(HRESULT result) {
  return result == VFW_E_TYPE_NOT_ACCEPTED || result == VFW_E_NO_ACCEPTABLE_TYPES || result == E_FAIL ||
         result == E_INVALIDARG;
}

}  // namespace

// Holding the pin holds its filter, so an enumerator can still fetch types after its creator has
// let go of both.
struct TBCBasePin::TTypeList {
  ComPtr<TBCBasePin> pin;

  HRESULT Fetch(int position, AM_MEDIA_TYPE*& item) const {
    TBCMediaType type = NewMediaType();
    const HRESULT result = type ? pin->GetMediaTypeAt(position, type.get()) : E_OUTOFMEMORY;
    // Only S_OK hands the type over. After any other answer, the end of the list included, the
    // deleter frees it.
    if (result == S_OK) item = type.release();
    return result;
  }
  static void Discard(AM_MEDIA_TYPE* type) { TBCMediaTypeDeleter()(type); }
};

TBCBasePin::TBCBasePin(TBCSource& filter, const wchar_t* name) : Filter(filter), Name(name) { Filter.AddPin(*this); }

TBCBasePin::~TBCBasePin() { Filter.RemovePin(*this); }

HRESULT TBCBasePin::QueryInterface(REFIID id, void** result) {
  // IPin and IQualityControl each bring an IUnknown, and COM tells objects apart by that pointer,
  // so it must come from the same base each time.
  if (id == IID_IUnknown || id == IID_IPin) return HandOutInterface(static_cast<IPin*>(this), result);
  return HandOutInterface(id == IID_IQualityControl ? static_cast<IQualityControl*>(this) : nullptr, result);
}

HRESULT TBCBasePin::Connect(IPin* receiver, const AM_MEDIA_TYPE* type) {
  if (receiver == nullptr) return E_POINTER;
  const std::lock_guard lock(Filter.StateLock);
  if (Peer() != nullptr) return VFW_E_ALREADY_CONNECTED;
  if (!Filter.IsStopped()) return VFW_E_NOT_STOPPED;
  if (PIN_DIRECTION direction{}; FAILED(receiver->QueryDirection(&direction)) || direction != PINDIR_INPUT)
    return VFW_E_INVALID_DIRECTION;

  // No type at all becomes one of null GUIDs, which every offered type matches.
  const AM_MEDIA_TYPE wanted = type != nullptr ? *type : AM_MEDIA_TYPE{};
  if (!IsPartial(wanted)) return TryType(*receiver, wanted);
  const HRESULT ours = TryTypesOf(*this, *receiver, wanted);
  if (SUCCEEDED(ours)) return ours;
  const HRESULT theirs = TryTypesOf(*receiver, *receiver, wanted);
  // A plain refusal in the second round says less than the first round's answer: after
  // E_OUTOFMEMORY and then VFW_E_TYPE_NOT_ACCEPTED, the caller gets E_OUTOFMEMORY.
  return IsPlainRefusal(theirs) ? ours : theirs;
}

HRESULT TBCBasePin::TryTypesOf(IPin& proposer, IPin& receiver, const AM_MEDIA_TYPE& partial) {
  HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
  ComPtr<IEnumMediaTypes> types;
  if (FAILED(proposer.EnumMediaTypes(&types))) return failure;
  AM_MEDIA_TYPE* next = nullptr;
  for (ULONG fetched = 0; types->Next(1, &next, &fetched) == S_OK;) {
    const TBCMediaType type(next);
    if (!type || !MatchesPartial(*type, partial)) continue;
    const HRESULT result = TryType(receiver, *type);
    if (SUCCEEDED(result)) return result;
    // The walk goes on after a failure, but the last telling one is remembered: a refusal,
    // VFW_E_NO_TRANSPORT and another refusal end in VFW_E_NO_TRANSPORT.
    if (!IsPlainRefusal(result)) failure = result;
  }
  return failure;
}

// A receiver may ask about the connection while it decides, so the pin shows itself as connected from the start.
HRESULT TBCBasePin::TryType(IPin& receiver, const AM_MEDIA_TYPE& type) {
  HRESULT result = SetMediaType(type);
  if (FAILED(result)) return result;
  SetPeer(&receiver);
  result = receiver.ReceiveConnection(this, &type);
  if (SUCCEEDED(result)) {
    result = CompleteConnect(receiver);
    if (SUCCEEDED(result)) return S_OK;
    // The receiver has already accepted, so its end must be undone as well as this one.
    receiver.Disconnect();
  }
  BreakConnect();
  return result;
}

HRESULT TBCBasePin::SetMediaType(const AM_MEDIA_TYPE& type) {
  if (CheckMediaType(&type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
  TBCMediaType copy = NewMediaType();
  if (!copy || FAILED(CopyMediaType(type, *copy))) return E_OUTOFMEMORY;
  const std::lock_guard lock(ConnectionLock);
  // The old type is now in copy, which was declared before the lock and is therefore freed after
  // its release.
  CurrentType.swap(copy);
  return S_OK;
}

void TBCBasePin::SetPeer(IPin* peer) {
  ComPtr<IPin> other = peer;  // the old peer is released outside the lock
  const std::lock_guard lock(ConnectionLock);
  peer_.Swap(other);
}

void TBCBasePin::BreakConnect() {
  // The peer goes first, as ConnectionMediaType dereferences CurrentType whenever there is a peer.
  // TryType keeps the same rule by setting the type before the peer.
  SetPeer(nullptr);
  const std::lock_guard lock(ConnectionLock);
  CurrentType.reset();
}

HRESULT TBCBasePin::Disconnect() {
  const std::lock_guard lock(Filter.StateLock);
  if (!Filter.IsStopped()) return VFW_E_NOT_STOPPED;
  if (Peer() == nullptr) return S_FALSE;
  // This breaks one end only; the peer has to be told through its own Disconnect.
  BreakConnect();
  return S_OK;
}

HRESULT TBCBasePin::ConnectedTo(IPin** peer) {
  if (peer == nullptr) return E_POINTER;
  // Held until the caller's reference is counted, so that another thread cannot drop the peer in
  // between.
  const std::lock_guard lock(ConnectionLock);
  *peer = Referenced(Peer());
  return *peer != nullptr ? S_OK : VFW_E_NOT_CONNECTED;
}

HRESULT TBCBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  *type = {};
  const std::lock_guard lock(ConnectionLock);
  return Peer() != nullptr ? CopyMediaType(*CurrentType, *type) : VFW_E_NOT_CONNECTED;
}

HRESULT TBCBasePin::QueryPinInfo(PIN_INFO* info) {
  if (info == nullptr) return E_POINTER;
  info->pFilter = Referenced(&Filter);
  CopyName(Name, info->achName);
  return QueryDirection(&info->dir);
}

HRESULT TBCBasePin::QueryDirection(PIN_DIRECTION* direction) {
  if (direction == nullptr) return E_POINTER;
  *direction = PINDIR_OUTPUT;
  return S_OK;
}

HRESULT TBCBasePin::QueryId(LPWSTR* id) {
  if (id == nullptr) return E_POINTER;
  *id = nullptr;
  return Guarded([&] { return HandOutText(Filter.PinId(*this), id); });
}

HRESULT TBCBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  // Every answer but S_OK, failures included, becomes S_FALSE.
  return CheckMediaType(type) == S_OK ? S_OK : S_FALSE;
}

HRESULT TBCBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
  return TBCEnumerator<IEnumMediaTypes, AM_MEDIA_TYPE, TTypeList>::Create({this}, 0, types);
}

}  // namespace tovrin
