// Text routines that know ASCII only and take no notice of the host's locale.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// Equality without regard to case.
bool SameText(std::string_view a, std::string_view b);

// Puts the arguments in the places of the pattern's "%s" and "%d", in order.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// The value of a text of decimal digits. Anything else raises EConvertError.
int StrToInt(std::string_view text);

// The value of a finite real number, written with a full stop and perhaps between blanks.
std::optional<float> TryStrToFloat(std::string_view text);

}  // namespace tovrin
