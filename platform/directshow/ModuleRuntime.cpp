// Lets a module with a statically linked C++ runtime keep to itself, and be unloaded without leaving anything behind.
//
// GCC's runtime gets its locks and its thread-local variables, among them the record of exceptions in flight, from
// winpthreads. That library never gives back its TLS slot, nor the handles it opens for a thread that has thrown, and
// its locks allocate, so that throwing can crash when memory has run out. The few functions that the runtime calls are
// defined here instead, on primitives that need no freeing, so winpthreads is not linked at all. Code that needs more
// of it, such as std::thread, fails to link with a duplicate symbol.

// GCC 12 takes NtCurrentTeb's small offset from a segment register for a null pointer.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include <windows.h>

#include <pthread.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// NOLINTBEGIN(bugprone-reserved-identifier): the names are the runtime's

extern "C" const IMAGE_TLS_DIRECTORY _tls_used;
extern "C" ULONG _tls_index;

namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

// The runtime locks seldom, briefly and never twice over, so one monitor serves all its mutexes, conditions and
// once-flags. Each of those is a plain word that changes only inside the monitor.
class Monitor {
 public:
  Monitor() { AcquireSRWLockExclusive(&Lock); }
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;
  ~Monitor() {
    WakeAllConditionVariable(&Changed);
    ReleaseSRWLockExclusive(&Lock);
  }

  template <class Word>
  void WaitWhile(const Word& word, Word value) const {
    while (word == value) SleepConditionVariableSRW(&Changed, &Lock, INFINITE, 0);
  }

 private:
  static inline SRWLOCK Lock = SRWLOCK_INIT;
  static inline CONDITION_VARIABLE Changed = CONDITION_VARIABLE_INIT;
};

// The static initialisers of mutexes are negative, and so count as free.
constexpr pthread_mutex_t Free = 0, Held = 1;
constexpr pthread_once_t NotBegun = PTHREAD_ONCE_INIT, Running = 1, Done = 2;

// How the compiler describes a thread-local variable.
struct ThreadVariable {
  std::size_t size, alignment;
  void* unused;
  const void* initialValue;  // null for zeros
};

struct ThreadValue {
  const ThreadVariable* variable;
  void* storage[2];
};

// The loader gives every thread a copy of the module's .tls section and takes it back itself, so throwing needs no
// memory here. At present the only variable is the runtime's, which takes two pointers.
[[gnu::section(".tls$")]] ThreadValue ThreadValues[4] = {};

auto& ValuesOfThisThread() {
  constexpr int ThreadLocalStoragePointer = 11;
  char* const* const copies = static_cast<char**>(NtCurrentTeb()->Reserved1[ThreadLocalStoragePointer]);
  const auto original = reinterpret_cast<std::uintptr_t>(&ThreadValues);
  // The linker orders sections by name, and only what it puts between the directory's two ends is copied.
  if (original < _tls_used.StartAddressOfRawData || original >= _tls_used.EndAddressOfRawData) std::abort();
  return *reinterpret_cast<decltype(ThreadValues)*>(copies[_tls_index] + (original - _tls_used.StartAddressOfRawData));
}

// The runtime sets some 70 kB aside for throwing when memory has run out, and frees them only when asked.
[[gnu::destructor]] void FreeEmergencyPool() { __gnu_cxx::__freeres(); }

}  // namespace

extern "C" {

void* __emutls_get_address(void* description) {
  const auto* const variable = static_cast<const ThreadVariable*>(description);
  for (ThreadValue& value : ValuesOfThisThread()) {
    if (value.variable == nullptr && variable->size <= sizeof value.storage) {
      value.variable = variable;
      if (variable->initialValue != nullptr) std::memcpy(value.storage, variable->initialValue, variable->size);
    }
    if (value.variable == variable) return value.storage;
  }
  std::abort();  // a new variable, for which ThreadValues must grow
}

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* /*attributes*/) {
  *mutex = Free;
  return 0;
}

int pthread_mutex_destroy(pthread_mutex_t* /*mutex*/) { return 0; }

int pthread_mutex_lock(pthread_mutex_t* mutex) {
  const Monitor monitor;
  monitor.WaitWhile(*mutex, Held);
  *mutex = Held;
  return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
  const Monitor monitor;
  *mutex = Free;
  return 0;
}

// A condition variable counts its broadcasts.
int pthread_cond_broadcast(pthread_cond_t* cv) {
  const Monitor monitor;
  ++*cv;
  return 0;
}

int pthread_cond_wait(pthread_cond_t* cv, pthread_mutex_t* mutex) {
  const pthread_cond_t seen = [&] {
    const Monitor monitor;
    return *cv;
  }();
  pthread_mutex_unlock(mutex);
  Monitor().WaitWhile(*cv, seen);
  return pthread_mutex_lock(mutex);
}

int pthread_once(pthread_once_t* once, void (*function)()) {
  {
    const Monitor monitor;
    monitor.WaitWhile(*once, Running);
    if (*once != NotBegun) return 0;
    *once = Running;
  }
  function();
  const Monitor monitor;
  *once = Done;
  return 0;
}

}  // extern "C"

#ifdef __i386__
// If MinGW's shared runtime is in the process, the 32-bit start-up code registers the module's unwind tables there. The
// unwinder that is linked in then has none, and the first exception ends the host. The start-up code looks for that
// library through this import slot, and so does not find it.
static HMODULE WINAPI FindModuleButSharedRuntime(LPCSTR name) {
  HMODULE module = nullptr;
  if (name == nullptr || std::strcmp(name, "libgcc_s_dw2-1.dll") != 0)
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, name, &module);
  return module;
}

constinit auto* GetModuleHandleSlot asm("__imp__GetModuleHandleA@4") = &FindModuleButSharedRuntime;
#endif

// NOLINTEND(bugprone-reserved-identifier)
