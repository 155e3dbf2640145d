// A saved game that cannot be opened, told to a player with no terminal: a message window (here
// a stand-in, through the program's hook) names the file and what to do; the exit status stays 3.
#include "app/store_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace fl {
namespace {

struct Shown {
  std::string title, text;
};

class StoreErrorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    set_message_window([this](const std::string& title, const std::string& text) { shown.push_back({title, text}); });
  }
  void TearDown() override { set_message_window({}); }
  std::vector<Shown> shown;
  std::ostringstream err;
};

const StoreError kCorrupt("preference store '/home/player/.local/share/fireline/prefs.sqlite3' is corrupt (page 3); it was left as it is");

TEST_F(StoreErrorWindow, WithoutATerminalTheWindowNamesTheFileAndWhatToDo) {
  EXPECT_EQ(report_store_error(kCorrupt, true, err), 3);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Fireline cannot open its saved game");
  // A message window does not wrap: the text comes in lines a window can hold.
  std::istringstream lines(shown[0].text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 72u) << line;
  std::string text = shown[0].text;
  std::ranges::replace(text, '\n', ' ');
  EXPECT_NE(text.find("'/home/player/.local/share/fireline/prefs.sqlite3' is corrupt"), std::string::npos);
  EXPECT_NE(text.find("move the file somewhere safe"), std::string::npos);
  EXPECT_NE(text.find("close it"), std::string::npos) << "a second game holding the file";
  EXPECT_EQ(err.str(), std::string("fireline: ") + kCorrupt.what() + "\n") << "stderr says it as before";
}

TEST_F(StoreErrorWindow, OnATerminalOnlyStderrSaysIt) {
  EXPECT_EQ(report_store_error(kCorrupt, false, err), 3);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(err.str(), std::string("fireline: ") + kCorrupt.what() + "\n");
}

}  // namespace
}  // namespace fl
