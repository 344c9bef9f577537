// The one message that the module ever shows to the user.
#pragma once

namespace tovrin {

// A modal box without an owner on Windows, a line on the standard error stream on Linux.
void ShowSystemWarningBox(const char* caption, const char* text);

// What the library calls to warn the user. Tests put an observer in its place. It must not throw.
inline void (*ShowWarningBox)(const char* caption, const char* text) = ShowSystemWarningBox;

}  // namespace tovrin
