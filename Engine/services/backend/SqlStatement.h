/*
 * Wraps one SQLite statement from preparation to release and turns its error codes into
 * `SqlError`. A caller binds the parameters, calls `Step` for each row and reads the columns of
 * the current row, or calls `Run` when no row matters. The connection is borrowed and must outlive
 * the statement.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine::Backend {

class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement; values only ever reach SQL as bound parameters (1-based).
class SqlStatement {
public:
    SqlStatement(sqlite3* db, std::string_view sql) : db_(db) {
        // The length is passed along, so `sql` needs no terminating zero. A failed preparation
        // leaves `statement_` null, so throwing here leaks nothing.
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
            SQLITE_OK)
            throw SqlError(sqlite3_errmsg(db));
    }
    ~SqlStatement() { sqlite3_finalize(statement_); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    SqlStatement& Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text may go away right after the
        // call.
        Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    SqlStatement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    // True while there is a row to read; false when done.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        // Anything but a row or the end lands here, a busy database included.
        throw SqlError(sqlite3_errmsg(db_));
    }
    void Run() {
        while (Step()) {
        }
    }
    // Columns count from 0, unlike parameters. A NULL column reads as empty text, and the byte
    // count is asked for after the text because fetching the text may convert the value.
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(statement_, column);
        return text != nullptr
                   ? std::string(reinterpret_cast<const char*>(text),
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                   : std::string();
    }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    void Check(int result) {
        if (result != SQLITE_OK) throw SqlError(sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace Engine::Backend
