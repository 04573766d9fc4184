#include "host/database/TableTest.h"
#include "host/platform/NarrowText.h"

#include "support/ChildTask.h"
#include "support/User.h"
#include "support/Variable.h"

#include <filesystem>
#include <functional>
#include <thread>

namespace {

using cubes::test::Backend;
using cubes::test::messageOf;
using cubes::test::Rows;
using cubes::test::sqlStateOf;
using cubes::test::TempDir;
using Pgaccess::TPgConnection;
using Rktable::TRkTableProxy;

bool holds(std::string const& text, std::string const& part) {
    return text.find(part) != std::string::npos;
}

class Connection : public cubes::test::TableTest {};
CUBES_BOTH_BACKENDS(Connection);

TEST_P(Connection, runsStatementsAndRereadsTables) {
    EXPECT_EQ(table.FindField("more"), nullptr);
    connection->Execute("ALTER TABLE \"cube\" ADD COLUMN \"more\" integer");
    table.Open();
    EXPECT_NE(table.FindField("more"), nullptr);
}

TEST_P(Connection, reportsTheFailedStatement) {
    std::string const statement = "UPDATE \"nothing\" SET x = 1";
    try {
        connection->Execute(statement);
        FAIL() << "no error";
    } catch (TRkDatabaseException const& error) {
        EXPECT_EQ(error.Statement(), statement);
        EXPECT_TRUE(holds(error.what(), "nothing")) << error.what();
        EXPECT_FALSE(holds(error.what(), "UPDATE")) << error.what();
    }
}

TEST_P(Connection, worksAfterAnError) {
    EXPECT_THROW(connection->Execute("nonsense"), TRkDatabaseException);
    connection->Execute("INSERT INTO \"cube\" VALUES (1, 'a', 0)");
    EXPECT_EQ(rows(), (Rows{{"1", "a", "0"}}));
}

struct BadUrl {
    std::string url;
    std::string expected;
};

void expectRefused(std::vector<BadUrl> const& cases) {
    for (auto const& [url, expected] : cases) {
        std::string const message = messageOf([&url = url] { TPgConnection{url}; });
        EXPECT_TRUE(holds(message, expected)) << url << ": " << message;
        EXPECT_FALSE(holds(message, "sesame")) << message;
    }
}

TEST(ConnectionUrl, mustNameADatabase) {
    expectRefused({
        {"", "neither"},
        {"sqlite:", "neither"},
        {"/a/b.db", "neither"},
        {"mysql://me:sesame@host/db", "neither"},
        {"host=127.0.0.1 user=me password=sesame dbname=x", "neither"},
        {"postgresql:me:sesame@host/x", "neither"},
        {"me:sesame", "neither"},
        {"postgresql://host:port/db", "is not valid"},
        {"postgresql://me:sesame/db", "is not valid"},
        {"postgresql://me:se/sesame@host/db", "is not valid"},
        {"postgresql://me:se@sesame@host/db", "is not valid"},
        {"postgresql://me:%sesame@host/db", "is not valid"},
        {"postgresql://me:se?se@sesame@host/db", "is not valid"},
        {"postgresql://me:12/sesame@host/db", "is not valid"},
        {"postgresql://host/db?colour=red", "is not valid"},
        {"postgresql://host/db?PASSWORD=sesame", "is not valid"},
        {"postgresql://host/db?password==sesame", "is not valid"},
        {"postgresql://me@127.0.0.1:1/db?pass%77ord=sesame", "'127.0.0.1:1', database 'db': "},
        {"postgresql://me:sesame@127.0.0.1:1/db", "'127.0.0.1:1', database 'db': "},
        {"postgresql:///db?host=/no/such/place", "/no/such/place"},
    });
}

TEST(SqliteFile, mustBeADatabase) {
    TempDir const directory;
    cubes::test::writeFile(directory.file("text"), std::string(5000, 'x'));
    cubes::test::writeFile(directory.file("cut"), "SQLite format 3");
    expectRefused({
        {"sqlite:" + directory.str(), "'" + directory.str() + "': it is a directory"},
        {"sqlite:" + directory.file("none/cubes.db"), "the directory '" + directory.file("none") + "' does not exist"},
        {"sqlite:" + directory.file("text"), "text': file is not a database"},
        {"sqlite:" + directory.file("cut"), "cut': file is not a database"},
    });
    EXPECT_EQ(cubes::test::listing(directory.str()), "cut\ntext\n");
    EXPECT_EQ(cubes::test::readFile(directory.file("text")), std::string(5000, 'x'));
}

TEST(SqliteFile, isCreatedWhenMissingWithoutOtherFiles) {
    TempDir const directory;
    { TPgConnection connection("sqlite:" + directory.file(cubes::platform::fromUtf8("ü b.db"))); }
    EXPECT_EQ(cubes::test::listing(directory.str()), "ü b.db\n");
}

// The superuser may write everywhere, so the test uses another user.
cubes::test::ChildTask const readingAndChanging("reading and changing", [](int, std::string const& path) {
    cubes::test::becomeOrdinaryUser();
    TPgConnection connection("sqlite:" + path);
    Rktable::TRkTableProxy table("cube", "", "cube");
    table.SetConnection(&connection);
    table.Open();
    EXPECT_TRUE(table.Locate("cubenr", 5));
    table.Edit();
    table.FieldByName("cubenr")->SetAsInteger(6);
    std::string const message = messageOf([&] { table.Post(); });
    EXPECT_TRUE(holds(message, "it is read-only") && holds(message, path)) << message;
});

TEST(SqliteFile, withoutWritePermissionIsReadAndRefusesChanges) {
    if (!cubes::test::canBeOrdinaryUser()) GTEST_SKIP() << "SKIPPED: Wine's superuser may write read-only files";
    TempDir const directory;
    std::filesystem::permissions(directory.str(), std::filesystem::perms(0755));
    std::string const path = directory.file("cubes.db");
    {
        TPgConnection connection("sqlite:" + path);
        connection.Execute("PRAGMA journal_mode = DELETE");
        connection.Execute("CREATE TABLE \"cube\" (\"cubenr\" smallint PRIMARY KEY)");
        connection.Execute("INSERT INTO \"cube\" VALUES (5)");
    }
    std::filesystem::permissions(path, std::filesystem::perms(0444));
    EXPECT_EQ(readingAndChanging.inProcesses(1, path), 1);
    EXPECT_EQ(cubes::test::listing(directory.str()), "cubes.db\n");
}

// A database in the library's journal mode, in a directory in which only its owner may write.
class ReadOnlyDirectory {
public:
    ReadOnlyDirectory() {
        TPgConnection connection("sqlite:" + path());
        connection.Execute("CREATE TABLE \"cube\" (\"cubenr\" smallint PRIMARY KEY)");
        connection.Execute("INSERT INTO \"cube\" VALUES (5)");
        std::filesystem::permissions(directory.str(), std::filesystem::perms(0755));
        std::filesystem::permissions(path(), std::filesystem::perms(0644));
    }
    // With characters that have a meaning in URIs.
    std::string path() const { return directory.file("a b%41#c.db"); }

    TempDir directory;
};

bool findsCube(TPgConnection& connection, long number) {
    Rktable::TRkTableProxy table("cube", "", "cube");
    table.SetConnection(&connection);
    table.Open();
    return table.Locate("cubenr", number);
}

cubes::test::ChildTask const readingOnly("reading only", [](int, std::string const& path) {
    cubes::test::becomeOrdinaryUser();
    TPgConnection connection("sqlite:" + path);
    EXPECT_TRUE(findsCube(connection, 5));
    EXPECT_FALSE(findsCube(connection, 6));
    EXPECT_EQ(sqlStateOf([&] { connection.Execute("INSERT INTO \"cube\" VALUES (6)"); }), "25006");
});

TEST(SqliteFile, isReadWithoutPermissionToWriteItsDirectory) {
    if (!cubes::test::canBeOrdinaryUser()) GTEST_SKIP() << "SKIPPED: Wine's superuser may write read-only files";
    ReadOnlyDirectory const place;
    EXPECT_EQ(readingOnly.inProcesses(1, place.path()), 1);
    EXPECT_EQ(cubes::test::listing(place.directory.str()), "a b%41#c.db\n");
}

cubes::test::ChildTask const readingWhatIsWritten("reading what is written", [](int, std::string const& path) {
    cubes::test::becomeOrdinaryUser();
    std::string const message = messageOf([&] { TPgConnection("sqlite:" + path); });
    EXPECT_TRUE(holds(message, "-wal' holds changes of a program that is writing")) << message;
    EXPECT_TRUE(holds(message, "this user may not write the directory")) << message;
});

TEST(SqliteFile, withAnotherWriterIsAnErrorWithoutPermissionToWriteItsDirectory) {
    if (!cubes::test::canBeOrdinaryUser()) GTEST_SKIP() << "SKIPPED: Wine's superuser may write read-only files";
    ReadOnlyDirectory const place;
    TPgConnection writer("sqlite:" + place.path());
    writer.Execute("INSERT INTO \"cube\" VALUES (6)");
    for (char const* const log : {"-wal", "-shm"})
        std::filesystem::permissions(place.path() + log, std::filesystem::perms(0600));
    EXPECT_EQ(readingWhatIsWritten.inProcesses(1, place.path()), 1);
}

cubes::test::ChildTask const readingAnUnfinishedTransaction(
    "reading an unfinished transaction", [](int, std::string const& path) {
        cubes::test::becomeOrdinaryUser();
        std::string const message = messageOf([&] { TPgConnection("sqlite:" + path); });
        EXPECT_TRUE(holds(message, "-journal' holds changes of a program that")) << message;
    });

// Left behind by a program that was stopped while writing, in the journal mode without shared memory.
TEST(SqliteFile, withAJournalIsAnErrorWithoutPermissionToWriteItsDirectory) {
    if (!cubes::test::canBeOrdinaryUser()) GTEST_SKIP() << "SKIPPED: Wine's superuser may write read-only files";
    ReadOnlyDirectory const place;
    TempDir const left;
    std::filesystem::permissions(left.str(), std::filesystem::perms(0755));
    TPgConnection writer("sqlite:" + place.path());
    writer.Execute("PRAGMA journal_mode = DELETE");
    // More than the cache holds, so that changes reach the file before they are committed.
    writer.Execute("PRAGMA cache_size = 5");
    writer.Execute("BEGIN");
    writer.Execute("WITH RECURSIVE s(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM s WHERE i < 20000) "
                   "INSERT INTO \"cube\" SELECT i FROM s");
    for (char const* const suffix : {"", "-journal"}) {
        std::filesystem::copy_file(place.path() + suffix, left.file("c.db") + suffix);
        std::filesystem::permissions(left.file("c.db") + suffix, std::filesystem::perms(0644));
    }
    EXPECT_EQ(readingAnUnfinishedTransaction.inProcesses(1, left.file("c.db")), 1);
    writer.Execute("ROLLBACK");
}

// Two processes: one changes the time of the file as soon as the other has read it, which says so by a sign.
cubes::test::ChildTask const readingWhatChanges("reading what changes", [](int number, std::string const& path) {
    namespace fs = std::filesystem;
    std::string const sign = path + ".opened";
    auto const time = [](std::string const& file) { return fs::last_write_time(file); };
    auto const unopened = fs::file_time_type::clock::now() - std::chrono::hours(1);
    if (number == 0) {
        while (time(sign) < unopened) std::this_thread::yield();
        fs::last_write_time(path, time(path) + std::chrono::hours(1));
        return;
    }
    cubes::test::becomeOrdinaryUser();
    TPgConnection connection("sqlite:" + path);
    EXPECT_TRUE(findsCube(connection, 5));
    auto const before = time(path);
    cubes::test::writeFile(sign, "");
    while (time(path) == before) std::this_thread::yield();
    EXPECT_EQ(sqlStateOf([&] { findsCube(connection, 5); }), "55006");
});

TEST(SqliteFile, thatChangesUnnoticedWhileItIsReadIsAnError) {
    if (!cubes::test::canBeOrdinaryUser()) GTEST_SKIP() << "SKIPPED: Wine's superuser may write read-only files";
    ReadOnlyDirectory const place;
    std::filesystem::path const sign = place.path() + ".opened";
    cubes::test::writeFile(sign.string(), "");
    std::filesystem::permissions(sign, std::filesystem::perms(0666));
    std::filesystem::last_write_time(sign, std::filesystem::last_write_time(sign) - std::chrono::hours(24));
    EXPECT_EQ(readingWhatChanges.inProcesses(2, place.path()), 2);
}

TEST(SqliteFile, withAPersistentWriterIsAnErrorAfterAWhile) {
    cubes::test::Variable const limit("CUBES_LOCK_TIMEOUT", "0.03");
    TempDir const directory;
    std::string const url = "sqlite:" + directory.file("cubes.db");
    TPgConnection one(url);
    TPgConnection other(url);
    one.Execute("CREATE TABLE t (i integer)");
    one.Execute("BEGIN IMMEDIATE");
    other.Execute("SELECT * FROM t");
    EXPECT_EQ(sqlStateOf([&] { other.Execute("INSERT INTO t VALUES (1)"); }), "55P03");
    auto const message = messageOf([&] { other.Execute("INSERT INTO t VALUES (1)"); });
    EXPECT_TRUE(holds(message, "cubes.db': other connections, of this program or of others, have been writing to it "
                               "for more than 30 ms; try again later"))
        << message;
    one.Execute("COMMIT");
    other.Execute("INSERT INTO t VALUES (1)");
}

// The queue is empty as soon as the file of its places is gone.
TEST(SqliteFile, isAloneAgainAfterItsLastWriter) {
    TempDir const directory;
    std::string const url = "sqlite:" + directory.file("cubes.db");
    {
        TPgConnection connection(url);
        connection.Execute("CREATE TABLE t (i integer); -- two statements\nINSERT INTO t VALUES (1); ");
        EXPECT_TRUE(std::filesystem::exists(directory.file("cubes.db-queue")));
        EXPECT_THROW(connection.Execute("INSERT INTO t VALUES (2); nonsense"), TRkDatabaseException);
    }
    EXPECT_EQ(cubes::test::listing(directory.str()), "cubes.db\n");
}

TEST(SqliteFile, inMemoryHasNoQueue) {
    TPgConnection connection("sqlite::memory:");
    connection.Execute("CREATE TABLE t (i integer)");
    EXPECT_FALSE(std::filesystem::exists(":memory:-queue"));
}

TEST(LockTimeout, isANumberOfSeconds) {
    TempDir const directory;
    for (char const* const seconds : {"0", "-1", "x", "10s", "1e9", "nan", " 1"}) {
        cubes::test::Variable const limit("CUBES_LOCK_TIMEOUT", seconds);
        EXPECT_EQ(messageOf([&] { TPgConnection("sqlite:" + directory.file("cubes.db")); }),
            std::string("CUBES_LOCK_TIMEOUT must be a number of seconds from 0.001 to 86400, not \"") + seconds + "\"");
    }
}

class LockedRow : public cubes::test::TableTest {};
CUBES_BOTH_BACKENDS(LockedRow);

TEST_P(LockedRow, isNamedWhenTheWaitForItEnds) {
    fill(1);
    cubes::test::Variable const limit("CUBES_LOCK_TIMEOUT", "0.05");
    TPgConnection other(database->url());
    TRkTableProxy own("cube", "", "cube");
    own.SetConnection(&other);
    own.Open();
    connection->Execute("BEGIN");
    connection->Execute("UPDATE \"cube\" SET \"name\" = 'x' WHERE \"cubenr\" = 1");
    struct {
        char const* what;
        std::function<void()> change;
    } const changes[] = {
        {"delete", [&] { own.Delete(); }},
        {"raise", [&] { own.Raise("usageCounter"); }},
        {"update",
            [&] {
                own.Edit();
                own.FieldByName("name")->SetAsString("y");
                own.Post();
            }},
    };
    for (auto const& [what, change] : changes) {
        ASSERT_TRUE(own.Locate("cubenr", 1));
        auto const message = messageOf(change);
        EXPECT_TRUE(message.starts_with("row cubenr=1 of table \"cube\": ")) << what << ": " << message;
        EXPECT_TRUE(holds(message, "other connections, of this program or of others, have ")) << message;
        EXPECT_TRUE(holds(message, "for more than 50 ms")) << message;
    }
    connection->Execute("COMMIT");
}

TEST(PostgresServer, postgresTakesTheLimitOfTheUrlForLocks) {
    cubes::test::requireBackend(Backend::postgres);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;
    cubes::test::TestDatabase const database(Backend::postgres);
    TPgConnection one(database.url());
    one.Execute("CREATE TABLE t (i integer)");
    one.Execute("BEGIN; LOCK TABLE t");
    std::string const separator = holds(database.url(), "?") ? "&" : "?";
    TPgConnection other(database.url() + separator + "options=-c%20lock_timeout%3D40ms");
    auto const message = messageOf([&] { other.Execute("INSERT INTO t VALUES (1)"); });
    EXPECT_TRUE(holds(message, "have kept it locked for more than 40 ms; try again later")) << message;
}

TEST(PostgresServer, postgresRequiresTheRightPassword) {
    cubes::test::requireBackend(Backend::postgres);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;
    std::string const place = "@127.0.0.1:" + cubes::test::postgresPort() + "/postgres";
    TPgConnection const connection("postgresql://guarded:open%20sesame" + place);
    EXPECT_EQ(connection.Url(), "postgresql://guarded" + place);
    std::string const server = "'127.0.0.1:" + cubes::test::postgresPort() + "', database 'postgres'";
    expectRefused({
        {"postgresql://guarded:shut%20sesame" + place, server},
        {"postgresql://guarded:shut%20sesame" + place, "password authentication failed"},
        {"postgresql://guarded" + place, "no password supplied"},
        {"postgresql://nobody:sesame" + place, "password authentication failed"},
        {cubes::test::postgresUrl("no_such_database"), "\"no_such_database\" does not exist"},
    });
}

TEST(PostgresServer, postgresReadsThePasswordFile) {
    cubes::test::requireBackend(Backend::postgres);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;
    TempDir const directory;
    cubes::test::writeFile(directory.file("pgpass"), "127.0.0.1:*:*:guarded:open sesame\n");
    std::filesystem::permissions(directory.file("pgpass"), std::filesystem::perms(0600));
    TPgConnection("postgresql://guarded@127.0.0.1:" + cubes::test::postgresPort() +
                  "/postgres?passfile=" + directory.file("pgpass"));
}

}
