/*
 * Enters filters into DirectShow's directory and takes them out. The constructor asks for the
 * older mapper only if the newer one cannot be created, so at most one pointer is set, and the
 * other methods choose by it. Register removes an earlier entry and then writes a single record
 * through IFilterMapper2, or the filter, its pins and their types one after another through
 * IFilterMapper.
 */
#include "platform/directshow/FilterMapper.h"

namespace tovrin {
namespace {

HRESULT RegisterWith(IFilterMapper2& mapper, const TBCFilterTemplate& filter) {
  REGFILTER2 record{};
  record.dwVersion = 1;
  record.dwMerit = filter.Merit;
  record.cPins = static_cast<ULONG>(filter.Pins.size());
  record.rgPins = filter.Pins.data();
  return mapper.RegisterFilter(filter.ClassId, filter.Name, nullptr, &filter.Category, nullptr, &record);
}

HRESULT RegisterPin(IFilterMapper& mapper, REFCLSID classId, const REGFILTERPINS& pin) {
  // The older interface takes the connecting class by reference, so a null pointer has to become
  // GUID_NULL.
  HRESULT result = mapper.RegisterPin(classId, pin.strName, pin.bRendered, pin.bOutput, pin.bZero, pin.bMany,
                                      pin.clsConnectsToFilter != nullptr ? *pin.clsConnectsToFilter : GUID_NULL,
                                      pin.strConnectsToPin);
  // After a failure the remaining types are passed over, and that failure is the answer.
  for (const REGPINTYPES& type : std::span(pin.lpMediaType, pin.nMediaTypes))
    if (SUCCEEDED(result))
      result = mapper.RegisterPinType(classId, pin.strName, *type.clsMajorType, *type.clsMinorType);
  return result;
}

HRESULT RegisterWith(IFilterMapper& mapper, const TBCFilterTemplate& filter) {
  HRESULT result = mapper.RegisterFilter(filter.ClassId, filter.Name, filter.Merit);
  for (const REGFILTERPINS& pin : filter.Pins)
    if (SUCCEEDED(result)) result = RegisterPin(mapper, filter.ClassId, pin);
  return result;
}

}  // namespace

TBCFilterMapper::TBCFilterMapper() {
  if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&Current))))
    CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&Legacy));
}

HRESULT TBCFilterMapper::Register(const TBCFilterTemplate& filter) const {
  if (!Exists()) return E_FAIL;
  // The answer is ignored, since this fails for a filter that has no entry yet.
  Unregister(filter);
  return Current ? RegisterWith(*Current.Get(), filter) : RegisterWith(*Legacy.Get(), filter);
}

HRESULT TBCFilterMapper::Unregister(const TBCFilterTemplate& filter) const {
  if (!Exists()) return E_FAIL;
  return Current ? Current->UnregisterFilter(&filter.Category, nullptr, filter.ClassId)
                 : Legacy->UnregisterFilter(filter.ClassId);
}

}  // namespace tovrin
