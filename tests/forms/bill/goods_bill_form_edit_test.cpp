/*
 * Drives goods bill forms through finished cell edits and checks what they do to the bill model,
 * its sums and the cells shown. A test opens a draft, puts goods on the entry row with pick, then
 * hands values over with submit, or types real keys through editCell where the editor itself
 * matters. Results are read from form->bm() and from the grid's rows, because an edit has to reach
 * both. HTTP calls are answered by handlers registered on the fixture's server, and a test
 * registers its own for a path when it needs another answer. Warehouses, bill configs, grid
 * formats and the timer scheduler are static or global state, so what a test sets there outlives
 * its form unless it is reset.
 */
#include "forms/bill/goods_bill_form.h"

#include "forms/bill/bill_form_fixture.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "util/state_notify.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "support/shown_toasts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Goods `id` with 8 of its one package "盒" (id 10) at 60 in the warehouse.
Json goodsInfo(qint64 id)
{
    return boxGoodsInfo(id, 8);
}

QVariant cellValue(const DataRowPtr &row, const QString &field)
{
    const DataCell *cell = row ? row->cell(field) : nullptr;
    return cell ? cell->value() : QVariant(QStringLiteral("<none>"));
}

// Compares the value stored in the cell, turned into a string, not what the grid paints.
QString cellText(const DataRowPtr &row, const QString &field)
{
    return cellValue(row, field).toString();
}

// Hears what the form tells the goods search overlay to look for.
class OverlayProbe : public QObject
{
public:
    // One entry per notification, in the order heard, so the size counts the questions asked and
    // last() is the newest text.
    QStringList texts;
};

} // namespace

// Fixture for the edit tests. Helpers address rows by index and fetch them anew on each call; line
// rows come first and the entry row is the last one, so rows()[0] is the first line and
// rows().back() the place for new goods.
class GoodsBillEditTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        // The assembly test opens type 11 and the cost adjustment case type 12. They become
        // modules 411 and 412, with the type id in the module's parameters.
        for (const qint64 type : {11, 12}) {
            addBillConfig(type);
            addModule(400 + type, QStringLiteral("GoodsBillForm"), Json{{"typeId", type}});
        }
        // Drafts start in warehouse 1; the second one exists so that a line has somewhere to move.
        Firm::warehouseList = {BillFixture::whse(1, QStringLiteral("南仓")),
                               BillFixture::whse(2, QStringLiteral("北仓"))};
        // The answer is built from the id in the query, so a test may pick whatever goods id it
        // likes. An id that is no number becomes 0.
        server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            return StandinServer::Reply::json(ok(Json::array({goodsInfo(id)})));
        });
        // Empty lists are the default answers. A test that needs a filled list or a delayed reply
        // registers another handler for the same path.
        server.onJson("GET", "bill/goods/list", ok(Json::array()));
        server.onJson("GET", "bill/goods/top", ok(Json::array()));
        server.onJson("POST", "bill/goods/stock/info", ok(Json::array()));
        server.onJson("GET", "report/stock/goods_distribute", ok(Json::array()));
        server.onJson("GET", "report/stock/goods_detail", ok(Json::array()));
    }

    void TearDown() override
    {
        // The typing test hands over the address of a clock on its own stack, which is gone by
        // now. Resetting here rather than in the test body means a failed ASSERT, which returns
        // early, cannot skip it.
        GoodsBillForm::setTimerScheduler(nullptr);
        Firm::warehouseList.clear();
        BillFormFixture::TearDown();
    }

    // A new bill of the type in warehouse 1 with a partner, its grid showing the entry row alone.
    GoodsBillForm *open(qint64 type) { return openGoodsDraft(type); }

    // Picks the goods on the entry row of the grid, as from the search overlay, and waits for its
    // line's row.
    static void pick(GoodsBillForm *form, qint64 goodsId, bool expand = false)
    {
        // With expand set the goods go to the second grid, the one for the finished goods of an
        // assembly.
        FormGridController &ctrl = expand ? form->gridCtrl2() : form->gridCtrl();
        // Counted before the add because the wait below is relative: a grid with the entry row
        // alone goes from 1 row to 2.
        const size_t before = ctrl.rows().size();
        // addSelectGoods is given the grid and the goods but no row, so the focus has to be on the
        // entry row before the call.
        ctrl.setFocusCell(QStringLiteral("name"), ctrl.rows().back());
        (void)form->addSelectGoods(ctrl, BillGoodsData::fromJson(goodsInfo(goodsId)).value());
        // The entry row stays after the add, so goods with one package bring exactly one more row.
        EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), before + 1);
    }

    // Submits a value into a row's cell the way the grid hands a finished edit over.
    static void submit(GoodsBillForm *form, size_t rowIndex, const QString &field, const QVariant &value,
                       bool expand = false, std::optional<QVariant> eventValue = std::nullopt)
    {
        // The value is put into the cell before the handler runs, so the handler finds the typed
        // value already there and must overwrite it to refuse or tidy it. eventValue is for
        // columns where the two differ: a picked warehouse leaves its name in the cell while the
        // event carries a map with id and name.
        FormGridController &ctrl = expand ? form->gridCtrl2() : form->gridCtrl();
        const auto rows = ctrl.rows();
        // A failed ASSERT returns from this helper only; the calling test goes on without the
        // edit.
        ASSERT_LT(rowIndex, rows.size());
        const DataRowPtr row = rows[rowIndex];
        DataColumnPtr column;
        for (const DataColumnPtr &c : *ctrl.columns)
            if (c->field == field)
                column = c;
        ASSERT_TRUE(column) << "the grid has no column " << field.toStdString();
        DataCell *cell = row->cell(field);
        ASSERT_TRUE(cell);
        cell->setValue(value);
        (void)form->onCellSubmit(ctrl, column, row, cell, eventValue.value_or(value));
        // Lets work queued by the handler run before the caller reads the model or the rows.
        QApplication::processEvents();
    }

    // The line must have at least one SKU line. Goods picked from the catalogue have one, but a
    // typed new goods starts with an empty itemList until a unit or package is typed.
    static GoodsSku &sku(GoodsBillForm *form, int line = 0) { return *form->bm().goodsList.at(line)->itemList.at(0); }

    // Starts typing into a cell of the grid with real keys: the cell is made current, Enter opens
    // its editor.
    static QWidget *editCell(FormGridController &ctrl, const QString &field, const DataRowPtr &row)
    {
        ctrl.setFocusCell(field, row);
        QApplication::processEvents();
        // Enter is sent only while no editor is open, because in an open editor it would submit
        // the edit instead of starting one.
        if (ctrl.stateManager && !ctrl.stateManager->editingState().isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // The widget with the focus is taken to be the editor. It can be null, which is why
        // callers assert on it before sending keys.
        return QApplication::focusWidget();
    }
};

// What a typed price, discount, amount or quantity does to the SKU line and the line's sums.
TEST_F(GoodsBillEditTest, PricesDiscountsAmountsAndQuantitiesGoToTheSkuLine)
{
    struct Case
    {
        const char *name;
        qint64 type;
        // 0 leaves the line as picked, 1 makes it a gift and 2 an exchange-in line.
        qint64 cartState;
        // 0 means no quantity is typed, so the line keeps the 0 it was picked with.
        double qty;
        // An edit submitted ahead of the tested one, to give the line a value that the tested edit
        // has to change.
        std::optional<std::pair<const char *, QVariant>> before;
        const char *field;
        QVariant value;
        // oldPrice is the SKU line's price just before the tested edit, for the cases in which
        // that price must not move.
        std::function<void(const GoodsSku &, double oldPrice)> check;
        // Null means the toasts are not looked at, not that none may appear.
        const char *toast = nullptr;
    };
    const QList<Case> cases{
        {"AmountOfThreePiecesKeepsTheRemainderInThePreferential",
         9,
         0,
         3,
         {},
         "sku_cart_total",
         100.0,
         [](const GoodsSku &s, double) {
             // 100 over 3 pieces is 33.33 after rounding to two places. 3 times 33.33 is 99.99, so
             // round takes 99.99 - 100 = -0.01, while cartTotal keeps the typed 100 and total
             // holds the 99.99.
             EXPECT_DOUBLE_EQ(s.cartPrice, 33.33);
             EXPECT_DOUBLE_EQ(s.price, 33.33);
             EXPECT_DOUBLE_EQ(s.round, -0.01);
             EXPECT_DOUBLE_EQ(s.cartTotal, 100);
             EXPECT_DOUBLE_EQ(s.total, 99.99);
         }},
        {"DealPriceMovesTheListPrice",
         9,
         0,
         3,
         {},
         "sku_cart_price",
         12.0,
         [](const GoodsSku &s, double) {
             EXPECT_DOUBLE_EQ(s.cartPrice, 12);
             EXPECT_DOUBLE_EQ(s.price, 12);
             EXPECT_DOUBLE_EQ(s.cartTotal, 36);
         }},
        {"DealPriceOfACostAdjustmentKeepsTheOldCost",
         12,
         0,
         3,
         {},
         "sku_cart_price",
         12.0,
         [](const GoodsSku &s, double oldPrice) {
             // Unlike the case before, price does not follow here: it stays at what it was before
             // the edit, and only the deal price becomes 12.
             EXPECT_DOUBLE_EQ(s.cartPrice, 12);
             EXPECT_DOUBLE_EQ(s.price, oldPrice);
         }},
        {"ListPriceMovesTheDealPrice",
         9,
         0,
         3,
         {},
         "sku_price",
         8.0,
         [](const GoodsSku &s, double) {
             // The coupling works in this direction too: price 8 sets the deal price to 8, and 3
             // pieces give 24.
             EXPECT_DOUBLE_EQ(s.price, 8);
             EXPECT_DOUBLE_EQ(s.cartPrice, 8);
             EXPECT_DOUBLE_EQ(s.cartTotal, 24);
         }},
        {"DealPriceOfAGiftChangesNothing",
         4,
         1,
         3,
         {},
         "sku_cart_price",
         12.0,
         [](const GoodsSku &s, double oldPrice) {
             // The typed 12 is dropped: the deal price stays at the 0 set for the gift and the
             // list price is not touched either.
             EXPECT_DOUBLE_EQ(s.cartPrice, 0);
             EXPECT_DOUBLE_EQ(s.price, oldPrice);
         }},
        {"ExchangeInQuantityIsStoredNegative",
         4,
         2,
         0,
         {},
         "sku_qty",
         5.0,
         [](const GoodsSku &s, double) { EXPECT_DOUBLE_EQ(s.qty, -5); }},
        {"NegativeExchangeInQuantityStaysNegative",
         4,
         2,
         0,
         {},
         "sku_qty",
         -5.0,
         [](const GoodsSku &s, double) { EXPECT_DOUBLE_EQ(s.qty, -5); }},
        {"DiscountZeroMeansNone", 4, 0, 3, std::pair<const char *, QVariant>{"sku_discount", 0.8}, "sku_discount", 0.0,
         [](const GoodsSku &s, double) { EXPECT_DOUBLE_EQ(s.discount, 1); }},
        {"EmptiedDiscountMeansNone", 4, 0, 3, std::pair<const char *, QVariant>{"sku_discount", 0.8}, "sku_discount",
         QString(), [](const GoodsSku &s, double) { EXPECT_DOUBLE_EQ(s.discount, 1); }},
        {"AmountWithoutQuantityIsRefused",
         9,
         0,
         0,
         {},
         "sku_cart_total",
         50.0,
         [](const GoodsSku &s, double) {
             // No price can be worked out from an amount of 50 over 0 pieces, so the edit leaves
             // both at 0 and the toast asks for a quantity.
             EXPECT_DOUBLE_EQ(s.cartTotal, 0);
             EXPECT_DOUBLE_EQ(s.qty, 0);
         },
         "必须输入数量"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GoodsBillForm *form = open(c.type);
        ASSERT_NE(form, nullptr);
        pick(form, 5);
        ASSERT_EQ(form->bm().goodsList.size(), 1);
        if (c.qty != 0)
            submit(form, 0, QStringLiteral("sku_qty"), c.qty);
        // The state is set on the model directly, so the sums and the row have to be refreshed by
        // hand before the next submit. For state 2 the quantity cases type 5 and -5 and expect -5
        // both times: the sign comes from the state and is not simply flipped.
        if (c.cartState != 0) {
            GoodsSku &s = sku(form);
            s.setCartState(c.cartState);
            if (c.cartState == 1)
                s.cartPrice = 0;
            form->bm().refreshTotal();
            form->updateSkuRows(form->gridCtrl(), s);
        }
        // The discount cases type 0.8 first, so that the 1 expected afterwards has to come from
        // the tested edit and not from a line that never had a discount.
        if (c.before)
            submit(form, 0, QString::fromLatin1(c.before->first), c.before->second);
        // Read after the preparing edits, since those may change the price as well.
        const double oldPrice = sku(form).price;
        // Toasts raised while preparing the line would otherwise be counted with those of the
        // tested edit.
        ToastHost::dismissAll();

        submit(form, 0, QString::fromLatin1(c.field), c.value);

        c.check(sku(form), oldPrice);
        if (c.toast)
            EXPECT_EQ(shownToasts(), QStringList{QString::fromUtf8(c.toast)});
        // submit left the typed 0 or empty text in the cell, so reading 1 here shows that the form
        // wrote the discount back to the grid.
        if (QString::fromLatin1(c.field) == QLatin1String("sku_discount"))
            EXPECT_DOUBLE_EQ(cellValue(form->gridCtrl().rows()[0], QStringLiteral("sku_discount")).toDouble(), 1)
                << "the cell shows no discount";
        // The bill has a single line, so its sum must equal that line's.
        EXPECT_DOUBLE_EQ(form->bm().cartTotal, sku(form).cartTotal) << "the bill's sums follow";
        form->closeOwnTab();
        QApplication::processEvents();
    }
}

// The finished goods of an assembly take the materials' amount as theirs when its quantity is
// typed, but only while there is one finished goods of one SKU line.
TEST_F(GoodsBillEditTest, FinishedGoodsQuantityTakesTheMaterialsAmount)
{
    for (const int finished : {1, 2}) {
        SCOPED_TRACE(finished);
        GoodsBillForm *form = open(11);
        ASSERT_NE(form, nullptr);
        // pick reads rows().back(), so the second grid must be initialised and have its entry row
        // before goods are added to it.
        EXPECT_EVENTUALLY(form->gridCtrl2().isInit && !form->gridCtrl2().rows().empty());
        pick(form, 5);
        submit(form, 0, QStringLiteral("sku_qty"), 2.0);
        submit(form, 0, QStringLiteral("sku_cart_price"), 60.0);
        ASSERT_DOUBLE_EQ(sku(form).cartTotal, 120);
        for (int i = 0; i < finished; ++i)
            pick(form, 7 + i, true);
        // Both grids share one goodsList: the material sits at index 0 and the finished goods
        // follow from index 1, told apart by their expand flag.
        ASSERT_EQ(form->bm().goodsList.size(), 1 + finished);
        GoodsSku &made = *form->bm().goodsList.at(1)->itemList.at(0);
        ASSERT_TRUE(made.goods->expand);
        // Starting from 0 makes sure that a price found later was worked out from the materials
        // and did not come with the goods.
        made.price = made.cartPrice = 0;

        // Row 0 counts within the second grid, which is index 1 of goodsList.
        submit(form, 0, QStringLiteral("sku_qty"), 4.0, true);

        EXPECT_DOUBLE_EQ(made.qty, 4);
        // The materials come to 2 x 60 = 120, so 4 finished pieces cost 120 / 4 = 30 each. With
        // two finished goods nothing is shared out: the price stays 0 and so does the amount.
        EXPECT_DOUBLE_EQ(made.price, finished == 1 ? 30 : 0);
        EXPECT_DOUBLE_EQ(made.cartTotal, finished == 1 ? 120 : 0);
        if (finished == 1)
            EXPECT_DOUBLE_EQ(cellValue(form->gridCtrl2().rows()[0], QStringLiteral("sku_cart_price")).toDouble(), 30);
        form->closeOwnTab();
        QApplication::processEvents();
    }
}

// A production date typed without its final "日" gains it before it is read; one that cannot be
// read, or names a day that does not exist, tells the user the format with today's date, and the
// batch keeps its date, which the cell shows again.
TEST_F(GoodsBillEditTest, ProductionDateIsReadInTheColumnsFormat)
{
    const QString format = QStringLiteral("yyyy年MM月dd日");
    // The format is set in the config scope, in Firm::config and in the grid formats, so that
    // reading a typed date and showing it go by the same pattern.
    m_configScope->change([&format](FirmConfigValues &v) { v.dateFormat = format; });
    Firm::config->dateFormat = format;
    const GridFormats grid = gridFormats();
    gridFormats().dateFormat = format;
    // A shared_ptr built with a deleter calls it even for a null pointer, so the saved formats
    // come back however the test ends, including a failed ASSERT.
    const std::shared_ptr<void> restore(nullptr, [grid](void *) { gridFormats() = grid; });
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    pick(form, 5);
    CartGoods &line = *form->bm().goodsList.at(0);
    // A shelf life of 10 days, so a production date of 5 March gives 15 March as the expiry date.
    line.expState = true;
    line.expDays = 10;
    // Typed before there is a batch, to see that the quantity is carried along when the date
    // creates one.
    submit(form, 0, QStringLiteral("sku_qty"), 3.0);
    // expState and expDays were changed behind the grid's back, so the row is brought up to date
    // before the date is typed.
    form->updateSkuRows(form->gridCtrl(), sku(form));
    form->gridCtrl().setFocusCell(QStringLiteral("prod_date"), form->gridCtrl().rows()[0]);

    submit(form, 0, QStringLiteral("prod_date"), QStringLiteral("2024年03月05"));

    GoodsSku &s = sku(form);
    ASSERT_EQ(s.batchs.size(), 1);
    EXPECT_EQ(s.batchs[0]->prodDate, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(s.qty, 3) << "the line keeps its quantity on its batch";
    const DataRowPtr row = form->gridCtrl().rows()[0];
    EXPECT_EQ(cellText(row, QStringLiteral("prod_date")), QStringLiteral("2024年03月05日"));
    // The expiry date is compared only where the row has a cell for it.
    if (row->hasCell(QStringLiteral("exp_date")))
        EXPECT_EQ(cellText(row, QStringLiteral("exp_date")), QStringLiteral("2024年03月15日"));

    const QString today = timeToDate(TimeUtils::now());
    // The first text does not fit the pattern at all. The second fits once "日" is added, but
    // February 2024 ends on the 29th, so it must be refused as a day and not rolled over into
    // March.
    for (const QString &typed : {QStringLiteral("3月的某天"), QStringLiteral("2024年02月30")}) {
        SCOPED_TRACE(typed.toStdString());
        submit(form, 0, QStringLiteral("prod_date"), typed);
        EXPECT_EVENTUALLY(topRoute() != nullptr);
        DialogRoute *tips = topRoute();
        ASSERT_TRUE(tips);
        QStringList shown;
        // The message may sit in whichever label of the dialog, so the texts are joined and
        // searched as one.
        for (const QLabel *label : tips->findChildren<QLabel *>())
            shown << label->text();
        EXPECT_TRUE(shown.join(QLatin1Char('|'))
                        .contains(QStringLiteral("输入生产日期格式不合法！请输入类似%1的日期格式").arg(today)))
            << shown.join(QLatin1Char('|')).toStdString();
        // submit has just put the bad text into this cell, so the old date shows that the form
        // restored it.
        EXPECT_EQ(cellText(form->gridCtrl().rows()[0], QStringLiteral("prod_date")), QStringLiteral("2024年03月05日"));
        ASSERT_EQ(s.batchs.size(), 1);
        EXPECT_EQ(s.batchs[0]->prodDate, QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << "the batch is left as it was";
        if (typed.startsWith(QStringLiteral("2024")))
            shot(m_window.get(), QStringLiteral("goods_bill_edit_bad_date"));
        tips->close();
        // Waits until the dialog is gone, or the next round would take it for its own.
        EXPECT_EVENTUALLY(topRoute() == nullptr);
    }
}

// Serial numbers typed with full-width commas and blanks are the list of the entries given, and
// its size is the quantity (taken back on an exchange-in line).
TEST_F(GoodsBillEditTest, TypedSerialNumbersAreTheQuantity)
{
    for (const qint64 cartState : {0, 2}) {
        SCOPED_TRACE(cartState);
        GoodsBillForm *form = open(4);
        ASSERT_NE(form, nullptr);
        pick(form, 5);
        if (cartState)
            sku(form).setCartState(cartState);

        // Split at both kinds of comma this gives a, b, a blank and c. The blank is dropped, which
        // leaves 3 entries and a quantity of 3, or -3 on the exchange-in line.
        submit(form, 0, QStringLiteral("sku_sn_list"), QStringLiteral("a，b, ,c"));

        EXPECT_EQ(sku(form).snList, (QStringList{"a", "b", "c"}));
        EXPECT_DOUBLE_EQ(sku(form).qty, cartState == 2 ? -3 : 3);
        EXPECT_EQ(cellText(form->gridCtrl().rows()[0], QStringLiteral("sku_sn_list")), QStringLiteral("a,b,c"));
        EXPECT_DOUBLE_EQ(form->bm().sumQty, cartState == 2 ? -3 : 3);
        form->closeOwnTab();
        QApplication::processEvents();
    }
}

// A warehouse picked for a line moves the head with it when no other line of the grid is left on
// the head's warehouse.
TEST_F(GoodsBillEditTest, PickedLineWarehouseMovesTheHeadWhenNoLineIsLeftOnIt)
{
    Firm::billConfigList[9].multiStock = true;
    for (const int lines : {1, 2}) {
        SCOPED_TRACE(lines);
        GoodsBillForm *form = open(9);
        ASSERT_NE(form, nullptr);
        for (int i = 0; i < lines; ++i)
            pick(form, 5 + i);
        // Picking goods may have asked for stock already, so the later check looks for more
        // requests than this instead of for a first one.
        const int stockAsks = server.requestsTo("bill/goods/stock/info").size();

        submit(form, 0, QStringLiteral("whse_name"), QStringLiteral("北仓"), false,
               QVariantMap{{QStringLiteral("id"), qint64(2)}, {QStringLiteral("name"), QStringLiteral("北仓")}});

        const CartGoods &first = *form->bm().goodsList.at(0);
        EXPECT_EQ(first.whseId, std::optional<qint64>(2));
        EXPECT_EQ(first.whseName, QStringLiteral("北仓"));
        // With one line nothing is left on warehouse 1 and the head goes to 2. With two, the
        // second line still stands on 1 and holds the head there.
        EXPECT_EQ(form->bm().warehouse().id, std::optional<qint64>(lines == 1 ? 2 : 1));
        if (lines == 2)
            EXPECT_EQ(form->bm().goodsList.at(1)->whseId, std::optional<qint64>(1)) << "the other line stays";
        EXPECT_EVENTUALLY(server.requestsTo("bill/goods/stock/info").size() > stockAsks)
            << "the line's stock is asked again";
        EXPECT_EVENTUALLY_EQ(cellText(form->gridCtrl().rows()[0], QStringLiteral("whse_name")), QStringLiteral("北仓"));
        form->closeOwnTab();
        QApplication::processEvents();
    }
}

// Typing into the entry row's name cell asks the overlay once, for the whole text, 200 ms after
// the last key; emptying the text asks it at once.
TEST_F(GoodsBillEditTest, TypingInTheEntryRowAsksTheOverlayOnceAfterTheLastKey)
{
    // Time moves only by advance(), so the delays can be checked to the millisecond without
    // waiting.
    ManualGridScheduler clock;
    GoodsBillForm::setTimerScheduler(&clock);
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    FormGridController &ctrl = form->gridCtrl();
    OverlayProbe probe;
    StateNotify::inst().listen(QStringLiteral("refreshDesktopGoodsList"), &probe,
                               [&probe](const QVariant &text) { probe.texts << text.toString(); });
    QWidget *editor = editCell(ctrl, QStringLiteral("name"), ctrl.rows().back());
    ASSERT_TRUE(editor);
    // Opening the editor may already have notified the probe; from here on only the keys count.
    probe.texts.clear();

    QTest::keyClick(editor, Qt::Key_A);
    clock.advance(100);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    // The first key falls at 0 ms and the second at 100 ms. At 250 ms the first key's 200 ms are
    // over, yet nothing may be asked, because the second key moved the moment to 300 ms, which the
    // next 50 ms reach.
    clock.advance(150);
    EXPECT_TRUE(probe.texts.isEmpty()) << "the first key's delay ran out while typing went on";
    clock.advance(50);
    EXPECT_EQ(probe.texts, QStringList{QStringLiteral("ab")});
    shot(m_window.get(), QStringLiteral("goods_bill_edit_typing"));

    // The first Backspace leaves "a" and the second leaves nothing. The clock stands still
    // meanwhile, so the question heard below did not come from a delay running out.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(probe.texts.last(), QString()) << "an emptied text asks at once";
    const int asked = probe.texts.size();
    // 400 ms is twice the delay, enough for a timer left over from either Backspace to show
    // itself.
    clock.advance(400);
    EXPECT_EQ(probe.texts.size(), asked) << "the delays of the emptying keys ask nothing more";
    // The notifier is a singleton and the probe lives on this stack, so the probe must be taken
    // off before the test returns.
    StateNotify::inst().cancel(QStringLiteral("refreshDesktopGoodsList"), &probe);
}

// Only the code and name of the entry row take input: a quantity typed there goes.
TEST_F(GoodsBillEditTest, AQuantityTypedIntoTheEntryRowGoes)
{
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    FormGridController &ctrl = form->gridCtrl();
    QWidget *editor = editCell(ctrl, QStringLiteral("sku_qty"), ctrl.rows().back());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(ctrl.stateManager->editingState().isEditing()) << "the cell opens for typing";
    QTest::keyClicks(editor, QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    const QVariant qty = cellValue(ctrl.rows().back(), QStringLiteral("sku_qty"));
    // The cell may go back to null or to 0; both count as empty. No goods line may come of the
    // edit either.
    EXPECT_TRUE(qty.isNull() || DataColumnTypeDouble::toDouble(qty) == 0) << qty.toString().toStdString();
    EXPECT_TRUE(form->bm().goodsList.isEmpty());
}

// A name submitted on the entry row that the server knows under no goods makes a typed new goods
// line with the code typed before; a lookup that fails says so and leaves the row empty.
TEST_F(GoodsBillEditTest, AnUnknownCodeAndNameBecomeATypedNewGoods)
{
    struct Case
    {
        const char *name;
        bool fails;
    };
    for (const Case &c : {Case{"Unknown", false}, Case{"LookupFails", true}}) {
        SCOPED_TRACE(c.name);
        // Two answers that must not be confused: a negative retCode is a failed lookup, while a
        // good reply with empty code and name means that the goods are unknown.
        if (c.fails)
            server.onJson("GET", "base/goods/code_name", Json{{"retCode", -1}, {"msg", "服务器忙"}});
        else
            server.onJson("GET", "base/goods/code_name", ok(Json{{"code", ""}, {"name", ""}}));
        GoodsBillForm *form = open(9);
        ASSERT_NE(form, nullptr);
        FormGridController &ctrl = form->gridCtrl();
        const DataRowPtr entry = ctrl.rows().back();
        // Written straight into the cell without a submit, so it is the Enter in the name cell
        // that starts the lookup, and the code has to be picked up from the row.
        entry->cell(QStringLiteral("code"))->setValue(QStringLiteral("N01"));
        QWidget *editor = editCell(ctrl, QStringLiteral("name"), entry);
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, QStringLiteral("xin"));
        ToastHost::dismissAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        const int asked = server.requestsTo("base/goods/code_name").size();
        EXPECT_EVENTUALLY(server.requestsTo("base/goods/code_name").size() >= 1);
        if (c.fails) {
            EXPECT_EVENTUALLY_EQ(shownToasts(), QStringList{QStringLiteral("新商品查找失败！")});
            EXPECT_TRUE(form->bm().goodsList.isEmpty());
            // An auto_id of 0 shows that the last row is still tied to no line.
            EXPECT_EQ(cellValue(ctrl.rows().back(), QStringLiteral("auto_id")).toLongLong(), 0);
        } else {
            EXPECT_EVENTUALLY_EQ(form->bm().goodsList.size(), 1);
            ASSERT_EQ(form->bm().goodsList.size(), 1);
            const CartGoods &line = *form->bm().goodsList[0];
            EXPECT_TRUE(line.newGoods);
            EXPECT_EQ(line.code, QStringLiteral("N01"));
            EXPECT_EQ(line.name, QStringLiteral("xin"));
            // The lookup carries both values: the code left in its cell and the name just typed.
            const auto query = server.requestsTo("base/goods/code_name").last().query;
            EXPECT_EQ(query.queryItemValue(QStringLiteral("code")), QStringLiteral("N01"));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("name")), QStringLiteral("xin"));
        }
        (void)asked;
        form->closeOwnTab();
        QApplication::processEvents();
    }
}

// On a line's row a catalogue goods keeps the code and name of its record, while a typed new goods
// takes the trimmed code and a name that is not empty.
TEST_F(GoodsBillEditTest, CodeAndNameOfALineFollowItsKind)
{
    struct Case
    {
        const char *name;
        size_t row;
        const char *field;
        const char *typed;
        const char *shown;
    };
    const auto run = [](GoodsBillForm *form, const Case &c) {
        SCOPED_TRACE(c.name);
        submit(form, c.row, QString::fromLatin1(c.field), QString::fromUtf8(c.typed));
        EXPECT_EQ(cellText(form->gridCtrl().rows()[c.row], QString::fromLatin1(c.field)), QString::fromUtf8(c.shown));
    };
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    FormGridController &ctrl = form->gridCtrl();
    pick(form, 5);
    // A search listed one goods and was closed: its list stays, but Enter on a line's row must not
    // take that goods.
    server.onJson("GET", "bill/goods/list", ok(Json::array({goodsInfo(6)})));
    form->showGoodsListOverlay(QPointF(200, 200), QStringLiteral("G006"), ctrl);
    // The overlay is closed only after its list has arrived; with an empty list there would be
    // nothing for Enter to take by mistake.
    EXPECT_EVENTUALLY_EQ(form->overlayGoodsList().size(), 1);
    form->closeOverlay();
    // submit puts the typed text into the cell, so the form must write the record's 货品5 and G005
    // over it.
    for (const Case &c :
         {Case{"CatalogueName", 0, "name", "别的名字", "货品5"}, Case{"CatalogueCode", 0, "code", "X9", "G005"}})
        run(form, c);
    QApplication::processEvents();
    ASSERT_EQ(form->bm().goodsList.size(), 1) << "the goods left in the search list was not added";
    EXPECT_EQ(form->bm().goodsList[0]->name, QStringLiteral("货品5"));
    EXPECT_EQ(form->bm().goodsList[0]->code, QStringLiteral("G005"));

    BillGoodsData typed;
    // Id 0 together with isNewGoods describes goods that have no catalogue record yet.
    typed.id = 0;
    typed.defaultSpecId = 0;
    typed.isNewGoods = true;
    typed.code = QStringLiteral("N01");
    typed.name = QStringLiteral("新货");
    typed.unitName = QStringLiteral("只");
    typed.defaultSpecName = QStringLiteral("只");
    ctrl.setFocusCell(QStringLiteral("name"), ctrl.rows().back());
    (void)form->addSelectGoods(ctrl, typed);
    // The catalogue line, the typed line and the entry row make 3.
    EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), size_t(3));
    ASSERT_EQ(form->bm().goodsList.size(), 2);
    submit(form, 1, QStringLiteral("unit_name"), QStringLiteral("只"));
    ASSERT_FALSE(form->bm().goodsList[1]->itemList.isEmpty()) << "the unit made the line's package";
    // These cases share one line and their order matters: the blank name falls back to 新名字, which
    // the case before it has typed.
    for (const Case &c :
         {Case{"TypedCodeIsTrimmed", 1, "code", " N02 ", "N02"}, Case{"TypedName", 1, "name", "新名字", "新名字"},
          Case{"EmptiedTypedName", 1, "name", "  ", "新名字"}})
        run(form, c);
    EXPECT_EQ(form->bm().goodsList[1]->code, QStringLiteral("N02"));
    EXPECT_EQ(form->bm().goodsList[1]->name, QStringLiteral("新名字"));
}

// A typed new goods builds its package from what is typed, and its batch from the batch code,
// keeping the quantity typed before.
TEST_F(GoodsBillEditTest, TypedNewGoodsTakeTheirPackageAndBatchFromTheCells)
{
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    BillGoodsData typed;
    typed.id = 0;
    typed.defaultSpecId = 0;
    typed.isNewGoods = true;
    typed.code = QStringLiteral("N01");
    typed.name = QStringLiteral("新货");
    FormGridController &ctrl = form->gridCtrl();
    ctrl.setFocusCell(QStringLiteral("name"), ctrl.rows().back());
    (void)form->addSelectGoods(ctrl, typed);
    EXPECT_EVENTUALLY_EQ(ctrl.rows().size(), size_t(2));
    CartGoods &line = *form->bm().goodsList.at(0);
    // Neither a unit nor a package name was given, so there is no SKU line yet and the first
    // package typed has to create it.
    ASSERT_TRUE(line.itemList.isEmpty());

    ctrl.setFocusCell(QStringLiteral("spec_name"), ctrl.rows()[0]);
    submit(form, 0, QStringLiteral("spec_name"), QStringLiteral(" 大箱 "));
    ASSERT_EQ(line.itemList.size(), 1);
    EXPECT_EQ(line.itemList[0]->skuName(0), QStringLiteral("大箱"));
    EXPECT_EQ(line.defaultSpecName, QStringLiteral("大箱"));
    // The row existed before the SKU line did, so it must now carry the new line's autoId for
    // later edits of its cells to find that line.
    EXPECT_EQ(cellValue(ctrl.rows()[0], QStringLiteral("sku_auto_id")).toLongLong(), line.itemList[0]->autoId);

    submit(form, 0, QStringLiteral("spec_name"), QStringLiteral("小箱"));
    EXPECT_EQ(line.itemList[0]->skuName(0), QStringLiteral("小箱"));
    // Still one entry: the second name replaces the first and does not add a package beside it.
    ASSERT_EQ(line.specList.size(), 1);
    EXPECT_EQ(line.specList[0].name, QStringLiteral("小箱")) << "the package is renamed with its SKU line";

    submit(form, 0, QStringLiteral("sku_qty"), 3.0);
    ctrl.setFocusCell(QStringLiteral("batch_code"), ctrl.rows()[0]);
    submit(form, 0, QStringLiteral("batch_code"), QStringLiteral(" B1 "));
    // Typing a code is enough to switch the line over to batches; no setting was made for it
    // beforehand.
    EXPECT_TRUE(line.batchState);
    ASSERT_EQ(line.itemList[0]->batchs.size(), 1);
    EXPECT_EQ(line.itemList[0]->batchs[0]->code, QStringLiteral("B1"));
    EXPECT_DOUBLE_EQ(line.itemList[0]->qty, 3) << "the quantity typed before stays";
    EXPECT_EQ(cellText(ctrl.rows()[0], QStringLiteral("batch_code")), QStringLiteral("B1"));

    // Emptying the code undoes that: the batch goes, batchState is off again, and the 3 pieces
    // stay on the SKU line.
    submit(form, 0, QStringLiteral("batch_code"), QString());
    EXPECT_FALSE(line.batchState);
    EXPECT_TRUE(line.itemList[0]->batchs.isEmpty());
    EXPECT_DOUBLE_EQ(line.itemList[0]->qty, 3);
}

// A line deleted while its stock is asked again after a warehouse change is left alone when the
// answer comes.
TEST_F(GoodsBillEditTest, ALineDeletedWhileItsStockIsAskedIsLeftAlone)
{
    Firm::billConfigList[9].multiStock = true;
    GoodsBillForm *form = open(9);
    ASSERT_NE(form, nullptr);
    pick(form, 5);
    pick(form, 6);
    // Registered after both picks, so that the answer to the question raised by the warehouse
    // change is held back until releaseHeld.
    server.on("POST", "bill/goods/stock/info", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(ok(Json::array()));
        r.held = true;
        return r;
    });
    submit(form, 0, QStringLiteral("whse_name"), QStringLiteral("北仓"), false,
           QVariantMap{{QStringLiteral("id"), qint64(2)}, {QStringLiteral("name"), QStringLiteral("北仓")}});
    EXPECT_EVENTUALLY(!server.requestsTo("bill/goods/stock/info").isEmpty());
    // Removes the line while its answer is still outstanding. The line of goods 6 moves up to
    // index 0, where an answer applied by position would hit it.
    form->bm().deleteCartGoods(form->bm().goodsList.at(0).get());
    ASSERT_EQ(form->bm().goodsList.size(), 1);

    server.releaseHeld();
    // Nothing is expected to happen, so there is no condition to wait for. 20 rounds of 5 ms keep
    // the event loop running for about 100 ms, giving the late answer time to arrive.
    for (int i = 0; i < 20; ++i)
        QTest::qWait(5);

    ASSERT_EQ(form->bm().goodsList.size(), 1);
    EXPECT_EQ(form->bm().goodsList[0]->name, QStringLiteral("货品6"));
    // The surviving line is still in warehouse 1, so neither the change meant for the deleted line
    // nor its late answer has touched it.
    EXPECT_EQ(form->bm().goodsList[0]->whseId, std::optional<qint64>(1));
}
