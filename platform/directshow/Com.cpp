/*
 * Prepares results for COM callers: an interface with a reference of its own, or terminated text
 * in task memory, even when the text is empty.
 */
#include "platform/directshow/Com.h"

namespace tovrin {

HRESULT HandOutInterface(IUnknown* found, void** result) {
  if (result == nullptr) return E_POINTER;
  *result = Referenced(found);
  return found != nullptr ? S_OK : E_NOINTERFACE;
}

HRESULT HandOutText(std::wstring_view text, LPWSTR* result) {
  *result = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
  if (*result == nullptr) return E_OUTOFMEMORY;
  (*result)[text.copy(*result, text.size())] = L'\0';
  return S_OK;
}

}  // namespace tovrin
