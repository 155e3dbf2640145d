#pragma once
// Reading a scene file's JSON, for every reader of scene files (the game, `validate`, the editor):
// a file over kMaxSceneFileBytes or a document nested deeper than kMaxSceneNesting is refused, and
// every failure (a syntax error, a number beyond a double) is a SceneError naming the file and
// the line and column.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace fl {

// Generous for real levels: the largest shipped scene has a quarter of a megabyte and nests 16.
inline constexpr std::uintmax_t kMaxSceneFileBytes = std::uintmax_t{64} << 20;
inline constexpr std::size_t kMaxSceneNesting = 256;  // lists and objects within one another

// The text of a scene file, or nothing when it cannot be opened; SceneError when it is over the
// size limit or a read fails. `source` names the file in messages.
std::optional<std::string> read_scene_file(const std::filesystem::path& file, const std::string& source);

// `text` as JSON (nlohmann::json or nlohmann::ordered_json); SceneError otherwise.
template <class Json>
Json parse_scene_json(std::string_view text, const std::string& source);

}  // namespace fl
