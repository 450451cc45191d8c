#pragma once
// Key-value preferences: 32-bit integers, floats and strings under string keys, kept in an SQLite
// database in the data folder. Writes are visible to reads at once; Save() makes them durable.
// Unsaved writes live in an open transaction, so a crash loses only those and never the file's
// saved state. A database that cannot be read is logged, moved aside as "<file>.corrupt-<n>", and
// replaced by an empty one: the game starts with defaults instead of failing.
//
// Reads of a key that holds another kind of value return the caller's default.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Log;
}

namespace Engine::IO {

class Preferences {
 public:
  // Opens (or creates) the database at `path`. Never throws for a bad file: see above. When even
  // a fresh file cannot be made, the preferences live in memory for this run (logged as an error).
  static std::unique_ptr<Preferences> Open(const std::string& path, Log& log);
  // A private database in memory (tests, tools).
  static std::unique_ptr<Preferences> OpenInMemory(Log& log);

  // Commits pending writes: a clean shutdown keeps them.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  void Remove(std::string_view key) { DeleteKey(key); }
  void Clear() { DeleteAll(); }

  // Commits every write since the last Save() durably (WAL, synchronous=FULL). Returns false,
  // with an error in the log, when the commit failed; the writes then stay pending.
  bool Save();
  bool hasUnsavedChanges() const;

  // The database file ("" in memory).
  const std::string& path() const { return path_; }

  struct Database;  // the SQLite connection and its prepared statements (Preferences.cpp)

 private:
  Preferences(std::string path, Log& log, std::unique_ptr<Database> db);

  std::string path_;
  Log& log_;
  std::unique_ptr<Database> db_;
};

}  // namespace Engine::IO
