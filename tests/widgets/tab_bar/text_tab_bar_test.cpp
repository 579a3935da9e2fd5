/*
 * Builds text tab bars from a `Params` and checks them from outside, through clicks on single
 * tabs, the look a tab reports, its geometry and its grabbed pixels. Tabs are reached by a
 * zero-based index, the same number that `selectedIndex` and `onChange` give. Tests that read
 * pixels or positions first wait for the window to be exposed.
 */
#include "widgets/tab_bar/text_tab_bar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

namespace {

// Whether anything but the background is painted inside `r` of the widget.
bool paintedIn(QWidget *w, const QRect &r)
{
    const QImage image = w->grab().toImage();
    // The corner pixel stands for the background, so `r` must start on an unpainted spot.
    const QColor background = image.pixelColor(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) != background)
                return true;
    return false;
}

TEST(TextTabBar, TapsMoveTheSelectionAndTheSelectedTabCallsNothing)
{
    QList<int> changes;
    TextTabBar::Params p;
    p.titles = QStringList{QStringLiteral("全部"), QStringLiteral("客户"), QStringLiteral("供应商")};
    p.initialIndex = 1;
    p.onChange = [&](int i) { changes << i; };
    TextTabBar bar(p);
    bar.show();
    EXPECT_EQ(bar.selectedIndex(), 1);
    QTest::mouseClick(bar.tab(1), Qt::LeftButton);
    EXPECT_TRUE(changes.isEmpty());
    QTest::mouseClick(bar.tab(2), Qt::LeftButton);
    // One entry in all: the click on tab 1, already selected, added none.
    EXPECT_EQ(changes, QList<int>{2});
    EXPECT_EQ(bar.selectedIndex(), 2);
    EXPECT_EQ(bar.tab(2)->look().title.weight, QFont::Bold);
    EXPECT_EQ(bar.tab(1)->look().title.weight, QFont::Normal);
    EXPECT_EQ(bar.tab(2)->look().lineColor, currentTheme().primary);
    // An unselected tab still has a line colour, but a fully transparent one, so alpha is
    // compared.
    EXPECT_EQ(bar.tab(1)->look().lineColor.alpha(), 0);
}

TEST(TextTabBar, SelectionIconShowsOnlyBesideTheSelectedTitleInAnEqualBox)
{
    TextTabBar::Params p;
    p.titles = QStringList{QStringLiteral("今天"), QStringLiteral("本月")};
    p.showSelectIcon = true;
    p.underline = false;
    TextTabBar bar(p);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(bar.tab(i)->iconRect().width(), TextTabBar::kIconBoxWidth);
    EXPECT_TRUE(paintedIn(bar.tab(0), bar.tab(0)->iconRect()));
    EXPECT_FALSE(paintedIn(bar.tab(1), bar.tab(1)->iconRect()));
    QTest::mouseClick(bar.tab(1), Qt::LeftButton);
    EXPECT_FALSE(paintedIn(bar.tab(0), bar.tab(0)->iconRect()));
    EXPECT_TRUE(paintedIn(bar.tab(1), bar.tab(1)->iconRect()));
}

TEST(TextTabBar, TabsGiveUpSidePaddingBeforeTheirTitlesInANarrowBar)
{
    TextTabBar::Params p;
    p.titles =
        QStringList{QStringLiteral("Frecuentes"), QStringLiteral("Existencias"), QStringLiteral("Primeros pasos")};
    p.minTabSidePadding = 4;
    TextTabBar bar(p);
    const int asked = bar.sizeHint().width();
    // Each tab may give up 6 of its 10 pixels on either side.
    EXPECT_EQ(bar.minimumSizeHint().width(), asked - 3 * 12);
    // Takes 24 of the 36 spare pixels, so the tabs must end up between their minimum and the width
    // they asked for.
    bar.resize(asked - 3 * 8, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    int right = 0;
    for (int i = 0; i < bar.count(); ++i) {
        SCOPED_TRACE(i);
        TextTab *tab = bar.tab(i);
        const int title = QFontMetrics(tab->font()).horizontalAdvance(tab->text());
        EXPECT_GE(tab->width(), title + 2 * 4);
        EXPECT_LT(tab->width(), tab->sizeHint().width());
        EXPECT_GE(tab->x(), right);
        // `right()` is x + width - 1, so one more gives the first free pixel, where the next tab
        // may start.
        right = tab->geometry().right() + 1;
    }
    EXPECT_LE(right, bar.width());
}

} // namespace
