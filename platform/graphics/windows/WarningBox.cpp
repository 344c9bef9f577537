/*
 * Shows an ownerless message box and returns once the user dismisses it.
 */
#include "platform/graphics/WarningBox.h"

#include <windows.h>

namespace tovrin {

void ShowSystemWarningBox(const char* caption, const char* text) {
  MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace tovrin
