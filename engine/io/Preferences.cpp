#include "engine/io/Preferences.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine::IO {

namespace {

// The kind column says what a value is, so a read of another kind can fall back to the default.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

// `value` has no declared type on purpose of the readers: SQLite then keeps each value in the form
// it was bound. A numeric column would turn 2.0 into the integer 2, and the SQLITE_FLOAT test in
// GetFloat would fail.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  value)";

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement and drops its bindings when a call is done with it.
class Use {
 public:
  explicit Use(sqlite3_stmt* s) : s_(s) {}
  // Runs on early returns as well. A SELECT left on its row would hold its read open, and binding
  // to a statement that has not been reset fails with SQLITE_MISUSE.
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // SQLITE_STATIC: the text outlives the step, and Use clears the binding afterwards.
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

struct Preferences::Database {
  sqlite3* db = nullptr;
  Statement select, upsert, erase, eraseAll, begin, commit;

  // The statements are finalized by hand because members are destroyed only after this body. With
  // statements still alive, sqlite3_close_v2 would put off the real close and keep the file open,
  // which matters when the file is about to be renamed.
  ~Database() {
    select.reset();
    upsert.reset();
    erase.reset();
    eraseAll.reset();
    begin.reset();
    commit.reset();
    // Closing with a transaction still open rolls it back; Preferences commits before this.
    if (db) sqlite3_close_v2(db);
  }

  // The handle is null only when SQLite could not allocate the connection, hence the fixed text.
  std::string LastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

namespace {

struct OpenFailure {
  int code = SQLITE_OK;  // primary result code
  std::string reason;
};

bool Exec(sqlite3* db, const char* sql, OpenFailure& failure) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  // The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5
  // (SQLITE_BUSY). Open compares against primary codes. The message is copied here, before it is
  // freed.
  failure = {rc & 0xff, message ? message : sqlite3_errstr(rc)};
  sqlite3_free(message);
  return false;
}

bool Prepare(sqlite3* db, const char* sql, Statement& out, OpenFailure& failure) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  if (rc == SQLITE_OK) return true;
  failure = {rc & 0xff, sqlite3_errmsg(db)};
  return false;
}

// The integrity check reads every page: a damaged file is found now, not mid-game.
bool QuickCheck(sqlite3* db, OpenFailure& failure) {
  Statement check;
  // The argument 1 stops the check at the first problem. A sound file yields a single row holding
  // "ok"; any other text becomes the failure reason.
  if (!Prepare(db, "PRAGMA quick_check(1)", check, failure)) return false;
  const int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) {
    failure = {rc & 0xff, sqlite3_errmsg(db)};
    return false;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  const std::string result = text ? text : "";
  if (result == "ok") return true;
  failure = {SQLITE_CORRUPT, result};
  return false;
}

std::unique_ptr<Preferences::Database> TryOpen(const std::string& path, bool inMemory,
                                                OpenFailure& failure, sqlite3* copyFrom = nullptr) {
  auto d = std::make_unique<Preferences::Database>();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                    (inMemory ? SQLITE_OPEN_MEMORY : 0);
  const int rc = sqlite3_open_v2(inMemory ? ":memory:" : path.c_str(), &d->db, flags, nullptr);
  if (rc != SQLITE_OK) {
    failure = {rc & 0xff, d->LastError()};
    return nullptr;
  }
  sqlite3_busy_timeout(d->db, 2000);
  if (!inMemory) {
    if (!Exec(d->db, "PRAGMA journal_mode=WAL", failure)) return nullptr;
    if (!Exec(d->db, "PRAGMA synchronous=FULL", failure)) return nullptr;
    // The journal is cut back to this after each checkpoint; it grew to 4 MB and stayed there.
    if (!Exec(d->db, "PRAGMA journal_size_limit=262144", failure)) return nullptr;
    if (!QuickCheck(d->db, failure)) return nullptr;
  }
  if (copyFrom) {
    sqlite3_backup* backup = sqlite3_backup_init(d->db, "main", copyFrom, "main");
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE) {
      if (backup) sqlite3_backup_finish(backup);
      failure = {SQLITE_ERROR, d->LastError()};
      return nullptr;
    }
    sqlite3_backup_finish(backup);
  }
  if (!Exec(d->db, kSchema, failure)) return nullptr;
  const bool prepared =
      Prepare(d->db, "SELECT kind, value FROM preferences WHERE key = ?1", d->select, failure) &&
      Prepare(d->db,
              "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
              d->upsert, failure) &&
      Prepare(d->db, "DELETE FROM preferences WHERE key = ?1", d->erase, failure) &&
      Prepare(d->db, "DELETE FROM preferences", d->eraseAll, failure) &&
      Prepare(d->db, "BEGIN IMMEDIATE", d->begin, failure) &&
      Prepare(d->db, "COMMIT", d->commit, failure);
  if (!prepared) return nullptr;
  return d;
}

// A file SQLite cannot open for writing (a full disk, a read-only file or folder, a journal it
// cannot create) may still be whole: read it without writing (and, failing that, as immutable,
// without its locks and journal), check it, and copy it into memory to play from. None when it
// cannot be read or is damaged.
std::unique_ptr<Preferences::Database> TryOpenIntactCopy(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else uri += c;
  }
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* ro = nullptr;
    const int rc = sqlite3_open_v2((uri + query).c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    OpenFailure failure;
    std::unique_ptr<Preferences::Database> copy;
    if (rc == SQLITE_OK && QuickCheck(ro, failure)) copy = TryOpen({}, true, failure, ro);
    sqlite3_close_v2(ro);
    if (copy) return copy;
  }
  return nullptr;
}

// "<path>.corrupt-<n>" with the first n not in use; the -wal and -shm companions go along.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    const std::string aside = fmt::format("{}.corrupt-{}", path, n);
    // A leftover -wal file also marks a number as taken, so an earlier copy's log is never
    // overwritten or paired with the wrong database.
    if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    // A log left under the old name would sit beside the fresh database that Open creates next.
    // Failures are ignored because the main file has already been moved.
    for (const char* companion : {"-wal", "-shm"}) {
      std::error_code ignored;
      if (fs::exists(path + companion, ignored)) fs::rename(path + companion, aside + companion, ignored);
    }
    return aside;
  }
  error = "too many earlier copies";
  return std::nullopt;
}

}  // namespace

std::unique_ptr<Preferences> Preferences::Open(const std::string& path, Log& log) {
  namespace fs = std::filesystem;
  OpenFailure failure;
  if (auto db = TryOpen(path, false, failure))
    return std::unique_ptr<Preferences>(new Preferences(path, log, std::move(db)));

  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  // A locked file belongs to another running copy: it is not broken, so leave it alone.
  const bool locked = failure.code == SQLITE_BUSY || failure.code == SQLITE_LOCKED;
  if (exists && !locked) {
    // Whole but not writable: play from it, and never put it aside as damaged.
    if (auto copy = TryOpenIntactCopy(path)) {
      log.Warning(fmt::format("preferences: {} cannot be written ({}); playing from it, but this run's progress "
                              "will not be saved",
                              path, failure.reason));
      return std::unique_ptr<Preferences>(new Preferences({}, log, std::move(copy)));
    }
    std::string moveError;
    if (auto aside = MoveAside(path, moveError)) {
      log.Warning(fmt::format("preferences: {} cannot be read ({}); moved it to {} and starting with defaults",
                              path, failure.reason, *aside));
      OpenFailure again;
      if (auto db = TryOpen(path, false, again))
        return std::unique_ptr<Preferences>(new Preferences(path, log, std::move(db)));
      failure = again;
    } else {
      failure.reason += fmt::format("; moving it aside failed: {}", moveError);
    }
  }
  log.Error(fmt::format("preferences: cannot open {} ({}); this run keeps preferences in memory only",
                        path, failure.reason));
  return OpenInMemory(log);
}

std::unique_ptr<Preferences> Preferences::OpenInMemory(Log& log) {
  OpenFailure failure;
  auto db = TryOpen({}, true, failure);
  // The last step of the chain: with no fallback left, this is where opening throws.
  if (!db) throw std::runtime_error("preferences: cannot open an in-memory database: " + failure.reason);
  return std::unique_ptr<Preferences>(new Preferences({}, log, std::move(db)));
}

Preferences::Preferences(std::string path, Log& log, std::unique_ptr<Database> db)
    : path_(std::move(path)), log_(log), db_(std::move(db)) {}

// Has to run while `db_` is still alive. If this commit fails, closing the connection rolls the
// pending writes back.
Preferences::~Preferences() {
  // A clean shutdown keeps what was written; only a crash loses unsaved writes.
  if (hasUnsavedChanges()) Save();
}

// ---- reads ----------------------------------------------------------------------------------

namespace {

// Steps the select for `key`; true when a row of `kind` is there.
bool Find(sqlite3_stmt* select, std::string_view key, Kind kind) {
  // On success the statement stays on its row, so callers read column 1 before their Use ends.
  BindText(select, 1, key);
  if (sqlite3_step(select) != SQLITE_ROW) return false;
  // The Kind numbers are stored in the file; renumbering the enum would make existing entries read
  // as another kind.
  return sqlite3_column_int(select, 0) == static_cast<int>(kind);
}

}  // namespace

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  Use s(db_->select.get());
  if (!Find(*s, key, Kind::Int) || sqlite3_column_type(*s, 1) != SQLITE_INTEGER) return defaultValue;
  const sqlite3_int64 v = sqlite3_column_int64(*s, 1);
  // SetInt cannot store such a value, but the column can hold 64 bits if something else wrote the
  // file. Returning the default avoids a silently truncated number.
  if (v < INT32_MIN || v > INT32_MAX) return defaultValue;
  return static_cast<std::int32_t>(v);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  Use s(db_->select.get());
  if (!Find(*s, key, Kind::Float) || sqlite3_column_type(*s, 1) != SQLITE_FLOAT) return defaultValue;
  return static_cast<float>(sqlite3_column_double(*s, 1));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  Use s(db_->select.get());
  if (!Find(*s, key, Kind::String) || sqlite3_column_type(*s, 1) != SQLITE_TEXT)
    return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*s, 1));
  // The byte count is used instead of a terminator, so text with embedded zero bytes keeps its
  // length. The string is built before Use resets the statement, which would invalidate the
  // pointer.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(*s, 1)));
}

// True for a key of any kind, so a key can exist while a getter of another kind still returns its
// default.
bool Preferences::HasKey(std::string_view key) const {
  Use s(db_->select.get());
  BindText(*s, 1, key);
  return sqlite3_step(*s) == SQLITE_ROW;
}

// ---- writes ---------------------------------------------------------------------------------

namespace {

// Unsaved writes go into one open transaction, begun by the first write after a Save().
bool EnsureTransaction(Preferences::Database& d, Log& log) {
  // Autocommit is off exactly while a transaction is open, so later writes join the one already
  // begun.
  if (!sqlite3_get_autocommit(d.db)) return true;
  Use s(d.begin.get());
  // BEGIN IMMEDIATE takes the write lock now, so a conflict with another process shows up here and
  // not halfway through the writes. The caller then drops its write.
  if (sqlite3_step(*s) == SQLITE_DONE) return true;
  log.Error(fmt::format("preferences: cannot start a write: {}", d.LastError()));
  return false;
}

void Step(Preferences::Database& d, Log& log, sqlite3_stmt* s, std::string_view what, std::string_view key) {
  if (sqlite3_step(s) != SQLITE_DONE)
    log.Error(fmt::format("preferences: {} \"{}\" failed: {}", what, key, d.LastError()));
}

}  // namespace

// The upsert replaces kind and value together: after SetInt on a key that held a string, GetString
// returns its default.
void Preferences::SetInt(std::string_view key, std::int32_t value) {
  if (!EnsureTransaction(*db_, log_)) return;
  Use s(db_->upsert.get());
  BindText(*s, 1, key);
  sqlite3_bind_int(*s, 2, static_cast<int>(Kind::Int));
  sqlite3_bind_int(*s, 3, value);
  Step(*db_, log_, *s, "writing", key);
}

void Preferences::SetFloat(std::string_view key, float value) {
  if (!EnsureTransaction(*db_, log_)) return;
  Use s(db_->upsert.get());
  BindText(*s, 1, key);
  sqlite3_bind_int(*s, 2, static_cast<int>(Kind::Float));
  // SQLite stores a NaN as NULL, which GetFloat does not accept as a float, so it reads back as
  // the default.
  sqlite3_bind_double(*s, 3, static_cast<double>(value));
  Step(*db_, log_, *s, "writing", key);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  if (!EnsureTransaction(*db_, log_)) return;
  Use s(db_->upsert.get());
  BindText(*s, 1, key);
  sqlite3_bind_int(*s, 2, static_cast<int>(Kind::String));
  BindText(*s, 3, value);
  Step(*db_, log_, *s, "writing", key);
}

void Preferences::DeleteKey(std::string_view key) {
  if (!EnsureTransaction(*db_, log_)) return;
  Use s(db_->erase.get());
  BindText(*s, 1, key);
  Step(*db_, log_, *s, "deleting", key);
}

void Preferences::DeleteAll() {
  if (!EnsureTransaction(*db_, log_)) return;
  Use s(db_->eraseAll.get());
  Step(*db_, log_, *s, "deleting", "*");
}

// Tracks the open transaction, not real differences: deleting a key that does not exist also
// counts as unsaved.
bool Preferences::hasUnsavedChanges() const { return db_ && !sqlite3_get_autocommit(db_->db); }

bool Preferences::Save() {
  if (!hasUnsavedChanges()) return true;
  Use s(db_->commit.get());
  if (sqlite3_step(*s) == SQLITE_DONE) return true;
  // If the transaction survived the failed commit, hasUnsavedChanges stays true and the next Save
  // tries the same writes again. If SQLite ended it, nothing is left to retry.
  const bool lost = sqlite3_get_autocommit(db_->db) != 0;  // SQLite rolled the transaction back
  log_.Error(fmt::format("preferences: saving {} failed: {}{}", path_.empty() ? "(memory)" : path_,
                         db_->LastError(), lost ? "; the unsaved changes were lost" : "; will retry"));
  return false;
}

}  // namespace Engine::IO
