/*
 * Drives the discount dialog with real clicks and key presses and compares what it shows and
 * answers. Each test hands a Totals to open(), which copies it into the fixture's bill and returns
 * the pending task; the field helpers then look up the shown editors, press() clicks one of the
 * two buttons and finish() takes the answer. The amount off starts as S − P + L. While calcType is
 * 0, an edit makes the other values follow D = S × rate − amount off, and most expected numbers
 * come from that sum.
 */
#include "widgets/dialog/discount_dialog.h"

#include "model/bill/bm.h"
#include "util/firm_config_scope.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// The defaults describe a bill with nothing taken off: S − P + L = 0 and D = S at rate 1, so a
// test names only the values it changes. calcType 0 is the preferential spread and 1 the unit
// price spread.
struct Totals
{
    double sumTotal = 1000;   // S
    double priceTotal = 1000; // P
    double lineRound = 0;     // L
    double dealTotal = 1000;  // D
    double discount = 1;
    qint64 calcType = 0;
};

class DiscountDialog : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        m_config.emplace(numberConfig(0));
    }
    void TearDown() override
    {
        // The base is torn down first, while the number settings are still in force; they end only
        // with the reset after it.
        UiRootFixture::TearDown();
        m_config.reset();
    }

    // Writes all the fields of Totals, so a second open() in the same test starts from exactly the
    // given values.
    void fill(const Totals &t)
    {
        m_bill.sumTotal = t.sumTotal;
        m_bill.sumPriceTotal = t.priceTotal;
        m_bill.round = t.lineRound;
        m_bill.cartTotal = t.dealTotal;
        m_bill.discount = t.discount;
        m_bill.calcType = t.calcType;
    }

    // Returns with the dialog still open and the task unfinished. The bill is a member, so it
    // outlives that task.
    QCoro::Task<std::optional<DiscountAnswer>> open(const Totals &t, DiscountDialogArgs args = {})
    {
        fill(t);
        auto task = showDiscountDialog(m_bill, args);
        // The rate field takes the focus and selects its text once shown.
        QApplication::processEvents();
        QApplication::processEvents();
        return task;
    }

    TextEditor *rate() const { return find<TextEditor>("discountRate"); }
    TextEditor *roundOff() const { return find<TextEditor>("discountRound"); }
    TextEditor *deal() const { return find<TextEditor>("discountDeal"); }
    // Compares as a number, so a different count of shown decimals makes no difference; tests that
    // care about the exact characters read text() instead.
    static double value(TextEditor *field) { return strToDouble(field->text()); }

    // A click into the field selects its text, so typing replaces it, as a user's would.
    static void typeInto(TextEditor *field, const QString &text)
    {
        QTest::mouseClick(field->field(), Qt::LeftButton);
        // The click has to take effect before focusWidget() is asked, because the keys go to
        // whichever widget holds the focus at that moment.
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    // The index is the position in the list; choosing 0 is what the answer reports as calcType 0.
    void choose(int index) const
    {
        auto *list = find<CheckBoxList>("discountCalcType");
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->item(index)->box(), Qt::LeftButton);
    }

    void press(bool save) const
    {
        auto *buttons = find<SaveAndCancel>("discountButtons");
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(save ? buttons->saveButton() : buttons->cancelButton(), Qt::LeftButton);
    }

    // Optional, so that the scope begins in SetUp and ends at a chosen point of TearDown rather
    // than with the fixture object.
    std::optional<FirmConfigScope> m_config;
    BM m_bill;
};

TEST_F(DiscountDialog, RateThenDealTotalUnderPreferentialSpreadSetsTheAmountOff)
{
    auto task = open({});
    shot("discount_dialog");
    ASSERT_TRUE(rate() && roundOff() && deal());
    EXPECT_TRUE(rate()->field()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.8"));
    EXPECT_EQ(rate()->text(), QStringLiteral("0.8"));
    EXPECT_EQ(value(deal()), 800);
    EXPECT_EQ(value(roundOff()), 0);

    // The typed deal total is kept and the amount off takes up the difference: 1000 × 0.8 − 750 =
    // 50.
    typeInto(deal(), QStringLiteral("750"));
    EXPECT_EQ(deal()->text(), QStringLiteral("750"));
    EXPECT_EQ(value(roundOff()), 50);

    press(true);
    const auto answer = finish(task);
    ASSERT_TRUE(answer);
    // The members are the rate, the amount off, the deal total and the calcType, in that order.
    EXPECT_EQ(*answer, (DiscountAnswer{0.8, 50, 750, 0}));
}

TEST_F(DiscountDialog, AnEmptiedRateBecomesOneAndTheDealTotalFollows)
{
    // S = 1000, amount off S − P + L = 100, rate 0.9.
    auto task = open({.priceTotal = 920, .lineRound = 20, .dealTotal = 800, .discount = 0.9});
    EXPECT_EQ(value(roundOff()), 100);
    EXPECT_EQ(value(deal()), 800);
    // The text is still selected from opening, so a single Backspace empties the field. The rate
    // falls back to 1 and the deal total becomes 1000 × 1 − 100 = 900.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(rate()->text(), QStringLiteral("1"));
    EXPECT_EQ(value(deal()), 900);
    // The "1" is selected: the next digits replace it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.5"));
    EXPECT_EQ(rate()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(value(deal()), 400);
    press(true);
    const auto answer = finish(task);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->discount, 0.5);
    EXPECT_EQ(answer->cartTotal, 400);
}

TEST_F(DiscountDialog, ALoneMinusCountsAsZeroInTheComputationsAndTheAnswer)
{
    auto task = open({.dealTotal = 800, .discount = 0.8});
    typeInto(roundOff(), QStringLiteral("-"));
    EXPECT_EQ(roundOff()->text(), QStringLiteral("-"));
    EXPECT_EQ(value(deal()), 800);

    typeInto(roundOff(), QStringLiteral("-30"));
    // A negative amount off raises the total: 1000 × 0.8 + 30 = 830.
    EXPECT_EQ(value(deal()), 830);

    typeInto(deal(), QStringLiteral("-"));
    EXPECT_EQ(deal()->text(), QStringLiteral("-"));
    // With the deal total read as 0, the whole 1000 × 0.8 = 800 becomes the amount off.
    EXPECT_EQ(value(roundOff()), 800);

    // This edit also recomputes the deal total, 800 − 0, which replaces the minus left in that
    // field.
    typeInto(roundOff(), QStringLiteral("-"));
    press(true);
    const auto answer = finish(task);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->round, 0);
    EXPECT_EQ(answer->cartTotal, 800);
}

TEST_F(DiscountDialog, UnitPriceSpreadLeavesTheAmountOffUntilPreferentialIsChosen)
{
    auto task = open({.priceTotal = 950, .dealTotal = 950, .calcType = 1});
    EXPECT_EQ(value(roundOff()), 50);
    typeInto(deal(), QStringLiteral("700"));
    EXPECT_EQ(value(roundOff()), 50);

    // The switch keeps the typed total and works out the amount off at once: 1000 × 1 − 700 = 300.
    choose(0);
    EXPECT_EQ(value(roundOff()), 300);
    EXPECT_EQ(value(deal()), 700);

    press(true);
    const auto answer = finish(task);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (DiscountAnswer{1, 300, 700, 0}));
}

TEST_F(DiscountDialog, OnlyItsButtonsCloseItAndGivingUpAnswersNone)
{
    auto task = open({});
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.7"));
    tapBarrier();
    key(Qt::Key_Escape);
    QApplication::processEvents();
    // Neither the tap beside the dialog nor Escape may end the task, and the rate typed before
    // them must survive.
    EXPECT_FALSE(task.isReady());
    ASSERT_NE(topRoute(), nullptr);
    EXPECT_EQ(rate()->text(), QStringLiteral("0.7"));
    press(false);
    EXPECT_EQ(finish(task), std::nullopt);
}

TEST_F(DiscountDialog, SavingWithoutEditsAnswersTheBillsValuesInBothLayouts)
{
    // The amount off is 1280 − 1200 + 30 = 110. The rate would give 1280 × 0.9 − 110 = 1042, not
    // the bill's 1035, so a dialog that recomputed the total without an edit would fail here.
    const Totals t{
        .sumTotal = 1280, .priceTotal = 1200, .lineRound = 30, .dealTotal = 1035, .discount = 0.9, .calcType = 1};
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        DialogEnv::setDesktopMode(desktop);
        auto task = open(t, {.width = 500});
        if (!desktop)
            shot("discount_dialog_phone");
        auto *box = find<QWidget>("scaffoldDialog");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->width(), 500);
        EXPECT_EQ(find<QLabel>("discountSumTotal")->text(), roundToTotal(1280.0));
        press(true);
        const auto answer = finish(task);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, (DiscountAnswer{0.9, 110, 1035, 1}));
    }
}

TEST_F(DiscountDialog, DraggingTheTitleMovesTheFloatingWindow)
{
    auto task = open({}, {.width = 500});
    auto *box = find<QWidget>("scaffoldDialog");
    auto *title = find<QLabel>("discountTitle");
    ASSERT_TRUE(box && title);
    const QPoint before = box->pos();
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(20, 5));
    // The move is built by hand so that it carries the left button as held down. From the press at
    // (20, 5) to (50, 25) is a shift of (30, 20), which the window has to follow exactly.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 25), title->mapToGlobal(QPointF(50, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &move);
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(50, 25));
    EXPECT_EQ(box->pos() - before, QPoint(30, 20));
    press(false);
    finish(task);
}

} // namespace
