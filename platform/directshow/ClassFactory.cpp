/*
 * Answers COM's requests for the module's filters from a linked list of factories. A constructor
 * puts its factory at the head, GetClassObject walks from there to the matching class id, and
 * CreateInstance builds a filter through the factory's template. The counts behind CanUnloadNow
 * are shared by all factories.
 */
#include "platform/directshow/ClassFactory.h"

#include <utility>

namespace tovrin {

TBCClassFactory::TBCClassFactory(const TBCFilterTemplate& filterTemplate)
    : Template(filterTemplate), next_(std::exchange(Newest, this)) {}

TBCClassFactory::~TBCClassFactory() { Newest = next_; }

HRESULT TBCClassFactory::QueryInterface(REFIID id, void** result) {
  return HandOutInterface(id == IID_IUnknown || id == IID_IClassFactory ? this : nullptr, result);
}

HRESULT TBCClassFactory::CreateInstance(IUnknown* outer, REFIID id, void** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  // Any other interface would count its references on the outer object, and nothing would hold the new one.
  if (outer != nullptr && id != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  return Guarded([&] {
    // The new filter comes without a reference. This pointer takes the first one and drops it on
    // return, so after a refused id none is left.
    const ComPtr<IUnknown> object = Template.CreateFromFactory(Template, outer)->NonDelegatingUnknown();
    return object->QueryInterface(id, result);
  });
}

HRESULT TBCClassFactory::LockServer(BOOL lock) {
  ServerLocks += lock ? 1 : -1;
  return S_OK;
}

HRESULT TBCClassFactory::GetClassObject(REFCLSID classId, REFIID id, void** result) {
  if (result == nullptr) return E_POINTER;
  for (TBCClassFactory* factory = Newest; factory != nullptr; factory = factory->next_)
    if (factory->Template.ClassId == classId) return factory->QueryInterface(id, result);
  *result = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT TBCClassFactory::CanUnloadNow() {
  return References != 0 || ServerLocks > 0 || TBCBaseObject::AnyAlive() ? S_FALSE : S_OK;
}

}  // namespace tovrin
