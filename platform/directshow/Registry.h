// Keys and text values under HKEY_CLASSES_ROOT. A null name stands for a key's default value.
#pragma once

#include <string>
#include <utility>

#include "platform/directshow/Com.h"

namespace tovrin {

// In braces, with upper-case digits.
std::wstring GuidText(REFGUID id);

class TRegistryKey {
 public:
  explicit TRegistryKey(std::wstring path) : Path(std::move(path)) {}

  TRegistryKey Subkey(const wchar_t* name) const { return TRegistryKey(Path + L'\\' + name); }

  // Whether the value is there and, in any case of its digits, names this identifier.
  bool Holds(const wchar_t* name, REFGUID id) const;
  bool HasValue(const wchar_t* name) const;

  // Creates the key if need be, and answers whether the value was written.
  bool Write(const wchar_t* name, const std::wstring& text) const;

  void DeleteValue(const wchar_t* name) const;
  // Only if it has neither values nor subkeys.
  void DeleteIfEmpty() const;
  // With everything in it.
  void Delete() const;

 private:
  std::wstring Path;
};

}  // namespace tovrin
