// The one rule that tells a statement that only reads (and may run again on a link made anew) from one
// that writes or calls a procedure.
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadRule, SelectAndWithReadEverythingElseDoesNot) {
    const struct {
        const char* sql;
        bool read;
    } cases[] = {
        {"select * from NAME", true},
        {"  SELECT count(*) from CASEDATA", true},
        {"\n\tSelect\nN from T", true},
        {"with R as (select N from T) select * from R", true},
        {"WITH recursive R as (select 1 from RDB$DATABASE) select * from R", true},
        {"-- the list\nselect N from T", true},
        {"/* the list */ select N from T", true},
        {"/* one */ -- two\n /* three */select N from T", true},
        {"(select N from T)", true},
        {"( /* a union */ (select N from T) union (select N from U))", true},
        {"insert into T (N) values (1)", false},
        {"update T set N = 2", false},
        {"delete from T", false},
        {"execute procedure P_NEXT", false},
        {"execute block as begin end", false},
        {"-- select\ninsert into T (N) values (1)", false},
        {"/* select */ update T set N = 1", false},
        {"selection", false},
        {"", false},
        {"/* unclosed select", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(platform::db::isReadStatement(QString::fromUtf8(c.sql)), c.read);
    }
}

} // namespace
