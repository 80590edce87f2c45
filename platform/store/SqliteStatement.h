#pragma once
// One prepared SQLite statement that binds, steps and resets itself.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vornix {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // False when the SQL does not compile against this database.
  bool Prepare(sqlite3* db, const char* sql);
  void Finalize();
  bool IsPrepared() const { return _statement != nullptr; }

  // Parameters count from 1.
  bool Bind(int index, std::string_view text);
  bool Bind(int index, std::int64_t value);
  bool Bind(int index, double value);

  // One step: true for a row (read it with the column getters, then step on).
  bool NextRow();
  // Steps to the end and resets; true when the statement ran without error.
  bool Run();
  // Ready to bind and run again; bindings are cleared.
  void Reset();

  std::string Text(int column) const;
  std::int64_t Int(int column) const;
  double Real(int column) const;

 private:
  sqlite3_stmt* _statement = nullptr;
  bool _isFailed = false;
};

// Runs several statements separated by semicolons; false on the first error.
bool ExecSql(sqlite3* db, const char* sql);

}  // namespace vornix
