#include "model/user_rights.h"

#include "model/firm.h"
#include "support/scripted_ui_seam.h"
#include "support/test_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

PriceLevelData level(qint64 id, const char *type)
{
    PriceLevelData l;
    l.id = id;
    l.type = QString::fromLatin1(type);
    l.name = QStringLiteral("L%1").arg(id);
    return l;
}

QList<qint64> idsOf(const QList<PriceLevelData> &levels)
{
    QList<qint64> ids;
    for (const PriceLevelData &l : levels)
        ids << l.id.get();
    return ids;
}

class UserRightsTest : public ::testing::Test
{
protected:
    void TearDown() override { Firm::data = FirmData{}; }
};

TEST_F(UserRightsTest, PurchaseLevelsAreCostData)
{
    const QList<PriceLevelData> levels{level(1, "S"), level(2, "P"), level(3, "R"), level(4, "P")};
    Firm::data.viewCostPrice = false;
    EXPECT_EQ(idsOf(UserRights::visibleLevels(levels)), (QList<qint64>{1, 3}));
    Firm::data.viewCostPrice = true;
    EXPECT_EQ(idsOf(UserRights::visibleLevels(levels)), (QList<qint64>{1, 2, 3, 4}));
    // A login record without the right denies it.
    Firm::data = FirmData{};
    EXPECT_FALSE(UserRights::viewCostPrice());
    EXPECT_EQ(idsOf(UserRights::visibleLevels(levels)), (QList<qint64>{1, 3}));
}

TEST_F(UserRightsTest, CostIsMaskedInTheBillsThatCarryPurchasePrices)
{
    Firm::data.viewCostPrice = false;
    for (qint64 type : {1, 2, 3, 7, 8, 9, 10, 11, 12, 19})
        EXPECT_TRUE(UserRights::masksCostOf(type)) << type;
    for (qint64 type : {4, 5, 6, 13, 14})
        EXPECT_FALSE(UserRights::masksCostOf(type)) << type;
    Firm::data.viewCostPrice = true;
    EXPECT_FALSE(UserRights::masksCostOf(1));
}

TEST_F(UserRightsTest, AGoodsWriteWithoutTheRightIsTold)
{
    ScriptedUiSeam seam;
    EXPECT_FALSE(UserRights::mayModifyGoods());
    Firm::data.modifyGoods = true;
    EXPECT_TRUE(UserRights::mayModifyGoods());
    ASSERT_EQ(seam.toasts.size(), 1);
    EXPECT_EQ(seam.toasts[0].message, QStringLiteral("你没有权限修改商品"));
}

// The user's cost and goods rights, and what makes a price level a purchase one, are read in one
// place: every screen and model asks UserRights. Only the login state holder, which copies the
// rights from the firm information, names them besides; the staff editor edits other people's
// rights, a record of its own.
TEST(UserRightsSourcesTest, NothingButTheHelperReadsTheRights)
{
    struct Reader
    {
        const char *what;
        QRegularExpression pattern;
        QStringList readers = {};
    };
    Reader kinds[] = {
        {"the cost right",
         QRegularExpression(QStringLiteral(R"(Firm::data\s*\.\s*viewCostPrice|data\.viewCostPrice)"))},
        {"the goods right", QRegularExpression(QStringLiteral(R"(Firm::data\s*\.\s*modifyGoods|data\.modifyGoods)"))},
        // A level's type set against "P" by hand; other "P"s (a kind of sales trend line) are no levels.
        {"the purchase level",
         QRegularExpression(QStringLiteral(R"((type\b[^;\n]{0,40}(==|!=)\s*|valueOf\(\w+\.type\)\s*(==|!=)\s*))"
                                           R"((QStringLiteral|QLatin1String)\("P"\))"))},
    };
    const QStringList allowed{QStringLiteral("model/user_rights.cpp"), QStringLiteral("model/firm.cpp")};
    QDirIterator it(sourcePath(QStringLiteral("/src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(f.readAll());
        const QString relative = path.mid(sourcePath(QStringLiteral("/src/")).size());
        for (Reader &kind : kinds)
            if (text.contains(kind.pattern) && !allowed.contains(relative))
                kind.readers << relative;
    }
    EXPECT_GT(files, 500);
    for (const Reader &kind : kinds)
        EXPECT_TRUE(kind.readers.isEmpty())
            << kind.what << ": " << kind.readers.join(QStringLiteral(", ")).toStdString();
}

} // namespace
