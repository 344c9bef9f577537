#pragma once

#include <gmock/gmock.h>

#include <string>

namespace tovrin::test {

// Matches a callable that raises this class with exactly this message.
template <class Error>
auto Raises(const std::string& message) {
  return testing::ThrowsMessage<Error>(testing::StrEq(message));
}

}  // namespace tovrin::test
