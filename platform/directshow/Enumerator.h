// The one enumerator behind IEnumPins and IEnumMediaTypes. It keeps only a position and asks its list for each item
// when that is wanted, so it is never out of date.
#pragma once

#include <utility>

#include "platform/directshow/Unknown.h"

namespace tovrin {

// A List keeps the owner of its items alive, and has
//   HRESULT Fetch(int position, Item*& item)   S_OK with an item for the caller, or another success code past the end
//   static void Discard(Item* item)
template <class Interface, class Item, class List>
class TBCEnumerator final : public TBCImplements<TBCUnknown, Interface> {
 public:
  static HRESULT Create(const List& items, int position, Interface** result) {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    return Guarded([&] {
      *result = Referenced(new TBCEnumerator(items, position));
      return S_OK;
    });
  }

  STDMETHODIMP Next(ULONG count, Item** items, ULONG* fetched) override {
    if (items == nullptr) return E_POINTER;
    if (fetched == nullptr && count > 1) return E_INVALIDARG;
    ULONG done = 0;
    HRESULT result = S_OK;
    while (done < count && (result = FetchNext(items[done])) == S_OK) ++done;
    if (fetched != nullptr) *fetched = done;
    // The caller frees nothing after a failure, so one that follows an item is left for the next call to meet.
    return FAILED(result) && done > 0 ? S_FALSE : result;
  }

  STDMETHODIMP Skip(ULONG count) override {
    for (; count > 0; --count) {
      Item* item = nullptr;
      if (const HRESULT result = FetchNext(item); result != S_OK) return result;
      List::Discard(item);
    }
    return S_OK;
  }

  STDMETHODIMP Reset() override {
    Position = 0;
    return S_OK;
  }

  STDMETHODIMP Clone(Interface** result) override { return Create(Items, Position, result); }

 private:
  TBCEnumerator(List items, int position) : Items(std::move(items)), Position(position) {}

  IUnknown* FindInterface(REFIID id) override { return id == __uuidof(Interface) ? this : nullptr; }

  HRESULT FetchNext(Item*& item) {
    const HRESULT result = Items.Fetch(Position, item);
    if (result != S_OK) return FAILED(result) ? result : S_FALSE;
    ++Position;
    return S_OK;
  }

  List Items;
  int Position;
};

}  // namespace tovrin
