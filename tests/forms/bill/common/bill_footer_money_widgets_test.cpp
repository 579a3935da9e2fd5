#include "forms/bill/common/bill_footer_money_widgets.h"

#include "forms/bill/bill_form_fixture.h"
#include "forms/bill/info/cash_list_form.h"
#include "model/bill/bill_subject.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

namespace {

// The answer of "base/subject/list" for a parent code: the subjects as code and name.
Json subjects(const QList<std::pair<const char *, const char *>> &list)
{
    Json ls = Json::array();
    for (const auto &[code, name] : list)
        ls.push_back(Json{{"code", code}, {"name", name}});
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json{{"ls", ls}}}};
}

double cellNumber(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toDouble() : -999;
}

// The text of a footer widget's value, or "<glyph>" for the empty-value glyph.
QString valueText(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("<none>");
    const auto *button = widget->findChild<ExIconButton *>(QStringLiteral("footerValue"));
    if (!button)
        return QStringLiteral("<no value>");
    if (button->glyph() && !button->textWidget())
        return QStringLiteral("<glyph>");
    const auto *label = button->findChild<QLabel *>(QStringLiteral("footerValueText"));
    return label ? label->text() : QStringLiteral("<no text>");
}

QString labelText(const QWidget *widget)
{
    const auto *label = widget ? widget->findChild<QLabel *>(QStringLiteral("footerLabel")) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// The money widgets in the footers of the real bill forms, opened in their tabs, against the
// stand-in server; every footer redraw makes the widgets anew.
class FooterMoneyTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        for (const qint64 type : {1, 5, 6, 11, 14})
            addBillConfig(type);
        addModule(204, QStringLiteral("GoodsBillForm"), Json{{"typeId", 1}});
        addModule(205, QStringLiteral("GoodsBillForm"), Json{{"typeId", 5}});
        addModule(206, QStringLiteral("GoodsBillForm"), Json{{"typeId", 11}});
        addModule(207, QStringLiteral("GoodsBillForm"), Json{{"typeId", 6}});
        addModule(504, QStringLiteral("MoneyBillForm"), Json{{"typeId", 14}});
        server.onJson("GET", "base/subject/list", subjects({{"1001", "现金"}, {"1002", "银行"}, {"1003", "微信"}}));
        Prefs::getInstance().remove(QStringLiteral("defaultServiceCashCode"));
        // Amounts as "20.00".
        m_configScope->change([](FirmConfigValues &v) { v.zeroPadding = true; });
    }

    void TearDown() override
    {
        Prefs::getInstance().remove(QStringLiteral("defaultServiceCashCode"));
        BillFormFixture::TearDown();
    }

    // A new goods bill of the type whose one line is worth `amount`, its footer drawn for it.
    GoodsBillForm *draft(qint64 type, double amount)
    {
        GoodsBillForm *form = openGoodsDraft(type);
        if (!form)
            return nullptr;
        EXPECT_EVENTUALLY_EQ(form->bm().cash().itemList.size(), qsizetype(3));
        if (amount != 0)
            BillFixture::addLine(form->bm(), 100, QStringLiteral("螺丝"), 1, amount);
        redraw(form);
        return form;
    }

    static void redraw(BillFormState *form)
    {
        form->bm().refreshTotal();
        form->footerProvider().refresh();
        QApplication::processEvents();
    }

    // The rounding button as the footer shows it now; none when hidden.
    static ExIconButton *roundButton(const QWidget *form) { return part<ExIconButton>(form, "roundButton"); }
    static QString roundText(const QWidget *form)
    {
        const ExIconButton *b = roundButton(form);
        const auto *label = b ? b->findChild<QLabel *>(QStringLiteral("roundButtonText")) : nullptr;
        return label ? label->text() : QString();
    }

    static double roundLine(const BM &bm)
    {
        const SubjectItem *item = bm.expenses().findItem(QStringLiteral("640300"));
        return item ? item->money : -999;
    }

    // The rows of the open list sheet.
    QList<QWidget *> shownItems() const
    {
        QList<QWidget *> out;
        for (QWidget *w : m_window->findChildren<QWidget *>(QStringLiteral("listSheetItem")))
            if (w->isVisible())
                out << w;
        return out;
    }

    QStringList toasts() const
    {
        QStringList out;
        for (const auto &t : seam->toasts)
            out << t.message;
        return out;
    }
};

// --- rounding ------------------------------------------------------------------------------------

struct RoundCase
{
    const char *name;
    qint64 billRound;
    qint64 roundType;
    double deal;
    bool shown;
    double rounding; // auto_bill_round after "抹零"
    double rounded;  // the final total then
};

void PrintTo(const RoundCase &c, std::ostream *os) { *os << c.name; }

class TotalRoundTest : public FooterMoneyTest, public ::testing::WithParamInterface<RoundCase>
{
};

// "抹零" rounds the deal total of a sales draft by the firm's manual choice into the one rounding
// line, "取消抹零" takes it off again; a deal total without the decimals to take off, or a firm
// without manual rounding, shows no button.
TEST_P(TotalRoundTest, RoundsAndRestoresTheFinalTotal)
{
    const RoundCase &c = GetParam();
    Firm::config->billRound = c.billRound;
    Firm::config->roundType = c.roundType;
    GoodsBillForm *form = draft(4, c.deal);
    ASSERT_TRUE(form);
    BM &bm = form->bm();
    ASSERT_DOUBLE_EQ(bm.cartTotal, c.deal);
    if (!c.shown) {
        EXPECT_EQ(roundButton(form), nullptr);
        ASSERT_NE(part(form, "BillTotalWidget"), nullptr) << "the total itself shows";
        return;
    }
    EXPECT_EQ(roundText(form), QStringLiteral("抹零"));
    click(roundButton(form));
    EXPECT_DOUBLE_EQ(bm.autoBillRound, c.rounding);
    EXPECT_DOUBLE_EQ(roundLine(bm), c.rounding);
    EXPECT_EQ(bm.expenses().findItem(QStringLiteral("640300"))->name, QStringLiteral("优惠"));
    EXPECT_DOUBLE_EQ(bm.finalTotal, c.rounded);
    EXPECT_EVENTUALLY_EQ(roundText(form), QStringLiteral("取消抹零"));
    EXPECT_EQ(part<SuperRichText>(form, "billTotalText")->plainText(),
              QStringLiteral("成交金额：") + roundToCurrency(c.rounded));
    if (c.roundType == 0)
        shot(form, QStringLiteral("footer_money_rounded"));

    click(roundButton(form));
    EXPECT_EQ(bm.autoBillRound, 0);
    EXPECT_EQ(bm.expenses().findItem(QStringLiteral("640300")), nullptr);
    EXPECT_DOUBLE_EQ(bm.finalTotal, c.deal);
    EXPECT_EVENTUALLY_EQ(roundText(form), QStringLiteral("抹零"));
}

const RoundCase kRounds[] = {
    {"ToUnitsHalfAwayFromZero", -1, 0, 123.45, true, 0.45, 123.00},
    {"ToUnitsUpRaisesTheTotal", -1, 2, 123.45, true, -0.55, 124.00},
    {"ToTenthsDown", -2, 1, 123.47, true, 0.07, 123.40},
    {"WholeDealTotalHasNothingToRound", -1, 0, 123, false, 0, 0},
    {"TenthsWithOneDecimalHideTheButton", -2, 0, 123.4, false, 0, 0},
    {"NoRoundingChosen", 0, 0, 123.45, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(SalesDraft, TotalRoundTest, ::testing::ValuesIn(kRounds),
                         [](const auto &info) { return std::string(info.param.name); });

// The firm's automatic rounding is put back at every recomputation: the button only says so.
TEST_F(FooterMoneyTest, AutomaticRoundingCannotBeCancelled)
{
    Firm::config->billRound = 3;
    GoodsBillForm *form = draft(4, 123.45);
    ASSERT_TRUE(form);
    BM &bm = form->bm();
    ASSERT_DOUBLE_EQ(bm.autoBillRound, 0.45);
    ASSERT_EQ(roundText(form), QStringLiteral("取消抹零"));
    click(roundButton(form));
    EXPECT_EVENTUALLY(part<QLabel>(m_window.get(), "tipsContent") != nullptr);
    EXPECT_EQ(part<QLabel>(m_window.get(), "tipsContent")->text(),
              QStringLiteral("系统销售设置了自动抹零，无法取消抹零"));
    EXPECT_DOUBLE_EQ(bm.autoBillRound, 0.45);
    EXPECT_DOUBLE_EQ(roundLine(bm), 0.45);
    EXPECT_DOUBLE_EQ(bm.finalTotal, 123.00);
}

// Purchase-side totals are masked for a user who may not see costs; sales totals are not. Saved
// and purchase bills show no rounding button.
TEST_F(FooterMoneyTest, PurchaseTotalsAreMaskedWithoutTheCostRight)
{
    Firm::data.viewCostPrice = false;
    Firm::config->billRound = -1;
    const struct
    {
        qint64 type;
        QString shown;
    } cases[] = {{1, QStringLiteral("成交金额：***")}, {4, QStringLiteral("成交金额：") + roundToCurrency(50.5)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        GoodsBillForm *form = draft(c.type, 50.5);
        ASSERT_TRUE(form);
        const auto *total = part<SuperRichText>(form, "billTotalText");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->plainText(), c.shown);
        // The amount between the marks is the bold part.
        ASSERT_EQ(total->spans().size(), 3);
        EXPECT_EQ(total->spans().at(1).marker, 0);
        EXPECT_EQ(roundButton(form) != nullptr, c.type == 4);
        form->bm().status = 1;
        redraw(form);
        EXPECT_EQ(roundButton(form), nullptr) << "a placed bill is not rounded";
    }
}

// --- whole-bill discount -------------------------------------------------------------------------

// A sales bill needs the sales-price right before its discount dialog opens; a sales return does
// not, and the dialog's answer goes into the bill, its footer and the rows of its grid.
TEST_F(FooterMoneyTest, DiscountNeedsTheSalesPriceRightOnSalesBillsOnly)
{
    Firm::data.modifySalePrice = false;
    GoodsBillForm *sales = draft(4, 100);
    ASSERT_TRUE(sales);
    EXPECT_EQ(labelText(part(sales, "BillDiscountWidget")), QStringLiteral("打折优惠："));
    EXPECT_EQ(valueText(part(sales, "BillDiscountWidget")), QStringLiteral("<glyph>"));
    click(part<BillDiscountWidget>(sales, "BillDiscountWidget")->valueButton());
    EXPECT_EVENTUALLY(toasts().contains(QStringLiteral("你没有权限修改单价折扣！")));
    QApplication::processEvents();
    EXPECT_EQ(part(m_window.get(), "discountTitle"), nullptr) << "no dialog opens";

    GoodsBillForm *ret = draft(5, 100);
    ASSERT_TRUE(ret);
    ASSERT_TRUE(QCoro::waitFor(ret->gridCtrl().buildGridData()).ok());
    click(part<BillDiscountWidget>(ret, "BillDiscountWidget")->valueButton());
    EXPECT_EVENTUALLY(part(m_window.get(), "discountTitle") != nullptr);
    auto *rate = part<TextEditor>(m_window.get(), "discountRate");
    ASSERT_NE(rate, nullptr);
    auto *line = qobject_cast<QLineEdit *>(rate->field());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, QStringLiteral("0.8"));
    auto *buttons = part<SaveAndCancel>(m_window.get(), "discountButtons");
    ASSERT_NE(buttons, nullptr);
    click(buttons->saveButton());

    BM &bm = ret->bm();
    EXPECT_EVENTUALLY_EQ(bm.discount, 0.8);
    EXPECT_DOUBLE_EQ(bm.cartTotal, 80);
    EXPECT_DOUBLE_EQ(bm.finalTotal, 80);
    EXPECT_EVENTUALLY(valueText(part(ret, "BillDiscountWidget")).startsWith(QStringLiteral("折扣率0.80,")));
    EXPECT_EQ(part<SuperRichText>(ret, "billTotalText")->plainText(), QStringLiteral("成交金额：80.00"));
    const auto rows = ret->gridCtrl().rows();
    ASSERT_GE(rows.size(), size_t(2));
    EXPECT_DOUBLE_EQ(cellNumber(rows[0], "sku_discount"), 0.8) << "the line's row is written again";
    EXPECT_DOUBLE_EQ(cellNumber(rows[0], "sku_cart_total"), 80);
    EXPECT_EQ(toasts().count(QStringLiteral("你没有权限修改单价折扣！")), 1) << "no refusal on a return";
}

// A placed bill's discount is shown but takes no taps, and a placed bill without one hides it.
TEST_F(FooterMoneyTest, APlacedBillsDiscountIsLockedOrHidden)
{
    Firm::data.modifySalePrice = true;
    GoodsBillForm *form = draft(4, 100);
    ASSERT_TRUE(form);
    BM &bm = form->bm();
    bm.status = 1;
    redraw(form);
    EXPECT_EQ(part(form, "BillDiscountWidget"), nullptr);
    bm.discount = 0.9;
    bm.promoteTips = QStringLiteral("满100减10");
    redraw(form);
    auto *widget = part<BillDiscountWidget>(form, "BillDiscountWidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->text(), QStringLiteral("折扣率0.90,满100减10,"));
    EXPECT_FALSE(widget->valueButton()->clickable());
}

// --- money received or paid ----------------------------------------------------------------------

// The label follows the settlement and the order types; a saved bill without money, deposit or
// write-off hides the widget.
TEST_F(FooterMoneyTest, CashLabelAndVisibilityFollowTheBill)
{
    GoodsBillForm *form = draft(4, 100);
    ASSERT_TRUE(form);
    BM &bm = form->bm();
    EXPECT_EQ(labelText(part(form, "BillCashWidget")), QStringLiteral("收款："));
    EXPECT_EQ(valueText(part(form, "BillCashWidget")), QStringLiteral("<glyph>"));
    bm.status = 1;
    redraw(form);
    EXPECT_EQ(part(form, "BillCashWidget"), nullptr) << "nothing paid on a saved bill";
    bm.cash().setItemMoney(bm.cash().itemList[0].get(), 60);
    bm.settle = 2;
    redraw(form);
    EXPECT_EQ(labelText(part(form, "BillCashWidget")), QStringLiteral("已结清："));
    EXPECT_EQ(valueText(part(form, "BillCashWidget")), QStringLiteral("现金:60.00，本单欠款:40.00  "));

    GoodsBillForm *order = draft(6, 100);
    ASSERT_TRUE(order);
    order->bm().settle = 2;
    order->bm().orderMoney = 30;
    redraw(order);
    EXPECT_EQ(labelText(part(order, "BillCashWidget")), QStringLiteral("订金："));
    EXPECT_EQ(part<BillCashWidget>(order, "BillCashWidget")->tips(), QStringLiteral(" 订金:30.00，本单欠款:70.00  "));
}

// A saved bill written off by a separate receipt (sales) or payment (purchase) names it in its
// tips and opens it on a tap.
TEST_F(FooterMoneyTest, TheWriteOffBillOpensFromASavedBill)
{
    const struct
    {
        qint64 type;
        qint64 writeOffType;
    } cases[] = {{4, 14}, {1, 13}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        server.onJson("GET", "bill/info", savedBill(900, "SK-001", c.writeOffType, 1));
        GoodsBillForm *form = draft(c.type, 100);
        ASSERT_TRUE(form);
        BM &bm = form->bm();
        bm.status = 1;
        bm.otherWriteMoney = 50;
        bm.otherWriteId = 900;
        redraw(form);
        auto *widget = part<BillCashWidget>(form, "BillCashWidget");
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->tips(), QStringLiteral(" 收款单核销:50.00"));
        const int before = tabs().count();
        click(widget->valueButton());
        ASSERT_EQ(tabs().count(), before + 1);
        auto *writeOff = dynamic_cast<MoneyBillForm *>(tabs().selectedContent());
        ASSERT_NE(writeOff, nullptr);
        EXPECT_EQ(writeOff->args().typeId, c.writeOffType);
        EXPECT_EQ(writeOff->args().billId, std::optional<qint64>(900));
        waitLoaded(writeOff, 900);
    }
}

// Entering money needs the receipt right; with it the cash panel opens, and its "保存" shows the
// money in the footer.
TEST_F(FooterMoneyTest, CashPanelNeedsTheReceiptRightAndItsSaveRedraws)
{
    GoodsBillForm *form = draft(4, 100);
    ASSERT_TRUE(form);
    Firm::data.receiptBill = false;
    click(part<BillCashWidget>(form, "BillCashWidget")->valueButton());
    EXPECT_EVENTUALLY(toasts().contains(QStringLiteral("你没有权限进行收款付款")));
    QApplication::processEvents();
    EXPECT_EQ(part(m_window.get(), "CashListForm"), nullptr);

    Firm::data.receiptBill = true;
    auto *widget = part<BillCashWidget>(form, "BillCashWidget");
    click(widget->valueButton());
    EXPECT_EVENTUALLY(part<CashListForm>(m_window.get(), "CashListForm") != nullptr);
    auto *panel = part<CashListForm>(m_window.get(), "CashListForm");
    click(panel->tickButton(0));
    EXPECT_DOUBLE_EQ(form->bm().cash().itemList[0]->money, 100);
    click(panel->saveButton());
    EXPECT_EVENTUALLY_EQ(valueText(widget), QStringLiteral("现金:100.00  "));
}

// --- service fee of an assembly ------------------------------------------------------------------

// Service lines of 30 in the finished goods and 50 in the materials: a payment of 20 on the first
// account. The line the user chooses keeps the fee across redraws and amount changes; when the
// service amounts meet, the line is emptied and the widget goes.
TEST_F(FooterMoneyTest, ServiceFeeFollowsItsLineAcrossRedraws)
{
    GoodsBillForm *form = draft(11, 0);
    ASSERT_TRUE(form);
    BM &bm = form->bm();
    CartGoods &finished = BillFixture::addLine(bm, 100, QStringLiteral("装配费"), 1, 30);
    finished.type = 1;
    finished.expand = true;
    CartGoods &parts = BillFixture::addLine(bm, 101, QStringLiteral("加工费"), 1, 50);
    parts.type = 1;
    redraw(form);

    auto *widget = part<BillServiceCashWidget>(form, "BillServiceCashWidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(labelText(widget), QStringLiteral("服务费付款："));
    EXPECT_EQ(valueText(widget), QStringLiteral("现金: 20.00"));
    BillSubject &cash = bm.cash();
    EXPECT_DOUBLE_EQ(cash.itemList[0]->money, -20);
    EXPECT_TRUE(cash.itemList[0]->isSelect);
    shot(form, QStringLiteral("footer_money_service_cash"));

    // The user takes the bank account.
    click(widget->valueButton());
    EXPECT_EVENTUALLY_EQ(shownItems().size(), 3);
    shot(m_window.get(), QStringLiteral("footer_money_service_sheet"));
    click(shownItems().at(1));
    EXPECT_EVENTUALLY_EQ(cash.itemList[1]->money, -20);
    EXPECT_EQ(cash.itemList[0]->money, 0);
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("defaultServiceCashCode")), QStringLiteral("1002"));
    EXPECT_EQ(form->serviceCashLine().lock(), cash.itemList[1]);

    // Redraws, with another line holding money meanwhile: the fee stays on the bank.
    cash.itemList[0]->money = 5;
    parts.itemList.first()->setQty(0.5); // 25: the fee is now a receipt of 5
    redraw(form);
    redraw(form);
    EXPECT_DOUBLE_EQ(cash.itemList[1]->money, 5);
    EXPECT_EQ(labelText(part(form, "BillServiceCashWidget")), QStringLiteral("服务费收款："));
    EXPECT_EQ(valueText(part(form, "BillServiceCashWidget")), QStringLiteral("银行: 5.00"));

    // The services meet: no fee, no payment for it.
    parts.itemList.first()->setQty(0.6); // 30
    redraw(form);
    EXPECT_EQ(part(form, "BillServiceCashWidget"), nullptr);
    EXPECT_EQ(cash.itemList[1]->money, 0);
    EXPECT_FALSE(cash.itemList[1]->isSelect);
    EXPECT_EQ(cash.itemList[0]->money, 5) << "another line is no fee's";
}

// Closing the account sheet without a choice forgets the line; the next redraw chooses again.
TEST_F(FooterMoneyTest, ServiceSheetDismissedChoosesAgain)
{
    Prefs::getInstance().putString(QStringLiteral("defaultServiceCashCode"), QStringLiteral("1003"));
    GoodsBillForm *form = draft(11, 0);
    ASSERT_TRUE(form);
    BM &bm = form->bm();
    CartGoods &finished = BillFixture::addLine(bm, 100, QStringLiteral("装配费"), 1, 40);
    finished.type = 1;
    finished.expand = true;
    redraw(form);
    BillSubject &cash = bm.cash();
    EXPECT_DOUBLE_EQ(cash.itemList[2]->money, 40) << "the stored account takes the first fee";
    EXPECT_EQ(labelText(part(form, "BillServiceCashWidget")), QStringLiteral("服务费收款："));

    click(part<BillServiceCashWidget>(form, "BillServiceCashWidget")->valueButton());
    EXPECT_EVENTUALLY_EQ(shownItems().size(), 3);
    auto *page = part(m_window.get(), "listSheetPage");
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EVENTUALLY(form->serviceCashLine().expired());
    cash.itemList[2]->money = 0;
    cash.itemList[0]->money = 1;
    redraw(form);
    EXPECT_DOUBLE_EQ(cash.itemList[0]->money, 40) << "the first line with money is chosen";
}

// --- preferential of receipts --------------------------------------------------------------------

// The typed preferential becomes the rounding-and-preferential line of a receipt; an empty text
// is none.
TEST_F(FooterMoneyTest, PreferentialIsTypedIntoTheReceipt)
{
    auto *form = openBill<MoneyBillForm>(14);
    waitLoaded(form, 0);
    ASSERT_TRUE(form);
    auto widget = [&] { return part<BillPreferentialWidget>(form, "BillPreferentialWidget"); };
    ASSERT_NE(widget(), nullptr);
    EXPECT_EQ(labelText(widget()), QStringLiteral("优惠金额："));
    EXPECT_EQ(valueText(widget()), QStringLiteral("<glyph>"));
    const struct
    {
        QString typed;
        double amount;
        QString shown;
    } cases[] = {{QStringLiteral("12.5"), 12.5, QStringLiteral("12.50")},
                 {QStringLiteral("-3"), -3, QStringLiteral("-3.00")},
                 {QString(), 0, QStringLiteral("<glyph>")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        click(widget()->valueButton());
        EXPECT_EVENTUALLY(part<TextEditor>(m_window.get(), "inputField") != nullptr);
        auto *field = part<TextEditor>(m_window.get(), "inputField");
        auto *line = qobject_cast<QLineEdit *>(field->field());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, c.typed);
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_EVENTUALLY_EQ(form->bm().getPreferential(), c.amount);
        EXPECT_EVENTUALLY_EQ(valueText(widget()), c.shown);
        EXPECT_EVENTUALLY(part(m_window.get(), "inputField") == nullptr);
    }
    ASSERT_NE(form->bm().expenses().findItem(QStringLiteral("640300")), nullptr);
    EXPECT_EQ(form->bm().expenses().findItem(QStringLiteral("640300"))->money, 0);
}

// --- fees and incomes ----------------------------------------------------------------------------

// A tap loads the fee subjects, then the income subjects.
TEST_F(FooterMoneyTest, FeesLoadTheirSubjectsOnATap)
{
    GoodsBillForm *form = draft(1, 100);
    ASSERT_TRUE(form);
    auto *widget = part<BillExpenseWidget>(form, "BillExpenseWidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(labelText(widget), QStringLiteral("收支费用："));
    EXPECT_EQ(valueText(widget), QStringLiteral("<glyph>"));
    auto codes = [&] {
        QStringList out;
        for (const auto &r : server.requestsTo(QStringLiteral("base/subject/list")))
            out << r.query.queryItemValue(QStringLiteral("par_code"));
        return out;
    };
    const qsizetype before = codes().size();
    click(widget->valueButton());
    EXPECT_EVENTUALLY_EQ(codes().size(), before + 2);
    EXPECT_EQ(codes().mid(before), (QStringList{QStringLiteral("6403"), QStringLiteral("6003")}));
}

// --- the fees form's confirmation ----------------------------------------------------------------

class ApplyFeesTest : public BillFixture
{
protected:
    // A bill of the type with one line of 100.
    static void fill(BM &bm, qint64 type)
    {
        bm.typeId = type;
        addLine(bm, 100, QStringLiteral("螺丝"), 1, 100);
        bm.refreshTotal();
    }

    static std::shared_ptr<SubjectItem> item(const char *code, const char *name, double money, qint64 type = 0)
    {
        auto i = std::make_shared<SubjectItem>();
        i->code = QString::fromLatin1(code);
        i->name = QString::fromUtf8(name);
        i->money = money;
        i->type = type;
        return i;
    }
};

// Freight of 10 moves the final total by who bears it: on a purchase our advance lowers what we
// owe and the supplier's raises it; on a sale the other way round; borne by us, it changes
// nothing.
TEST_F(ApplyFeesTest, TheCostBearerDecidesTheFinalTotal)
{
    const struct
    {
        qint64 billType;
        qint64 mode;
        double final;
    } cases[] = {{1, 0, 90}, {1, 1, 110}, {1, 2, 100}, {4, 0, 110}, {4, 1, 90}, {4, 2, 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.billType << " mode " << c.mode);
        BM bm;
        fill(bm, c.billType);
        BillSubject fees(&bm);
        fees.itemList = {item("640301", "运费", 10, c.mode), item("640302", "装卸费", 0, 0)};
        BillSubject incomes(&bm);
        BillExpenseWidget::applyFees(bm, fees, incomes);
        EXPECT_DOUBLE_EQ(bm.finalTotal, c.final);
        ASSERT_EQ(bm.expenses().itemList.size(), 1) << "lines without an amount are left out";
        EXPECT_EQ(bm.expenses().itemList[0]->code, QStringLiteral("640301"));
        EXPECT_EQ(bm.expenses().sumMoney, 10);
    }
}

// The fees then the incomes with an amount become the expense lines: earlier lines, the manual
// rounding with its amount, and a rounding line handed back go; the firm's automatic rounding is
// made again.
TEST_F(ApplyFeesTest, FeesThenIncomesReplaceTheExpenseLines)
{
    BM bm;
    fill(bm, 4);
    bm.expenses().itemList = {item("640399", "旧费用", 8, 0)};
    bm.expenses().refreshMoney();
    Firm::config->billRound = -1;
    bm.cartTotal = 100.4;
    bm.appendAutoBillRound(0);
    ASSERT_DOUBLE_EQ(bm.autoBillRound, 0.4);

    BillSubject fees(&bm);
    fees.itemList = {item("640301", "运费", 10, 0), item("640300", "优惠", 0.4, 1)};
    BillSubject incomes(&bm);
    incomes.itemList = {item("600301", "返利", 3, 0), item("600302", "其他", 0, 0)};
    BillExpenseWidget::applyFees(bm, fees, incomes);
    QStringList codes;
    for (const auto &i : bm.expenses().itemList)
        codes << i->code;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("640301"), QStringLiteral("600301")}));
    EXPECT_EQ(bm.autoBillRound, 0) << "the manual rounding went with its line";
    EXPECT_DOUBLE_EQ(bm.finalTotal, 113);
    EXPECT_NE(bm.expenses().itemList[0].get(), fees.itemList[0].get()) << "the bill keeps lines of its own";

    Firm::config->billRound = 3;
    BillExpenseWidget::applyFees(bm, fees, incomes);
    EXPECT_EQ(bm.autoBillRound, 0) << "a whole deal total has nothing to round";
    addLine(bm, 101, QStringLiteral("垫片"), 1, 0.4);
    BillExpenseWidget::applyFees(bm, fees, incomes);
    EXPECT_DOUBLE_EQ(bm.autoBillRound, 0.4) << "the automatic rounding is made again";
    EXPECT_DOUBLE_EQ(bm.finalTotal, 113);
}
