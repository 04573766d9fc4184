#include "support/Backend.h"
#include "support/ChildTask.h"
#include "support/Variable.h"

#include <cubes/database/TPgConnection.h>
#include <cubes/database/TRkDBDataDictionary.h>
#include <cubes/database/TRkDatabaseException.h>
#include <cubes/matrix/MatrixStorage.h>
#include <cubes/project/Project.h>
#include <cubes/project/TRkGlobalSettings.h>
#include <cubes/project/TRkProjectException.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

using cubes::Project;
using cubes::ProjectOptions;
using cubes::test::Backend;
using cubes::test::listing;
using cubes::test::Rows;
using cubes::test::TempDir;

// The class of the exception that `work` throws; "none" when it throws none.
template <typename Work>
std::string errorOf(Work const& work) {
    try {
        work();
    } catch (TRkProjectException const& error) {
        return std::string("project: ") + error.what();
    } catch (TRkDatabaseException const& error) {
        return std::string("database: ") + error.what();
    }
    return "none";
}

// Sets CUBES_DATABASE until the end of the block.
class DatabaseOverride : public cubes::test::Variable {
public:
    explicit DatabaseOverride(std::string const& url) : Variable("CUBES_DATABASE", url) {}
};

cubes::test::ChildTask const making("making",
    [](int number, std::string const& directory) { Project::create(directory + "/p" + std::to_string(number)); });
cubes::test::ChildTask const opening("opening", [](int, std::string const& root) { Project::open(root); });

class ProjectOver : public cubes::test::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) database.emplace(backend());
    }
    Project create(std::string const& name) const {
        ProjectOptions options;
        options.database = database->url();
        return Project::create(directory.file(name), options);
    }
    std::size_t rowsOf(std::string const& schema, std::string const& table) const {
        return database->sql("SELECT * FROM " + database->table(schema, table)).size();
    }

    TempDir directory;
    std::optional<cubes::test::TestDatabase> database;
};
CUBES_BOTH_BACKENDS(ProjectOver);

TEST_P(ProjectOver, isCreatedWithItsTablesAndDirectories) {
    Project const project = create("Delta 2030");
    EXPECT_EQ(project.root(), directory.file("Delta 2030"));
    EXPECT_EQ(project.schema(), "delta_2030");
    EXPECT_EQ(project.connection()->Url(), database->url());
    EXPECT_EQ(listing(directory.file("Delta 2030")), "cubes.toml\nmatrices\nresults\n");
    EXPECT_EQ(rowsOf("", "cube"), 0u);
    EXPECT_EQ(rowsOf("public", "cube4data1"), 0u);
    EXPECT_EQ(rowsOf("delta_2030", "cube5data1"), 0u);
    EXPECT_EQ(project.settings()->MatrixDirectory().str(), directory.file("Delta 2030/matrices/"));
    EXPECT_EQ(project.settings()->WorkingDirectory().str(), directory.file("Delta 2030/results/"));
}

TEST_P(ProjectOver, providesADictionaryOfItsTables) {
    Project const project = create("delta");
    auto* const dictionary = dynamic_cast<TRkDBDataDictionary*>(project.settings()->Get("RkLib.DataDictionary"));
    ASSERT_NE(dictionary, nullptr);
    EXPECT_TRUE(dictionary->BuildTable("cube", AnsiString()));
    std::vector<CountedPtr<Rktable::TRkTableProxy>> tables;
    EXPECT_TRUE(dictionary->BuildDataTables("cube", tables, AnsiString("public")));
    EXPECT_TRUE(dictionary->BuildDataTables("cube", tables, AnsiString(project.schema())));
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->GetAliasPropertyWrapper().AsString(), "cube4data1");
    EXPECT_EQ(tables[1]->GetAliasPropertyWrapper().AsString(), "cube5data1");
}

TEST_P(ProjectOver, isOpenedAsItWasCreated) {
    create("delta").connection()->Execute("INSERT INTO \"cube\" VALUES (1, 'Base')");
    Project const project = Project::open(directory.file("delta/"));
    EXPECT_EQ(project.root(), directory.file("delta"));
    EXPECT_EQ(project.schema(), "delta");
    EXPECT_EQ(rowsOf("", "cube"), 1u);
}

TEST_P(ProjectOver, usesASchemaThatNoOtherProjectHas) {
    EXPECT_EQ(create("a/delta").schema(), "delta");
    EXPECT_EQ(create("b/delta").schema(), "delta_2");
    EXPECT_EQ(create("c/Delta").schema(), "delta_3");
    EXPECT_EQ(Project::open(directory.file("b/delta")).schema(), "delta_2");
    EXPECT_EQ(Project::open(directory.file("a/delta")).schema(), "delta");
    EXPECT_EQ(rowsOf("delta_3", "cube5data1"), 0u);
}

TEST_P(ProjectOver, createsMissingTablesWhenItIsOpened) {
    create("delta");
    database->execute("DROP TABLE " + database->table("public", "cube4data1"));
    database->execute("INSERT INTO \"cube\" VALUES (1, 'Base')");
    Project const project = Project::open(directory.file("delta"));
    EXPECT_EQ(rowsOf("public", "cube4data1"), 0u);
    EXPECT_EQ(rowsOf("", "cube"), 1u);
}

TEST_P(ProjectOver, usesTablesThatOtherProgramsCreated) {
    create("delta");
    std::string const table = database->table("public", "cube4data1");
    database->execute("DROP TABLE " + table);
    database->execute("CREATE TABLE " + table + " (\"cubenr\" smallint PRIMARY KEY, \"usagecounter\" integer)");
    Project const project = Project::open(directory.file("delta"));
    Rktable::TRkTableProxy cursor("cube4data1", "public", "cube4data1");
    cursor.SetConnection(project.connection());
    cursor.Open();
    EXPECT_EQ(cursor.FindField("usageCounter")->Name(), "usagecounter");
    EXPECT_EQ(cursor.FindField("filename"), nullptr);
}

TEST_P(ProjectOver, isCreatedAndOpenedBySeveralProcessesAtOnce) {
    DatabaseOverride const override(database->url());
    EXPECT_EQ(making.inProcesses(3, directory.str()), 3);
    EXPECT_EQ(opening.inProcesses(3, directory.file("p0")), 3);
    for (char const* const schema : {"p0", "p1", "p2"}) EXPECT_EQ(rowsOf(schema, "cube5data1"), 0u);
}

TEST_P(ProjectOver, leavesNothingBehindWhenATableCannotBeCreated) {
    std::string const table = database->table("public", "cube4data1");
    if (backend() == Backend::postgres)
        database->execute("CREATE VIEW \"cube4data1\" AS SELECT 1");
    else
        database->execute("CREATE VIEW " + table + " AS SELECT 1");
    std::string const error = errorOf([&] { create("delta"); });
    EXPECT_EQ(error.substr(0, 9), "database:") << error;
    EXPECT_EQ(listing(directory.str()), "");
    EXPECT_THROW(rowsOf("", "cube"), std::runtime_error);
}

TEST_P(ProjectOver, isOpenedOnTheDatabaseOfTheEnvironment) {
    { Project const plain = Project::create(directory.file("delta")); }
    { Pgaccess::TPgConnection const empty(database->url()); }
    DatabaseOverride const override(database->url());
    Project const project = Project::open(directory.file("delta"));
    EXPECT_EQ(project.connection()->Url(), database->url());
    EXPECT_EQ(rowsOf("delta", "cube5data1"), 0u);
}

class DefaultProject : public testing::Test {
protected:
    std::string toml(std::string const& name) const {
        return cubes::test::readFile(directory.file(name + "/cubes.toml"));
    }
    TempDir directory;
};

TEST_F(DefaultProject, keepsEverythingInItsDirectory) {
    { Project const project = Project::create(directory.file("new/delta")); }
    EXPECT_EQ(listing(directory.str()),
        "new\nnew/delta\nnew/delta/cubes.db\nnew/delta/cubes.toml\nnew/delta/matrices\nnew/delta/results\n");
    for (char const* const line : {"database = 'sqlite:cubes.db'", "matrix_directory = 'matrices'",
             "working_directory = 'results'", "storage = 'plain'", "durability = 'full'", "schema = 'delta'"})
        EXPECT_NE(toml("new/delta").find(line), std::string::npos) << line << "\n" << toml("new/delta");
}

TEST_F(DefaultProject, canBeMoved) {
    { Project const project = Project::create(directory.file("old")); }
    fs::rename(directory.file("old"), directory.file("moved"));
    Project const project = Project::open(directory.file("moved"));
    EXPECT_EQ(project.schema(), "old");
    EXPECT_EQ(project.settings()->MatrixDirectory().str(), directory.file("moved/matrices/"));
}

TEST_F(DefaultProject, isCreatedInADirectoryWithOtherFiles) {
    fs::create_directory(directory.file("delta"));
    cubes::test::writeFile(directory.file("delta/notes"), "x");
    Project const project = Project::create(directory.file("delta"));
    EXPECT_EQ(cubes::test::readFile(directory.file("delta/notes")), "x");
}

TEST_F(DefaultProject, usesItsOptions) {
    ProjectOptions options;
    options.database = "sqlite:sub.db";
    options.matrixDirectory = directory.file("m/n");
    options.workingDirectory = "w/x";
    options.storage = "deflate";
    options.durability = "process";
    {
        Project const project = Project::create(directory.file("delta"), options);
        EXPECT_EQ(project.settings()->MatrixDirectory().str(), directory.file("m/n/"));
    }
    Project const project = Project::open(directory.file("delta"));
    EXPECT_EQ(project.connection()->Url(), "sqlite:" + directory.file("delta/sub.db"));
    EXPECT_EQ(project.settings()->MatrixDirectory().str(), directory.file("m/n/"));
    EXPECT_EQ(project.settings()->WorkingDirectory().str(), directory.file("delta/w/x/"));
    EXPECT_TRUE(fs::is_directory(directory.file("m/n")) && fs::is_directory(directory.file("delta/w/x")));
}

TEST_F(DefaultProject, appliesItsStorageRuleToMatrixFiles) {
    ProjectOptions options;
    options.storage = "deflate";
    options.durability = "process";
    Project::create(directory.file("delta"), options);
    Project const project = Project::open(directory.file("delta"));
    for (auto const& path : {directory.file("delta/matrices"), directory.file("delta/results")}) {
        EXPECT_EQ(cubes::matrixStorage(path).storage, cubes::Storage::deflate);
        EXPECT_EQ(cubes::matrixStorage(path).durability, cubes::Durability::process);
    }
}

TEST_F(DefaultProject, usesTheDatabaseOfTheEnvironmentUnlessTheOptionsNameOne) {
    DatabaseOverride const override("sqlite:" + directory.file("env.db"));
    Project const byDefault = Project::create(directory.file("default"));
    EXPECT_EQ(byDefault.connection()->Url(), "sqlite:" + directory.file("env.db"));
    EXPECT_NE(toml("default").find("env.db"), std::string::npos);
    ProjectOptions options;
    options.database = "sqlite:own.db";
    EXPECT_EQ(Project::create(directory.file("named"), options).connection()->Url(),
        "sqlite:" + directory.file("named/own.db"));
}

struct Refusal {
    char const* what;
    ProjectOptions options;
    std::string error;
};

TEST_F(DefaultProject, isRefusedWithAReasonAndLeavesNothingBehind) {
    cubes::test::writeFile(directory.file("file"), "x");
    std::string const place = directory.file("a/b/delta");
    Refusal const refusals[] = {
        {"storage", {{}, {}, {}, "zip", {}}, "project: storage must be \"plain\" or \"deflate\", not \"zip\""},
        {"durability", {{}, {}, {}, {}, "no"}, "project: durability must be \"full\" or \"process\", not \"no\""},
        {"url", {"mysql://x", {}, {}, {}, {}}, "database: the database URL is neither"},
        {"port", {"postgresql://127.0.0.1:1/db", {}, {}, {}, {}}, "database: PostgreSQL server '127.0.0.1:1'"},
        {"directory", {"sqlite:.", {}, {}, {}, {}}, "database: SQLite database '"},
        {"missing", {"sqlite:x/y.db", {}, {}, {}, {}}, "database: SQLite database '"},
        {"not one", {"sqlite:" + directory.file("file"), {}, {}, {}, {}}, "database: SQLite database '"},
        {"matrices", {{}, directory.file("file"), {}, {}, {}},
            "project: creating the directory '" + directory.file("file")},
        {"results", {{}, {}, directory.file("file/x"), {}, {}},
            "project: creating the directory '" + directory.file("file")},
    };
    for (auto const& one : refusals) {
        std::string const error = errorOf([&] { Project::create(place, one.options); });
        EXPECT_EQ(error.substr(0, one.error.size()), one.error) << one.what;
        EXPECT_EQ(listing(directory.str()), "file\n") << one.what;
    }
    EXPECT_EQ(fs::file_size(directory.file("file")), 1u);
}

TEST_F(DefaultProject, isRefusedIfAFileOrAProjectExists) {
    cubes::test::writeFile(directory.file("file"), "x");
    { Project const project = Project::create(directory.file("delta")); }
    std::string const before = toml("delta");
    EXPECT_EQ(errorOf([&] { Project::create(directory.file("delta")); }),
        "project: '" + directory.file("delta") + "' already is a project");
    EXPECT_EQ(errorOf([&] { Project::create(directory.file("file")); }).substr(0, 8), "project:");
    EXPECT_EQ(errorOf([&] { Project::create(directory.file("file/delta")); }).substr(0, 8), "project:");
    EXPECT_EQ(errorOf([&] { Project::create(""); }).substr(0, 8), "project:");
    EXPECT_EQ(toml("delta"), before);
}

TEST_F(DefaultProject, cannotBeOpenedIfThereIsNone) {
    EXPECT_EQ(errorOf([&] { Project::open(directory.file("none")); }),
        "project: '" + directory.file("none") + "' is not a project: it has no \"cubes.toml\"");
    EXPECT_EQ(errorOf([&] { Project::open(""); }).substr(0, 8), "project:");
    EXPECT_EQ(listing(directory.str()), "");
}

TEST_F(DefaultProject, isNotOpenedOnAnEmptyDatabaseInPlaceOfALostOne) {
    { Project const project = Project::create(directory.file("delta")); }
    fs::remove(directory.file("delta/cubes.db"));
    EXPECT_EQ(errorOf([&] { Project::open(directory.file("delta")); }),
        "database: the project's SQLite database, '" + directory.file("delta/cubes.db") + "', does not exist");
    EXPECT_FALSE(fs::exists(directory.file("delta/cubes.db")));
    DatabaseOverride const misspelt("sqlite:" + directory.file("delta/cube.db"));
    EXPECT_EQ(errorOf([&] { Project::open(directory.file("delta")); }),
        "database: the SQLite database that CUBES_DATABASE names, '" + directory.file("delta/cube.db") +
            "', does not exist");
    EXPECT_FALSE(fs::exists(directory.file("delta/cube.db")));
}

TEST_F(DefaultProject, isNotCurrentWhenItCannotBeOpened) {
    { Project const project = Project::create(directory.file("delta")); }
    cubes::test::writeFile(directory.file("delta/cubes.toml"), "database = 'sqlite:.'");
    EXPECT_EQ(errorOf([&] { Project::open(directory.file("delta")); }).substr(0, 9), "database:");
    cubes::test::writeFile(directory.file("delta/cubes.toml"), "database = ");
    EXPECT_NE(errorOf([&] { Project::open(directory.file("delta")); }).find("cubes.toml, line 1"), std::string::npos);
}

TEST(ProjectOnAServer, postgresNeitherStoresNorPrintsThePassword) {
    cubes::test::requireBackend(Backend::postgres);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;
    cubes::test::TestDatabase const database(Backend::postgres);
    std::string const name = database.sql("SELECT current_database()")[0][0];
    database.execute("GRANT ALL ON DATABASE " + name + " TO guarded; GRANT ALL ON SCHEMA public TO guarded");
    TempDir const directory;
    std::string const place = "127.0.0.1:" + cubes::test::postgresPort() + "/" + name;
    int number = 0;
    for (std::string const password : {"pass%77ord=open%20sesame", "password=open%20sesame"}) {
        std::string const root = directory.file("p" + std::to_string(++number));
        ProjectOptions options;
        options.database = "postgresql://" + place + "?user=guarded&" + password;
        Project const project = Project::create(root, options);
        EXPECT_EQ(project.connection()->Url(), "postgresql://guarded@" + place);
        EXPECT_EQ(cubes::test::readFile(root + "/cubes.toml").find("sesame"), std::string::npos);
    }
    ProjectOptions options;
    options.database = "postgresql://guarded:open%20sesame@" + place;
    Project const project = Project::create(directory.file("delta"), options);
    std::string const toml = cubes::test::readFile(directory.file("delta/cubes.toml"));
    EXPECT_NE(toml.find("postgresql://guarded@" + place), std::string::npos) << toml;
    EXPECT_EQ(toml.find("sesame"), std::string::npos) << toml;
    std::string const error = errorOf([&] { Project::open(directory.file("delta")); });
    EXPECT_NE(error.find("no password supplied"), std::string::npos) << error;
}

TEST(ProjectOnAServer, postgresIsUsedWithoutPermissionToCreateTables) {
    cubes::test::requireBackend(Backend::postgres);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;
    cubes::test::TestDatabase const database(Backend::postgres);
    TempDir const directory;
    ProjectOptions options;
    options.database = database.url();
    { Project const project = Project::create(directory.file("delta"), options); }
    database.execute(
        "GRANT USAGE ON SCHEMA delta TO guarded; GRANT SELECT ON ALL TABLES IN SCHEMA public, delta TO guarded");
    std::string const name = database.sql("SELECT current_database()")[0][0];
    DatabaseOverride const override(
        "postgresql://guarded:open%20sesame@127.0.0.1:" + cubes::test::postgresPort() + "/" + name);
    Project const project = Project::open(directory.file("delta"));
    EXPECT_EQ(errorOf([&] { project.connection()->Execute("INSERT INTO \"cube\" VALUES (1, 'x')"); }).substr(0, 9),
        "database:");
}

TEST(TestProject, isAProjectOnItsDatabase) {
    cubes::test::TestProject project(Backend::sqlite);
    project.execute("INSERT INTO \"cube\" VALUES (1, 'Base')");
    EXPECT_EQ(project.sql("SELECT * FROM \"cube\""), (Rows{{"1", "Base"}}));
    EXPECT_EQ(project.matrixDirectory(), cubes::test::nativePath(project.root() + "/matrices/"));
}

}
