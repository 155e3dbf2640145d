/*
 * Shrinks a font size until the caller's measurements fit a box, and splits text into words.
 */
#include "engine/ui/text_fit.h"

#include <algorithm>

namespace fl {

int fit_text_size(int size, int box_width, int box_height, const std::function<int(int)>& widest_word,
                  const std::function<int(int)>& wrapped_height) {
  // Integer division rounds down, so 24 steps to 21, 18, 16 and on; a size already at the minimum
  // is returned unmeasured.
  while (size > kSmallestTextSize && (widest_word(size) > box_width || wrapped_height(size) > box_height))
    size = std::max(kSmallestTextSize, size * 9 / 10);
  return size;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no guaranteed content, so it is cleared before reuse.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace fl
