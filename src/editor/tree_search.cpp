/*
 * Tests an object's name for a text, ignoring case, and repeats the test down through its children
 * until one matches.
 */
#include "editor/tree_search.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace fl::editor {

bool matches_search(const Json& object, std::string_view text) {
  if (text.empty()) return true;
  const std::string name = object.value("name", "");
  // tolower is undefined for most negative values, which a plain char may hold, hence the casts.
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  return std::search(name.begin(), name.end(), text.begin(), text.end(), same) != name.end();
}

bool shows_in_search(const Json& object, std::string_view text) {
  if (matches_search(object, text)) return true;
  if (!object.contains("children")) return false;
  const Json& children = object.at("children");
  // One match at any depth is enough, so the parents of a hit pass too.
  return std::any_of(children.begin(), children.end(), [&](const Json& c) { return shows_in_search(c, text); });
}

}  // namespace fl::editor
