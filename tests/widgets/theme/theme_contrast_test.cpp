/*
 * Measures the contrast of the theme's text colours against the backgrounds they are drawn on, in
 * light and dark mode with colour sets 0 to 2. A table of named getter pairs is walked for each of
 * the six combinations, and a ratio below 4.5 is accepted only if the mode and pair name are in a
 * set of exceptions. After the walk each exception must have been met at least once. Mode and
 * colour set are chosen by writing preferences and then resetting the theme, so the fixture
 * removes both keys and puts the earlier theme back afterwards.
 */
#include "support/contrast.h"
#include "util/env.h"
#include "util/prefs.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace {

// A text colour of the theme on a background it is drawn on.
struct Pair
{
    // Forms the second half of the key looked up in keptAsGiven(): "hint on card" measured in dark
    // mode becomes "dark: hint on card". Renaming a listed pair means renaming its entries there
    // too.
    const char *name;
    // A getter, not a colour, because the same table is read against six different themes.
    std::function<QColor(const ThemeData &)> text;
    std::function<QColor(const ThemeData &)> background;
};

const QList<Pair> &pairs()
{
    using T = const ThemeData &;
    // Built once on the first call. The lambdas capture nothing, so no colour of an earlier theme
    // can linger in the list.
    static const QList<Pair> list{
        {"text on page", [](T t) { return t.components.textColor; }, [](T t) { return t.general.scaffoldBackground; }},
        {"text on card", [](T t) { return t.components.textColor; }, [](T t) { return t.general.card; }},
        {"text on secondary header", [](T t) { return t.components.textColor; },
         [](T t) { return t.general.secondaryHeader; }},
        {"text on app bar", [](T t) { return t.components.appBarTitle.color; },
         [](T t) { return t.components.appBarBackground; }},
        {"text on bottom bar", [](T t) { return t.components.textColor; },
         [](T t) { return t.components.bottomAppBar; }},
        {"text on drawer", [](T t) { return t.components.textColor; },
         [](T t) { return t.components.drawerBackground; }},
        {"page text on page card", [](T t) { return t.page.text; }, [](T t) { return t.page.card; }},
        {"page text on page", [](T t) { return t.page.text; }, [](T t) { return t.page.pageBackground; }},
        {"dialog text on dialog", [](T t) { return t.dialog.text; }, [](T t) { return t.dialog.dialogBackground; }},
        {"list tile on card", [](T t) { return t.components.listTileText.color; }, [](T t) { return t.general.card; }},
        {"body medium on card", [](T t) { return t.text.bodyMedium.color; }, [](T t) { return t.general.card; }},
        {"body small on page", [](T t) { return t.text.bodySmall.color; },
         [](T t) { return t.general.scaffoldBackground; }},
        {"title medium on card", [](T t) { return t.text.titleMedium.color; }, [](T t) { return t.general.card; }},
        {"selected tab on page", [](T t) { return t.components.tabSelected; },
         [](T t) { return t.general.scaffoldBackground; }},
        {"tooltip", [](T t) { return t.components.tooltipText; }, [](T t) { return t.components.tooltipBox; }},
        {"toast", [](T t) { return t.dialog.toastText; }, [](T t) { return t.dialog.toastBackground; }},
        {"loading caption", [](T t) { return t.dialog.loadingCaption; }, [](T t) { return t.dialog.loadingBox; }},
        {"on primary", [](T t) { return t.scheme.onPrimary; }, [](T t) { return t.scheme.primary; }},
        {"secondary text on card", [](T t) { return t.page.secondaryText; }, [](T t) { return t.page.card; }},
        {"secondary text on page", [](T t) { return t.page.secondaryText; }, [](T t) { return t.page.pageBackground; }},
        {"hint on card", [](T t) { return t.general.hint; }, [](T t) { return t.general.card; }},
        {"hint on page", [](T t) { return t.general.hint; }, [](T t) { return t.general.scaffoldBackground; }},
        {"grey on card", [](T t) { return t.dialog.grey; }, [](T t) { return t.dialog.card; }},
        {"grey on page", [](T t) { return t.dialog.grey; }, [](T t) { return t.dialog.scaffoldBackground; }},
        {"amount on dialog", [](T t) { return t.dialog.amount; }, [](T t) { return t.dialog.dialogBackground; }},
        {"failure mark on dialog", [](T t) { return t.dialog.failMark; },
         [](T t) { return t.dialog.dialogBackground; }},
        {"warning mark on dialog", [](T t) { return t.dialog.warnMark; },
         [](T t) { return t.dialog.dialogBackground; }},
        {"error on dialog", [](T t) { return t.dialog.error; }, [](T t) { return t.dialog.dialogBackground; }},
    };
    return list;
}

// The pairs whose colours the screens' design gives, by value (the secondary text, the hints, the
// primary colours) or by name (the grey of secondary texts, the amber, orange, green and red
// marks), and that fall short of 4.5:1 in the mode named: they are left as they are.
const QSet<QString> &keptAsGiven()
{
    // A key holds the mode but not the colour set, so one entry excuses its pair in all three sets
    // of that mode, and falling short in a single set is enough to justify it.
    static const QSet<QString> kept{
        QStringLiteral("light: secondary text on card"),
        QStringLiteral("light: secondary text on page"),
        QStringLiteral("light: hint on card"),
        QStringLiteral("light: hint on page"),
        QStringLiteral("light: grey on card"),
        QStringLiteral("light: grey on page"),
        QStringLiteral("light: amount on dialog"),
        QStringLiteral("light: failure mark on dialog"),
        QStringLiteral("light: warning mark on dialog"),
        QStringLiteral("light: error on dialog"),
        QStringLiteral("light: selected tab on page"),
        QStringLiteral("dark: hint on card"),
        QStringLiteral("dark: hint on page"),
        QStringLiteral("dark: warning mark on dialog"),
        QStringLiteral("dark: error on dialog"),
        QStringLiteral("dark: on primary"),
    };
    return kept;
}

// An empty argument removes the stored key, which brings back the default for it. The preferences
// must be written before resetDarkValue(), since the reset is what carries them into the theme.
void useTheme(std::optional<int> mode, std::optional<int> colourSet)
{
    auto &prefs = Prefs::getInstance();
    mode ? prefs.putInt("sysThemeMode", *mode) : prefs.remove("sysThemeMode");
    colourSet ? prefs.putInt("sysThemeColor", *colourSet) : prefs.remove("sysThemeColor");
    ThemeEnv::resetDarkValue();
}

class ThemeContrastTest : public ::testing::Test
{
protected:
    // Kept by value, so the theme switches made by the test do not alter the saved one.
    void SetUp() override { m_theme = currentTheme(); }
    void TearDown() override
    {
        // The reset changes the theme in force, so it has to come before the saved theme is put
        // back; the other way round it would write over the restored colours.
        useTheme(std::nullopt, std::nullopt);
        setCurrentTheme(m_theme);
    }

private:
    ThemeData m_theme;
};

} // namespace

// Every text colour of the theme reads at 4.5:1 on the backgrounds it is drawn on, in both modes and
// with every primary colour set, unless the design gives that pair's colours; those are listed, and
// each listed pair does fall short somewhere, so the list says only what is so.
TEST_F(ThemeContrastTest, TextsReadOnTheirBackgroundsButTheGivenPairsListed)
{
    // Gathers the keys over all six combinations. Being a set, it holds a pair once even if it
    // falls short with several colour sets.
    QSet<QString> short_;
    for (const bool dark : {false, true})
        for (int set = 0; set < 3; ++set) {
            // Stored mode 1 is light and 2 is dark; 0 is not used here, as the test needs a fixed
            // mode.
            useTheme(dark ? 2 : 1, set);
            const ThemeData &theme = currentTheme();
            // Stops the test at once if the mode did not take, because every ratio after it would
            // be filed under the wrong mode's key.
            ASSERT_EQ(theme.dark, dark);
            for (const Pair &p : pairs()) {
                const QString key = QLatin1String(dark ? "dark: " : "light: ") + QLatin1String(p.name);
                const QColor background = p.background(theme);
                const double ratio = contrastRatio(p.text(theme), background, theme.general.scaffoldBackground);
                // Exactly 4.5 passes. A listed pair that reads well with this colour set is no
                // failure here, as it may fall short with another.
                if (ratio >= 4.5)
                    continue;
                short_ << key;
                // Does not stop the loop, so one run reports each unlisted pair with its ratio and
                // both colours, alpha included.
                EXPECT_TRUE(keptAsGiven().contains(key))
                    << key.toStdString() << " with colour set " << set << ": " << ratio << ":1, "
                    << p.text(theme).name(QColor::HexArgb).toStdString() << " on "
                    << background.name(QColor::HexArgb).toStdString();
            }
        }
    // Has to wait until all combinations are measured. It also catches an entry whose name matches
    // no pair, since such a key never gets into short_.
    for (const QString &kept : keptAsGiven())
        EXPECT_TRUE(short_.contains(kept)) << kept.toStdString() << " reads well: it needs no place in the list";
}
