/*
 * Keeps one entry for each extension and one for each graphic class, which counts the extensions
 * that point to it. AddFormat makes the class entry on first use and passes the extension on to
 * TPicture. When the count falls to 0, RemoveExtension drops the class here and in TPicture.
 * Extension entries hold plain pointers to class entries, so the classes live in a std::list,
 * whose elements stay in place as others come and go.
 */
#include "readers/FileFormatList.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/Text.h"
#include "readers/Rastrel.h"

namespace tovrin {
namespace {

template <class List, class Predicate>
int IndexWhere(const List& list, Predicate matches) {
  const auto found = std::find_if(list.begin(), list.end(), matches);
  return found != list.end() ? static_cast<int>(std::distance(list.begin(), found)) : -1;
}

}  // namespace

int TFileFormatList::FindByExtension(std::string_view extension) const {
  return IndexWhere(extensionList_, [&](const TExtensionEntry& entry) { return SameText(entry.Extension, extension); });
}

int TFileFormatList::FindByClass(const TGraphicClass& graphicClass) const {
  return IndexWhere(classList_, [&](const TClassEntry& entry) { return entry.GraphicClass == &graphicClass; });
}

void TFileFormatList::AddFormat(std::string_view extension, std::string_view commonDescription,
                                std::string_view individualDescription, TFormatKinds kinds,
                                const TGraphicClass& graphicClass) {
  if (extension.empty()) return;
  // Tested before either list is touched, so a refused duplicate changes nothing.
  if (FindByExtension(extension) >= 0) RaiseInvalidGraphicFmt(GraphicStrings::RegisteredTwice, {extension});

  if (FindByClass(graphicClass) < 0) classList_.push_back({&graphicClass});
  TClassEntry& classEntry = *std::next(classList_.begin(), FindByClass(graphicClass));
  // An empty common description leaves the one from an earlier call in force.
  if (!commonDescription.empty()) classEntry.Description = commonDescription;
  extensionList_.push_back({std::string(extension), std::string(individualDescription), kinds, &classEntry});
  ++classEntry.Count;

  TPicture::RegisterFileFormat(
      extension, individualDescription.empty() ? classEntry.Description : individualDescription, graphicClass);
}

void TFileFormatList::RemoveFormat(std::string_view extension, const TGraphicClass& graphicClass) {
  if (extension.empty()) {
    // Runs backwards because erasing an entry shifts those behind it, which have been visited by
    // then.
    for (std::size_t i = extensionList_.size(); i-- > 0;)
      if (extensionList_[i].ClassEntry->GraphicClass == &graphicClass) RemoveExtension(i);
  } else if (const int index = FindByExtension(extension); index >= 0) {
    RemoveExtension(index);
  }
}

void TFileFormatList::Clear() {
  for (const TClassEntry& entry : classList_) TPicture::UnregisterGraphicClass(*entry.GraphicClass);
  classList_.clear();
  extensionList_.clear();
}

void TFileFormatList::RemoveExtension(std::size_t index) {
  // Taken before the erase, which destroys the extension entry but not the class entry it points
  // to.
  TClassEntry& classEntry = *extensionList_[index].ClassEntry;
  extensionList_.erase(extensionList_.begin() + static_cast<std::ptrdiff_t>(index));
  if (--classEntry.Count > 0) return;
  // Has to come before remove_if, which destroys the entry that classEntry refers to.
  TPicture::UnregisterGraphicClass(*classEntry.GraphicClass);
  classList_.remove_if([](const TClassEntry& entry) { return entry.Count == 0; });
}

}  // namespace tovrin
