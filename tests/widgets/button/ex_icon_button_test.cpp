/*
 * Covers the icon button from its layout arithmetic to its input handling: order of glyph and
 * text, nested paddings, tap against long press, colours, shadow, rebuilding and keyboard focus. A
 * case fills in the parameters, builds the button and usually waits until it is exposed before
 * measuring or clicking. Painting is checked on grabbed images, and taps are counted by callbacks
 * that write to local variables.
 */
#include "widgets/button/ex_icon_button.h"

#include "support/eventually.h"
#include "widgets/card/ex_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Glyph and text may sit at different depths, so their centres are mapped to one common ancestor;
// mapTo requires in to be a parent of w.
QPoint centreOf(const QWidget *w, const QWidget *in)
{
    return w->mapTo(in, w->rect().center());
}

TEST(ButtonInfoStyle, NamesItsValues)
{
    EXPECT_EQ(toString(ButtonInfoStyle::RTI), QStringLiteral("ButtonInfoStyle.RTI"));
    EXPECT_EQ(toString(ButtonInfoStyle::RIT), QStringLiteral("ButtonInfoStyle.RIT"));
    EXPECT_EQ(toString(ButtonInfoStyle::CTI), QStringLiteral("ButtonInfoStyle.CTI"));
    EXPECT_EQ(toString(ButtonInfoStyle::CIT), QStringLiteral("ButtonInfoStyle.CIT"));
}

// Which of glyph and text comes first, and along which axis.
TEST(ExIconButton, PlacesGlyphAndTextByInfoStyle)
{
    struct Case
    {
        ButtonInfoStyle style;
        bool row;
        bool textFirst;
    };
    // RTI puts the text before the glyph in a row, and CIT puts the glyph above the text in a
    // column.
    for (const Case c : {Case{ButtonInfoStyle::RTI, true, true}, Case{ButtonInfoStyle::RIT, true, false},
                         Case{ButtonInfoStyle::CTI, false, true}, Case{ButtonInfoStyle::CIT, false, false}}) {
        SCOPED_TRACE(toString(c.style).toStdString());
        ExIconButton::Params p;
        p.icon = 59104;
        p.text = buttonLabel(QStringLiteral("新增"));
        p.infoStyle = c.style;
        ExIconButton b(p);
        b.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
        const QPoint text = centreOf(b.textWidget(), &b);
        const QPoint glyph = centreOf(b.glyph(), &b);
        // The order is checked along the main axis. Across it the centres must agree to within one
        // pixel, which allows for rounding when one size is odd and the other even.
        if (c.row) {
            EXPECT_EQ(text.x() < glyph.x(), c.textFirst);
            EXPECT_NEAR(text.y(), glyph.y(), 1);
        } else {
            EXPECT_EQ(text.y() < glyph.y(), c.textFirst);
            EXPECT_NEAR(text.x(), glyph.x(), 1);
        }
    }
}

// The padding is applied twice: around the face and around the content.
TEST(ExIconButton, AppliesItsPaddingTwice)
{
    ExIconButton::Params p;
    p.icon = 59104;
    p.iconSize = 20;
    p.padding = QMargins(3, 3, 3, 3);
    p.iconPadding = QMargins(2, 2, 2, 2);
    p.margin = QMargins(1, 1, 1, 1);
    ExIconButton b(p);
    // glyph 20 + glyph padding 2 × 2 + padding 3 × 2, twice + margin 1 × 2
    EXPECT_EQ(b.sizeHint(), QSize(20 + 4 + 12 + 2, 20 + 4 + 12 + 2));
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    // The glyph starts at 9 and is 20 wide, which leaves another 9 on the far side of the 38 pixel
    // hint.
    EXPECT_EQ(b.glyph()->mapTo(&b, QPoint(0, 0)), QPoint(1 + 3 + 3 + 2, 1 + 3 + 3 + 2));
}

TEST(ExIconButton, FixedSizeIsTheLabelBoxInsideTheFacePadding)
{
    ExIconButton::Params p;
    p.text = buttonLabel(QStringLiteral("保存"));
    p.width = 120;
    p.height = 30;
    p.padding = QMargins(3, 3, 3, 3);
    ExIconButton b(p);
    // Width and height describe the label box alone; the padding is added outside: 120 + 2 × 3 =
    // 126 and 30 + 2 × 3 = 36.
    EXPECT_EQ(b.sizeHint(), QSize(126, 36));
    // Given more room, the face grows and the label box stays centred at its size.
    b.resize(300, 36);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    // The box is centred in the 300 pixels at (300 - 120) / 2 = 90. The height was not enlarged,
    // so its top stays at the padding of 3.
    EXPECT_EQ(b.labelBox()->geometry(), QRect(90, 3, 120, 30));
}

struct TapCase
{
    const char *name;
    bool enabled;
    bool withContent;
    QPoint at; // relative to the centre; a point in the margin misses
    bool tapped;
};

TEST(ExIconButton, TapsOnlyOnTheFaceWhileEnabled)
{
    for (const TapCase &c :
         {TapCase{"enabled with glyph", true, true, {}, true},
          TapCase{"empty box still takes taps", true, false, {}, true}, TapCase{"disabled", false, true, {}, false},
          TapCase{"press in the margin", true, true, {-1000, 0}, false}}) {
        SCOPED_TRACE(c.name);
        int taps = 0;
        int longPresses = 0;
        ExIconButton::Params p;
        // Without an icon or text the box is empty, yet the face must still accept the press.
        if (c.withContent)
            p.icon = 59104;
        p.margin = QMargins(10, 10, 10, 10);
        p.enabled = c.enabled;
        p.onPressed = [&] { ++taps; };
        p.onLongPress = [&] { ++longPresses; };
        ExIconButton b(p);
        b.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
        QPoint at = b.rect().center() + c.at;
        // A negative x is only a marker for the margin case. The real point is 4 pixels from the
        // left edge, inside the 10 pixel margin.
        if (c.at.x() < 0)
            at = QPoint(4, b.height() / 2);
        QTest::mouseClick(&b, Qt::LeftButton, {}, at);
        EXPECT_EQ(taps, c.tapped ? 1 : 0);
        // A quick click must not be reported as a long press either, even though that callback is
        // set.
        EXPECT_EQ(longPresses, 0);
    }
}

TEST(ExIconButton, HeldPressIsALongPressAndNoTap)
{
    int taps = 0;
    int longPresses = 0;
    ExIconButton::Params p;
    p.icon = 59104;
    p.onPressed = [&] { ++taps; };
    p.onLongPress = [&] { ++longPresses; };
    ExIconButton b(p);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    const QPoint c = b.rect().center();
    QTest::mousePress(&b, Qt::LeftButton, {}, c);
    // The mouse button stays down while this waits, so the long press has to fire from the holding
    // alone. The release that follows must not add a tap.
    EXPECT_EVENTUALLY_EQ(longPresses, 1);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, c);
    EXPECT_EQ(taps, 0);
    // A quick click afterwards is a tap again.
    QTest::mouseClick(&b, Qt::LeftButton, {}, c);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(longPresses, 1);
}

// The state is changed on a live button, so the second grab also shows that setButtonEnabled
// switches the fill without a rebuild by the caller.
TEST(ExIconButton, DisabledShowsDisabledFill)
{
    ExIconButton::Params p;
    p.icon = 59104;
    p.backgroundColor = QColor(Qt::blue);
    p.disabledColor = QColor(Qt::red);
    p.onPressed = [] {};
    p.enabled = false;
    // The sampled pixel at (2, 2) is close to the corner, where a rounded fill might not reach.
    p.borderRadius = CornerRadii{};
    ExIconButton b(p);
    b.resize(60, 40);
    EXPECT_EQ(b.grab().toImage().pixelColor(2, 2), QColor(Qt::red));
    b.setButtonEnabled(true);
    EXPECT_EQ(b.grab().toImage().pixelColor(2, 2), QColor(Qt::blue));
}

// The icon's own colour wins; next comes the disabled colour if there is no tap callback, and then
// the general colour. What decides here is the missing onPressed, since enabled is left at its
// default throughout.
TEST(ExIconButton, GlyphColourFallsBackInOrder)
{
    struct Case
    {
        const char *name;
        std::optional<QColor> iconColor, color, disabledColor;
        bool withTap;
        QColor shown;
    };
    const QColor a(Qt::red), b(Qt::green), d(Qt::gray);
    for (const Case &c :
         {Case{"own colour first", a, b, d, false, a}, Case{"disabled colour without tap", {}, b, d, false, d},
          Case{"fallback colour with a tap", {}, b, d, true, b},
          Case{"fallback without disabled colour", {}, b, {}, false, b}}) {
        SCOPED_TRACE(c.name);
        ExIconButton::Params p;
        p.icon = 59104;
        p.iconColor = c.iconColor;
        p.color = c.color;
        p.disabledColor = c.disabledColor;
        if (c.withTap)
            p.onPressed = [] {};
        ExIconButton button(p);
        EXPECT_EQ(button.glyph()->shownColor(), c.shown);
    }
}

TEST(ExIconButton, ShadowsNeedABackground)
{
    for (const bool withBackground : {false, true}) {
        SCOPED_TRACE(withBackground ? "with background" : "without background");
        ExIconButton::Params p;
        p.margin = QMargins(12, 12, 12, 12);
        p.boxShadow = {BoxShadow{QColor(Qt::black), 6, QPointF(0, 0)}};
        if (withBackground)
            p.backgroundColor = QColor(Qt::white);
        ExIconButton b(p);
        b.resize(80, 60);
        const QImage img = b.grab().toImage();
        const QColor plain = b.palette().color(QPalette::Window);
        // Just outside the face, in the margin.
        const QColor beside = img.pixelColor(10, 30);
        EXPECT_EQ(beside != plain, withBackground);
    }
}

TEST(ExIconButton, LongTextGivesWayToTheGlyph)
{
    ExIconButton::Params p;
    p.icon = 59104;
    p.iconSize = 20;
    p.text = buttonLabel(QStringLiteral("一段很长很长很长很长很长很长的文字"));
    ExIconButton b(p);
    b.resize(80, 40);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    EXPECT_EQ(b.glyph()->size(), QSize(20, 20));
    // The text ends up narrower than it asks for, while the glyph keeps its full 20 pixels and its
    // right edge stays inside the button.
    EXPECT_LT(b.textWidget()->width(), b.textWidget()->sizeHint().width());
    EXPECT_LE(b.glyph()->mapTo(&b, QPoint(20, 0)).x(), b.width());
}

TEST(ExIconButton, RebuildsWithANewGlyphOrLabel)
{
    ExIconButton::Params p;
    p.icon = 59104;
    p.text = buttonLabel(QStringLiteral("旧"));
    p.infoStyle = ButtonInfoStyle::RIT;
    ExIconButton b(p);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    // A QPointer turns null when its widget is destroyed. The button disposes of the label it
    // replaces, perhaps only once events run, so a plain pointer to the old one must not be kept.
    QPointer<QWidget> old = b.textWidget();
    QLabel *fresh = buttonLabel(QStringLiteral("新"));
    b.setText(fresh);
    EXPECT_EVENTUALLY(old.isNull());
    EXPECT_EQ(b.textWidget(), fresh);
    EXPECT_TRUE(fresh->isVisible());
    // Removing the glyph must keep the very same label alive, which the pointer comparison below
    // confirms.
    b.setIcon(std::nullopt);
    EXPECT_EQ(b.glyph(), nullptr);
    EXPECT_EQ(b.textWidget(), fresh);
    b.setIcon(58883);
    ASSERT_NE(b.glyph(), nullptr);
    EXPECT_EQ(b.glyph()->codePoint(), 58883);
    // Still glyph first.
    EXPECT_LT(b.glyph()->mapTo(&b, QPoint()).x(), fresh->mapTo(&b, QPoint()).x());
    // Only the size changes here; the new glyph has to follow it just as the first one would.
    b.setIconSize(30);
    EXPECT_EQ(b.glyph()->size(), QSize(30, 30));
}

TEST(ExIconButton, TabReachesOnlyButtonsThatDoNotSkipTraversal)
{
    QWidget w;
    auto *l = new QVBoxLayout(&w);
    auto *edit = new QLineEdit;
    int presses = 0;
    ExIconButton::Params skipped;
    skipped.icon = 59104;
    // Adding 10 here and 1 for the other button lets a single counter tell which of them was
    // pressed: 11 at the end is one press of each.
    skipped.onPressed = [&] { presses += 10; };
    // A copy of the first parameters, so its callback has to be replaced as well or both buttons
    // would add 10.
    ExIconButton::Params reached = skipped;
    reached.skipTraversal = false;
    reached.onPressed = [&] { ++presses; };
    auto *first = new ExIconButton(skipped);
    auto *second = new ExIconButton(reached);
    // Adding the widgets to the layout gives them w as parent, and w on the stack then destroys
    // them.
    l->addWidget(edit);
    l->addWidget(first);
    l->addWidget(second);
    w.show();
    w.activateWindow();
    // Keyboard focus is given only in an active window, so being exposed is not enough for this
    // test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    // Tab passes over the first button although it comes next in the layout.
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Space);
    EXPECT_EQ(presses, 1);
    // A click on a skipped button leaves the focus in the field.
    edit->setFocus();
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(presses, 11);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

} // namespace
