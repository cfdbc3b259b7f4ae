// LocalData: creation, upgrade and the shared connection.
#include "learning/service/LocalData.h"

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <system_error>

namespace ZestLib {

namespace {

std::string UpgradeName(const std::string& pattern, int version) {
    std::string name = pattern;
    // Only the first "{0}" is replaced: "step{0}" with version 4 gives "step4". A pattern without
    // it comes back unchanged.
    const auto at = name.find("{0}");
    if (at != std::string::npos) name.replace(at, 3, std::to_string(version));
    return name;
}

// These codes mean the file is not a database or is damaged. Other errors, such as a locked file,
// say nothing against the content and must not cost the user the data.
bool IsUnreadable(const SqlError& e) { return e.code == SQLITE_NOTADB || e.code == SQLITE_CORRUPT; }

} // namespace

LocalData::~LocalData() { CloseConnection(); }

void LocalData::OnEnable() {
    filePath = engine::Folders::PersistentData() / localDataFileName;
    // An upgrade failure is logged and goes no further, so enabling the component still completes.
    try {
        UpgradeDatabase();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Local database upgrade failed: ") + e.what(), this);
    }
}

void LocalData::OnDisable() { CloseConnection(); }

void LocalData::CloseConnection() {
    // With close_v2, SQLite puts off the real closing until the last open statement is finalized,
    // so a statement still in use does not make the call fail.
    if (connection_) sqlite3_close_v2(connection_);
    connection_ = nullptr;
}

sqlite3* LocalData::GetConnection() {
    if (connection_) return connection_;
    engine::Files::MakeFolder(filePath.parent_path());
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(filePath.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The database holds the child's work: only the user reads it (its journals take the same mode).
    if (rc == SQLITE_OK) ::chmod(filePath.c_str(), 0600);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. The message has to be read from
        // it before it is closed; without a handle the text comes from the code alone.
        std::string message = std::string("Cannot open the local database: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw SqlError(message, rc);
    }
    sqlite3_busy_timeout(db, SqliteBusyTimeoutMs);
    // Stored only once the connection is ready, so after a failed opening the next call tries
    // again.
    connection_ = db;
    return connection_;
}

void LocalData::Execute(std::string_view sql, const SqlParams& params) {
    WithCommand(sql, [](SqlCommand& command) { command.ExecuteNonQuery(); }, params);
}

bool LocalData::Exists(std::string_view sql, const SqlParams& params) {
    return WithReader(sql, [](SqlReader& reader) { return reader.Read(); }, params);
}

int LocalData::GetVersion() {
    // Looking for the table first makes a database without one count as version 0 instead of
    // raising an error.
    if (!Exists("select 1 from sqlite_master where type='table' AND name='Version';")) return 0;
    return WithSingle("select Version from Version", [](SqlReader& r) { return r.GetInt32(0); });
}

void LocalData::ExecuteInTransaction(std::string_view sql, const SqlParams& params) {
    // "immediate" takes the write lock at the start, so a competing writer is met here and not
    // halfway through the script. It stands outside the try block because a failed begin leaves
    // nothing to roll back.
    Execute("begin immediate");
    try {
        Execute(sql, params);
        Execute("commit");
    } catch (...) {
        // Some errors make SQLite roll back by itself. Autocommit is off only while a transaction
        // is open, so the rollback runs just when there is one to end.
        if (connection_ && !sqlite3_get_autocommit(connection_)) sqlite3_exec(connection_, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}

void LocalData::SetAsideUnreadableFile() {
    // An open connection would go on using the renamed file, and GetConnection would keep handing
    // it out.
    CloseConnection();
    auto aside = filePath;
    aside += ".unreadable";
    std::error_code ec;
    std::filesystem::rename(filePath, aside, ec);
    if (ec) std::filesystem::remove(filePath, ec);
    engine::Debug::LogWarning("The local database could not be read; it was set aside as " + aside.filename().string(), this);
}

int LocalData::InitializeFromResource() {
    engine::Debug::Log("No local database.  Initializing...", this);
    auto bytes = engine::Resources::LoadBytes(localDataResourceName);
    if (!bytes) {
        engine::Debug::LogError("No database resource for initialization.", this);
        return 0;
    }
    // The file is replaced under no open connection.
    CloseConnection();
    std::error_code ec;
    std::filesystem::create_directories(filePath.parent_path(), ec);
    if (!engine::Files::WriteBytes(filePath, *bytes)) throw SqlError("Cannot write " + filePath.string());
    // The version is read from the new file through a fresh connection, so the packaged database
    // may already be at a later version than the first.
    return GetVersion();
}

void LocalData::UpgradeDatabase() {
    int version = 0;
    if (engine::Files::Exists(filePath)) {
        try {
            version = GetVersion();
        } catch (const SqlError& e) {
            if (!IsUnreadable(e)) throw;
            SetAsideUnreadableFile();
        }
    }
    // A missing file, one just set aside and a readable database without a Version table all
    // arrive here as 0 and start from the packaged database.
    if (version == 0) version = InitializeFromResource();

    // Scripts must be numbered without gaps. From version 3 with scripts 4, 5 and 7, the loop
    // applies 4 and 5 and ends at the missing 6.
    for (int n = version + 1;; ++n) {
        auto script = engine::Resources::LoadText(UpgradeName(localUpgradeResource, n));
        if (!script) break;
        engine::Debug::Log("Found local database upgrade " + std::to_string(n) + ".  Applying...", this);
        // The separator keeps a script whose last statement has no ";" apart from the version update.
        // The script and its version update stand or fall together, so a failed upgrade is retried whole.
        ExecuteInTransaction(*script + "\r\n;\r\nupdate Version set Version = " + std::to_string(n));
        // Reached only after the commit; a failed script throws out of the loop, so later scripts
        // are not applied on top of it.
        version = n;
    }
    engine::Debug::Log("Local database online at version " + std::to_string(version), this);
}

} // namespace ZestLib
