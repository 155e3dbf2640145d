#pragma once
// Instruction texts are typed out one character at a time. Texts are UTF-8, so a step takes a
// whole character, never half of one.
#include <cstddef>
#include <string>

namespace typewriter {

inline bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Number of characters in `text`.
inline std::size_t length(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += is_continuation(c) ? 0 : 1;
  return n;
}

// The first `count` characters of `text`.
inline std::string prefix(const std::string& text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size(); ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[i])) && seen++ == count) break;
  }
  return text.substr(0, i);
}

}  // namespace typewriter
