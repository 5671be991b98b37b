/*
 * Binds values to a prepared SQLite statement, steps it and copies columns out as C++ values. Bind
 * calls chain and report nothing themselves: the first failure is remembered and comes out of
 * step, which then does not run the statement. Destroying the Use makes the statement ready for
 * its next run, so two of them must not overlap on one statement.
 */
#include "devserver/SqlStatement.h"

namespace devserver {

SqlStatement::Use::~Use() {
    sqlite3_reset(m_statement);
    // A reset alone keeps the bound values, so they are cleared separately.
    sqlite3_clear_bindings(m_statement);
}

SqlStatement::Use& SqlStatement::Use::text(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's view may end
    // before step.
    int result = sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()),
                                   SQLITE_TRANSIENT);
    if (m_bindFailure == SQLITE_OK) m_bindFailure = result;
    return *this;
}

SqlStatement::Use& SqlStatement::Use::blob(int index, std::string_view value) {
    int result = sqlite3_bind_blob(m_statement, index, value.data(), static_cast<int>(value.size()),
                                   SQLITE_TRANSIENT);
    if (m_bindFailure == SQLITE_OK) m_bindFailure = result;
    return *this;
}

SqlStatement::Use& SqlStatement::Use::integer(int index, int64_t value) {
    int result = sqlite3_bind_int64(m_statement, index, value);
    if (m_bindFailure == SQLITE_OK) m_bindFailure = result;
    return *this;
}

int SqlStatement::Use::step() {
    if (m_bindFailure != SQLITE_OK) return m_bindFailure;
    return sqlite3_step(m_statement);
}

std::string SqlStatement::Use::textColumn(int index) const {
    // The text is fetched before its length: sqlite3_column_text may convert the value, and
    // sqlite3_column_bytes then counts the converted form. The explicit length keeps embedded zero
    // bytes.
    const unsigned char* text = sqlite3_column_text(m_statement, index);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(m_statement, index)));
}

std::string SqlStatement::Use::blobColumn(int index) const {
    const void* bytes = sqlite3_column_blob(m_statement, index);
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both read as an
    // empty string.
    if (!bytes) return {};
    return std::string(static_cast<const char*>(bytes),
                       static_cast<size_t>(sqlite3_column_bytes(m_statement, index)));
}

int64_t SqlStatement::Use::integerColumn(int index) const {
    return sqlite3_column_int64(m_statement, index);
}

bool SqlStatement::prepare(sqlite3* database, const char* sql) {
    return sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement,
                              nullptr) == SQLITE_OK;
}

} // namespace devserver
