/*
 * Checks how totals, prices and quantities turn a number and the firm's settings into labels. The
 * settings travel through the global session: the fixture installs a firm before each test, a test
 * may replace it with `useFirm`, and the widgets are built after that. Texts and styles are read
 * straight from the built widgets, while checks of position first go through `show`, which gives
 * them a size and a layout.
 */
#include "util/session.h"
#include "widgets/text/price_text.h"
#include "widgets/text/qty_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

// A firm with two decimals everywhere and its currency sign at `position`.
class NumberTexts : public ::testing::Test
{
protected:
    void SetUp() override { useFirm(0, false); }
    // The session is global, so an empty one is put back to keep this firm out of later tests.
    void TearDown() override { setSession({}); }

    // Replaces the whole session, so a second call in a test leaves nothing of the first firm.
    static void useFirm(int position, bool zeroPadding)
    {
        FirmConfigValues c;
        c.decimalQty = 2;
        c.decimalPrice = 2;
        c.decimalTotal = 2;
        c.zeroPadding = zeroPadding;
        c.currency = QStringLiteral("¥");
        c.currencyPosition = position;
        Session s;
        s.config = c;
        setSession(s);
    }

    static void show(QWidget &w)
    {
        w.resize(300, 40);
        w.show();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

TEST_F(NumberTexts, HiddenTotalKeepsItsSignBesideTheMask)
{
    TotalText t({.title = QStringLiteral("合计"), .total = 1234.5, .totalStyle = TextStyle{16}, .hidden = true});
    show(t);
    EXPECT_EQ(t.amountText(), QStringLiteral("***"));
    ASSERT_NE(t.currencyLabel(), nullptr);
    EXPECT_TRUE(t.currencyLabel()->isVisible());
    EXPECT_EQ(t.currencyLabel()->text(), QStringLiteral("¥"));
    // Right before the amount.
    EXPECT_EQ(t.currencyLabel()->geometry().right() + 1, t.amountWidget()->x());
}

TEST_F(NumberTexts, SignIsHalfOrThreeQuartersOfTheAmount)
{
    for (const bool small : {true, false}) {
        SCOPED_TRACE(small ? "small" : "normal");
        TotalText t({.total = 8, .totalStyle = TextStyle{20}, .smallCurrency = small});
        // Half of 20 is 10, three quarters of it 15.
        const double want = small ? 10 : 15;
        EXPECT_EQ(t.currencyStyle().size, want);
        ASSERT_NE(t.currencyLabel(), nullptr);
        // The expected size goes through the same `TextStyle` conversion as the label's, so the
        // check doesn't depend on the factor between style size and points.
        EXPECT_DOUBLE_EQ(t.currencyLabel()->font().pointSizeF(), TextStyle{want}.font().pointSizeF());
        // The total above shows its sign without being asked; the price is asked for it here.
        PriceText p({.price = 8, .priceStyle = TextStyle{20}, .showCurrency = true, .smallCurrency = small});
        ASSERT_NE(p.currencyLabel(), nullptr);
        EXPECT_DOUBLE_EQ(p.currencyLabel()->font().pointSizeF(), TextStyle{want}.font().pointSizeF());
    }
}

TEST_F(NumberTexts, CurrencyPositionPlacesTheSign)
{
    struct Case
    {
        const char *name;
        int position;
        int signSide; // -1 before the amount, 1 after it, 0 no sign
    };
    for (const Case &c : {Case{"before", 0, -1}, Case{"after", 1, 1}, Case{"other value", 2, 0}}) {
        SCOPED_TRACE(c.name);
        // Must come before the two widgets are built, as nothing refreshes them afterwards.
        useFirm(c.position, false);
        TotalText total({.total = 5});
        PriceText price({.price = 5, .showCurrency = true});
        show(total);
        show(price);
        const std::pair<QLabel *, QWidget *> pairs[] = {{total.currencyLabel(), total.amountWidget()},
                                                        {price.currencyLabel(), price.priceLabel()}};
        for (const auto &[sign, amount] : pairs) {
            // Without a sign there is no label at all, so there is no position to compare either.
            if (c.signSide == 0) {
                EXPECT_EQ(sign, nullptr);
                continue;
            }
            ASSERT_NE(sign, nullptr);
            // One check serves both sides: for -1 the sign must start left of the amount, for 1 it
            // must not.
            EXPECT_EQ(sign->x() < amount->x(), c.signSide < 0);
        }
    }
    // Without showCurrency no sign, wherever the firm puts it.
    TotalText noSign({.total = 5, .showCurrency = false});
    EXPECT_EQ(noSign.currencyLabel(), nullptr);
}

TEST_F(NumberTexts, TotalTitlePlusAndEmptyZero)
{
    // Zero padding is on to tell the two zeros apart: a plain zero reads "0.00", one under
    // `emptyZero` a bare "0".
    useFirm(0, true);
    struct Case
    {
        const char *name;
        std::optional<double> total;
        bool emptyZero;
        bool showPlus;
        QString title;
        QString amount;
        bool plus;
    };
    for (const Case &c : {Case{"zero hides the title", 0.0, true, false, "", "0", false},
                          Case{"missing counts as zero", std::nullopt, true, true, "", "0", false},
                          Case{"zero without emptyZero", 0.0, false, false, "合计", "0.00", false},
                          Case{"positive with plus", 3.0, false, true, "合计", "3.00", true},
                          Case{"negative has no plus", -3.0, false, true, "合计", "-3.00", false}}) {
        SCOPED_TRACE(c.name);
        TotalText t(
            {.title = QStringLiteral("合计"), .total = c.total, .showPlus = c.showPlus, .emptyZero = c.emptyZero});
        // The title label exists even when `emptyZero` blanks its text.
        ASSERT_NE(t.titleLabel(), nullptr);
        EXPECT_EQ(t.titleLabel()->text(), c.title);
        EXPECT_EQ(t.amountText(), c.amount);
        // The plus is a label of its own, made only for a total above zero, whereas a minus is
        // part of the amount text, as in "-3.00".
        EXPECT_EQ(t.plusLabel() != nullptr, c.plus);
    }
}

TEST_F(NumberTexts, QuantityIsMarkedAndSigned)
{
    struct Case
    {
        const char *name;
        std::optional<double> qty;
        bool showPlus;
        bool zeroPadding;
        QString shown;
    };
    // A plus needs both `showPlus` and a quantity above zero, and a missing quantity reads as 0.
    // Of the firm's two decimals, 2.5 shows only one unless zero padding is on.
    for (const Case &c : {Case{"missing", std::nullopt, true, false, "数量0"}, Case{"plus", 3.0, true, false, "数量+3"},
                          Case{"minus", -3.0, true, false, "数量-3"}, Case{"zero", 0.0, true, false, "数量0"},
                          Case{"no plus asked", 3.0, false, false, "数量3"},
                          Case{"trailing zero dropped", 2.5, false, false, "数量2.5"},
                          Case{"zero padding", 2.5, false, true, "数量2.50"}}) {
        SCOPED_TRACE(c.name);
        useFirm(0, c.zeroPadding);
        QtyText q({.title = QStringLiteral("数量"),
                   .qty = c.qty,
                   .markStyle = TextStyle{14, QFont::Bold, QColor(Qt::red)},
                   .showPlus = c.showPlus});
        EXPECT_EQ(q.richText()->plainText(), c.shown);
        // Only the number is in the marked style.
        QString marked;
        // Marker 0 is the first marker of the text; plain runs carry -1.
        for (const MarkedSpan &span : q.richText()->spans())
            if (span.marker == 0)
                marked += span.text;
        // Drops the two characters of the title: "数量+3" leaves "+3", so the sign must be marked
        // along with the digits.
        EXPECT_EQ(marked, c.shown.mid(2));
    }
}

TEST_F(NumberTexts, PriceShowsDefaultOrMask)
{
    // Unlike a total or a quantity, a missing price doesn't count as zero: it shows `def`, or
    // nothing when that is unset.
    PriceText missing({.title = QStringLiteral("单价"), .def = QStringLiteral("-")});
    EXPECT_EQ(missing.priceLabel()->text(), QStringLiteral("-"));
    PriceText empty({.title = QStringLiteral("单价")});
    EXPECT_EQ(empty.priceLabel()->text(), QString());
    // The mask wins over a price that is there.
    PriceText hidden({.price = 3, .hidden = true});
    EXPECT_EQ(hidden.priceLabel()->text(), QStringLiteral("***"));
    PriceText shown({.price = 3.456});
    EXPECT_EQ(shown.priceLabel()->text(), QStringLiteral("3.46"));
}

TEST_F(NumberTexts, AlignmentPutsTheFreeRoom)
{
    struct Case
    {
        const char *name;
        std::optional<Qt::Alignment> align;
        int side; // -1 start, 0 centre, 1 end
    };
    for (const Case &c : {Case{"start", Qt::AlignLeft, -1}, Case{"centre", Qt::AlignHCenter, 0},
                          Case{"none is end", std::nullopt, 1}, Case{"justify is end", Qt::AlignJustify, 1}}) {
        SCOPED_TRACE(c.name);
        // No title and no sign are given, so the amount is the only visible text and the rest of
        // the 300 pixels is free room.
        TotalText t({.total = 5, .textAlign = c.align, .showCurrency = false});
        show(t);
        const QRect a = t.amountWidget()->geometry();
        const int left = t.titleLabel()->x();
        // Pixels left after the amount: in a width of 300, an amount whose last pixel is 299
        // leaves 0.
        const int right = t.width() - 1 - a.right();
        if (c.side < 0)
            EXPECT_EQ(left, 0);
        else if (c.side > 0)
            EXPECT_EQ(right, 0);
        else
            EXPECT_NEAR(left, right, 1);
    }
}

} // namespace
