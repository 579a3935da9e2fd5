#include "forms/bill/info/cash_list_form.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/total_text.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

constexpr int kSelectedGlyph = 0xE61A;
constexpr int kUnselectedGlyph = 0xE638;

class CashListFormTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        configScope->change([](FirmConfigValues &v) { v.zeroPadding = true; });
        salesBill(4, 100);
    }

    // A draft of the type whose one line makes a final total of `total`, with three accounts.
    void salesBill(qint64 type, double total)
    {
        bill.typeId = type;
        bill.goodsList.clear();
        bill.cash().itemList.clear();
        addLine(bill, 100, QStringLiteral("螺丝"), 1, total);
        for (const auto &[code, name] : {std::pair{"1001", "现金"}, {"1002", "银行"}, {"1003", "微信"}})
            bill.cash().findAddItem(QString::fromLatin1(code), 0, std::nullopt, std::nullopt, 0,
                                    QString::fromUtf8(name));
        bill.refreshTotal();
    }

    QCoro::Task<bool> open()
    {
        auto task = CashListForm::open(bill);
        QApplication::processEvents();
        return task;
    }

    CashListForm *panel() const { return visible<CashListForm>(QStringLiteral("CashListForm")); }

    // The panel's answer; a panel still open after a few seconds fails the test and is closed.
    static bool finish(QCoro::Task<bool> &task)
    {
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000)) {
            ADD_FAILURE() << "the panel did not close";
            for (auto *route : DialogRoute::openRoutes())
                route->close();
        }
        return QCoro::waitFor(std::move(task));
    }

    QList<double> amounts() const
    {
        QList<double> out;
        for (const auto &item : bill.cash().itemList)
            out << item->money;
        return out;
    }

    QList<bool> selections() const
    {
        QList<bool> out;
        for (const auto &item : bill.cash().itemList)
            out << item->isSelect;
        return out;
    }

    // A total text of the panel as "title amount", or none when it is not shown.
    std::optional<QString> total(const char *name) const
    {
        const auto *t = visible<TotalText>(QString::fromLatin1(name));
        if (!t)
            return std::nullopt;
        return t->titleLabel()->text() + QLatin1Char(' ') + t->amountText();
    }

    QString amountText(int row) const
    {
        const ExIconButton *b = panel() ? panel()->amountButton(row) : nullptr;
        const auto *label = b ? b->findChild<QLabel *>(QStringLiteral("cashAmountText")) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    void tick(int row)
    {
        ASSERT_NE(panel(), nullptr);
        click(panel()->tickButton(row));
        QApplication::processEvents();
    }

    // Opens the amount input of a row, checks the text it starts with, types the text in its
    // place and answers with Enter, every key going where the keyboard's focus is.
    void typeAmount(int row, const QString &text, std::optional<QString> initial = std::nullopt)
    {
        ASSERT_NE(panel(), nullptr);
        click(panel()->amountButton(row));
        EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) != nullptr);
        auto *field = visible<TextEditor>(QStringLiteral("inputField"));
        ASSERT_NE(field, nullptr);
        if (initial)
            EXPECT_EQ(field->text(), *initial);
        auto *line = qobject_cast<QLineEdit *>(field->field());
        ASSERT_NE(line, nullptr);
        EXPECT_EVENTUALLY(QApplication::focusWidget() == line) << "the amount field takes the keys at once";
        QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : line;
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Backspace);
        typeText(keys, text);
        QTest::keyClick(keys, Qt::Key_Return);
        EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) == nullptr);
    }

    BM bill;
};

struct TickCase
{
    const char *name;
    double deposit;
    QList<double> before; // amounts already on the three accounts
    int ticked;
    QList<double> after;
    QList<bool> selected;
    std::optional<QString> debt; // the bottom bar's debt
};

void PrintTo(const TickCase &c, std::ostream *os) { *os << c.name; }

class CashTickTest : public CashListFormTest, public ::testing::WithParamInterface<TickCase>
{
};

// A tick puts what is left of the bill on the account, or clears a ticked one; the totals and
// the debt follow at once.
TEST_P(CashTickTest, ATickFillsTheAccountWithTheRest)
{
    const TickCase &c = GetParam();
    bill.orderMoney = c.deposit;
    for (qsizetype i = 0; i < c.before.size(); ++i) {
        bill.cash().itemList[i]->money = c.before[i];
        bill.cash().itemList[i]->isSelect = c.before[i] != 0;
    }
    bill.cash().refreshMoney();
    bill.refreshTotal();
    auto task = open();
    ASSERT_NE(panel(), nullptr);
    tick(c.ticked);
    EXPECT_EQ(amounts(), c.after);
    EXPECT_EQ(selections(), c.selected);
    EXPECT_EQ(total("cashFinal"), QStringLiteral("本单金额： 100.00"));
    EXPECT_EQ(total("cashDeposit"),
              c.deposit != 0 ? std::optional(QStringLiteral("订金： ") + roundToTotal(c.deposit)) : std::nullopt);
    double sum = 0;
    for (const double a : c.after)
        sum += a;
    EXPECT_EQ(total("cashSum"), QStringLiteral("合计 收款： ") + roundToTotal(sum));
    EXPECT_EQ(total("cashDebt"), c.debt);
    const ExIconButton *t = panel()->tickButton(c.ticked);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->glyph()->codePoint(), c.selected[c.ticked] ? kSelectedGlyph : kUnselectedGlyph);
    if (c.deposit != 0 || c.debt)
        shot(QStringLiteral("erp-cash-list-form-") + QString::fromLatin1(c.name));
    click(panel()->saveButton());
    EXPECT_TRUE(finish(task));
}

const TickCase kTicks[] = {
    {"TheWholeBillOnOneAccount", 0, {}, 0, {100, 0, 0}, {true, false, false}, std::nullopt},
    {"NothingLeftForASecondAccount", 0, {100, 0, 0}, 1, {100, 0, 0}, {true, false, false}, std::nullopt},
    {"OverPaidGivesTheNextANegativeAmount", 0, {120, 0, 0}, 1, {120, -20, 0}, {true, true, false}, std::nullopt},
    {"DepositComesOffTheRest", 30, {}, 2, {0, 0, 70}, {false, false, true}, std::nullopt},
    {"ClearingBringsTheDebtBack", 0, {100, 0, 0}, 0, {0, 0, 0}, {false, false, false},
     QStringLiteral("本单欠款： 100.00")},
};

INSTANTIATE_TEST_SUITE_P(SalesDraft, CashTickTest, ::testing::ValuesIn(kTicks),
                         [](const auto &info) { return std::string(info.param.name); });

// Typed amounts go into the bill at once and select the account exactly when they are not 0;
// only the amount's characters are taken. "放弃" answers no save but keeps what was typed.
TEST_F(CashListFormTest, TypedAmountsStayWhenThePanelIsLeft)
{
    auto task = open();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(amountText(0), QStringLiteral("输入 收款"));
    EXPECT_EQ(total("cashDebt"), QStringLiteral("本单欠款： 100.00"));

    typeAmount(0, QStringLiteral("-5"));
    EXPECT_EVENTUALLY_EQ(amounts(), (QList<double>{-5, 0, 0}));
    EXPECT_EQ(selections(), (QList<bool>{true, false, false}));
    EXPECT_EQ(amountText(0), QStringLiteral("-5.00"));
    EXPECT_EVENTUALLY_EQ(total("cashDebt"), QStringLiteral("本单欠款： 105.00"));

    typeAmount(1, QStringLiteral("4x0.5"));
    EXPECT_EVENTUALLY_EQ(amounts(), (QList<double>{-5, 40.5, 0}));
    EXPECT_EQ(bill.billDebt(), 64.5);

    // The input starts from the line's amount; emptied, the line is 0 and not selected.
    typeAmount(1, QString(), QStringLiteral("40.5"));
    EXPECT_EVENTUALLY_EQ(amounts(), (QList<double>{-5, 0, 0}));
    EXPECT_EQ(selections(), (QList<bool>{true, false, false}));
    EXPECT_EQ(amountText(1), QStringLiteral("输入 收款"));

    typeAmount(2, QStringLiteral("30"));
    EXPECT_EVENTUALLY_EQ(amounts(), (QList<double>{-5, 0, 30}));
    // An account editor left without a new account adds no row.
    click(panel()->addButton());
    QApplication::processEvents();
    EXPECT_EQ(bill.cash().itemList.size(), 3);
    EXPECT_NE(panel()->amountButton(2), nullptr);
    EXPECT_EQ(panel()->amountButton(3), nullptr);
    click(panel()->cancelButton());
    EXPECT_FALSE(finish(task));
    EXPECT_EQ(amounts(), (QList<double>{-5, 0, 30}));
    EXPECT_EQ(bill.cash().sumMoney, 25);
    EXPECT_EQ(bill.billDebt(), 75);
}

// The money word follows the bill type; a click beside the panel closes it as "放弃" does.
TEST_F(CashListFormTest, PurchaseBillsPayAndReturnsReceive)
{
    const struct
    {
        qint64 type;
        QString word;
    } cases[] = {{1, QStringLiteral("付款")}, {2, QStringLiteral("收款")}, {4, QStringLiteral("收款")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        salesBill(c.type, 100);
        auto task = open();
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(total("cashSum"), QStringLiteral("合计 ") + c.word + QStringLiteral("： 0.00"));
        EXPECT_EQ(amountText(2), QStringLiteral("输入 ") + c.word);
        click(panel()->amountButton(2));
        EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("inputTitle")) != nullptr);
        EXPECT_EQ(visible<QLabel>(QStringLiteral("inputTitle"))->text(),
                  QStringLiteral("输入 微信 ") + c.word + QStringLiteral(" 金额"));
        click(visible<QWidget>(QStringLiteral("inputCancel")));
        EXPECT_EVENTUALLY(visible<QWidget>(QStringLiteral("inputField")) == nullptr);
        DialogRoute *route = DialogRoute::openRoutes().last();
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_FALSE(finish(task));
    }
}

} // namespace
