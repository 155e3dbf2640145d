/*
 * Reads a scene file into memory under a size cap and turns its text into a JSON document under a
 * nesting cap. The text goes through the JSON library's event parser into NestingLimitedParser,
 * which passes each event on to the library's document builder and stops the parse by returning
 * false. The stop leaves either too_deep or an error with its offset behind, and parse_scene_json
 * makes one SceneError from that.
 */
#include "engine/data/scene_json.h"

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/scene_library.h"

namespace fl {

namespace {

// "line 3, column 14" for the byte at `offset` (counted from 1, as the JSON library counts).
std::string text_position(std::string_view text, std::size_t offset) {
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line, line_start = i + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - line_start);
}

// Where the list or object that goes one level too deep opens, outside strings.
std::size_t offset_too_deep(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxSceneNesting) return i + 1;
    } else if (c == ']' || c == '}') {
      // Cannot go below zero: this scan runs only after the parser stopped for depth, so the text
      // up to that point was well formed.
      --depth;
    }
  }
  return text.size();
}

// What an exception of the JSON library says, without its code and its own position.
std::string json_reason(std::string what) {
  if (what.rfind("[json.exception.", 0) == 0)
    if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
  if (what.rfind("parse error", 0) == 0)
    if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
  return what;
}

// The library's own document builder, with the nesting counted and the place of an error kept.
template <class Json>
class NestingLimitedParser {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
  explicit NestingLimitedParser(Json& root) : dom_(root, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(typename Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(typename Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(typename Json::number_float_t v, const typename Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(typename Json::string_t& v) { return dom_.string(v); }
  bool binary(typename Json::binary_t& v) { return dom_.binary(v); }
  bool key(typename Json::string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
  bool end_object() { return --depth_, dom_.end_object(); }
  bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
  bool end_array() { return --depth_, dom_.end_array(); }
  template <class Exception>
  bool parse_error(std::size_t offset, const std::string&, const Exception& e) {
    error_offset = offset;
    error = json_reason(e.what());
    return false;
  }

  bool too_deep = false;
  std::size_t error_offset = 0;
  std::string error;

 private:
  bool deeper() {
    // Level 256 passes and level 257 is refused. The false returned ends the parse, so too_deep
    // keeps its value for parse_scene_json.
    too_deep = ++depth_ > kMaxSceneNesting;
    return !too_deep;
  }
  Dom dom_;
  std::size_t depth_ = 0;
};

}  // namespace

std::optional<std::string> read_scene_file(const std::filesystem::path& file, const std::string& source) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  std::vector<char> chunk(1 << 16);
  // The last, short read fails but still delivers bytes, so gcount keeps the loop going. A file of
  // 100000 bytes comes as 65536 and then 34464; the next read yields 0 and ends it.
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxSceneFileBytes)
      throw SceneError(source + ": over " + std::to_string(kMaxSceneFileBytes >> 20) +
                       " MiB, more than a scene file may hold");
  }
  if (in.bad()) throw SceneError(source + ": could not be read");
  return text;
}

template <class Json>
Json parse_scene_json(std::string_view text, const std::string& source) {
  Json root;
  NestingLimitedParser<Json> parser(root);
  if (Json::sax_parse(text, &parser)) return root;
  if (parser.too_deep)
    throw SceneError(source + ": nested more than " + std::to_string(kMaxSceneNesting) + " deep at " +
                     text_position(text, offset_too_deep(text)) + " (lists and objects within one another)");
  throw SceneError(source + ": not valid JSON at " + text_position(text, parser.error_offset) + ": " + parser.error);
}

// The template's body stays in this source file, so each document type that callers use needs its
// line here or it will not link.
template nlohmann::json parse_scene_json<nlohmann::json>(std::string_view, const std::string&);
template nlohmann::ordered_json parse_scene_json<nlohmann::ordered_json>(std::string_view, const std::string&);

}  // namespace fl
