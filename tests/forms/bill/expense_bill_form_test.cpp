#include "forms/bill/bill_form_fixture.h"

#include "forms/bill/common/money_line_grid.h"
#include "model/bill/bill_subject.h"
#include "pages/base/subject/subject_info_page.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/mouse/mouse_resize_widget.h"

#include <gtest/gtest.h>

namespace {

const QString kMoney = QStringLiteral("money");
const QString kSelect = QStringLiteral("is_select");
const QString kName = QStringLiteral("name");

// A subject as the server lists it, with no amount; the form is left to start such a line at
// nothing.
Json subject(const char *code, const char *name)
{
    return Json{{"code", code}, {"name", name}};
}

// The settlement accounts, expense and income subjects of the firm, by parent code.
Json subjectList(const QString &parCode)
{
    Json list = Json::array();
    if (parCode == QStringLiteral("10"))
        list = Json::array({subject("1001", "现金"), subject("1002", "银行")});
    else if (parCode == QStringLiteral("6403"))
        list = Json::array({subject("640301", "房租"), subject("640302", "水电")});
    else if (parCode == QStringLiteral("6003"))
        list = Json::array({subject("600301", "利息")});
    // A parent code not named above gets a successful answer with an empty list, not an error.
    return Json{{"code", 0}, {"msg", "ok"}, {"data", Json{{"ls", list}}}};
}

// A missing row or cell gives -1, so it cannot be taken for an amount of 0.
double cellNumber(const DataRowPtr &row, const QString &field)
{
    const DataCell *cell = row ? row->cell(field) : nullptr;
    return cell ? DataColumnTypeDouble::toDouble(cell->value()) : -1;
}

// A missing row or cell also reads as false, so only a true result proves that the cell is there.
bool cellFlag(const DataRowPtr &row)
{
    const DataCell *cell = row ? row->cell(kSelect) : nullptr;
    return cell && cell->value().toBool();
}

} // namespace

// An expense or income bill in a tab of the work area, against a stand-in that knows the firm's
// accounts "现金" (1001) and "银行" (1002), the expense subjects "房租" (640301) and "水电"
// (640302) and the income subject "利息" (600301).
class ExpenseBillFormTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        addBillConfig(16);
        addModule(504, QStringLiteral("ExpenseBillForm"), Json{{"typeId", 16}});
        // The two status words, draft and then posting, are split by a comma. They go with the
        // statuses the save test expects: 0 from the draft button, 1 from the place button.
        Firm::billConfigList[15].statusName = QStringLiteral("存草稿,入账");
        Firm::billConfigList[16].statusName = QStringLiteral("存草稿,入账");
        Firm::data.modifyBill = true;
        // Grid layouts are stored by grid and type, for instance "expense_bill_form_1" and 15 give
        // "expense_bill_form_115". A layout left by an earlier run could alter the columns that
        // the tests read and tap.
        for (const qint64 type : {15, 16})
            for (const char *key : {"expense_bill_form_1", "expense_bill_form_2"})
                Prefs::getInstance().remove(QString::fromLatin1(key) + QString::number(type));
        server.on("GET", "base/subject/list", [](const StandinServer::Request &r) {
            return StandinServer::Reply::json(subjectList(r.query.queryItemValue(QStringLiteral("par_code"))));
        });
        server.onJson("POST", "bill/info", ok(Json{{"id", 700}, {"code", "FY-001"}}));
    }

    // A new bill of the type, its two grids filled.
    ExpenseBillForm *openNew(qint64 type = 15)
    {
        auto *form = openBill<ExpenseBillForm>(type);
        waitLoaded(form, 0);
        if (!form)
            return nullptr;
        waitRows(form->gridCtrl(), type == 16 ? 1 : 2);
        waitRows(form->gridCtrl2(), 2);
        return form;
    }

    // The count alone is not enough: a controller may still be setting up or loading, and the
    // tests reach for its rows and state right afterwards.
    static void waitRows(FormGridController &ctrl, size_t rows)
    {
        EXPECT_EVENTUALLY(ctrl.isInit && !ctrl.isLoading() && ctrl.rows().size() == rows);
        QApplication::processEvents();
    }

    // A shown cell and the part of the grid that draws it.
    static std::pair<DataBaseCell *, QWidget *> cellPart(FormGrid *grid, size_t rowIdx, const QString &field)
    {
        // A column can sit in the frozen part on the left or in the body, so both are searched.
        // The part is returned with the cell because the cell's rectangle is in the coordinates of
        // that part.
        for (DataGridStackName side : {DataGridStackName::LeftFrozenRows, DataGridStackName::BodyRows}) {
            auto *rows = static_cast<DataRowsPart *>(grid->grid()->part(side));
            DataBaseRow *r = rows ? rows->rowPart(int(rowIdx)) : nullptr;
            if (DataBaseCell *c = r ? r->cellByField(field) : nullptr)
                return {c, rows};
        }
        // Fails the test and still returns, with two null pointers that the caller has to check.
        ADD_FAILURE() << field.toStdString() << " of row " << rowIdx << " is not shown";
        return {nullptr, nullptr};
    }

    // A real press and release on the centre of a shown cell.
    void tapCell(FormGrid *grid, size_t rowIdx, const QString &field) const
    {
        const auto [cell, rows] = cellPart(grid, rowIdx, field);
        ASSERT_NE(cell, nullptr);
        // The press goes to the window and not to a widget, so Qt delivers it to whatever lies at
        // that point, as with a real mouse. The position must therefore be mapped from the grid
        // part to the window.
        const QPoint at = rows->mapTo(m_window.get(), cell->rect().center().toPoint());
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // Types an amount into a row's money cell; the editor stays open until the next tap.
    static void typeAmount(FormGridController &ctrl, size_t rowIdx, const QString &amount)
    {
        const auto rows = ctrl.rows();
        ASSERT_LT(rowIdx, rows.size());
        ctrl.setFocusCell(kMoney, rows[rowIdx]);
        QApplication::processEvents();
        // Focusing the cell may or may not open the editor; Return is pressed only if it did not.
        if (!ctrl.stateManager->editingState().isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(ctrl.stateManager->editingState().isEditing());
        QWidget *editor = QApplication::focusWidget();
        // Selecting all and deleting clears what the cell held, so the amount replaces the old
        // value and is not added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        // Each character is sent as a plain char key, so amounts must be ASCII, such as "100" or
        // "80".
        for (const QChar ch : amount)
            QTest::keyClick(editor, char(ch.unicode()));
        QApplication::processEvents();
    }

    // The titles a user can see, in column order: hidden columns and those without a title are
    // left out.
    static QStringList titles(const FormGridController &ctrl)
    {
        QStringList out;
        for (const DataColumnPtr &c : *ctrl.columns)
            if (c && !c->hide && !c->title.isEmpty())
                out << c->title;
        return out;
    }

    // Gives the buttons the form has in the fixed order of this list, so the result says nothing
    // about their place on the form.
    static QStringList buttonNames(const QWidget *form)
    {
        QStringList out;
        for (const char *name : {"billPrintButton", "billRollbackButton", "billDraftButton", "billPlaceButton"})
            if (part(form, name))
                out << QString::fromLatin1(name);
        return out;
    }

    // Ends a case: the dialogs and every tab go, and so do the forms.
    void closeOwnTabs()
    {
        // Dialogs are closed first, so that none is left open over a form that is about to go.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        while (tabs().count() > 0)
            tabs().removeAt(0);
        QApplication::processEvents();
        // processEvents() may leave objects given to deleteLater() alive. Sending the deferred
        // deletes by hand makes sure the forms are gone before the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The lookup names the path and no method; the tests that use it work on new bills, which are
    // not fetched from this path.
    QList<StandinServer::Request> saves() const { return server.requestsTo(QStringLiteral("bill/info")); }

    // The lines sent under "subject" as code and amount.
    static QList<std::pair<QString, double>> sentLines(const Json &body)
    {
        // Keeps the order of the request, as the caller compares that too. A missing code or
        // amount becomes "" or 0 and shows up as a difference.
        QList<std::pair<QString, double>> out;
        for (const Json &line : body.value("subject", Json::array()))
            out.append({QString::fromStdString(line.value("code", std::string())), line.value("money", 0.0)});
        return out;
    }
};

// Each type titles its grids with its own words and keeps their layouts under keys of its own.
TEST_F(ExpenseBillFormTest, TitlesAndLayoutKeysFollowTheType)
{
    // What differs between the types: the wording of both grids and of the refusal when no subject
    // has an amount.
    struct Case
    {
        qint64 type;
        QStringList subjectTitles;
        QStringList accountTitles;
        QString noAmount;
    };
    const Case cases[] = {
        {15,
         {"科目号", "费用科目名称", "金额", "备注"},
         {"图", "付款账户", "付款金额", "备注", "填充"},
         "没有录入任何费用的金额，无法保存"},
        {16,
         {"科目号", "收入科目名称", "金额", "备注"},
         {"图", "收款账户", "收款金额", "备注", "填充"},
         "没有录入任何收入的金额，无法保存"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto *form = openNew(c.type);
        ASSERT_TRUE(form);
        shot(m_window.get(), QStringLiteral("expense_bill_form_%1").arg(c.type));
        QStringList subjects = titles(form->gridCtrl());
        // The row number column is dropped and only the last titles are compared, four for the
        // subjects and five for the accounts, so columns in front of them do not matter.
        subjects.removeAll(QStringLiteral("序号"));
        EXPECT_EQ(subjects.mid(subjects.size() - 4), c.subjectTitles);
        const QStringList accounts = titles(form->gridCtrl2());
        EXPECT_EQ(accounts.mid(accounts.size() - 5), c.accountTitles);
        EXPECT_EQ(form->gridCtrl().saveConfigKey, QStringLiteral("expense_bill_form_1%1").arg(c.type));
        EXPECT_EQ(form->gridCtrl2().saveConfigKey, QStringLiteral("expense_bill_form_2%1").arg(c.type));
        // Without a saved bill there is nothing to change back, so the rollback button is not
        // among them.
        EXPECT_EQ(buttonNames(form), (QStringList{"billPrintButton", "billDraftButton", "billPlaceButton"}));
        seam->toasts.clear();
        // Placing an untouched bill is refused at once, which gives the message that names the
        // kind of subject.
        click(part(form, "billPlaceButton"));
        EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList{c.noAmount});
        closeOwnTabs();
    }
}

// What each save asks, refuses or sends, by partner, amounts and button.
TEST_F(ExpenseBillFormTest, SaveChecksTheSumsAgainstThePartner)
{
    // An empty amount means that nothing is typed into that grid. A case without a sent status
    // must not send any save; the other texts are compared exactly, and an empty one means that
    // the message must not appear.
    struct Case
    {
        const char *name;
        bool partner;
        const char *subjectAmount;
        const char *accountAmount;
        const char *button;
        std::optional<bool> answer; // the posting question's answer
        QString toast;
        QString tips;
        QString question;
        std::optional<qint64> sentStatus;
    };
    const QString unequal =
        QStringLiteral("合计【费用 金额】和合计【付款 "
                       "金额】不相等，不能入账！\n\n如果该笔费用针对往来单位的，作为欠款挂应收账，请选择往来单位。");
    // A missing subject amount is refused first, even with a partner. Without a partner the two
    // sums must be equal, for a draft too. With one, 100 against 80 is accepted, and when posting
    // the question names the partner who takes the difference. A draft is saved without a
    // question.
    const Case cases[] = {
        {"NoSubjectAmount", true, "", "80", "billDraftButton", {}, "没有录入任何费用的金额，无法保存", {}, {}, {}},
        {"NoPartnerUnequal", false, "100", "80", "billDraftButton", {}, {}, unequal, {}, {}},
        {"NoPartnerUnequalPost", false, "100", "80", "billPlaceButton", {}, {}, unequal, {}, {}},
        {"PartnerDraftAsksNothing", true, "100", "80", "billDraftButton", {}, {}, {}, {}, 0},
        {"PartnerPostNamesThePartner",
         true,
         "100",
         "80",
         "billPlaceButton",
         true,
         {},
         {},
         "入账后，将更新财务收支信息，差额将计入【供应商乙】往来账款，\n\n确认入账吗?",
         1},
        {"PartnerNoAccountMoneySaves", true, "100", "", "billDraftButton", {}, {}, {}, {}, 0},
        {"EqualPostAsksTheShortQuestion",
         false,
         "100",
         "100",
         "billPlaceButton",
         true,
         {},
         {},
         "入账后，将更新财务收支信息\n\n确认入账吗?",
         1},
        {"PostAnsweredNo",
         false,
         "100",
         "100",
         "billPlaceButton",
         false,
         {},
         {},
         "入账后，将更新财务收支信息\n\n确认入账吗?",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        seam->toasts.clear();
        seam->tips.clear();
        seam->confirms.clear();
        auto *form = openNew();
        ASSERT_TRUE(form);
        if (c.partner) {
            form->bm().customer.id = 5;
            form->bm().customer.name = QStringLiteral("供应商乙");
        }
        // Tests the first character, so an empty string skips the typing. Amounts go to subject
        // 640301 in row 0 and to account 1002 in row 1, the codes expected in the request below.
        if (*c.subjectAmount)
            typeAmount(form->gridCtrl(), 0, QString::fromLatin1(c.subjectAmount));
        if (*c.accountAmount)
            typeAmount(form->gridCtrl2(), 1, QString::fromLatin1(c.accountAmount));
        // The answer has to be ready before the click, since the click is what brings up the
        // question.
        if (c.answer)
            seam->answerConfirm(*c.answer);
        click(part(form, c.button));

        if (c.sentStatus) {
            EXPECT_EVENTUALLY_EQ(saves().size(), 1);
        } else {
            // A case that sends nothing still has to show a message or question. Waiting for that,
            // and then running events once more, gives a wrongly started save the chance to appear
            // before the count is taken.
            EXPECT_EVENTUALLY(!seam->toasts.isEmpty() || !seam->tips.isEmpty() || !seam->confirms.isEmpty());
            QApplication::processEvents();
            EXPECT_EQ(saves().size(), 0);
        }
        // Only the first toast is compared, so later ones do not matter; but where none is
        // expected, a single toast makes the two lists differ.
        EXPECT_EQ(toastTexts().mid(0, 1), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
        EXPECT_EQ(seam->tips, c.tips.isEmpty() ? QStringList{} : QStringList{c.tips});
        EXPECT_EQ(seam->confirms, c.question.isEmpty() ? QStringList{} : QStringList{c.question});
        // The second condition keeps first() from being called on an empty list when the wait
        // above has failed.
        if (c.sentStatus && !saves().isEmpty()) {
            const Json body = saves().first().bodyJson();
            EXPECT_EQ(body.value("status", -1), *c.sentStatus);
            EXPECT_EQ(body.value("expenses_money", -1.0), 100);
            const double account = *c.accountAmount ? QString::fromLatin1(c.accountAmount).toDouble() : 0;
            EXPECT_EQ(body.value("cash_money", -1.0), account);
            QList<std::pair<QString, double>> lines;
            // Account lines come before subject lines in the request, and an account with no
            // amount is left out. With 100 and 80 the lines are 1002 with 80, then 640301 with
            // 100.
            if (account != 0)
                lines.append({"1002", account});
            lines.append({"640301", 100});
            EXPECT_EQ(sentLines(body), lines) << "only lines with an amount are sent";
        }
        // Closing the tab destroys the form, so the save under way is allowed to end first.
        EXPECT_EVENTUALLY(!form->saving());
        closeOwnTabs();
    }
}

// On a new bill the fill reads the total as last recomputed: typing leaves it at 0, so the first
// tap changes nothing but recomputes it; the second puts the rest on the line, the third takes it
// off again.
TEST_F(ExpenseBillFormTest, FillPutsTheRestOfTheLastRecomputedTotal)
{
    auto *form = openNew();
    ASSERT_TRUE(form);
    // The amount stays in an open editor, yet the sum of the expenses already counts it. Only
    // finalTotal lags behind, and the fill works from that.
    typeAmount(form->gridCtrl(), 0, QStringLiteral("100"));
    EXPECT_EQ(form->bm().expenses().sumMoney, 100);
    EXPECT_EQ(form->bm().finalTotal, 0) << "an amount typed does not recompute the totals";

    struct Step
    {
        double line;
        bool selected;
    };
    // First tap: the total is still 0, so the line stays at 0 and unselected, and the total
    // becomes 100. Second: 100 less the 0 already on the accounts puts 100 on the line. Third: the
    // line is selected, so it goes back to 0.
    const Step steps[] = {{0, false}, {100, true}, {0, false}};
    for (const Step &s : steps) {
        tapCell(form->accountGrid(), 0, kSelect);
        EXPECT_EQ(form->bm().finalTotal, 100) << "every tap recomputes the totals";
        const SubjectItem &cash = *form->bm().cash().itemList[0];
        EXPECT_EQ(cash.money, s.line);
        EXPECT_EQ(cash.isSelect, s.selected);
        EXPECT_EQ(form->bm().cash().sumMoney, s.line);
        // The rows are fetched again after each tap, so the check sees what the grid holds now and
        // not a row it may have replaced.
        const DataRowPtr row = form->gridCtrl2().rows()[0];
        EXPECT_EQ(cellNumber(row, kMoney), s.line) << "the row shows the line";
        EXPECT_EQ(cellFlag(row), s.selected);
    }
    EXPECT_EQ(form->bm().expenses().itemList[0]->money, 100) << "the subject line kept what was typed";
}

// A placed bill shows read-only grids, ignores fill taps and offers print and change to draft;
// the change asks, rolls the bill back and hands over as a saved bill opened from elsewhere.
TEST_F(ExpenseBillFormTest, PlacedBillChangesBackToDraft)
{
    Json bill = savedBill(810, "FY-810", 15, 1);
    // The saved bill keeps expense and account lines in one list. The form has to sort them into
    // its two groups by code: 640302 to the expenses, 1001 to the accounts.
    bill["data"]["subject"] = Json::array({Json{{"code", "640302"}, {"name", "水电"}, {"money", 60}, {"type", 0}},
                                           Json{{"code", "1001"}, {"name", "现金"}, {"money", 60}, {"type", 0}}});
    server.onJson("GET", "bill/info", bill);
    server.onJson("POST", "bill/rollback", ok());
    // Starts at a value other than the expected 1, so the wait below can only end when the
    // callback has run.
    int savedCode = -1;
    QObject opener;
    auto *form = openBill<ExpenseBillForm>(
        15, GoBillFormArgs{.billId = 810, .onSavedBill = OnSavedBill(&opener, [&](int code) { savedCode = code; })});
    waitLoaded(form, 810);
    ASSERT_TRUE(form);
    // Two rows although the bill has one account line: the accounts it does not use are listed as
    // well, with an amount of 0.
    waitRows(form->gridCtrl2(), 2);
    shot(m_window.get(), QStringLiteral("expense_bill_form_placed"));

    EXPECT_EQ(buttonNames(form), (QStringList{"billPrintButton", "billRollbackButton"}));
    // In this mode the cells can be selected but not edited, which is what makes both grids
    // read-only.
    EXPECT_EQ(form->gridCtrl().stateManager->gridState().mode(), DataGridMode::Select);
    EXPECT_EQ(form->gridCtrl2().stateManager->gridState().mode(), DataGridMode::Select);
    EXPECT_EQ(form->bm().expenses().findItem(QStringLiteral("640302"))->money, 60);
    // Row 1 is account 1002, which the bill left unused, so an effect of the tap would show as an
    // amount other than 0.
    tapCell(form->accountGrid(), 1, kSelect);
    EXPECT_EQ(form->bm().cash().findItem(QStringLiteral("1002"))->money, 0)
        << "a fill tap on a placed bill does nothing";
    // The saved line carries no selection flag of its own; account 1001 comes up selected with its
    // amount of 60.
    EXPECT_TRUE(cellFlag(form->gridCtrl2().rows()[0])) << "a saved account line is selected";

    // Refused first: the question must appear, but no rollback may be sent. The same button then
    // has to work again for the confirmed run.
    seam->answerConfirm(false);
    click(part(form, "billRollbackButton"));
    EXPECT_EVENTUALLY_EQ(seam->confirms, QStringList{"改为草稿后\n收支账务将进行还原!\n确认进行处理吗？"});
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/rollback")).size(), 0);

    seam->answerConfirm(true);
    click(part(form, "billRollbackButton"));
    EXPECT_EVENTUALLY_EQ(savedCode, 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/rollback")).size(), 1);
    EXPECT_EQ(tabs().count(), 0) << "the tab closed";
}

// Dragging the handle resizes the subject grid, never below 200 nor past the body less 200.
TEST_F(ExpenseBillFormTest, DragKeepsBothGridsWide)
{
    auto *form = openNew();
    ASSERT_TRUE(form);
    MouseResizeWidget *handle = form->resizeHandle();
    ASSERT_TRUE(handle);
    // The handle's parent is the body that both grids share, so the upper limit follows the real
    // width of the window.
    const double body = handle->parentWidget()->width();
    struct Drag
    {
        int dx;
        double width;
    };
    // The drags build on each other. The first ends at 560, so the grid starts at 460. The second
    // would go below zero and stops at 200, and the third counts from that 200, giving 250. The
    // last stops 200 short of the body's width, which leaves room for the account grid.
    const Drag drags[] = {{100, 560}, {-1000, 200}, {50, 250}, {3000, body - 200}};
    for (const Drag &d : drags) {
        SCOPED_TRACE(d.dx);
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // The event says that no button changes while the left one is held down, which is how a
        // drag differs from a plain move. The whole distance is covered in one jump, so the limits
        // must hold for a single large step.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(d.dx, 0)),
                         handle->mapToGlobal(QPointF(start + QPoint(d.dx, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(d.dx, 0));
        QApplication::processEvents();
        EXPECT_EQ(form->subjectGridWidth(), d.width);
        EXPECT_EQ(form->subjectGrid()->width(), int(d.width));
    }
}

// A subject or account made in the subject editor from a grid's add button joins its group and
// its grid with no amount; an income bill makes income subjects.
TEST_F(ExpenseBillFormTest, AddButtonsMakeSubjectsOfTheirKind)
{
    // The subject editor opens as a page of the navigator, and the test looks for it on top there,
    // so the work area has to be in that navigator too.
    placeWorkAreaInNavigator();
    struct Case
    {
        qint64 type;
        bool account;
        const char *parCode;
        const char *code;
    };
    // The parent code tells the server what kind of subject is made: 6003 for income, 6403 for
    // expenses and 10 for accounts. The other code is the one the server hands out for the new
    // subject.
    const Case cases[] = {{16, false, "6003", "600309"}, {15, false, "6403", "640309"}, {15, true, "10", "1009"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parCode);
        server.onJson("POST", "base/subject/list", ok(Json{{"code", c.code}}));
        auto *form = openNew(c.type);
        ASSERT_TRUE(form);
        FormGridController &ctrl = c.account ? form->gridCtrl2() : form->gridCtrl();
        const BillSubject &group = c.account ? form->bm().cash() : form->bm().expenses();
        // Size and sum are taken before the click, so the checks below show one more row and an
        // unchanged sum.
        const size_t before = ctrl.rows().size();
        const double sum = group.sumMoney;
        ExIconButton *add = nullptr;
        // The grid may hold several icon buttons; the one wanted is told by its tooltip and must
        // be visible. If none is found, click() reports the null pointer.
        for (auto *b : (c.account ? form->accountGrid() : form->subjectGrid())->findChildren<ExIconButton *>())
            if (b->params().tooltip == QStringLiteral("添加") && b->isVisible())
                add = b;
        click(add);
        SubjectInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<SubjectInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY(page->nameField() != nullptr);
        QWidget *field = page->nameField()->field();
        field->setFocus();
        // The character is not ASCII and has no key of its own, so it is sent as the text of a key
        // event. Alt+S then saves the page.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("新"), Qt::NoModifier);
        QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
        // The row appears only after the server has answered with the new code, so this wait must
        // come before the checks on the request, the group and the last row.
        EXPECT_EVENTUALLY(ctrl.rows().size() == before + 1);
        EXPECT_EQ(server.requestsTo("base/subject/list").last().bodyJson()["par_code"], c.parCode);
        EXPECT_EQ(group.itemList.last()->code, QString::fromLatin1(c.code));
        EXPECT_EQ(group.sumMoney, sum);
        EXPECT_EQ(MoneyLineGrid::rowCode(*ctrl.rows().back()), QString::fromLatin1(c.code));
        closeOwnTabs();
    }
}
