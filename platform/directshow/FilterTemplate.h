// How a class of filters is described to COM and to the filter mapper.
#pragma once

#include <span>

#include "platform/directshow/Unknown.h"

namespace tovrin {

struct TBCFilterTemplate {
  // A new filter with no reference yet. `controller` is the aggregating object, or null. May throw.
  TBCUnknown* (*CreateFromFactory)(const TBCFilterTemplate& filterTemplate, IUnknown* controller);
  const wchar_t* Name;
  const CLSID& ClassId;
  const CLSID& Category;
  DWORD Merit;
  std::span<const REGFILTERPINS> Pins;
};

}  // namespace tovrin
