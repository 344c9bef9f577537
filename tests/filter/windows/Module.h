// The built module as an application meets it, without the registry.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/directshow/Com.h"

namespace tovrin::test {

// The registration tests compare this text with what the module writes, so its capitals and braces
// count as much as its digits.
inline constexpr const wchar_t* FilterIdText = L"{5E0A7C21-93B4-4F6D-8A12-3C7D9E4B6F08}";

// For the steps that lead up to what a test is about.
inline void Must(HRESULT result) {
  // S_FALSE and other success codes pass. A failure is thrown, which ends the test at this step.
  if (FAILED(result)) throw std::runtime_error("HRESULT " + std::to_string(static_cast<ULONG>(result)));
}

inline CLSID FilterId() {
  CLSID id{};
  Must(CLSIDFromString(FilterIdText, &id));
  return id;
}

template <class Interface, class From>
ComPtr<Interface> Query(const ComPtr<From>& object) {
  ComPtr<Interface> result;
  Must(object->QueryInterface(IID_PPV_ARGS(&result)));
  return result;
}

template <class Interface>
ComPtr<Interface> Create(REFCLSID classId) {
  ComPtr<Interface> object;
  Must(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object)));
  return object;
}

inline ComPtr<IPin> PinOf(const ComPtr<IBaseFilter>& filter, PIN_DIRECTION wanted = PINDIR_OUTPUT) {
  ComPtr<IEnumPins> pins;
  Must(filter->EnumPins(&pins));
  for (ComPtr<IPin> pin; pins->Next(1, &pin, nullptr) == S_OK;)
    if (PIN_DIRECTION direction{}; pin->QueryDirection(&direction) == S_OK && direction == wanted) return pin;
  throw std::runtime_error("no such pin");
}

inline HRESULT LoadInto(const ComPtr<IBaseFilter>& filter, const std::filesystem::path& file) {
  return Query<IFileSourceFilter>(filter)->Load(file.c_str(), nullptr);
}

// Empty if the filter has no file.
inline std::filesystem::path CurrentFile(const ComPtr<IBaseFilter>& filter) {
  LPOLESTR name = nullptr;
  // The path copies the name before it is freed. Without a file the pointer may still be null,
  // which CoTaskMemFree ignores.
  std::filesystem::path file = Query<IFileSourceFilter>(filter)->GetCurFile(&name, nullptr) == S_OK ? name : L"";
  CoTaskMemFree(name);
  return file;
}

// Keeps the module, which lies beside the test program, loaded, and the thread inside COM.
class Module {
 public:
  static constexpr const wchar_t* FileName = L"TovrinImageSource.ax";

  Module() {
    if (Handle == nullptr) throw std::runtime_error("the module does not load");
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  // Whatever came from the module must be released before this, so its holders have to be declared
  // after the Module.
  ~Module() { FreeLibrary(Handle); }

  template <class... Arguments>
  HRESULT Call(const char* name, Arguments... arguments) const {
    // The signature is built from the argument types as passed, with no conversion, so they must
    // match those of the export. `name` has to be exported.
    auto* const entry = reinterpret_cast<void*>(GetProcAddress(Handle, name));
    return reinterpret_cast<HRESULT(WINAPI*)(Arguments...)>(entry)(arguments...);
  }

  bool CanUnload() const { return Call("DllCanUnloadNow") == S_OK; }

  ComPtr<IClassFactory> Factory() const {
    const CLSID id = FilterId();
    ComPtr<IClassFactory> factory;
    // The export takes references, which are pointers at the binary level, hence the addresses of
    // the ids.
    Must(Call("DllGetClassObject", &id, &IID_IClassFactory, factory.GetAddressOf()));
    return factory;
  }

  ComPtr<IBaseFilter> NewFilter() const {
    ComPtr<IBaseFilter> filter;
    Must(Factory()->CreateInstance(nullptr, IID_PPV_ARGS(&filter)));
    return filter;
  }

 private:
  // Declared before Handle, so COM is entered before the library loads and left only after the
  // destructor has freed it.
  TBCApartment Apartment;
  HMODULE Handle = LoadLibraryW(FileName);
};

}  // namespace tovrin::test
