/*
 * Compares, fills in and parses short texts without asking the locale. Both number parsers share a
 * helper that accepts a text only if the conversion uses all of it. They add their own rules for
 * signs and blanks around it.
 */
#include "platform/graphics/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/graphics/Exceptions.h"

namespace tovrin {
namespace {

char LowerCase(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }

// Nothing for an empty text, for a value out of the type's range, or for "12x", where the
// conversion stops before the end.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
  Number value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerCase(x) == LowerCase(y); });
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string text;
  for (const std::string_view argument : arguments) {
    // A missing place is npos, the largest value, so the minimum is the earlier place that exists.
    const std::size_t place = std::min(pattern.find("%s"), pattern.find("%d"));
    if (place == std::string_view::npos) break;
    text.append(pattern.substr(0, place)).append(argument);
    // The search goes on behind the place, so a "%s" inside an argument is not filled in. Surplus
    // arguments are dropped, and places left over stay as written.
    pattern.remove_prefix(place + 2);
  }
  return text.append(pattern);
}

int StrToInt(std::string_view text) {
  const std::optional<int> value = ParseWhole<int>(text);
  // The sign is looked for in the text because "-0" parses to plain 0.
  if (!value || text.starts_with('-')) throw EConvertError(Format("'%s' is not a valid integer value", {text}));
  return *value;
}

std::optional<float> TryStrToFloat(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  // from_chars takes a minus but no plus.
  if (text.starts_with('+')) text.remove_prefix(1);
  const std::optional<float> value = ParseWhole<float>(text);
  // from_chars also reads "inf" and "nan".
  return value && std::isfinite(*value) ? value : std::nullopt;
}

}  // namespace tovrin
