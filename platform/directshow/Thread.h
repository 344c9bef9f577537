// A worker thread that takes commands one at a time and answers each.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/directshow/Com.h"
#include "platform/directshow/CritSec.h"

namespace tovrin {

enum class TBCCommand : std::uint8_t { Initialise, Pause, Stop, Exit };

class TBCThread {
 public:
  using TProcedure = std::function<void(TBCThread&)>;

  // Runs the procedure, which must not throw, inside COM on a new thread. Throws if Windows has no thread to give.
  explicit TBCThread(TProcedure procedure);
  // Waits for the procedure to return.
  ~TBCThread();

  // For other threads: hands a command over and waits for the reply.
  HRESULT Call(TBCCommand command);

  // For the worker. A command stays pending until it is answered.
  TBCCommand WaitForCommand();
  bool HasCommand() const;
  void Reply(HRESULT result);

 private:
  using THandle = std::unique_ptr<void, decltype(&CloseHandle)>;

  static THandle Own(HANDLE handle);
  static DWORD WINAPI Main(void* self) noexcept;

  TProcedure Procedure;
  TBCCritSec AccessLock;
  TBCCommand Command = TBCCommand::Initialise;
  HRESULT Answer = S_OK;
  THandle Requested;
  THandle Replied;
  THandle Handle;  // last, because the thread uses all of the above at once
};

}  // namespace tovrin
