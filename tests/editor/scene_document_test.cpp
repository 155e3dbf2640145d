#include "editor/scene_document.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_library.h"

namespace fl::editor {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A mission scene copied into a folder of its own; templates still come from the shipped scenes.
class SceneDocumentTest : public ::testing::Test {
 protected:
  // The process id and test name give each test its own folder, so tests can run side by side. The
  // copy lies in the library's first folder and the shipped scenes are added after it, so Mode1 is
  // opened from and saved to the copy while the templates are still found.
  SceneDocumentTest()
      : dir(fs::temp_directory_path() / ("fireline_editor_" + std::to_string(getpid()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        library(dir) {
    fs::create_directories(dir);
    fs::copy_file(shipped / "Mode1.json", dir / "Mode1.json", fs::copy_options::overwrite_existing);
    library.add_folder(shipped);
  }
  ~SceneDocumentTest() override { fs::remove_all(dir); }

  // Builds the scene from the saved file, so unsaved edits do not show. The first part of the path
  // picks the root and the rest is looked up below it: "Levels/Level1/Layout/Sandbags2" becomes
  // root "Levels" and child "Level1/Layout/Sandbags2". The result is null if no root has that
  // name. It belongs to roots, so the next call replaces the objects and an earlier pointer must
  // not be used after it.
  SceneObject* built(const std::string& path) {
    roots = library.build("Mode1");
    auto parts = split_path(path);
    for (auto& r : roots)
      if (r->name == parts.front())
        return parts.size() == 1 ? r.get() : r->find_child(path.substr(parts.front().size() + 1));
    return nullptr;
  }

  // Members are initialized in this order: the constructor needs dir before it can make library,
  // and its body uses shipped.
  const fs::path shipped = fs::path(FIRELINE_SOURCE_DIR) / "scenes";
  fs::path dir;
  SceneLibrary library;
  std::vector<std::shared_ptr<SceneObject>> roots;
};

const std::string kLevel = "Levels/Level1";
const std::string kCrate = "Levels/Level1/Layout/Sandbags2";

// The shipped scenes are written by the editor: saving one unchanged gives the same bytes.
TEST_F(SceneDocumentTest, SavingAnUnchangedSceneWritesTheFileAsItWas) {
  // A library of its own, without the temporary copy, so that the names and files are the shipped
  // ones.
  SceneLibrary shipped_library(shipped);
  for (auto& name : shipped_library.scene_names()) {
    SCOPED_TRACE(name);
    auto doc = SceneDocument::open(shipped_library, name);
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(doc.text(), read_text(shipped / (name + ".json")));
  }
}

TEST_F(SceneDocumentTest, AMoveAndAFieldEditSaveAsASmallDiffThatLoadsIdentically) {
  auto doc = SceneDocument::open(library, "Mode1");
  doc.set_position(kCrate, {-35.5f, 0.5f, -30});
  doc.set_field(kLevel, "soldiers_waves", "next_wave", Json::array({5, 4}));
  ASSERT_TRUE(doc.modified());
  doc.save();
  EXPECT_FALSE(doc.modified());

  // Only the changed numbers differ from the shipped file.
  std::istringstream before(read_text(shipped / "Mode1.json")), after(read_text(dir / "Mode1.json"));
  std::string a, b;
  std::vector<std::string> changed;
  auto trimmed = [](const std::string& line) { return line.substr(line.find_first_not_of(' ')); };
  while (std::getline(before, a) && std::getline(after, b))
    if (a != b) changed.push_back(trimmed(a) + " -> " + trimmed(b));
  EXPECT_EQ(changed, (std::vector<std::string>{"6, -> 5,", "7, -> -35.5,", "-13 -> -30"}));
  EXPECT_FALSE(std::getline(before, a) || std::getline(after, b));

  SceneObject* crate = built(kCrate);
  ASSERT_NE(crate, nullptr);
  EXPECT_FLOAT_EQ(crate->transform.local_position.x, -35.5f);
  EXPECT_FLOAT_EQ(crate->transform.local_position.z, -30);
  EXPECT_EQ(SceneDocument::open(library, "Mode1").json(), doc.json());
}

TEST_F(SceneDocumentTest, EveryEditUndoesAndRedoes) {
  auto doc = SceneDocument::open(library, "Mode1");
  // This is a copy, not a reference, so it keeps the starting state while the document changes.
  const Json original = doc.json();
  doc.set_position(kCrate, {1, 2, 3});
  doc.set_rotation(kCrate, {0, 45, 0});
  doc.set_scale(kCrate, {2, 2, 2});
  const std::string copy = doc.duplicate(kCrate);
  // The copy stays beside its original and gets a free number in place of the 2.
  EXPECT_EQ(copy, "Levels/Level1/Layout/Sandbags4");
  // Moving an object changes its path, so later edits must use the returned one. The name is kept
  // here.
  const std::string moved = doc.reparent(copy, "Map");
  EXPECT_EQ(moved, "Map/Sandbags4");
  doc.remove("Levels/Level1/Layout/Sandbags1");
  doc.set_field(kLevel, "soldiers_waves", "i_score", 250);
  const Json edited = doc.json();
  EXPECT_EQ(doc.object(moved)->at("rotation"), Json::array({0, 45, 0}));

  while (doc.can_undo()) doc.undo();
  EXPECT_EQ(doc.json(), original);
  // Undoing back to the opened state counts as unmodified, not merely as edited and reversed.
  EXPECT_FALSE(doc.modified());
  while (doc.can_redo()) doc.redo();
  EXPECT_EQ(doc.json(), edited);

  // Everything has just been redone, so one undo is needed first to have something that the next
  // edit can drop.
  doc.undo();
  doc.set_position(kCrate, {0, 0, 0});  // a new edit after an undo drops what could be redone
  EXPECT_FALSE(doc.can_redo());
}

TEST_F(SceneDocumentTest, TemplatesAddObjectsTheSceneBuilds) {
  auto doc = SceneDocument::open(library, "Mode1");
  std::vector<std::string> added;
  for (auto& t : object_templates()) {
    SCOPED_TRACE(t.label);
    // The two numbers are x and z; the height comes from the template. The name is chosen by add,
    // so the returned path is kept to look the object up.
    added.push_back(doc.add("LevelContent/Level1Content", place(t, library, 3, 4)));
    ASSERT_NE(doc.object(added.back()), nullptr);
  }
  // A piece stands at the height its template gives, and is the template's whole object.
  doc.save();
  SceneObject* drum = built("LevelContent/Level1Content/Drum1");
  ASSERT_NE(drum, nullptr);
  EXPECT_FLOAT_EQ(drum->transform.local_position.y, 0.45f);
  EXPECT_FLOAT_EQ(drum->transform.local_position.z, 4);
  EXPECT_NE(drum->find_child("Marker"), nullptr);
  // A template whose file does not exist fails in place, before anything is added to the document.
  EXPECT_THROW(place(ObjectTemplate{"gone", "templates/pieces/none.json", "Gone1"}, library, 0, 0), SceneError);

  // A soldier from its template is edited through the template's override.
  const std::string soldier =
      doc.add("LevelContent/Level1Content/Wave0", place(*find_object_template("soldier"), library, 0, 0));
  doc.set_field(soldier, "EnemyDamage", "hit_points", 300);
  doc.save();
  SceneObject* built_soldier = built(soldier);
  ASSERT_NE(built_soldier, nullptr);
  EXPECT_FLOAT_EQ(built_soldier->transform.local_position.x, 0);
  // An edit to a templated object is stored only as a difference: object path within the template,
  // with "." for the object itself, then component, then field.
  EXPECT_EQ(doc.object(soldier)->at("override").at(".").at("EnemyDamage").at("hit_points"), 300);
  // The pointer is to the value the document itself states, and null means that it states none.
  // Callers must therefore check it before reading.
  ASSERT_NE(doc.field(soldier, "EnemyDamage", "hit_points"), nullptr);
  EXPECT_EQ(*doc.field(soldier, "EnemyDamage", "hit_points"), 300);
  EXPECT_EQ(doc.field(soldier, "EnemyDamage", "fall_time"), nullptr);  // as the template has it
  EXPECT_EQ(*doc.field(kLevel, "soldiers_waves", "i_score"), 100);
}

TEST_F(SceneDocumentTest, ABrokenEditIsRefusedWithTheLoadersMessageAndNothingIsWritten) {
  auto doc = SceneDocument::open(library, "Mode1");
  const Json original = doc.json();
  struct Case {
    const char* what;
    std::function<void()> edit;
    const char* message;
  };
  const Case cases[] = {
      {"text for a number", [&] { doc.set_field(kLevel, "soldiers_waves", "i_score", "lots"); }, "i_score"},
      {"dangling reference", [&] { doc.set_field(kLevel, "soldiers_waves", "fps_position", "Levels/Level1/Nowhere"); },
       "Levels/Level1/Nowhere"},
      {"unknown field", [&] { doc.set_field(kLevel, "soldiers_waves", "no_such", 1); }, "no_such"},
      {"moving a referenced object", [&] { doc.reparent("Levels/Level1/Start", "Map"); }, "Levels/Level1/Start"},
      {"deleting a referenced object", [&] { doc.remove("LevelContent/Level1Content/Wave0"); }, "Wave0"},
      {"below itself", [&] { doc.reparent("Levels", "Levels/Level1"); }, "below itself"},
      {"edits made one, the last broken",
       [&] {
         doc.as_one([&] {
           doc.set_position(kCrate, {1, 2, 3});
           doc.set_field(kLevel, "soldiers_waves", "i_score", "lots");
         });
       },
       "i_score"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.edit();
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(doc.json(), original);
  }
  EXPECT_FALSE(doc.can_undo());
  EXPECT_EQ(read_text(dir / "Mode1.json"), read_text(shipped / "Mode1.json"));

}

// The names in the scene's folder, sorted.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A save replaces the file whole: the mode stays, a link stays a link to the file it named, and
// temporary files that a killed save left are gone after the next one.
TEST_F(SceneDocumentTest, ASaveKeepsTheModeAndTheLinkAndLeavesNothingBeside) {
  fs::create_directory(dir / "real");
  fs::rename(dir / "Mode1.json", dir / "real" / "Mode1.json");
  fs::create_symlink("real/Mode1.json", dir / "Mode1.json");
  fs::permissions(dir / "real" / "Mode1.json", fs::perms::owner_read | fs::perms::owner_write);
  std::ofstream(dir / "real" / ".Mode1.json.saving-a1B2c3") << "left by a kill";
  std::ofstream(dir / "Mode1.json.saving") << "left by an older editor";
  auto doc = SceneDocument::open(library, "Mode1");
  doc.set_position(kCrate, {1, 2, 3});
  doc.save();
  EXPECT_TRUE(fs::is_symlink(dir / "Mode1.json"));
  EXPECT_EQ(fs::status(dir / "real" / "Mode1.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read_text(dir / "real" / "Mode1.json"), doc.text());
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"Mode1.json", "real"}));
  EXPECT_EQ(listing(dir / "real"), (std::vector<std::string>{"Mode1.json"}));
}

// A save that cannot be written (here: past the size a process may write) says so, keeps the
// file as it was and leaves no temporary file.
TEST_F(SceneDocumentTest, ASaveThatCannotBeWrittenKeepsTheFileWhole) {
  auto doc = SceneDocument::open(library, "Mode1");
  doc.set_position(kCrate, {1, 2, 3});
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  auto* was = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(doc.save(), SceneError);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, was);
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(read_text(dir / "Mode1.json"), read_text(shipped / "Mode1.json"));
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"Mode1.json"}));
}

// The editor reads scene files as the game does: one nested too deep, or with a number beyond a
// double, is refused naming the file and where.
TEST_F(SceneDocumentTest, AFileTheGameRefusesTheEditorRefusesAlike) {
  std::string deep = R"({"objects": [)";
  for (int i = 0; i < 12000; ++i) deep += R"({"name": "a", "children": [)";
  std::ofstream(dir / "Deep.json") << deep;
  std::ofstream(dir / "Huge.json") << "888e8888";
  for (auto [scene, message] : {std::pair{"Deep", "Deep.json: nested more than 256 deep at line 1"},
                                std::pair{"Huge", "Huge.json: not valid JSON at line 1, column 8: number overflow"}}) {
    try {
      SceneDocument::open(library, scene);
      ADD_FAILURE() << "opened " << scene;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// A file changed by someone else is noticed and read again as one undo step; its own save is not
// taken for a change, and a broken file read again leaves the document as it was.
TEST_F(SceneDocumentTest, AFileChangedOnDiskIsNoticedAndReadAgain) {
  auto doc = SceneDocument::open(library, "Mode1");
  EXPECT_FALSE(doc.changed_on_disk());
  doc.set_position(kCrate, {1, 2, 3});
  doc.save();
  EXPECT_FALSE(doc.changed_on_disk()) << "its own save";

  auto other = SceneDocument::open(library, "Mode1");
  other.set_position(kCrate, {7, 0, 7});
  fs::last_write_time(dir / "Mode1.json", fs::last_write_time(dir / "Mode1.json") - std::chrono::seconds(5));
  other.save();
  ASSERT_TRUE(doc.changed_on_disk());
  doc.reload();
  EXPECT_FALSE(doc.changed_on_disk());
  EXPECT_FALSE(doc.modified());
  EXPECT_EQ(doc.object(kCrate)->at("position"), Json::parse("[7, 0, 7]"));
  doc.undo();
  EXPECT_EQ(doc.object(kCrate)->at("position"), Json::parse("[1, 2, 3]"));

  std::ofstream(dir / "Mode1.json") << "{ not a scene";
  const Json kept = doc.json();
  EXPECT_THROW(doc.reload(), SceneError);
  EXPECT_EQ(doc.json(), kept);
}

}  // namespace
}  // namespace fl::editor
