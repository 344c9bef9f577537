/*
 * Writes the warning to standard error, with the caption before the text.
 */
#include "platform/graphics/WarningBox.h"

#include <cstdio>

namespace tovrin {

void ShowSystemWarningBox(const char* caption, const char* text) { std::fprintf(stderr, "%s: %s\n", caption, text); }

}  // namespace tovrin
