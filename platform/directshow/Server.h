// Entering the module's classes with COM and the filter mapper, and withdrawing them.
#pragma once

#include "platform/directshow/Com.h"

namespace tovrin {

// Both answer whether they succeeded, and stop at the first class that fails. They may throw std::bad_alloc.
bool RegisterServer(HMODULE module);
bool UnregisterServer();

}  // namespace tovrin
