// LocalData: the learning results kept on the device in an SQLite database.
#pragma once

#include "foundation/managers/ManagerBehaviour.h"
#include "learning/service/LocalDataCommand.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ZestLib {

/// When enabled it makes sure "LocalData.db" exists in the persistent data folder (from the resource
/// "LocalData", a whole database file), applies the consecutive upgrade
/// scripts "LocalData_{n}.sql" above its version, each with its version update in one transaction, and
/// keeps one connection until disabled. SQLite errors pass on to the caller as SqlError.
class LocalData : public ManagerBehaviour<LocalData> {
public:
    static constexpr int SqliteBusyTimeoutMs = 1000;

    std::string localDataFileName = "LocalData.db";
    std::string localDataResourceName = "LocalData";
    /// {0} is the target version.
    std::string localUpgradeResource = "LocalData_{0}.sql";
    std::filesystem::path filePath;

    ~LocalData() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Runs the statements of sql (one or more) with the named parameters.
    void Execute(std::string_view sql, const SqlParams& params = {});
    /// Execute inside one transaction: every statement takes effect, or (on an error, which passes on) none.
    void ExecuteInTransaction(std::string_view sql, const SqlParams& params = {});
    /// Whether the query gives at least one row.
    bool Exists(std::string_view sql, const SqlParams& params = {});

    /// action(SqlCommand&) on a new command; the command is disposed of also when the action throws.
    template <class F>
    auto WithCommand(std::string_view sql, F&& action, const SqlParams& params = {}) {
        SqlCommand command(GetConnection(), std::string(sql), params);
        return action(command);
    }
    /// action(SqlReader&) over the rows of the (last) statement.
    template <class F>
    auto WithReader(std::string_view sql, F&& action, const SqlParams& params = {}) {
        return WithCommand(sql, [&](SqlCommand& command) {
            SqlReader reader = command.ExecuteReader();
            return action(reader);
        }, params);
    }
    /// action(SqlReader&) on the first row; throws SqlError("Expected a row") when there is none.
    template <class F>
    auto WithSingle(std::string_view sql, F&& action, const SqlParams& params = {}) {
        return WithReader(sql, [&](SqlReader& reader) {
            if (!reader.Read()) throw SqlError("Expected a row");
            return action(reader);
        }, params);
    }

    /// 0 when there is no Version table; else its single value.
    int GetVersion();
    /// The open connection, opened on first use with the busy time-out.
    sqlite3* GetConnection();
    void UpgradeDatabase();
    void CloseConnection();

private:
    int InitializeFromResource();
    void SetAsideUnreadableFile();

    sqlite3* connection_ = nullptr;
};

} // namespace ZestLib
