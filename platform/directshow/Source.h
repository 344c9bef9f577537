// The base of a source filter: its states, its pins and its place in a graph.
#pragma once

#include <string>
#include <vector>

#include "platform/directshow/CritSec.h"
#include "platform/directshow/FilterTemplate.h"
#include "platform/directshow/Unknown.h"

namespace tovrin {

class TBCBasePin;

class TBCSource : public TBCImplements<TBCUnknown, IBaseFilter, IAMovieSetup> {
 public:
  // IPersist
  STDMETHODIMP GetClassID(CLSID* classId) override;

  // IMediaFilter
  STDMETHODIMP Stop() override;
  STDMETHODIMP Pause() override;
  STDMETHODIMP Run(REFERENCE_TIME start) override;
  STDMETHODIMP GetState(DWORD timeout, FILTER_STATE* state) override;
  STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
  STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

  // IBaseFilter
  STDMETHODIMP EnumPins(IEnumPins** pins) override;
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
  STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
  STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  STDMETHODIMP QueryVendorInfo(LPWSTR* vendor) override;

  // IAMovieSetup: the filter's entry with the filter mapper.
  STDMETHODIMP Register() override;
  STDMETHODIMP Unregister() override;

  bool IsStopped() const { return State == State_Stopped; }

  // Tells the graph, if there is one. For any thread.
  void NotifyEvent(long code, LONG_PTR first, LONG_PTR second);

  // Pins are made and go with their filter, so no client sees the list change.
  void AddPin(TBCBasePin& pin);
  void RemovePin(TBCBasePin& pin);

  // The pin's place in the list, counted from 1.
  std::wstring PinId(const TBCBasePin& pin) const;

  // Held around changes of state and of connections. Stop holds it while it waits for the streaming threads, so
  // nothing that those threads call, directly or through a downstream filter, may take it.
  TBCCritSec StateLock;

 protected:
  TBCSource(const TBCFilterTemplate& filterTemplate, IUnknown* controller)
      : TBCImplements(controller), Template(filterTemplate) {}

  IUnknown* FindInterface(REFIID id) override;

 private:
  struct TPinList;

  const TBCFilterTemplate& Template;
  std::atomic<FILTER_STATE> State = State_Stopped;
  std::vector<TBCBasePin*> Pins;

  // The graph holds the filter, so the filter holds no reference to the graph.
  TBCCritSec GraphLock;
  FILTER_INFO Membership{};
  ComPtr<IReferenceClock> Clock;
  std::atomic<IMediaEventSink*> EventSink = nullptr;
};

}  // namespace tovrin
