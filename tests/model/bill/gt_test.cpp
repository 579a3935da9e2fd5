/*
 * Checks the tag and colour that GT gives for a goods type, both through the lookups by type and
 * through the full lists they must agree with. The second test switches the language and then
 * resets it, because the language and the preferences outlive a single test.
 */
#include "model/bill/gt.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/qstring_print.h"

#include <gtest/gtest.h>

namespace {

TEST(GT, TagsAndColoursByGoodsType)
{
    struct Case
    {
        qint64 type;
        QString tip;
        std::optional<quint32> color;
    };
    // Types 4 and -1 lie outside the four entries and still give an empty tag and no colour, the
    // same answer as type 0.
    for (const Case &c : {Case{0, {}, std::nullopt}, Case{1, "服务", 0xFF2C9CFE}, Case{2, "套件", 0xFFEEA300},
                          Case{3, "订单", 0xFFF13D92}, Case{4, {}, std::nullopt}, Case{-1, {}, std::nullopt}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GT::tipOf(c.type), c.tip);
        EXPECT_EQ(GT::colorOf(c.type), c.color);
        if (c.type >= 0 && c.type < 4) {
            EXPECT_EQ(GT::tips().at(c.type), c.tip);
            EXPECT_EQ(GT::colors()[std::size_t(c.type)], c.color);
        }
    }
    EXPECT_EQ(GT::tips().size(), 4);
}

// The tags read in the language switched to, from the shipped tables; the colours stay.
TEST(GT, TagsFollowTheLanguageAndColoursStay)
{
    const auto colours = GT::colors();
    Language::resetForTest();
    Prefs::getInstance().putString(QStringLiteral("currLanguage"), QStringLiteral("en"));
    QCoro::waitFor(Language::init());
    QCoro::waitFor(Language::changeLan());
    ASSERT_EQ(Language::currLan().code, "en");
    EXPECT_EQ(GT::tips(), QStringList({"", "Service", "Kit", "Order"}));
    EXPECT_EQ(GT::tipOf(4), "");
    EXPECT_EQ(GT::colors(), colours);
    // Equal addresses show that repeated calls hand out one list, not a new copy.
    EXPECT_EQ(&GT::colors(), &GT::colors());
    Language::resetForTest();
    Prefs::getInstance().remove(QStringLiteral("currLanguage"));
    EXPECT_EQ(GT::tipOf(1), "服务");
}

} // namespace
