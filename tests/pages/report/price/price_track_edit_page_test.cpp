#include "pages/report/price/price_track_edit_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"

#include <QLabel>

namespace {

Json trackBill(qint64 id, qint64 type, const char *code, const char *time, double price)
{
    return Json{{"id", id},
                {"type_id", type},
                {"code", code},
                {"account_time", time},
                {"comment", ""},
                {"date", "2026-02-01"},
                {"discount", 1},
                {"final_total", price * 10},
                {"price", price},
                {"spec_price", Json::array({Json{{"id", 10}, {"name", "盒"}, {"price", price}, {"discount", 0.9}}})}};
}

} // namespace

class PriceTrackEditPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("销售"));
        Firm::billConfigList[4].typeName = QStringLiteral("销售单");
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [this](const BillFormArgs &a) -> QWidget * {
            opened << a;
            return nullptr;
        });
    }

    void TearDown() override
    {
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), {});
        BillScreenFixture::TearDown();
    }

    static PriceTrackEditPage::Args args(bool canOpenBill = true)
    {
        PriceTrackEditPage::Args a;
        a.trackData.levelName = QStringLiteral("批发价");
        PriceTrackDetailDataDetail box;
        box.specName = QStringLiteral("盒");
        box.price = 9.5;
        box.discount = 0.9;
        PriceTrackDetailDataDetail carton;
        carton.specName = QStringLiteral("箱");
        carton.price = 90;
        carton.discount = 1;
        a.trackData.detail = {box, carton};
        a.tpData.id = 3;
        a.tpData.name = QStringLiteral("客户甲");
        a.goodsId = 1;
        a.canOpenBill = canOpenBill;
        return a;
    }

    // Shows the page in a titled dialog, as the bill's menu does, and waits for its bills.
    PriceTrackEditPage *open(const PriceTrackEditPage::Args &a)
    {
        ScaffoldDialogArgs dialog;
        dialog.title = QStringLiteral("价格跟踪");
        showScaffoldDialog(new PriceTrackEditPage(a), std::move(dialog)); // not awaited
        PriceTrackEditPage *page = nullptr;
        EXPECT_EVENTUALLY((page = visible<PriceTrackEditPage>(QStringLiteral("PriceTrackEditPage"))) != nullptr);
        if (page)
            EXPECT_EVENTUALLY(page->billsLoaded());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    static QList<QStringList> lines(const QWidget *page, const QString &name)
    {
        QList<QStringList> out;
        for (const QWidget *line : page->findChildren<QWidget *>(name)) {
            if (!line->isVisible())
                continue;
            QStringList cells;
            for (const QLabel *cell : line->findChildren<QLabel *>(QStringLiteral("priceTrackCell")))
                cells << cell->text();
            out << cells;
        }
        return out;
    }

    QList<BillFormArgs> opened;
};

// The page shows the partner's price of each package, then the bills it came from; a click on a
// bill closes the dialog and opens that bill with the others as the next ones.
TEST_F(PriceTrackEditPageTest, ShowsThePricesAndOpensABillOfTheirHistory)
{
    server.onJson("GET", "report/price_track/bill",
                  ok(Json::array({trackBill(82, 4, "XS-082", "2026-02-03 09:15:00", 9.5),
                                  trackBill(81, 4, "XS-081", "2026-02-01 10:00:00", 9)})));
    PriceTrackEditPage *page = open(args());
    ASSERT_NE(page, nullptr);
    const auto asked = server.requestsTo("report/price_track/bill");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("goods_id"), QStringLiteral("1"));
    EXPECT_EQ(asked[0].query.queryItemValue("tp_id"), QStringLiteral("3"));
    EXPECT_EQ(asked[0].query.queryItemValue("status"), QStringLiteral("1"));

    EXPECT_EQ(lines(page, QStringLiteral("priceTrackHead")), (QList<QStringList>{{"规格", "最近 批发价", "最近折扣"}}));
    EXPECT_EQ(lines(page, QStringLiteral("priceTrackLine")),
              (QList<QStringList>{{"盒", "9.5", "0.9"}, {"箱", "90", "1"}}));
    QList<ExIconButton *> cards;
    for (ExIconButton *b : page->findChildren<ExIconButton *>(QStringLiteral("priceTrackBill")))
        if (b->isVisible())
            cards << b;
    ASSERT_EQ(cards.size(), 2);
    QStringList codes;
    for (const QLabel *l : page->findChildren<QLabel *>(QStringLiteral("priceTrackBillCode")))
        if (l->isVisible())
            codes << l->text();
    EXPECT_EQ(codes, (QStringList{"XS-082", "XS-081"}));
    QStringList times;
    for (const QLabel *l : page->findChildren<QLabel *>(QStringLiteral("priceTrackBillTime")))
        if (l->isVisible())
            times << l->text();
    EXPECT_EQ(times, (QStringList{"2026-02-03 09:15", "2026-02-01 10:00"})) << "a bill's day with its time";
    const QLabel *type = page->findChild<QLabel *>(QStringLiteral("priceTrackBillType"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->text(), QStringLiteral("销售单"));
    EXPECT_EQ(lines(page, QStringLiteral("priceTrackBillSpec")).size(), 2);
    shot(QStringLiteral("price_track_edit_page"));

    click(cards[1]);
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].typeId, 4);
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(81));
    ASSERT_TRUE(opened[0].nextBillList);
    ASSERT_EQ(opened[0].nextBillList->size(), 2);
    EXPECT_EQ(opened[0].nextBillList->at(0).id, 82);
}

// Without the right to open bills the cards only show; without bills the page says so.
TEST_F(PriceTrackEditPageTest, CardsOpenNothingWithoutTheRightAndNoBillsAreSaid)
{
    server.onJson("GET", "report/price_track/bill",
                  ok(Json::array({trackBill(81, 4, "XS-081", "2026-02-01 10:00:00", 9)})));
    PriceTrackEditPage *page = open(args(false));
    ASSERT_NE(page, nullptr);
    auto *card = page->findChild<ExIconButton *>(QStringLiteral("priceTrackBill"));
    ASSERT_NE(card, nullptr);
    click(card);
    page->openBill(0);
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(DialogRoute::openRoutes().size(), 1) << "the dialog stays";
    for (auto *route : DialogRoute::openRoutes())
        route->close();
    QApplication::processEvents();

    server.onJson("GET", "report/price_track/bill", ok(Json::array()));
    page = open(args());
    ASSERT_NE(page, nullptr);
    const auto notes = page->findChildren<QLabel *>(QStringLiteral("priceTrackNote"));
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes.last()->text(), QStringLiteral("没有交易记录"));
    EXPECT_EQ(page->findChild<ExIconButton *>(QStringLiteral("priceTrackBill")), nullptr);
}

TEST_F(PriceTrackEditPageTest, ArgumentsNeedATrackedPriceAPartnerWithAnIdAndAGoodsId)
{
    TpData partner;
    partner.id = 3;
    const QVariant track = QVariant::fromValue(PriceTrackDetailData{});
    const auto read = PriceTrackEditPage::Args::fromVariant(
        QVariantMap{{"trackData", track}, {"tpData", QVariant::fromValue(partner)}, {"goodsId", 1}});
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read->canOpenBill) << "bills open unless said otherwise";
    EXPECT_EQ(read->goodsId, 1);
    EXPECT_FALSE(PriceTrackEditPage::Args::fromVariant(
                     QVariantMap{{"trackData", track}, {"tpData", QVariant::fromValue(TpData{})}, {"goodsId", 1}})
                     .ok());
    EXPECT_FALSE(
        PriceTrackEditPage::Args::fromVariant(QVariantMap{{"tpData", QVariant::fromValue(partner)}, {"goodsId", 1}})
            .ok());
    EXPECT_FALSE(PriceTrackEditPage::Args::fromVariant(
                     QVariantMap{{"trackData", track}, {"tpData", QVariant::fromValue(partner)}, {"goodsId", "一"}})
                     .ok());
    EXPECT_FALSE(PriceTrackEditPage::Args::fromVariant(QVariantMap{{"trackData", track},
                                                                   {"tpData", QVariant::fromValue(partner)},
                                                                   {"goodsId", 1},
                                                                   {"canOpenBill", false}})
                     ->canOpenBill);
}
