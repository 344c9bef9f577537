// Registration, in an empty stand-in for HKEY_CLASSES_ROOT that only this process sees.
#include <gmock/gmock.h>

#include <map>

#include "tests/filter/windows/Module.h"

namespace tovrin::test {
namespace {

using testing::Contains;
using testing::EndsWith;
using testing::Key;
using testing::Not;
using testing::Pair;

const std::wstring Extensions = L"Media Type\\Extensions\\.";
const std::wstring ClassKey = std::wstring(L"CLSID\\") + FilterIdText;
const std::wstring MapperKey =
    std::wstring(L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\") + FilterIdText;
// Stock is the source filter that five of the extensions are left with when the module withdraws.
// Other stands for foreign software.
const std::wstring Stock = L"{7DF62B50-6843-11D2-9EEB-006008039E37}", Other = L"{11111111-2222-3333-4444-555555555555}";

std::wstring Read(const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t text[1024] = L"";
  DWORD size = sizeof text;
  // The result is not looked at: a missing key or value leaves the text empty, which is how the
  // tests check for absence.
  RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size);
  return text;
}

void Write(const std::wstring& key, const wchar_t* name, const std::wstring& text) {
  // The size is in bytes and includes the terminator, so 3 characters make 8. Missing keys on the
  // way are created.
  RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, text.c_str(), static_cast<DWORD>(2 * text.size() + 2));
}

// The source filter of every extension that has a key.
std::map<std::wstring, std::wstring> Sources() {
  std::map<std::wstring, std::wstring> sources;
  HKEY key = nullptr;
  RegOpenKeyW(HKEY_CLASSES_ROOT, L"Media Type\\Extensions", &key);
  wchar_t name[MAX_PATH];
  // The key names start with a dot, which `name + 1` skips. A key without the value still gets an
  // entry, with an empty text.
  for (DWORD i = 0; RegEnumKeyW(key, i, name, MAX_PATH) == ERROR_SUCCESS; ++i)
    sources[name + 1] = Read(Extensions + (name + 1), L"Source Filter");
  RegCloseKey(key);
  return sources;
}

// While it lives, COM cannot create the class.
class MissingClass final : IClassFactory {
 public:
  // COM asks a class object registered in the process before it looks in the registry, so
  // CoCreateInstance ends up in CreateInstance below and passes its error on.
  explicit MissingClass(REFCLSID id) {
    Must(CoRegisterClassObject(id, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &Cookie));
  }
  ~MissingClass() { CoRevokeClassObject(Cookie); }

 private:
  STDMETHODIMP QueryInterface(REFIID id, void** result) override {
    return HandOutInterface(id == IID_IUnknown || id == IID_IClassFactory ? this : nullptr, result);
  }
  // The scope of the object in the test decides its life, so the counts are constants that never
  // reach zero.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID, void**) override { return REGDB_E_CLASSNOTREG; }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

  DWORD Cookie = 0;
};

class RegistrationTest : public testing::Test {
 protected:
  void SetUp() override {
    Create<IFilterMapper2>(CLSID_FilterMapper2);  // has COM find the real registry first
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, RootName.c_str(), &Root), ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, Root), ERROR_SUCCESS);
  }

  void TearDown() override {
    // Lifts the redirection first, while the key it points to is still open and present.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(Root);
    RegDeleteTreeW(HKEY_CURRENT_USER, RootName.c_str());
  }

  HRESULT Register() { return Server.Call("DllRegisterServer"); }
  HRESULT Unregister() { return Server.Call("DllUnregisterServer"); }

  Module Server;
  // The process id keeps test programs that run at the same time off each other's keys.
  std::wstring RootName = L"Software\\TovrinTest" + std::to_wstring(GetCurrentProcessId());
  HKEY Root = nullptr;
};

TEST_F(RegistrationTest, EntersClassFilterAndExtensionsAndWithdrawsThem) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(Register(), S_OK);
    EXPECT_THAT(Sources(), testing::AllOf(testing::SizeIs(40), testing::Each(Pair(testing::_, FilterIdText))));
    EXPECT_EQ(Read(ClassKey), L"Tovrin-Image Source");
    EXPECT_THAT(Read(ClassKey + L"\\InprocServer32"), EndsWith(std::wstring(L"\\") + Module::FileName));
    EXPECT_EQ(Read(ClassKey + L"\\InprocServer32", L"ThreadingModel"), L"Both");
    EXPECT_EQ(Read(MapperKey, L"FriendlyName"), L"Tovrin-Image Source");
  }
  // The second withdrawal finds nothing registered and answers E_FAIL, but must leave the registry
  // as the first did. The map is sorted, so ElementsAre can list the five extensions in order.
  for (const HRESULT answer : {S_OK, E_FAIL}) {
    EXPECT_EQ(Unregister(), answer);
    EXPECT_THAT(Sources(), testing::ElementsAre(Pair(L"bmp", Stock), Pair(L"jpe", Stock), Pair(L"jpeg", Stock),
                                                Pair(L"jpg", Stock), Pair(L"tga", Stock)));
    EXPECT_EQ(Read(ClassKey), L"");
    EXPECT_EQ(Read(MapperKey, L"FriendlyName"), L"");
  }
}

TEST_F(RegistrationTest, WithdrawingLeavesWhatOtherSoftwareWrote) {
  Must(Register());
  // Values of others stay, and bmp is then not set back to Stock. The gif and tif keys outlive the
  // module's own value because they hold something else as well. The pcx entry is the module's id
  // in small letters, and still counts as its own.
  Write(Extensions + L"png", L"Source Filter", Other);
  Write(Extensions + L"bmp", L"Source Filter", Other);
  Write(Extensions + L"gif", L"Owner", L"someone else");
  Write(Extensions + L"tif\\Settings", nullptr, L"someone else's");
  Write(Extensions + L"pcx", L"Source Filter", L"{5e0a7c21-93b4-4f6d-8a12-3c7d9e4b6f08}");
  Must(Unregister());
  EXPECT_THAT(Sources(),
              testing::IsSupersetOf({Pair(L"png", Other), Pair(L"bmp", Other), Pair(L"gif", std::wstring())}));
  EXPECT_THAT(Sources(), Not(Contains(Key(L"pcx"))));
  EXPECT_EQ(Read(Extensions + L"gif", L"Owner"), L"someone else");
  EXPECT_EQ(Read(Extensions + L"tif\\Settings"), L"someone else's");
}

TEST_F(RegistrationTest, FallsBackOnTheOlderMapper) {
  // Has to outlive both calls, so that withdrawing meets the same missing mapper as registering
  // did.
  const MissingClass missing(CLSID_FilterMapper2);
  const std::wstring entry = std::wstring(L"Filter\\") + FilterIdText;
  const std::wstring types = ClassKey + L"\\Pins\\Output\\Types\\{73646976-0000-0010-8000-00AA00389B71}";
  ASSERT_EQ(Register(), S_OK);
  EXPECT_EQ(Read(entry), L"Tovrin-Image Source");
  EXPECT_EQ(Read(ClassKey + L"\\InprocServer32", L"ThreadingModel"), L"Both");
  // Deleting succeeds only if the key is there, so this shows that the media type was entered.
  // Unregister must then cope with its absence.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, (types + L"\\{00000000-0000-0000-0000-000000000000}").c_str()),
            ERROR_SUCCESS);
  EXPECT_EQ(Unregister(), S_OK);
  EXPECT_EQ(Read(entry), L"");
  EXPECT_EQ(Read(ClassKey), L"");
}

TEST_F(RegistrationTest, FailsWithoutAnyMapperButKeepsTheExtensions) {
  const MissingClass current(CLSID_FilterMapper2), legacy(CLSID_FilterMapper);
  // The extensions are written although the call as a whole fails, while no name is left under the
  // class key.
  EXPECT_EQ(Register(), E_FAIL);
  EXPECT_EQ(Sources().size(), 40U);
  EXPECT_EQ(Read(ClassKey), L"");
}

TEST_F(RegistrationTest, FilterEntersItselfWithTheMapper) {
  const auto setup = Query<IAMovieSetup>(Server.NewFilter());
  EXPECT_EQ(setup->Register(), S_OK);
  EXPECT_EQ(Read(MapperKey, L"FriendlyName"), L"Tovrin-Image Source");
  EXPECT_EQ(setup->Unregister(), S_OK);
  EXPECT_EQ(Read(MapperKey, L"FriendlyName"), L"");
}

}  // namespace
}  // namespace tovrin::test
