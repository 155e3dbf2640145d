/*
 * Checks that a preference write which fails while frames are running comes out of the application
 * as a StoreError, and that Log drops its oldest lines once it is full. For the first, a component
 * saves a preference from a frame hook or from a routine while a second SQLite connection holds
 * the same database locked. The order of the steps matters: the store is opened and the scene
 * started before the lock is taken, so the failing write is one made inside run_for.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/app/application.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// Saves a choice every frame, in a hook or in a routine, as the menu's selectors do.
class ChoiceSaver : public Component {
 public:
  bool in_routine = false;
  static void describe(TypeBuilder<ChoiceSaver>& t) {
    t.field("in_routine", &ChoiceSaver::in_routine);
    t.op("SaveLater", &ChoiceSaver::SaveLater);
  }
  Routine SaveLater() {
    // The wait moves the save to a later resume of the routine, well inside the 0.5 s the test
    // runs, so the error must travel out of a resumed coroutine and not out of the hook that
    // called it.
    co_await wait(0.1);
    save();
  }

 protected:
  void on_first_frame() override {
    if (in_routine) call("SaveLater");
  }
  void on_frame() override {
    if (!in_routine) save();
  }

 private:
  void save() { Application::current().prefs().set_int("SelectMode", 2); }
};
FL_REGISTER_COMPONENT(ChoiceSaver)

// A failed write during play stops the run with the store's message; it is never logged as a
// passing frame while the player's choice goes unsaved.
class StoreFailureTest : public ::testing::TestWithParam<bool> {
 protected:
  StoreFailureTest() {
    // mkdtemp replaces the X's in place, so it needs a writable string; each test instance gets a
    // folder and database of its own.
    std::string pattern = (fs::temp_directory_path() / "fireline-locked-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    dir_ = pattern;
  }
  ~StoreFailureTest() override {
    if (other_) sqlite3_close(other_);
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    fs::remove_all(dir_, ignored);
  }
  void lock_from_another_connection() {
    ASSERT_EQ(sqlite3_open((dir_ / "prefs.sqlite3").c_str(), &other_), SQLITE_OK);
    // The transaction is never ended, so the lock lasts until the destructor closes this
    // connection.
    ASSERT_EQ(sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  fs::path dir_;
  sqlite3* other_ = nullptr;
};

TEST_P(StoreFailureTest, AWriteThatFailsInPlayStopsTheFrameNamingTheFileAndTheKey) {
  AppConfig config;
  config.store = PreferenceStore::open(dir_ / "prefs.sqlite3");
  Application app(std::move(config));
  app.scenes().library().add_inline(
      "Menu", std::string(R"({"objects": [{"name": "Selector", "components": [{"type": "ChoiceSaver", "in_routine": )") +
                  (GetParam() ? "true" : "false") + "}]}]}");
  app.start("Menu");
  lock_from_another_connection();
  try {
    app.run_for(0.5);
    FAIL() << "the frame went on after a failed write";
  } catch (const StoreError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find((dir_ / "prefs.sqlite3").string()), std::string::npos) << message;
    EXPECT_NE(message.find("\"SelectMode\""), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(HookAndRoutine, StoreFailureTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InARoutine" : "InAHook"; });

TEST(Log, KeepsABoundedWindowOfTheLatestLines) {
  Log log;
  for (std::size_t i = 0; i < Log::kKeptLines + 10; ++i) log.write("line " + std::to_string(i));
  EXPECT_EQ(log.lines().size(), Log::kKeptLines);
  EXPECT_EQ(log.lines().front(), "line 10");
  EXPECT_TRUE(log.contains("line " + std::to_string(Log::kKeptLines + 9)));
}

}  // namespace
}  // namespace fl
