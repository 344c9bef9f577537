#include "platform/directshow/Registry.h"

namespace tovrin {
namespace {

constexpr int GuidTextSize = 39;  // with the terminator

}  // namespace

std::wstring GuidText(REFGUID id) {
  wchar_t text[GuidTextSize];
  StringFromGUID2(id, text, GuidTextSize);
  return text;
}

bool TRegistryKey::Holds(const wchar_t* name, REFGUID id) const {
  wchar_t text[GuidTextSize + 1];
  DWORD size = sizeof text;
  return RegGetValueW(HKEY_CLASSES_ROOT, Path.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) == ERROR_SUCCESS &&
         _wcsicmp(text, GuidText(id).c_str()) == 0;
}

bool TRegistryKey::HasValue(const wchar_t* name) const {
  return RegGetValueW(HKEY_CLASSES_ROOT, Path.c_str(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool TRegistryKey::Write(const wchar_t* name, const std::wstring& text) const {
  const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return RegSetKeyValueW(HKEY_CLASSES_ROOT, Path.c_str(), name, REG_SZ, text.c_str(), size) == ERROR_SUCCESS;
}

void TRegistryKey::DeleteValue(const wchar_t* name) const { RegDeleteKeyValueW(HKEY_CLASSES_ROOT, Path.c_str(), name); }

void TRegistryKey::DeleteIfEmpty() const {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, Path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
  DWORD subkeys = 0, values = 0;
  const LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                          nullptr, nullptr, nullptr);
  RegCloseKey(key);
  if (status == ERROR_SUCCESS && subkeys == 0 && values == 0) RegDeleteKeyW(HKEY_CLASSES_ROOT, Path.c_str());
}

void TRegistryKey::Delete() const { RegDeleteTreeW(HKEY_CLASSES_ROOT, Path.c_str()); }

}  // namespace tovrin
