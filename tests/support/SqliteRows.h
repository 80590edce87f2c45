#pragma once
// Every row of a table of a saved SQLite file, read-only, one text per row with its
// columns joined by "|", in the order of the first column: enough to compare two
// saved files table by table.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vornix::test {

inline std::vector<std::string> SqliteRows(const std::filesystem::path& file, const std::string& table) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " ORDER BY 1").c_str(), -1, &query, nullptr) ==
        SQLITE_OK)
      while (sqlite3_step(query) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(query); ++c) {
          const auto* text = sqlite3_column_text(query, c);
          row += (text ? reinterpret_cast<const char*>(text) : "NULL") + std::string("|");
        }
        rows.push_back(row);
      }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return rows;
}

}  // namespace vornix::test
