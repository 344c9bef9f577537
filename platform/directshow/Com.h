// What every COM method of the module needs.
#pragma once

#include <windows.h>

#include <dshow.h>
#include <wrl/client.h>

#include <new>
#include <string_view>

namespace tovrin {

using Microsoft::WRL::ComPtr;

// True as the module writes it into DirectShow's records.
inline constexpr BOOL AllBitsSet = -1;

// The answer of `work`, or a failure code if it throws.
template <class Work>
HRESULT Guarded(Work work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// A new reference, for the receiver to release. Null stays null.
template <class Interface>
Interface* Referenced(Interface* object) {
  if (object != nullptr) object->AddRef();
  return object;
}

// The end of a QueryInterface: `found` is the interface asked for, or null.
HRESULT HandOutInterface(IUnknown* found, void** result);

// A copy that the receiver frees with CoTaskMemFree.
HRESULT HandOutText(std::wstring_view text, LPWSTR* result);

// Fills a name field, cutting the text if it is too long.
template <std::size_t size>
void CopyName(std::wstring_view text, WCHAR (&field)[size]) {
  field[text.copy(field, size - 1)] = L'\0';
}

// Keeps the thread inside COM. A thread that is in an apartment already stays in that one.
class TBCApartment {
 public:
  TBCApartment() : Entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE))) {}
  TBCApartment(const TBCApartment&) = delete;
  TBCApartment& operator=(const TBCApartment&) = delete;
  ~TBCApartment() {
    if (Entered) CoUninitialize();
  }

 private:
  bool Entered;
};

}  // namespace tovrin
