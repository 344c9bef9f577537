#include "platform/directshow/Server.h"

#include "platform/directshow/ClassFactory.h"
#include "platform/directshow/FilterMapper.h"
#include "platform/directshow/Registry.h"

namespace tovrin {
namespace {

TRegistryKey ClassKey(const TBCFilterTemplate& filter) { return TRegistryKey(L"CLSID\\" + GuidText(filter.ClassId)); }

std::wstring PathOf(HMODULE module) {
  constexpr DWORD LongestPath = 32768;
  std::wstring path(LongestPath, L'\0');
  path.resize(GetModuleFileNameW(module, path.data(), LongestPath));
  return path;
}

bool WriteClassKey(const TBCFilterTemplate& filter, const std::wstring& modulePath) {
  const TRegistryKey key = ClassKey(filter), server = key.Subkey(L"InprocServer32");
  return key.Write(nullptr, filter.Name) && server.Write(nullptr, modulePath) &&
         server.Write(L"ThreadingModel", L"Both");
}

// Deletes each class's COM keys and then takes the step for it.
template <class Step>
bool ForEachClass(Step step) {
  const TBCFilterMapper mapper;
  if (!mapper.Exists()) return false;
  for (const auto* factory = TBCClassFactory::First(); factory != nullptr; factory = factory->Next()) {
    ClassKey(factory->Template).Delete();
    if (!step(mapper, factory->Template)) return false;
  }
  return true;
}

}  // namespace

bool RegisterServer(HMODULE module) {
  const std::wstring path = PathOf(module);
  return !path.empty() && ForEachClass([&](const TBCFilterMapper& mapper, const TBCFilterTemplate& filter) {
    return SUCCEEDED(mapper.Register(filter)) && WriteClassKey(filter, path);
  });
}

bool UnregisterServer() {
  return ForEachClass([](const TBCFilterMapper& mapper, const TBCFilterTemplate& filter) {
    return SUCCEEDED(mapper.Unregister(filter));
  });
}

}  // namespace tovrin
