/*
 * Builds card widgets from their parameters, then checks their geometry, their style or single
 * pixels of a grab. The pixel checks share one route: shot() gives the widget a grey window colour
 * and a size, renders it to an image, and the test compares chosen points with an expected colour.
 * A grab needs no visible window, so only the tests that read child positions after a resize show
 * the widget and wait for exposure first.
 */
#include "widgets/card/card_panel.h"
#include "widgets/card/dotted_add_widget.h"
#include "widgets/card/ex_tile.h"
#include "widgets/card/grey_divider.h"
#include "widgets/card/label_card.h"
#include "widgets/card/list_circle.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

// The fixed size lets the tests work out expected lengths by hand, since a layout can neither
// stretch nor shrink the box.
QWidget *box(int w = 20, int h = 10)
{
    auto *b = new QWidget;
    b->setFixedSize(w, h);
    return b;
}

// Reads the theme on each call, so the expected colour follows whichever theme is current at that
// moment.
QColor card()
{
    return currentTheme().general.card;
}

// The card colour is white in the light theme, so the tests paint on a grey window.
QImage shot(QWidget &w, QSize size)
{
    // Works on a copy of the palette, which takes effect only once it is set back on the widget.
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    w.setPalette(pal);
    w.resize(size);
    return w.grab().toImage();
}

TEST(CardPanel, IsAsLongAsItsContentOnTheCardColour)
{
    FlexList::Params plain{.children = {box(), box()}, .mainAxisSize = MainAxisSize::min};
    FlexList reference(plain);
    CardPanel panel({.children = {box(), box()}, .padding = QMargins(4, 4, 4, 4)});
    // Two boxes of 20 plus 4 px of padding on the left and right give 48, so there is no gap
    // between the children.
    EXPECT_EQ(panel.sizeHint().width(), 2 * 20 + 8);
    EXPECT_EQ(panel.params().mainAxisSize, MainAxisSize::min);
    const QImage img = shot(panel, panel.sizeHint());
    // Square corners unless a rounding is given.
    EXPECT_EQ(img.pixelColor(0, 0), card());
}

TEST(CardContainer, SpreadsItsChildrenOnARoundedCard)
{
    QWidget *first = box();
    QWidget *last = box();
    CardContainer c({.children = {first, box(), last}});
    c.resize(300, 40);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_EQ(first->x(), 0);
    // QRect::right() is x + width - 1, so a child flush with the edge of a 300 px card ends at
    // 299.
    EXPECT_EQ(last->geometry().right(), 299);
    const QImage img = shot(c, QSize(300, 40));
    // The corner pixel lies outside the rounding and must not have the card colour, while the
    // centre of the card must.
    EXPECT_NE(img.pixelColor(0, 0), card());
    EXPECT_EQ(img.pixelColor(150, 20), card());
    ASSERT_EQ(c.params().boxShadow.size(), 1);
    EXPECT_EQ(c.params().boxShadow[0].blurRadius, 10);
}

TEST(ExTile, ShowsTheSubtitleOnlyWhenThereIsOne)
{
    ExTile titleOnly({.title = QStringLiteral("客户"), .subTitle = QString()});
    // An empty subtitle creates no label at all, so callers have to expect null here.
    EXPECT_EQ(titleOnly.subTitleLabel(), nullptr);
    ExTile both({.title = QStringLiteral("客户"), .subTitle = QStringLiteral("张三"), .trailing = box()});
    ASSERT_NE(both.subTitleLabel(), nullptr);
    EXPECT_EQ(both.subTitleLabel()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFA5A5A5));
    // Both sides go through TextStyle, so a conversion between style size and point size would not
    // upset the comparison.
    EXPECT_DOUBLE_EQ(both.subTitleLabel()->font().pointSizeF(), TextStyle{11}.font().pointSizeF());
    both.resize(300, 50);
    both.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&both));
    EXPECT_LT(both.titleLabel()->y(), both.subTitleLabel()->y());
}

TEST(LabelCard, OutlineOnlyWithABorderColourAndTextSize10ByDefault)
{
    for (const bool outlined : {false, true}) {
        SCOPED_TRACE(outlined ? "outlined" : "plain");
        LabelCard::Params p{.text = QStringLiteral("赠品"),
                            .padding = QMargins(4, 2, 4, 2),
                            .borderRadius = 0,
                            .color = QColor(Qt::white),
                            .bkColor = QColor(Qt::blue)};
        if (outlined)
            p.borderColor = QColor(Qt::red);
        LabelCard tag(p);
        EXPECT_DOUBLE_EQ(tag.label()->font().pointSizeF(), TextStyle{10}.font().pointSizeF());
        const QImage img = shot(tag, tag.sizeHint());
        // The leftmost pixel at half height is border when there is one and background otherwise;
        // the 4 px side padding keeps the text away from it.
        EXPECT_EQ(img.pixelColor(0, img.height() / 2), outlined ? QColor(Qt::red) : QColor(Qt::blue));
    }
}

TEST(GreyDivider, IsAFullWidthBandInThePageBackground)
{
    GreyDivider d({.padding = QMargins(10, 5, 10, 5), .title = QStringLiteral("基本信息")});
    EXPECT_EQ(d.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    const QImage img = shot(d, QSize(300, 30));
    // Samples the last column above the 5 px top padding, so the title cannot cover it and the
    // band must reach the full 300 px.
    EXPECT_EQ(img.pixelColor(299, 1), currentTheme().page.pageBackground);
    EXPECT_EQ(d.titleLabel()->text(), QStringLiteral("基本信息"));
}

TEST(ListCircle, CapsAreTenHighAndRoundedOnTheirOwnSide)
{
    ListCircleTop top;
    EXPECT_EQ(top.minimumHeight(), 10);
    EXPECT_EQ(top.maximumHeight(), 10);
    const QImage t = shot(top, QSize(200, 10));
    EXPECT_NE(t.pixelColor(5, 9), card());  // in the side margin
    EXPECT_NE(t.pixelColor(10, 0), card()); // rounded top corner
    EXPECT_EQ(t.pixelColor(10, 9), card()); // square bottom corner
    ListCircleBottom bottom(QMargins(0, 0, 0, 4));
    // The cap's 10 px plus the 4 px bottom margin make 14. The cap therefore ends at row 9, which
    // is where the rounded corner is sampled below.
    EXPECT_EQ(bottom.height(), 14);
    const QImage b = shot(bottom, QSize(200, 14));
    EXPECT_EQ(b.pixelColor(0, 0), card());
    EXPECT_NE(b.pixelColor(0, 9), card());
}

TEST(DottedAddWidget, IsOneGlyphFillingItsSquare)
{
    DottedAddWidget w(40);
    EXPECT_EQ(w.size(), QSize(40, 40));
    EXPECT_EQ(w.codePoint(), 59049);
    EXPECT_EQ(w.iconSize(), 40);
}

} // namespace
