// The season's ledger as rows of text, table by table, for before/after comparisons: a
// table the ledger has not made yet gives none. Header-only.
#pragma once
#include <sqlite3.h>

#include <string>
#include <vector>

#include "database/league.h"

namespace ludrix::testing {

inline const std::vector<std::string> kLedgerTables = {"LedgerInfo",  "LedgerSet",   "LedgerSeason",
                                                       "LedgerRun",   "LedgerRound", "LedgerName",
                                                       "LedgerMatch", "LedgerTeam"};
// The tables a run writes: what it did.
inline const std::vector<std::string> kLedgerRunTables = {"LedgerRun", "LedgerRound", "LedgerName",
                                                          "LedgerMatch", "LedgerTeam"};

// Each row as "Table|value|value...", in the order of its first two columns.
inline std::vector<std::string> ledgerRows(db::League& league,
                                           const std::vector<std::string>& tables = kLedgerTables) {
    std::vector<std::string> rows;
    sqlite3* db = league.database().handle();
    for (const std::string& table : tables) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT * FROM " + table + " ORDER BY 1, 2";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            continue;  // none yet
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row = table;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = sqlite3_column_text(st, c);
                row += "|" + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
    }
    return rows;
}

}  // namespace ludrix::testing
