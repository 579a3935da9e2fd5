/*
 * Builds a themed month calendar and opens pickers as dialog routes. A calendar is laid out in a
 * fixed-size card, the card is centred on a transparent page, and the page is handed to
 * DialogRoute. Choosing a day closes the route with that date.
 */
#include "widgets/date/calendar_dialog.h"

#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/theme/theme.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int kCalendarPadding = 10;

} // namespace

QCalendarWidget *makeThemedCalendar(QWidget *parent)
{
    const ThemeData &theme = currentTheme();
    auto *calendar = new QCalendarWidget(parent);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setFont(sysFont(13.6));
    // Works on a copy of the palette, so roles not set here keep their values. The theme's colours
    // are copied in at this point, and a later theme change does not reach a calendar already
    // built.
    QPalette pal = calendar->palette();
    pal.setColor(QPalette::Base, theme.general.card);
    pal.setColor(QPalette::Window, theme.general.card);
    pal.setColor(QPalette::AlternateBase, theme.general.card);
    pal.setColor(QPalette::Text, theme.components.textColor);
    pal.setColor(QPalette::WindowText, theme.components.textColor);
    pal.setColor(QPalette::Highlight, theme.primary);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    calendar->setPalette(pal);
    return calendar;
}

DialogRoute *openPickerRoute(QWidget *panel)
{
    auto *page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    // The alignment keeps the panel at its own size in the middle; without it the grid would
    // stretch the panel over the whole cell.
    grid->addWidget(panel, 0, 0, Qt::AlignCenter);

    DialogRoute::Options options;
    options.barrierDismissible = true;
    options.barrier = currentTheme().dialog.barrier;
    return DialogRoute::open(page, panel, options);
}

DialogRoute *openCalendarRoute(QCalendarWidget *calendar, const QString &panelName, QSize size, int radius)
{
    auto *panel = new DialogPanel(currentTheme().general.card, radius);
    panel->setObjectName(panelName);
    panel->setFixedSize(size);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kCalendarPadding, kCalendarPadding, kCalendarPadding, kCalendarPadding);
    // The layout makes the calendar a child of the panel, so the calendar goes when the panel is
    // deleted.
    layout->addWidget(calendar);
    calendar->setProperty("autofocus", true);

    DialogRoute *route = openPickerRoute(panel);
    // Must come before the connections: when no route opens, the calendar has been deleted along
    // with its panel.
    if (!route)
        return nullptr;
    // The route is the context object, so both connections end with it and no signal can reach a
    // deleted route.
    QObject::connect(calendar, &QCalendarWidget::clicked, route, [route](QDate date) { route->close(date); });
    QObject::connect(calendar, &QCalendarWidget::activated, route, [route](QDate date) { route->close(date); });
    return route;
}
