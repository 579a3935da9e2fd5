#include "util/json_depth.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {
QByteArray nested(int depth, char open = '[', char close = ']')
{
    return QByteArray(depth, open) + QByteArray(depth, close);
}
} // namespace

TEST(JsonDepthTest, CountsBracketsOutsideTextsUpToTheLimit)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        int limit;
        bool within;
    };
    const Case cases[] = {
        {"at_limit", nested(kMaxJsonDepth), kMaxJsonDepth, true},
        {"past_limit", nested(kMaxJsonDepth + 1), kMaxJsonDepth, false},
        {"objects_count", "{\"a\":{\"b\":[1]}}", 2, false},
        {"siblings_do_not_add", "[[1],[2],[3]]", 2, true},
        {"brackets_in_texts", "[\"[[[{{{\",\"]]]\"]", 1, true},
        {"escaped_quote_stays_in_text", R"(["\"[[[["])", 1, true},
        {"escaped_backslash_ends_text", R"(["\\",[[1]]])", 2, false},
        {"huge_is_refused_early", nested(300000), kMaxJsonDepth, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonNestsWithin(c.text, c.limit), c.within);
    }
}
