// The exceptions of the picture layer. Each carries a message and nothing else.
#pragma once

#include <stdexcept>

namespace tovrin {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

class EReadError : public Exception {
 public:
  EReadError() : Exception("Stream read error") {}
};

class EWriteError : public Exception {
 public:
  EWriteError() : Exception("Stream write error") {}
};

// Ends an operation that has nothing to tell the user.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

}  // namespace tovrin
