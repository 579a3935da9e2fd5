#pragma once

#include "pages/unknown_page.h"
#include "util/json.h"
#include "widgets/route/routes.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class RestartWidget;
class ThemeProvider;
struct LanguageItem;

// Size and position of the main window at start.
struct WindowGeometry
{
    double width = 0;
    double height = 0;
    double x = 0;
    double y = 0;
    bool operator==(const WindowGeometry &) const = default;
};

inline constexpr QSize kMinimumWindowSize{680, 480};
// The window of the phone layout.
inline constexpr QSize kPhoneWindowSize{400, 780};
inline constexpr QSize kPhoneMinimumWindowSize{320, 560};

// The main window's geometry from the stored "windowPosition": a width of 630 or less becomes
// 1260, a height of 360 or less 720; x outside -10..800 and y outside -10..600 become 2.
// Missing or unreadable values count as 0.
WindowGeometry windowGeometryOf(const std::optional<Json> &stored);
// "栎川进销存ERP管理软件" for a Chinese language, else "ZANVO ERP".
QString windowTitleFor(const LanguageItem &language);
// The text scale of every screen: the stored "fontScaleFactor", else 1.0 for a Chinese
// language code and 14/15 otherwise.
double fontScaleFor(const QString &languageCode, std::optional<double> stored);

// The route table: one line per screen that names can open (from server data too).
QList<RouteEntry> appRouteTable();

// The root window: it holds the theme provider and, inside a RestartWidget and a
// KeyboardDismissTap, the root navigator, whose first screen is the home screen. Every theme
// notification, locale change and restart applies theme and text scale anew; a restart also
// starts the navigator again at a new home screen.
class MyApp : public QWidget
{
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;

    // Places the root navigator in the window, applies theme, locale and text scale, and then
    // opens the screen home builds as the navigator's first screen. Called again, it closes every
    // screen and opens a new home screen.
    void start(const std::function<QWidget *()> &home);
    RestartWidget *restartWidget() const { return m_restart; }
    ThemeProvider *themeProvider() const { return m_theme.get(); }
    // Applies theme and locale again, re-reading "fontScaleFactor".
    void rebuild();

protected:
    void changeEvent(QEvent *event) override;
    // In the phone layout Esc, like the back key, goes back one page when the page left it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildContent();

    std::unique_ptr<ThemeProvider> m_theme;
    std::function<QWidget *()> m_home;
    RestartWidget *m_restart = nullptr;
    bool m_started = false;
    bool m_forwardingKey = false; // a key handed to the page comes back up here unanswered
};

// The connection kinds the platform reports, first the main one.
enum class ConnectionKind
{
    None,
    Network,
    Unknown
};

// What start-up asks of the platform and of later subsystems; tests replace them.
class MyApp;

struct StartupSteps
{
    // The connectivity state; the default asks the toolkit's network information (an empty
    // list when it cannot tell).
    std::function<QList<ConnectionKind>()> connectivity;
    // Started, not awaited, when there is a network. The default is Firm::loadTradeList.
    std::function<void()> loadTradeList;
    // The first screen of the root navigator.
    std::function<QWidget *()> homeScreen;
    // Points the dialog seam and the service hooks at the real dialogs, transport and folders,
    // and keeps the grid's formats on the firm's styles, once the root exists. Tests that script
    // the seam leave it empty.
    std::function<void(MyApp *root)> installServices;
};
StartupSteps &startupSteps();
// The start-up step after the preferences and the language: the connectivity check (tips when
// there is no network, else the trade list), the temporary media folder and the package facts.
// The desktop layout makes the check once its login window has painted.
void initOtherInfo();

// Copies the firm's number style (decimal and group characters) and date and time patterns into
// the grid's reading formats. The services installed at start-up run it after every load of
// the firm configuration.
void applyFirmFormatsToGrid();

// The start-up sequence of the program. Answers the root window, shown, with the home screen
// on its navigator; the caller owns it.
QCoro::Task<MyApp *> startApp(QStringList arguments);
