// Ownership and comparison of media types.
#pragma once

#include <memory>

#include "platform/directshow/Com.h"

namespace tovrin {

struct TBCMediaTypeDeleter {
  void operator()(AM_MEDIA_TYPE* type) const;
};

// A type in COM's memory, as enumerators and samples hand it out, with its format block.
using TBCMediaType = std::unique_ptr<AM_MEDIA_TYPE, TBCMediaTypeDeleter>;

// All zeros; null if there is no memory.
TBCMediaType NewMediaType();

// Overwrites `target`, which then has a format block of its own. A failure leaves it all zeros.
HRESULT CopyMediaType(const AM_MEDIA_TYPE& source, AM_MEDIA_TYPE& target);

// A partial type leaves its major type, subtype or format type open, as GUID_NULL.
bool IsPartial(const AM_MEDIA_TYPE& type);
bool MatchesPartial(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& partial);

}  // namespace tovrin
