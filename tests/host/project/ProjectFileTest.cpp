#include "host/project/ProjectFile.h"
#include "host/platform/NarrowText.h"
#include "support/TempDir.h"

#include <cubes/project/TRkProjectException.h>

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using cubes::Durability;
using cubes::Storage;
using cubes::platform::fromUtf8;
using cubes::project::ProjectFile;
using cubes::test::TempDir;

ProjectFile read(TempDir const& directory, std::string const& text) {
    cubes::test::writeFile(directory.file("cubes.toml"), text);
    return cubes::project::readProjectFile(directory.str());
}

std::string whyRefused(std::string const& text) {
    TempDir const directory;
    try {
        read(directory, text);
    } catch (TRkProjectException const& error) {
        EXPECT_EQ(error.Directory(), directory.str());
        std::string const message = error.what();
        std::string const file = directory.file("cubes.toml");
        EXPECT_EQ(message.substr(0, file.size()), file);
        return message.substr(file.size());
    }
    return "not refused";
}

TEST(ProjectFile, describesAProject) {
    TempDir const directory;
    auto const file = read(directory, "# a comment\n"
                                      "database = 'postgresql://server/db'\n"
                                      "matrix_directory = \"/m \\u00fc\"\n"
                                      "working_directory = 'w'\n"
                                      "storage = 'deflate'\n"
                                      "durability = 'process'\n"
                                      "schema = 'delta_2'\n");
    EXPECT_EQ(file.database, "postgresql://server/db");
    EXPECT_EQ(file.matrixDirectory, fromUtf8("/m ü"));
    EXPECT_EQ(file.workingDirectory, "w");
    EXPECT_EQ(file.storage.storage, Storage::deflate);
    EXPECT_EQ(file.storage.durability, Durability::process);
    EXPECT_EQ(file.schema, "delta_2");
}

TEST(ProjectFile, mayBeEmpty) {
    TempDir const directory;
    auto const file = read(directory, "");
    EXPECT_EQ(file.database, "sqlite:cubes.db");
    EXPECT_EQ(file.matrixDirectory, "matrices");
    EXPECT_EQ(file.workingDirectory, "results");
    EXPECT_EQ(file.storage.storage, Storage::plain);
    EXPECT_EQ(file.storage.durability, Durability::full);
    EXPECT_EQ(file.schema, "");
}

struct Refusal {
    char const* text;
    std::string reason;
};

TEST(ProjectFile, isRefusedWithItsLineWhenItIsInvalid) {
    std::string const all = "database, matrix_directory, working_directory, storage, durability, schema";
    Refusal const refusals[] = {
        {"database = 5", ", line 1: 'database' must be a text"},
        {"\n\ndatabase = ''", ", line 3: 'database' must not be empty"},
        {"matrix_directory = ['a']", ", line 1: 'matrix_directory' must be a text"},
        {"\nstorage = 'zip'", ", line 2: 'storage' must be \"plain\" or \"deflate\", not \"zip\""},
        {"durability = 'Full'", ", line 1: 'durability' must be \"full\" or \"process\", not \"Full\""},
        {"[database]\nurl = 'x'", ", line 1: 'database' must be a text"},
        {"\ndatabse = 'x'", ", line 2: there is no key 'databse'; did you mean 'database'?"},
        {"Storage = 'plain'", ", line 1: there is no key 'Storage'; did you mean 'storage'?"},
        {"directory = 'x'", ", line 1: there is no key 'directory'; the keys are " + all},
        {"[store]\nx = 1", ", line 1: there is no key 'store'; the keys are " + all},
        {"matrixdirectory = 'm'", ", line 1: there is no key 'matrixdirectory'; did you mean 'matrix_directory'?"},
        {"workingdirectory = 'm'", ", line 1: there is no key 'workingdirectory'; did you mean 'working_directory'?"},
        {"shema = 'x'", ", line 1: there is no key 'shema'; did you mean 'schema'?"},
        {"'' = 1", ", line 1: there is no key ''; the keys are " + all},
    };
    for (auto const& [text, reason] : refusals) EXPECT_EQ(whyRefused(text), reason) << text;
    for (char const* const text :
        {"x\n", "\n\ndatabase = \"sqlite", "schema = 'a'\nschema = 'b'", "\x01", "schema = \"\xff\""})
        EXPECT_EQ(whyRefused(text).substr(0, 7), ", line ") << text;
}

TEST(ProjectFile, isRefusedWhenItIsTooLarge) {
    TempDir const directory;
    std::string const most(65536, '\n');
    EXPECT_EQ(read(directory, most).database, "sqlite:cubes.db");
    EXPECT_EQ(whyRefused(most + "\n"), " is larger than 64 KiB, so it is not the file of a project");
}

TEST(ProjectFile, isRefusedWhenItCannotBeRead) {
    TempDir const directory;
    std::filesystem::create_directory(directory.file("cubes.toml"));
    EXPECT_THROW(cubes::project::readProjectFile(directory.str()), TRkProjectException);
    std::filesystem::remove(directory.file("cubes.toml"));
    EXPECT_THROW(cubes::project::readProjectFile(directory.str()), TRkProjectException);
}

#ifndef _WIN32
TEST(ProjectFile, isRefusedAtOnceWhenItIsNoRegularFile) {
    TempDir const directory;
    auto const path = directory.file("cubes.toml");
    auto const refusal = [&] {
        try {
            cubes::project::readProjectFile(directory.str());
        } catch (TRkProjectException const& error) {
            return std::string(error.what());
        }
        return std::string("it was read");
    };
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Nobody writes to the pipe.
    EXPECT_EQ(refusal(), "cannot read " + path + ": it is not a regular file");
    std::filesystem::remove(path);
    std::filesystem::create_symlink("/dev/zero", path);
    EXPECT_EQ(refusal(), "cannot read " + path + ": it is not a regular file");
}
#endif

TEST(ProjectFile, isReadAsItWasWritten) {
    TempDir const directory;
    ProjectFile file;
    file.database = "postgresql://me:secret@host/db?password=x";
    file.matrixDirectory = "a \"b\" \\c\n'ü";
    file.storage = {Storage::deflate, Durability::process};
    file.schema = "delta";
    cubes::project::writeProjectFile(file, directory.str());
    auto const again = cubes::project::readProjectFile(directory.str());
    EXPECT_EQ(again.database, "postgresql://me@host/db");
    EXPECT_EQ(again.matrixDirectory, file.matrixDirectory);
    EXPECT_EQ(again.workingDirectory, file.workingDirectory);
    EXPECT_EQ(again.storage.storage, Storage::deflate);
    EXPECT_EQ(again.storage.durability, Durability::process);
    EXPECT_EQ(again.schema, "delta");
    EXPECT_EQ(cubes::test::listing(directory.str()), "cubes.toml\n");
}

}
