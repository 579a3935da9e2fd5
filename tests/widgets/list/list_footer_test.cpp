/*
 * Checks two widgets shown in or instead of a list: the footer's text, spinner and height for
 * combinations of its flags, and the empty view's title, layout and glyph colour. The flag cases
 * come from a parameter table, while colours are read by painting the widget into an image and
 * scanning its pixels. The glyph test replaces the current theme, so it saves the old one first
 * and puts it back after its loop.
 */
#include "util/env.h"
#include "widgets/list/empty_list_widget.h"
#include "widgets/list/list_footer.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>

namespace {
struct FooterCase
{
    const char *name;
    bool isAll, isLoading, showEnd;
    const char *text;
    bool spinner;
    int height;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case is printed by its
// name rather than as raw bytes.
void PrintTo(const FooterCase &c, std::ostream *os)
{
    *os << c.name;
}
class ListFooterStates : public ::testing::TestWithParam<FooterCase>
{
};

void keep(QWidget &w, const char *name)
{
    // Pictures are written only when the variable is set, and the result of save is not checked,
    // so a picture that cannot be written does not fail a test.
    if (const QString dir = qEnvironmentVariable("ERP_SHOT_DIR"); !dir.isEmpty())
        w.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"));
}
} // namespace

// The spinner only while a page loads and more may come; otherwise the total, when shown.
TEST_P(ListFooterStates, ShowsSpinnerTotalOrNothing)
{
    const FooterCase &c = GetParam();
    ListFooterOptions o;
    o.showEnd = c.showEnd;
    ListFooter footer(o);
    footer.setState(c.isAll, c.isLoading, 37);
    // The hint is read after setState because it depends on the state: 120 with a line to show, 0
    // with none.
    footer.resize(300, footer.sizeHint().height());
    footer.show();
    EXPECT_EQ(footer.shownText(), QString::fromUtf8(c.text));
    EXPECT_EQ(footer.showsSpinner(), c.spinner);
    EXPECT_EQ(footer.height(), c.height);
}

// When both flags are set, isAll wins over isLoading and the total is shown. Turning showEnd off
// hides the total but not the loading line.
INSTANTIATE_TEST_SUITE_P(States, ListFooterStates,
                         ::testing::Values(FooterCase{"Loading", false, true, true, "加载中...", true, 120},
                                           FooterCase{"LoadingNoEnd", false, true, false, "加载中...", true, 120},
                                           FooterCase{"AllLoadedWhileLoading", true, true, true, "全部共37条数据",
                                                      false, 120},
                                           FooterCase{"IdleWithMore", false, false, true, "全部共37条数据", false, 120},
                                           FooterCase{"IdleNoEnd", false, false, false, "", false, 0},
                                           FooterCase{"AllNoEnd", true, false, false, "", false, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// The spinner is amber in every list; the text takes the owner's style and the line its height.
TEST(ListFooterTest, SpinnerColourStyleAndOwnEndLine)
{
    ListFooterOptions o;
    // This blue text cannot pass for the spinner in the pixel count below: its red is 0x33 and its
    // blue 0xCC, both outside the amber range.
    o.style = TextStyle{16, QFont::Bold, QColor::fromRgba(0xFF3366CC)};
    o.height = 60;
    o.spinnerSize = 30;
    ListFooter footer(o);
    footer.setState(false, true, 0);
    footer.resize(300, 60);
    footer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&footer));
    const QImage shot = footer.grab().toImage();
    keep(footer, "list_footer_loading");
    int amber = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor px = shot.pixelColor(x, y);
            // Amber here means red above 200, green from 134 to 192 (0xA3 is 163) and blue below
            // 60. The margin lets in pixels softened by antialiasing.
            if (px.red() > 200 && qAbs(px.green() - 0xA3) < 30 && px.blue() < 60)
                ++amber;
        }
    EXPECT_GT(amber, 20);
    EXPECT_EQ(footer.height(), 60);
    auto *label = footer.findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF3366CC));
    EXPECT_EQ(label->font().bold(), true);

    ListFooterOptions own;
    own.endWidget = new QLabel(QStringLiteral("到底了"));
    ListFooter custom(own);
    custom.setState(true, false, 5);
    custom.show();
    EXPECT_TRUE(own.endWidget->isVisible());
    // The owner's widget takes the place of the total, so no text is reported although everything
    // is loaded. Going back to loading must hide it again.
    EXPECT_EQ(custom.shownText(), QString());
    custom.setState(false, true, 5);
    EXPECT_FALSE(own.endWidget->isVisible());
    EXPECT_TRUE(custom.showsSpinner());
}

// The default title and the glyph's colour by theme: faint white when dark, half grey when light.
TEST(EmptyListWidgetTest, TitleAndGlyphColourByTheme)
{
    const ThemeData before = currentTheme();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Set before the widget is built, so that it is created under the theme being checked.
        setCurrentTheme(ThemeData::build(dark, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
        EmptyListWidget empty;
        empty.show();
        const auto labels = empty.findChildren<QLabel *>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first()->text(), QStringLiteral("没有数据"));
        EXPECT_EQ(labels.first()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFA5A5A5));
        EXPECT_EQ(empty.iconWidget()->size(), QSize(90, 90));
        // Padding 60 above the glyph and 40 below it, 20 to its right; 40 under the title.
        EXPECT_EQ(empty.iconWidget()->y(), 60);
        EXPECT_EQ(empty.title()->y(), 60 + 90 + 40);
        EXPECT_EQ(empty.sizeHint().height(), 60 + 90 + 40 + empty.title()->sizeHint().height() + 40);
        QImage glyph(empty.iconWidget()->size(), QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so on the transparent image any
        // alpha comes from the glyph.
        empty.iconWidget()->render(&glyph, QPoint(), QRegion(), QWidget::DrawChildren);
        keep(empty, dark ? "empty_dark" : "empty_light");
        int strongest = 0;
        QColor seen;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (const QColor px = glyph.pixelColor(x, y); px.alpha() > strongest) {
                    // The most opaque pixel carries the glyph's full colour; edge pixels are
                    // thinned by antialiasing.
                    strongest = px.alpha();
                    seen = px;
                }
        ASSERT_GT(strongest, 0) << "no glyph drawn";
        if (dark) {
            EXPECT_LE(strongest, 0x3D + 1);
            EXPECT_EQ(seen.red(), 255);
        } else {
            EXPECT_NEAR(strongest, 0x80, 1);
            // Premultiplied storage rounds the colour: 165 at alpha 128 is kept as 83 and reads
            // back as about 165, hence the small tolerance.
            EXPECT_NEAR(seen.red(), 0xA5, 2);
        }
    }
    setCurrentTheme(before);

    auto *own = new QLabel(QStringLiteral("没有货品"));
    EmptyListWidget given(own);
    EXPECT_EQ(given.title(), own);
    // Still one label: the given title replaces the default one instead of joining it.
    EXPECT_EQ(given.findChildren<QLabel *>().size(), 1);
}
