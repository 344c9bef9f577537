// The module's start-up and shut-down, and its four exports.
#include <optional>

#include "filter/Extensions.h"
#include "filter/ImageFilter.h"
#include "platform/directshow/ClassFactory.h"
#include "platform/directshow/Server.h"
#include "readers/Rastrel.h"

using namespace tovrin;

namespace {

// Kept from DllMain, because RegisterServer needs it later.
HMODULE Module = nullptr;
// Optional, so that StartUp and ShutDown decide when the factory lives, not the construction of
// globals.
std::optional<TBCClassFactory> Factory;

HRESULT StartUp() {
  RegisterReaderFormats();
  Factory.emplace(ImageSourceTemplate);
  return S_OK;
}

HRESULT ShutDown() {
  UnregisterReaderFormats();
  Factory.reset();
  return S_OK;
}

}  // namespace

// FALSE on attaching makes Windows refuse to load the module. Threads that come and go need no
// work.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH: Module = module; return SUCCEEDED(Guarded(StartUp));
    case DLL_PROCESS_DETACH: return SUCCEEDED(Guarded(ShutDown));
    default: return TRUE;
  }
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID id, void** result) {
  return TBCClassFactory::GetClassObject(classId, id, result);
}

STDAPI DllCanUnloadNow() { return TBCClassFactory::CanUnloadNow(); }

// Extension keys that had to be passed over do not count as a failure; only RegisterServer decides
// the answer.
STDAPI DllRegisterServer() {
  return Guarded([] {
    ClaimExtensions();
    return RegisterServer(Module) ? S_OK : E_FAIL;
  });
}

// The extension entries go before the class that they name, so they do not lead a graph builder to
// a class already removed.
STDAPI DllUnregisterServer() {
  return Guarded([] {
    ReleaseExtensions();
    return UnregisterServer() ? S_OK : E_FAIL;
  });
}
