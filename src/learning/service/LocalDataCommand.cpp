// SqlCommand and SqlReader over the SQLite C interface.
#include "learning/service/LocalDataCommand.h"

#include <sqlite3.h>

#include <type_traits>

namespace ZestLib {

SqlCommand::SqlCommand(sqlite3* connection, std::string sql, SqlParams params)
    : db_(connection), sql_(std::move(sql)), params_(std::move(params)) {
    if (!db_) throw SqlError("No open connection", SQLITE_MISUSE);
}

SqlCommand::~SqlCommand() { Finalize(); }

void SqlCommand::Finalize() {
    if (statement_) sqlite3_finalize(statement_);
    statement_ = nullptr;
}

void SqlCommand::Fail(std::string_view what, int code) {
    std::string message(what);
    message += ": ";
    message += sqlite3_errmsg(db_);
    Finalize();
    throw SqlError(message, code & 0xff);
}

bool SqlCommand::PrepareNext() {
    Finalize();
    while (offset_ < sql_.size()) {
        const char* start = sql_.c_str() + offset_;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, start, static_cast<int>(sql_.size() - offset_), &statement_, &tail);
        if (rc != SQLITE_OK) Fail("Bad statement", rc);
        offset_ = tail ? static_cast<std::size_t>(tail - sql_.c_str()) : sql_.size();
        if (!statement_) continue; // only blanks or comments were left
        const int count = sqlite3_bind_parameter_count(statement_);
        for (int i = 1; i <= count; ++i) {
            const char* token = sqlite3_bind_parameter_name(statement_, i);
            std::string name = token ? token : "";
            if (name.size() < 2 || name.front() != ':') {
                Finalize();
                throw SqlError("Only :Name parameters are accepted, not \"" + name + "\"", SQLITE_MISUSE);
            }
            name.erase(0, 1);
            const SqlParam* found = nullptr;
            for (auto& p : params_)
                if (p.name == name) { found = &p; break; }
            if (!found) {
                Finalize();
                throw SqlError("No value given for parameter :" + name, SQLITE_MISUSE);
            }
            rc = std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::nullptr_t>) return sqlite3_bind_null(statement_, i);
                    else if constexpr (std::is_same_v<V, std::int64_t>) return sqlite3_bind_int64(statement_, i, v);
                    else if constexpr (std::is_same_v<V, double>) return sqlite3_bind_double(statement_, i, v);
                    else return sqlite3_bind_text(statement_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                },
                found->value);
            if (rc != SQLITE_OK) Fail("Binding :" + name, rc);
        }
        return true;
    }
    return false;
}

bool SqlCommand::Step() {
    if (!statement_) return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail("Statement failed", rc);
}

void SqlCommand::ExecuteNonQuery() {
    while (PrepareNext())
        while (Step()) {}
    Finalize();
}

SqlReader SqlCommand::ExecuteReader() {
    // Run statements until the last one, which is left prepared for the reader.
    bool any = PrepareNext();
    while (any) {
        // Only blanks and separators after this statement: it is the one to read. A query must not be
        // followed by a comment, which would count as a further statement.
        const std::string_view rest = std::string_view(sql_).substr(offset_);
        const bool last = rest.find_first_not_of(" \t\r\n;") == std::string_view::npos;
        if (last) break;
        while (Step()) {}
        any = PrepareNext();
    }
    return SqlReader(*this);
}

bool SqlReader::Read() {
    if (done_) return false;
    onRow_ = command_->Step();
    if (!onRow_) {
        done_ = true;
        command_->Finalize();
    }
    return onRow_;
}

void SqlReader::CheckRow() const {
    if (!onRow_) throw SqlError("The reader is not on a row", SQLITE_MISUSE);
}

int SqlReader::FieldCount() const { return command_->statement_ ? sqlite3_column_count(command_->statement_) : 0; }

bool SqlReader::IsNull(int column) const {
    CheckRow();
    return sqlite3_column_type(command_->statement_, column) == SQLITE_NULL;
}

std::int64_t SqlReader::GetInt64(int column) const {
    CheckRow();
    return sqlite3_column_int64(command_->statement_, column);
}

int SqlReader::GetInt32(int column) const {
    CheckRow();
    return sqlite3_column_int(command_->statement_, column);
}

double SqlReader::GetDouble(int column) const {
    CheckRow();
    return sqlite3_column_double(command_->statement_, column);
}

std::string SqlReader::GetString(int column) const {
    CheckRow();
    const auto* text = sqlite3_column_text(command_->statement_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(command_->statement_, column)));
}

} // namespace ZestLib
