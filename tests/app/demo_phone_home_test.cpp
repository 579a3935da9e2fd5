#include "app/demo_fixture.h"

#include "model/firm.h"
#include "pages/home/block/block_goods_rank.h"
#include "pages/home/block/block_sale_trend.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_page.h"
#include "pages/home/home_report_page.h"
#include "pages/home/home_search_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "support/eventually.h"
#include "util/env.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

namespace {

void tap(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The rows of the block chooser sheet, top to bottom.
QList<QWidget *> chooserRows()
{
    QList<QWidget *> rows;
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("blockRow") && w->isVisible())
            rows << w;
    std::sort(rows.begin(), rows.end(),
              [](QWidget *a, QWidget *b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
    return rows;
}

QWidget *shownWidget(const char *name)
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

bool shows(const QList<BlockData> &blocks, qint64 id)
{
    return std::any_of(blocks.begin(), blocks.end(), [id](const BlockData &b) { return b.id == id; });
}

using DemoPhoneHomeTest = DemoFixture;

// The phone home against the demo service: a block added in the chooser is saved and shown, the
// statistics tab opens the stock warnings, and the search finds a goods' stock and opens it.
TEST_F(DemoPhoneHomeTest, ABlockChoiceIsSavedAndTheStatisticsAndSearchOpenTheirPages)
{
    // A goods kept in stock, to be searched for by its code.
    QSqlQuery q = db().exec(QStringLiteral("SELECT goods_id FROM stock WHERE qty > 0 ORDER BY goods_id LIMIT 1"));
    ASSERT_TRUE(q.next());
    const qint64 goodsId = q.value(0).toLongLong();
    const std::optional<Json> goods = db().record(QStringLiteral("goods"), goodsId);
    ASSERT_TRUE(goods);
    const QString code = QString::fromStdString((*goods)["code"].get<std::string>());
    ASSERT_FALSE(code.isEmpty());

    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    auto *nav = qobject_cast<HomeNavigator *>(top());
    ASSERT_NE(nav, nullptr);
    HomePage *home = nav->homePage();
    ASSERT_NE(home, nullptr);
    EXPECT_EVENTUALLY(!home->isLoading() && !home->blocks().isEmpty());
    // The blocks shown first carry the demo's sales: the ranking and the trend.
    EXPECT_EVENTUALLY(home->findChild<BlockGoodsRank *>() && !home->findChild<BlockGoodsRank *>()->rows().isEmpty());
    EXPECT_EVENTUALLY(home->findChild<BlockSaleTrend *>() && home->findChild<BlockSaleTrend *>()->saleSum() > 0);
    shot(nav->window(), QStringLiteral("demo_phone_home"));

    // The chooser: the first block not shown yet is ticked, and the tick saves the choice;
    // the dashed outline holds the button that opens the chooser.
    QWidget *adjust = home->findChild<QWidget *>(QStringLiteral("homeAdjustBlocks"));
    ASSERT_NE(adjust, nullptr);
    tap(adjust->findChild<ExIconButton *>());
    QList<QWidget *> rows;
    EXPECT_EVENTUALLY(!(rows = chooserRows()).isEmpty());
    QWidget *unchosen = nullptr;
    for (QWidget *row : rows)
        if (!unchosen && !row->property("shown").toBool())
            unchosen = row;
    ASSERT_NE(unchosen, nullptr);
    const QString title = unchosen->findChild<QLabel *>()->text();
    qint64 addedId = 0;
    for (const BlockData &b : Firm::blockList)
        if (b.title.value_or(QString()) == title)
            addedId = b.id.value_or(0);
    ASSERT_GT(addedId, 0) << title.toStdString();
    ASSERT_FALSE(shows(home->shownBlocks(), addedId));
    QTest::mouseClick(unchosen, Qt::LeftButton, {}, QPoint(60, unchosen->height() / 2));
    EXPECT_EVENTUALLY(unchosen->property("shown").toBool());
    shot(unchosen->window(), QStringLiteral("demo_phone_home_chooser"));
    tap(shownWidget("blockConfirm"));
    EXPECT_EVENTUALLY(!home->isLoading() && shows(home->shownBlocks(), addedId));
    QSqlQuery saved = db().exec(QStringLiteral("SELECT count(*) FROM user_block WHERE block_id = ?"), {addedId});
    ASSERT_TRUE(saved.next());
    EXPECT_EQ(saved.value(0).toInt(), 1);

    // The statistics tab, and its stock warning card.
    tap(nav->tabButton(3));
    EXPECT_EVENTUALLY(nav->currentPage() == 3);
    auto *report = qobject_cast<HomeReportPage *>(nav->page(3));
    ASSERT_NE(report, nullptr);
    QWidget *warnCard = nullptr;
    EXPECT_EVENTUALLY((warnCard = report->findChild<QWidget *>(QStringLiteral("stockWarnCard"))) != nullptr &&
                      warnCard->isVisible());
    shot(nav->window(), QStringLiteral("demo_phone_home_statistics"));
    // Its report shortcuts, many more than the screen holds, keep their own height and scroll.
    int tiles = 0;
    for (QWidget *tile : report->findChildren<QWidget *>(QStringLiteral("moduleHorzIcon"))) {
        if (tile->sizeHint().height() == 0)
            continue; // a module the firm's list lacks takes no room
        ++tiles;
        EXPECT_GE(tile->height(), tile->sizeHint().height()) << tile->property("moduleId").toLongLong();
    }
    EXPECT_GT(tiles, 10);
    tap(warnCard);
    StockWarnListPage *warnings = nullptr;
    EXPECT_EVENTUALLY((warnings = qobject_cast<StockWarnListPage *>(top())) != nullptr && !warnings->loading);
    ASSERT_NE(warnings, nullptr);
    EXPECT_EQ(warnings->warnType(), QStringLiteral("upper"));
    ASSERT_TRUE(Routes::inst().back());
    EXPECT_EVENTUALLY(top() == nav);

    // The search from the home header: the goods' code finds its stock, which opens its detail.
    tap(nav->tabButton(0));
    EXPECT_EVENTUALLY(nav->currentPage() == 0);
    tap(home->findChild<QWidget *>(QStringLiteral("homeSearchButton")));
    HomeSearchPage *search = nullptr;
    EXPECT_EVENTUALLY((search = qobject_cast<HomeSearchPage *>(top())) != nullptr);
    ASSERT_NE(search, nullptr);
    auto *line = qobject_cast<QLineEdit *>(search->searchField()->field());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, code);
    ManualClock::advance(HomeSearchPage::kSearchDelayMs);
    QWidget *stockHit = nullptr;
    EXPECT_EVENTUALLY([&] {
        for (QWidget *hit : search->hitButtons())
            if (hit->property("kind").toString() == QStringLiteral("库存"))
                stockHit = hit;
        return stockHit != nullptr;
    }());
    ASSERT_NE(stockHit, nullptr);
    shot(search->window(), QStringLiteral("demo_phone_home_search"));
    tap(stockHit);
    StockQueryInfoPage *stock = nullptr;
    EXPECT_EVENTUALLY((stock = qobject_cast<StockQueryInfoPage *>(top())) != nullptr && stock->infoLoaded());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->args().goodsId, goodsId);
    EXPECT_EQ(stock->args().whseId, 0);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
