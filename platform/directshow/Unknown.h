// The life of a COM object: its references, aggregation, and its hold on the module.
#pragma once

#include <atomic>

#include "platform/directshow/Com.h"

namespace tovrin {

// The module must stay loaded while one of these exists.
class TBCBaseObject {
 public:
  TBCBaseObject(const TBCBaseObject&) = delete;
  TBCBaseObject& operator=(const TBCBaseObject&) = delete;

  static bool AnyAlive() { return Alive != 0; }

 protected:
  TBCBaseObject() { ++Alive; }
  virtual ~TBCBaseObject() { --Alive; }

 private:
  static inline std::atomic<long> Alive = 0;
};

// An object on the heap that frees itself with its last reference. It starts with none.
class TBCUnknown : public TBCBaseObject {
 public:
  // The object's own IUnknown, which an aggregating object keeps.
  IUnknown* NonDelegatingUnknown() { return &Inner; }

 protected:
  // `controller` is the aggregating object, if there is one.
  explicit TBCUnknown(IUnknown* controller = nullptr) : Controller(controller != nullptr ? controller : &Inner) {}

  // One of the object's interfaces other than IUnknown, without a new reference, or null.
  virtual IUnknown* FindInterface(REFIID id) = 0;

 private:
  template <class Base, class... Interfaces>
  friend class TBCImplements;

  class TInner final : public IUnknown {
   public:
    explicit TInner(TBCUnknown& object) : Object(object) {}

    STDMETHODIMP QueryInterface(REFIID id, void** result) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

   private:
    TBCUnknown& Object;
    std::atomic<ULONG> References = 0;
  };

  TInner Inner{*this};
  IUnknown* Controller;
};

// Adds interfaces to a TBCUnknown, and sends their IUnknown methods to the controlling object.
template <class Base, class... Interfaces>
class TBCImplements : public Base, public Interfaces... {
 public:
  STDMETHODIMP QueryInterface(REFIID id, void** result) override {
    return this->Controller->QueryInterface(id, result);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return this->Controller->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return this->Controller->Release(); }

 protected:
  using Base::Base;
};

}  // namespace tovrin
