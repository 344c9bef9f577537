/*
 * Gives the pin its COM face. The class factory creates the filter through the template, Load
 * passes a file to the pin, and GetCurFile hands back its name. The name changes only after the
 * pin has adopted the picture, so the two agree.
 */
#include "filter/ImageFilter.h"

namespace tovrin {
namespace {

constexpr REGPINTYPES AnyVideo{&MEDIATYPE_Video, &GUID_NULL};

wchar_t RegisteredPinName[] = L"Output";  // the record wants it writable

constexpr REGFILTERPINS PinRegistration{
    .strName = RegisteredPinName, .bOutput = AllBitsSet, .nMediaTypes = 1, .lpMediaType = &AnyVideo};

}  // namespace

// With this merit the graph builder does not try the filter when it searches by media type; the
// extension entries lead to it.
constinit const TBCFilterTemplate ImageSourceTemplate{
    .CreateFromFactory = &TBCImageSource::CreateFromFactory,
    .Name = L"Tovrin-Image Source",
    .ClassId = ImageSourceClassId,
    .Category = CLSID_LegacyAmFilterCategory,
    .Merit = MERIT_DO_NOT_USE,
    .Pins = {&PinRegistration, 1},
};

TBCUnknown* TBCImageSource::CreateFromFactory(const TBCFilterTemplate& filterTemplate, IUnknown* controller) {
  return new TBCImageSource(filterTemplate, controller);
}

TBCImageSource::TBCImageSource(const TBCFilterTemplate& filterTemplate, IUnknown* controller)
    : TBCImplements(filterTemplate, controller) {}

// Streaming has to end here, while Pin still exists: members are destroyed after this body.
TBCImageSource::~TBCImageSource() { TBCSource::Stop(); }

IUnknown* TBCImageSource::FindInterface(REFIID id) {
  return id == IID_IFileSourceFilter ? static_cast<IFileSourceFilter*>(this) : TBCSource::FindInterface(id);
}

HRESULT TBCImageSource::Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* /*type*/) {
  if (fileName == nullptr || GetFileAttributesW(fileName) == INVALID_FILE_ATTRIBUTES) return E_FAIL;
  try {
    std::wstring name = fileName;  // first, because nothing may fail once the picture has changed
    if (!Pin.LoadImageFile(name)) return E_FAIL;
    // A swap cannot throw, so the load is complete once the pin has accepted the picture.
    FileName.swap(name);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
}

HRESULT TBCImageSource::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* /*type*/) {
  if (fileName == nullptr) return E_POINTER;
  *fileName = nullptr;
  return FileName.empty() ? E_FAIL : HandOutText(FileName, fileName);
}

}  // namespace tovrin
