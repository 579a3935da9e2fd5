#pragma once

#include "widgets/theme/dialog_style.h"
#include "widgets/theme/page_style.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

// The family every screen text names: the shipped screen font once it is registered, the
// toolkit's default font until then.
inline const QString kSysFamily = QStringLiteral("sysFamily");

// One primary colour set; the keys are "normal", "deep", "light", "normal_dark", "deep_dark",
// "light_dark", in this order.
struct ThemeColorSet
{
    QRgb normal, deep, light, normalDark, deepDark, lightDark;
    // The colour of a key; an unknown key gives an invalid colour.
    QColor value(const QString &key) const;
};

// A text style: size in device-independent pixels, weight, colour. Its font names "sysFamily".
struct TextStyle
{
    double size = 14.2;
    QFont::Weight weight = QFont::Normal;
    QColor color;

    // The font of the style, scaled by the text scale of the screens (ENV::fontScale).
    QFont font() const;
    TextStyle withColor(const QColor &c) const { return TextStyle{size, weight, c}; }
    bool operator==(const TextStyle &) const = default;
};

// A font of the screen family at a size in device-independent pixels (96 per inch); the one font
// accessor of the widgets (a text style's font scales it by the text scale first).
QFont sysFont(double sizePx, QFont::Weight weight = QFont::Normal);

// The primary colours shared by every screen, and the bill-type colours.
struct RGB
{
    static inline QColor primary = QColor::fromRgba(0xFF4159C6);
    static inline QColor deepPrimary = QColor::fromRgba(0xFF253E87);
    static inline QColor lightPrimary = QColor::fromRgba(0xFFF0EFFD);

    // The three primary colour sets chosen by "sysThemeColor".
    static const std::array<ThemeColorSet, 3> &themeColors();
    // The colour of a bill type 0..18 in the current mode; other indexes take the colour of 0.
    static QColor typeColors(int index);
};

// The fourteen named text styles in the primary colour. Each is made at its first use in the
// primary colour of that moment; every theme reset gives all but leastPrimary the new primary.
struct TST
{
    static const TextStyle &leastPrimary();
    static const TextStyle &tinyPrimary();
    static const TextStyle &tinyPrimaryBold();
    static const TextStyle &miniPrimary();
    static const TextStyle &miniPrimaryBold();
    static const TextStyle &smallPrimary();
    static const TextStyle &smallPrimaryBold();
    static const TextStyle &normalPrimary();
    static const TextStyle &normalPrimaryBold();
    static const TextStyle &primary();
    static const TextStyle &primaryBold();
    static const TextStyle &bigPrimary();
    static const TextStyle &bigPrimaryBold();
    static const TextStyle &hugePrimaryBold();

    // Forgets every style, as before the first use (tests only).
    static void resetForTest();
};

// Colours of the phone status and navigation bars.
struct StatusBarStyle
{
    QColor navigationBar;
    QColor statusBar;
    bool whiteForeground = false;
    bool lightIcons = false;
    bool operator==(const StatusBarStyle &) const = default;
};

// The theme parts of the environment values: the dark flag (ENV::darkMode) and the colours
// derived from the two preferences.
struct ThemeEnv
{
    // Re-reads "sysThemeMode" and "sysThemeColor" and sets the dark flag, the primary colours
    // and the text styles.
    static void resetDarkValue();
    // Colours the phone bars; does nothing on a desktop system (DeviceUtils::isDesktop), whatever
    // the layout.
    static void setStatusBarColor(bool coloured, std::optional<QColor> color = std::nullopt, bool login = false);
    // The bar colours setStatusBarColor applies, or none on a desktop system.
    static std::optional<StatusBarStyle> statusBarStyle(bool coloured, std::optional<QColor> color, bool login);
    // The platform's status-bar call; no platform of this program has one, so it stays unset
    // (tests set it to record what a phone would be told).
    static inline std::function<void(const StatusBarStyle &)> applyStatusBar;
};

enum class ThemeMode
{
    System = 0,
    Light = 1,
    Dark = 2
};

// The theme the application root applies: general colours, colour scheme, text roles, the
// component settings and the typed styles of the screen bases and dialogs, each already chosen
// for the current mode.
struct ThemeData
{
    bool dark = false;
    QString fontFamily = kSysFamily;
    // The primary colours the theme was built from (RGB's at the time).
    QColor primary, deepPrimary, lightPrimary;

    struct General
    {
        QColor scaffoldBackground, card, dialogBackground, canvas, secondaryHeader, shadow, unselectedControl, divider,
            disabled, focus, highlight, splash, hover, hint, indicator, primary;
    } general;

    struct Scheme
    {
        bool darkBrightness = false;
        QColor primary, onPrimary, secondary, onSecondary, error, onError, background, onBackground, surface, onSurface,
            primaryContainer, onPrimaryContainer, secondaryContainer, tertiary, tertiaryContainer, surfaceVariant,
            outline, inversePrimary, surfaceTint;
    } scheme;

    struct Text
    {
        TextStyle displayMedium, displaySmall, headlineMedium, headlineSmall, titleLarge, titleMedium, titleSmall,
            bodyLarge, bodyMedium, bodySmall;
    } text;

    // Component settings; the text colour is 0xFF333333 in light and 0xFFC9C9C9 in dark.
    struct Components
    {
        QColor textColor;
        QColor appBarBackground;
        TextStyle appBarTitle; // 15.6 bold, line height 1.2
        TextStyle toolbarText; // 14.2 bold
        QColor bottomAppBar;
        TextStyle textButton; // 15 normal
        QColor textButtonOverlay;
        QColor tabSelected, tabUnselected, tabOverlay;
        TextStyle tabLabel;  // 14.2
        TextStyle popupMenu; // 14.2
        TextStyle inputHint; // 13
        double inputBorderRadius = 5;
        QColor dividerLine;
        double dividerSpace = 1, dividerThickness = 1;
        double dialogRadius = 10;
        TextStyle dialogText;   // 13.6
        TextStyle listTileText; // 14.2
        QColor timePickerBackground, timePickerHand;
        double timePickerButtonPadding = 15, timePickerTextSize = 13;
        QColor drawerBackground;
        double drawerRadius = 10, drawerWidth = 415;
        QColor checkBoxFill, checkMark;
        QColor sliderDisabledThumb;
        double sliderThumbRadius = 7;
        double scrollBarThickness = 8;
        QColor cursor, selection;
        QColor refreshBackground;
        QColor tooltipBox, tooltipText;
        double tooltipTextSize = 12;
        int tooltipWaitMs = 500;
    } components;

    // The screen bases.
    PageStyle page;
    // The dialogs, the toast and the editors beside them.
    DialogStyle dialog;

    // The theme of the given mode and primary colours.
    static ThemeData build(bool dark, const QColor &primary, const QColor &deep, const QColor &light);
    // The toolkit palette of the theme.
    QPalette palette() const;
    // The application's default font (body medium).
    QFont font() const;
};

// The theme in force, the one place every widget reads its colours, sizes and fonts from: built
// at every reset (ThemeEnv::resetDarkValue) from the mode and primary colours of that moment, and
// from the first colours until the first reset.
const ThemeData &currentTheme();
// Puts theme in force (tests tune sizes with it). The next reset builds the colours anew and
// keeps the sizes of the page and dialog styles.
void setCurrentTheme(const ThemeData &theme);

// The change notifier at the application root: every change re-applies the theme to the whole
// program. Made once by the root; inst() is the one made.
class ThemeProvider : public QObject
{
    Q_OBJECT
public:
    explicit ThemeProvider(QObject *parent = nullptr);
    ~ThemeProvider() override;
    // The provider the root made, or nullptr before it.
    static ThemeProvider *inst();

    // "sysThemeMode" as a mode; System when absent or unknown.
    ThemeMode getThemeMode() const;
    // Resets the dark flag and colours from the preferences and builds the theme from them.
    ThemeData getTheme() const;
    // Stores and applies mode; the home screens hear "refreshHomePage" 300 ms later.
    void setTheme(ThemeMode mode);
    // Tells the listeners (after a colour choice, for instance).
    void notify();
    // Applies getTheme to the application: palette, font and tooltip style.
    void applyToApp() const;

    // The pending "refreshHomePage" (tests look at it).
    const QTimer &refreshTimer() const { return m_refreshHome; }

Q_SIGNALS:
    void changed();

private:
    QTimer m_refreshHome;
};
