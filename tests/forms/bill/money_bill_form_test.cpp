#include "bill_form_fixture.h"

#include "model/bill/bill_subject.h"
#include "util/pub_function.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

namespace {

const QString kWriteMoney = QStringLiteral("write_money");
const QString kSelect = QStringLiteral("select");

Json openRecord(qint64 id, double finalTotal, double cashMoney, const char *date = "2026-02-10")
{
    return Json{{"id", id},
                {"type_id", 4},
                {"code", QStringLiteral("XS-%1").arg(id).toStdString()},
                {"date", date},
                {"settle", 0},
                {"final_total", finalTotal},
                {"cash_money", cashMoney},
                {"shop_name", "总店"}};
}

double number(const DataRowPtr &row, const QString &field)
{
    const DataCell *cell = row ? row->cell(field) : nullptr;
    return cell ? DataColumnTypeDouble::toDouble(cell->value()) : 0.0;
}

// The real dialogs, the progress box included, for one test; the scripted seam comes back after.
struct RealSeam
{
    explicit RealSeam(QWidget *root) { installDialogSeam(root); }
    ~RealSeam() { uiSeam() = kept; }
    UiSeam kept = uiSeam();
};

} // namespace

// A receipt (type 14) or payment (13) of customer 55, whose accounts are 现金 (1001) and 银行
// (1002) and whose debt is 80; the open bills are what each test answers.
class MoneyBillFormTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        // Wide enough for every column of the write-off grid.
        m_window->resize(1500, 760);
        addBillConfig(14);
        addModule(504, QStringLiteral("MoneyBillForm"), Json{{"typeId", 14}});
        for (const qint64 type : {13, 14}) {
            Firm::billConfigList[type].statusName = QStringLiteral("保存草稿,确认收款");
            Firm::billConfigList[type].showDiscount = true;
            for (const char *key : {"money_bill_form_1", "money_bill_form_2"})
                Prefs::getInstance().remove(QString::fromLatin1(key) + QString::number(type));
        }
        server.onJson("GET", QStringLiteral("base/subject/list"),
                      ok(Json{{"ls", Json::array({Json{{"code", "1001"}, {"name", "现金"}},
                                                  Json{{"code", "1002"}, {"name", "银行"}}})}}));
        server.onJson("GET", QStringLiteral("base/tp/list"), ok(Json::array({Json{{"id", 55}, {"name", "客户乙"}}})));
        server.onJson("GET", QStringLiteral("report/account/total"), ok(Json{{"debt", 80.0}}));
        answerOpenBills(Json::array());
        server.onJson("POST", QStringLiteral("bill/info"),
                      ok(Json{{"id", 700}, {"code", "SK-001"}, {"type_id", 14}, {"summary", ""}, {"settle", 0}}));
    }

    void answerOpenBills(const Json &bills) { server.onJson("GET", QStringLiteral("report/account/bill"), ok(bills)); }

    // A new bill of the type for customer 55 with its open bills shown.
    MoneyBillForm *openNew(qint64 type = 14, size_t openBills = 0)
    {
        auto *form = openBill<MoneyBillForm>(type, {.tpId = 55});
        waitLoaded(form, 0);
        if (!form)
            return nullptr;
        EXPECT_EVENTUALLY(form->bm().customer.id == 55 && form->gridCtrl().rows().size() == 2 &&
                          form->gridCtrl2().rows().size() == openBills && !form->gridCtrl2().isLoading());
        QApplication::processEvents();
        return form;
    }

    static QString plain(const QWidget *form, const char *name)
    {
        auto *text = part<SuperRichText>(form, name);
        return text ? text->plainText() : QStringLiteral("<none>");
    }

    // A shown cell and the part of the grid that draws it.
    static std::pair<DataBaseCell *, QWidget *> cellPart(FormGrid *grid, size_t rowIdx, const QString &field)
    {
        for (DataGridStackName side : {DataGridStackName::LeftFrozenRows, DataGridStackName::BodyRows}) {
            auto *rows = static_cast<DataRowsPart *>(grid->grid()->part(side));
            DataBaseRow *r = rows ? rows->rowPart(int(rowIdx)) : nullptr;
            if (DataBaseCell *c = r ? r->cellByField(field) : nullptr)
                return {c, rows};
        }
        ADD_FAILURE() << field.toStdString() << " of row " << rowIdx << " is not shown";
        return {nullptr, nullptr};
    }

    // A real press and release where the user sees the cell.
    void tapCell(FormGrid *grid, size_t rowIdx, const QString &field) const
    {
        const auto [cell, rows] = cellPart(grid, rowIdx, field);
        ASSERT_NE(cell, nullptr);
        const QPoint at = rows->mapTo(m_window.get(), cell->rect().center().toPoint());
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // Types into a row's cell and submits it with Enter.
    static void typeInto(FormGridController &ctrl, size_t rowIdx, const QString &field, const QString &text)
    {
        const auto rows = ctrl.rows();
        ASSERT_LT(rowIdx, rows.size());
        ctrl.setFocusCell(field, rows[rowIdx]);
        QApplication::processEvents();
        if (!ctrl.stateManager->editingState().isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(ctrl.stateManager->editingState().isEditing());
        QWidget *editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    static QStringList toastTexts()
    {
        QStringList out;
        for (const auto &toast : ToastHost::toasts())
            out << ToastHost::messageOf(toast);
        return out;
    }

    ConfirmDialog *confirmDialog() const
    {
        DialogRoute *route = topRoute();
        return route ? route->findChild<ConfirmDialog *>() : nullptr;
    }

    static QStringList labelsOf(const QWidget *w)
    {
        QStringList out;
        for (const QLabel *label : w->findChildren<QLabel *>())
            out << label->text();
        return out;
    }
};

// Nothing to write off: the grid says so, the counts are 0, the range is the last 365 days, and
// the allocation answers with the same words. The money column names the receipt.
TEST_F(MoneyBillFormTest, NoOpenBillsShowsTheEmptyTextAndTheLastYear)
{
    MoneyBillForm *form = openNew();
    ASSERT_TRUE(form);
    shot(m_window.get(), QStringLiteral("money_bill_form_empty"));
    auto *empty = part<QLabel>(form, "writeOffEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("没有需要核销的单据"));
    const QString zero = roundToCurrency(0);
    EXPECT_EQ(plain(form, "writeOffNeed"), QStringLiteral("待核销 0 笔 ") + zero + QLatin1Char(' '));
    EXPECT_EQ(plain(form, "writeOffWritten"), QStringLiteral("本次核销 0 笔 ") + zero);
    const QDateTime now = TimeUtils::now();
    EXPECT_EQ(form->defaultStartDate(), now.addDays(-365));
    EXPECT_EQ(form->defaultEndDate(), now);
    EXPECT_EQ(form->gridCtrl().columns->at(3)->title, QStringLiteral("收款 金额"));
    // A new bill: print, draft and place, nothing to delete.
    EXPECT_NE(part(form, "billPrintButton"), nullptr);
    EXPECT_EQ(part(form, "billDeleteButton"), nullptr);
    EXPECT_EQ(labelsOf(part(form, "billDraftButton")), QStringList{QStringLiteral("保存草稿")});
    EXPECT_EQ(labelsOf(part(form, "billPlaceButton")), QStringList{QStringLiteral("确认收款")});

    click(part(form, "writeOffAllocate"));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("没有需要核销的单据")));

    // A payment asks for the supplier's open bills and names its own money.
    MoneyBillForm *payment = openNew(13);
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->gridCtrl().columns->at(3)->title, QStringLiteral("付款 金额"));
    const auto asked = server.requestsTo(QStringLiteral("report/account/bill"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("cash_or_pay")), QStringLiteral("false"));
    EXPECT_EQ(asked[1].query.queryItemValue(QStringLiteral("cash_or_pay")), QStringLiteral("true"));
}

// The allocation writes off the negative bill whole and spreads the rest in list order; the range
// runs from the earliest to the latest bill. Without money it asks for some first.
TEST_F(MoneyBillFormTest, AllocationSpreadsTheMoneyOverTheOpenBills)
{
    answerOpenBills(Json::array({openRecord(1, 100, 0, "2026-01-05"), openRecord(2, -30, 0, "2026-02-20"),
                                 openRecord(3, 80, 30, "2026-02-01")}));
    MoneyBillForm *form = openNew(14, 3);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->defaultStartDate(), QDateTime(QDate(2026, 1, 5), QTime(23, 59, 59)));
    EXPECT_EQ(form->defaultEndDate(), QDateTime(QDate(2026, 2, 20), QTime(23, 59, 59)));
    EXPECT_EQ(form->needTotal(), 120);

    click(part(form, "writeOffAllocate"));
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    EXPECT_TRUE(labelsOf(topRoute()).contains(QStringLiteral("请先输入收款金额，再自动核销")));
    for (auto *route : DialogRoute::openRoutes())
        route->close();
    QApplication::processEvents();

    typeInto(form->gridCtrl(), 0, QStringLiteral("money"), QStringLiteral("100"));
    EXPECT_EVENTUALLY_EQ(form->bm().cash().sumMoney, 100.0);
    click(part(form, "writeOffAllocate"));
    EXPECT_EVENTUALLY(!form->gridCtrl2().isLoading());
    QApplication::processEvents();
    const auto rows = form->gridCtrl2().rows();
    ASSERT_EQ(rows.size(), 3u);
    const double written[] = {100, -30, 30};
    const double balance[] = {0, 0, 20};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(number(rows[i], kWriteMoney), written[i]);
        EXPECT_EQ(number(rows[i], QStringLiteral("un_total")), balance[i]);
    }
    EXPECT_TRUE(form->selectAll());
    EXPECT_EQ(form->writeCount(), 3);
    EXPECT_EQ(form->writeTotal(), 100);
    EXPECT_EQ(plain(form, "writeOffWritten"), QStringLiteral("本次核销 3 笔 ") + roundToCurrency(100));
    shot(m_window.get(), QStringLiteral("money_bill_form_allocated"));

    // Select-all off clears every bill, on again writes each off whole.
    click(form->findChild<ExIconButton *>(QStringLiteral("writeOffSelectAll")));
    EXPECT_EVENTUALLY(!form->gridCtrl2().isLoading() && form->writeTotal() == 0 && !form->selectAll());
    click(form->findChild<ExIconButton *>(QStringLiteral("writeOffSelectAll")));
    EXPECT_EVENTUALLY_EQ(form->writeTotal(), 120.0);
    EXPECT_EQ(form->writeCount(), 3);
}

// By hand: a typed amount beyond the outstanding one is kept and the balance goes negative; a
// tick writes the bill off whole and a second tick clears it.
TEST_F(MoneyBillFormTest, HandWriteOffIsNotCappedAndATickWritesTheBillOffWhole)
{
    answerOpenBills(Json::array({openRecord(1, 100, 0), openRecord(2, 50, 20)}));
    MoneyBillForm *form = openNew(14, 2);
    ASSERT_TRUE(form);

    typeInto(form->gridCtrl2(), 0, kWriteMoney, QStringLiteral("150"));
    EXPECT_EVENTUALLY_EQ(form->bm().writeOffBills[0].writeMoney, 150.0);
    EXPECT_EQ(form->bm().writeOffBills[0].unTotal, -50);
    EXPECT_EVENTUALLY_EQ(number(form->gridCtrl2().rows()[0], QStringLiteral("un_total")), -50.0);
    EXPECT_EQ(form->writeCount(), 1);
    EXPECT_EQ(form->writeTotal(), 150);

    tapCell(form->writeOffGrid(), 1, kSelect);
    EXPECT_EVENTUALLY_EQ(form->bm().writeOffBills[1].writeMoney, 30.0);
    EXPECT_TRUE(form->bm().writeOffBills[1].select);
    EXPECT_EQ(number(form->gridCtrl2().rows()[1], kWriteMoney), 30);
    EXPECT_EQ(form->writeCount(), 2);
    EXPECT_EQ(form->writeTotal(), 180);
    // Another cell in between: two taps on one cell make a double click.
    tapCell(form->writeOffGrid(), 0, QStringLiteral("code"));
    tapCell(form->writeOffGrid(), 1, kSelect);
    EXPECT_EVENTUALLY_EQ(form->bm().writeOffBills[1].writeMoney, 0.0);
    EXPECT_FALSE(form->bm().writeOffBills[1].select);
    EXPECT_EQ(form->bm().writeOffBills[1].unTotal, 30);
    EXPECT_EQ(form->writeTotal(), 150);

    // A double click opens that bill, able to step through the others.
    server.onJson("GET", QStringLiteral("bill/info"), savedBill(2, "XS-2", 4, 0));
    const int before = tabs().count();
    tapCell(form->writeOffGrid(), 1, QStringLiteral("code"));
    tapCell(form->writeOffGrid(), 1, QStringLiteral("code"));
    EXPECT_EVENTUALLY_EQ(tabs().count(), before + 1);
    auto *opened = dynamic_cast<BillFormState *>(tabs().selectedContent());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->args().typeId, 4);
    EXPECT_EQ(opened->args().billId, std::optional<qint64>(2));
    EXPECT_EQ(opened->args().nextBillList, (BillList{{1, 4}, {2, 4}}));
}

// A first fill with nothing written off takes the partner's debt (80) and spreads it; after the
// amounts were written off by hand a fill takes what they still need.
TEST_F(MoneyBillFormTest, FillTakesTheDebtFirstAndThenWhatTheWriteOffsNeed)
{
    answerOpenBills(Json::array({openRecord(1, 50, 0), openRecord(2, 60, 0)}));
    MoneyBillForm *form = openNew(14, 2);
    ASSERT_TRUE(form);

    tapCell(form->moneyGrid(), 0, QStringLiteral("is_select"));
    EXPECT_EVENTUALLY_EQ(form->bm().cash().itemList[0]->money, 80.0);
    EXPECT_TRUE(form->bm().cash().itemList[0]->isSelect);
    EXPECT_EVENTUALLY_EQ(number(form->gridCtrl().rows()[0], QStringLiteral("money")), 80.0);
    EXPECT_EVENTUALLY(!form->gridCtrl2().isLoading());
    EXPECT_EQ(form->bm().writeOffBills[0].writeMoney, 50);
    EXPECT_EQ(form->bm().writeOffBills[1].writeMoney, 30);
    EXPECT_EQ(form->bm().writeOffBills[1].unTotal, 30);
    EXPECT_EQ(form->writeTotal(), 80);

    // Cleared, the line goes back to 0 and nothing stays written off.
    tapCell(form->moneyGrid(), 1, QStringLiteral("name"));
    tapCell(form->moneyGrid(), 0, QStringLiteral("is_select"));
    EXPECT_EVENTUALLY_EQ(form->bm().cash().itemList[0]->money, 0.0);
    EXPECT_EVENTUALLY(!form->gridCtrl2().isLoading() && form->writeTotal() == 0);

    typeInto(form->gridCtrl2(), 0, kWriteMoney, QStringLiteral("25"));
    EXPECT_EVENTUALLY_EQ(form->writeTotal(), 25.0);
    tapCell(form->moneyGrid(), 1, QStringLiteral("is_select"));
    EXPECT_EVENTUALLY_EQ(form->bm().cash().itemList[1]->money, 25.0);
    EXPECT_EQ(form->bm().writeOffBills[0].writeMoney, 25) << "the hand write-off is kept";
    EXPECT_EQ(form->bm().writeOffBills[1].writeMoney, 0);
}

// With nothing entered the buttons refuse with their own words; a receipt with only a
// preferential amount asks first, and a declined question sends nothing.
TEST_F(MoneyBillFormTest, SaveMessagesFollowWhatWasEntered)
{
    MoneyBillForm *form = openNew();
    ASSERT_TRUE(form);
    const struct
    {
        const char *button;
        QString toast;
    } refusals[] = {{"billDraftButton", QStringLiteral("没有输入收款金额和核销金额，不能保存！")},
                    {"billPlaceButton", QStringLiteral("没有输入收款金额和核销金额，无需下单！")}};
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.button);
        ToastHost::dismissAll();
        click(part(form, c.button));
        EXPECT_EVENTUALLY(toastTexts().contains(c.toast));
    }

    form->bm().setPreferential(5);
    click(part(form, "billPlaceButton"));
    EXPECT_EVENTUALLY(confirmDialog() != nullptr);
    ConfirmDialog *question = confirmDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(plain(question, "confirmMessage"), QStringLiteral("没有录入收款金额，确认继续吗？"));
    click(question->cancelButton());
    EXPECT_EVENTUALLY(confirmDialog() == nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());
}

// The bill model's progress box is modal while the bill is on its way: the second click of a
// double click on the place button lands on it, and the bill is sent once.
TEST_F(MoneyBillFormTest, ADoubleClickOnPlaceSavesOnce)
{
    MoneyBillForm *form = openNew();
    ASSERT_TRUE(form);
    typeInto(form->gridCtrl(), 0, QStringLiteral("money"), QStringLiteral("20"));
    EXPECT_EVENTUALLY_EQ(form->bm().cash().sumMoney, 20.0);
    server.on("POST", QStringLiteral("bill/info"), [](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(
            ok(Json{{"id", 700}, {"code", "SK-001"}, {"type_id", 14}, {"summary", ""}, {"settle", 0}}));
        reply.held = true;
        return reply;
    });
    const RealSeam real(m_window.get());
    seam->answerConfirm(true);
    QWidget *place = part(form, "billPlaceButton");
    ASSERT_NE(place, nullptr);
    const QPoint at = place->mapTo(m_window.get(), place->rect().center());
    // Where the user's pointer is: whatever lies on top there takes each press.
    const auto pressAt = [&](bool dbl) {
        QWidget *target = m_window->childAt(at);
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(m_window.get(), at);
        if (dbl)
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
    };
    pressAt(false);
    EXPECT_NE(m_window->childAt(at), place) << "the progress box lies over the button";
    pressAt(true);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    server.releaseHeld();
    EXPECT_EVENTUALLY(form->bm().isSaved);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    const Json sent = server.requestsTo(QStringLiteral("bill/info"))[0].bodyJson();
    EXPECT_EQ(sent["status"], 1);
    for (auto *route : DialogRoute::openRoutes())
        route->close();
    QApplication::processEvents();
}

// A placed bill shows the write-offs it saved, hides its tick and balance columns and offers
// only printing and the way back to a draft.
TEST_F(MoneyBillFormTest, APlacedBillHidesItsTicksAndBalances)
{
    Json bill = savedBill(800, "SK-008", 14, 1)["data"];
    bill["tp_id"] = 55;
    bill["tp_name"] = "客户乙";
    bill["subject"] = Json::array({Json{{"code", "1001"}, {"name", "现金"}, {"money", 30}}});
    bill["write_off"] = Json::array({Json{{"id", 9},
                                          {"type_id", 4},
                                          {"write_bill_id", 1},
                                          {"code", "XS-1"},
                                          {"final_total", 100},
                                          {"cash_money", 0},
                                          {"write_money", 30}}});
    const Json answer = ok(bill);
    server.onJson("GET", QStringLiteral("bill/info"), answer);
    auto *form = openBill<MoneyBillForm>(14, {.billId = 800});
    waitLoaded(form, 800);
    ASSERT_TRUE(form);
    EXPECT_EVENTUALLY(form->gridCtrl2().rows().size() == 1u);
    shot(m_window.get(), QStringLiteral("money_bill_form_placed"));
    auto hidden = [](FormGridController &ctrl, const QString &field) {
        for (const DataColumnPtr &c : *ctrl.columns)
            if (c->field == field)
                return c->hide;
        return false;
    };
    EXPECT_TRUE(hidden(form->gridCtrl2(), kSelect));
    EXPECT_TRUE(hidden(form->gridCtrl2(), QStringLiteral("un_total")));
    EXPECT_TRUE(hidden(form->gridCtrl(), QStringLiteral("is_select")));
    EXPECT_FALSE(hidden(form->gridCtrl2(), kWriteMoney));
    EXPECT_EQ(part(form, "writeOffNeed"), nullptr);
    EXPECT_EQ(part(form, "writeOffAllocate"), nullptr);
    EXPECT_NE(part(form, "billPrintButton"), nullptr);
    EXPECT_NE(part(form, "billRollbackButton"), nullptr);
    EXPECT_EQ(part(form, "billPlaceButton"), nullptr);
    EXPECT_EQ(part(form, "billDraftButton"), nullptr);
}

// A chosen range asks for that range's open bills, whole days; an empty answer says so. Without
// a partner nothing is asked.
TEST_F(MoneyBillFormTest, AChosenRangeLoadsItsOpenBills)
{
    auto *bare = openBill<MoneyBillForm>(14);
    waitLoaded(bare, 0);
    ASSERT_TRUE(bare);
    QCoro::waitFor(bare->chooseRange(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), std::nullopt));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("report/account/bill")).isEmpty());
    ASSERT_FALSE(seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, QStringLiteral("请先选择客户"));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("无时段内待核销单据！")));

    MoneyBillForm *form = openNew();
    ASSERT_TRUE(form);
    answerOpenBills(Json::array({openRecord(1, 100, 0, "2026-01-20")}));
    QCoro::waitFor(form->chooseRange(QDateTime(QDate(2026, 1, 1), QTime(8, 0)), std::nullopt));
    QCoro::waitFor(form->chooseRange(std::nullopt, QDateTime(QDate(2026, 1, 31), QTime(8, 0))));
    const auto asked = server.requestsTo(QStringLiteral("report/account/bill"));
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[2].query.queryItemValue(QStringLiteral("start_time"), QUrl::FullyDecoded).left(19),
              QStringLiteral("2026-01-01 00:00:00"));
    EXPECT_EQ(asked[2].query.queryItemValue(QStringLiteral("end_time"), QUrl::FullyDecoded).left(19),
              QStringLiteral("2026-01-31 23:59:59"));
    EXPECT_EVENTUALLY_EQ(form->gridCtrl2().rows().size(), size_t(1));
    EXPECT_EQ(form->needTotal(), 100);
    EXPECT_EQ(form->startDate(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    EXPECT_EQ(form->endDate(), QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59)));
    EXPECT_EVENTUALLY(part<TwoDateSelector>(form, "writeOffRange") != nullptr);
}

// The money panel's handle keeps it between 200 and the body less 560.
TEST_F(MoneyBillFormTest, TheMoneyPanelResizesWithinItsLimits)
{
    MoneyBillForm *form = openNew();
    ASSERT_TRUE(form);
    QWidget *handle = part(form, "moneyPanelHandle");
    QWidget *body = part(form, "moneyBillBody");
    QWidget *panel = part(form, "moneyPanel");
    ASSERT_TRUE(handle && body && panel);
    EXPECT_EQ(panel->width(), 440);
    const QPointF local = handle->rect().center();
    QPointF global = handle->mapToGlobal(local);
    auto send = [&](QEvent::Type type, double dx, Qt::MouseButtons buttons) {
        global += QPointF(dx, 0);
        QMouseEvent e(type, handle->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
        QApplication::processEvents();
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    send(QEvent::MouseMove, -300, Qt::LeftButton);
    EXPECT_EQ(form->moneyPanelWidth(), 200);
    send(QEvent::MouseMove, 5000, Qt::LeftButton);
    EXPECT_EQ(form->moneyPanelWidth(), body->width() - 560);
    send(QEvent::MouseButtonRelease, 0, Qt::NoButton);
    EXPECT_EVENTUALLY_EQ(panel->width(), body->width() - 560);
}
