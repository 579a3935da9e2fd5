#include "pages/report/price/price_track_edit_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"

#include <QLabel>
#include <QTest>

namespace {

// The final total is ten times the price, so 9.5 gives 95. The bill's own discount is 1 while its
// one package carries 0.9, which keeps the two apart.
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
        // The card's type label is expected to show this name; it differs from the text given to
        // billConfig, so the two cannot be mistaken for each other.
        Firm::billConfigList[4].typeName = QStringLiteral("销售单");
        // The count of dialogs is taken at the moment of opening, since later the dialog would be
        // gone in either case. The null result means that no form is shown.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [this](const BillFormArgs &a) -> QWidget * {
            opened << a;
            dialogsAtOpening << int(DialogRoute::openRoutes().size());
            return nullptr;
        });
    }

    void TearDown() override
    {
        // The mode is global and one test turns it off, so it is put back here even when that test
        // stops early. The factory captures this fixture and must be cleared before the fixture is
        // destroyed.
        ENV::desktopMode = true;
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), {});
        BillScreenFixture::TearDown();
    }

    // Two packages with different discounts, 0.9 and 1, let the tests see that each line uses its
    // own. The level name is part of the column heading and the price dialog's title, and the
    // level id goes into the save request.
    static PriceTrackEditPage::Args args(bool canOpenBill = true)
    {
        PriceTrackEditPage::Args a;
        a.trackData.levelName = QStringLiteral("批发价");
        a.trackData.levelId = 2;
        PriceTrackDetailDataDetail box;
        box.specName = QStringLiteral("盒");
        box.specId = 10;
        box.price = 9.5;
        box.discount = 0.9;
        PriceTrackDetailDataDetail carton;
        carton.specName = QStringLiteral("箱");
        carton.specId = 11;
        carton.price = 90;
        carton.discount = 1;
        a.trackData.detail = {box, carton};
        a.tpData.id = 3;
        a.tpData.name = QStringLiteral("客户甲");
        a.tpData.type = 1;
        a.goodsId = 1;
        a.canOpenBill = canOpenBill;
        return a;
    }

    // Shows the page in a titled dialog, as the bill's menu does, and waits for its bills.
    PriceTrackEditPage *open(const PriceTrackEditPage::Args &a)
    {
        ScaffoldDialogArgs dialog;
        dialog.title = QStringLiteral("价格跟踪");
        dialog.width = 500;
        showScaffoldDialog(new PriceTrackEditPage(a), std::move(dialog)); // not awaited
        PriceTrackEditPage *page = nullptr;
        EXPECT_EVENTUALLY((page = visible<PriceTrackEditPage>(QStringLiteral("PriceTrackEditPage"))) != nullptr);
        // Waiting for the bills matters even for an empty reply, as the tests read the request log
        // and the cards straight after. The few rounds of events below let queued work run before
        // widgets are read.
        if (page)
            EXPECT_EVENTUALLY(page->billsLoaded());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    // Reads each visible widget of that name as a row of its cell texts. Hidden rows are left out,
    // so a row count from here is the count on show.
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
    QList<int> dialogsAtOpening;
};

// The page shows the partner's price of each package, then the bills it came from; a click on a
// bill closes the dialog and opens that bill with the others as the next ones.
TEST_F(PriceTrackEditPageTest, ShowsThePricesAndOpensABillOfTheirHistory)
{
    // The reply lists the later bill first, and the cards are expected in the reply's order.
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
    // Whole numbers keep one decimal, so 90 reads 90.0 and a discount of 1 reads 1.0.
    EXPECT_EQ(lines(page, QStringLiteral("priceTrackLine")),
              (QList<QStringList>{{"盒", "9.5", "0.9"}, {"箱", "90.0", "1.0"}}))
        << "prices and discounts as plain numbers";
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

    // The second card is bill 81. The list of next bills still has both, starting with 82, so the
    // opened bill is not taken out of it.
    click(cards[1]);
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(dialogsAtOpening, QList<int>{0}) << "the dialog is gone before the bill opens";
    EXPECT_EQ(opened[0].typeId, 4);
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(81));
    ASSERT_TRUE(opened[0].nextBillList);
    ASSERT_EQ(opened[0].nextBillList->size(), 2);
    EXPECT_EQ(opened[0].nextBillList->at(0).id, 82);
}

// In the phone layout, without the right to open bills the cards only show; the desktop opens
// them whatever the caller said. Without bills the page says so.
TEST_F(PriceTrackEditPageTest, CardsOpenNothingWithoutTheRightAndNoBillsAreSaid)
{
    server.onJson("GET", "report/price_track/bill",
                  ok(Json::array({trackBill(81, 4, "XS-081", "2026-02-01 10:00:00", 9)})));
    ENV::desktopMode = false;
    PriceTrackEditPage *page = open(args(false));
    ASSERT_NE(page, nullptr);
    auto *card = page->findChild<ExIconButton *>(QStringLiteral("priceTrackBill"));
    ASSERT_NE(card, nullptr);
    click(card);
    // Calling the method directly shows that the right is checked in openBill too, not only by a
    // card that ignores clicks.
    page->openBill(0);
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(DialogRoute::openRoutes().size(), 1) << "the dialog stays";
    // The first page must go before the next is opened, or the lookups by name could find its
    // widgets instead.
    for (auto *route : DialogRoute::openRoutes())
        route->close();
    QApplication::processEvents();

    ENV::desktopMode = true;
    page = open(args(false));
    ASSERT_NE(page, nullptr);
    // The same refused right is passed again, so only the layout differs from the first part.
    click(visible<ExIconButton>(QStringLiteral("priceTrackBill")));
    EXPECT_EVENTUALLY(opened.size() == 1);
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());

    // Replaces the earlier reply, so the third page loads an empty history.
    server.onJson("GET", "report/price_track/bill", ok(Json::array()));
    page = open(args());
    ASSERT_NE(page, nullptr);
    const auto notes = page->findChildren<QLabel *>(QStringLiteral("priceTrackNote"));
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes.last()->text(), QStringLiteral("没有交易记录"));
    EXPECT_EQ(page->findChild<ExIconButton *>(QStringLiteral("priceTrackBill")), nullptr);
}

// A typed price is kept as typed; the final price is the price times the line's discount at the
// price decimals; an emptied field is a price of 0.
TEST_F(PriceTrackEditPageTest, TypedPriceDrivesTheFinalPrice)
{
    struct Case
    {
        const char *typed;
        std::optional<double> discount;
        double price;
        double finalPrice;
    };
    // 12.5 times 0.9 is 11.25 exactly; 9.99 times 0.85 is 8.4915, which becomes 8.49. The 7.1234
    // case shows that only the final price is rounded, to 7.12, while the typed price keeps its
    // four decimals. A line without a discount gives the price itself.
    const Case cases[] = {{"12.5", 0.9, 12.5, 11.25},
                          {"9.99", 0.85, 9.99, 8.49},
                          {"", 0.9, 0, 0},
                          {"7.1234", 1.0, 7.1234, 7.12},
                          {"5", std::nullopt, 5, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        PriceTrackDetailDataDetail line;
        line.price = 1;
        line.discount = c.discount;
        PriceTrackEditPage::applyTypedPrice(line, QString::fromUtf8(c.typed));
        // No case expects -1, so an unset price fails, even in the case of the empty text, where a
        // fallback of 0 would hide it.
        EXPECT_DOUBLE_EQ(line.price.value_or(-1), c.price);
        EXPECT_DOUBLE_EQ(line.finalPrice.value_or(-1), c.finalPrice);
        EXPECT_EQ(line.discount, c.discount) << "the discount is never changed here";
    }
}

// The price opens a dialog of every line's price; typing there and saving posts every line with
// the partner, goods and level, toasts the success and tells the opener. Closing it sends nothing.
TEST_F(PriceTrackEditPageTest, NewPricesAreTypedAndSaved)
{
    server.onJson("GET", "report/price_track/bill", ok(Json::array()));
    server.onJson("POST", "report/price_track/detail", ok(Json()));
    PriceTrackEditPage *page = open(args());
    ASSERT_NE(page, nullptr);
    int told = 0;
    QObject::connect(page, &PriceTrackEditPage::saved, page, [&told] { ++told; });

    click(visible<ExIconButton>(QStringLiteral("priceTrackPrice")));
    EXPECT_EVENTUALLY(shown<TextEditor>(QStringLiteral("priceTrackPriceEditor")).size() == 2);
    ASSERT_NE(visible<QLabel>(QStringLiteral("priceTrackPriceTitle")), nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("priceTrackPriceTitle"))->text(), QStringLiteral("请输入新的 批发价"));
    click(visible<ExIconButton>(QStringLiteral("priceTrackPriceClose")));
    // One route is left, the page's own dialog: closing the price dialog must not take the page
    // with it.
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().size() == 1);
    // A request sent late has time to arrive during this wait, so the empty log below is not just
    // read too soon.
    QTest::qWait(30);
    EXPECT_TRUE(server.requestsTo("report/price_track/detail").isEmpty());

    click(visible<ExIconButton>(QStringLiteral("priceTrackPrice")));
    QList<TextEditor *> editors;
    EXPECT_EVENTUALLY((editors = shown<TextEditor>(QStringLiteral("priceTrackPriceEditor"))).size() == 2);
    ASSERT_EQ(editors.size(), 2);
    EXPECT_EQ(editors[0]->text(), QStringLiteral("9.5")) << "the price at the price decimals";
    const std::pair<int, const char *> typed[] = {{0, "12.5"}, {1, "9.99"}};
    for (const auto &[index, text] : typed) {
        // The editor opens with the old price in it; selecting all and deleting first keeps the
        // new digits from being added to it, as in 9.512.5.
        editors[index]->field()->setFocus();
        QTest::keyClick(editors[index]->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editors[index]->field(), Qt::Key_Backspace);
        typeText(editors[index]->field(), QString::fromLatin1(text));
    }
    shot(QStringLiteral("price_track_price_dialog"));
    click(visible<ExButton>(QStringLiteral("priceTrackPriceSave")));
    EXPECT_EVENTUALLY(server.requestsTo("report/price_track/detail").size() == 1);
    const auto post = server.requestsTo("report/price_track/detail").first();
    EXPECT_EQ(post.method, QStringLiteral("POST"));
    EXPECT_EQ(post.query.queryItemValue("tp_id"), QStringLiteral("3"));
    EXPECT_EQ(post.query.queryItemValue("tp_type"), QStringLiteral("1"));
    EXPECT_EQ(post.query.queryItemValue("goods_id"), QStringLiteral("1"));
    EXPECT_EQ(post.query.queryItemValue("level_id"), QStringLiteral("2"));
    // Each line is sent with its own discount and a final price worked out from it: 12.5 times 0.9
    // is 11.25, and 9.99 times 1 stays 9.99. Comparing the whole body also catches extra or
    // missing keys.
    EXPECT_EQ(
        post.bodyJson(),
        (Json{{"track_data",
               Json::array({Json{{"spec_id", 10}, {"price", 12.5}, {"discount", 0.9}, {"final_price", 11.25}},
                            Json{{"spec_id", 11}, {"price", 9.99}, {"discount", 1.0}, {"final_price", 9.99}}})}}));
    EXPECT_EVENTUALLY(told == 1);
    EXPECT_TRUE(page->hasSaved());
    QStringList toasts;
    for (const QWidget *t : ToastHost::toasts())
        toasts << ToastHost::messageOf(t);
    EXPECT_TRUE(toasts.contains(QStringLiteral("修改成功！"))) << toasts.join('|').toStdString();
    // The table behind the price dialog follows the save: 9.5 becomes 12.5 and 90.0 becomes 9.99,
    // with the discounts as before.
    EXPECT_EVENTUALLY(lines(page, QStringLiteral("priceTrackLine")) ==
                      (QList<QStringList>{{"盒", "12.5", "0.9"}, {"箱", "9.99", "1.0"}}));
    EXPECT_EQ(DialogRoute::openRoutes().size(), 1) << "the editor's own dialog stays";
}

// Each pick of the sort menu asks for the bills again: the first of a kind ascending, the next of
// the same kind descending.
TEST_F(PriceTrackEditPageTest, SortMenuReversesTheOrderAtEachPick)
{
    server.onJson("GET", "report/price_track/bill", ok(Json::array()));
    PriceTrackEditPage *page = open(args());
    ASSERT_NE(page, nullptr);
    auto *menu = visible<MenuButton>(QStringLiteral("priceTrackSort"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->label(), QStringLiteral("按日期排序"));
    struct Pick
    {
        int entry;
        const char *sortPrice;
        const char *asc;
    };
    // The page opens on dates, descending. Entry 1 then gives prices ascending, entry 1 again
    // prices descending, and entry 0 dates ascending, so changing the kind does not carry over the
    // descending order.
    const Pick picks[] = {{1, "1", "1"}, {1, "1", "0"}, {0, "0", "1"}};
    const auto first = server.requestsTo("report/price_track/bill").first().query;
    EXPECT_EQ(first.queryItemValue("sort_price"), QStringLiteral("0"));
    EXPECT_EQ(first.queryItemValue("asc"), QStringLiteral("0"));
    EXPECT_EQ(first.queryItemValue("desc"), QStringLiteral("id"));
    int asked = 1;
    for (const Pick &pick : picks) {
        SCOPED_TRACE(pick.entry);
        click(menu);
        QWidget *list = nullptr;
        EXPECT_EVENTUALLY((list = menu->menu()) != nullptr);
        ASSERT_NE(list, nullptr);
        QList<QWidget *> entries;
        for (QWidget *e : list->findChildren<QWidget *>(QStringLiteral("menuEntry")))
            if (e->isVisible())
                entries << e;
        ASSERT_EQ(entries.size(), 2);
        click(entries[pick.entry]);
        ++asked;
        // The count has to grow first; otherwise last() could still be the request of the pick
        // before.
        EXPECT_EVENTUALLY(int(server.requestsTo("report/price_track/bill").size()) == asked);
        const auto query = server.requestsTo("report/price_track/bill").last().query;
        EXPECT_EQ(query.queryItemValue("sort_price"), QString::fromLatin1(pick.sortPrice));
        EXPECT_EQ(query.queryItemValue("asc"), QString::fromLatin1(pick.asc));
        EXPECT_EQ(query.queryItemValue("goods_id"), QStringLiteral("1"));
        EXPECT_EQ(query.queryItemValue("tp_id"), QStringLiteral("3"));
    }
    EXPECT_EQ(menu->label(), QStringLiteral("按日期排序"));
}

// Each refused map differs from the accepted one in one respect: a partner without an id, no
// trackData, or a goodsId that is not a number. An empty PriceTrackDetailData is accepted, so the
// track has to be present but needs no lines.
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
    // Leaving canOpenBill out gives true, so an explicit false has to be read from the map and not
    // lost to that default.
    EXPECT_FALSE(PriceTrackEditPage::Args::fromVariant(QVariantMap{{"trackData", track},
                                                                   {"tpData", QVariant::fromValue(partner)},
                                                                   {"goodsId", 1},
                                                                   {"canOpenBill", false}})
                     ->canOpenBill);
}
