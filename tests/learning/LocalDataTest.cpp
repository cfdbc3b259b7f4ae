// The local results database on a real SQLite file: creation, upgrades, damaged files, commands.
#include "learning/service/LocalData.h"

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace ZestLib;
using testing_support::TestWorld;
namespace fs = std::filesystem;

namespace {

// The smallest database that counts as initialized: a Version table holding 1 and one table to put
// rows in.
constexpr const char* kVersionOne =
    "create table Version (Version integer not null); insert into Version values (1);"
    "create table TrackedActivity (ActivityID text not null primary key);";

class LocalDataTest : public ::testing::Test {
protected:
    // Content is pointed at a temporary folder, so a test sees just the resource and scripts it
    // writes itself.
    void SetUp() override {
        fs::create_directories(Resources());
        engine::Folders::SetContent(tw.TempFolder() / "content");
    }

    fs::path Resources() const { return tw.TempFolder() / "content" / "Resources"; }
    fs::path DbPath() const { return engine::Folders::PersistentData() / "LocalData.db"; }

    // A failed ASSERT in a helper like this marks the test as failed but returns only from the
    // helper.
    void WriteResource(const std::string& file, const std::string& text) {
        ASSERT_TRUE(engine::Files::WriteText(Resources() / file, text));
    }
    /// A real database file built from sql, at path.
    static void MakeDatabase(const fs::path& path, const char* sql) {
        // SQLite creates a missing file but not a missing folder, so the parent must exist before
        // the open.
        fs::create_directories(path.parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    void MakeVersionOneResource() { MakeDatabase(Resources() / "LocalData.db", kVersionOne); }

    // Adding the component already runs the copying and the upgrades, so a test must put its files
    // in place before calling this.
    LocalData* Start() { return tw.Create("Local Data")->AddComponent<LocalData>(); }

    // SQLite lists its tables in sqlite_master, so asking for one that does not exist is no error
    // here.
    bool HasTable(LocalData& data, const std::string& name) {
        return data.Exists("select 1 from sqlite_master where type='table' and name=:Name", {{"Name", name}});
    }

    TestWorld tw;
};

TEST_F(LocalDataTest, FirstStartCopiesTheResourceAndStopsAtTheLastConsecutiveScript) {
    MakeVersionOneResource();
    WriteResource("LocalData_2.sql", "create table Two (x integer);");
    WriteResource("LocalData_3.sql", "create table Three (x integer)"); // no closing ";"
    // Script 4 is absent on purpose: upgrades go from version 1 to 2 to 3 and stop, so number 5
    // must not be applied.
    WriteResource("LocalData_5.sql", "create table Five (x integer);");

    LocalData* data = Start();
    EXPECT_TRUE(fs::exists(DbPath()));
    // Masking with perms::all leaves the permission bits alone: the owner may read and write, and
    // nobody else has access.
    EXPECT_EQ(fs::status(DbPath()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(data->GetVersion(), 3);
    EXPECT_TRUE(HasTable(*data, "Two"));
    EXPECT_TRUE(HasTable(*data, "Three"));
    EXPECT_FALSE(HasTable(*data, "Five"));
    EXPECT_EQ(tw.CountLog(engine::LogType::Log, "No local database.  Initializing..."), 1);
    EXPECT_EQ(tw.CountLog(engine::LogType::Log, "Found local database upgrade 2.  Applying..."), 1);
    EXPECT_EQ(tw.CountLog(engine::LogType::Log, "Found local database upgrade 3.  Applying..."), 1);
    EXPECT_EQ(tw.CountLog(engine::LogType::Log, "Local database online at version 3"), 1);

    // A later start finds the file current and changes nothing.
    data->Execute("insert into TrackedActivity values ('kept')");
    // Disabling and enabling stands for a restart of the app. The log is cleared in between so
    // that the count covers the second start only.
    data->SetEnabled(false);
    tw.ClearLog();
    data->SetEnabled(true);
    EXPECT_EQ(tw.CountLog(engine::LogType::Log, "Initializing"), 0);
    EXPECT_TRUE(data->Exists("select 1 from TrackedActivity where ActivityID = 'kept'"));
}

TEST_F(LocalDataTest, AFailingScriptLeavesTheDatabaseAsItWasAndIsRetriedWhole) {
    MakeVersionOneResource();
    // The first statement is good and the second fails, so table Two would remain if the script
    // were not undone as a whole.
    WriteResource("LocalData_2.sql", "create table Two (x integer); insert into Missing values (1);");

    LocalData* data = Start();
    EXPECT_EQ(data->GetVersion(), 1);
    EXPECT_FALSE(HasTable(*data, "Two"));
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "no such table: Missing"), 1);
    EXPECT_EQ(tw.CountLog(engine::LogType::Log, "online at version"), 0);

    // The half-applied script left nothing behind, so the mended one applies on the next start.
    WriteResource("LocalData_2.sql", "create table Two (x integer);");
    // The upgrade is tried again on enabling. Version 2 can only be reached if the failed attempt
    // recorded no new version and left no table Two, which the mended script creates again.
    data->SetEnabled(false);
    data->SetEnabled(true);
    EXPECT_EQ(data->GetVersion(), 2);
    EXPECT_TRUE(HasTable(*data, "Two"));
}

TEST_F(LocalDataTest, AFileWithoutAVersionTableIsReplacedByTheResource) {
    MakeVersionOneResource();
    // A readable SQLite file already sits at the database's place but has no Version table, so it
    // is thrown out, stray table included.
    MakeDatabase(DbPath(), "create table Stray (x integer);");

    LocalData* data = Start();
    EXPECT_EQ(data->GetVersion(), 1);
    EXPECT_FALSE(HasTable(*data, "Stray"));
    EXPECT_TRUE(HasTable(*data, "TrackedActivity"));
}

TEST_F(LocalDataTest, AFileThatIsNotADatabaseIsSetAsideAndRecreated) {
    MakeVersionOneResource();
    fs::create_directories(DbPath().parent_path());
    // 4096 letters lack the header that SQLite expects at the start of a file, so this cannot be
    // opened as a database.
    const std::string junk(4096, 'x');
    ASSERT_TRUE(engine::Files::WriteText(DbPath(), junk));

    LocalData* data = Start();
    EXPECT_EQ(data->GetVersion(), 1);
    auto aside = DbPath();
    // Appending with += gives LocalData.db.unreadable beside the original; /= would name an entry
    // inside a folder.
    aside += ".unreadable";
    EXPECT_EQ(engine::Files::ReadText(aside).value_or(""), junk);
    EXPECT_EQ(tw.CountLog(engine::LogType::Warning, "set aside"), 1);
}

TEST_F(LocalDataTest, WithoutAResourceTheScriptsBuildOnAnEmptyDatabase) {
    // The script itself inserts version 0, yet the test ends at 2: the upgrade step records the
    // version after a script has run.
    WriteResource("LocalData_1.sql", "create table Version (Version integer); insert into Version values (0);");
    WriteResource("LocalData_2.sql", "create table Two (x integer);");

    LocalData* data = Start();
    // The missing resource is logged as an error but does not stop the start; the scripts still
    // run from number 1.
    EXPECT_EQ(tw.CountLog(engine::LogType::Error, "No database resource for initialization."), 1);
    EXPECT_EQ(data->GetVersion(), 2);
}

TEST_F(LocalDataTest, TheShippedResourceIsVersionOneWithTheResultTables) {
    // Uses the real resource from the source tree, so a change to its schema or version shows up
    // here.
    fs::copy_file(fs::path(ZS_SOURCE_DIR) / "content/Resources/LocalData.db", Resources() / "LocalData.db");

    LocalData* data = Start();
    ASSERT_EQ(data->GetVersion(), 1);
    // In capitals on purpose; the lookup further down uses the lower-case text of the same GUID.
    const auto activity = *engine::Guid::Parse("5F0C7F7E-1111-4A4A-8B8B-000000000001");
    const auto encounter = engine::Guid::NewGuid();
    const auto completed = *ParseSqlTime("2026-01-31T09:30:00.250Z");
    // One list serves both inserts and the query. The first insert uses only ActivityID, and
    // entries that a statement does not name are ignored.
    const SqlParams row{{"ID", engine::Guid::NewGuid()}, {"ActivityID", activity}, {"UnitNumber", 3},
                        {"StudentID", std::int64_t{42}}, {"CompletedAt", completed},
                        {"EncounterID", encounter}, {"Result", 0.75}};
    data->Execute("insert into TrackedActivity (ActivityID) values (:ActivityID);"
                  "insert into Progress (ID, ActivityID, UnitNumber, StudentID, CompletedAt, EncounterID, Result)"
                  " values (:ID, :ActivityID, :UnitNumber, :StudentID, :CompletedAt, :EncounterID, :Result)",
                  row);
    // GUIDs are stored in one canonical text, so a lookup by value finds them whatever case they came in.
    EXPECT_TRUE(data->Exists("select 1 from TrackedActivity where ActivityID = :ActivityID",
                             {{"ActivityID", "5f0c7f7e-1111-4a4a-8b8b-000000000001"}}));
    data->WithSingle("select CompletedAt, EncounterID, Result from Progress where ActivityID = :ActivityID and"
                     " UnitNumber = :UnitNumber and StudentID = :StudentID",
                     [&](SqlReader& r) {
                         // Reading the column as text shows the stored form, with milliseconds and
                         // a closing Z; the next line reads the same column as a time.
                         EXPECT_EQ(r.GetString(0), "2026-01-31T09:30:00.250Z");
                         EXPECT_EQ(r.GetTime(0), completed);
                         EXPECT_EQ(r.GetGuid(1), encounter);
                         // 0.75 has an exact binary form, so comparing for equality is sound.
                         EXPECT_EQ(r.GetDouble(2), 0.75);
                     },
                     row);
}

TEST(SqlTimeText, RoundTripsAndRefusesOtherForms) {
    using namespace std::chrono;
    // 7 milliseconds must come out as ".007", and the date is a leap day, which the parser has to
    // accept.
    const SqlTime t = sys_days{2024y / February / 29} + hours{23} + minutes{59} + seconds{58} + milliseconds{7};
    EXPECT_EQ(SqlTimeText(t), "2024-02-29T23:59:58.007Z");
    EXPECT_EQ(ParseSqlTime(SqlTimeText(t)), t);
    // The fraction may be left out altogether and then counts as zero milliseconds.
    EXPECT_EQ(ParseSqlTime("2024-02-29T23:59:58Z"), t - milliseconds{7});
    // In turn: nothing, a day that does not exist, a space for the T, no Z, an offset in place of
    // Z, hour 24, and a fraction of one digit instead of three.
    for (const char* bad : {"", "2024-02-30T00:00:00Z", "2024-02-29 23:59:58Z", "2024-02-29T23:59:58",
                            "2024-02-29T23:59:58+01:00", "2024-02-29T24:00:00Z", "2024-02-29T23:59:58.1Z"})
        EXPECT_FALSE(ParseSqlTime(bad)) << bad;
}

// Adds to the base fixture a started database and a plain table T, for tests that look at single
// commands and not at the start.
class LocalDataCommandTest : public LocalDataTest {
protected:
    void SetUp() override {
        // The base step must come first: it creates the content folder and points the app at it
        // before the resource is written there.
        LocalDataTest::SetUp();
        MakeVersionOneResource();
        data = Start();
        data->Execute("create table T (name text, n integer, x real)");
    }
    LocalData* data = nullptr;
};

TEST_F(LocalDataCommandTest, ParametersBindByNameAndValuesAreStoredVerbatim) {
    // Pasted into the statement's text, this value would end the string literal and drop the
    // table. Bound as a parameter it is plain data, so T must survive and the text must read back
    // unchanged.
    const std::string hostile = "it's \"quoted\"'); drop table T; --";
    // Listed out of statement order, with a spare entry: binding goes by name alone.
    data->Execute("insert into T (name, n, x) values (:name, :n, :x)",
                  {{"x", 2.5}, {"spare", "unused"}, {"n", 7}, {"name", hostile}});
    EXPECT_TRUE(HasTable(*data, "T"));
    // std::to_string writes a double with six decimals, hence "2.500000" for 2.5.
    EXPECT_EQ(data->WithSingle("select name, n, x from T where n = :n", [](SqlReader& r) {
        return r.GetString(0) + "|" + std::to_string(r.GetInt64(1)) + "|" + std::to_string(r.GetDouble(2));
    }, {{"n", 7}}), hostile + "|7|2.500000");
    // Parameter names need not match the column names, and their capitals are kept.
    EXPECT_TRUE(data->Exists("select 1 from T where name = :activityID and n = :unitNumber",
                             {{"activityID", hostile}, {"unitNumber", 7}}));
}

TEST_F(LocalDataCommandTest, ParameterFaults) {
    // No list binds nothing; a statement without parameters runs.
    EXPECT_FALSE(data->Exists("select 1 from T"));
    // A parameter missing from the list is an error, not a silent null.
    EXPECT_THROW(data->Execute("insert into T (name) values (:name)"), SqlError);
    // Positional and other prefixes are refused.
    EXPECT_THROW(data->Execute("insert into T (name) values (?)", {{"name", "a"}}), SqlError);
    // SQLite itself accepts the @ prefix; the refusal comes from LocalData, which wants a colon.
    EXPECT_THROW(data->Execute("insert into T (name) values (@name)", {{"name", "a"}}), SqlError);
    // None of the refused inserts may have left a row, not even one with a null name.
    EXPECT_FALSE(data->Exists("select 1 from T"));
}

TEST_F(LocalDataCommandTest, StatementsOfOneCommandArePreparedInTurn) {
    // The second statement names a table the first creates; both bind from the one list.
    data->Execute("create table U (n integer); insert into U values (:n); insert into T (n) values (:n);", {{"n", 4}});
    EXPECT_TRUE(data->Exists("select 1 from U where n = 4"));
    EXPECT_TRUE(data->Exists("select 1 from T where n = 4"));
    // A failing later statement keeps what the earlier ones did (no implicit transaction).
    EXPECT_THROW(data->Execute("insert into U values (5); insert into Nope values (1)"), SqlError);
    EXPECT_TRUE(data->Exists("select 1 from U where n = 5"));
}

TEST_F(LocalDataCommandTest, ReadersAndSingleRows) {
    EXPECT_FALSE(data->Exists("select name from T"));
    // A try block is used because EXPECT_THROW would check the type but not the message.
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        data->WithSingle("select name from T", [](SqlReader& r) { return r.GetString(0); });
        ADD_FAILURE() << "no error";
    } catch (const SqlError& e) {
        EXPECT_STREQ(e.what(), "Expected a row");
    }

    // The rows are copied into a vector inside the callback, so that nothing returned depends on
    // the reader once the call is over.
    auto all = [&] {
        return data->WithReader("select n, name from T order by n", [](SqlReader& reader) {
            std::vector<std::string> rows;
            for (const auto& row : Select(reader, [](SqlReader& r) { return std::to_string(r.GetInt32(0)) + r.GetString(1); }))
                rows.push_back(row);
            return rows;
        });
    };
    EXPECT_TRUE(all().empty());
    // Inserted as 2, 1, 3 so that the sorted result must come from the query and not from the
    // order of insertion.
    for (int n : {2, 1, 3}) data->Execute("insert into T (n, name) values (:n, 'r')", {{"n", n}});
    EXPECT_EQ(all(), (std::vector<std::string>{"1r", "2r", "3r"}));

    // A comment after the query does not hide its rows.
    EXPECT_TRUE(data->Exists("select 1 from T; -- the end\n/* really */"));

    // The sequence is lazy: each step reads one row.
    int mapped = 0;
    // begin() reads the first row and maps it, which makes the count 1. The iterator is not
    // advanced, so the other two rows stay unread.
    data->WithReader("select n from T order by n", [&](SqlReader& reader) {
        auto rows = Select(reader, [&](SqlReader& r) { ++mapped; return r.GetInt32(0); });
        auto it = rows.begin();
        EXPECT_EQ(*it, 1);
        EXPECT_EQ(mapped, 1);
    });

    // An error of the action passes on, and the command is gone (the table can be dropped).
    EXPECT_THROW(data->WithReader("select n from T", [](SqlReader&) -> int { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    // A statement still open on T would make SQLite refuse to drop it, so success here shows that
    // the throwing action's command was finished.
    EXPECT_NO_THROW(data->Execute("drop table T"));
}

TEST_F(LocalDataCommandTest, ALockHeldPastTheBusyWaitFailsTheOperation) {
    // A second connection to the same file plays another process; its exclusive transaction keeps
    // the component from writing.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        data->Execute("insert into T (n) values (1)");
        ADD_FAILURE() << "no error";
    } catch (const SqlError& e) {
        // The code is checked so that some other failure of the insert does not pass for the lock.
        EXPECT_EQ(e.code, SQLITE_BUSY);
    }
    // Ending the transaction frees the lock. The insert below then shows that the component's
    // connection is still usable after the failure.
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    data->Execute("insert into T (n) values (1)");
    EXPECT_TRUE(data->Exists("select 1 from T"));
}

TEST_F(LocalDataCommandTest, DisablingClosesTheConnectionAndTheNextUseReopens) {
    // Closing is what allows the file to be removed on systems that refuse to delete an open one.
    data->SetEnabled(false);
    // Closed: the file can be replaced under it.
    EXPECT_TRUE(fs::remove(DbPath()));
    data->Execute("create table V (x)");
    // The table is found through a second command, so the reopened connection serves later calls
    // too.
    EXPECT_TRUE(HasTable(*data, "V"));
}

} // namespace
