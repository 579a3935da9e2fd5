/*
 * Tests how the stored mode and colour set become colours, text styles, the application palette
 * and a phone's status bar, and that the icon font holds its glyphs. Much of this state is global,
 * so the main fixture clears it on both sides of each test and restores the theme, palette and
 * font. A change reaches the globals either through ThemeProvider::setTheme() or by writing a
 * preference and then calling ThemeEnv::resetDarkValue().
 */
#include "util/device_utils.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/state_notify.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>

namespace {
// An empty object that only gives the "refreshHomePage" listener an owner to be registered and
// cancelled under.
class HomeScreen : public QObject
{
};

QRgb rgba(const QColor &c)
{
    return c.rgba();
}
} // namespace

class ThemeTest : public ::testing::Test
{
protected:
    // The theme in force and the application's palette and font are put back as they were, so
    // that a dark theme applied here does not reach the tests that run after these.
    void SetUp() override
    {
        m_theme = currentTheme();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        clear();
    }
    void TearDown() override
    {
        clear();
        setCurrentTheme(m_theme);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }
    // Runs before and after each test, so neither the order of the tests nor an early stop in one
    // of them changes what the next one sees.
    static void clear()
    {
        Prefs::getInstance().remove("sysThemeMode");
        Prefs::getInstance().remove("sysThemeColor");
        ENV::darkMode = false;
        ENV::desktopMode = true;
        DeviceUtils::setDesktopForTest(std::nullopt);
        // leastPrimary() keeps the colour of its first use; without this the result would depend
        // on which test used it first.
        TST::resetForTest();
        // The listener in the dark mode test holds a reference to a local counter, so it must not
        // outlive that test.
        StateNotify::inst().cancel("refreshHomePage", &home());
    }
    // A static object, so that listen() and a later cancel() name the same owner.
    static HomeScreen &home()
    {
        static HomeScreen h;
        return h;
    }

private:
    ThemeData m_theme;
    QPalette m_palette;
    QFont m_font;
};

TEST_F(ThemeTest, NothingStoredIsLightFirstSetFollowingTheSystem)
{
    ThemeProvider provider;
    EXPECT_EQ(provider.getThemeMode(), ThemeMode::System);
    const ThemeData t = provider.getTheme();
    EXPECT_FALSE(ENV::darkMode);
    EXPECT_FALSE(t.dark);
    EXPECT_EQ(rgba(RGB::primary), 0xFF4F4991u);
    EXPECT_EQ(rgba(RGB::deepPrimary), 0xFF3A347Cu);
    EXPECT_EQ(rgba(RGB::lightPrimary), 0xFFDCF4FFu);
    EXPECT_EQ(rgba(t.general.scaffoldBackground), 0xFFF3F3F3u);
    EXPECT_EQ(rgba(t.scheme.primary), 0xFF4F4991u);
    EXPECT_EQ(t.fontFamily, QStringLiteral("sysFamily"));
}

TEST_F(ThemeTest, DarkSwitchesPrimaryColoursAndRefreshesHomeLater)
{
    Prefs::getInstance().putInt("sysThemeColor", 1);
    ThemeProvider provider;
    // Attached before the switch, since the signal arrives during setTheme(): it is counted below
    // without the event loop having run.
    QSignalSpy changed(&provider, &ThemeProvider::changed);
    int refreshed = 0;
    StateNotify::inst().listen("refreshHomePage", &home(), [&refreshed](const QVariant &) { ++refreshed; });

    provider.setTheme(ThemeMode::Dark);
    EXPECT_EQ(Prefs::getInstance().getInt("sysThemeMode"), 2);
    EXPECT_TRUE(ENV::darkMode);
    EXPECT_EQ(rgba(RGB::primary), 0xFF6C8FD4u);
    EXPECT_EQ(rgba(RGB::deepPrimary), 0xFF273F67u);
    EXPECT_EQ(rgba(RGB::lightPrimary), 0xFFD0ECFDu);
    EXPECT_EQ(changed.count(), 1);
    // The home screens hear of it only after the delay.
    EXPECT_EQ(refreshed, 0);
    EXPECT_TRUE(provider.refreshTimer().isActive());
    EXPECT_EQ(provider.refreshTimer().interval(), 300);
    // Allows ten times the interval of 300 ms, so that a slow machine does not fail the test.
    ASSERT_TRUE(QTest::qWaitFor([&refreshed] { return refreshed > 0; }, 3000));
    EXPECT_EQ(refreshed, 1);

    const ThemeData t = provider.getTheme();
    EXPECT_EQ(rgba(t.general.scaffoldBackground), 0xFF272727u);
    // In dark mode the scheme's primary is the deep primary, 0xFF273F67, and not RGB::primary,
    // 0xFF6C8FD4; in light mode it equals RGB::primary.
    EXPECT_EQ(rgba(t.scheme.primary), 0xFF273F67u);
    provider.applyToApp();
    // Window takes the page background and Base the lighter card colour.
    EXPECT_EQ(rgba(QApplication::palette().color(QPalette::Window)), 0xFF272727u);
    EXPECT_EQ(rgba(QApplication::palette().color(QPalette::Base)), 0xFF353535u);
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("sysFamily"));
}

TEST_F(ThemeTest, LeastPrimaryKeepsItsFirstColour)
{
    // The first use after this reset fixes the colour of leastPrimary(), so it has to happen
    // before colour set 2 is stored.
    ThemeEnv::resetDarkValue();
    EXPECT_EQ(rgba(TST::leastPrimary().color), 0xFF4F4991u);
    Prefs::getInstance().putInt("sysThemeColor", 2);
    ThemeEnv::resetDarkValue();
    EXPECT_EQ(rgba(TST::leastPrimary().color), 0xFF4F4991u);
    // Every other style, used or not before, takes the new primary.
    for (const TextStyle *s : {&TST::tinyPrimary(), &TST::primaryBold(), &TST::hugePrimaryBold()})
        EXPECT_EQ(rgba(s->color), 0xFF604D55u);
    EXPECT_DOUBLE_EQ(TST::normalPrimaryBold().size, 13.6);
    EXPECT_EQ(TST::normalPrimaryBold().weight, QFont::Bold);
    EXPECT_EQ(TST::normalPrimaryBold().font().family(), QStringLiteral("sysFamily"));
}

TEST_F(ThemeTest, UnknownColourSetFallsBackToTheFirst)
{
    // 7 lies beyond the sets 0 to 2, and the colours of set 0 come out.
    Prefs::getInstance().putInt("sysThemeColor", 7);
    ThemeEnv::resetDarkValue();
    EXPECT_EQ(rgba(RGB::primary), 0xFF4F4991u);
}

// The bars are a phone's: a desktop system tells nobody, whichever layout it shows (also under
// --phone); a phone does in either.
TEST_F(ThemeTest, StatusBarOnlyOnAPhone)
{
    const struct
    {
        // The expected result is the opposite of desktopSystem in each row; the layout takes both
        // values to show that it has no say.
        bool desktopSystem, desktopLayout, told;
    } rows[] = {{true, true, false}, {true, false, false}, {false, false, true}, {false, true, true}};
    QList<StatusBarStyle> told;
    // The hook stands in for the platform's bars and records each style it is handed.
    ThemeEnv::applyStatusBar = [&told](const StatusBarStyle &s) { told << s; };
    for (const auto &row : rows) {
        SCOPED_TRACE(QStringLiteral("system %1 layout %2").arg(row.desktopSystem).arg(row.desktopLayout).toStdString());
        DeviceUtils::setDesktopForTest(row.desktopSystem);
        ENV::desktopMode = row.desktopLayout;
        // Emptied for each row, so the two calls that follow give exactly 2 on a phone and 0 on a
        // desktop.
        told.clear();
        ThemeEnv::setStatusBarColor(true);
        ThemeEnv::setStatusBarColor(false, std::nullopt, true);
        EXPECT_EQ(told.size(), row.told ? 2 : 0);
        EXPECT_EQ(ThemeEnv::statusBarStyle(true, std::nullopt, false).has_value(), row.told);
    }
    // The hook refers to a local list, so it is removed before the test ends. The checks above it
    // do not stop the test, so this line is reached even when one fails.
    ThemeEnv::applyStatusBar = {};

    DeviceUtils::setDesktopForTest(false);
    ENV::desktopMode = false;
    ThemeEnv::resetDarkValue();
    // The first argument picks the status bar's colour, the page's 0xFFF3F3F3 for false and the
    // deep primary for true; the third picks the navigation bar's, the primary for true and white
    // for false.
    const auto light = ThemeEnv::statusBarStyle(false, std::nullopt, true);
    ASSERT_TRUE(light);
    EXPECT_EQ(rgba(light->navigationBar), 0xFF4F4991u);
    EXPECT_EQ(rgba(light->statusBar), 0xFFF3F3F3u);
    EXPECT_FALSE(light->lightIcons);
    const auto coloured = ThemeEnv::statusBarStyle(true, std::nullopt, false);
    EXPECT_EQ(rgba(coloured->statusBar), 0xFF3A347Cu);
    EXPECT_EQ(rgba(coloured->navigationBar), 0xFFFFFFFFu);
}

struct TypeColourCase
{
    int index;
    bool dark;
    QRgb colour;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TypeColourCase. A failing case then prints as "5 dark" and not as raw bytes.
void PrintTo(const TypeColourCase &c, std::ostream *os)
{
    *os << c.index << (c.dark ? " dark" : " light");
}

class TypeColourTest : public ::testing::TestWithParam<TypeColourCase>
{
protected:
    void TearDown() override { ENV::darkMode = false; }
};

TEST_P(TypeColourTest, ByBillTypeAndMode)
{
    ENV::darkMode = GetParam().dark;
    EXPECT_EQ(RGB::typeColors(GetParam().index).rgba(), GetParam().colour);
}

// Some types differ only in alpha: type 5 goes from opaque 0xFF to 0xCC (80 %) in dark mode, type
// 6 from 0xCC to 0x99 (60 %), while type 3 stays at 0x99. Types 0, 12 and 19 show the plain text
// colour of the mode.
INSTANTIATE_TEST_SUITE_P(Table, TypeColourTest,
                         ::testing::Values(TypeColourCase{0, false, 0xFF333333}, TypeColourCase{0, true, 0xFFC9C9C9},
                                           TypeColourCase{2, false, 0xFF2C9CFE}, TypeColourCase{2, true, 0xCC2C9CFE},
                                           TypeColourCase{3, false, 0x992C9CFE}, TypeColourCase{3, true, 0x992C9CFE},
                                           TypeColourCase{5, false, 0xFFFF719F}, TypeColourCase{5, true, 0xCCFF719F},
                                           TypeColourCase{6, false, 0xCCFF719F}, TypeColourCase{6, true, 0x99FF719F},
                                           TypeColourCase{12, false, 0xFF333333}, TypeColourCase{13, true, 0xFFEEA300},
                                           TypeColourCase{18, false, 0xFFEEA300}, TypeColourCase{19, true, 0xFFC9C9C9}),
                         [](const auto &info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so an index may appear once per mode.
                             return std::to_string(info.param.index) + (info.param.dark ? "_dark" : "_light");
                         });

TEST(IconFontTest, TableGlyphsExistInTheShippedFont)
{
    const QFont f = IconFont::font(40);
    // Shows the font really loaded: Qt silently substitutes another when a family is missing,
    // which the family name check would reveal.
    const QRawFont raw = QRawFont::fromFont(f);
    ASSERT_TRUE(raw.isValid());
    EXPECT_TRUE(raw.familyName().contains(QStringLiteral("Material"))) << raw.familyName().toStdString();
    // 59095 is 0xE6D7. Both codes fit in one UTF-16 unit, so looking at the first character of the
    // glyph is enough.
    for (int code : {59095, 0xE67C}) {
        ASSERT_TRUE(IconFont::has(code));
        EXPECT_TRUE(raw.supportsCharacter(IconFont::glyph(code).at(0))) << code;
    }
    EXPECT_FALSE(IconFont::has(1));
}
