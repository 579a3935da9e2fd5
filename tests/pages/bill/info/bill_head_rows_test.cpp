#include "bill_head_rows_fixture.h"

#include "widgets/button/ex_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/paint/top_float_flag.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class BillHeadRowsTest : public BillHeadRowsFixture
{
protected:
    // Looks the sheet up by object name on each call, so it turns null once the sheet is
    // destroyed. Call it again after a wait instead of keeping the pointer.
    BottomDataSheet *sheet() const { return window->findChild<BottomDataSheet *>(QStringLiteral("bottomDataSheet")); }

    void closeSheets()
    {
        // With no route open the loop does nothing and the wait below passes, so this can be
        // called whether or not a dialog appeared.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        EXPECT_EVENTUALLY(sheet() == nullptr);
    }

    // Taps the sheet's tile at index, away from its edit button.
    void tapTile(int index)
    {
        // The sheet must exist, have finished loading and have built the tile; the null test comes
        // first because the other two dereference it.
        EXPECT_EVENTUALLY(sheet() && !sheet()->paging().loading && sheet()->tileWidget(index) != nullptr);
        // A failed EXPECT carries on, so the ASSERT stops before a null sheet is used. It leaves
        // only this helper, not the test that called it.
        ASSERT_NE(sheet(), nullptr);
        QWidget *tile = sheet()->tileWidget(index);
        ASSERT_NE(tile, nullptr);
        tap(tile, QPoint(8, tile->height() / 2));
    }
};

TEST_F(BillHeadRowsTest, TheSupplierRowChoosesFromItsSelectorAndShowsPaymentsAsPaid)
{
    // Turns the debt display on for type 1 before the row is built; the summary text checked below
    // relies on it.
    showDebt(1);
    bm->typeId = 1;
    server.onJson("GET", "base/tp/list", ok(Json::array({row(8, "百货批发", "13800002222")})));
    server.onJson(
        "GET", "report/account/total",
        ok(Json{{"bill_count", 3}, {"bill_total", 120}, {"acnt_count", 2}, {"acnt_total", -500}, {"debt", 40}}));
    auto *supplier = place(new BillHeadSupplier(*bm, *head));
    EXPECT_EQ(supplier->value()->text(), QStringLiteral("点击选择"));
    EXPECT_EQ(supplier->summaryLine(), nullptr);

    // The value box pushes a full screen on the navigator, not a sheet, so the selector is found
    // through top().
    tap(supplier->valueBox());
    auto *selector = qobject_cast<SuperSelector *>(top());
    ASSERT_NE(selector, nullptr);
    EXPECT_EVENTUALLY(!selector->paging().loading && selector->records().size() == 1);
    // The wait for one loaded record comes first, so the list request has arrived and last() has
    // an element to return.
    const auto asked = server.requestsTo(QStringLiteral("base/tp/list")).last();
    EXPECT_EQ(asked.query.queryItemValue("type_list"), QStringLiteral("0"));
    EXPECT_EQ(asked.query.queryItemValue("page_size"), QStringLiteral("30"));
    EXPECT_TRUE(selector->list()->rowText(0).startsWith(QStringLiteral("电话：13800002222\n供应商名称：百货批发")));

    tap(selector->list()->viewport(), selector->list()->rowRect(0).center());
    // Three effects are awaited together: the selector has left the navigator, the bill holds
    // supplier 8, and the head notifier has fired once.
    EXPECT_EVENTUALLY(top() == host && bm->customer.id == std::optional<qint64>(8) && headTold == 1);
    ASSERT_NE(supplier->summary(), nullptr);
    EXPECT_EQ(supplier->value()->text(), QStringLiteral("百货批发"));
    // The stored payments of -500 are shown as paid.
    EXPECT_EQ(supplier->summary()->plainText(),
              QStringLiteral("历史交易 3 单 %1\n付款 2 笔 %2，欠款 %3")
                  .arg(roundToCurrency(120.0), roundToCurrency(500.0), roundToCurrency(40.0)));
    shot(QStringLiteral("bill_head_supplier"));

    // The same supplier again sends nothing and tells nobody.
    server.clearRequests();
    supplier->changePartner(partner(8, QStringLiteral("百货批发")));
    settle();
    // The one request is the sentinel that settle() sends; a reload by the row would make it two
    // or more.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(headTold, 1);

    // Once placed, the supplier stays but the statement still opens.
    bm->status = 1;
    // Setting the status on the model tells nobody, so the head notifier is fired by hand before
    // the row is tapped again.
    head->notifyListeners();
    tap(supplier->valueBox());
    EXPECT_EQ(top(), host);
    ASSERT_NE(supplier->summaryLine(), nullptr);
    tap(supplier->summaryLine()->findChild<QWidget *>(QStringLiteral("partnerSummaryBox")));
    auto *statement = qobject_cast<StatementDetailPage *>(top());
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->args().data.id, std::optional<qint64>(8));
    // Type 0 matches the type_list of 0 the selector asked for, so the statement opens on the
    // supplier side.
    EXPECT_EQ(statement->args().data.type, std::optional<qint64>(0));
}

TEST_F(BillHeadRowsTest, ASheetRowShowsItsValueAndOpensItsSheetOnlyOnADraft)
{
    struct Case
    {
        const char *name;
        qint64 type;
        const char *path;
        QString title;
        // make builds the row and box reaches its selector. The static_cast in box is unchecked,
        // so both functions of a case must name the same row class.
        std::function<QWidget *(BM &, BillHeadProvider &)> make;
        std::function<BillHeadSelectorBox *(QWidget *)> box;
    };
    const QList<Case> cases = {
        {"warehouse", 4, "base/warehouse/list", QStringLiteral("出货仓"),
         [](BM &bm, BillHeadProvider &h) { return new BillHeadWarehouse(bm, h); },
         [](QWidget *w) { return static_cast<BillHeadWarehouse *>(w)->selector(); }},
        {"target warehouse", 7, "base/warehouse/list", QStringLiteral("调入仓"),
         [](BM &bm, BillHeadProvider &h) { return new BillHeadWarehouse(bm, h, true); },
         [](QWidget *w) { return static_cast<BillHeadWarehouse *>(w)->selector(); }},
        {"staff", 4, "base/owner/list", QStringLiteral("业务员"),
         [](BM &bm, BillHeadProvider &h) { return new BillHeadOwner(bm, h); },
         [](QWidget *w) { return static_cast<BillHeadOwner *>(w)->selector(); }},
        {"staff under its own title", 15, "base/owner/list", QStringLiteral("经手人"),
         [](BM &bm, BillHeadProvider &h) { return new BillHeadOwner(bm, h, QStringLiteral("经手人")); },
         [](QWidget *w) { return static_cast<BillHeadOwner *>(w)->selector(); }},
        {"shop", 14, "base/shop/list", QStringLiteral("所属机构"),
         [](BM &bm, BillHeadProvider &h) { return new BillHeadShop(bm, h); },
         [](QWidget *w) { return static_cast<BillHeadShop *>(w)->selector(); }},
    };
    for (const Case &c : cases) {
        // Status 0 is the draft, where the sheet opens; status 1 stands for a placed bill, where
        // the tap must do nothing.
        for (const qint64 status : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", status " + std::to_string(status));
            bm->typeId = c.type;
            bm->status = status;
            // The shop is cleared on each pass because the row must start from its placeholder
            // text.
            bm->shopId = 0;
            bm->shopName.clear();
            server.clearRequests();
            QWidget *row = place(c.make(*bm, *head));
            BillHeadSelectorBox *box = c.box(row);
            EXPECT_EQ(box->title(), c.title);
            EXPECT_EQ(box->shownText(), QStringLiteral("请选择"));
            tap(box);
            if (status == 0) {
                // Waiting for the request as well as the sheet lets the target warehouse check
                // below read last() from a list that is not empty.
                EXPECT_EVENTUALLY(sheet() != nullptr && !server.requestsTo(QString::fromLatin1(c.path)).isEmpty());
                ASSERT_NE(sheet(), nullptr);
                auto *title = sheet()->findChild<QLabel *>(QStringLiteral("sheetTitle"));
                ASSERT_NE(title, nullptr);
                EXPECT_EQ(title->text(), QStringLiteral("请选择 ") + c.title);
                if (QString::fromLatin1(c.name) == QStringLiteral("target warehouse"))
                    EXPECT_EQ(server.requestsTo(QString::fromLatin1(c.path)).last().query.queryItemValue("skip_power"),
                              QStringLiteral("true"));
                if (QString::fromLatin1(c.name) == QStringLiteral("warehouse"))
                    shot(QStringLiteral("bill_head_warehouse_sheet"));
                closeSheets();
            } else {
                // An absence cannot be waited for. Once the sentinel has arrived, a list request
                // sent by the tap would have arrived too, so an empty list means none was sent.
                settle();
                EXPECT_EQ(sheet(), nullptr);
                EXPECT_TRUE(server.requestsTo(QString::fromLatin1(c.path)).isEmpty());
            }
            // Deleting the widget also takes it out of the column's layout, so the next row is
            // placed in an otherwise empty host.
            delete row;
        }
    }
}

TEST_F(BillHeadRowsTest, AChosenWarehouseReloadsTheStockOfTheLinesItConcerns)
{
    struct Case
    {
        const char *name;
        qint64 type;
        // True makes the row edit warehouseEx() and the lines' whseExId; false makes it edit
        // warehouse() and whseId.
        bool target;
        QList<qint64> reloaded; // goods whose stock is asked for; empty: no request
    };
    // Goods 1 is a plain line and goods 2 is marked expand. A sale reloads goods 1 only and an
    // assembly's target goods 2 only; a transfer's target still writes whseExId on the second line
    // but asks for no stock.
    const QList<Case> cases = {
        {"the warehouse of a sale", 4, false, {1}},
        {"the target of a transfer", 7, true, {}},
        {"the target of an assembly", 11, true, {2}},
    };
    server.onJson("GET", "base/warehouse/list", ok(Json::array({Json{{"id", 3}, {"name", "二号仓"}}})));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new bill per case keeps the chosen warehouse and the lines from carrying over. The
        // previous row was deleted at the end of its pass, so no row outlives the bill it was
        // built on.
        bm = std::make_unique<BM>();
        bm->typeId = c.type;
        addLine(*bm, 1, QStringLiteral("原料"), 1, 10);
        addLine(*bm, 2, QStringLiteral("成品"), 1, 10).expand = true;
        server.clearRequests();
        headTold = bodyTold = 0;
        // The body notifier is passed in here, which is what lets the row report the changed
        // lines; bodyTold counts it.
        auto *row = place(new BillHeadWarehouse(*bm, *head, c.target, nullptr, body.get()));
        tap(row->selector());
        tapTile(0);
        EXPECT_EVENTUALLY(headTold == 1);
        // The body is told once in all three cases, including the transfer, where no stock request
        // follows.
        EXPECT_EQ(bodyTold, 1);
        const WhseData &chosen = c.target ? bm->warehouseEx() : bm->warehouse();
        EXPECT_EQ(chosen.id, std::optional<qint64>(3));
        EXPECT_EQ(row->selector()->shownText(), QStringLiteral("二号仓"));
        EXPECT_EQ(c.target ? bm->goodsList[1]->whseExId : bm->goodsList[0]->whseId, std::optional<qint64>(3));
        // Flushes pending requests before counting, so that both a missing and an unwanted stock
        // request show up.
        settle();
        const auto stock = server.requestsTo(QStringLiteral("bill/goods/stock/info"));
        ASSERT_EQ(stock.size(), c.reloaded.isEmpty() ? 0 : 1);
        if (!stock.isEmpty()) {
            QList<qint64> goods;
            // The parsed body is kept in a local so that the array the loop walks stays alive.
            const Json sent = stock[0].bodyJson();
            for (const Json &e : sent["goods_list"])
                goods << e.value("goods_id", qint64(0));
            // The list comparison is exact: an extra goods line, or a missing id read as 0, fails
            // it.
            EXPECT_EQ(goods, c.reloaded);
        }
        delete row;
    }
}

TEST_F(BillHeadRowsTest, ChoosingStaffOrAShopSetsTheBill)
{
    server.onJson("GET", "base/owner/list", ok(Json::array({Json{{"id", 5}, {"name", "李四"}}})));
    server.onJson("GET", "base/shop/list", ok(Json::array({Json{{"id", 6}, {"name", "西区店"}}})));
    bm->typeId = 14;
    auto *owner = place(new BillHeadOwner(*bm, *head));
    auto *shop = place(new BillHeadShop(*bm, *head));
    tap(owner->selector());
    tapTile(0);
    EXPECT_EVENTUALLY(bm->owner.id == std::optional<qint64>(5));
    EXPECT_EQ(owner->selector()->shownText(), QStringLiteral("李四"));
    // The staff sheet must be gone before the shop row is tapped, because sheet() finds by name
    // and tapTile() could otherwise hit the old one.
    EXPECT_EVENTUALLY(sheet() == nullptr);
    tap(shop->selector());
    tapTile(0);
    EXPECT_EVENTUALLY(bm->shopId == 6);
    EXPECT_EQ(bm->shopName, QStringLiteral("西区店"));
    EXPECT_EQ(shop->selector()->shownText(), QStringLiteral("西区店"));
}

TEST_F(BillHeadRowsTest, AShopAddedByNameIsTheBillsAtOnceAndAnEmptyNameAddsNothing)
{
    server.onJson("POST", "base/shop/list", ok(Json::array({Json{{"id", 9}, {"name", "东区店"}}})));
    bm->typeId = 14;
    bm->shopId = 0;
    bm->shopName.clear();
    auto *shop = place(new BillHeadShop(*bm, *head));
    // The empty name goes first: it expects shopId to be still 0, and the second pass sets it to
    // 9.
    for (const QString &typed : {QString(), QStringLiteral("东区店")}) {
        SCOPED_TRACE(typed.toStdString());
        server.clearRequests();
        std::optional<QList<ShopListData>> answer;
        // The coroutine writes answer through a reference capture, so the lambda and answer must
        // both live until it finishes; the wait on answer below sees to that within the same pass.
        auto run = [&]() -> QCoro::Task<void> { answer = co_await shop->addShop(); };
        run(); // not awaited
        TextEditor *field = nullptr;
        // field is assigned anew on each poll, and the wait ends only when the input exists and
        // has focus, ready for the keys.
        EXPECT_EVENTUALLY((field = window->findChild<TextEditor *>(QStringLiteral("inputField"))) != nullptr &&
                          field->field()->hasFocus());
        ASSERT_NE(field, nullptr);
        // The characters have no Qt key code, so each is sent as the text of an unknown key. An
        // empty name sends none and only Return follows.
        for (const QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click, field->field(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(field->field(), Qt::Key_Return);
        EXPECT_EVENTUALLY(answer.has_value());
        if (typed.isEmpty()) {
            // The answer is present but empty: addShop() did finish, which an unset optional would
            // not show.
            EXPECT_TRUE(answer->isEmpty());
            EXPECT_TRUE(server.requestsTo(QStringLiteral("base/shop/list")).isEmpty());
            EXPECT_EQ(bm->shopId, 0);
            ASSERT_FALSE(ui->toasts.isEmpty());
            EXPECT_EQ(ui->toasts.last().message, QStringLiteral("名称不能为空!"));
        } else {
            ASSERT_EQ(answer->size(), 1);
            EXPECT_EQ(bm->shopId, 9);
            EXPECT_EQ(bm->shopName, QStringLiteral("东区店"));
            EXPECT_EQ(shop->selector()->shownText(), QStringLiteral("东区店"));
            const Json sent = server.requestsTo(QStringLiteral("base/shop/list")).last().bodyJson();
            EXPECT_EQ(sent.value("name", std::string()), "东区店");
        }
    }
}

TEST_F(BillHeadRowsTest, TheDateRowIsTitledForOrdersAndPicksOnlyOnADraft)
{
    struct Case
    {
        qint64 type;
        qint64 status;
        QString title;
    };
    const QList<Case> cases = {{6, 0, QStringLiteral("交货日期")},
                               {3, 0, QStringLiteral("交货日期")},
                               {4, 0, QStringLiteral("业务日期")},
                               {4, 1, QStringLiteral("业务日期")}};
    // The date lies inside the selector's 1900 to 2100 range, so it can be expected back
    // unchanged.
    bm->billDate = QDateTime(QDate(2026, 3, 4), QTime(0, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 status %2").arg(c.type).arg(c.status).toStdString());
        bm->typeId = c.type;
        bm->status = c.status;
        auto *date = place(new BillHeadDate(*bm, *head));
        EXPECT_EQ(date->title()->text(), c.title);
        EXPECT_EQ(date->selector()->value(), std::optional<QDateTime>(bm->billDate));
        EXPECT_EQ(date->selector()->minDate().year(), 1900);
        EXPECT_EQ(date->selector()->maxDate().year(), 2100);
        tap(date->selector()->button());
        // Both sides are booleans: on a draft, isEmpty() is false and so is status != 0; at status
        // 1 both are true, meaning no picker opened.
        EXPECT_EQ(DialogRoute::openRoutes().isEmpty(), c.status != 0);
        closeSheets();
        delete date;
    }
}

TEST_F(BillHeadRowsTest, TheStateLabelShowsASourcedBillsStep)
{
    // The step names are set for both types used below, before a label is built from them.
    Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("草稿,审核,发货")));
    Firm::billConfigList.insert(6, billConfig(6, QStringLiteral("草稿,审核,发货")));
    struct Case
    {
        const char *name;
        qint64 type;
        qint64 source;
        qint64 status;
        bool shown;
        bool outlined;
        QColor text;
    };
    // Source 0 hides the flag whatever the status. With a source, status 0 gives an outlined flag
    // with coloured text, while statuses 1 and 2 give a filled one.
    const QList<Case> cases = {
        {"no source", 4, 0, 1, false, false, {}},
        {"a draft shop order", 6, 2, 0, true, true, QColor::fromRgba(0xFFE91E63)},
        {"a sourced draft", 4, 1, 0, true, true, QColor::fromRgba(0xFF4CAF50)},
        {"a placed bill", 4, 1, 1, true, false, QColor(Qt::white)},
        {"a shipped bill", 4, 1, 2, true, false, QColor::fromRgba(0xFF424242)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bm->typeId = c.type;
        bm->source = c.source;
        bm->status = c.status;
        auto *state = place(new BillHeadStateWidget(*bm, *head, 12));
        EXPECT_EQ(state->right(), 12);
        EXPECT_EQ(state->flag()->isVisible(), c.shown);
        // A hidden flag's options are not checked, so the outline and colour in the first case are
        // only fillers.
        if (c.shown) {
            const TopFloatFlag::Options &o = state->flag()->options();
            EXPECT_EQ(o.text, BS::getText(c.type, c.source, int(c.status)));
            EXPECT_EQ(o.outlined, c.outlined);
            EXPECT_EQ(o.style.color, c.text);
            if (!c.outlined) {
                const std::optional<quint32> back = BS::backColor(c.status, c.source);
                // When backColor() has no entry for the status and source, the fill is expected to
                // be the opaque grey 0xFF616161.
                EXPECT_EQ(o.color, back ? QColor::fromRgba(*back) : QColor::fromRgba(0xFF616161));
            }
        }
        // The text check above compares with BS::getText() itself; this one pins the literal
        // wording for a draft with source 2.
        if (c.status == 0 && c.source == 2)
            EXPECT_EQ(state->flag()->options().text, QStringLiteral("商城订单"));
        delete state;
    }
}

} // namespace
