#include "forms/bill/bill_form_fixture.h"

#include "model/bill/bill_subject.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/text/super_rich_text.h"

#include <QScrollArea>

namespace {

// One entry of the "base/subject/account" answer. `total` is what the form shows as the row's
// balance: 1000 for 银行 turns up as 1000 in the "balance" cell once it is picked.
Json account(const char *code, const char *name, qint64 shopId, const char *shopName, double total)
{
    return Json{{"code", code}, {"name", name}, {"sys", false}, {"total", total}, {"shop_id", shopId}, {"shop_name", shopName}};
}

// A null row, an unknown field and an invalid or null value all come back as an empty string, so
// callers can test a row's emptiness without checking for each of these first.
QString cellText(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell && cell->value().isValid() && !cell->value().isNull() ? cell->value().toString() : QString();
}

// Goes through the text, so a cell that is empty or does not hold a number reads as 0.
double cellNumber(const DataRowPtr &row, const char *field)
{
    return cellText(row, field).toDouble();
}

// Rich texts come first, then labels, and empty ones are joined too. Callers therefore look for a
// fragment with contains(); a comparison with the whole string holds only for a widget that has a
// single text in it.
QString dialogText(const QWidget *dialog)
{
    QStringList texts;
    if (!dialog)
        return QStringLiteral("<no dialog>");
    for (const SuperRichText *rich : dialog->findChildren<SuperRichText *>())
        texts << rich->text();
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u'|');
}

// The account lines of the last bill sent: (institution, code) -> amount.
QMap<std::pair<qint64, QString>, double> sentLines(const StandinServer &server)
{
    // The institution is part of the key because the same code occurs under several: 1001 belongs
    // to both 总店 and 分店. Two sent lines with the same pair would collapse into the later one.
    QMap<std::pair<qint64, QString>, double> lines;
    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    // Nothing sent and a body without "subject" both give an empty map, so a comparison with the
    // expected lines fails plainly instead of crashing on last().
    if (sent.isEmpty())
        return lines;
    const Json body = sent.last().bodyJson();
    if (!body.contains("subject"))
        return lines;
    // A "link_id" that is not a number is filed under -1, which matches neither institution of the
    // test data.
    for (const Json &line : body["subject"])
        lines.insert({line["link_id"].is_number() ? line["link_id"].get<qint64>() : -1,
                      QString::fromStdString(line["code"].get<std::string>())},
                     line["money"].get<double>());
    return lines;
}

} // namespace

class AccountBillFormTest : public BillFormFixture
{
protected:
    // The base must run first: it creates the firm and the window and registers empty answers for
    // the same two lists, which the answers below then replace.
    void SetUp() override
    {
        BillFormFixture::SetUp();
        // The base registers types 4, 9, 13, 15 and 17; the transfer type 18 needs its own
        // settings and module here before a form of it can be opened.
        addBillConfig(18);
        addModule(504, QStringLiteral("AccountBillForm"), Json{{"typeId", 18}});
        // Code 1001 exists in both institutions with different totals, 320 and 50. The tests on
        // moving a row depend on that: the code can stay while the balance changes.
        server.onJson("GET", "base/subject/account",
                      ok(Json::array({account("1001", "现金", 1, "总店", 320), account("1002", "银行", 1, "总店", 1000),
                                      account("1001", "现金", 2, "分店", 50)})));
        server.onJson("GET", "base/shop/list",
                      ok(Json::array({Json{{"id", 1}, {"name", "总店"}}, Json{{"id", 2}, {"name", "分店"}}})));
    }

    // Opens a new bill (id 0) and returns once the grid holds its single entry row. The result is
    // null if the selected tab is not an account form, so tests assert on it first.
    AccountBillForm *open(qint64 type)
    {
        auto *form = openBill<AccountBillForm>(type);
        waitLoaded(form, 0);
        // The assertion inside waitLoaded() leaves that function alone, so a null form still gets
        // here and must not be dereferenced.
        if (form)
            EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(1));
        return form;
    }

    // The pick button of a row's institution cell (shop) or account cell.
    static AccountPickButton *pickButton(AccountBillForm *form, size_t rowIndex, bool shop)
    {
        const auto rows = form->gridCtrl().rows();
        if (rowIndex >= rows.size())
            return nullptr;
        const QString tip = shop ? QStringLiteral("打开窗口，选择机构") : QStringLiteral("打开窗口，选择账户");
        // Matched by the row object and not by position, since the order of the found children
        // need not be that of the rows. The tooltip tells the row's two buttons apart.
        for (auto *host : form->findChildren<AccountPickButton *>())
            if (host->row() == rows[rowIndex] && host->button()->toolTip() == tip)
                return host;
        return nullptr;
    }

    // A closed route is skipped even while it is still listed, so the picker just left is not
    // mistaken for the next one.
    DialogRoute *openDialog() const
    {
        for (auto *route : DialogRoute::openRoutes())
            if (!route->isClosed())
                return route;
        return nullptr;
    }

    // Presses item `index` of the picker now open; its title must be `title`.
    void choose(const char *itemName, int index, const QString &title)
    {
        // Waits for the items and not just for the dialog, as a picker may be open before its list
        // is filled.
        EXPECT_EVENTUALLY(openDialog() && !openDialog()->findChildren<QWidget *>(QString::fromLatin1(itemName)).isEmpty());
        DialogRoute *route = openDialog();
        // A failed assertion ends this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(route);
        EXPECT_TRUE(dialogText(route).contains(title)) << dialogText(route).toStdString();
        const auto items = route->findChildren<QWidget *>(QString::fromLatin1(itemName));
        ASSERT_LT(index, items.size());
        click(items[index]);
        // The dialog must be gone before the helper returns, or a following choose() could work on
        // this picker instead of the next.
        EXPECT_EVENTUALLY(!openDialog());
        QApplication::processEvents(); // the picker's caller goes on
    }

    // Institution `shop` (index in the list) and then account `acnt` (index among the institution's)
    // on a row, through the pick buttons and the two pickers.
    void pickRow(AccountBillForm *form, size_t rowIndex, int shop, int acnt)
    {
        // One press on the institution button is enough for both choices: picking an institution
        // opens the account picker by itself.
        AccountPickButton *host = pickButton(form, rowIndex, true);
        ASSERT_TRUE(host);
        click(host->button());
        choose("accountShopItem", shop, QStringLiteral("选择机构"));
        // A negative `acnt` is for a row whose account code also exists in the new institution.
        // The form then keeps the code and no second picker appears to be answered.
        if (acnt >= 0)
            choose("accountItem", acnt, QStringLiteral("账户"));
        QApplication::processEvents();
    }

    // Types text into a row's cell with real keys and ends with Enter.
    static void type(AccountBillForm *form, size_t rowIndex, const char *field, const QString &text)
    {
        FormGridController &ctrl = form->gridCtrl();
        // A picked account leaves the grid editing the cell after its name: Escape ends that.
        if (ctrl.stateManager->editingState().isEditing() && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        // The row is looked up after the events above have run, so that what the ended edit did to
        // the grid is already in place.
        ctrl.setFocusCell(QString::fromLatin1(field), ctrl.rows().at(rowIndex));
        QApplication::processEvents();
        // Enter starts the edit where moving to the cell has not already done so. Sent to a cell
        // already in edit, it would end the edit instead.
        if (!ctrl.stateManager->editingState().isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // The editor is whatever holds the focus after the events have run; taken earlier, it
        // could still be the grid.
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        // Selects the old content so that the typed text replaces it; otherwise "500" would be
        // added to the digits already there.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }

    static size_t currentRow(AccountBillForm *form)
    {
        // Without a current row the -1 turns into the largest size_t, which equals no real index,
        // so a comparison with row 0 fails as it should.
        return size_t(form->gridCtrl().stateManager->cellState().currentRowIdx().value_or(-1));
    }

    // Registers the answer just before the press and echoes the form's own type, so it serves
    // types 17 and 18 alike. Tests whose bill is refused use it too: the answer then goes unused,
    // and they check that no request was made.
    void saveDraft(AccountBillForm *form)
    {
        server.onJson("POST", "bill/info",
                      ok(Json{{"id", 901}, {"code", "ZH-9"}, {"type_id", form->bm().typeId}, {"summary", ""}, {"settle", 0}, {"warns", ""}}));
        click(part(form, "billSaveButton"));
        QApplication::processEvents();
    }

    // A click on a cell as the window system delivers it.
    void clickCell(AccountBillForm *form, int rowIdx, const QString &field)
    {
        QPoint found;
        const auto find = [&] {
            // Frozen columns are drawn in parts of their own, so the cell is looked for in the
            // scrolling rows and in both frozen sides.
            for (DataGridStackName name :
                 {DataGridStackName::BodyRows, DataGridStackName::LeftFrozenRows, DataGridStackName::RightFrozenRows}) {
                auto *rows = dynamic_cast<DataRowsPart *>(form->accountGrid()->grid()->part(name));
                DataBaseRow *r = rows ? rows->rowPart(rowIdx) : nullptr;
                if (DataBaseCell *c = r ? r->cellByField(field) : nullptr) {
                    // The press goes to the window, so the cell's centre is converted from the
                    // rows part to window coordinates.
                    found = rows->mapTo(m_window.get(), c->rect().center().toPoint());
                    return true;
                }
            }
            return false;
        };
        // find() also stores the point in `found`, so it has to succeed before the press. It is
        // repeated because the row's cells may not be laid out yet.
        EXPECT_EVENTUALLY(find()) << "no cell " << field.toStdString() << " in row " << rowIdx;
        // Sent to the window handle and not to a widget, so Qt itself decides which widget lies
        // under the point.
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, found);
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, found);
        QApplication::processEvents();
    }

    // Looks in the model and not in the grid, by institution and code together. The pointer
    // belongs to the bill's item list: ask again after anything that may remove or re-key a line.
    static SubjectItem *line(AccountBillForm *form, qint64 shop, const char *code)
    {
        for (const auto &item : form->bm().account().itemList)
            if (item->linkId == shop && item->code == QString::fromLatin1(code))
                return item.get();
        return nullptr;
    }
};

TEST_F(AccountBillFormTest, OpensWithTheFirstPagesAndPicksInstitutionThenAccount)
{
    AccountBillForm *form = open(17);
    ASSERT_TRUE(form);
    const auto accounts = server.requestsTo(QStringLiteral("base/subject/account"));
    // Opening the form asks for the first page of accounts once, before any picker is shown.
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0].query.queryItemValue(QStringLiteral("par_code")), "10");
    EXPECT_EQ(accounts[0].query.queryItemValue(QStringLiteral("page")), "1");
    EXPECT_EQ(accounts[0].query.queryItemValue(QStringLiteral("page_size")), "40");
    const auto shops = server.requestsTo(QStringLiteral("base/shop/list"));
    ASSERT_EQ(shops.size(), 1);
    EXPECT_EQ(shops[0].query.queryItemValue(QStringLiteral("page_size")), "40");
    EXPECT_EQ(form->gridCtrl().saveConfigKey, "account_bill_form_17");

    // Goes through the two pickers step by step instead of calling pickRow(), so that each can be
    // pictured while it is open.
    click(pickButton(form, 0, true)->button());
    EXPECT_EVENTUALLY(openDialog());
    shot(m_window.get(), QStringLiteral("account_shop_picker"));
    choose("accountShopItem", 0, QStringLiteral("选择机构"));
    EXPECT_EVENTUALLY(openDialog());
    shot(m_window.get(), QStringLiteral("account_account_picker"));
    // Index 1 counts among the accounts of 总店, which makes it 1002 银行; the title must name the
    // institution picked a moment ago.
    choose("accountItem", 1, QStringLiteral("选择【总店】账户"));
    const auto rows = form->gridCtrl().rows();
    ASSERT_EQ(rows.size(), size_t(2)) << "the institution set on the entry row brings the next one";
    EXPECT_EQ(cellText(rows[0], "shop_name"), "总店");
    EXPECT_EQ(cellText(rows[0], "name"), "银行");
    EXPECT_EQ(cellText(rows[0], "code"), "1002");
    EXPECT_EQ(cellNumber(rows[0], "balance"), 1000);
    EXPECT_TRUE(cellText(rows[1], "code").isEmpty());
    ASSERT_TRUE(line(form, 1, "1002"));
    EXPECT_EQ(line(form, 1, "1002")->name, "银行");
    shot(m_window.get(), QStringLiteral("account_bill_17"));
}

TEST_F(AccountBillFormTest, NewBalanceAndAmountFollowEachOther)
{
    AccountBillForm *form = open(17);
    ASSERT_TRUE(form);
    pickRow(form, 0, 0, 0); // 现金 of 总店, balance 320
    // The amount is the new balance less the current one: 500 - 320 = 180.
    type(form, 0, "new_balance", QStringLiteral("500"));
    auto row = form->gridCtrl().rows().at(0);
    EXPECT_EQ(cellNumber(row, "money"), 180);
    EXPECT_EQ(line(form, 1, "1001")->money, 180);

    DataColumnPtr money;
    for (const DataColumnPtr &c : *form->gridCtrl().columns)
        if (c->field == QStringLiteral("money"))
            money = c;
    ASSERT_TRUE(money && money->renderer);
    // The renderer is called directly with the row's cell, which shows the sign, colour and weight
    // without reading pixels.
    DataCellView view = money->renderer({money.get(), 0, row.get(), row->cell(QStringLiteral("money"))});
    EXPECT_EQ(view.text, "+180");
    EXPECT_EQ(view.color, QColor::fromRgba(0xFFFB7135));
    EXPECT_TRUE(view.bold);

    // The other direction: an amount of -20 on a balance of 320 makes the new balance 300. The
    // colour changes with the sign as well.
    type(form, 0, "money", QStringLiteral("-20"));
    row = form->gridCtrl().rows().at(0);
    EXPECT_EQ(cellNumber(row, "new_balance"), 300);
    EXPECT_EQ(line(form, 1, "1001")->money, -20);
    EXPECT_EQ(form->bm().account().sumMoney, -20);
    view = money->renderer({money.get(), 0, row.get(), row->cell(QStringLiteral("money"))});
    EXPECT_EQ(view.color, QColor::fromRgba(0xFF59B21E));
}

TEST_F(AccountBillFormTest, ARepeatedPairIsRefusedAndTheEarlierRowIsMadeCurrent)
{
    AccountBillForm *form = open(17);
    ASSERT_TRUE(form);
    pickRow(form, 0, 0, 0);
    pickRow(form, 1, 0, 1);
    // The same pair as row 0. The institution is accepted and brings a further entry row; the
    // account is what gets refused.
    pickRow(form, 2, 0, 0);
    EXPECT_EVENTUALLY(openDialog());
    EXPECT_TRUE(dialogText(openDialog()).contains(
        QStringLiteral("本行选择的机构账户与前面【第1行】存在重复的情况!不能添加")))
        << dialogText(openDialog()).toStdString();
    // The message counts rows from 1 and the grid from 0, so 第1行 is index 0.
    EXPECT_EQ(currentRow(form), size_t(0));
    shot(m_window.get(), QStringLiteral("account_repeat"));
    const auto rows = form->gridCtrl().rows();
    // Two complete rows, the refused one with its institution alone, and the entry row. The model
    // holds lines just for the first two.
    ASSERT_EQ(rows.size(), size_t(4));
    EXPECT_TRUE(cellText(rows[2], "code").isEmpty()) << "row 3 keeps no account";
    EXPECT_EQ(form->bm().account().itemList.size(), 2);
}

TEST_F(AccountBillFormTest, AZeroAmountStopsTheSaveAtItsCell)
{
    AccountBillForm *form = open(17);
    ASSERT_TRUE(form);
    pickRow(form, 0, 0, 0);
    // Clears earlier notices so that the list below holds nothing but what the save brings up.
    ToastHost::dismissAll();
    click(part(form, "billSaveButton"));
    QStringList toasts;
    // Read straight after the press without waiting: the amount check has to answer within the
    // click itself.
    for (const QWidget *toast : ToastHost::toasts())
        toasts << ToastHost::messageOf(toast);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("金额不能为0，请输入或删除")});
    EXPECT_EQ(currentRow(form), size_t(0));
    // The refusal also moves the cursor to the amount cell of the offending row, ready for typing.
    const DataColumnPtr column = form->gridCtrl().stateManager->cellState().currentColumn();
    ASSERT_TRUE(column);
    EXPECT_EQ(column->field, "money");
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());
}

struct TransferCase
{
    const char *name;
    // The amounts as typed, one for each row. An empty `third` means the bill has two rows.
    QString first, second, third;
    QString word; // empty: the bill is sent
};

class AccountTransferTest : public AccountBillFormTest, public ::testing::WithParamInterface<TransferCase>
{
};

// Rows 0 and 1 are the two accounts of 总店. Each case then either reaches the server or stops at a
// dialog that names the missing side.
TEST_P(AccountTransferTest, AmountsMustSumToZero)
{
    const TransferCase &c = GetParam();
    AccountBillForm *form = open(18);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->gridCtrl().saveConfigKey, "account_bill_form_18");
    pickRow(form, 0, 0, 0);
    pickRow(form, 1, 0, 1);
    type(form, 0, "money", c.first);
    type(form, 1, "money", c.second);
    if (!c.third.isEmpty()) {
        // Institution 1 with its account 0 is 1001 of 分店: the same code as row 0 but another pair,
        // so it is not refused as a repeat.
        pickRow(form, 2, 1, 0);
        type(form, 2, "money", c.third);
    }
    shot(m_window.get(), QStringLiteral("account_bill_18"));
    saveDraft(form);
    if (c.word.isEmpty()) {
        EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
        return;
    }
    EXPECT_EVENTUALLY(openDialog());
    EXPECT_TRUE(dialogText(openDialog())
                    .contains(QStringLiteral("转款单要求转入转出金额合计为零！请添加%1账户或金额。").arg(c.word)))
        << dialogText(openDialog()).toStdString();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sums, AccountTransferTest,
                         ::testing::Values(TransferCase{"MoreIn", "100", "-60", "", "转出"},
                                           TransferCase{"MoreOut", "60", "-100", "", "转入"},
                                           TransferCase{"CentsBalance", "10.10", "20.20", "-30.30", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AccountBillFormTest, AnotherAccountOnARowTakesItsFormerLineAway)
{
    AccountBillForm *form = open(17);
    ASSERT_TRUE(form);
    pickRow(form, 0, 0, 0);
    type(form, 0, "money", QStringLiteral("100"));
    // Uses the account button, so the institution stays and the account picker opens at once.
    click(pickButton(form, 0, false)->button());
    choose("accountItem", 1, QStringLiteral("选择【总店】账户"));
    const auto row = form->gridCtrl().rows().at(0);
    EXPECT_EVENTUALLY_EQ(cellText(row, "code"), QStringLiteral("1002"));
    // The 100 was meant for the former account and must not pass to the new one.
    EXPECT_EQ(cellNumber(row, "money"), 0) << "the row is cleared";
    type(form, 0, "money", QStringLiteral("40"));
    saveDraft(form);
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    const auto sent = sentLines(server);
    // Compares the whole map, so a leftover line for 1001 fails the test just as a wrong amount
    // would.
    EXPECT_EQ(sent, (QMap<std::pair<qint64, QString>, double>{{{1, QStringLiteral("1002")}, 40}}));
}

struct MoveCase
{
    const char *name;
    qint64 type;
    double movedAmount; // of the row and its line after the move
};

class AccountMoveTest : public AccountBillFormTest, public ::testing::WithParamInterface<MoveCase>
{
};

// A row that changes its institution but keeps its code must move its model line to the new pair,
// without leaving the old one behind or creating a second.
TEST_P(AccountMoveTest, AnotherInstitutionReKeysTheRowsLine)
{
    const MoveCase &c = GetParam();
    AccountBillForm *form = open(c.type);
    ASSERT_TRUE(form);
    pickRow(form, 0, 0, 0); // (总店, 1001), balance 320
    pickRow(form, 1, 0, 1); // (总店, 1002)
    // The second row is there so that the save goes through: type 17 refuses a zero amount, hence
    // the 5, and type 18 needs the -100 to balance the 100.
    if (c.type == 17) {
        type(form, 0, "new_balance", QStringLiteral("420"));
        type(form, 1, "money", QStringLiteral("5"));
    } else {
        type(form, 0, "money", QStringLiteral("100"));
        type(form, 1, "money", QStringLiteral("-100"));
    }
    pickRow(form, 0, 1, -1); // to 分店, which has 1001 with balance 50
    const auto row = form->gridCtrl().rows().at(0);
    EXPECT_EQ(cellText(row, "shop_name"), "分店");
    EXPECT_EQ(cellNumber(row, "balance"), 50);
    EXPECT_EQ(cellNumber(row, "money"), c.movedAmount);
    // The old pair must be gone from the model, not just from the grid; otherwise the save would
    // send both.
    EXPECT_FALSE(line(form, 1, "1001"));
    ASSERT_TRUE(line(form, 2, "1001"));
    EXPECT_EQ(line(form, 2, "1001")->money, c.movedAmount);
    EXPECT_EQ(line(form, 2, "1001")->shopName, "分店");

    saveDraft(form);
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    const auto sent = sentLines(server);
    EXPECT_EQ(sent.value({2, QStringLiteral("1001")}), c.movedAmount);
    EXPECT_FALSE(sent.contains({1, QStringLiteral("1001")}));
}

// Type 17 holds on to the typed new balance, so the amount is worked out again from the other
// balance: 420 - 50 = 370. Type 18 has no such target and keeps its 100, which also keeps the
// bill's sum at zero.
INSTANTIATE_TEST_SUITE_P(Types, AccountMoveTest,
                         ::testing::Values(MoveCase{"ChangeKeepsTheNewBalance", 17, 370},
                                           MoveCase{"TransferKeepsTheAmount", 18, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AccountBillFormTest, APlacedBillIsReadOnlyAndShowsEveryLineOnce)
{
    Json lines = Json::array();
    // Codes run from 1010 to 1054 without a repeat, so 45 lines must give exactly 45 rows.
    for (int i = 0; i < 45; ++i)
        lines.push_back(Json{{"code", QStringLiteral("10%1").arg(i + 10).toStdString()}, {"name", "账户"},
                             {"money", i + 1}, {"link_id", 1}, {"type", 0}});
    // Status 1 is the second of the type's two states, 已审核; a draft has 0.
    Json bill = savedBill(900, "ZH-001", 17, 1);
    bill["data"]["subject"] = lines;
    server.onJson("GET", "bill/info", bill);
    QList<int> told;
    QObject opener;
    auto *form = openBill<AccountBillForm>(
        17, GoBillFormArgs{.billId = 900, .onSavedBill = OnSavedBill(&opener, [&](int code) { told << code; })});
    waitLoaded(form, 900);
    ASSERT_TRUE(form);
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), size_t(45));
    (void)form->gridCtrl().buildGridData(false); // a scroll to the end asks for the next page
    QApplication::processEvents();
    EXPECT_EQ(form->gridCtrl().rows().size(), size_t(45)) << "no entry row, no line twice";
    shot(m_window.get(), QStringLiteral("account_placed"));
    EXPECT_TRUE(part(form, "billRollbackButton"));
    EXPECT_FALSE(part(form, "billSaveButton"));
    EXPECT_FALSE(part(form, "billPlaceButton"));
    // Visibility is asked relative to the host, so the answer does not depend on whether the tab
    // or window is showing.
    for (auto *host : form->findChildren<AccountPickButton *>())
        EXPECT_FALSE(host->button()->isVisibleTo(host));
    EXPECT_EQ(form->gridCtrl().stateManager->gridState().mode(), DataGridMode::Select);

    // Back to a draft: asked first, then the base's after-save process closes the tab.
    Firm::data.modifyBill = true;
    server.onJson("POST", "bill/rollback", ok());
    click(part(form, "billRollbackButton"));
    // The rollback must not be sent by the first press: the form asks, and the confirm button
    // sends it.
    EXPECT_EVENTUALLY(openDialog() && openDialog()->findChild<ConfirmDialog *>());
    auto *question = openDialog()->findChild<ConfirmDialog *>();
    ASSERT_TRUE(question);
    EXPECT_EQ(dialogText(question), QStringLiteral("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？"));
    click(question->confirmButton());
    // The opener must be told once, with code 1; a second call would make the list longer and fail
    // the comparison.
    EXPECT_EVENTUALLY_EQ(told, QList<int>{1});
    ASSERT_EQ(server.requestsTo(QStringLiteral("bill/rollback")).size(), 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/rollback"))[0].bodyJson()["id"], 900);
}

TEST_F(AccountBillFormTest, DeletingARowTakesItsLineAndLeavesTheEntryRow)
{
    AccountBillForm *form = open(17);
    ASSERT_TRUE(form);
    pickRow(form, 0, 0, 0);
    pickRow(form, 1, 0, 1);
    type(form, 0, "money", QStringLiteral("30"));
    type(form, 1, "money", QStringLiteral("12"));
    // 30 + 12 = 42, the starting point for checking that the sum follows the deletion.
    ASSERT_EQ(form->bm().account().sumMoney, 42);

    clickCell(form, 0, FormGridController::delField);
    auto rows = form->gridCtrl().rows();
    ASSERT_EQ(rows.size(), size_t(2));
    EXPECT_EQ(cellText(rows[0], "code"), "1002");
    // The remaining row moves up from number 2 to number 1, and the sum falls from 42 to 12.
    EXPECT_EQ(cellText(rows[0], FormGridController::rowNumberField.toLatin1().constData()), "1");
    EXPECT_FALSE(line(form, 1, "1001"));
    EXPECT_EQ(form->bm().account().sumMoney, 12);

    // Row 1 is now the entry row. Pressing delete there must leave it, as it is where the next
    // line is entered.
    clickCell(form, 1, FormGridController::delField);
    EXPECT_EQ(form->gridCtrl().rows().size(), size_t(2)) << "a row without an account stays";
}
