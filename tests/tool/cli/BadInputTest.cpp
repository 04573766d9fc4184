// Invalid input and refused operations: each produces a message that names the object and the reason, and the right
// exit code, and leaves the project unchanged.

#include "ToolSession.h"
#include "support/SystemMessages.h"
#include "support/platform/Shell.h"

#include <filesystem>

namespace {

using namespace cubes::test;
namespace fs = std::filesystem;

struct Case {
    char const* name;
    char const* command;
    int exitCode;
    /// The parts that the message must contain.
    std::vector<std::string> parts;
};

struct WrittenFile {
    char const* name;
    std::string content;
};

std::vector<WrittenFile> const badFiles = {
    {"empty.csv", ""},
    {"text.csv", "origin,destination,value\n1,1,2\n1,2,abc\n"},
    {"short.csv", "origin,destination,value\n1,1\n"},
    {"twice.csv", "origin,destination,value\n1,2,3\n1,2,4\n"},
    {"headless.csv", "1,1,2\n"},
    {"crooked.csv", ",1,2\n1,5,6\n2,7\n"},
    {"oblong.csv", ",1,2\n1,5,6\n"},
    {"empty.tntp", ""},
    {"truncated.tntp", "<NUMBER OF ZONES> 2\n"},
    {"text.tntp", "<NUMBER OF ZONES> 2\n<END OF METADATA>\nOrigin 1\n 1 : few;\n"},
    {"twice.tntp", "<NUMBER OF ZONES> 2\n<END OF METADATA>\nOrigin 1\n 1 : 5; 1 : 6;\n"},
    {"empty.omx", ""},
    {"text.omx", "no HDF5 at all"},
    {"binary.csv", std::string("\x1f\x8b\x08\0\0\0", 6)},
    {"binary.tntp", std::string("\x1f\x8b\x08\0\0\0", 6)},
    {"trips.xls", "what is this"},
};

// Concerning files to import.
std::vector<Case> const fileCases = {
    {"no file", "cubes import none.csv New/1/1/1/1", 3, {"import none.csv into New/1/1/1/1: No such file"}},
    {"a directory", "cubes import folder.csv New/1/1/1/1", 3, {"folder.csv", "directory"}},
    {"no omx", "cubes import none.omx New/1/1/1/1", 3, {"import none.omx into New/1/1/1/1: " + noSuchFile()}},
    {"a directory as omx", "cubes import folder.omx New/1/1/1/1", 3, {"into New/1/1/1/1: " + isADirectory()}},
    {"bytes as csv", "cubes import binary.csv New/1/1/1/1", 3, {"into New/1/1/1/1: it is not a text file"}},
    {"bytes as tntp", "cubes import binary.tntp New/1/1/1/1", 3, {"into New/1/1/1/1: it is not a text file"}},
    {"text as routes", "cubes routes import text.csv routes/1/1/1/1/1/1", 3, {"text.csv", "line 1"}},
    {"bytes as routes", "cubes routes import binary.csv routes/1/1/1/1/1/1", 3, {"it is not a text file"}},
    {"an empty csv", "cubes import empty.csv New/1/1/1/1", 3, {"empty.csv", "empty"}},
    {"text in place of a number", "cubes import text.csv New/1/1/1/1", 3, {"text.csv", "line 3", "'abc'"}},
    {"a missing value", "cubes import short.csv New/1/1/1/1", 3, {"short.csv", "line 2"}},
    {"a cell twice", "cubes import twice.csv New/1/1/1/1", 3, {"twice.csv", "line 3"}},
    {"no header line", "cubes import headless.csv New/1/1/1/1", 3, {"headless.csv"}},
    {"a row too short", "cubes import crooked.csv New/1/1/1/1", 3, {"crooked.csv", "line 3"}},
    {"a row missing", "cubes import oblong.csv New/1/1/1/1", 3, {"oblong.csv"}},
    {"an empty tntp", "cubes import empty.tntp New/1/1/1/1", 3, {"empty.tntp"}},
    {"a truncated tntp", "cubes import truncated.tntp New/1/1/1/1", 3, {"truncated.tntp"}},
    {"text in a tntp", "cubes import text.tntp New/1/1/1/1", 3, {"text.tntp", "line 4", "few"}},
    {"a cell twice in a tntp", "cubes import twice.tntp New/1/1/1/1", 3, {"twice.tntp", "line 4"}},
    {"an empty omx", "cubes import empty.omx New/1/1/1/1", 3, {"into New/1/1/1/1: it is empty"}},
    {"not HDF5", "cubes import text.omx New/1/1/1/1", 3, {"into New/1/1/1/1: it is not an HDF5 file"}},
    {"a truncated omx", "cubes import truncated.omx New/1/1/1/1", 3, {"into New/1/1/1/1: it is truncated"}},
    {"the wrong shape", "cubes import cube.omx New/1/1/1/1", 3, {"cube.omx"}},
    {"a table that is not there", "cubes import two.omx New/1/1/1/1 --table c", 3, {"two.omx", "c"}},
    {"tables to choose from", "cubes import two.omx New/1/1/1/1", 3, {"two.omx", "--table: a, b"}},
    {"an unknown format", "cubes import trips.xls New/1/1/1/1", 3, {"trips.xls", ".csv", ".omx", ".tntp"}},
    {"bad text over a good entry", "cubes import text.csv Base/1/1/1/1", 3, {"text.csv", "line 3"}},
};

// Concerning the content of a project and its database.
std::vector<Case> const projectCases = {
    {"an unknown number", "cubes import good.csv 77/1/1/1/1", 1, {"there is no cube 77"}},
    {"an entry in use", "cubes import good.csv Base/1/1/1/2", 1, {"in use"}},
    {"a key beyond 16 bits", "cubes import good.csv Base/1/1/1/40000", 1, {"user", "40000"}},
    {"a key that is not a number", "cubes import good.csv Base/1/two/1/1", 1, {"mode", "\"two\""}},
    {"an unknown cube", "cubes show Unknown/1/1/1/1", 1, {"there is no cube Unknown"}},
    {"an unknown key", "cubes show Base/9/1/1/1", 1, {"cube Base has no entry 9/1/1/1"}},
    {"a missing file", "cubes show Base/1/1/1/3", 3, {"1-1-1-1-3.odm"}},
    {"a file cut short", "cubes show Base/1/1/1/4", 3, {"1-1-1-1-4.odm"}},
    {"a cell of a file cut short", "cubes cell Base/1/1/1/4 1 1", 3, {"1-1-1-1-4.odm"}},
    {"an export of an unknown key", "cubes export Base/9/1/1/1 out.csv", 1, {"has no entry 9/1/1/1"}},
    {"an export onto a directory", "cubes export Base/1/1/1/1 folder.csv", 3, {"folder.csv", "directory"}},
    {"an export into no directory", "cubes export Base/1/1/1/1 none/out.csv", 3,
        {"to none/out.csv: there is no directory none"}},
    {"an omx into no directory", "cubes export Base/1/1/1/1 none/out.omx", 3,
        {"to none/out.omx: there is no directory none"}},
    {"an omx onto a directory", "cubes export Base/1/1/1/1 folder.omx", 3, {"to folder.omx: it is a directory"}},
    {"an export to an unknown format", "cubes export Base/1/1/1/1 out.xls", 3, {"out.xls", ".csv", ".omx"}},
    {"an export of a file cut short", "cubes export Base/1/1/1/4 out.csv", 3, {"1-1-1-1-4.odm"}},
    {"a missing zone", "cubes cell Base/1/1/1/1 3 1", 1, {"there is no zone 3"}},
    {"removal of an entry in use", "cubes remove Base/1/1/1/2", 1, {"Base/1/1/1/2: it is in use"}},
    {"removal of a cube in use", "cubes remove Base", 1, {"Base/1/1/1/2 is in use"}},
    {"removal of an unknown cube", "cubes remove Unknown", 1, {"there is no cube Unknown"}},
    {"a copy of an unknown key", "cubes copy Base/9/1/1/1 New/1/1/1/1", 1, {"has no entry 9/1/1/1"}},
    {"a copy of an unknown cube", "cubes copy Unknown/1/1/1/1 New/1/1/1/1", 1, {"there is no cube Unknown"}},
    {"a copy to an unknown number", "cubes copy Base/1/1/1/1 77/1/1/1/1", 1, {"there is no cube 77"}},
    {"a copy of a missing file", "cubes copy Base/1/1/1/3 New/1/1/1/1", 3, {"there is no file", "1-1-1-1-3.odm"}},
    {"the same over a good entry", "cubes copy Base/1/1/1/3 Base/1/1/1/1", 3, {"there is no file", "1-1-1-1-3.odm"}},
    {"a move of a missing file", "cubes move Base/1/1/1/3 New/1/1/1/1", 3, {"there is no file", "1-1-1-1-3.odm"}},
    {"a copy onto an entry in use", "cubes copy Base/1/1/1/1 Base/1/1/1/2", 1, {"Base/1/1/1/2 is in use"}},
    {"a move onto an entry in use", "cubes move Base/1/1/1/1 Base/1/1/1/2", 1, {"Base/1/1/1/2 is in use"}},
    {"a move of an entry in use", "cubes move Base/1/1/1/2 Base/1/1/1/9", 1, {"Base/1/1/1/2 is in use"}},
    {"a copy onto what must not exist", "cubes copy Base/1/1/1/1 Base/1/1/1/4 --fail-if-exists", 1, {"already exists"}},
    {"a copy of a file cut short to fares", "cubes copy Base/1/1/1/4 fare/1/1/1/1", 3, {"1-1-1-1-4.odm"}},
    {"a copy of a row that leads out", "cubes copy Base/1/1/1/5 New/1/1/1/1", 3, {"../good.csv", "matrices"}},
    {"a copy onto a row that leads out", "cubes copy Base/1/1/1/1 Base/1/1/1/5", 3,
        {"../good.csv", "remove the entry first"}},
    {"a move onto a row that leads out", "cubes move Base/1/1/1/1 Base/1/1/1/5", 3,
        {"../good.csv", "remove the entry first"}},
    {"a copy to a key that is not a number", "cubes copy Base/1/1/1/1 New/1/1/1/x", 1, {"user", "\"x\""}},
    {"a copy to a cube alone", "cubes copy Base/1/1/1/1 New", 2, {"\"New\" is not an entry"}},
    {"a copy from no project", "cubes copy Base/1/1/1/1 New/1/1/1/1 --from-project folder.csv", 1, {"folder.csv"}},
    {"a fare with a result", "cubes show fare/1/1/1/1/1/1", 2, {"fare/purpose/mode/time/user"}},
    {"an unknown fare", "cubes show fare/1/1/1/1", 1, {"kind fare has no entry 1/1/1/1"}},
    {"clearing an entry in use", "cubes clear Base/1/1/1/2", 1, {"Base/1/1/1/2: it is in use"}},
    {"clearing an unknown key", "cubes clear Base/9/1/1/1", 1, {"has no entry 9/1/1/1"}},
    {"clearing an unknown cube", "cubes clear Unknown", 1, {"there is no cube Unknown"}},
    {"a project in a project", "cubes init .", 1, {"already a project"}},
    {"a demo in a project", "cubes demo .", 1, {"already a project"}},
    {"no project", "cubes list --project folder.csv", 1, {"folder.csv", "cubes.toml"}},
    {"a database of no kind", "CUBES_DATABASE=oracle:x cubes list", 3, {"neither"}},
    {"a port where nobody listens", "CUBES_DATABASE=postgresql://u@127.0.0.1:1/x cubes list", 3, {"127.0.0.1"}},
    {"a database file that is none", "CUBES_DATABASE=sqlite:good.csv cubes list", 3, {"good.csv"}},
    {"a database file in no directory", "CUBES_DATABASE=sqlite:none/x.db cubes list", 3, {"none/x.db"}},
};

// Concerning a directory without write permission: new cubes, new entries, and entries that have a file there.
std::vector<Case> const unwritableCases = {
    {"a new cube", "$AS_ANYBODY cubes import good.csv New/1/1/1/1", 3, {"2-1-1-1-1.odm", "Permission denied"}},
    {"a new entry", "$AS_ANYBODY cubes import good.csv Base/1/1/1/9", 3, {"1-1-1-1-9.odm", "Permission denied"}},
    {"a good entry", "$AS_ANYBODY cubes import good.csv Base/1/1/1/1", 3, {"1-1-1-1-1.odm", "Permission denied"}},
    {"a new fare", "$AS_ANYBODY cubes import good.csv fare/1/1/1/1", 3, {"-8-1-1-1-1.frs", "Permission denied"}},
    {"a copy", "$AS_ANYBODY cubes copy Base/1/1/1/1 New/1/1/1/1", 3, {"2-1-1-1-1.odm", "Permission denied"}},
    {"a move", "$AS_ANYBODY cubes move Base/1/1/1/1 Base/1/1/1/9", 3, {"1-1-1-1-9.odm", "Permission denied"}},
};

std::size_t countOf(std::string const& word, std::string const& text) {
    std::size_t count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

void makeBadFiles(ToolSession const& session) {
    for (auto const& file : badFiles) session.write(file.name, file.content);
    fs::create_directory(session.file("folder.csv"));
    fs::create_directory(session.file("folder.omx"));
    for (auto const* const name : {"secret.csv", "secret.omx"}) {
        session.write(name, "origin,destination,value\n1,1,1\n");
        fs::permissions(session.file(name), fs::perms::none);
    }
    auto const made = runPython(R"(
import h5py, sys
def file(name, **tables):
    with h5py.File(sys.argv[1] + '/' + name, 'w') as f:
        f.attrs['OMX_VERSION'] = b'0.2'
        for table, shape in tables.items(): f.create_dataset('data/' + table, data=[[1.0] * 3] * 3 if not shape else None, shape=shape)
file('two.omx', a=None, b=None)
file('cube.omx', a=(2, 2, 2))
whole = open(sys.argv[1] + '/two.omx', 'rb').read()
open(sys.argv[1] + '/truncated.omx', 'wb').write(whole[:len(whole) // 2])
)",
        {session.directory()});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
}

class BadInput : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        session = std::make_unique<ToolSession>(backend());
        session->makeProject();
        makeBadFiles(*session);
        session->write("good.csv", "origin,destination,value\n1,1,1\n1,2,2\n2,1,3\n2,2,4\n");
        for (auto const* user : {"1", "2", "3", "4", "5"})
            ASSERT_EQ(session->run("cubes import good.csv Base/1/1/1/" + std::string(user)).exitCode, 0);
        use("2");
        leadOut("5");
        fs::remove(session->file("matrices/1-1-1-1-3.odm"));
        fs::resize_file(session->file("matrices/1-1-1-1-4.odm"), 100);
    }

    void use(std::string const& user) const {
        auto const& database = session->database();
        database.execute(
            "UPDATE " + database.table("public", "cube4data1") + " SET \"usageCounter\" = 1 WHERE \"user\" = " + user);
    }

    void leadOut(std::string const& user) const {
        auto const& database = session->database();
        database.execute("UPDATE " + database.table("public", "cube4data1") +
                         " SET filename = '../good.csv' WHERE \"user\" = " + user);
    }

    void refuse(std::vector<Case> const& cases) const {
        auto const before = session->state();
        for (auto const& bad : cases) {
            refuses(bad);
            ASSERT_EQ(session->state(), before) << bad.name;
        }
    }

    void refuses(Case const& bad) const {
        SCOPED_TRACE(bad.name);
        auto const result = session->run(bad.command);
        EXPECT_EQ(result.exitCode, bad.exitCode) << result.errors;
        EXPECT_EQ(result.output, "");
        EXPECT_TRUE(result.errors.starts_with("cubes: cannot ")) << result.errors;
        auto const errors = withPathsOfTheShell(result.errors);
        EXPECT_EQ(countOf("cannot", errors), 1u) << errors;
        for (auto const* const sql : {"SELECT", "INSERT", "UPDATE", "DELETE", "BEGIN", "PRAGMA"})
            EXPECT_EQ(countOf(sql, errors), 0u) << errors;
        for (auto const& part : bad.parts) EXPECT_NE(errors.find(part), std::string::npos) << errors;
    }

    std::unique_ptr<ToolSession> session;
};

CUBES_BOTH_BACKENDS(BadInput);

TEST_P(BadInput, inAProjectIsReportedAndChangesNothing) {
    refuse(projectCases);
}

TEST_P(BadInput, withoutWritePermissionIsReportedAndChangesNothing) {
    auto const matrices = session->file("matrices");
    fs::permissions(
        matrices, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    bool const isWritable = session->run("$AS_ANYBODY touch matrices/new && rm matrices/new").exitCode == 0;
    if (!isWritable) refuse(unwritableCases);
    fs::permissions(matrices, fs::perms::owner_write, fs::perm_options::add);
    if (isWritable) GTEST_SKIP() << "SKIPPED: this user may write to every directory";
}

// Its lock file cannot be created.
TEST_P(BadInput, namesADirectoryThatMayNotBeWritten) {
    auto const results = session->file("results");
    fs::permissions(
        results, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    bool const isWritable = session->run("$AS_ANYBODY touch results/new && rm results/new").exitCode == 0;
    if (!isWritable)
        refuse(
            {{"a result", "$AS_ANYBODY cubes import good.csv skim/1/1/1/1/1/1", 3, {results + ": Permission denied"}}});
    fs::permissions(results, fs::perms::owner_write, fs::perm_options::add);
    if (isWritable) GTEST_SKIP() << "SKIPPED: whoever runs this may write into every directory";
}

// The lock file of the directory is what is opened first.
TEST_P(BadInput, withoutTheDirectoryOfTheFilesNamesIt) {
    fs::remove_all(session->file("matrices"));
    fs::remove_all(session->file("results"));
    std::string const matrices = "matrices is missing; restore it or create it";
    refuse({{"a new cube", "cubes import good.csv New/1/1/1/1", 3, {matrices}},
        {"an entry", "cubes import good.csv Base/1/1/1/1", 3, {matrices}},
        {"a result", "cubes import good.csv skim/1/1/1/1/1/1", 3, {"results is missing; restore it or create it"}}});
}

// Commands that write to the database.
constexpr char const* writingCommands[] = {"add New", "import good.csv New/1/1/1/1", "import good.csv Base/1/1/1/9",
    "copy Base/1/1/1/1 Base/1/1/1/9", "move Base/1/1/1/1 Base/1/1/1/9", "remove Base/1/1/1/1", "use Base/1/1/1/1 +1",
    "clear Base"};

TEST_P(BadInput, namesADatabaseThatIsReadOnly) {
    bool const isFile = backend() == Backend::sqlite;
    auto const url = session->database().url();
    auto const file = isFile ? url.substr(url.find(':') + 1) : std::string();
    if (isFile) fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    if (isFile && session->run("$AS_ANYBODY sh -c ': >> \"$1\"' - '" + file + "'").exitCode == 0)
        GTEST_SKIP() << "SKIPPED: whoever runs this may write every file";
    std::string const prefix = isFile ? "$AS_ANYBODY cubes " : "PGOPTIONS='-c default_transaction_read_only=on' cubes ";
    for (std::string const command : writingCommands)
        refuse({{command.c_str(), (prefix + command).c_str(), 3, {file, "it is read-only; "}}});
    if (isFile) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

// Files are read before any database: one database is enough.
class BadFile : public BadInput {};
INSTANTIATE_TEST_SUITE_P(
    , BadFile, testing::Values(Backend::sqlite), [](auto const& parameter) { return backendName(parameter.param); });

TEST_P(BadFile, isReportedAndChangesNothing) {
    refuse(fileCases);
}

TEST_P(BadFile, withoutReadPermissionIsReported) {
    if (session->run("$AS_ANYBODY cat secret.csv").exitCode == 0)
        GTEST_SKIP() << "SKIPPED: this user may read every file";
    refuse({{"an unreadable file", "$AS_ANYBODY cubes import secret.csv New/1/1/1/1", 3,
                {"into New/1/1/1/1: Permission denied"}},
        {"an unreadable omx", "$AS_ANYBODY cubes import secret.omx New/1/1/1/1", 3,
            {"into New/1/1/1/1: Permission denied"}}});
}

// On this port the server requires passwords.
class BadPassword : public BadInput {};
INSTANTIATE_TEST_SUITE_P(, BadPassword, testing::Values(Backend::postgres),
    [](auto const& parameter) { return backendName(parameter.param); });

TEST_P(BadPassword, isReportedButNotPrinted) {
    auto const before = session->state();
    auto const result = session->run("CUBES_DATABASE=postgresql://guarded:guess@127.0.0.1:$SERVER_PORT/x cubes list");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.errors.find("password authentication failed"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("guess"), std::string::npos) << result.errors;
    EXPECT_EQ(session->state(), before);
}

}
