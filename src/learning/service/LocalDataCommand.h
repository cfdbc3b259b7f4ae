// SqlCommand and SqlReader: statements on an SQLite connection with parameters bound by name.
#pragma once

#include "engine/reflect/Guid.h"

#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ZestLib {

/// An SQLite failure; code is SQLite's primary result code.
class SqlError : public std::runtime_error {
public:
    SqlError(const std::string& message, int code = 0) : std::runtime_error(message), code(code) {}
    int code;
};

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlTime = std::chrono::system_clock::time_point;

/// Column texts of the two kinds that have one: GUIDs lower-case and hyphenated, times ISO 8601 UTC
/// to the millisecond ("2026-01-31T09:30:00.250Z"), so that a text compare is a value compare.
std::string SqlTimeText(SqlTime time);
/// Reads what SqlTimeText writes, with or without the fraction; nullopt for anything else.
std::optional<SqlTime> ParseSqlTime(std::string_view text);

/// One named input; the statement refers to it as ":" + name.
struct SqlParam {
    std::string name;
    SqlValue value;
    SqlParam(std::string n, std::nullptr_t) : name(std::move(n)), value(nullptr) {}
    SqlParam(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    SqlParam(std::string n, int v) : name(std::move(n)), value(std::int64_t{v}) {}
    SqlParam(std::string n, double v) : name(std::move(n)), value(v) {}
    SqlParam(std::string n, float v) : name(std::move(n)), value(double{v}) {}
    SqlParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    SqlParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    SqlParam(std::string n, const engine::Guid& v) : name(std::move(n)), value(v.ToString()) {}
    SqlParam(std::string n, SqlTime v) : name(std::move(n)), value(SqlTimeText(v)) {}
};

/// The explicit list of a command's inputs; every statement of the command draws on the same list.
using SqlParams = std::vector<SqlParam>;

class SqlReader;

/// Statement text (one or more statements) on a connection. Each statement is prepared and bound only
/// when the one before it has run, so later statements may use what earlier ones create.
class SqlCommand {
public:
    SqlCommand(sqlite3* connection, std::string sql, SqlParams params = {});
    ~SqlCommand();
    SqlCommand(const SqlCommand&) = delete;
    SqlCommand& operator=(const SqlCommand&) = delete;

    /// Runs every statement to its end.
    void ExecuteNonQuery();
    /// Runs every statement but the last, and reads the rows of the last.
    SqlReader ExecuteReader();

    const std::string& Text() const { return sql_; }
    const SqlParams& Parameters() const { return params_; }

private:
    friend class SqlReader;
    /// Prepares and binds the next statement; false when the text holds no more.
    bool PrepareNext();
    /// One step of the current statement; true while it gives a row.
    bool Step();
    void Finalize();
    [[noreturn]] void Fail(std::string_view what, int code);

    sqlite3* db_;
    std::string sql_;
    SqlParams params_;
    std::size_t offset_ = 0;
    sqlite3_stmt* statement_ = nullptr;
};

/// Forward-only rows of a command's last statement. Read() moves to the next row.
class SqlReader {
public:
    explicit SqlReader(SqlCommand& command) : command_(&command) {}

    bool Read();
    int FieldCount() const;
    bool IsNull(int column) const;
    std::int64_t GetInt64(int column) const;
    int GetInt32(int column) const;
    double GetDouble(int column) const;
    std::string GetString(int column) const;
    /// The column's text as a GUID or time; SqlError when it holds neither.
    engine::Guid GetGuid(int column) const;
    SqlTime GetTime(int column) const;

private:
    void CheckRow() const;
    SqlCommand* command_;
    bool onRow_ = false;
    bool done_ = false;
};

/// A lazy sequence of rows mapped by selector: each step advances the reader and yields selector(reader).
/// It can be walked once per reader.
template <class Selector>
class SelectedRows {
public:
    using value_type = std::invoke_result_t<Selector&, SqlReader&>;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = SelectedRows::value_type;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(SelectedRows* owner) : owner_(owner) { Advance(); }
        const value_type& operator*() const { return *current_; }
        const value_type* operator->() const { return &*current_; }
        iterator& operator++() { Advance(); return *this; }
        void operator++(int) { Advance(); }
        bool operator==(const iterator& other) const { return owner_ == other.owner_; }

    private:
        void Advance() {
            if (owner_ && owner_->reader_->Read()) current_.emplace(owner_->selector_(*owner_->reader_));
            else owner_ = nullptr;
        }
        SelectedRows* owner_ = nullptr;
        std::optional<value_type> current_;
    };

    SelectedRows(SqlReader& reader, Selector selector) : reader_(&reader), selector_(std::move(selector)) {}
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

private:
    SqlReader* reader_;
    Selector selector_;
};

template <class Selector>
SelectedRows<Selector> Select(SqlReader& reader, Selector selector) {
    return SelectedRows<Selector>(reader, std::move(selector));
}

} // namespace ZestLib
