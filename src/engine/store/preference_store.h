#pragma once
// The preference store: typed values (32-bit int, 32-bit float, text) under exact,
// case-sensitive keys, kept in one SQLite file. Every write is durable when it returns.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/fatal_error.h"
#include "engine/store/pref_key.h"

namespace fl {

// The store file cannot be used (corrupt, locked, not a database, unreadable). The message
// names the file. The file is never overwritten or emptied when this is thrown.
struct StoreError : FatalError {
  using FatalError::FatalError;
};

enum class PrefKind { Int, Float, Text };
const char* pref_kind_name(PrefKind kind);  // "int", "float", "text"

struct PrefEntry {
  std::string key;
  PrefKind kind;
  std::string value;  // as text: 42, 0.5, hello
};

class PreferenceStore {
 public:
  // Opens (creating if absent, with its folder, private to the user) the store at `file`.
  // Throws StoreError.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);
  // A store that lives in memory only (tests).
  static std::unique_ptr<PreferenceStore> in_memory();
  ~PreferenceStore();

  // Reading an absent key, or a key of another kind, gives `fallback`.
  std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0.0f) const;
  std::string get_text(std::string_view key, std::string_view fallback = "") const;
  void set_int(std::string_view key, std::int32_t value);
  void set_float(std::string_view key, float value);
  void set_text(std::string_view key, std::string_view value);
  bool has(std::string_view key) const;
  void remove(std::string_view key);

  // Through a declared key: its default when absent or of another kind.
  template <StoredValue T>
  T get(const PrefKey<T>& key) const {
    return find(key).value_or(key.fallback);
  }
  // The stored value, only when the key holds one of its own kind.
  template <StoredValue T>
  std::optional<T> find(const PrefKey<T>& key) const;
  template <StoredValue T>
  void set(const PrefKey<T>& key, const std::type_identity_t<T>& value);
  template <StoredValue T>
  bool has(const PrefKey<T>& key) const {
    return has(key.name);
  }
  template <StoredValue T>
  void remove(const PrefKey<T>& key) {
    remove(key.name);
  }
  // Writes are already durable; save() checkpoints the write-ahead log into the main file.
  void save();

  std::vector<PrefEntry> entries() const;  // sorted by key
  // Rows whose stored value does not fit their kind (edited by hand), which read as absent.
  std::vector<std::string> unreadable_keys() const;  // sorted by key
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Db;
  PreferenceStore(std::unique_ptr<Db> db, std::filesystem::path file);
  // The value when it is of kind T; one of another kind is logged (once a key) and reads as absent.
  template <StoredValue T>
  std::optional<T> read_as(std::string_view key) const;
  std::unique_ptr<Db> db_;
  std::filesystem::path file_;
};

}  // namespace fl
