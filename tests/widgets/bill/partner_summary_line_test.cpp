/*
 * Drives the partner summary line and its money shortcut as a user meets them: the bill and the
 * firm's settings are prepared first, then the widget is built on them and read or clicked. Firm's
 * lists are process-wide, so the fixture empties them before and after a test. Clicks enter
 * through the root window, and their effect shows in the fixture's counters, in toasts and
 * dialogs, or in the arguments that reach a form factory. The widgets work on a bill object owned
 * by the test, so that object has to outlive them.
 */
#include "widgets/bill/partner_summary_line.h"

#include "model/bill/bm.h"
#include "model/firm.h"
#include "util/env.h"
#include "util/firm_config_scope.h"
#include "widgets/bill/cash_or_pay_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/ui_root_fixture.h"

#include "support/eventually.h"
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Counts come before their amounts, and integers convert to double silently, so swapped arguments
// still compile. account(3, 120, 2, 80, 40) means 3 bills worth 120, 2 payments worth 80 and 40
// owed.
AcntTotalData account(qint64 bills, double billTotal, qint64 payments, double paid, double debt)
{
    AcntTotalData a;
    a.billCount = bills;
    a.billTotal = billTotal;
    a.acntCount = payments;
    a.acntTotal = paid;
    a.debt = debt;
    return a;
}

TpData partner(qint64 id, const QString &name)
{
    TpData tp;
    tp.id = id;
    tp.name = name;
    return tp;
}

// Every text a widget and its children show, for finding a toast or dialog by its message.
QStringList shownTexts(const QWidget *w)
{
    // findChildren walks the whole subtree but leaves w itself out. Labels are collected before
    // rich texts, so the order is not the one on screen.
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        out << l->text();
    for (const SuperRichText *t : w->findChildren<SuperRichText *>())
        out << t->plainText();
    return out;
}

// A firm that writes amounts as "¥120.00" and shows the partner summary on the bill types a test
// names; the line under test sits in the shown root window.
class PartnerSummaryLineTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        FirmConfigValues v = numberConfig(0, true, 2);
        v.currency = QStringLiteral("¥");
        v.currencyPosition = 0;
        // Held in a member, not a local, so the scope lasts through the test body until TearDown
        // resets it.
        m_config = std::make_unique<FirmConfigScope>(v);
        Firm::billConfigList.clear();
        Firm::moduleList = ModuleMap();
        m_bm = std::make_unique<BM>();
    }

    // The bill is released only after the base class has torn down, because the line was
    // constructed on that very object; the config scope goes last.
    void TearDown() override
    {
        // The line is a child of root(), which owns it, so only the pointer is dropped here.
        m_line = nullptr;
        Firm::billConfigList.clear();
        Firm::moduleList = ModuleMap();
        // A new controller replaces one that may still hold tabs opened by the shortcut test.
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        UiRootFixture::TearDown();
        m_bm.reset();
        m_config.reset();
    }

    // Tests call this before makeLine, so that the entry for the bill type is in place when the
    // line is constructed.
    static void showDebt(qint64 type, bool on)
    {
        BillConfigData c;
        c.typeId = type;
        c.showDebt = on;
        Firm::billConfigList.insert(type, c);
    }

    // Set up m_bm and the bill config before calling this. m_line is overwritten without a delete,
    // so a test that builds several lines has to delete the previous one itself.
    PartnerSummaryLine *makeLine(bool customer = true)
    {
        PartnerSummaryLine::Params p;
        p.customer = customer;
        p.onStatement = [this] { ++m_statements; };
        // The co_return makes this lambda a coroutine, as the Task return type requires; with
        // nothing to await, it finishes as soon as it has counted.
        p.onRebuy = [this]() -> QCoro::Task<void> {
            ++m_rebuys;
            co_return;
        };
        m_line = new PartnerSummaryLine(*m_bm, std::move(p), root());
        // The line shows itself when the bill type wants it; placed here without a layout.
        m_line->move(20, 20);
        m_line->adjustSize();
        // Lets pending show and resize events run, so that sizes and visibility are settled before
        // a test reads them.
        QApplication::processEvents();
        return m_line;
    }

    // A press and release at the centre of w, delivered through the window as the mouse does.
    void clickThroughWindow(QWidget *w)
    {
        // The handle is null until the root has a native window. A failed ASSERT here leaves only
        // this helper, not the calling test.
        QWindow *window = root()->windowHandle();
        ASSERT_NE(window, nullptr);
        // The press is sent to the window and not to w, so it is given in root coordinates and Qt
        // looks up the widget beneath. Anything covering w at that point would receive the click
        // instead.
        const QPoint at = w->mapTo(root(), w->rect().center());
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    std::unique_ptr<FirmConfigScope> m_config;
    std::unique_ptr<BM> m_bm;
    PartnerSummaryLine *m_line = nullptr;
    int m_statements = 0;
    int m_rebuys = 0;
};

// Calls the static summaryText directly, without a widget, so the marks are still in the string: ┋
// around counts and amounts, ‡ around the debt. The comparison is exact, down to the spaces, which
// differ between the customer and the supplier wording.
TEST_F(PartnerSummaryLineTest, SummaryJoinsTheAccountFiguresWithTheirMarks)
{
    struct Row
    {
        const char *name;
        bool customer;
        // Empty while the account has not been loaded: counts and amounts then read as zero, but
        // nothing stands between the debt marks.
        std::optional<AcntTotalData> account;
        QString expected;
    };
    const QList<Row> rows = {
        {"customer", true, account(3, 120, 2, 80, 40),
         QStringLiteral("交易 ┋3┋ 单 ┋¥120.00┋\n收款 ┋2┋ 笔 ┋¥80.00┋,欠款 ‡¥40.00‡")},
        // A supplier's payments arrive negative and are shown as paid.
        {"supplier", false, account(3, 120, 2, -80, 40),
         QStringLiteral("交易┋ 3┋ 单 ┋¥120.00┋\n付款 ┋2┋ 笔 ┋¥80.00┋,欠 ‡¥40.00‡")},
        {"not loaded", true, std::nullopt, QStringLiteral("交易 ┋0┋ 单 ┋¥0.00┋\n收款 ┋0┋ 笔 ┋¥0.00┋,欠款 ‡‡")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        m_bm->tpAccount = row.account;
        EXPECT_EQ(PartnerSummaryLine::summaryText(*m_bm, row.customer), row.expected);
    }
}

TEST_F(PartnerSummaryLineTest, DebtIsDrawnBoldInAmberAndTheMarksAreNotShown)
{
    showDebt(4, true);
    m_bm->typeId = 4;
    m_bm->customer = partner(7, QStringLiteral("王五"));
    m_bm->tpAccount = account(3, 120, 2, 80, 40);
    makeLine();
    SuperRichText *text = m_line->summary();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->plainText(), QStringLiteral("交易 3 单 ¥120.00\n收款 2 笔 ¥80.00,欠款 ¥40.00"));
    // Positions refer to the plain text, after the marks are gone. The debt is the last amount,
    // and "¥40.00" is 6 characters long, which is the range length looked for below.
    const int debtAt = int(text->plainText().lastIndexOf(QStringLiteral("¥40.00")));
    bool debtStyled = false;
    bool countSetApart = false;
    for (const QTextLayout::FormatRange &f : text->formats()) {
        if (f.start == debtAt && f.length == 6)
            debtStyled =
                f.format.foreground().color() == QColor::fromRgba(0xFFEEA300) && f.format.fontWeight() == QFont::Bold;
        // The first '3' is the bill count at index 3, after two characters and a space, and it
        // forms a range of its own.
        if (f.start == int(text->plainText().indexOf(QLatin1Char('3'))) && f.length == 1) {
            const QFont set = f.format.font();
            // A QFont sized in pixels reports -1 as its point size and the other way round, so
            // comparing both catches a wrong unit as well as a wrong size.
            const QFont wanted = sysFont(13);
            countSetApart = set.pixelSize() == wanted.pixelSize() && set.pointSizeF() == wanted.pointSizeF();
        }
    }
    EXPECT_TRUE(debtStyled);
    EXPECT_TRUE(countSetApart);
    EXPECT_EQ(m_line->summaryBox()->width(), currentTheme().page.headFieldWidth + 20);
    EXPECT_GE(m_line->summaryBox()->height(), 30);
    EXPECT_EQ(m_line->summaryBox()->focusPolicy(), Qt::NoFocus);
    shot(QStringLiteral("partner_summary_line"));
}

// Rebuy and the shortcut never appear together. A sales (4) or purchase (1) bill offers rebuy
// while its status is 0 and it is unsaved; once it is saved or placed, the money shortcut takes
// over. Orders and money bills show the summary alone, and a type without the debt setting shows
// no line at all.
TEST_F(PartnerSummaryLineTest, RebuyOnADraftAndTheMoneyShortcutOtherwise)
{
    struct Row
    {
        const char *name;
        qint64 type;
        qint64 status;
        // Saving is enough to end the draft: with status still 0, a saved sales bill gets the
        // shortcut and loses rebuy.
        bool saved;
        bool withPartner;
        bool debtShown;
        bool line;
        bool rebuy;
        QString shortcut; // "" for none
    };
    const QList<Row> rows = {
        {"sales draft with a customer", 4, 0, false, true, true, true, true, ""},
        {"sales draft after its save", 4, 0, true, true, true, true, false, "去收款"},
        {"placed sales bill", 4, 1, false, true, true, true, false, "去收款"},
        {"placed purchase return", 2, 1, false, true, true, true, false, "去付款"},
        {"purchase draft with a supplier", 1, 0, false, true, true, true, true, ""},
        {"sales order", 6, 0, false, true, true, true, false, ""},
        {"purchase order", 3, 1, false, true, true, true, false, ""},
        {"receipt", 14, 0, false, true, true, true, false, ""},
        {"payment", 13, 1, false, true, true, true, false, ""},
        {"debt not shown for the type", 4, 0, false, true, false, false, false, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Type 4 comes up in several rows with different settings, so nothing may carry over from
        // the row before.
        Firm::billConfigList.clear();
        showDebt(row.type, row.debtShown);
        m_bm->typeId = row.type;
        m_bm->status = row.status;
        m_bm->isSaved = row.saved;
        m_bm->customer = row.withPartner ? partner(7, QStringLiteral("王五")) : TpData();
        // Without this, earlier lines would stay in the root at the same spot as the new one. On
        // the first row the pointer is null and the delete does nothing.
        delete m_line;
        // Purchase bills and payments (13) have a supplier as partner, so customer is false for
        // them.
        makeLine(!BT::isPurchaseBill(row.type) && row.type != 13);
        EXPECT_EQ(m_line->isVisible(), row.line);
        EXPECT_EQ(m_line->summary() != nullptr, row.line);
        EXPECT_EQ(m_line->rebuyButton() != nullptr, row.rebuy);
        if (row.rebuy) {
            EXPECT_EQ(m_line->rebuyButton()->text(), QStringLiteral("调单"));
            EXPECT_EQ(m_line->rebuyButton()->toolTip(), QStringLiteral("调出历史交易单据进行快速批量添加货品"));
        }
        if (row.shortcut.isEmpty()) {
            EXPECT_EQ(m_line->shortcut(), nullptr);
        } else {
            ASSERT_NE(m_line->shortcut(), nullptr);
            // The shortcut widget can exist without drawing a button, as for a type it does not
            // serve, so both levels are checked before the text is read.
            ASSERT_NE(m_line->shortcut()->button(), nullptr);
            EXPECT_EQ(m_line->shortcut()->button()->text(), row.shortcut);
        }
        // One operand is a std::string so that the characters are compared, not two pointers.
        if (row.name == std::string("sales draft with a customer"))
            shot(QStringLiteral("partner_summary_rebuy"));
        if (row.name == std::string("placed sales bill"))
            shot(QStringLiteral("partner_summary_receipt"));
    }
}

// Both clicks are first shown to work with a partner, so that the unchanged counters later prove a
// refusal and not a missed click.
TEST_F(PartnerSummaryLineTest, ClicksWithoutAPartnerStopWithTheirMessages)
{
    showDebt(4, true);
    m_bm->typeId = 4;
    m_bm->customer = partner(7, QStringLiteral("王五"));
    makeLine();
    ASSERT_NE(m_line->rebuyButton(), nullptr);

    clickThroughWindow(m_line->summaryBox());
    EXPECT_EQ(m_statements, 1);
    clickThroughWindow(m_line->rebuyButton());
    // The rebuy callback is a coroutine, so its effect is polled for, while the plain statement
    // callback above is checked at once.
    EXPECT_EVENTUALLY_EQ(m_rebuys, 1);

    // The partner goes after the line was drawn: neither click goes further.
    m_bm->clearTp();
    // The line is not rebuilt, so the partner has to be looked up in the bill at the time of the
    // click.
    clickThroughWindow(m_line->summaryBox());
    EXPECT_EQ(m_statements, 1);
    // The toast "请先选择客户" (a toast paints its text).
    EXPECT_EVENTUALLY_EQ(ToastHost::toasts().size(), qsizetype(1));
    clickThroughWindow(m_line->rebuyButton());
    // Rebuy answers with a dialog where the summary box used a toast. The wait does not stop the
    // test when it fails, hence the ASSERT before the route is used.
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    ASSERT_NE(topRoute(), nullptr);
    EXPECT_TRUE(shownTexts(topRoute()).join(QLatin1Char('\n')).contains(QStringLiteral("必须选择客户才能调入单据")));
    EXPECT_EQ(m_rebuys, 1);
}

// The bill is left without a partner from the start. Expecting exactly one toast also relies on
// none being left over from an earlier test.
TEST_F(PartnerSummaryLineTest, SupplierSummaryWithoutAPartnerAsksForASupplier)
{
    showDebt(1, true);
    m_bm->typeId = 1;
    makeLine(false);
    clickThroughWindow(m_line->summaryBox());
    EXPECT_EVENTUALLY_EQ(ToastHost::toasts().size(), qsizetype(1));
    EXPECT_EQ(m_statements, 0);
}

// The shortcut opens the money bill form of the other side for the bill's partner, in a new tab.
TEST_F(PartnerSummaryLineTest, ShortcutOpensTheReceiptOrPaymentForThePartner)
{
    struct Row
    {
        const char *name;
        qint64 type;
        qint64 target;
    };
    // Both sales types lead to a receipt (14), and a purchase return leads to a payment (13).
    const QList<Row> rows = {{"sales bill", 4, 14}, {"sales return", 5, 14}, {"purchase return", 2, 13}};
    // Declared outside the loop because the factory writes to it by reference. It is reset for
    // each row, so that arguments from the row before cannot satisfy the wait.
    std::optional<BillFormArgs> opened;
    FormRoutes::setBillFormFactory(QStringLiteral("MoneyBillForm"), [&](const BillFormArgs &args) -> QWidget * {
        opened = args;
        return new QLabel(QStringLiteral("money form"));
    });
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Firm::moduleList = ModuleMap();
        // Both modules, ids 514 and 513, name the same form and differ in their typeId argument,
        // so the form name alone cannot tell which one was opened.
        for (qint64 type : {14, 13}) {
            ModuleData m;
            m.id = 500 + type;
            m.name = QStringLiteral("模块%1").arg(type);
            m.formNames = QStringLiteral("MoneyBillForm");
            m.formArguments = Json{{"typeId", type}};
            m.power = true;
            Firm::moduleList.insert(*m.id, m);
        }
        // Starting each row with an empty controller makes a count of 1 mean that this click
        // opened exactly one tab.
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        opened.reset();
        // Declared before the button and destroyed after it, since the button is deleted by hand
        // at the end of the row.
        auto bm = std::make_unique<BM>();
        bm->typeId = row.type;
        bm->status = 1;
        bm->customer = partner(9, QStringLiteral("赵六"));
        auto *button = new CashOrPayDeskTopButton(*bm, root());
        button->move(20, 80);
        button->show();
        QApplication::processEvents();
        ASSERT_NE(button->button(), nullptr);
        clickThroughWindow(button->button());
        // The wait records a failure but carries on; the ASSERT that follows keeps an empty
        // optional from being dereferenced.
        EXPECT_EVENTUALLY(opened.has_value());
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->typeId, row.target);
        EXPECT_EQ(opened->tpId, std::optional<qint64>(9));
        EXPECT_EQ(FormRoutes::formTabController().count(), 1);
        delete button;
    }
    // The factory refers to the local variable opened, so it is replaced by an empty one before
    // that variable goes away.
    FormRoutes::setBillFormFactory(QStringLiteral("MoneyBillForm"), {});
}

// Covers the money bills themselves (14 and 13) among other types. A maximum size of zero keeps
// the undrawn widget from taking up room in a layout.
TEST_F(PartnerSummaryLineTest, ShortcutDrawsNothingOutsideSalesAndPurchases)
{
    for (qint64 type : {14, 13, 7, 11, 16, 17}) {
        SCOPED_TRACE(type);
        m_bm->typeId = type;
        CashOrPayDeskTopButton button(*m_bm, root());
        EXPECT_EQ(button.button(), nullptr);
        EXPECT_EQ(button.maximumSize(), QSize(0, 0));
        EXPECT_TRUE(button.isHidden());
    }
}

} // namespace
