// The base of an output pin: its identity, and the agreement on a media type with an input pin.
#pragma once

#include "platform/directshow/MediaType.h"
#include "platform/directshow/Source.h"

namespace tovrin {

// A pin is a part of its filter: a reference to the pin is a reference to the filter.
class TBCBasePin : public TBCBaseObject, public IPin, public IQualityControl {
 public:
  // IUnknown
  STDMETHODIMP QueryInterface(REFIID id, void** result) override;
  STDMETHODIMP_(ULONG) AddRef() override { return Filter.AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return Filter.Release(); }

  // IPin
  STDMETHODIMP Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP Disconnect() override;
  STDMETHODIMP ConnectedTo(IPin** peer) override;
  STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
  STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
  STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
  STDMETHODIMP QueryId(LPWSTR* id) override;
  STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }

  // These mean something to input pins only.
  STDMETHODIMP ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
  STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }
  STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
  STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }
  STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

  // IQualityControl. A source sends no quality messages, so it has no use for a sink.
  STDMETHODIMP SetSink(IQualityControl*) override { return S_OK; }

  // The filter leaves the stopped state, and returns to it. Inactive also follows an Active that failed.
  virtual HRESULT Active() = 0;
  virtual void Inactive() = 0;

 protected:
  TBCBasePin(TBCSource& filter, const wchar_t* name);
  ~TBCBasePin() override;

  // Fills in the offered type at a position, or answers VFW_S_NO_MORE_ITEMS.
  virtual HRESULT GetMediaTypeAt(int position, AM_MEDIA_TYPE* type) = 0;

  // S_OK if the pin can deliver this type.
  virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) = 0;

  // Makes a type the current one, if CheckMediaType accepts it. For any thread.
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE& type);

  // The last step of a connection, once the receiver has accepted the type.
  virtual HRESULT CompleteConnect(IPin& receiver) = 0;

  // Undoes a connection, or as much of one as was made.
  virtual void BreakConnect();

  // Null when unconnected. It does not change while the filter streams.
  IPin* Peer() const { return peer_.Get(); }

  TBCSource& Filter;

 private:
  struct TTypeList;

  HRESULT TryTypesOf(IPin& proposer, IPin& receiver, const AM_MEDIA_TYPE& partial);
  HRESULT TryType(IPin& receiver, const AM_MEDIA_TYPE& type);
  void SetPeer(IPin* peer);

  const wchar_t* Name;

  // Downstream filters ask about the connection from the streaming thread, which may not take the state lock.
  TBCCritSec ConnectionLock;
  ComPtr<IPin> peer_;
  TBCMediaType CurrentType;
};

}  // namespace tovrin
