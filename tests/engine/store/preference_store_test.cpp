/*
 * Checks a key-value preference store kept in SQLite, from single values in memory up to damaged,
 * locked, read-only and hand-edited files on disk. The in-memory tests cover kinds, fallbacks and
 * replacement; the file tests each get a fresh temporary folder and usually write, close and
 * reopen the store to see what reached the disk. A raw SQLite connection plays the outside program
 * that makes foreign files, holds locks or edits rows. Tests that need a killed process, another
 * user or a full disk fork a child and judge it by its exit status. The log is shared by the whole
 * process, so message counts match complete lines.
 */
#include "engine/store/preference_store.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace fl {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and removes it with all its contents on destruction. The
// removal takes an error code because an exception leaving a destructor would end the test
// program.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "fireline-store-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string's own buffer, so after the call the
    // pattern holds the real folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The message of the StoreError that opening `file` throws, or "" when the store opens.
std::string open_error(const fs::path& file) {
  try {
    // The returned store is dropped at the end of this statement, so a successful open leaves no
    // connection behind. Exceptions other than StoreError pass through and fail the test.
    PreferenceStore::open(file);
  } catch (const StoreError& error) {
    return error.what();
  }
  return "";
}

// Sorted because a directory iterator gives names in no set order, and the tests compare whole
// lists.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A second connection straight to the file, as another process or a hand edit would make.
class RawConnection {
 public:
  // sqlite3_open makes the file if it is absent, which the makers of foreign databases below
  // depend on; the folder must already exist.
  explicit RawConnection(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
  }
  ~RawConnection() { sqlite3_close(db_); }
  void exec(const std::string& sql) {
    char* error = nullptr;
    // Runs every statement in the text, stopping at the first that fails. SQLite allocates the
    // error text, so it is copied into a string before being freed and only then thrown.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error(message);
    }
  }

 private:
  sqlite3* db_ = nullptr;
};

class PreferenceStoreFileTest : public ::testing::Test {
 protected:
  // The data folder is not made by the fixture, so a test that opens this path straight away also
  // requires the store to create the folder. Tests that plant a file here must create it
  // themselves.
  fs::path store_file() const { return folder_.path() / "data" / "prefs.sqlite3"; }
  TempFolder folder_;
};

// ---- values and kinds (in memory) ----

using Value = std::variant<std::int32_t, float, std::string>;

// One value, with the text entries() must show for it. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct RoundTripCase {
  const char* name;
  Value value;
  std::string rendered;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class PreferenceStoreRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PreferenceStoreRoundTrip, ReadsBackItsOwnKindAndGivesTheFallbackForOtherKinds) {
  const RoundTripCase& c = GetParam();
  auto store = PreferenceStore::in_memory();
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The setter is chosen at compile time from the type the variant holds, so each case
        // writes exactly one row under the same key.
        if constexpr (std::is_same_v<T, std::int32_t>)
          store->set_int("key", v);
        else if constexpr (std::is_same_v<T, float>)
          store->set_float("key", v);
        else
          store->set_text("key", v);
      },
      c.value);

  // All three getters are asked whatever was stored, and only the matching one may give the value.
  // For IntZero, get_int gives 0 while get_float gives -7.5 and get_text gives "fallback".
  const bool is_int = std::holds_alternative<std::int32_t>(c.value);
  const bool is_float = std::holds_alternative<float>(c.value);
  const bool is_text = std::holds_alternative<std::string>(c.value);
  EXPECT_EQ(store->get_int("key", -77), is_int ? std::get<std::int32_t>(c.value) : -77);
  // Compare bits so -0 and infinities must come back exactly.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->get_float("key", -7.5f)),
            std::bit_cast<std::uint32_t>(is_float ? std::get<float>(c.value) : -7.5f));
  EXPECT_EQ(store->get_text("key", "fallback"),
            is_text ? std::get<std::string>(c.value) : "fallback");
  EXPECT_TRUE(store->has("key"));

  const auto entries = store->entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "key");
  // The order of alternatives in Value must match the numbering of PrefKind: a float has index 1,
  // so PrefKind::Float must be 1. Reordering either one breaks this line.
  EXPECT_EQ(entries[0].kind, static_cast<PrefKind>(c.value.index()));
  EXPECT_EQ(entries[0].value, c.rendered);
}

// The float texts are the shortest that read back as the same float, so the smallest subnormal,
// about 1.4e-45, shows as 1e-45. The text with a NUL byte is built with an explicit length of 3,
// since otherwise it would end at "a".
INSTANTIATE_TEST_SUITE_P(
    Values, PreferenceStoreRoundTrip,
    ::testing::Values(
        RoundTripCase{"IntZero", std::int32_t{0}, "0"},
        RoundTripCase{"IntMax", std::numeric_limits<std::int32_t>::max(), "2147483647"},
        RoundTripCase{"IntMin", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        RoundTripCase{"FloatTenth", 0.1f, "0.1"}, RoundTripCase{"FloatNegativeZero", -0.0f, "-0"},
        RoundTripCase{"FloatMax", std::numeric_limits<float>::max(), "3.4028235e+38"},
        RoundTripCase{"FloatSmallestSubnormal", std::numeric_limits<float>::denorm_min(), "1e-45"},
        RoundTripCase{"FloatInfinity", std::numeric_limits<float>::infinity(), "inf"},
        RoundTripCase{"TextEmpty", std::string{}, ""},
        RoundTripCase{"TextDigits", std::string{"638412345678901234"}, "638412345678901234"},
        RoundTripCase{"TextWithNulByte", std::string{"a\0b", 3}, std::string{"a\0b", 3}},
        RoundTripCase{"TextUtf8", std::string{"Grüße, 火"}, "Grüße, 火"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each getter is tried with and without a fallback; left out, it is 0, 0.0 or empty text. Reading
// must not create the key, so the list of entries is still empty at the end.
TEST(PreferenceStore, AbsentKeysGiveTheReadersFallback) {
  auto store = PreferenceStore::in_memory();
  EXPECT_EQ(store->get_int("TotalCash"), 0);
  EXPECT_EQ(store->get_int("DONT_SHOW_AGAIN_", 1), 1);
  EXPECT_EQ(store->get_float("Volume"), 0.0f);
  EXPECT_EQ(store->get_float("Volume", 0.75f), 0.75f);
  EXPECT_EQ(store->get_text(".cpaGames"), "");
  EXPECT_EQ(store->get_text(".cpaGames", "MA=="), "MA==");
  EXPECT_FALSE(store->has("DAILY_BONUS_LAST_TIME_"));
  EXPECT_TRUE(store->entries().empty());
}

// A declared key carries its name, type and default together. get() falls back to that default,
// while find() returns nullopt, so a caller can tell a stored 1 from a default 1.
TEST(PreferenceStore, ADeclaredKeyGivesItsOwnDefaultUnlessItHoldsItsOwnKind) {
  auto store = PreferenceStore::in_memory();
  const PrefKey<int> shown{"DONT_SHOW_AGAIN_", 1};
  EXPECT_EQ(store->get(shown), 1);
  EXPECT_EQ(store->find(shown), std::nullopt);

  store->set_text(shown.name, "yes");
  EXPECT_EQ(store->get(shown), 1) << "a value of another kind reads as the default";
  EXPECT_EQ(store->find(shown), std::nullopt);
  const std::string said =
      "preference store ':memory:': \"DONT_SHOW_AGAIN_\" holds a text value, read as int; it reads as absent";
  // By now the mismatched row has been read twice, once by get() and once by find(), yet the line
  // may appear only once.
  EXPECT_EQ(std::count(log().lines().begin(), log().lines().end(), said), 1) << "said once, however often read";

  store->set(shown, 0);
  EXPECT_EQ(store->get(shown), 0);
  EXPECT_EQ(store->get_int("DONT_SHOW_AGAIN_", 7), 0) << "the row is the one a plain write makes";
  const PrefKeyFamily<int> bought{"BuyItem"};
  // The family appends the number to its prefix, so bought(12) names the key "BuyItem12".
  store->set(bought(12), 1);
  EXPECT_TRUE(store->has("BuyItem12"));
}

TEST(PreferenceStore, EmptyTextFromAnEmptyViewIsStillAValue) {
  auto store = PreferenceStore::in_memory();
  // A default-made view has a null data pointer, and SQLite binds a null text pointer as NULL.
  // Such a row would read as absent, so the store has to write real empty text instead.
  store->set_text("blank", std::string_view{});
  EXPECT_TRUE(store->has("blank"));
  EXPECT_EQ(store->get_text("blank", "fallback"), "");
}

// A key has one row whatever its kind. After the second write the int is gone rather than hidden,
// so get_int gives -1, and after the third a single float entry remains.
TEST(PreferenceStore, WritingAnotherKindReplacesTheKey) {
  auto store = PreferenceStore::in_memory();
  store->set_int("k", 5);
  store->set_text("k", "five");
  EXPECT_EQ(store->get_int("k", -1), -1);
  EXPECT_EQ(store->get_text("k"), "five");

  store->set_float("k", 5.5f);
  EXPECT_EQ(store->get_text("k", "none"), "none");
  EXPECT_EQ(store->get_float("k"), 5.5f);
  const auto entries = store->entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, PrefKind::Float);
  EXPECT_EQ(entries[0].value, "5.5");
}

TEST(PreferenceStore, RemoveDeletesOnlyThatKey) {
  auto store = PreferenceStore::in_memory();
  store->set_text("DAILY_BONUS_LAST_TIME_", "638412345678901234");
  store->set_int("DAILY_BONUS_NUMBER_", 3);

  store->remove("DAILY_BONUS_LAST_TIME_");
  EXPECT_FALSE(store->has("DAILY_BONUS_LAST_TIME_"));
  EXPECT_EQ(store->get_text("DAILY_BONUS_LAST_TIME_", "gone"), "gone");
  EXPECT_EQ(store->get_int("DAILY_BONUS_NUMBER_"), 3);

  store->remove("DAILY_BONUS_LAST_TIME_");  // removing an absent key is harmless
  EXPECT_EQ(store->entries().size(), 1u);
}

TEST(PreferenceStore, NanIsRefusedAndTheOldValueKept) {
  auto store = PreferenceStore::in_memory();
  store->set_float("Volume", 0.5f);
  // SQLite turns a NaN into NULL when it is bound, which would lose the value, so the store has to
  // refuse it before touching the row holding 0.5.
  EXPECT_THROW(store->set_float("Volume", std::numeric_limits<float>::quiet_NaN()),
               std::invalid_argument);
  EXPECT_EQ(store->get_float("Volume"), 0.5f);
}

// ---- the file ----

TEST_F(PreferenceStoreFileTest, OddKeysAreKeptExactlyAcrossReopen) {
  // Each pair differs by one character, case or byte, so no key may be normalised.
  const std::vector<std::string> keys = {".cpaGames",
                                         "cpaGames",
                                         "DAILY_BONUS_LAST_TIME_",
                                         "DAILY_BONUS_LAST_TIME",
                                         "SelectIem",
                                         "selectiem",
                                         "it's",
                                         "say \"hi\"",
                                         " padded ",
                                         "",
                                         std::string("nul\0key", 7)};
  {
    auto store = PreferenceStore::open(store_file());
    // Each key stores its own index, so a merged pair shows itself: if "SelectIem" (4) and
    // "selectiem" (5) shared a row, the first would read back as 5.
    for (std::size_t i = 0; i < keys.size(); ++i) store->set_int(keys[i], static_cast<int>(i));
  }
  auto store = PreferenceStore::open(store_file());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->get_int(keys[i], -1), static_cast<int>(i)) << "key [" << keys[i] << "]";
  }
  std::vector<std::string> sorted = keys;
  // entries() must list keys in byte order, the order in which std::string compares, so the empty
  // key comes first and " padded " next.
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> listed;
  for (const auto& entry : store->entries()) listed.push_back(entry.key);
  EXPECT_EQ(listed, sorted);
}

TEST_F(PreferenceStoreFileTest, ANewStoreAndItsFolderAreTheUsersAlone) {
  // With this mask a plainly made file would get mode 0644 and a folder 0755, so the tighter modes
  // expected below must come from the store itself. The mask belongs to the whole process and is
  // put back before anything is checked.
  const mode_t old_mask = ::umask(022);
  PreferenceStore::open(store_file())->set_int("TotalCash", 10);
  ::umask(old_mask);
  EXPECT_EQ(fs::status(store_file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(store_file().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PreferenceStoreFileTest, EveryKindSurvivesReopen) {
  {
    // The inner scope closes this store before the next one opens, so the values are read from
    // disk and not from a live connection.
    auto store = PreferenceStore::open(store_file());
    store->set_int("TotalCash", 1250);
    store->set_float("Volume", 0.3f);
    store->set_text(".cpaGames", "Mw==");
  }
  auto store = PreferenceStore::open(store_file());
  EXPECT_EQ(store->get_int("TotalCash"), 1250);
  EXPECT_EQ(store->get_float("Volume"), 0.3f);
  EXPECT_EQ(store->get_text(".cpaGames"), "Mw==");
}

TEST_F(PreferenceStoreFileTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
  // The child opens its own store after the fork, because an SQLite connection must not be carried
  // across one.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    try {
      auto store = PreferenceStore::open(store_file());
      store->set_int("TotalCash", 4200);
      store->set_text("DAILY_BONUS_LAST_TIME_", "638412345678901234");
      // SIGKILL cannot be caught, so no destructor runs and no save() is made: each set call must
      // have put its value in the file before returning.
      kill(getpid(), SIGKILL);
    } catch (...) {
    }
    // Reached only when the store failed or the kill did not take. _exit skips destructors and the
    // rest of the test run, which in the child would delete the parent's folder and repeat its
    // tests.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Without this check, a child that failed early would look like lost data in the reads below.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child failed before its kill";

  auto store = PreferenceStore::open(store_file());
  EXPECT_EQ(store->get_int("TotalCash"), 4200);
  EXPECT_EQ(store->get_text("DAILY_BONUS_LAST_TIME_"), "638412345678901234");
}

TEST_F(PreferenceStoreFileTest, SaveLeavesEverythingInTheMainFile) {
  auto store = PreferenceStore::open(store_file());
  store->set_text(".cpaGames", "Mg==");
  store->save();

  // Copy the main file alone, as a backup would, while the store is still open.
  const fs::path copy = folder_.path() / "copy.sqlite3";
  // SQLite may keep recent writes in a file beside the main one, and that file is not copied. The
  // value is found in the copy only if save() has moved it into the main file.
  fs::copy_file(store_file(), copy);
  EXPECT_EQ(PreferenceStore::open(copy)->get_text(".cpaGames"), "Mg==");
}

// ---- files that must be refused, untouched ----

struct RefusedFileCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table below must capture nothing.
  std::string (*make)(const fs::path& scratch);  // returns the file's bytes
  // A part of the message that sets this refusal apart from the others; the file's path is checked
  // separately.
  const char* problem;
};
void PrintTo(const RefusedFileCase& c, std::ostream* os) { *os << c.name; }

// The bytes are read after the inner scope has closed the store. The fifty rows give the table
// enough content for corrupt_store to have a page of rows to spoil.
std::string valid_store_bytes(const fs::path& scratch) {
  const fs::path file = scratch / "valid.sqlite3";
  {
    auto store = PreferenceStore::open(file);
    for (int i = 0; i < 50; ++i)
      store->set_text("BuyItem" + std::to_string(i), std::string(60, 'x'));
  }
  return read_bytes(file);
}

std::string corrupt_store(const fs::path& scratch) {
  std::string bytes = valid_store_bytes(scratch);
  // SQLite keeps the page size in bytes 16 and 17 of the file, high byte first: 0x10 and 0x00 give
  // 16 * 256 + 0 = 4096. The casts matter because char may be signed, and a byte of 0x80 or more
  // would then be widened to a negative number.
  const std::size_t page_size =
      (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  // Overwrite the second page, where the table's rows live.
  for (std::size_t i = page_size; i < 2 * page_size && i < bytes.size(); ++i) bytes[i] = '\xA5';
  return bytes;
}

std::string store_with_foreign_table_layout(const fs::path& scratch) {
  const fs::path file = scratch / "foreign.sqlite3";
  // The connection is a temporary that closes at the end of this statement, so the file is
  // complete when it is read. The table has the right name but other columns, and the error must
  // list them.
  RawConnection(file).exec(
      "CREATE TABLE preferences (name TEXT, amount INTEGER); "
      "INSERT INTO preferences VALUES ('TotalCash', 10);");
  return read_bytes(file);
}

std::string another_programs_database(const fs::path& scratch) {
  const fs::path file = scratch / "other.sqlite3";
  RawConnection(file).exec(
      "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 3);");
  return read_bytes(file);
}

class PreferenceStoreRefusesFile : public PreferenceStoreFileTest,
                                   public ::testing::WithParamInterface<RefusedFileCase> {};

TEST_P(PreferenceStoreRefusesFile, WithAnErrorNamingTheFileAndLeavesItByteForByte) {
  // Scratch files stay out of the data folder, because the listing at the end must find nothing
  // there but the store file.
  const fs::path scratch = folder_.path() / "scratch";
  fs::create_directories(scratch);
  const std::string bytes = GetParam().make(scratch);
  fs::create_directories(store_file().parent_path());
  write_bytes(store_file(), bytes);

  const std::string message = open_error(store_file());
  EXPECT_NE(message.find(fs::absolute(store_file()).string()), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
  // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary.
  EXPECT_TRUE(read_bytes(store_file()) == bytes) << "the file was changed";
  // A refused open must also leave no journal or other side file next to the one it refused.
  EXPECT_EQ(listing(store_file().parent_path()), std::vector<std::string>{"prefs.sqlite3"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceStoreRefusesFile,
    ::testing::Values(
        RefusedFileCase{"PlainText", [](const fs::path&) { return std::string("TotalCash=500\n"); },
                        "is not an SQLite database"},
        RefusedFileCase{"ShorterThanAHeader", [](const fs::path&) { return std::string("SQLite"); },
                        "is not an SQLite database"},
        RefusedFileCase{"ZeroFilled", [](const fs::path&) { return std::string(4096, '\0'); },
                        "is not an SQLite database"},
        RefusedFileCase{"HeaderThenGarbage",
                        [](const fs::path&) {
                          // The length of 16 takes in the closing NUL, which belongs to SQLite's
                          // header string. With the 4080 bytes after it the file is 4096 long, so
                          // it starts like a database but has no usable header fields.
                          return std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f');
                        },
                        "is not an SQLite database"},
        RefusedFileCase{"CorruptPage", corrupt_store, "is corrupt"},
        RefusedFileCase{"ForeignTableLayout", store_with_foreign_table_layout,
                        "another layout (name, amount)"},
        RefusedFileCase{"AnotherProgramsDatabase", another_programs_database,
                        "is another program's database (scores, no preferences table)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreFileTest, RefusesAStoreLockedByAnotherConnectionAndKeepsItsValues) {
  auto store = PreferenceStore::open(store_file());
  store->set_int("TotalCash", 300);
  {
    RawConnection other(store_file());
    // Takes the lock at once and holds it until the ROLLBACK, with an uncommitted 1 in place of
    // the 300. Both a new open and a write through the store already open must fail meanwhile.
    other.exec(
        "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO preferences VALUES ('TotalCash', 'int', 1);");

    const std::string message = open_error(store_file());
    EXPECT_NE(message.find("is locked by another process"), std::string::npos) << message;
    EXPECT_THROW(store->set_int("TotalCash", 900), StoreError);
    other.exec("ROLLBACK");
  }
  // Neither the rolled-back 1 nor the refused 900 may show, in the old connection or in a new one.
  EXPECT_EQ(store->get_int("TotalCash"), 300);
  EXPECT_EQ(PreferenceStore::open(store_file())->get_int("TotalCash"), 300);
}

// A link to nothing would have its target made wherever it points; it is refused, and nothing is
// made at either end.
TEST_F(PreferenceStoreFileTest, ALinkToNothingIsRefused) {
  fs::create_directories(store_file().parent_path());
  const fs::path target = folder_.path() / "elsewhere" / "prefs.sqlite3";
  // The target's folder is made, so only the file itself is missing; an open that followed the
  // link would be able to create it.
  fs::create_directories(target.parent_path());
  fs::create_symlink(target, store_file());
  const std::string message = open_error(store_file());
  EXPECT_NE(message.find("is a link to nothing; it was left as it is"), std::string::npos) << message;
  EXPECT_TRUE(listing(target.parent_path()).empty());
  // The listing gives the link's own name without following it, so this shows the link is still
  // there and stands alone.
  EXPECT_EQ(listing(store_file().parent_path()), std::vector<std::string>{"prefs.sqlite3"});
}

// A store the player may read but not write is found at once, not at the first coin earned. The
// superuser may write anything, so the open runs as an ordinary user there.
TEST_F(PreferenceStoreFileTest, AStoreThatCannotBeWrittenIsRefusedAtOpen) {
  PreferenceStore::open(store_file())->set_int("TotalCash", 40);
  // Both folders were private to their owner, which would stop the other user from reaching the
  // file at all. Opening them up leaves the file's own mode, 0444, as the reason for the refusal.
  fs::permissions(folder_.path(), fs::perms(0755));
  fs::permissions(store_file().parent_path(), fs::perms(0755));
  fs::permissions(store_file(), fs::perms(0444));
  const pid_t child = fork();
  if (child == 0) {
    // The group is dropped first, since a process that has given up the superuser's id may no
    // longer change its group. Status 2 means the switch failed, and 1 means the wrong message or
    // none.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const std::string message = open_error(store_file());
    if (message.find("is read-only, so the game could not save") != std::string::npos) _exit(0);
    std::fprintf(stderr, "%s\n", message.c_str());
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(PreferenceStore::open(store_file())->get_int("TotalCash"), 40);
}

// Runs `body` in a child with a small disk of its own (a 256 KiB tmpfs at `dir`, in a mount
// namespace, so nothing else fills) and returns its exit status; 77 when no such disk can be had.
int on_a_small_disk(const fs::path& dir, int (*body)(const fs::path&)) {
  const pid_t child = fork();
  if (child == 0) {
    // Read before unshare, because inside a new user namespace the ids show as unmapped until the
    // maps below are written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    // A mount namespace needs privilege. Without it, a user namespace is made along with it, in
    // which the process may mount.
    if (unshare(CLONE_NEWNS) != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
      // The kernel lets an unprivileged process write gid_map only after setgroups has been
      // denied, so this line must come before the group map.
      std::ofstream("/proc/self/setgroups") << "deny";
      // Each map reads as id inside, id outside, count: for user 1000 it is "0 1000 1", making
      // that user root within the namespace only.
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Mounts are made private first, all the way down, so the small disk does not spread to the
    // parent's view of the file system. It goes away with the child.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0)
      _exit(77);
    _exit(body(dir));
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which no caller can take for success or for the skip value
  // 77.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A full disk is said to be one, whichever of the store's files it stopped.
TEST_F(PreferenceStoreFileTest, AFullDiskIsNamed) {
  const fs::path disk = folder_.path() / "disk";
  fs::create_directories(disk);
  const int status = on_a_small_disk(disk, [](const fs::path& dir) {
    try {
      auto store = PreferenceStore::open(dir / "prefs.sqlite3");
      // The rows come to 5,000,000 bytes against a disk of 262,144, so space runs out by about the
      // 53rd write. Finishing the loop without an error counts as a failure and returns 1.
      for (int i = 0; i < 1000; ++i) store->set_text("BuyItem" + std::to_string(i), std::string(5000, 'x'));
    } catch (const StoreError& e) {
      if (std::string(e.what()).find("cannot be written: the disk is full") != std::string::npos) return 0;
      std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
  });
  if (status == 77) GTEST_SKIP() << "no disk of the test's own can be mounted here";
  EXPECT_EQ(status, 0);
}

// ---- rows edited by hand ----

struct HandEditedRowCase {
  const char* name;
  // Both fragments go into the statement as they are, so their quotes matter: '12' is text, while
  // 12 would be a number.
  const char* kind_sql;
  const char* value_sql;
};
void PrintTo(const HandEditedRowCase& c, std::ostream* os) { *os << c.name; }

class PreferenceStoreHandEditedRow : public PreferenceStoreFileTest,
                                     public ::testing::WithParamInterface<HandEditedRowCase> {};

TEST_P(PreferenceStoreHandEditedRow, ReadsAsAbsentAndCanBeOverwritten) {
  // Opened and closed at once, only to create the file and its table for the raw insert that
  // follows.
  PreferenceStore::open(store_file());
  RawConnection(store_file())
      .exec(std::string("INSERT INTO preferences VALUES ('Sound', ") + GetParam().kind_sql + ", " +
            GetParam().value_sql + ")");

  auto store = PreferenceStore::open(store_file());
  EXPECT_FALSE(store->has("Sound"));
  EXPECT_EQ(store->get_int("Sound", -1), -1);
  EXPECT_EQ(store->get_float("Sound", -1.0f), -1.0f);
  EXPECT_EQ(store->get_text("Sound", "fallback"), "fallback");
  // The row is left out of the entries but still reported by unreadable_keys(), so a damaged key
  // can be told from one that was never written.
  EXPECT_TRUE(store->entries().empty());
  EXPECT_EQ(store->unreadable_keys(), std::vector<std::string>{"Sound"});
  // Said once, so the game's reset of it is never silent.
  const std::string said = "preference store '" + fs::absolute(store_file()).string() +
                           "': \"Sound\" holds a value that does not fit its kind; it reads as absent";
  // The path in the line is this test's own temporary folder, so lines logged by the other cases
  // cannot be counted. Several reads came before this, and still one line is expected.
  EXPECT_EQ(std::count(log().lines().begin(), log().lines().end(), said), 1);

  // An ordinary write replaces the bad row and makes the key readable again.
  store->set_int("Sound", 1);
  EXPECT_EQ(store->get_int("Sound"), 1);
}

// Kind names are matched by exact case, so 'INT' is unknown. The two range cases are valid numbers
// to SQLite but too large for the kind: 5000000000 is above 2147483647, and 1e300 is above the
// largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Rows, PreferenceStoreHandEditedRow,
    ::testing::Values(HandEditedRowCase{"UnknownKind", "'bool'", "1"},
                      HandEditedRowCase{"KindInOtherCase", "'INT'", "1"},
                      HandEditedRowCase{"NullInt", "'int'", "NULL"},
                      HandEditedRowCase{"NullText", "'text'", "NULL"},
                      HandEditedRowCase{"TextInIntRow", "'int'", "'12'"},
                      HandEditedRowCase{"IntBeyond32Bits", "'int'", "5000000000"},
                      HandEditedRowCase{"FloatBeyondFloatRange", "'float'", "1e300"},
                      HandEditedRowCase{"BlobInTextRow", "'text'", "x'00ff'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fl
