// The library's own list of the extensions that it serves. Every entry is forwarded to the picture registry, which is
// what chooses a class when a file is loaded.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "common/FlagSet.h"
#include "platform/graphics/Graphic.h"

namespace tovrin {

enum TFormatKind : std::uint8_t { fkAnimated, fkLayered, fkMultiImage, fkRaster, fkVector };
using TFormatKinds = FlagSet<TFormatKind>;

struct TClassEntry {
  const TGraphicClass* GraphicClass = nullptr;
  std::string Description;  // the last common description given for the class
  int Count = 0;            // of the extension entries that refer to this one
};

struct TExtensionEntry {
  std::string Extension;
  std::string Description;
  TFormatKinds Kinds;
  TClassEntry* ClassEntry = nullptr;
};

class TFileFormatList {
 public:
  TFileFormatList() = default;
  TFileFormatList(const TFileFormatList&) = delete;
  TFileFormatList& operator=(const TFileFormatList&) = delete;
  ~TFileFormatList() { Clear(); }

  const std::list<TClassEntry>& ClassList() const { return classList_; }
  const std::vector<TExtensionEntry>& ExtensionList() const { return extensionList_; }

  // An index into the list, or -1.
  int FindByExtension(std::string_view extension) const;
  int FindByClass(const TGraphicClass& graphicClass) const;

  // An empty extension is ignored; one that is in the list already raises EInvalidGraphic.
  void AddFormat(std::string_view extension, std::string_view commonDescription, std::string_view individualDescription,
                 TFormatKinds kinds, const TGraphicClass& graphicClass);

  // Removes one extension or, given an empty one, every extension of the class. The picture registry forgets a class
  // together with its last extension.
  void RemoveFormat(std::string_view extension, const TGraphicClass& graphicClass);

  void Clear();

 private:
  void RemoveExtension(std::size_t index);

  std::list<TClassEntry> classList_;
  std::vector<TExtensionEntry> extensionList_;
};

// The list that RegisterReaderFormats has filled, or null before it and after UnregisterReaderFormats.
const TFileFormatList* ReaderFormats();

}  // namespace tovrin
