// The module's class factories, and the answers to DllGetClassObject and DllCanUnloadNow.
#pragma once

#include "platform/directshow/FilterTemplate.h"

namespace tovrin {

// A factory lives from the module's start-up to its shut-down; references to it only keep the module loaded.
class TBCClassFactory final : public IClassFactory {
 public:
  // Joins the list of factories, at its head. Factories go in the reverse order of their coming.
  explicit TBCClassFactory(const TBCFilterTemplate& filterTemplate);
  TBCClassFactory(const TBCClassFactory&) = delete;
  TBCClassFactory& operator=(const TBCClassFactory&) = delete;
  ~TBCClassFactory();

  STDMETHODIMP QueryInterface(REFIID id, void** result) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++References; }
  STDMETHODIMP_(ULONG) Release() override { return --References; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID id, void** result) override;
  STDMETHODIMP LockServer(BOOL lock) override;

  static HRESULT GetClassObject(REFCLSID classId, REFIID id, void** result);
  static HRESULT CanUnloadNow();

  // The list, from the newest factory.
  static const TBCClassFactory* First() { return Newest; }
  const TBCClassFactory* Next() const { return next_; }

  const TBCFilterTemplate& Template;

 private:
  static inline TBCClassFactory* Newest = nullptr;
  static inline std::atomic<ULONG> References = 0;
  static inline std::atomic<long> ServerLocks = 0;

  TBCClassFactory* next_;
};

}  // namespace tovrin
