/*
 * Checks how a text button aligns its label, paints its fill and outline, reports a tap and
 * shrinks a long text. The cases start from one shared set of parameters and change only what they
 * are about.
 */
#include "widgets/button/ex_button.h"

#include "widgets/text/size_text.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

// The red outline is chosen to stand apart from the blue fill set by the painting test.
ExButton::Params plain(const QString &text)
{
    ExButton::Params p;
    p.text = text;
    p.style = TextStyle{14, QFont::Normal, QColor(Qt::black)};
    p.borderColor = QColor(Qt::red);
    p.padding = QMargins(6, 3, 6, 3);
    return p;
}

TEST(ExButton, AlignsItsTextWithTheContent)
{
    struct Case
    {
        const char *name;
        Qt::Alignment alignment;
        Qt::Alignment text;
    };
    // Only the horizontal part of the alignment counts: top right gives the same text alignment as
    // centre right.
    for (const Case &c : {Case{"centre left", Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft},
                          Case{"centre", Qt::AlignCenter, Qt::AlignHCenter},
                          Case{"centre right", Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight},
                          Case{"top right counts as end", Qt::AlignRight | Qt::AlignTop, Qt::AlignRight}}) {
        SCOPED_TRACE(c.name);
        ExButton::Params p = plain(QStringLiteral("确定"));
        p.alignment = c.alignment;
        ExButton b(p);
        EXPECT_EQ(b.textAlignment(), c.text);
        // The label is a plain QLabel here, but a SizeText when autoSize is set, hence the checked
        // cast.
        auto *label = qobject_cast<QLabel *>(b.label());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.text);
    }
}

TEST(ExButton, DrawsFillAndOutlineAndTaps)
{
    int taps = 0;
    ExButton::Params p = plain(QString());
    p.color = QColor(Qt::blue);
    p.radius = 0;
    p.width = 80;
    p.height = 30;
    p.onPressed = [&] { ++taps; };
    ExButton b(p);
    b.adjustSize();
    EXPECT_EQ(b.size(), QSize(80, 30));
    // Not hovered yet, so no highlight over the fill.
    const QImage img = b.grab().toImage();
    // Column 0 at half height lies on the outline and column 40 in the middle of the fill. The
    // text is empty, so no letter can cover that pixel.
    EXPECT_EQ(img.pixelColor(0, 15), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(40, 15), QColor(Qt::blue));
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST(ExButton, AutoSizeShrinksTheLabelToItsRoom)
{
    ExButton::Params p = plain(QStringLiteral("一个很长的按钮文字"));
    p.style.size = 16;
    p.autoSize = true;
    p.width = 70;
    p.height = 30;
    ExButton b(p);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    // The padding leaves at most 70 - 6 - 6 = 58 pixels, while nine full-width characters at size
    // 16 need about 144. The size must drop, but not below 9.
    auto *text = qobject_cast<SizeText *>(b.label());
    ASSERT_NE(text, nullptr);
    EXPECT_LT(text->shownSize(), 16);
    EXPECT_GE(text->shownSize(), 9);
}

} // namespace
