#include "platform/directshow/Thread.h"

#include <stdexcept>
#include <utility>

namespace tovrin {
namespace {

constexpr BOOL ManualReset = TRUE, AutomaticReset = FALSE;

}  // namespace

TBCThread::TBCThread(TProcedure procedure)
    : Procedure(std::move(procedure)),
      Requested(Own(CreateEventW(nullptr, ManualReset, FALSE, nullptr))),
      Replied(Own(CreateEventW(nullptr, AutomaticReset, FALSE, nullptr))),
      Handle(Own(CreateThread(nullptr, 0, &Main, this, 0, nullptr))) {}

TBCThread::~TBCThread() { WaitForSingleObject(Handle.get(), INFINITE); }

TBCThread::THandle TBCThread::Own(HANDLE handle) {
  if (handle == nullptr) throw std::runtime_error("Out of system resources");
  return {handle, &CloseHandle};
}

DWORD TBCThread::Main(void* self) noexcept {
  const TBCApartment apartment;
  auto& thread = *static_cast<TBCThread*>(self);
  thread.Procedure(thread);
  return 0;
}

HRESULT TBCThread::Call(TBCCommand command) {
  const std::lock_guard lock(AccessLock);
  Command = command;
  SetEvent(Requested.get());
  WaitForSingleObject(Replied.get(), INFINITE);
  return Answer;
}

TBCCommand TBCThread::WaitForCommand() {
  WaitForSingleObject(Requested.get(), INFINITE);
  return Command;
}

bool TBCThread::HasCommand() const { return WaitForSingleObject(Requested.get(), 0) == WAIT_OBJECT_0; }

// The request is withdrawn first, or that could wipe out the caller's next one.
void TBCThread::Reply(HRESULT result) {
  Answer = result;
  ResetEvent(Requested.get());
  SetEvent(Replied.get());
}

}  // namespace tovrin
