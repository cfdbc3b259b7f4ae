// SqlCommand and SqlReader over the SQLite C interface.
#include "learning/service/LocalDataCommand.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <type_traits>

namespace ZestLib {

namespace {

/// Whether text holds nothing but blanks, ";" and comments, which prepare to no statement.
bool OnlyBlanks(std::string_view text) {
    // Each turn steps over one blank, ";" or whole comment, and the first other character settles
    // the answer. A comment left open to the end of the text still counts as blank.
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';') {
            ++i;
        } else if (text.substr(i, 2) == "--") {
            // The search starts at the dashes, so for "-- a" with no newline after it, i jumps to
            // the end of the text and the loop stops.
            const auto end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (text.substr(i, 2) == "/*") {
            const auto end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Reads a fixed-width field. The range check comes first so that the pointers stay inside the
// text, and the test on end refuses a field that is only partly a number: "1a" parses as 1 but
// stops one character short.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    const char* first = text.data() + at;
    auto [end, ec] = std::from_chars(first, first + digits, out);
    return ec == std::errc{} && end == first + digits;
}

} // namespace

std::string SqlTimeText(SqlTime time) {
    using namespace std::chrono;
    // floor rounds towards the past, also before 1970, which keeps the clock part from going
    // negative: one millisecond before the epoch gives day -1 and 23:59:59.999, not a negative
    // time on day 0.
    const auto ms = floor<milliseconds>(time);
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss clock{ms - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return buffer;
}

std::optional<SqlTime> ParseSqlTime(std::string_view text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, frac = 0;
    // The length test stands before the first direct index. The shortest accepted text,
    // "2026-01-31T09:30:00Z", has 20 characters, so every position up to 19 can be read from here
    // on.
    if (!ReadNumber(text, 0, 4, y) || text.size() < 20 || text[4] != '-' || !ReadNumber(text, 5, 2, mo) ||
        text[7] != '-' || !ReadNumber(text, 8, 2, d) || text[10] != 'T' || !ReadNumber(text, 11, 2, h) ||
        text[13] != ':' || !ReadNumber(text, 14, 2, mi) || text[16] != ':' || !ReadNumber(text, 17, 2, s))
        return std::nullopt;
    std::size_t at = 19;
    // A fraction has exactly three digits: at moves from 19 to 23, and the "Z" there must be the
    // 24th and last character. Without a fraction the "Z" is at 19 and the text ends at 20.
    if (text[at] == '.') {
        if (!ReadNumber(text, at + 1, 3, frac)) return std::nullopt;
        at += 4;
    }
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() refuses days the calendar lacks, such as 30 February. The clock fields need their own
    // test, since adding 24 hours or 60 seconds would otherwise roll over into the next day or
    // minute.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return SqlTime{sys_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{frac}};
}

SqlCommand::SqlCommand(sqlite3* connection, std::string sql, SqlParams params)
    : db_(connection), sql_(std::move(sql)), params_(std::move(params)) {
    if (!db_) throw SqlError("No open connection", SQLITE_MISUSE);
}

SqlCommand::~SqlCommand() { Finalize(); }

// Clearing the pointer makes repeated calls harmless: the destructor, Fail, PrepareNext and a
// finished reader may all come here for the same statement.
void SqlCommand::Finalize() {
    if (statement_) sqlite3_finalize(statement_);
    statement_ = nullptr;
}

// The message is copied before Finalize, because SQLite's error text lasts only until later calls
// on the connection. The mask turns an extended code into its primary one: 2067 (a unique
// constraint) becomes 19.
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
        // tail points just past the statement that was compiled. The offset moves on now, so the
        // next call starts there, and the command can go through its text only once.
        offset_ = tail ? static_cast<std::size_t>(tail - sql_.c_str()) : sql_.size();
        if (!statement_) continue; // only blanks or comments were left
        // SQLite numbers parameters from 1, and a name used twice in a statement has one number,
        // so it is bound once.
        const int count = sqlite3_bind_parameter_count(statement_);
        for (int i = 1; i <= count; ++i) {
            const char* token = sqlite3_bind_parameter_name(statement_, i);
            std::string name = token ? token : "";
            // A plain "?" has no name and arrives here as an empty text; "@x", "$x" and "?1" fail
            // on their first character.
            if (name.size() < 2 || name.front() != ':') {
                Finalize();
                throw SqlError("Only :Name parameters are accepted, not \"" + name + "\"", SQLITE_MISUSE);
            }
            name.erase(0, 1);
            // The first entry with the name wins. Entries this statement does not mention are
            // passed over, since the list serves all statements of the command.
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
                    // Every type SqlValue can hold ends in one of these branches. Text is bound
                    // with its length, and SQLITE_TRANSIENT makes SQLite take its own copy.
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

// False means either no statement or no more rows. Errors leave through Fail, which finalizes the
// statement and throws, so nothing needs to be returned after it.
bool SqlCommand::Step() {
    if (!statement_) return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail("Statement failed", rc);
}

// Rows that a statement gives are stepped over and dropped. A second call finds the offset at the
// end of the text and runs nothing.
void SqlCommand::ExecuteNonQuery() {
    while (PrepareNext())
        while (Step()) {}
    Finalize();
}

SqlReader SqlCommand::ExecuteReader() {
    // Run statements until the last one, which is left prepared for the reader.
    bool any = PrepareNext();
    while (any) {
        // Nothing but blanks and comments after this statement: it is the one to read.
        if (OnlyBlanks(std::string_view(sql_).substr(offset_))) break;
        while (Step()) {}
        any = PrepareNext();
    }
    // The last statement has not been stepped yet, so even an INSERT there takes effect only at
    // the first Read. With a blank text there is no statement and Read gives false. The reader
    // points to this command, which must outlive it.
    return SqlReader(*this);
}

// done_ keeps later calls away from the finished statement. Finalizing at the last row, not in the
// destructor, ends the statement's hold on the database early.
bool SqlReader::Read() {
    if (done_) return false;
    onRow_ = command_->Step();
    if (!onRow_) {
        done_ = true;
        command_->Finalize();
    }
    return onRow_;
}

// Column getters are refused before the first Read and after the last row.
void SqlReader::CheckRow() const {
    if (!onRow_) throw SqlError("The reader is not on a row", SQLITE_MISUSE);
}

// Usable before the first Read, as it needs only the prepared statement; after the last row it
// gives 0.
int SqlReader::FieldCount() const { return command_->statement_ ? sqlite3_column_count(command_->statement_) : 0; }

bool SqlReader::IsNull(int column) const {
    CheckRow();
    return sqlite3_column_type(command_->statement_, column) == SQLITE_NULL;
}

// SQLite converts rather than fails: NULL reads as 0, so ask IsNull where the difference matters.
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
    // The text is fetched before its size, because fetching may convert the value, and the byte
    // count must be that of the converted text. NULL becomes an empty string.
    const auto* text = sqlite3_column_text(command_->statement_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(command_->statement_, column)));
}

engine::Guid SqlReader::GetGuid(int column) const {
    const std::string text = GetString(column);
    if (auto guid = engine::Guid::Parse(text)) return *guid;
    throw SqlError("Not a GUID in column " + std::to_string(column) + ": " + text, SQLITE_MISMATCH);
}

// A NULL column arrives as an empty text, which does not parse, so it throws; test IsNull first
// for an optional time.
SqlTime SqlReader::GetTime(int column) const {
    const std::string text = GetString(column);
    if (auto time = ParseSqlTime(text)) return *time;
    throw SqlError("Not a time in column " + std::to_string(column) + ": " + text, SQLITE_MISMATCH);
}

} // namespace ZestLib
