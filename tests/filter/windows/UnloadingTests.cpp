// Loading and unloading the module, over and over, leaves the process as it was. Wine's own counters of handles and GDI
// objects always answer 0, so everything is counted here by probing.
#include "tests/filter/windows/Bitmaps.h"
#include "tests/filter/windows/Player.h"
#include "tests/support/Files.h"

// After windows.h, which it needs.
#include <tlhelp32.h>

namespace tovrin::test {
namespace {

constexpr std::uintptr_t ProbedValues = 1 << 16;

int CountThreads() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  int count = 0;
  THREADENTRY32 thread{sizeof thread};
  for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
    count += thread.th32OwnerProcessID == GetCurrentProcessId();
  CloseHandle(snapshot);
  return count;
}

int CountHandles() {
  int count = 0;
  DWORD flags = 0;
  for (std::uintptr_t value = 4; value < ProbedValues; value += 4)
    count += GetHandleInformation(std::bit_cast<HANDLE>(value), &flags) != FALSE;
  return count;
}

// The low word of a GDI handle is its place in a table, and is enough to find it.
int CountGdiObjects() {
  int count = 0;
  for (std::uintptr_t value = 1; value < ProbedValues; ++value)
    count += GetObjectType(std::bit_cast<HGDIOBJ>(value)) != 0;
  return count;
}

int CountFreeTlsSlots() {
  std::vector<DWORD> slots;
  for (DWORD slot = 0; (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;) slots.push_back(slot);
  for (const DWORD slot : slots) TlsFree(slot);
  return static_cast<int>(slots.size());
}

// Of the C library's heap, which the module shares with this program.
int CountHeapBlocks() {
  int count = 0;
  for (_HEAPINFO block{}; _heapwalk(&block) == _HEAPOK;) count += block._useflag == _USEDENTRY;
  return count;
}

struct Census {
  int threads = CountThreads();
  int handles = CountHandles();
  int gdiObjects = CountGdiObjects();
  int freeTlsSlots = CountFreeTlsSlots();
  int heapBlocks = CountHeapBlocks();
};

TEST(UnloadingTest, CensusNoticesOneOfEach) {
  DeleteObject(CreateSolidBrush(0));  // GDI sets itself up on first use
  const Census before;
  HANDLE thread = CreateThread(
      nullptr, 0, [](void*) WINAPI -> DWORD { return 0; }, nullptr, CREATE_SUSPENDED, nullptr);
  HBRUSH brush = CreateSolidBrush(0);
  const DWORD slot = TlsAlloc();
  void* volatile block = std::malloc(1);
  const Census after;
  EXPECT_THAT(after, testing::FieldsAre(before.threads + 1, before.handles + 1, before.gdiObjects + 1,
                                        before.freeTlsSlots - 1, before.heapBlocks + 1));
  std::free(block);
  TlsFree(slot);
  DeleteObject(brush);
  ResumeThread(thread);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

#ifdef __i386__
// Players and codecs built with MinGW bring its runtime along as libraries, which then stay in the process for good.
TEST(UnloadingTest, ModuleUnwindsByItselfBesideMinGWsSharedRuntime) {
  const TemporaryFile damaged("damaged.bmp", Join("BM"));
  for (const char* order : {"the runtime comes after the module", "the runtime was there before"}) {
    {
      const Module module;
      ASSERT_NE(LoadLibraryW(L"runtime\\libwinpthread-1.dll"), nullptr);
      ASSERT_NE(LoadLibraryW(L"runtime\\libgcc_s_dw2-1.dll"), nullptr);
      EXPECT_EQ(LoadInto(module.NewFilter(), damaged.Path), E_FAIL) << order;
    }
    ASSERT_EQ(GetModuleHandleW(Module::FileName), nullptr) << order;
  }
}
#endif

TEST(UnloadingTest, AThousandCyclesLeaveNothingBehind) {
  const TemporaryFile metafile("picture.emf", EmfFile(4, 4, {{{0, 0, 4, 4}, Red}})),
      photo("picture.jpg", DataFile("card.jpg")), damaged("damaged.bmp", Resized(BitmapFile(Quartered), 30));
  const TBCApartment apartment;
  const auto graph = NewGraph();  // one for all cycles, because every graph of Wine's leaks a handle
  const auto cycle = [&] {
    {
      const Module module;
      const ComPtr<IBaseFilter> filter = module.NewFilter();
      ASSERT_EQ(LoadInto(filter, photo.Path), S_OK);
      ASSERT_EQ(LoadInto(filter, metafile.Path), S_OK);
      ASSERT_EQ(LoadInto(filter, damaged.Path), E_FAIL);
      ASSERT_EQ(FirstFrame(filter, graph).AsPicture(), Plain(4, 4, Red));
    }
    ASSERT_EQ(GetModuleHandleW(Module::FileName), nullptr);
  };

  cycle();  // the system's libraries keep what they set up on first use
  const Census before;
  for (int i = 0; i < 1000 && !HasFailure(); ++i) cycle();
  const Census after;
  EXPECT_LE(after.threads, before.threads);
  EXPECT_LE(after.handles, before.handles);
  EXPECT_LE(after.gdiObjects, before.gdiObjects);
  EXPECT_GE(after.freeTlsSlots, before.freeTlsSlots);
  EXPECT_LE(after.heapBlocks, before.heapBlocks);
}

}  // namespace
}  // namespace tovrin::test
