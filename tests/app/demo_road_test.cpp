#include "app/demo_fixture.h"

#include "forms/bill/bill_list_form.h"
#include "forms/bill/bill_save_ok_widget.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/goods_bill_overlay.h"
#include "forms/bill/goods/bill_select_color_size_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/main_form.h"
#include "model/firm.h"
#include "pages/home/block/block_customer_debt.h"
#include "pages/home/block/block_goods_rank.h"
#include "pages/home/block/block_sale.h"
#include "pages/home/block/block_sale_trend.h"
#include "support/eventually.h"
#include "widgets/tab_bar/number_animation.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/list/combo_selector.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <map>

namespace {

// The left menu's groups, in the order the strip shows them.
constexpr int kSalesGroup = 2;
constexpr int kPurchaseGroup = 1;
constexpr qint64 kSalesModule = 303;
constexpr qint64 kPurchaseModule = 202;
constexpr qint64 kPurchaseBill = 1;
constexpr qint64 kSalesBill = 4;

QString cellText(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toString() : QString();
}

// Stock on hand of one goods per SKU, summed over warehouses and batches.
std::map<qint64, double> stockBySku(DemoDb &db, qint64 goodsId)
{
    std::map<qint64, double> out;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT sku_id, SUM(qty) FROM stock WHERE goods_id = ? GROUP BY sku_id"), {goodsId});
    while (q.next())
        out[q.value(0).toLongLong()] = q.value(1).toDouble();
    return out;
}

qint64 goodsIdOf(DemoDb &db, const char *code)
{
    return db
        .scalar(QStringLiteral("SELECT id FROM record WHERE kind = 'goods' AND code = ?"), {QString::fromLatin1(code)})
        .toLongLong();
}

// A price member of a seeded goods record.
double goodsPrice(DemoDb &db, const char *code, const char *member)
{
    const std::optional<Json> goods = db.record(QStringLiteral("goods"), goodsIdOf(db, code));
    return goods && goods->contains(member) && (*goods)[member].is_number() ? (*goods)[member].get<double>() : 0;
}

// The demo firm's road through the program: log in, open a sales bill from the left menu, fill
// it in with the keyboard and the mouse, save it, find it in the bill centre and open it again.
class DemoRoadTest : public DemoFixture
{
protected:
    void logInAs(const char *account)
    {
        ASSERT_TRUE(startProgram());
        logIn(QString::fromLatin1(account), QString::fromLatin1(kPassword));
        waitForMainWindow();
    }

    MainForm *mainForm() const { return qobject_cast<MainForm *>(top()); }

    // The block of that kind the home tab's column shows now.
    template <class Block> Block *homeBlock() const { return root->findChild<Block *>(); }

    // Ends the count-up of today's sales at once: the block shows the total it counts to.
    static void endCounting(BlockSale *todays)
    {
        ASSERT_TRUE(todays);
        QVariantAnimation *counting = todays->amount()->animation();
        ASSERT_TRUE(counting);
        counting->setCurrentTime(counting->duration());
        EXPECT_EVENTUALLY(todays->amount()->value() == todays->saleData().total.value_or(0));
    }

    // The amount of a line (0 the first) of a card of the home tab's totals, as a number.
    double homeAmount(const char *card, int line) const
    {
        QWidget *box = part(("totalCard_" + QByteArray(card)).constData());
        const QList<TotalText *> amounts =
            box ? box->findChildren<TotalText *>(QStringLiteral("homeLabelAmount")) : QList<TotalText *>();
        if (line >= amounts.size())
            return -1;
        bool number = false;
        const double value = QString(amounts[line]->amountText()).remove(u',').toDouble(&number);
        return number ? value : -1;
    }

    template <class Form> static Form *selectedForm()
    {
        return dynamic_cast<Form *>(FormRoutes::formTabController().selectedContent());
    }

    // A new goods bill from the left menu, loaded, its grid showing the entry row.
    GoodsBillForm *openNewBill(int group, qint64 module, qint64 type)
    {
        pressMenuEntry(group, QStringLiteral("module_%1").arg(module));
        EXPECT_EVENTUALLY(selectedForm<GoodsBillForm>() != nullptr);
        GoodsBillForm *form = selectedForm<GoodsBillForm>();
        if (!form)
            return nullptr;
        EXPECT_EQ(form->bm().typeId, type);
        EXPECT_EVENTUALLY(form->gridCtrl().isInit && form->gridCtrl().rows().size() == 1 &&
                          ToastHost::toasts().isEmpty());
        return form;
    }

    // Chooses a customer other than the default one in the head's customer picker: its list is
    // opened with the drop button and the row clicked. Returns the chosen customer's id.
    qint64 chooseCustomer(GoodsBillForm *form)
    {
        auto *picker = form->findChild<ComboCustomer *>(QStringLiteral("ComboCustomer"));
        EXPECT_TRUE(picker && picker->combo());
        if (!picker || !picker->combo())
            return 0;
        ComboSelector *combo = picker->combo();
        clickThroughWindow(combo->dropButton());
        EXPECT_EVENTUALLY(combo->isOpen() && !combo->paging().loading && combo->dropDownRows().size() >= 2);
        const std::optional<qint64> before = form->bm().customer.id;
        const QList<QWidget *> rows = combo->dropDownRows();
        if (rows.size() < 2)
            return 0;
        // The default customer is set on a new bill; the next one is taken.
        QWidget *row = rows[0];
        if (before && rows.size() > 1)
            row = rows[1];
        clickThroughWindow(row);
        EXPECT_EVENTUALLY(form->bm().customer.id.has_value() && form->bm().customer.id != before);
        return form->bm().customer.id.value_or(0);
    }

    // The rows part of a grid that shows the field's cell of a row, and the cell's centre in it.
    static std::pair<QWidget *, QPoint> cellAt(FormGrid *grid, int rowIdx, const QString &field)
    {
        for (DataGridStackName name :
             {DataGridStackName::BodyRows, DataGridStackName::LeftFrozenRows, DataGridStackName::RightFrozenRows}) {
            auto *rows = dynamic_cast<DataRowsPart *>(grid->grid()->part(name));
            DataBaseRow *r = rows ? rows->rowPart(rowIdx) : nullptr;
            if (DataBaseCell *c = r ? r->cellByField(field) : nullptr)
                return {rows, c->rect().center().toPoint()};
        }
        return {nullptr, QPoint()};
    }

    // A click on a cell as the window system delivers it.
    static void clickCell(FormGrid *grid, int rowIdx, const QString &field)
    {
        EXPECT_EVENTUALLY(cellAt(grid, rowIdx, field).first != nullptr)
            << "no cell " << field.toStdString() << " in row " << rowIdx;
        auto [rows, at] = cellAt(grid, rowIdx, field);
        ASSERT_TRUE(rows);
        QWidget *window = rows->window();
        const QPoint p = rows->mapTo(window, at);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, p);
        // Past the double-click time, so that the next click is one of its own.
        ManualClock::advance(400);
        QApplication::processEvents();
    }

    static void keyOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "no widget holds the focus";
        QTest::keyClick(focus, key, modifiers);
        QApplication::processEvents();
    }

    static void typeOnFocus(const QString &text)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "no widget holds the focus";
        QTest::keyClicks(focus, text);
        QApplication::processEvents();
    }

    // A new sales bill from the left menu to a customer other than the default one, with three
    // of G001 on its first line.
    struct Sale
    {
        GoodsBillForm *form = nullptr;
        qint64 customer = 0;
        QString customerName;
    };
    Sale startSale()
    {
        Sale sale;
        sale.form = openNewBill(kSalesGroup, kSalesModule, kSalesBill);
        if (!sale.form)
            return sale;
        sale.customer = chooseCustomer(sale.form);
        sale.customerName = sale.form->bm().customer.name.value_or(QString());
        addGoodsByCode(sale.form, QStringLiteral("G001"));
        EXPECT_EVENTUALLY_EQ(sale.form->gridCtrl().rows().size(), size_t(2));
        typeQuantity(sale.form, 0, QStringLiteral("3"));
        EXPECT_EVENTUALLY(sale.form->bm().sumQty == 3.0);
        return sale;
    }

    // Types a goods code into the entry row's code cell and takes the one goods the list offers.
    void addGoodsByCode(GoodsBillForm *form, const QString &code)
    {
        const size_t rows = form->gridCtrl().rows().size();
        clickCell(form->mainGrid(), int(rows) - 1, QStringLiteral("code"));
        EXPECT_EVENTUALLY(QApplication::focusWidget() && form->mainGrid()->isAncestorOf(QApplication::focusWidget()));
        typeOnFocus(code);
        EXPECT_EVENTUALLY(form->overlay() && form->overlay()->isVisible() && form->overlayGoodsList().size() == 1 &&
                          form->overlayGoodsList()[0].code == code);
        keyOnFocus(Qt::Key_Return);
    }

    // Types a quantity into a line's quantity cell.
    void typeQuantity(GoodsBillForm *form, int rowIdx, const QString &qty)
    {
        clickCell(form->mainGrid(), rowIdx, QStringLiteral("sku_qty"));
        EXPECT_EVENTUALLY(QApplication::focusWidget() && form->mainGrid()->isAncestorOf(QApplication::focusWidget()));
        typeOnFocus(qty);
        keyOnFocus(Qt::Key_Return);
    }

    // A shown widget of that name in any window (the dialogs float over the main window).
    template <class W = QWidget> static W *shownAnywhere(const char *name)
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            for (W *w : window->findChildren<W *>(QString::fromLatin1(name)))
                if (w->isVisible())
                    return w;
        return nullptr;
    }

    static BillSelectColorSizeForm *colourSizePicker()
    {
        return qobject_cast<BillSelectColorSizeForm *>(Routes::inst().navigatorKey()->top());
    }

    // In the colour and size picker that is open: the quantity of each colour (a row each) in its
    // one size, typed into the cell, then saved with the picker's button.
    void giveColourQuantities(const QList<int> &qtys)
    {
        EXPECT_EVENTUALLY(colourSizePicker() && colourSizePicker()->controller().isInit &&
                          colourSizePicker()->controller().rows().size() == size_t(qtys.size()));
        BillSelectColorSizeForm *picker = colourSizePicker();
        ASSERT_TRUE(picker);
        QString sizeField;
        for (const DataColumnPtr &c : *picker->controller().columns)
            if (c->field.startsWith(QStringLiteral("size_")) && !c->hide)
                sizeField = c->field;
        ASSERT_FALSE(sizeField.isEmpty());
        for (int i = 0; i < qtys.size(); ++i) {
            clickCell(picker->formGrid(), i, sizeField);
            typeOnFocus(QString::number(qtys[i]));
            keyOnFocus(Qt::Key_Return);
        }
        click(picker->saveButton());
        EXPECT_EVENTUALLY(colourSizePicker() == nullptr);
    }

    // Places the bill with its button, says yes to owing it, and answers the saved bill's id
    // once the program offers what to do next.
    qint64 placeBill(GoodsBillForm *form)
    {
        auto *place = part<QWidget>("billPlaceButton");
        EXPECT_TRUE(place);
        if (!place)
            return 0;
        click(place);
        // Nothing is paid on the bill: the program asks whether it is to be owed.
        EXPECT_EVENTUALLY(shownAnywhere("confirmButton") != nullptr);
        click(shownAnywhere("confirmButton"));
        EXPECT_EVENTUALLY(shownAnywhere(saveOkChoice(BillSaveOkWidget::BillCentre)) != nullptr);
        return form->bm().effectBill.id.value_or(0);
    }

    // The goods lines as the grid shows them: code, colour, quantity and amount of each row.
    static QStringList lineCells(GoodsBillForm *form)
    {
        QStringList out;
        for (const DataRowPtr &r : form->gridCtrl().rows())
            if (!cellText(r, "code").isEmpty())
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(cellText(r, "code"), cellText(r, "color_name"))
                           .arg(cellNumber(r, "sku_qty"))
                           .arg(cellNumber(r, "sku_cart_total"));
        return out;
    }

    static const char *saveOkChoice(BillSaveOkWidget::Choice choice)
    {
        static QByteArray names[6];
        names[choice] = "saveOkChoice" + QByteArray::number(int(choice));
        return names[choice].constData();
    }
};

TEST_F(DemoRoadTest, TheAdministratorSellsTwoGoodsAndFindsTheBillAgain)
{
    logInAs(kAdmin);
    ASSERT_TRUE(mainWindowShown());
    EXPECT_EQ(Firm::data.firmName, QStringLiteral("演示商户"));
    ASSERT_TRUE(mainForm());
    // The home tab's stock card counts the stock the service holds.
    const double onHand = db().scalar(QStringLiteral("SELECT SUM(qty) FROM stock")).toDouble();
    ASSERT_GT(onHand, 0);
    EXPECT_EVENTUALLY(homeAmount("stock", 1) == onHand);
    // The block column shows the demo's sales too: today's total, the ranking and the trend.
    EXPECT_EVENTUALLY(homeBlock<BlockSale>() && homeBlock<BlockSale>()->saleData().count.has_value());
    EXPECT_EVENTUALLY(homeBlock<BlockGoodsRank>() && !homeBlock<BlockGoodsRank>()->rows().isEmpty());
    EXPECT_EVENTUALLY(homeBlock<BlockSaleTrend>() && homeBlock<BlockSaleTrend>()->saleSum() > 0);
    ASSERT_NO_FATAL_FAILURE(endCounting(homeBlock<BlockSale>()));
    const QString home = shot(root.get(), QStringLiteral("demo_home"));
    EXPECT_TRUE(QFileInfo::exists(home)) << home.toStdString();

    const qint64 plain = goodsIdOf(db(), "G001");
    const qint64 coloured = goodsIdOf(db(), "G002");
    ASSERT_GT(plain, 0);
    ASSERT_GT(coloured, 0);
    const std::map<qint64, double> plainBefore = stockBySku(db(), plain);
    const std::map<qint64, double> colouredBefore = stockBySku(db(), coloured);
    ASSERT_EQ(colouredBefore.size(), size_t(2)) << "G002 has two SKUs in stock";

    const Sale sale = startSale();
    GoodsBillForm *form = sale.form;
    ASSERT_TRUE(form);
    ASSERT_GT(sale.customer, 0);
    const qint64 customer = sale.customer;
    const QString customerName = sale.customerName;


    addGoodsByCode(form, QStringLiteral("G002"));
    giveColourQuantities({2, 4});
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(4));
    EXPECT_EVENTUALLY(form->bm().sumQty == 9.0);
    ASSERT_EQ(form->bm().goodsList.size(), 2);
    const double total = form->bm().finalTotal;
    EXPECT_GT(total, 0);
    // Every line shows its own amount, the SKU lines from the picker too, and together they make
    // the bill's.
    const auto lineRows = form->gridCtrl().rows();
    double shown = 0;
    for (size_t i = 0; i + 1 < lineRows.size(); ++i) {
        const double amount = cellNumber(lineRows[i], "sku_cart_total");
        EXPECT_DOUBLE_EQ(amount, cellNumber(lineRows[i], "sku_qty") * cellNumber(lineRows[i], "sku_cart_price"))
            << "row " << i;
        shown += amount;
    }
    EXPECT_DOUBLE_EQ(shown, total);
    const QStringList soldLines = lineCells(form);
    EXPECT_EQ(soldLines.size(), 3);
    shot(root.get(), QStringLiteral("demo_sales_bill"));

    const qint64 billId = placeBill(form);
    ASSERT_GT(billId, 0);

    // The service holds the bill with its lines.
    QSqlQuery bill =
        db().exec(QStringLiteral("SELECT type_id, status, tp_id, qty, final_total FROM bill WHERE id = ?"), {billId});
    ASSERT_TRUE(bill.next());
    EXPECT_EQ(bill.value(0).toLongLong(), kSalesBill);
    EXPECT_EQ(bill.value(1).toLongLong(), 1) << "placed";
    EXPECT_EQ(bill.value(2).toLongLong(), customer);
    EXPECT_DOUBLE_EQ(bill.value(3).toDouble(), 9);
    EXPECT_DOUBLE_EQ(bill.value(4).toDouble(), total);
    QSqlQuery lines = db().exec(
        QStringLiteral("SELECT goods_id, qty FROM bill_line WHERE bill_id = ? ORDER BY line_no, detail_no"), {billId});
    std::vector<std::pair<qint64, double>> kept;
    while (lines.next())
        kept.emplace_back(lines.value(0).toLongLong(), lines.value(1).toDouble());
    EXPECT_EQ(kept, (std::vector<std::pair<qint64, double>>{{plain, 3}, {coloured, 2}, {coloured, 4}}));

    // Stock followed the bill: each SKU went down by its own quantity.
    const std::map<qint64, double> plainAfter = stockBySku(db(), plain);
    ASSERT_EQ(plainAfter.size(), plainBefore.size());
    EXPECT_DOUBLE_EQ(plainBefore.begin()->second - plainAfter.begin()->second, 3);
    std::vector<double> taken;
    for (const auto &[sku, qty] : colouredBefore)
        taken.push_back(qty - stockBySku(db(), coloured)[sku]);
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<double>{2, 4}));

    // The bill centre from the choice the program offers after the save.
    click(shownAnywhere(saveOkChoice(BillSaveOkWidget::BillCentre)));
    EXPECT_EVENTUALLY(selectedForm<BillListForm>() != nullptr);
    BillListForm *list = selectedForm<BillListForm>();
    ASSERT_TRUE(list);
    EXPECT_EVENTUALLY(list->gridCtrl().isInit && !list->gridCtrl().rows().empty());
    const auto rows = list->gridCtrl().rows();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const DataRowPtr &r) { return cellNumber(r, "id") == double(billId); });
    ASSERT_NE(row, rows.end()) << "the bill is listed";
    EXPECT_DOUBLE_EQ(cellNumber(*row, "final_total"), total);
    EXPECT_DOUBLE_EQ(cellNumber(*row, "qty"), 9);
    EXPECT_EQ(cellText(*row, "tp_name"), customerName);
    // The footer's sums come with the list's own request.
    EXPECT_EVENTUALLY(list->sumData().contains("final_total"));
    shot(root.get(), QStringLiteral("demo_bill_centre"));

    // Opened again from the list with Enter on its row, the bill shows the same lines.
    clickCell(list->grid(), int(row - rows.begin()), QStringLiteral("code"));
    keyOnFocus(Qt::Key_Return);
    EXPECT_EVENTUALLY(selectedForm<GoodsBillForm>() && selectedForm<GoodsBillForm>()->bm().id == billId &&
                      selectedForm<GoodsBillForm>()->gridCtrl().rows().size() >= 3);
    GoodsBillForm *again = selectedForm<GoodsBillForm>();
    ASSERT_TRUE(again);
    EXPECT_EQ(lineCells(again), soldLines);
    EXPECT_DOUBLE_EQ(again->bm().finalTotal, total);
    EXPECT_EQ(again->bm().customer.id, std::optional<qint64>(customer));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// A goods picked by its code in the entry row's 货号 cell: the cursor goes on right of 品名 to the
// first cell that takes a typed value, past the picture column, with its editor open, so the
// quantity typed next goes into the line.
TEST_F(DemoRoadTest, TheQuantityTypedAfterAGoodsPickedByItsCodeGoesIntoTheLine)
{
    logInAs(kAdmin);
    GoodsBillForm *form = openNewBill(kSalesGroup, kSalesModule, kSalesBill);
    ASSERT_TRUE(form);
    ASSERT_GT(chooseCustomer(form), 0);
    QStringList shown;
    for (const DataColumnPtr &c : *form->gridCtrl().columns)
        if (!c->hide)
            shown << c->field;
    const qsizetype name = shown.indexOf(QStringLiteral("name"));
    ASSERT_GE(name, 0);
    ASSERT_GT(shown.indexOf(QStringLiteral("sku_qty")), name);

    addGoodsByCode(form, QStringLiteral("G001"));
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(2));
    DataGridStateManager *grid = form->gridCtrl().stateManager;
    ASSERT_TRUE(grid);
    EXPECT_EVENTUALLY(grid->cellState().currentColumnField() == std::optional<QString>(QStringLiteral("sku_qty")) &&
                      grid->editingState().isEditing());
    EXPECT_EVENTUALLY(QApplication::focusWidget() && form->mainGrid()->isAncestorOf(QApplication::focusWidget()));
    typeOnFocus(QStringLiteral("3"));
    shot(root.get(), QStringLiteral("demo_bill_quantity_after_code"));
    keyOnFocus(Qt::Key_Return);
    EXPECT_EVENTUALLY(form->bm().sumQty == 3.0);
    EXPECT_DOUBLE_EQ(cellNumber(form, 0, "sku_qty"), 3);
}

// The home tab's block column after a sale on credit: today's sales count up to the new total
// and the customer now owes the bill.
TEST_F(DemoRoadTest, AfterASaleOnCreditTheHomeBlocksShowItsTotalAndItsDebtor)
{
    logInAs(kAdmin);
    ASSERT_TRUE(mainForm());
    // Besides the blocks the demo gives, the administrator shows the customer debts.
    db().exec(QStringLiteral("INSERT OR REPLACE INTO user_block (user_id, block_id, sort_id) VALUES (?, 207, 0)"),
              {Firm::data.userId.value_or(0)});
    EXPECT_EVENTUALLY(homeBlock<BlockSale>() != nullptr);

    const Sale sale = startSale();
    GoodsBillForm *form = sale.form;
    ASSERT_TRUE(form);
    ASSERT_GT(sale.customer, 0);
    const qint64 customer = sale.customer;
    const QString customerName = sale.customerName;
    EXPECT_EVENTUALLY(part("billPlaceButton") != nullptr);
    const qint64 billId = placeBill(form);
    ASSERT_GT(billId, 0);

    const double billTotal = form->bm().finalTotal;
    // Leaving the bill from the choice offered after the save shows the home tab again, whose
    // column loads anew with "刷新数据".
    click(shownAnywhere(saveOkChoice(BillSaveOkWidget::Exit)));
    EXPECT_EVENTUALLY(shownAnywhere(saveOkChoice(BillSaveOkWidget::Exit)) == nullptr &&
                      FormRoutes::formTabController().selectedIndex() == std::optional<int>(0));
    const QPointer<BlockSale> before = homeBlock<BlockSale>();
    clickThroughWindow(part("rightBlockRefresh"));
    EXPECT_EVENTUALLY(before.isNull() && homeBlock<BlockSale>() != nullptr);

    // Today's sales as the service sums them: the demo's own bills of today and the new one.
    QSqlQuery today = db().exec(QStringLiteral("SELECT COUNT(*) FROM bill WHERE type_id = 4 AND status >= 1 AND date = ?"),
                                {QDate::currentDate().toString(Qt::ISODate)});
    ASSERT_TRUE(today.next());
    const qint64 count = today.value(0).toLongLong();
    ASSERT_GE(count, 1);
    BlockSale *todays = homeBlock<BlockSale>();
    EXPECT_EVENTUALLY(todays->saleData().count == std::optional<qint64>(count));
    const double total = todays->saleData().total.value_or(0);
    EXPECT_GE(total, billTotal);
    ASSERT_NO_FATAL_FAILURE(endCounting(todays));
    // The figures shown are the ones the next block of the run starts from.
    EXPECT_EQ(Firm::foreSaleData.total, std::optional<double>(total));

    // The customer owes at least this bill.
    auto *debts = homeBlock<BlockCustomerDebt>();
    ASSERT_TRUE(debts);
    const auto owing = [&] {
        for (const CustDebtData &row : debts->rows())
            if (row.id == customer)
                return row.debt.value_or(0);
        return 0.0;
    };
    EXPECT_EVENTUALLY(owing() >= billTotal);
    const QList<CustDebtData> rows = debts->rows();
    const auto listed = std::find_if(rows.begin(), rows.end(), [&](const CustDebtData &r) { return r.id == customer; });
    ASSERT_NE(listed, rows.end());
    EXPECT_EQ(listed->name.value_or(QString()), customerName);
    shot(root.get(), QStringLiteral("demo_home_blocks_after_sale"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// Without the cost right the purchase prices are "***" wherever the road shows them: in the colour
// and size picker and in the bill's total; the administrator sees them.
TEST_F(DemoRoadTest, TheClerkSeesNoCostPricesOnAPurchaseBill)
{
    struct Case
    {
        const char *account;
        bool seesCost;
    };
    for (const Case &c : {Case{kAdmin, true}, Case{kClerk, false}}) {
        SCOPED_TRACE(c.account);
        logInAs(c.account);
        ASSERT_TRUE(mainWindowShown());
        EXPECT_EQ(Firm::data.viewCostPrice.optional(), std::optional<bool>(c.seesCost));

        const double purchasePrice = goodsPrice(db(), "G002", "cost_price");
        ASSERT_GT(purchasePrice, 0);
        GoodsBillForm *form = openNewBill(kPurchaseGroup, kPurchaseModule, kPurchaseBill);
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->bm().customer.id.has_value()) << "the default supplier";
        addGoodsByCode(form, QStringLiteral("G002"));
        EXPECT_EVENTUALLY(colourSizePicker() != nullptr);
        ASSERT_TRUE(colourSizePicker());
        const QString pickerPrice = colourSizePicker()->priceEditor()->editor()->text();
        EXPECT_EQ(pickerPrice == QStringLiteral("***"), !c.seesCost) << pickerPrice.toStdString();
        giveColourQuantities({1, 1});
        EXPECT_EVENTUALLY(form->bm().sumQty == 2.0);
        // The lines keep the goods' purchase price whether or not it is shown.
        EXPECT_DOUBLE_EQ(form->bm().finalTotal, 2 * purchasePrice);
        // The footer is drawn again for the new total.
        EXPECT_EVENTUALLY(part<SuperRichText>("billTotalText") != nullptr);
        auto *total = part<SuperRichText>("billTotalText");
        ASSERT_TRUE(total);
        EXPECT_EQ(total->plainText().contains(QStringLiteral("***")), !c.seesCost) << total->plainText().toStdString();
        if (!c.seesCost)
            shot(root.get(), QStringLiteral("demo_clerk_purchase"));
        EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
        closeProgram();
    }
}

} // namespace
