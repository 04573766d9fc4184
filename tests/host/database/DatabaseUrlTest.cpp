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
        {"postgres://user:@host/db", "postgres://user@host/db"},
        {"postgresql://user:se@cr/et@host/db", "postgresql://user@host/db"},
        {"postgresql://user:a:b@host/db", "postgresql://user@host/db"},
        {"postgresql:///db?host=/tmp/x@y&port=1", "postgresql:///db?host=/tmp/x@y&port=1"},
        {"postgresql://host/db?password=secret", "postgresql://host/db"},
        {"postgresql://host/db?password=secret&port=1", "postgresql://host/db?port=1"},
        {"postgresql://host/db?port=1&password=secret", "postgresql://host/db?port=1"},
        {"postgresql://u:s@host/db?port=1&sslpassword=secret&user=v", "postgresql://u@host/db?port=1&user=v"},
        {"mysql://user:secret@host/db", "mysql://user@host/db"},
        {"postgresql://", "postgresql://"},
        {"", ""},
    };
    for (auto const& one : cases) EXPECT_EQ(withoutPassword(one.url), one.shown) << one.url;
}

TEST(DatabaseUrl, isAmbiguousIfPasswordsAreNotEscaped) {
    for (char const* const url : {"postgresql://u:a/b@host/db", "postgresql://u:a@b@host/db"})
        EXPECT_TRUE(isAmbiguous(url)) << url;
    for (char const* const url : {"postgresql://u:a@host/db", "postgresql://u@[::1]:5432/db", "postgresql:///db",
             "postgresql://u:a%40b@host:1/db?x=a@b", "postgresql://[::1]:5432/db"})
        EXPECT_FALSE(isAmbiguous(url)) << url;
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
