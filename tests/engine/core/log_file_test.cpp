// The log file and the other appended files stay small and say when each line came: a file that
// would pass its size moves aside (a few kept), every line in the log file starts with its time,
// and a very long line keeps only its start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/rotating_file.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
 protected:
  LogFileTest() {
    std::string pattern = (fs::temp_directory_path() / "fireline-log-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    root = pattern;
  }
  ~LogFileTest() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  static std::vector<std::string> lines_of(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  fs::path root;
};

TEST_F(LogFileTest, AFullFileMovesAsideAndOnlyAFewAreKept) {
  const fs::path file = root / "events.jsonl";
  {
    RotatingFile out(file, 100, 2);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(out.append("line " + std::to_string(i) + " of the run"));
  }
  for (const fs::path& kept : {file, fs::path(file.string() + ".1"), fs::path(file.string() + ".2")}) {
    ASSERT_TRUE(fs::exists(kept)) << kept;
    EXPECT_LE(fs::file_size(kept), 100u) << kept;
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_FALSE(fs::exists(file.string() + ".3"));
  // Oldest first, the kept files hold the run's last lines without a gap.
  std::vector<std::string> kept = lines_of(file.string() + ".2");
  for (auto& f : {file.string() + ".1", file.string()})
    for (auto& line : lines_of(f)) kept.push_back(line);
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(kept[i], "line " + std::to_string(40 - kept.size() + i) + " of the run");
}

TEST_F(LogFileTest, LogLinesCarryTheirTimeAndALongOneIsCut) {
  Log log;
  ASSERT_TRUE(log.attach_file((root / "fireline.log").string()));
  log.write("opened the menu");
  log.write("key binding " + std::string(100'000, 'x'));
  const auto file = lines_of(root / "fireline.log");
  ASSERT_EQ(file.size(), 2u);
  const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z opened the menu)");
  EXPECT_TRUE(std::regex_match(file[0], stamped)) << file[0];
  const std::string& cut = log.lines().back();
  EXPECT_EQ(cut.size(), Log::kMaxLineBytes + std::string("... (99012 more bytes)").size());
  EXPECT_TRUE(cut.ends_with("... (99012 more bytes)")) << cut.substr(cut.size() - 40);
  EXPECT_TRUE(file[1].ends_with(cut));
}

}  // namespace
}  // namespace fl
