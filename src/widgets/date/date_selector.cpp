/*
 * Shows a date on a flat button and replaces it with the day picked in a calendar dialog. A tap
 * runs openCalendar(), which awaits pickDate(), stores the day and reports it. The owner's setters
 * change the same state but do not report. Both ways end in rebuild(), which makes a new button
 * from the current state instead of altering the old one.
 */
#include "widgets/date/date_selector.h"

#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/calendar_dialog.h"
#include "widgets/dialog/dialog_route.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QTime>

QCoro::Task<std::optional<QDate>> pickDate(std::optional<QDate> initial, QDate first, QDate last)
{
    QCalendarWidget *calendar = makeThemedCalendar();
    calendar->setObjectName(QStringLiteral("dateSelectorCalendar"));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial.value_or(TimeUtils::now().date()));
    DialogRoute *route =
        openCalendarRoute(calendar, QStringLiteral("dateSelectorDialog"),
                          QSize(DateSelector::kDialogWidth, DateSelector::kDialogHeight), DateSelector::kDialogRadius);
    // A dialog that could not be opened gives the same answer as one that was dismissed.
    if (!route)
        co_return std::nullopt;
    calendar->setFocus(Qt::OtherFocusReason);
    const QVariant picked = co_await route->result();
    // Closing without a day leaves an invalid variant, which becomes an empty answer.
    if (!picked.isValid() || !picked.toDate().isValid())
        co_return std::nullopt;
    co_return picked.toDate();
}

DateSelector::DateSelector(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_value(m_params.value), m_minDate(1900, 1, 1),
      m_maxDate(2100, 1, 1)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFixedHeight(m_params.height);
    rebuild();
}

void DateSelector::setValue(const std::optional<QDateTime> &value)
{
    // An equal value keeps the present button. As onChange is not called from here, an owner may
    // set the value from its own handler without starting a loop.
    if (value == m_value)
        return;
    m_value = value;
    rebuild();
}

void DateSelector::setStyle(const std::optional<TextStyle> &style)
{
    if (style == m_params.style)
        return;
    m_params.style = style;
    rebuild();
}

void DateSelector::setSelectorEnabled(bool enabled)
{
    if (enabled == m_params.enabled)
        return;
    m_params.enabled = enabled;
    rebuild();
}

QString DateSelector::text() const
{
    return m_value && m_value->isValid() ? timeToDate(m_value) : tt(QStringLiteral("选择"));
}

void DateSelector::rebuild()
{
    ExButton::Params p;
    p.text = text();
    p.style = m_params.style.value_or(TST::normalPrimaryBold());
    p.borderColor = Qt::transparent;
    p.color = QColor(Qt::transparent);
    p.radius = 6;
    p.height = m_params.height;
    p.alignment = m_params.alignment;
    p.autoSize = m_params.fitText;
    if (m_params.enabled)
        p.onPressed = [this] { openCalendar(); }; // runs on by itself
    auto *button = new ExButton(std::move(p), this);
    button->setObjectName(QStringLiteral("dateSelectorButton"));
    if (m_button) {
        // The layout hands back the item it held the old button in: it is ours to delete.
        delete layout()->replaceWidget(m_button, button);
        // Deletion waits for the event loop; hiding keeps the old button from showing meanwhile.
        m_button->deleteLater();
        m_button->hide();
    } else {
        layout()->addWidget(button);
    }
    m_button = button;
}

QCoro::Task<void> DateSelector::openCalendar()
{
    // The widget may be destroyed while the dialog is open, so self is tested before any member is
    // touched again.
    QPointer<DateSelector> self(this);
    std::optional<QDate> initial;
    if (m_value && m_value->isValid())
        initial = m_value->date();
    const std::optional<QDate> picked = co_await pickDate(initial, m_minDate, m_maxDate);
    if (!self || !picked)
        co_return;
    // The former time of day is dropped: 5 March 14:30 with 8 March picked becomes 8 March
    // 00:00:00.
    m_value = QDateTime(*picked, QTime(0, 0, 0));
    rebuild();
    if (m_params.onChange)
        m_params.onChange(*m_value);
}
