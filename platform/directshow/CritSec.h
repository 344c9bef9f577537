// A re-entrant lock for std::lock_guard.
#pragma once

#include <windows.h>

#include <mutex>

namespace tovrin {

// The lower-case names are those that std::lock_guard calls. Copying is barred because a
// CRITICAL_SECTION has to stay where it was initialized.
class TBCCritSec {
 public:
  TBCCritSec() { InitializeCriticalSection(&Section); }
  TBCCritSec(const TBCCritSec&) = delete;
  TBCCritSec& operator=(const TBCCritSec&) = delete;
  ~TBCCritSec() { DeleteCriticalSection(&Section); }

  void lock() { EnterCriticalSection(&Section); }
  void unlock() { LeaveCriticalSection(&Section); }

 private:
  CRITICAL_SECTION Section;
};

}  // namespace tovrin
