#include "engine/store/preference_store.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <system_error>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/private_files.h"

namespace fl {

namespace {

namespace fs = std::filesystem;

// Alternatives follow PrefKind's order, so a value's index is its kind.
using PrefValue = std::variant<std::int32_t, float, std::string>;

PrefKind kind_of(const PrefValue& value) { return static_cast<PrefKind>(value.index()); }

// Compares with pref_kind_name, so the names written to rows and the names accepted from them
// cannot drift apart.
std::optional<PrefKind> kind_from_name(std::string_view name) {
  for (PrefKind kind : {PrefKind::Int, PrefKind::Float, PrefKind::Text}) {
    if (name == pref_kind_name(kind)) return kind;
  }
  return std::nullopt;
}

// check_table_layout compares an existing table with these column names in this order, so a change
// here needs the same change there.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL,"
    " value"  // no declared type: each row keeps the storage class its kind needs
    ") WITHOUT ROWID";

// The length is given because the header's closing zero byte counts: 15 characters and the zero
// make 16. Without it the view would stop before the zero.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
// How long SQLite keeps retrying a locked database before it reports SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 250;

// sqlite3_close refuses to close a connection that still has unfinalized statements, so the
// statements have to go first.
struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a statement when a call is done with it, so no read transaction stays open.
struct StatementUse {
  sqlite3_stmt* stmt;
  ~StatementUse() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

std::string describe(const fs::path& file) {
  return fmt::format("preference store '{}'", file.string());
}

// `system_error` is the errno behind the failure, when there is one: a full disk shows as a
// write, size or sync error of the file and its logs.
const char* problem_of(int result_code, int system_error) {
  if (system_error == ENOSPC || system_error == EDQUOT) return "cannot be written: the disk is full";
  switch (result_code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "is locked by another process";
    case SQLITE_CORRUPT:
      return "is corrupt";
    case SQLITE_NOTADB:
      return "is not an SQLite database";
    case SQLITE_FULL:
      return "cannot be written: the disk is full";
    case SQLITE_READONLY:
      return "is read-only";
    default:
      return "cannot be used";
  }
}

// Binding a null pointer would store NULL, which reads back as absent; an empty view may have one.
void bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's view need not outlive the
  // call. The explicit size means the view needs no terminating zero.
  sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

// Each kind is bound with the storage class that decode later insists on. The value column
// converts nothing, so a float 2.0 stays a floating-point value and does not come back as an
// integer.
void bind_value(sqlite3_stmt* stmt, int index, const PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(stmt, index, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(stmt, index, *f);  // every float is exact as a double
  } else {
    bind_text(stmt, index, std::get<std::string>(value));
  }
}

// A row edited by hand may hold anything: whatever does not fit its kind reads as absent.
std::optional<PrefValue> decode(sqlite3_stmt* stmt, int kind_column, int value_column) {
  const auto* kind_text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, kind_column));
  const auto kind = kind_text ? kind_from_name(kind_text) : std::nullopt;
  if (!kind) return std::nullopt;
  // Asked before the value is read, because reading a column as another type may convert it and
  // leave its reported type undefined.
  const int type = sqlite3_column_type(stmt, value_column);
  switch (*kind) {
    case PrefKind::Int: {
      if (type != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 v = sqlite3_column_int64(stmt, value_column);
      // A value such as 3000000000 is above 2147483647, so it reads as absent instead of wrapping
      // to a negative number.
      if (v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      return static_cast<std::int32_t>(v);
    }
    case PrefKind::Float: {
      // An integer 2 in a float row is absent too; nothing is converted between kinds.
      if (type != SQLITE_FLOAT) return std::nullopt;
      const double v = sqlite3_column_double(stmt, value_column);
      // A finite value beyond float's range, such as 1e39, is absent. Infinity passes, since
      // set_float lets it be stored.
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
      return static_cast<float>(v);
    }
    case PrefKind::Text: {
      if (type != SQLITE_TEXT) return std::nullopt;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, value_column));
      // The length comes from SQLite, not from a terminator, so text with zero bytes inside is
      // returned whole. It is asked after sqlite3_column_text, when it describes the text just
      // fetched.
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, value_column)));
    }
  }
  return std::nullopt;
}

std::string render(const PrefValue& value) {
  return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

// A new store file is made 0600 before SQLite opens it; its log files take the same mode.
void create_private_store_file(const fs::path& file) {
  // Filesystem errors are rethrown as StoreError, so a folder or file that cannot be made is
  // reported the same way as an SQLite failure.
  try {
    create_private_folder(file.parent_path());
  } catch (const fs::filesystem_error& error) {
    throw StoreError(
        fmt::format("{}: cannot create its folder ({})", describe(file), error.code().message()));
  }
  try {
    create_private_file(file);
  } catch (const fs::filesystem_error& error) {
    throw StoreError(fmt::format("{}: cannot create it ({})", describe(file), error.code().message()));
  }
}

// SQLite would write its own header into any file it opens for writing, so a non-empty file
// must prove it is a database before it is handed over.
void refuse_foreign_file(const fs::path& file) {
  std::error_code error;
  const auto status = fs::status(file, error);
  // Opening it would make its target, wherever the link points.
  if (status.type() == fs::file_type::not_found && fs::is_symlink(fs::symlink_status(file, error)))
    throw StoreError(fmt::format("{} is a link to nothing; it was left as it is", describe(file)));
  if (status.type() == fs::file_type::not_found) return;
  if (error || status.type() != fs::file_type::regular) {
    throw StoreError(fmt::format("{} is not a regular file; it was left as it is", describe(file)));
  }
  std::ifstream in(file, std::ios::binary);
  std::array<char, kSqliteHeader.size()> header{};
  in.read(header.data(), header.size());
  if (in.bad() || !in.is_open()) {
    throw StoreError(fmt::format("{} cannot be read; it was left as it is", describe(file)));
  }
  const auto read = static_cast<std::size_t>(in.gcount());
  if (read > 0 && std::string_view(header.data(), read) != kSqliteHeader) {
    throw StoreError(
        fmt::format("{} is not an SQLite database; it was left as it is", describe(file)));
  }
}

}  // namespace

const char* pref_kind_name(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
    case PrefKind::Text:
      return "text";
  }
  return "unknown";
}

struct PreferenceStore::Db {
  fs::path file;
  Connection connection;  // declared before the statements, so it is closed after them
  Statement select_one;
  Statement select_all;
  Statement upsert;
  Statement erase;
  std::set<std::string, std::less<>> reported;  // keys already said to be unusable

  // `sqlite_name` is the file's path or ":memory:". Throws StoreError, leaving the file as it was.
  static std::unique_ptr<Db> connect(const std::string& sqlite_name, fs::path file,
                                     bool in_memory) {
    auto db = std::make_unique<Db>();
    db->file = std::move(file);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(sqlite_name.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db->connection.reset(raw);
    if (rc != SQLITE_OK) db->fail_open(rc, "opening it");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not copy a leftover log into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite opens a file it may not write read-only, and only the first write would fail.
    if (sqlite3_db_readonly(raw, "main") == 1)
      throw StoreError(fmt::format("{} is read-only, so the game could not save; it was left as it is", describe(db->file)));
    db->check_integrity();
    db->check_table_layout();
    db->use_write_ahead_log(in_memory);
    db->create_schema();
    db->select_one = db->prepare("SELECT kind, value FROM preferences WHERE key = ?1");
    db->select_all = db->prepare("SELECT key, kind, value FROM preferences ORDER BY key");
    db->upsert =
        db->prepare("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
    db->erase = db->prepare("DELETE FROM preferences WHERE key = ?1");
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
  }

  std::optional<PrefValue> read(std::string_view key) {
    StatementUse use{select_one.get()};
    bind_text(use.stmt, 1, key);
    const int rc = sqlite3_step(use.stmt);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) fail(rc, fmt::format("could not read \"{}\"", key));
    auto value = decode(use.stmt, 0, 1);
    if (!value) report(key, "holds a value that does not fit its kind; it reads as absent");
    return value;
  }

  // A value the game cannot use is said once a key, so a reset it leads to is never silent.
  void report(std::string_view key, std::string_view what) {
    if (reported.emplace(key).second) log().info("{}: \"{}\" {}", describe(file), key, what);
  }

  // Kind and value come from the same variant, so they agree in the row. Replacing swaps the whole
  // row, so a key that held an int can become text. With no transaction open, each write commits
  // by itself.
  void write(std::string_view key, const PrefValue& value) {
    StatementUse use{upsert.get()};
    bind_text(use.stmt, 1, key);
    bind_text(use.stmt, 2, pref_kind_name(kind_of(value)));
    bind_value(use.stmt, 3, value);
    const int rc = sqlite3_step(use.stmt);
    if (rc != SQLITE_DONE) fail(rc, fmt::format("could not write \"{}\"", key));
  }

  void remove(std::string_view key) {
    StatementUse use{erase.get()};
    bind_text(use.stmt, 1, key);
    // Deleting a key that is not there also ends in SQLITE_DONE, so it is no error.
    const int rc = sqlite3_step(use.stmt);
    if (rc != SQLITE_DONE) fail(rc, fmt::format("could not remove \"{}\"", key));
  }

  std::vector<PrefEntry> entries() {
    StatementUse use{select_all.get()};
    std::vector<PrefEntry> result;
    int rc;
    while ((rc = sqlite3_step(use.stmt)) == SQLITE_ROW) {
      const auto value = decode(use.stmt, 1, 2);
      // Rows left out here are the ones unreadable_keys reports.
      if (!value) continue;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(use.stmt, 0));
      result.push_back(
          {std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(use.stmt, 0))),
           kind_of(*value), render(*value)});
    }
    // The loop ends on the first code that is not a row, so this tells the normal end from a
    // failure partway, when the partial list is dropped.
    if (rc != SQLITE_DONE) fail(rc, "could not list its entries");
    return result;
  }

  std::vector<std::string> unreadable_keys() {
    StatementUse use{select_all.get()};
    std::vector<std::string> result;
    int rc;
    while ((rc = sqlite3_step(use.stmt)) == SQLITE_ROW) {
      // The reverse of the test in entries: a row of kind "int" whose value is the text "abc" is
      // listed here and not there.
      if (decode(use.stmt, 1, 2)) continue;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(use.stmt, 0));
      result.emplace_back(key, static_cast<std::size_t>(sqlite3_column_bytes(use.stmt, 0)));
    }
    if (rc != SQLITE_DONE) fail(rc, "could not list its entries");
    return result;
  }

  // TRUNCATE copies the log into the database file and then cuts the log to zero length. On an
  // in-memory store, which has no log, it does nothing and succeeds.
  void checkpoint() {
    const int rc = sqlite3_wal_checkpoint_v2(connection.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             nullptr, nullptr);
    // A reader elsewhere can hold the log back; every write is already durable in it.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) fail(rc, "could not save");
  }

 private:
  // quick_check answers with the single row "ok" or with rows of findings. Reading the first row
  // is enough to decide, and its line breaks are flattened to keep the message on one line.
  void check_integrity() {
    Statement check = prepare("PRAGMA quick_check");
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) fail_open(rc, "checking it");
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::strcmp(verdict, "ok") != 0) {
      std::string findings = verdict ? verdict : "no verdict";
      std::replace(findings.begin(), findings.end(), '\n', ' ');
      throw StoreError(
          fmt::format("{} is corrupt ({}); it was left as it is", describe(file), findings));
    }
  }

  // Runs before anything is written, so a file whose table is someone else's stays as it is.
  void check_table_layout() {
    // Gives one row per column in table order, and no rows when there is no such table, so empty
    // `names` means the table is missing.
    Statement columns = prepare("SELECT name FROM pragma_table_info('preferences')");
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)));
    }
    if (rc != SQLITE_DONE) fail_open(rc, "reading its table");
    if (!names.empty() && names != std::vector<std::string>{"key", "kind", "value"}) {
      throw StoreError(
          fmt::format("{} has a preferences table of another layout ({}); it was left as it is",
                      describe(file), fmt::join(names, ", ")));
    }
    if (names.empty()) refuse_foreign_schema();
  }

  // A database with a schema and no preferences table is someone else's: adopting it would add
  // our table and switch its journal.
  void refuse_foreign_schema() {
    Statement objects = prepare("SELECT name FROM sqlite_master ORDER BY name");
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0)));
    }
    if (rc != SQLITE_DONE) fail_open(rc, "reading its tables");
    // Indexes, views and triggers are listed in sqlite_master as well as tables, so a single
    // object of any sort is enough to refuse. A new database has none.
    if (!names.empty()) {
      throw StoreError(fmt::format(
          "{} is another program's database ({}, no preferences table); it was left as it is",
          describe(file), fmt::join(names, ", ")));
    }
  }

  void use_write_ahead_log(bool in_memory) {
    Statement mode = prepare("PRAGMA journal_mode = WAL");
    const int rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) fail_open(rc, "switching it to a write-ahead log");
    const auto* got = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
    const char* wanted = in_memory ? "memory" : "wal";
    if (!got || std::strcmp(got, wanted) != 0) {
      throw StoreError(fmt::format("{} cannot use a write-ahead log (journal mode is {})",
                                   describe(file), got ? got : "unknown"));
    }
    // With FULL the log is synced at each commit, which is what lets checkpoint tolerate a busy
    // database without losing writes.
    exec_or_fail_open("PRAGMA synchronous = FULL", "setting it to synchronous writes");
  }

  // Taking the write lock here makes a store held by another process fail now, not on a write.
  void create_schema() {
    exec_or_fail_open("BEGIN IMMEDIATE", "locking it");
    const int rc = sqlite3_exec(connection.get(), kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      const std::string reason = sqlite3_errmsg(connection.get());
      sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw StoreError(fmt::format("{} {} while creating its table ({}); it was left as it is",
                                   describe(file), problem_of(rc, system_error()), reason));
    }
    exec_or_fail_open("COMMIT", "creating its table");
  }

  // Its failures are reported through fail_open, so it suits the steps of connect. On failure
  // `stmt` is null, which the finalizer accepts.
  Statement prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(connection.get(), sql, -1, &stmt, nullptr);
    Statement owned(stmt);
    if (rc != SQLITE_OK) fail_open(rc, "reading it");
    return owned;
  }

  void exec_or_fail_open(const char* sql, std::string_view doing) {
    const int rc = sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail_open(rc, doing);
  }

  [[noreturn]] void fail_open(int rc, std::string_view doing) const {
    throw StoreError(fmt::format("{} {} while {} ({}); it was left as it is", describe(file),
                                 problem_of(rc, system_error()), doing, reason(rc)));
  }

  [[noreturn]] void fail(int rc, std::string_view what) const {
    throw StoreError(
        fmt::format("{} {}: {} ({})", describe(file), problem_of(rc, system_error()), what, reason(rc)));
  }

  int system_error() const { return connection ? sqlite3_system_errno(connection.get()) : 0; }

  // There is no connection when SQLite could not even allocate a handle; the text then comes from
  // the code alone. Otherwise the message belongs to the latest failed call on the connection, so
  // no other SQLite call should come in between.
  std::string reason(int rc) const {
    return connection ? sqlite3_errmsg(connection.get()) : sqlite3_errstr(rc);
  }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Db> db, std::filesystem::path file)
    : db_(std::move(db)), file_(std::move(file)) {}

// Defined here, where Db is a complete type, because deleting it through its unique_ptr needs
// that.
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file) {
  // An absolute path also keeps SQLite from reading the name as a URI or as ":memory:".
  fs::path absolute = fs::absolute(file);
  refuse_foreign_file(absolute);
  // A refused open leaves nothing it made: not the file, nor the logs SQLite starts beside it.
  // Logs that were there before hold another process's or a crashed run's writes and stay.
  std::vector<fs::path> made;
  for (const std::string suffix : {"", "-wal", "-shm"}) {
    fs::path p = absolute.string() + suffix;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(p, ec))) made.push_back(std::move(p));
  }
  create_private_store_file(absolute);
  try {
    auto db = Db::connect(absolute.string(), absolute, false);
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(db), std::move(absolute)));
  } catch (const StoreError&) {
    std::error_code ec;
    for (const auto& p : made) fs::remove(p, ec);
    throw;
  }
}

// Nothing reaches disk: the contents last as long as the returned object.
std::unique_ptr<PreferenceStore> PreferenceStore::in_memory() {
  auto db = Db::connect(":memory:", ":memory:", true);
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(db), ":memory:"));
}

template <StoredValue T>
std::optional<T> PreferenceStore::read_as(std::string_view key) const {
  auto value = db_->read(key);
  if (!value) return std::nullopt;
  if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
  db_->report(key, fmt::format("holds a {} value, read as {}; it reads as absent",
                               pref_kind_name(kind_of(*value)), pref_kind_name(kind_of(PrefValue(T{})))));
  return std::nullopt;
}

std::int32_t PreferenceStore::get_int(std::string_view key, std::int32_t fallback) const {
  return read_as<std::int32_t>(key).value_or(fallback);
}

float PreferenceStore::get_float(std::string_view key, float fallback) const {
  return read_as<float>(key).value_or(fallback);
}

std::string PreferenceStore::get_text(std::string_view key, std::string_view fallback) const {
  return read_as<std::string>(key).value_or(std::string(fallback));
}

void PreferenceStore::set_int(std::string_view key, std::int32_t value) { db_->write(key, value); }

// SQLite stores NaN as NULL, which would read back as absent: refuse it rather than lose it.
void PreferenceStore::set_float(std::string_view key, float value) {
  if (std::isnan(value)) {
    throw std::invalid_argument(fmt::format("{}: \"{}\" cannot hold NaN", describe(file_), key));
  }
  db_->write(key, value);
}

void PreferenceStore::set_text(std::string_view key, std::string_view value) {
  db_->write(key, std::string(value));
}

// True for a value of whatever kind, so a key can exist here while get_int still gives its
// fallback. An undecodable row counts as absent.
bool PreferenceStore::has(std::string_view key) const { return db_->read(key).has_value(); }

void PreferenceStore::remove(std::string_view key) { db_->remove(key); }

template <StoredValue T>
std::optional<T> PreferenceStore::find(const PrefKey<T>& key) const {
  return read_as<T>(key.name);
}

// The type_identity_t keeps `value` out of deduction, so T comes from the key alone: setting a
// float key to 1 stores 1.0f. Going through the plain setters keeps set_float's NaN check in
// force.
template <StoredValue T>
void PreferenceStore::set(const PrefKey<T>& key, const std::type_identity_t<T>& value) {
  if constexpr (std::same_as<T, std::int32_t>) {
    set_int(key.name, value);
  } else if constexpr (std::same_as<T, float>) {
    set_float(key.name, value);
  } else {
    set_text(key.name, value);
  }
}

// The template bodies live in this file, so other files link against these instantiations. A type
// added to StoredValue needs its pair here, besides a PrefKind and a PrefValue alternative in
// matching positions.
template std::optional<std::int32_t> PreferenceStore::find(const PrefKey<std::int32_t>&) const;
template std::optional<float> PreferenceStore::find(const PrefKey<float>&) const;
template std::optional<std::string> PreferenceStore::find(const PrefKey<std::string>&) const;
template void PreferenceStore::set(const PrefKey<std::int32_t>&, const std::int32_t&);
template void PreferenceStore::set(const PrefKey<float>&, const float&);
template void PreferenceStore::set(const PrefKey<std::string>&, const std::string&);

// Writes are committed before this is called; it moves them from the log into the main file.
void PreferenceStore::save() { db_->checkpoint(); }

std::vector<PrefEntry> PreferenceStore::entries() const { return db_->entries(); }

std::vector<std::string> PreferenceStore::unreadable_keys() const { return db_->unreadable_keys(); }

}  // namespace fl
