/*
 * Checks a collapsible step-by-step guide by clicking it in a real, exposed window and reading
 * back its state, label texts, module ids and widget geometry. The fixture fills the global module
 * map before it builds the guide, and empties it only after the window is gone. The tests find the
 * inner widgets by object name, so renaming one in the guide breaks the lookups here.
 */
#include "pages/home/block/block_start.h"

#include "model/firm.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/picture_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// The order counts, since it is compared with shownModules() as a list: 402 stands before 306, so
// the ids are not simply ascending. SetUp registers these same eight ids.
const QList<qint64> kAllTiles{101, 111, 201, 301, 303, 505, 402, 306};

QStringList texts(const BlockStart &guide, const QString &name)
{
    QStringList out;
    for (const QLabel *label : guide.findChildren<QLabel *>(name))
        out << label->text();
    return out;
}

} // namespace

class BlockStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Firm::moduleList = ModuleMap();
        const QList<std::pair<qint64, const char *>> modules{{101, "货品资料"}, {111, "盘点单"},  {201, "供应商"},
                                                             {301, "客户"},     {303, "销售单"},  {505, "收款单"},
                                                             {402, "库存查询"}, {306, "销售统计"}};
        for (const auto &[id, name] : modules) {
            ModuleData m;
            m.id = id;
            m.name = QString::fromUtf8(name);
            m.power = true;
            Firm::moduleList.insert(id, m);
        }
        // The layout makes the window the guide's parent, so resetting the window also deletes the
        // guide and leaves the raw pointer dangling.
        window = std::make_unique<QWidget>();
        window->resize(360, 760);
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(10, 10, 10, 10);
        guide = new BlockStart;
        column->addWidget(guide);
        // The stretch takes the spare height of the 760 pixel window, so the guide is not pulled
        // to fill it.
        column->addStretch();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        Firm::moduleList = ModuleMap();
    }

    void tap(QWidget *w)
    {
        // A fatal assertion leaves only this helper, not the calling test, so a test that depends
        // on the widget has to assert on it itself.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

    void picture(const QString &name)
    {
        // Handling one round of events can post further layout or paint events, hence several
        // rounds before the shot.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        saveShot(*window, name);
    }

    std::unique_ptr<QWidget> window;
    BlockStart *guide = nullptr;
};

// Collapsed, the guide shows step 1 and "更多"; "更多" opens every step with its module tiles in
// order, and only the picture folds it back (it has no button of its own for that).
TEST_F(BlockStartTest, MoreExpandsTheGuideAndOnlyThePictureCollapsesIt)
{
    EXPECT_FALSE(guide->expanded());
    EXPECT_EQ(texts(*guide, QStringLiteral("startStepTitle")), QStringList{QStringLiteral("    第1步：建立货品资料")});
    // A note shows its translation, or its key where the table has none.
    EXPECT_EQ(texts(*guide, QStringLiteral("startStepNote")).size(), 1);
    // value(0) yields an empty string for an empty list, so a missing note fails the check instead
    // of reading out of range.
    EXPECT_TRUE(texts(*guide, QStringLiteral("startStepNote")).value(0).startsWith(QStringLiteral("    ")));
    EXPECT_TRUE(guide->shownModules().isEmpty());
    ASSERT_NE(guide->moreButton(), nullptr);
    picture(QStringLiteral("block_start_collapsed"));

    tap(guide->moreButton());
    EXPECT_TRUE(guide->expanded());
    EXPECT_EQ(guide->moreButton(), nullptr);
    EXPECT_EQ(guide->shownModules(), kAllTiles);
    EXPECT_EQ(texts(*guide, QStringLiteral("startStepTitle")),
              (QStringList{QStringLiteral("    第1步：建立货品资料"), QStringLiteral("    第2步：盘点期初库存"),
                           QStringLiteral("    第3步：建立往来单位"), QStringLiteral("    第4步：开展日常业务"),
                           QStringLiteral("    第5步：查询统计")}));
    EXPECT_EQ(texts(*guide, QStringLiteral("startStepNote")).size(), 7);
    // Nothing inside the card but the module tiles can be pressed.
    EXPECT_EQ(guide->findChildren<ExIconButton *>(QStringLiteral("startMore")).size(), 0);
    picture(QStringLiteral("block_start_expanded"));

    // The picture reaches above the card from its top right corner.
    const QRect card = guide->findChild<QWidget *>(QStringLiteral("startCard"))->geometry();
    // geometry() is relative to the parent widget, so these comparisons count on the card and the
    // picture having the same parent.
    const QRect pic = guide->picture()->geometry();
    EXPECT_LT(pic.top(), card.top());
    EXPECT_GT(pic.bottom(), card.top());
    EXPECT_LE(pic.right(), card.right());
    EXPECT_GT(pic.left(), card.center().x());

    tap(guide->picture());
    EXPECT_FALSE(guide->expanded());
    EXPECT_TRUE(guide->shownModules().isEmpty());
    ASSERT_NE(guide->moreButton(), nullptr);
    tap(guide->picture());
    EXPECT_TRUE(guide->expanded());
    EXPECT_EQ(guide->shownModules(), kAllTiles);
}

// Step 5's two tiles stand side by side, 22 apart.
TEST_F(BlockStartTest, TheLastStepsTilesStandSideBySide)
{
    tap(guide->moreButton());
    QApplication::processEvents();
    QWidget *stock = nullptr;
    QWidget *sales = nullptr;
    for (QWidget *tile : guide->findChildren<QWidget *>(QStringLiteral("moduleIcon"))) {
        // A tile without the property reads as 0, which matches neither id.
        const qint64 id = tile->property("moduleId").toLongLong();
        if (id == 402)
            stock = tile;
        if (id == 306)
            sales = tile;
    }
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(sales, nullptr);
    // x() and y() count from the parent, so the position checks below mean something only when
    // both tiles share one.
    EXPECT_EQ(stock->parentWidget(), sales->parentWidget());
    EXPECT_EQ(stock->y(), sales->y());
    // x() plus width() is the first pixel past the left tile: a tile at 10 that is 60 wide would
    // need its neighbour at 92.
    EXPECT_EQ(sales->x() - (stock->x() + stock->width()), 22);
}
