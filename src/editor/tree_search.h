#pragma once
// The search field over the editor's object tree: an object shows when its name holds the text
// (in any case), or when something below it does, so the way down to a match stays open.
#include <string_view>

#include "editor/scene_document.h"

namespace fl::editor {

// True for every object when `text` is empty.
bool shows_in_search(const Json& object, std::string_view text);
// The object's own name holds the text (the match itself, not only the way to it).
bool matches_search(const Json& object, std::string_view text);

}  // namespace fl::editor
