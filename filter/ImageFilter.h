// The source filter that plays a still image.
#pragma once

#include <string>

#include "filter/ImagePin.h"

namespace tovrin {

// {5E0A7C21-93B4-4F6D-8A12-3C7D9E4B6F08}
inline constexpr CLSID ImageSourceClassId{0x5E0A7C21, 0x93B4, 0x4F6D, {0x8A, 0x12, 0x3C, 0x7D, 0x9E, 0x4B, 0x6F, 0x08}};

extern const TBCFilterTemplate ImageSourceTemplate;

// Load and GetCurFile may be called in any state, but one at a time.
class TBCImageSource final : public TBCImplements<TBCSource, IFileSourceFilter> {
 public:
  static TBCUnknown* CreateFromFactory(const TBCFilterTemplate& filterTemplate, IUnknown* controller);

  // A load that fails answers E_FAIL and changes nothing. Neither method uses the media type.
  STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) override;

 private:
  TBCImageSource(const TBCFilterTemplate& filterTemplate, IUnknown* controller);
  ~TBCImageSource() override;

  IUnknown* FindInterface(REFIID id) override;

  TBCImageSourcePin Pin{*this};
  std::wstring FileName;
};

}  // namespace tovrin
