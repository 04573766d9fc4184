#include "host/database/DatabaseUrl.h"

#include <gtest/gtest.h>

namespace {

using namespace cubes::database;

struct Case {
    char const* url;
    char const* shown;
};

TEST(DatabaseUrl, isPrintedWithoutPasswords) {
    Case const cases[] = {
        {"sqlite:/a/b.db", "sqlite:/a/b.db"},
        {"sqlite:/a:b@c?password=d", "sqlite:/a:b@c?password=d"},
        {"postgresql://host/db", "postgresql://host/db"},
        {"postgresql://user@host:5433/db", "postgresql://user@host:5433/db"},
        {"postgresql://user:secret@host:5433/db", "postgresql://user@host:5433/db"},
        {"postgres://user:secret@host", "postgresql://user@host/"},
        {"postgresql://user:a:b@host/db", "postgresql://user@host/db"},
        {"postgresql:///db?host=/tmp/x@y&port=1", "postgresql:///db?host=/tmp/x@y&port=1"},
        {"postgresql:///db?host=/tmp/x&password=secret", "postgresql:///db?host=%2Ftmp%2Fx"},
        {"postgresql://u:secret@[::1]:1/db", "postgresql://u@/db?host=%3A%3A1&port=1"},
        {"postgresql://u:secret@a:1,b:2/db", "postgresql://u@/db?host=a%2Cb&port=1%2C2"},
        {"postgresql://a%3Ab%40c:secret@host/d%2Fe", "postgresql://a%3Ab%40c@host/d%2Fe"},
        {"postgresql://host/db?password=secret", "postgresql://host/db"},
        {"postgresql://host/db?password=secret&port=1", "postgresql://host:1/db"},
        {"postgresql://host/db?pass%77ord=secret", "postgresql://host/db"},
        {"postgresql://host/db?%70%61ssword=secret&user=v", "postgresql://v@host/db"},
        {"postgresql://u:s@host/db?port=1&sslpassword=secret&application_name=a%20b",
            "postgresql://u@host:1/db?application_name=a%20b"},
        {"postgresql://", "postgresql://"},
    };
    for (auto const& one : cases) {
        EXPECT_EQ(withoutPassword(one.url), one.shown) << one.url;
        EXPECT_EQ(withoutPassword(one.shown), one.shown) << one.url;
    }
}

TEST(DatabaseUrl, isNotPrintedWhenNobodyKnowsWhereThePasswordIs) {
    for (char const* const url : {"", "cubes:secret", "mysql://user:secret@host/db", "host=h password=secret",
             "postgresql:u:secret@host/db", "postgresql://u:a/secret@host/db", "postgresql://u:a@secret@host/db",
             "postgresql://u:secret/db", "postgresql://u:secret", "postgresql://u:%secret@host/db",
             "postgresql://host/db?PASSWORD=secret", "postgresql://host/db?passwort=secret"})
        EXPECT_EQ(withoutPassword(url), "") << url;
}

TEST(DatabaseUrl, isReadableUnlessItsPasswordIsTakenForSomethingElse) {
    for (char const* const url : {"postgresql://u:a@host/db", "postgresql://u@[::1]:5432/db", "postgresql:///db",
             "postgresql://u:a%40b@host:1/db?application_name=a@b", "postgresql://[::1]:5432/db",
             "postgresql://a:1,b:2/db"})
        EXPECT_TRUE(isReadable(url)) << url;
    for (char const* const url : {"postgresql://u:a/b@host/db", "postgresql://u:a@b@host/db", "postgresql://u:a"})
        EXPECT_FALSE(isReadable(url)) << url;
}

TEST(DatabaseUrl, namesItsKind) {
    EXPECT_TRUE(isSqliteUrl("sqlite:x"));
    EXPECT_EQ(sqlitePath("sqlite:/a/b c.db"), "/a/b c.db");
    EXPECT_TRUE(isPostgresUrl("postgresql:///x"));
    EXPECT_TRUE(isPostgresUrl("postgres://x"));
    for (char const* const other : {"", "sqlite:", "sqlite", "postgresql:x", "host=x", "/a/b.db"})
        EXPECT_FALSE(isSqliteUrl(other) || isPostgresUrl(other)) << other;
}

}
