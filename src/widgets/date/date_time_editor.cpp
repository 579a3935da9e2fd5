/*
 * Edits a date-time through two separate controls, a DateSelector for the day and a button that
 * opens pickTime() for the hour and minute. Each control supplies one half, which is joined with
 * the other half of m_dateTime and handed to setDateTime(). That method is the one path for edits:
 * it stores the value, refreshes both controls and then reports.
 */
#include "widgets/date/date_time_editor.h"

#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/calendar_dialog.h"
#include "widgets/date/date_selector.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultHeight = 36;
constexpr int kSpacing = 4;
constexpr int kPickerWidth = 260;
constexpr int kPickerPadding = 15;
const QColor kDisabledGrey = QColor::fromRgba(0xFF9E9E9E);

// Enter in the time field answers as the confirm button does.
class TimeField : public QTimeEdit
{
public:
    // While this is unset, Enter goes on to QTimeEdit like any other key.
    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            onEnter();
            return;
        }
        QTimeEdit::keyPressEvent(event);
    }
};

} // namespace

QCoro::Task<std::optional<QTime>> pickTime(QTime initial)
{
    const ThemeData &theme = currentTheme();
    auto *panel = new DialogPanel(theme.general.card, theme.components.dialogRadius);
    panel->setObjectName(QStringLiteral("timePickerDialog"));
    panel->setFixedWidth(kPickerWidth);
    auto *field = new TimeField;
    field->setObjectName(QStringLiteral("timePickerField"));
    field->setDisplayFormat(QStringLiteral("HH:mm"));
    // Seconds are cut because the field shows only hours and minutes: 14:35:50 opens as 14:35:00.
    field->setTime(QTime(initial.hour(), initial.minute()));
    field->setFont(sysFont(theme.components.timePickerTextSize * 2));
    field->setAlignment(Qt::AlignCenter);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setProperty("autofocus", true);

    DialogButton::Look look;
    look.textColor = theme.dialog.primary;
    look.textSize = theme.components.timePickerTextSize;
    auto *cancel = new DialogButton(tt(QStringLiteral("取消")), look);
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    auto *confirm = new DialogButton(tt(QStringLiteral("确定")), look);
    confirm->setObjectName(QStringLiteral("timePickerConfirm"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kPickerPadding, kPickerPadding, kPickerPadding, kPickerPadding);
    layout->addWidget(field);
    layout->addLayout(buttons);

    DialogRoute *route = openPickerRoute(panel);
    if (!route)
        co_return std::nullopt;
    // Enter and the confirm button share this closure, which needs the opened route, so both are
    // wired up only after the route is known to exist. Closing with a time is what resumes the
    // await below.
    const auto answer = [route, field] { route->close(field->time()); };
    field->onEnter = answer;
    QObject::connect(confirm, &QAbstractButton::clicked, route, answer);
    // Closing without a value leaves the result invalid, which the check below turns into an empty
    // answer.
    QObject::connect(cancel, &QAbstractButton::clicked, route, [route] { route->close(); });
    field->setFocus(Qt::OtherFocusReason);
    const QVariant picked = co_await route->result();
    if (!picked.isValid() || !picked.toTime().isValid())
        co_return std::nullopt;
    co_return picked.toTime();
}

DateTimeEditor::DateTimeEditor(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_dateTime(m_params.value.value_or(TimeUtils::now()))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    if (m_params.title)
        row->addWidget(m_params.title);
    const int height = m_params.height.value_or(kDefaultHeight);
    DateSelector::Params date;
    date.value = m_dateTime;
    date.height = height;
    date.enabled = m_params.enabled;
    date.style = textStyle();
    // DateSelector reports the day at midnight, so only its date is taken: 8 March 00:00 picked
    // while 14:35 is held gives 8 March 14:35.
    date.onChange = [this](const QDateTime &picked) { setDateTime(QDateTime(picked.date(), m_dateTime.time())); };
    m_date = new DateSelector(std::move(date), this);
    row->addWidget(m_date);
    // The time button has to be added before the stretch to stand right after the date. Later
    // rebuilds replace it in its place, so the order holds.
    rebuildTime();
    row->addStretch(1);
}

// A given style keeps its font, but its colour is always replaced: the theme's primary when
// enabled, grey when not.
TextStyle DateTimeEditor::textStyle() const
{
    if (m_params.style)
        return m_params.style->withColor(m_params.enabled ? currentTheme().primary : kDisabledGrey);
    if (m_params.enabled)
        return TST::smallPrimary();
    return TextStyle{13, QFont::Normal, kDisabledGrey};
}

void DateTimeEditor::setDateTime(const QDateTime &value)
{
    m_dateTime = value;
    // After a pick the selector holds midnight of the new day; this gives it the joined value.
    // setValue() does not report, so the selector's onChange is not triggered again.
    m_date->setValue(m_dateTime);
    rebuildTime();
    if (m_params.onChange)
        m_params.onChange(m_dateTime);
}

// Makes a new button for the current time; a disabled editor gets one without a press handler.
void DateTimeEditor::rebuildTime()
{
    ExButton::Params p;
    p.text = timeToTime(m_dateTime);
    p.style = textStyle();
    p.borderColor = Qt::transparent;
    p.color = QColor(Qt::transparent);
    p.height = m_params.height.value_or(kDefaultHeight);
    if (m_params.enabled)
        p.onPressed = [this] { openTimePicker(); }; // runs on by itself
    auto *button = new ExButton(std::move(p), this);
    button->setObjectName(QStringLiteral("dateTimeEditorTime"));
    // The cast relies on the constructor having installed a QHBoxLayout.
    auto *row = static_cast<QHBoxLayout *>(layout());
    if (m_time) {
        // The layout hands back the item it held the old button in: it is ours to delete.
        delete row->replaceWidget(m_time, button);
        m_time->hide();
        m_time->deleteLater();
    } else {
        row->addWidget(button);
    }
    m_time = button;
}

QCoro::Task<void> DateTimeEditor::openTimePicker()
{
    // The editor can be destroyed while the dialog waits, so this is checked before m_dateTime is
    // read again.
    QPointer<DateTimeEditor> self(this);
    const std::optional<QTime> picked = co_await pickTime(m_dateTime.time());
    if (!self || !picked)
        co_return;
    // Confirming an unchanged time also comes through here, so it is reported too, with the
    // seconds set to 0.
    setDateTime(QDateTime(m_dateTime.date(), QTime(picked->hour(), picked->minute(), 0)));
}
