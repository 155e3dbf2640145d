#pragma once
// Replacing a whole file so that a crash, a kill or a full disk at any moment leaves either the
// old file or the new one whole, never a mix and never a stray copy for long.
#include <filesystem>
#include <string_view>

namespace fl {

// Writes `text` as the new contents of `file`: into a temporary file of a unique name beside it,
// flushed to disk, given the old file's mode, renamed over it, and the folder flushed. A link is
// written through (its target is replaced and the link stays). Temporary files that an earlier
// replace left behind (it was killed before its rename) are cleared first. Throws
// std::filesystem::filesystem_error naming the file; the old file is then as it was.
void replace_file(const std::filesystem::path& file, std::string_view text);

}  // namespace fl
