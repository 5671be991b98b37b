#pragma once

// One prepared SQLite statement, made once and run many times. Request
// values only ever reach SQL as bound parameters. A run is a Use: binding,
// stepping and reading columns through it, and the statement is reset and
// its bindings cleared when the Use goes, so no value outlives its run.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

class SqlStatement {
public:
    class Use {
    public:
        explicit Use(sqlite3_stmt* statement) : m_statement(statement) {}
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        // Parameters are numbered from 1, as in SQLite.
        Use& text(int index, std::string_view value);
        Use& blob(int index, std::string_view value);
        Use& integer(int index, int64_t value);
        // SQLITE_ROW, SQLITE_DONE or an error code (a bind that failed
        // earlier makes this its error).
        int step();

        // Columns of the current row, numbered from 0.
        std::string textColumn(int index) const;
        std::string blobColumn(int index) const;
        int64_t integerColumn(int index) const;

    private:
        sqlite3_stmt* m_statement;
        int m_bindFailure = SQLITE_OK;
    };

    SqlStatement() = default;
    ~SqlStatement() { sqlite3_finalize(m_statement); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // False when sql does not compile (sqlite3_errmsg tells why).
    bool prepare(sqlite3* database, const char* sql);
    Use use() { return Use(m_statement); }

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace devserver
