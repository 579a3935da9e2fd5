/*
 * Turns the stored mode and colour choice into the program's colours, text styles and theme.
 * ThemeEnv::resetDarkValue is the centre: it reads both preferences, sets the dark flag and the
 * RGB primaries, recolours the shared styles, then builds a ThemeData and puts it in force. That
 * order matters, because the styles and parts of ThemeData::build read the values set just before.
 * ThemeProvider drives it: setTheme stores a mode, resets and signals, while applyToApp resets and
 * hands palette and fonts to Qt. The state is global and has no lock.
 */
#include "util/theme_argb.h"
#include "widgets/theme/theme.h"

#include "util/device_utils.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/state_notify.h"

#include <QApplication>
#include <QToolTip>

namespace {
QColor argb(QRgb v)
{
    // fromRgba keeps the alpha byte; the QColor constructor taking a QRgb would make translucent
    // values such as 0x10000000 opaque.
    return QColor::fromRgba(v);
}
// The opacity replaces the alpha of v and is not multiplied with it: 0xFF2C9CFE at 0.8 gets alpha
// 204, whatever alpha it had before.
QColor withOpacity(QRgb v, double opacity)
{
    QColor c = QColor::fromRgba(v);
    c.setAlphaF(float(opacity));
    return c;
}
QColor withOpacity(const QColor &v, double opacity)
{
    QColor c = v;
    c.setAlphaF(float(opacity));
    return c;
}

// The styles by name, each absent until its first use.
struct Styles
{
    std::optional<TextStyle> least, tiny, tinyBold, mini, miniBold, small, smallBold, normal, normalBold, primary,
        primaryBold, big, bigBold, hugeBold;
};
Styles &styles()
{
    // Made at the first call, so it does not depend on the order in which other statics are
    // initialised.
    static Styles s;
    return s;
}
// Size, weight and the current primary count only while the slot is empty; a filled slot comes
// back unchanged. The reference points into the slot, so its holder sees later recolouring.
const TextStyle &use(std::optional<TextStyle> &slot, double size, QFont::Weight weight)
{
    if (!slot)
        slot = TextStyle{size, weight, RGB::primary};
    return *slot;
}
void recolour(std::optional<TextStyle> &slot, double size, QFont::Weight weight)
{
    // Fills an empty slot first, so that the dereference below is valid. In a filled slot only the
    // colour changes.
    use(slot, size, weight);
    slot->color = RGB::primary;
}

// An absent preference reads as 0, which means System as a mode and the first set as a colour.
int themeInt(const char *key)
{
    return int(Prefs::getInstance().getInt(QString::fromLatin1(key)).value_or(0));
}

// Returns the pointer itself by reference, so that the constructor and destructor of ThemeProvider
// can assign it.
ThemeProvider *&current()
{
    static ThemeProvider *p = nullptr;
    return p;
}

ThemeData &themeInForce()
{
    // Built once, from the flag and colours at the first call; later changes arrive only by
    // assignment to this object.
    static ThemeData theme = ThemeData::build(ENV::darkMode, RGB::primary, RGB::deepPrimary, RGB::lightPrimary);
    return theme;
}
} // namespace

// The reference is to one lasting object that a reset overwrites in place. A caller that needs the
// old values across a reset must take a copy.
const ThemeData &currentTheme()
{
    return themeInForce();
}

// Replaces the theme only: the dark flag, the RGB colours and the named styles stay as they are,
// and no signal is sent.
void setCurrentTheme(const ThemeData &theme)
{
    themeInForce() = theme;
}

QColor ThemeColorSet::value(const QString &key) const
{
    // Keys and values are paired by position, so both arrays must keep the same order: "deep_dark"
    // is found at index 4 and gives deepDark.
    static const char *keys[] = {"normal", "deep", "light", "normal_dark", "deep_dark", "light_dark"};
    const QRgb values[] = {normal, deep, light, normalDark, deepDark, lightDark};
    for (int i = 0; i < 6; ++i)
        if (key == QLatin1String(keys[i]))
            return argb(values[i]);
    return QColor();
}

QFont sysFont(double sizePx, QFont::Weight weight)
{
    QFont f(kSysFamily);
    // Converts pixels at 96 per inch to points at 72 per inch: 13.6 px becomes 10.2 pt.
    f.setPointSizeF(sizePx * 72.0 / 96.0);
    f.setWeight(weight);
    return f;
}

QFont TextStyle::font() const
{
    // The text scale enters here and not in the stored size, so a style of 13 at scale 1.2 asks
    // for 15.6 px while its size stays 13.
    return sysFont(size * ENV::fontScale, weight);
}

const std::array<ThemeColorSet, 3> &RGB::themeColors()
{
    // Each row follows the member order of ThemeColorSet, and the row index is the stored
    // "sysThemeColor". A further row also needs the array size and the range check in
    // resetDarkValue raised.
    static const std::array<ThemeColorSet, 3> sets{{
        {0xFF4F4991, 0xFF3A347C, 0xFFDCF4FF, 0xFF8FA0DA, 0xFF646E9E, 0xC1DCE3F8},
        {0xFF1472C8, 0xFF225BCA, 0xFFDCF4FF, 0xFF6C8FD4, 0xFF273F67, 0xFFD0ECFD},
        {0xFF604D55, 0xFF4A383E, 0xFFFFF7DC, 0xFFC98065, 0xFF805D54, 0xB1B4A1A9},
    }};
    return sets;
}

// Reads the mode at each call, so a colour kept by a caller does not follow a switch. Indexes 0, 7
// to 12 and those outside 0..18 end in the plain text colour.
QColor RGB::typeColors(int index)
{
    const bool dark = ENV::darkMode;
    constexpr QRgb text = 0xFF333333, textDark = 0xFFC9C9C9, blue = 0xFF2C9CFE, pink = 0xFFFF719F;
    switch (index) {
    case 1:
    case 2:
        return dark ? withOpacity(blue, 0.8) : argb(blue);
    case 3:
        // The same in both modes, unlike the neighbouring cases.
        return withOpacity(blue, 0.6);
    case 4:
    case 5:
        return dark ? withOpacity(pink, 0.8) : argb(pink);
    case 6:
        return withOpacity(pink, dark ? 0.6 : 0.8);
    default:
        break;
    }
    if (index >= 13 && index <= 18)
        return argb(0xFFEEA300);
    return argb(dark ? textDark : text);
}

const TextStyle &TST::leastPrimary()
{
    return use(styles().least, 10, QFont::Normal);
}
const TextStyle &TST::tinyPrimary()
{
    return use(styles().tiny, 11, QFont::Normal);
}
const TextStyle &TST::tinyPrimaryBold()
{
    return use(styles().tinyBold, 11, QFont::Bold);
}
const TextStyle &TST::miniPrimary()
{
    return use(styles().mini, 12, QFont::Normal);
}
const TextStyle &TST::miniPrimaryBold()
{
    return use(styles().miniBold, 12, QFont::Bold);
}
const TextStyle &TST::smallPrimary()
{
    return use(styles().small, 13, QFont::Normal);
}
const TextStyle &TST::smallPrimaryBold()
{
    return use(styles().smallBold, 13, QFont::Bold);
}
const TextStyle &TST::normalPrimary()
{
    return use(styles().normal, 13.6, QFont::Normal);
}
const TextStyle &TST::normalPrimaryBold()
{
    return use(styles().normalBold, 13.6, QFont::Bold);
}
const TextStyle &TST::primary()
{
    return use(styles().primary, 14.2, QFont::Normal);
}
const TextStyle &TST::primaryBold()
{
    return use(styles().primaryBold, 14.2, QFont::Bold);
}
const TextStyle &TST::bigPrimary()
{
    return use(styles().big, 15.5, QFont::Normal);
}
const TextStyle &TST::bigPrimaryBold()
{
    return use(styles().bigBold, 15.5, QFont::Bold);
}
const TextStyle &TST::hugePrimaryBold()
{
    return use(styles().hugeBold, 17, QFont::Bold);
}
void TST::resetForTest()
{
    // Empties the slots, which ends the life of the styles in them; references obtained earlier
    // must not be used afterwards.
    styles() = Styles{};
}

void ThemeEnv::resetDarkValue()
{
    const int mode = themeInt("sysThemeMode");
    int set = themeInt("sysThemeColor");
    // Only 0..2 are ever stored; anything else falls back to the first set.
    if (set < 0 || set > 2)
        set = 0;
    // Only a stored 2 turns dark on; 0, 1 or an absent value gives the light colours.
    ENV::darkMode = mode == 2;
    const ThemeColorSet &c = RGB::themeColors()[size_t(set)];
    const bool dark = ENV::darkMode;
    // These must be set before the styles and the theme below, which read RGB::primary. With set 1
    // in dark mode, primary becomes 0xFF6C8FD4.
    RGB::primary = argb(dark ? c.normalDark : c.normal);
    RGB::deepPrimary = argb(dark ? c.deepDark : c.deep);
    RGB::lightPrimary = argb(dark ? c.lightDark : c.light);
    // Plain integer copies of the two colours, renewed here so that they stay equal to the RGB
    // ones.
    ThemeArgb::primary = RGB::primary.rgba();
    ThemeArgb::deepPrimary = RGB::deepPrimary.rgba();

    // Sizes and weights must match those in the TST accessors, because whichever call comes first
    // fills the slot.
    Styles &s = styles();
    recolour(s.tiny, 11, QFont::Normal);
    recolour(s.tinyBold, 11, QFont::Bold);
    recolour(s.miniBold, 12, QFont::Bold);
    recolour(s.mini, 12, QFont::Normal);
    recolour(s.smallBold, 13, QFont::Bold);
    recolour(s.small, 13, QFont::Normal);
    recolour(s.normal, 13.6, QFont::Normal);
    recolour(s.normalBold, 13.6, QFont::Bold);
    recolour(s.primary, 14.2, QFont::Normal);
    recolour(s.primaryBold, 14.2, QFont::Bold);
    recolour(s.big, 15.5, QFont::Normal);
    recolour(s.bigBold, 15.5, QFont::Bold);
    recolour(s.hugeBold, 17, QFont::Bold);

    // The theme in force follows every reset; the styles of the screen bases and dialogs take
    // the new colours and keep their sizes.
    ThemeData theme = ThemeData::build(dark, RGB::primary, RGB::deepPrimary, RGB::lightPrimary);
    // If nothing has asked for the theme yet, this call builds it, already from the new colours.
    ThemeData &inForce = themeInForce();
    // The copy brings the old colours along with the sizes, so applyTheme has to follow it; the
    // reverse order would put the old mode's colours back.
    theme.page = inForce.page;
    theme.page.applyTheme(theme);
    theme.dialog = inForce.dialog;
    theme.dialog.applyTheme(theme);
    // Comes last because the old page and dialog styles are read from this same object above.
    inForce = theme;
}

// In dark mode both bars are 0xFF272727, and color and login have no effect. In light mode login
// picks the navigation bar, and color counts only when coloured is true.
std::optional<StatusBarStyle> ThemeEnv::statusBarStyle(bool coloured, std::optional<QColor> color, bool login)
{
    // A desktop system has no phone bars, whichever layout it shows (also under --phone).
    if (DeviceUtils::isDesktop())
        return std::nullopt;
    const bool dark = ENV::darkMode;
    const QColor barDark = argb(0xFF272727);
    StatusBarStyle s;
    s.navigationBar = dark ? barDark : (login ? RGB::primary : QColor(Qt::white));
    if (coloured) {
        // In light mode a given colour wins over the deep primary.
        s.statusBar = dark ? barDark : color.value_or(RGB::deepPrimary);
        s.whiteForeground = true;
        s.lightIcons = true;
    } else {
        s.statusBar = dark ? barDark : argb(0xFFF3F3F3);
        s.whiteForeground = dark;
        s.lightIcons = dark;
    }
    return s;
}

void ThemeEnv::setStatusBarColor(bool coloured, std::optional<QColor> color, bool login)
{
    const auto style = statusBarStyle(coloured, std::move(color), login);
    // Calling an empty std::function throws, so the hook is tested as well as the style.
    if (style && applyStatusBar)
        applyStatusBar(*style);
}

// The parts are filled in dependency order: components take the hint colour from general, and the
// page and dialog styles read the finished theme. The result is returned and not put in force.
ThemeData ThemeData::build(bool dark, const QColor &primary, const QColor &deep, const QColor &light)
{
    // Takes the light value first and the dark one second, the reverse of the "dark ? a : b"
    // expressions around it.
    auto pick = [dark](QRgb l, QRgb d) { return argb(dark ? d : l); };
    const QColor white(Qt::white);
    const QColor white10 = withOpacity(white, 0.1);
    ThemeData t;
    t.dark = dark;
    t.primary = primary;
    t.deepPrimary = deep;
    t.lightPrimary = light;

    General &g = t.general;
    g.scaffoldBackground = pick(0xFFF3F3F3, 0xFF272727);
    g.card = dark ? argb(0xFF353535) : white;
    g.dialogBackground = g.card;
    g.canvas = dark ? white10 : argb(0x0C000000);
    g.secondaryHeader = pick(0xFFF3F3F3, 0xFF3E3E3E);
    g.shadow = argb(0x10000000);
    g.unselectedControl = dark ? argb(0xFF272727) : white;
    g.divider = pick(0xFFF1F1F1, 0xFF242424);
    g.disabled = pick(0xFFE3E3E3, 0xFF191919);
    g.focus = pick(0xFFE5E5E5, 0xFF545454);
    g.highlight = dark ? argb(0xFFC9C9C9) : white;
    g.splash = dark ? white : argb(0xFF333333);
    g.hover = dark ? white10 : argb(0x0C000000);
    g.hint = pick(0xFFCCCCCC, 0xFF808080);
    g.indicator = primary;
    // Half-transparent in dark mode, so what lies beneath shows through; scheme.primary below is
    // the same deep colour unthinned.
    g.primary = dark ? withOpacity(deep, 0.5) : primary;

    Scheme &s = t.scheme;
    s.darkBrightness = dark;
    s.primary = dark ? deep : primary;
    s.onPrimary = dark ? argb(0xFFC9C9C9) : white;
    s.secondary = pick(0xFF7C4800, 0xFFFCC094);
    s.onSecondary = pick(0xFFEDEDED, 0xFF3E3E3E);
    s.error = s.onError = argb(0xFFFF3660);
    s.background = pick(0xFFF13D92, 0xFFF9ACD0);
    s.onBackground = pick(0xFFFDF2F9, 0x55FDF2F9);
    s.surface = dark ? deep : primary;
    s.onSurface = pick(0xFF333333, 0xFFC9C9C9);
    s.primaryContainer = pick(0xFFF3F3F3, 0xFF313131);
    s.onPrimaryContainer = dark ? QColor(Qt::black) : argb(0xFF959595);
    s.secondaryContainer = dark ? argb(0xFF3E3E3E) : white;
    s.tertiary = pick(0xFF2C9CFE, 0x552B90FB);
    s.tertiaryContainer = pick(0xA1CEEFFF, 0x444885C8);
    s.surfaceVariant = dark ? argb(0xFF272727) : white;
    s.outline = pick(0xFFDDDDDD, 0xFF191919);
    s.inversePrimary = dark ? argb(0xFF272727) : deep;
    s.surfaceTint = dark ? withOpacity(deep, 0.3) : light;

    Text &x = t.text;
    // The dark headings use this fixed accent and not the primary, so they look the same under
    // every colour set.
    const QColor accent = argb(0xFF94D2F8), plain = argb(0xFFC9C9C9), ink = argb(0xFF272727);
    if (dark) {
        x.displayMedium = {17, QFont::Bold, accent};
        x.displaySmall = {15.6, QFont::Bold, accent};
        x.headlineMedium = {14.2, QFont::Bold, accent};
        x.headlineSmall = {13.6, QFont::Bold, accent};
        x.titleLarge = {13, QFont::Bold, accent};
        x.titleMedium = {13.6, QFont::Bold, plain};
        x.titleSmall = {13, QFont::Normal, plain};
        x.bodyLarge = {11, QFont::Normal, accent};
        x.bodyMedium = {13, QFont::Normal, plain};
        x.bodySmall = {14.2, QFont::Normal, plain};
    } else {
        x.displayMedium = {14.2, QFont::Bold, primary};
        x.displaySmall = {14.2, QFont::Bold, primary};
        x.headlineMedium = {14.2, QFont::Bold, primary};
        x.headlineSmall = {13.6, QFont::Bold, primary};
        x.titleLarge = {13, QFont::Bold, primary};
        // Copies of the shared styles, so their colour comes from the slots and not from the
        // primary argument. A reset therefore recolours the slots before it builds.
        x.titleMedium = TST::normalPrimaryBold();
        x.titleSmall = TST::smallPrimary();
        x.bodyLarge = {11, QFont::Normal, primary};
        x.bodyMedium = {13, QFont::Normal, ink};
        x.bodySmall = {14.2, QFont::Normal, ink};
    }

    Components &c = t.components;
    // Set first, as many of the text styles below copy it.
    c.textColor = pick(0xFF333333, 0xFFC9C9C9);
    c.appBarBackground = pick(0xFFF3F3F3, 0xFF272727);
    c.appBarTitle = {15.6, QFont::Bold, c.textColor};
    // The dark toolbar text names no colour: it inherits the text colour.
    c.toolbarText = {14.2, QFont::Bold, dark ? c.textColor : argb(0xFF333333)};
    c.bottomAppBar = dark ? argb(0xFF272727) : white;
    c.textButton = {15, QFont::Normal, c.textColor};
    c.textButtonOverlay = dark ? white10 : argb(0x0C000000);
    c.tabSelected = dark ? argb(0xFFC9C9C9) : primary;
    c.tabUnselected = c.textColor;
    c.tabOverlay = argb(0x80CCCCCC);
    c.tabLabel = {14.2, QFont::Normal, c.textColor};
    c.popupMenu = {14.2, QFont::Normal, c.textColor};
    c.inputHint = {13, QFont::Normal, g.hint};
    c.dividerLine = pick(0xFFF5F5F5, 0xFF242424);
    c.dialogText = {13.6, QFont::Normal, c.textColor};
    c.listTileText = {14.2, QFont::Normal, pick(0xFF272727, 0xFFC9C9C9)};
    c.timePickerBackground = dark ? argb(0xFF353535) : white;
    c.timePickerHand = argb(0xFFEEA300);
    c.drawerBackground = pick(0xFFF8F8F8, 0xFF272727);
    c.checkBoxFill = argb(0xFFA5A5A5);
    c.checkMark = white;
    c.sliderDisabledThumb = argb(0xFFA5A5A5);
    c.cursor = dark ? white : argb(0xFF191919);
    c.selection = dark ? deep : argb(0x32000000);
    c.refreshBackground = dark ? argb(0xFF353535) : white;
    c.tooltipBox = withOpacity(QColor(Qt::black), 0.54);
    c.tooltipText = white;

    // Must follow general and components: the page style takes its background, card, text, hover
    // and shadow colours from them.
    t.page.applyTheme(t);
    t.dialog.applyTheme(t);
    return t;
}

QPalette ThemeData::palette() const
{
    QPalette p;
    const QColor text = components.textColor;
    // setColor without a group writes the active, inactive and disabled groups alike.
    p.setColor(QPalette::Window, general.scaffoldBackground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, general.card);
    p.setColor(QPalette::AlternateBase, general.secondaryHeader);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, general.card);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, scheme.onPrimary);
    p.setColor(QPalette::Highlight, dark ? scheme.primary : general.indicator);
    p.setColor(QPalette::HighlightedText, scheme.onPrimary);
    p.setColor(QPalette::PlaceholderText, general.hint);
    p.setColor(QPalette::ToolTipBase, components.tooltipBox);
    p.setColor(QPalette::ToolTipText, components.tooltipText);
    p.setColor(QPalette::Link, scheme.tertiary);
    p.setColor(QPalette::Mid, general.divider);
    p.setColor(QPalette::Shadow, general.shadow);
    // The disabled overrides have to come after the general calls, which would otherwise overwrite
    // them.
    p.setColor(QPalette::Disabled, QPalette::Text, general.hint);
    p.setColor(QPalette::Disabled, QPalette::WindowText, general.hint);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, general.hint);
    p.setColor(QPalette::Disabled, QPalette::Button, general.disabled);
    return p;
}

QFont ThemeData::font() const
{
    // Body medium is 13 px normal in both modes, so the default font is 9.75 pt at text scale 1.
    return text.bodyMedium.font();
}

ThemeProvider::ThemeProvider(QObject *parent) : QObject(parent)
{
    // The latest provider made becomes the one inst() returns.
    current() = this;
    m_refreshHome.setSingleShot(true);
    m_refreshHome.setInterval(300);
    connect(&m_refreshHome, &QTimer::timeout, this,
            [] { StateNotify::inst().publish(QStringLiteral("refreshHomePage")); });
}

ThemeProvider::~ThemeProvider()
{
    // Clears the pointer only if it is still this object, so destroying an older provider leaves a
    // newer one registered.
    if (current() == this)
        current() = nullptr;
}

ThemeProvider *ThemeProvider::inst()
{
    return current();
}

ThemeMode ThemeProvider::getThemeMode() const
{
    // Read from the preferences at each call; a stored 7, for example, gives System.
    switch (themeInt("sysThemeMode")) {
    case 1:
        return ThemeMode::Light;
    case 2:
        return ThemeMode::Dark;
    default:
        return ThemeMode::System;
    }
}

ThemeData ThemeProvider::getTheme() const
{
    // Although const, this rewrites the global flag, colours, styles and theme, and sizes tuned in
    // the page and dialog styles survive it. The caller gets a copy.
    ThemeEnv::resetDarkValue();
    return currentTheme();
}

void ThemeProvider::setTheme(ThemeMode mode)
{
    // Stored first, because the reset reads the mode back from the preferences. The enum's numbers
    // are the stored format and must not change.
    Prefs::getInstance().putInt(QStringLiteral("sysThemeMode"), int(mode));
    ThemeEnv::resetDarkValue();
    ThemeEnv::setStatusBarColor(false);
    // Sent after the reset, so that slots called directly by the signal already read the new
    // theme.
    notify();
    // Starting a running timer restarts it, so several quick switches lead to one message, 300 ms
    // after the last.
    m_refreshHome.start();
}

void ThemeProvider::notify()
{
    Q_EMIT changed();
}

// Resets from the preferences first, so it also picks up a colour choice stored since the last
// reset. It does not emit changed().
void ThemeProvider::applyToApp() const
{
    const ThemeData t = getTheme();
    QApplication::setPalette(t.palette());
    QApplication::setFont(t.font());
    QToolTip::setPalette(t.palette());
    // sysFont does not apply the text scale, so it is multiplied in here, as TextStyle::font does
    // for the styles.
    QToolTip::setFont(sysFont(t.components.tooltipTextSize * ENV::fontScale));
}
