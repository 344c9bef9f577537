/*
 * Creates, copies, frees and compares media types whose structure and format block live in COM
 * task memory. NewMediaType gives an empty structure for CopyMediaType to fill, and the deleter
 * frees both with their reference. IsPartial and MatchesPartial take a null GUID as a wildcard.
 */
#include "platform/directshow/MediaType.h"

#include <cstring>

namespace tovrin {

void TBCMediaTypeDeleter::operator()(AM_MEDIA_TYPE* type) const {
  if (type->cbFormat != 0) CoTaskMemFree(type->pbFormat);
  if (type->pUnk != nullptr) type->pUnk->Release();
  CoTaskMemFree(type);
}

TBCMediaType NewMediaType() {
  TBCMediaType type(static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE))));
  if (type) *type = {};
  return type;
}

HRESULT CopyMediaType(const AM_MEDIA_TYPE& source, AM_MEDIA_TYPE& target) {
  // The target must own nothing beforehand, as its old pointers are overwritten, not freed. It
  // stays empty if the format block cannot be allocated.
  target = {};
  BYTE* format = nullptr;
  if (source.cbFormat != 0 && source.pbFormat != nullptr) {
    format = static_cast<BYTE*>(CoTaskMemAlloc(source.cbFormat));
    if (format == nullptr) return E_OUTOFMEMORY;
    std::memcpy(format, source.pbFormat, source.cbFormat);
  }
  target = source;
  // The assignment brought over the source's pointers; the copy needs its own block and its own
  // reference.
  target.pbFormat = format;
  target.pUnk = Referenced(source.pUnk);
  return S_OK;
}

bool IsPartial(const AM_MEDIA_TYPE& type) {
  return type.majortype == GUID_NULL || type.subtype == GUID_NULL || type.formattype == GUID_NULL;
}

bool MatchesPartial(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& partial) {
  const auto matches = [&](GUID AM_MEDIA_TYPE::*field) {
    return partial.*field == GUID_NULL || partial.*field == type.*field;
  };
  return matches(&AM_MEDIA_TYPE::majortype) && matches(&AM_MEDIA_TYPE::subtype) && matches(&AM_MEDIA_TYPE::formattype);
}

}  // namespace tovrin
