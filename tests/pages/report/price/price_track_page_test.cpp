#include "pages/report/price/price_track_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/report/price/price_track_edit_page.h"
#include "support/test_paths.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/list_footer.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

Json detailRow(qint64 goodsId, qint64 tpId, const QString &goodsName, const QString &tpName)
{
    return Json{
        {"goods_id", goodsId},
        {"goods_code", "G" + std::to_string(goodsId)},
        {"goods_name", goodsName.toStdString()},
        {"goods_photo", ""},
        {"tp_id", tpId},
        {"tp_name", tpName.toStdString()},
        {"tp_tel", "1380000" + std::to_string(tpId)},
        {"tp_type", 1},
        {"tp_img", ""},
        {"level_id", 2},
        {"level_name", "批发价"},
        {"update_time", "2026-03-01 10:00:00"},
        {"detail",
         Json::array({Json{
             {"spec_id", 10}, {"spec_name", "盒"}, {"price", 12.5}, {"discount", 0.9}, {"final_price", 11.25}}})}};
}

// The query a request carried, in the order sent, without the signature parts.
QStringList queryOf(const StandinServer::Request &r)
{
    QStringList items;
    for (const auto &[key, value] : r.queryItems)
        if (key != QLatin1String("timestamp") && key != QLatin1String("sign"))
            items << key + u'=' + value;
    return items;
}

Json okRows(Json rows)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(rows)}};
}

} // namespace

// The page in the phone layout over the program's route table, against the stand-in: goods 1
// ("牛奶") and customer 3 ("客户甲") are known; the detail path answers by the choice it is asked
// for, the overview with three goods.
class PriceTrackPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        server.onJson("GET", "base/goods/info",
                      okRows(Json::array({Json{{"id", 1}, {"code", "G1"}, {"name", "牛奶"}, {"photo", ""}}})));
        server.onJson("GET", "base/tp/list",
                      okRows(Json::array({Json{{"id", 3}, {"name", "客户甲"}, {"tel", "13800003"}, {"type", 1}}})));
        server.onJson("GET", "report/price_track/bill", okRows(Json::array()));
        server.on("GET", "report/price_track/list", [](const StandinServer::Request &) {
            Json rows = Json::array();
            for (int i = 1; i <= 3; ++i)
                rows.push_back(Json{{"goods_id", 10 + i},
                                    {"goods_code", "C" + std::to_string(i)},
                                    {"goods_name", "货品" + std::to_string(i)},
                                    {"pur_price", 5.0},
                                    {"sale_price", 8.0}});
            return StandinServer::Reply::json(okRows(rows));
        });
        server.on("GET", "report/price_track/detail", [this](const StandinServer::Request &r) {
            const QString goods = r.query.queryItemValue(QStringLiteral("goods_id"));
            const QString tp = r.query.queryItemValue(QStringLiteral("tp_id"));
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            StandinServer::Reply reply = StandinServer::Reply::json(okRows(Json::array()));
            if (failPage == page) {
                failPage = 0;
                reply = StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "查询失败"}});
            } else if (!goods.isEmpty() && !tp.isEmpty()) {
                reply = StandinServer::Reply::json(okRows(Json::array({detailRow(1, 3, "牛奶", "客户甲")})));
            } else if (!tp.isEmpty()) {
                reply = StandinServer::Reply::json(
                    okRows(Json::array({detailRow(1, 3, "牛奶", "客户甲"), detailRow(2, 3, "面包", "客户甲")})));
            } else {
                // The partners of the goods: pages of 20, the third one short.
                Json rows = Json::array();
                const int count = page <= 2 ? 20 : 5;
                for (int i = 0; i < count; ++i) {
                    const qint64 id = 100 + (page - 1) * 20 + i;
                    rows.push_back(detailRow(1, id, "牛奶", QStringLiteral("客户%1").arg(id)));
                }
                reply = StandinServer::Reply::json(okRows(rows));
            }
            reply.held = hold;
            return reply;
        });
    }

    void TearDown() override
    {
        server.releaseHeld();
        PhoneScreenFixture::TearDown();
    }

    PriceTrackPage *open(const QVariantMap &arguments)
    {
        (void)Routes::inst().toNamed(QStringLiteral("PriceTrackPage"), arguments);
        PriceTrackPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<PriceTrackPage *>(phoneTop())) != nullptr);
        return page;
    }

    QList<QStringList> detailQueries() const
    {
        QList<QStringList> out;
        for (const auto &r : server.requestsTo(QStringLiteral("report/price_track/detail")))
            if (r.method == QLatin1String("GET"))
                out << queryOf(r);
        return out;
    }

    static QStringList names(PriceTrackPage *page)
    {
        QStringList out;
        for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("priceTrackDetailName")))
            out << l->text();
        return out;
    }

    static void escape(PriceTrackPage *page) { QTest::keyClick(page, Qt::Key_Escape); }

    static void appBarBack(PriceTrackPage *page)
    {
        QWidget *bar = page->appBar();
        ASSERT_NE(bar, nullptr);
        QWidget *back = bar->childAt(QPoint(16, bar->height() / 2));
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    }

    void save(PriceTrackPage *page, const QString &name)
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        page->window()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    // Scrolls the page's body down a page with the keyboard.
    static void toEnd(PriceTrackPage *page)
    {
        QAbstractScrollArea *area = page->scrollController->controller();
        QTest::keyClick(area, Qt::Key_PageDown);
    }

    bool hold = false;
    int failPage = 0;
};

// Opened from a bill card with a goods and its customer, the editor of that pair shows at once;
// back clears the goods first (the customer's goods are listed), then the customer (the overview
// loads from its first page), then closes the page.
TEST_F(PriceTrackPageTest, EditorAtOnceThenBackStepsOutOfTheChoicesLastFirst)
{
    PriceTrackPage *page =
        open({{QStringLiteral("goodsId"), 1}, {QStringLiteral("tpId"), 3}, {QStringLiteral("openBill"), true}});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->editor() != nullptr);
    ASSERT_NE(page->editor(), nullptr);
    EXPECT_EQ(page->mode(), PriceTrackPage::Mode::Editor);
    EXPECT_EQ(page->editor()->args().tpData.id, 3);
    EXPECT_EQ(page->editor()->args().goodsId, 1);
    EXPECT_TRUE(page->editor()->args().canOpenBill);
    EXPECT_EVENTUALLY(page->editor()->billsLoaded());
    ASSERT_EQ(detailQueries().size(), 1);
    EXPECT_EQ(detailQueries()[0], (QStringList{"page=1", "page_size=20", "tp_id=3", "tp_type=1", "goods_id=1"}));
    save(page, QStringLiteral("price_track_editor"));

    escape(page);
    EXPECT_EVENTUALLY(!page->paging().loading && names(page).size() == 2);
    EXPECT_FALSE(page->goods().has_value());
    ASSERT_TRUE(page->partner().has_value());
    EXPECT_EQ(names(page), (QStringList{"牛奶", "面包"}));
    EXPECT_EQ(page->editor(), nullptr);
    EXPECT_EQ(detailQueries().last(), (QStringList{"page=1", "page_size=20", "tp_id=3", "tp_type=1"}));
    save(page, QStringLiteral("price_track_partner_goods"));

    appBarBack(page);
    EXPECT_EVENTUALLY(!page->paging().loading && page->overviewRows().size() == 3);
    EXPECT_EQ(page->mode(), PriceTrackPage::Mode::Overview);
    const auto overview = server.requestsTo(QStringLiteral("report/price_track/list"));
    ASSERT_EQ(overview.size(), 1);
    EXPECT_EQ(queryOf(overview.front()), (QStringList{"page=1", "page_size=20", "desc=update_time"}));
    EXPECT_EQ(page->findChildren<ExIconButton *>(QStringLiteral("priceTrackOverviewRow")).size(), 3);
    EXPECT_EVENTUALLY(page->findChild<ListFooter *>()->shownText() == QStringLiteral("全部共3条数据"));
    save(page, QStringLiteral("price_track_overview"));

    escape(page);
    EXPECT_EVENTUALLY(phoneTop() != page);
}

// Opened from its module's tile, with no goods, the page starts on the overview and asks for no
// goods.
TEST_F(PriceTrackPageTest, WithoutAGoodsTheOverviewShowsAndNoGoodsIsAskedFor)
{
    PriceTrackPage *page = open({{QStringLiteral("goodsId"), 0}});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(!page->paging().loading && page->overviewRows().size() == 3);
    EXPECT_EQ(page->mode(), PriceTrackPage::Mode::Overview);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("base/goods/info")).empty());
    EXPECT_TRUE(detailQueries().isEmpty());
}

// A row of the goods' partners chooses its partner (the editor shows, the partner counts as chosen
// last, so back clears it); the goods' list pages by 20 as the body reaches its end, a refused page
// keeps the rows and the counter and is asked for again at the next scroll.
TEST_F(PriceTrackPageTest, PartnersPageByTwentyAFailedPageIsAskedAgainAndARowChoosesThePartner)
{
    PriceTrackPage *page = open({{QStringLiteral("goodsId"), 1}});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(!page->paging().loading && page->detailRows().size() == 20);
    EXPECT_EQ(page->mode(), PriceTrackPage::Mode::Detail);
    EXPECT_FALSE(page->paging().noMore);

    failPage = 2;
    EXPECT_EVENTUALLY((toEnd(page), detailQueries().size() == 2 && !page->paging().loading));
    EXPECT_EQ(page->detailRows().size(), 20);
    EXPECT_EQ(page->paging().pageNum, 2);
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("查询失败")));

    // Up and down again: the same page is asked, then the short third one ends the list.
    QScrollBar *bar = page->scrollController->controller()->verticalScrollBar();
    const auto pageUp = [page] { QTest::keyClick(page->scrollController->controller(), Qt::Key_PageUp); };
    EXPECT_EVENTUALLY((pageUp(), bar->value() < bar->maximum()));
    EXPECT_EVENTUALLY((toEnd(page), page->detailRows().size() == 40 && !page->paging().loading));
    EXPECT_EVENTUALLY((toEnd(page), page->paging().noMore));
    EXPECT_EQ(page->detailRows().size(), 45);
    QStringList pages;
    for (const QStringList &q : detailQueries())
        pages << q[0];
    EXPECT_EQ(pages, (QStringList{"page=1", "page=2", "page=2", "page=3"}));
    EXPECT_EVENTUALLY(page->findChild<ListFooter *>()->shownText() == QStringLiteral("全部共45条数据"));

    EXPECT_EVENTUALLY((pageUp(), bar->value() == 0));
    auto rows = page->findChildren<ExIconButton *>(QStringLiteral("priceTrackDetailRow"));
    ASSERT_FALSE(rows.isEmpty());
    QWidget *first = rows.front();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() / 2, 8));
    EXPECT_EVENTUALLY(page->editor() != nullptr);
    ASSERT_TRUE(page->partner().has_value());
    EXPECT_EQ(page->partner()->id, 100);
    EXPECT_FALSE(page->goodsChosenLast());
    EXPECT_EQ(detailQueries().last(), (QStringList{"page=1", "page_size=20", "tp_id=100", "tp_type=1", "goods_id=1"}));

    escape(page);
    EXPECT_EVENTUALLY(!page->paging().loading && page->detailRows().size() == 20);
    EXPECT_TRUE(page->goods().has_value());
    EXPECT_FALSE(page->partner().has_value());
}

// A choice changed while a page is on its way: the answer for the old choice is never shown, and
// the new choice's list loads once the running request has ended.
TEST_F(PriceTrackPageTest, AnAnswerForAChoiceNoLongerShownIsDropped)
{
    hold = true;
    PriceTrackPage *page = open({{QStringLiteral("goodsId"), 1}});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    escape(page); // the goods goes while its partners are still asked for
    EXPECT_EQ(page->mode(), PriceTrackPage::Mode::Overview);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("report/price_track/list")).isEmpty());
    hold = false;
    server.releaseHeld();
    EXPECT_EVENTUALLY(!page->paging().loading && page->overviewRows().size() == 3);
    EXPECT_TRUE(page->detailRows().isEmpty());
    EXPECT_TRUE(page->findChildren<ExIconButton *>(QStringLiteral("priceTrackDetailRow")).isEmpty());
    EXPECT_EQ(server.requestsTo(QStringLiteral("report/price_track/list")).size(), 1);
}

// A long press on a package line of a partner's goods offers "删除价格跟踪"; with the goods,
// partner, level and package ids all known it asks first, deletes and loads the list again;
// without the level the action only closes the sheet.
TEST_F(PriceTrackPageTest, LongPressOnAPackageLineDeletesItsTrackedPriceWhenEveryIdIsKnown)
{
    server.onJson("DELETE", "report/price_track/detail", okRows(Json::object()));
    for (const bool withLevel : {true, false}) {
        SCOPED_TRACE(withLevel ? "with level" : "without level");
        server.clearRequests();
        server.on("GET", "report/price_track/detail", [withLevel](const StandinServer::Request &) {
            Json row = detailRow(1, 3, "牛奶", "客户甲");
            if (!withLevel)
                row.erase("level_id");
            return StandinServer::Reply::json(okRows(Json::array({row})));
        });
        PriceTrackPage *page = open({{QStringLiteral("goodsId"), 1}});
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY(!page->paging().loading && page->detailRows().size() == 1);
        QWidget *line = nullptr;
        EXPECT_EVENTUALLY((line = visible(QStringLiteral("priceTrackLine"))) != nullptr);
        ASSERT_NE(line, nullptr);
        const QPoint at = line->mapTo(root(), line->rect().center());
        QTest::mousePress(root()->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EVENTUALLY(visible(QStringLiteral("deletePriceTrack")) != nullptr);
        QTest::mouseRelease(root()->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(page->mode(), PriceTrackPage::Mode::Detail) << "the long press chose nothing";
        if (withLevel)
            save(page, QStringLiteral("price_track_line_sheet"));
        click(visible(QStringLiteral("deletePriceTrack")));
        if (withLevel) {
            QWidget *confirm = nullptr;
            EXPECT_EVENTUALLY((confirm = visible(QStringLiteral("confirmButton"))) != nullptr);
            click(confirm);
            EXPECT_EVENTUALLY(detailQueries().size() == 2 && !page->paging().loading);
            QList<Json> deleted;
            for (const auto &r : server.requestsTo(QStringLiteral("report/price_track/detail")))
                if (r.method == QLatin1String("DELETE"))
                    deleted << r.bodyJson();
            ASSERT_EQ(deleted.size(), 1);
            EXPECT_EQ(deleted[0].value("level_id", Json()), Json(2)) << deleted[0].dump();
            EXPECT_EQ(deleted[0].value("spec_id", Json()), Json(10)) << deleted[0].dump();
        } else {
            EXPECT_EVENTUALLY(visible(QStringLiteral("deletePriceTrack")) == nullptr);
            QApplication::processEvents();
            EXPECT_EQ(visible(QStringLiteral("confirmButton")), nullptr);
            EXPECT_EQ(detailQueries().size(), 1);
        }
        escape(page);
        EXPECT_EVENTUALLY(page->mode() == PriceTrackPage::Mode::Overview && !page->paging().loading);
        escape(page);
        EXPECT_EVENTUALLY(phoneTop() != page);
    }
}
