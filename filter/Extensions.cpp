/*
 * Points the registry's extension entries at this filter on registration and takes them back on
 * removal, each through a key made by KeyOf.
 */
#include "filter/Extensions.h"

#include "filter/ImageFilter.h"
#include "platform/directshow/Registry.h"

namespace tovrin {
namespace {

constexpr std::array RestoredExtensions{L"bmp", L"jpe", L"jpg", L"jpeg", L"tga"};
constexpr const wchar_t* StockSourceClassId = L"{7DF62B50-6843-11D2-9EEB-006008039E37}";
constexpr const wchar_t* SourceFilter = L"Source Filter";

TRegistryKey KeyOf(const wchar_t* extension) {
  return TRegistryKey(std::wstring(L"Media Type\\Extensions\\.") + extension);
}

}  // namespace

void ClaimExtensions() {
  for (const wchar_t* extension : SourceExtensions) KeyOf(extension).Write(SourceFilter, GuidText(ImageSourceClassId));
}

void ReleaseExtensions() {
  for (const wchar_t* extension : SourceExtensions) {
    const TRegistryKey key = KeyOf(extension);
    // Another filter may have claimed the extension since; its entry stays.
    if (!key.Holds(SourceFilter, ImageSourceClassId)) continue;
    key.DeleteValue(SourceFilter);
    key.DeleteIfEmpty();
  }
  // Runs after the loop above, so the values just deleted count as missing here. An entry that
  // another filter holds is not overwritten.
  for (const wchar_t* extension : RestoredExtensions)
    if (const TRegistryKey key = KeyOf(extension); !key.HasValue(SourceFilter))
      key.Write(SourceFilter, StockSourceClassId);
}

}  // namespace tovrin
