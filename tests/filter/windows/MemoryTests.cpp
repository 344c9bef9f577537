// Running out of memory at every allocation in turn. The loaded module's imports of malloc and calloc are redirected,
// which catches operator new, throwing, zlib and libjpeg alike.
#include "tests/filter/windows/Bitmaps.h"
#include "tests/filter/windows/Player.h"
#include "tests/support/Files.h"

namespace tovrin::test {
namespace {

// Allocations are numbered from 0, and those from `first` to `last` fail.
struct Shortage {
  int first, last;
  int asked = 0;
};
Shortage* CurrentShortage = nullptr;

bool MayAllocate() {
  if (CurrentShortage == nullptr) return true;
  const int number = CurrentShortage->asked++;
  return number < CurrentShortage->first || number > CurrentShortage->last;
}

void* ScarceMalloc(std::size_t size) { return MayAllocate() ? std::malloc(size) : nullptr; }
void* ScarceCalloc(std::size_t count, std::size_t size) { return MayAllocate() ? std::calloc(count, size) : nullptr; }

// Holds until the module is unloaded.
void RedirectImport(const char* name, void* replacement) {
  auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(Module::FileName));
  const auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY table = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
  const std::span imports(reinterpret_cast<void**>(base + table.VirtualAddress), table.Size / sizeof(void*));
  const auto found =
      std::ranges::find(imports, reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"msvcrt"), name)));
  ASSERT_NE(found, imports.end()) << name;
  DWORD protection = 0;
  ASSERT_TRUE(VirtualProtect(&*found, sizeof(void*), PAGE_READWRITE, &protection));
  *found = replacement;
}

// Runs `work` with its first allocation failing, then its second, and so on until it needs no more; each time once
// with that one failing alone and once with all later ones too. `check` gets the answer of every run that fell short.
void ForEachShortage(const std::function<HRESULT()>& work, const std::function<void(HRESULT)>& check) {
  for (int first = 0; !testing::Test::HasFailure(); ++first) {
    for (const int last : {first, INT_MAX}) {
      SCOPED_TRACE(testing::Message() << "allocations " << first << " to " << last << " fail");
      Shortage shortage{first, last};
      CurrentShortage = &shortage;
      const HRESULT result = work();
      CurrentShortage = nullptr;
      if (shortage.asked <= first) {
        EXPECT_EQ(result, S_OK);
        EXPECT_GT(first, 0) << "no allocation was intercepted";
        return;
      }
      check(result);
    }
  }
}

class MemoryTest : public testing::Test {
 protected:
  void SetUp() override {
    RedirectImport("malloc", reinterpret_cast<void*>(&ScarceMalloc));
    RedirectImport("calloc", reinterpret_cast<void*>(&ScarceCalloc));
  }

  Module Server;
};

TEST_F(MemoryTest, CreationFailsAndLeavesNoObject) {
  ComPtr<IBaseFilter> filter;
  ForEachShortage([&] { return Server.Factory()->CreateInstance(nullptr, IID_PPV_ARGS(&filter)); },
                  [&](HRESULT result) {
                    EXPECT_EQ(result, E_OUTOFMEMORY);
                    EXPECT_TRUE(Server.CanUnload());
                  });
}

TEST_F(MemoryTest, LoadFailsAndTheEarlierPictureStillPlays) {
  const TemporaryFile earlier("earlier.bmp", BitmapFile(Quartered));
  std::vector<std::pair<std::string, Bytes>> files{{"shrunk.bmp", BitmapFile(Plain(2500, 5, Red))},
                                                   {"drawing.emf", EmfFile(4, 4, {{{0, 0, 4, 4}, Red}})}};
  for (const char* name : {"card.ico", "card-progressive.jpg", "card-jpeg.tif", "noise-lzw.tif", "card.png", "card.gif",
                           "card.pcx", "card.ppm", "card.psd", "card.sgi", "card.tga"})
    files.emplace_back(name, DataFile(name));
  const ComPtr<IBaseFilter> filter = Server.NewFilter();
  const auto source = Query<IFileSourceFilter>(filter);
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    const TemporaryFile file(name, content);
    const Frame whole = FirstFrame(Server, file.Path).value();
    Must(LoadInto(filter, earlier.Path));
    ForEachShortage([&] { return source->Load(file.Path.c_str(), nullptr); },
                    [&](HRESULT result) {
                      if (result == S_OK) {  // libjpeg asks again for less, and may get it
                        EXPECT_TRUE(FirstFrame(filter).bytes == whole.bytes);
                        return Must(LoadInto(filter, earlier.Path));
                      }
                      EXPECT_EQ(result, E_FAIL);
                      EXPECT_EQ(CurrentFile(filter), earlier.Path);
                      EXPECT_EQ(FirstFrame(filter).AsPicture(), Quartered);
                    });
  }
}

}  // namespace
}  // namespace tovrin::test
