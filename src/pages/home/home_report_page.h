#pragma once

#include "entity/home/desktop_total_entity.h"
#include "entity/report/desktop_warn_entity.h"
#include "widgets/route/app_route_observer.h"
#include "widgets/screen/screen_state.h"

#include <QColor>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

// The statistics tab of the phone home: today's figures for an administrator, the stock, shelf
// life and overdue receivable warnings and five groups of report shortcuts. Both summaries are
// read at the first show, again on a pull past the top and whenever a bill was saved or deleted;
// the page colours the status bar while it is the one shown.
class HomeReportPage : public ScreenState, public RouteAware
{
    Q_OBJECT
public:
    struct Shortcut
    {
        qint64 moduleId;
        const char *description;
    };
    struct ShortcutGroup
    {
        const char *heading;
        QList<Shortcut> shortcuts;
    };
    // The report shortcuts, group by group, as shown.
    static const QList<ShortcutGroup> &shortcutGroups();

    explicit HomeReportPage(QWidget *parent = nullptr);
    ~HomeReportPage() override;

    const std::optional<DesktopTotalData> &totals() const { return m_totals; }
    const std::optional<DesktopWarnData> &warnCounts() const { return m_warn; }
    // The header colour, fixed at its first use: dark grey in the dark theme, else coral.
    QColor pageColor();

    // The counts' texts as shown on the warning cards.
    static QString stockCountsText(const DesktopWarnData &d);
    static QString shelfLifeCountsText(const DesktopWarnData &d);
    static QString arrearsCountsText(const DesktopWarnData &d);

    // Reads both summaries again; each redraws its part when it is in.
    void refresh();

    void didPushNext() override;
    void didPopNext() override;
    // Whether the page is what its screen shows (its tab is the chosen one), whatever lies over it.
    bool chosenOnItsScreen() const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    QCoro::Task<void> loadDesktopTotal();
    QCoro::Task<void> loadDesktopWarn();
    // The administrator's figures (nothing for other users) and the warning cards, anew.
    void fillHead();
    void fillWarnings();
    QWidget *buildShortcuts();
    QWidget *homeLabel(const QString &label, std::optional<double> value);

    std::optional<DesktopTotalData> m_totals;
    std::optional<DesktopWarnData> m_warn;
    std::optional<QColor> m_backColor;
    QWidget *m_body = nullptr;
    QWidget *m_head = nullptr;
    QWidget *m_warnings = nullptr;
};
