// Statements of the program's own SQL on a league file, for the tables that are not record
// tables (the season's ledger). The SQL text is always the program's own; every value is
// bound, never pasted. Text is bound and read as UTF-8.
//
// A statement that writes first ends the read of a ReadTransaction in scope, as every
// write of the store does, so it commits as it would without it; a statement that reads
// joins that read. Errors throw as the store's own do (StoreError, DuplicateKey, BadValue
// for a refused value, DamagedFile), in plain words.
#pragma once
#include <string>
#include <string_view>

#include "platform/store.h"

struct sqlite3_stmt;

namespace ludrix::store {

class Sql {
public:
    // Prepares the statement. StoreError (DamagedFile for tables that are not as the
    // program made them) when it cannot be prepared.
    Sql(Database& db, std::string_view sql);
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    // Parameters from 1 (?1, ?2, ...).
    Sql& bind(int param, long long value);
    Sql& bind(int param, int value) { return bind(param, static_cast<long long>(value)); }
    Sql& bind(int param, double value);
    Sql& bind(int param, std::string_view utf8);
    Sql& bindNull(int param);

    // The next row: true while there is one; false at the end, when the statement is made
    // ready to run again (its bindings kept).
    bool step();
    // Steps to the end: for a statement that writes. Its bindings are kept.
    void run();
    // Ready to be bound and run again, bindings cleared (also after a loop left early).
    void reset();

    // Columns of the current row, from 0.
    bool isNull(int column) const;
    long long integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;

    // Runs SQL without values (CREATE TABLE ...), one or more statements, as a write.
    static void execute(Database& db, std::string_view sql);

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace ludrix::store
