#include "platform/directshow/Unknown.h"

namespace tovrin {

HRESULT TBCUnknown::TInner::QueryInterface(REFIID id, void** result) {
  return HandOutInterface(id == IID_IUnknown ? this : Object.FindInterface(id), result);
}

ULONG TBCUnknown::TInner::AddRef() { return ++References; }

ULONG TBCUnknown::TInner::Release() {
  if (const ULONG left = --References; left != 0) return left;
  References = 1;  // so that a reference taken and dropped during destruction does not free the object again
  delete &Object;
  return 0;
}

}  // namespace tovrin
