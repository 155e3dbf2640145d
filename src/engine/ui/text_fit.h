#pragma once
// The font size a text is drawn at so that it fits its box: no word wider than the box (a word
// is never broken) and the wrapped lines no taller than it. Sizes step down by a tenth; the
// smallest size is kept even when it still does not fit.
#include <functional>
#include <string>
#include <vector>

namespace fl {

inline constexpr int kSmallestTextSize = 8;

// `widest_word(size)` and `wrapped_height(size)` measure the text at a font size in pixels.
int fit_text_size(int size, int box_width, int box_height, const std::function<int(int)>& widest_word,
                  const std::function<int(int)>& wrapped_height);

// The text's words: split at spaces and line breaks.
std::vector<std::string> words_of(const std::string& text);

}  // namespace fl
