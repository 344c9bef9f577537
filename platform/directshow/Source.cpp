#include "platform/directshow/Source.h"

#include <algorithm>

#include "platform/directshow/BasePin.h"
#include "platform/directshow/Enumerator.h"
#include "platform/directshow/FilterMapper.h"

namespace tovrin {

struct TBCSource::TPinList {
  ComPtr<TBCSource> filter;

  HRESULT Fetch(int position, IPin*& pin) const {
    if (position >= std::ssize(filter->Pins)) return S_FALSE;
    pin = Referenced(filter->Pins[position]);
    return S_OK;
  }
  static void Discard(IPin* pin) { pin->Release(); }
};

IUnknown* TBCSource::FindInterface(REFIID id) {
  if (id == IID_IBaseFilter || id == IID_IMediaFilter || id == IID_IPersist) return static_cast<IBaseFilter*>(this);
  return id == IID_IAMovieSetup ? static_cast<IAMovieSetup*>(this) : nullptr;
}

HRESULT TBCSource::GetClassID(CLSID* classId) {
  if (classId == nullptr) return E_POINTER;
  *classId = Template.ClassId;
  return S_OK;
}

HRESULT TBCSource::Stop() {
  const std::lock_guard lock(StateLock);
  if (IsStopped()) return S_OK;
  for (TBCBasePin* pin : Pins) pin->Inactive();
  State = State_Stopped;
  return S_OK;
}

HRESULT TBCSource::Pause() {
  const std::lock_guard lock(StateLock);
  if (State.exchange(State_Paused) != State_Stopped) return S_OK;
  for (TBCBasePin* pin : Pins) {
    if (const HRESULT result = pin->Active(); FAILED(result)) {
      Stop();
      return result;
    }
  }
  return S_OK;
}

// A source pushes samples alike whether it is paused or running; holding them back is the renderer's business.
HRESULT TBCSource::Run(REFERENCE_TIME /*start*/) {
  const std::lock_guard lock(StateLock);
  const HRESULT result = IsStopped() ? Pause() : S_OK;
  if (SUCCEEDED(result)) State = State_Running;
  return result;
}

HRESULT TBCSource::GetState(DWORD /*timeout*/, FILTER_STATE* state) {
  if (state == nullptr) return E_POINTER;
  *state = State;
  return S_OK;
}

HRESULT TBCSource::SetSyncSource(IReferenceClock* clock) {
  const std::lock_guard lock(GraphLock);
  Clock = clock;
  return S_OK;
}

HRESULT TBCSource::GetSyncSource(IReferenceClock** clock) {
  if (clock == nullptr) return E_POINTER;
  const std::lock_guard lock(GraphLock);
  *clock = Referenced(Clock.Get());
  return S_OK;
}

HRESULT TBCSource::EnumPins(IEnumPins** pins) {
  return TBCEnumerator<IEnumPins, IPin, TPinList>::Create({this}, 0, pins);
}

HRESULT TBCSource::FindPin(LPCWSTR id, IPin** pin) {
  if (id == nullptr || pin == nullptr) return E_POINTER;
  *pin = nullptr;
  return Guarded([&] {
    const auto found = std::ranges::find_if(Pins, [&](const TBCBasePin* candidate) { return PinId(*candidate) == id; });
    if (found == Pins.end()) return VFW_E_NOT_FOUND;
    *pin = Referenced(*found);
    return S_OK;
  });
}

HRESULT TBCSource::QueryFilterInfo(FILTER_INFO* info) {
  if (info == nullptr) return E_POINTER;
  const std::lock_guard lock(GraphLock);
  *info = Membership;
  info->pGraph = Referenced(Membership.pGraph);
  return S_OK;
}

HRESULT TBCSource::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
  ComPtr<IMediaEventSink> sink;
  if (graph != nullptr) graph->QueryInterface(IID_PPV_ARGS(&sink));
  const std::lock_guard lock(GraphLock);
  Membership.pGraph = graph;
  CopyName(name != nullptr ? name : L"", Membership.achName);
  EventSink = sink.Get();
  return S_OK;
}

HRESULT TBCSource::QueryVendorInfo(LPWSTR* /*vendor*/) { return E_NOTIMPL; }

HRESULT TBCSource::Register() { return TBCFilterMapper().Register(Template); }

HRESULT TBCSource::Unregister() { return TBCFilterMapper().Unregister(Template); }

void TBCSource::NotifyEvent(long code, LONG_PTR first, LONG_PTR second) {
  if (IMediaEventSink* const sink = EventSink) sink->Notify(code, first, second);
}

void TBCSource::AddPin(TBCBasePin& pin) { Pins.push_back(&pin); }

void TBCSource::RemovePin(TBCBasePin& pin) { std::erase(Pins, &pin); }

std::wstring TBCSource::PinId(const TBCBasePin& pin) const {
  return std::to_wstring(std::ranges::find(Pins, &pin) - Pins.begin() + 1);
}

}  // namespace tovrin
