/*
 * Wraps the life of one prepared statement: compile, bind, step, reset, finalize. Bindings last
 * until a reset, which Run does itself, so each run needs its values bound again. A caller that
 * steps with NextRow reads the columns between steps and resets the statement itself.
 */
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

#include <climits>

namespace vornix {

SqliteStatement::~SqliteStatement() {
  Finalize();
}

bool SqliteStatement::Prepare(sqlite3* db, const char* sql) {
  Finalize();
  // SQL that is empty or only a comment compiles to SQLITE_OK with a null statement, which counts
  // as failure here.
  if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) == SQLITE_OK && _statement) return true;
  Finalize();
  return false;
}

void SqliteStatement::Finalize() {
  sqlite3_finalize(_statement);
  _statement = nullptr;
}

bool SqliteStatement::Bind(int index, std::string_view text) {
  if (!_statement || text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  // A null pointer would bind SQL NULL, which NOT NULL columns refuse.
  const char* data = text.data() ? text.data() : "";
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may die before the statement runs.
  return sqlite3_bind_text(_statement, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

bool SqliteStatement::Bind(int index, std::int64_t value) {
  return _statement && sqlite3_bind_int64(_statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::Bind(int index, double value) {
  return _statement && sqlite3_bind_double(_statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::NextRow() {
  if (!_statement) return false;
  const int result = sqlite3_step(_statement);
  if (result == SQLITE_ROW) return true;
  // The end of the rows and an error both return false; this flag tells them apart.
  _isFailed = result != SQLITE_DONE;
  return false;
}

bool SqliteStatement::Run() {
  if (!_statement) return false;
  while (NextRow()) {
  }
  // Read before Reset, which clears the flag.
  const bool isDone = !_isFailed;
  Reset();
  return isDone;
}

void SqliteStatement::Reset() {
  if (!_statement) return;
  sqlite3_reset(_statement);
  sqlite3_clear_bindings(_statement);
  _isFailed = false;
}

std::string SqliteStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
  if (!text) return {};
  // The byte count keeps text with embedded zero bytes whole.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
}

std::int64_t SqliteStatement::Int(int column) const {
  return sqlite3_column_int64(_statement, column);
}

double SqliteStatement::Real(int column) const {
  return sqlite3_column_double(_statement, column);
}

bool ExecSql(sqlite3* db, const char* sql) {
  return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace vornix
