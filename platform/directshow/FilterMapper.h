// DirectShow's directory of filters, through IFilterMapper2 or, where that is missing, IFilterMapper.
#pragma once

#include "platform/directshow/FilterTemplate.h"

namespace tovrin {

class TBCFilterMapper {
 public:
  TBCFilterMapper();

  bool Exists() const { return Current || Legacy; }

  // Replaces any earlier entry.
  HRESULT Register(const TBCFilterTemplate& filter) const;
  // Fails if the mapper does not know the filter.
  HRESULT Unregister(const TBCFilterTemplate& filter) const;

 private:
  TBCApartment Apartment;
  ComPtr<IFilterMapper2> Current;
  ComPtr<IFilterMapper> Legacy;
};

}  // namespace tovrin
