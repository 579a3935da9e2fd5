/*
 * Checks that the page and dialog colours of the theme follow the mode and the primary colour set,
 * down to a pixel of an opened dialog. The mode is switched either through a ThemeProvider or by
 * storing preferences and resetting; both show in what currentTheme() returns next. The fixture
 * clears the stored choices before and after each test, so each one starts in light mode with the
 * first colour set.
 */
#include "util/env.h"
#include "util/prefs.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/theme/theme.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {
// Compares as 0xAARRGGBB numbers, so alpha counts too. QColor's own equality would also compare
// the colour model it is stored in.
QRgb rgba(const QColor &c)
{
    return c.rgba();
}

void useTheme(std::optional<int> mode, std::optional<int> colourSet)
{
    auto &prefs = Prefs::getInstance();
    mode ? prefs.putInt("sysThemeMode", *mode) : prefs.remove("sysThemeMode");
    colourSet ? prefs.putInt("sysThemeColor", *colourSet) : prefs.remove("sysThemeColor");
    ThemeEnv::resetDarkValue();
}
} // namespace

class ThemeStylesTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        useTheme(std::nullopt, std::nullopt);
    }
    void TearDown() override
    {
        // Clears the stored choices while the root window still exists, in the reverse order of
        // SetUp().
        useTheme(std::nullopt, std::nullopt);
        UiRootFixture::TearDown();
    }
};

// The screen bases and dialogs take their mode colours from the theme at every reset.
TEST_F(ThemeStylesTest, DarkModeSwitchesTheBaseAndDialogColours)
{
    EXPECT_EQ(rgba(currentTheme().page.pageBackground), 0xFFF3F3F3u);
    EXPECT_EQ(rgba(currentTheme().page.card), 0xFFFFFFFFu);
    EXPECT_EQ(rgba(currentTheme().page.text), 0xFF333333u);
    // Black at alpha 0x0C, 12 of 255 or about 5 %. In dark mode below the overlay turns to white
    // at 0x1A, about 10 %.
    EXPECT_EQ(rgba(currentTheme().page.rowOverlay), 0x0C000000u);
    EXPECT_EQ(rgba(currentTheme().page.shadow), 0x10000000u);
    EXPECT_EQ(rgba(currentTheme().dialog.primary), 0xFF4F4991u);
    EXPECT_EQ(rgba(currentTheme().dialog.dialogBackground), 0xFFFFFFFFu);

    ThemeProvider provider;
    provider.setTheme(ThemeMode::Dark);
    EXPECT_EQ(rgba(currentTheme().page.pageBackground), 0xFF272727u);
    EXPECT_EQ(rgba(currentTheme().page.card), 0xFF353535u);
    EXPECT_EQ(rgba(currentTheme().page.text), 0xFFC9C9C9u);
    EXPECT_EQ(rgba(currentTheme().page.rowOverlay), 0x1AFFFFFFu);
    EXPECT_EQ(rgba(currentTheme().page.emptyIcon), 0x3DFFFFFFu);
    EXPECT_EQ(rgba(currentTheme().dialog.primary), 0xFF8FA0DAu);
    EXPECT_EQ(rgba(currentTheme().dialog.deepPrimary), 0xFF646E9Eu);
    EXPECT_EQ(rgba(currentTheme().dialog.text), 0xFFC9C9C9u);
    EXPECT_EQ(rgba(currentTheme().dialog.dialogBackground), 0xFF353535u);
    EXPECT_EQ(rgba(currentTheme().dialog.hint), 0xFF808080u);
    EXPECT_EQ(rgba(currentTheme().dialog.outline), 0xFF191919u);

    // Going back shows that a switch rewrites the colours in both directions.
    provider.setTheme(ThemeMode::Light);
    EXPECT_EQ(rgba(currentTheme().page.card), 0xFFFFFFFFu);
    EXPECT_EQ(rgba(currentTheme().dialog.text), 0xFF333333u);
}

// The chosen primary colour set reaches the dialogs too, and a style's own sizes stay.
TEST_F(ThemeStylesTest, ColourSetReachesTheDialogsAndSizesStay)
{
    // A copy from before the switches, with the light colours of the first set; it serves again at
    // the end to put the theme back.
    ThemeData wider = currentTheme();
    wider.dialog.toastPaddingH = 30;
    setCurrentTheme(wider);
    useTheme(1, 1);
    EXPECT_EQ(rgba(currentTheme().dialog.primary), 0xFF1472C8u);
    EXPECT_EQ(rgba(currentTheme().dialog.deepPrimary), 0xFF225BCAu);
    EXPECT_EQ(currentTheme().dialog.toastPaddingH, 30);
    useTheme(2, 2);
    EXPECT_EQ(rgba(currentTheme().dialog.primary), 0xFFC98065u);
    // The fixture resets only the preferences, and a reset leaves sizes alone, so without this the
    // 30 would stay for later tests.
    wider.dialog.toastPaddingH = DialogStyle{}.toastPaddingH;
    setCurrentTheme(wider);
}

// A dialog opened after the switch is painted in the dark colours.
TEST_F(ThemeStylesTest, DialogOpenedInDarkModeIsDark)
{
    useTheme(2, std::nullopt);
    TipsDialogArgs args;
    args.content = QStringLiteral("深色");
    auto task = showTipsDialog(args);
    auto *title = find<QLabel>("tipsTitle");
    ASSERT_NE(title, nullptr);
    shot("tips_dark");
    // The centred title leaves the dialog's own background at its left end.
    QApplication::processEvents();
    const QImage image = root()->grab().toImage();
    // The grabbed image is in device pixels while the widget positions are logical: at a ratio of
    // 2, the point (100, 60) of the root is pixel (200, 120).
    const QPoint at = title->mapTo(root(), QPoint(2, title->height() / 2)) * image.devicePixelRatio();
    EXPECT_EQ(rgba(image.pixelColor(at)), 0xFF353535u);
    // Closes the dialog so that its task gets an answer; finish() would otherwise wait out its
    // 3000 ms and fail.
    key(Qt::Key_Escape);
    finish(task);
}
