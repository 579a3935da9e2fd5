#pragma once

#include "widgets/theme/theme.h"

#include <QDateTime>
#include <QTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class DateSelector;
class ExButton;

// The time-of-day dialog: hour and minute, answered with "确定" or Enter; "取消", Esc or a
// barrier tap answer nothing.
QCoro::Task<std::optional<QTime>> pickTime(QTime initial);

// A title, the date of a date-time and its time of day side by side; a new date keeps the time,
// a new time keeps the date (seconds 0).
class DateTimeEditor : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QWidget *title = nullptr;       // shown first; the editor takes it over
        std::optional<QDateTime> value; // none: now
        std::function<void(const QDateTime &)> onChange;
        bool enabled = true;
        std::optional<int> height; // none: 36
        std::optional<TextStyle> style;
    };

    explicit DateTimeEditor(Params params, QWidget *parent = nullptr);

    QDateTime dateTime() const { return m_dateTime; }
    DateSelector *dateSelector() const { return m_date; }
    ExButton *timeButton() const { return m_time; }
    // The style both texts are drawn in, after the enabled flag.
    TextStyle textStyle() const;

private:
    void rebuildTime();
    void setDateTime(const QDateTime &value);
    QCoro::Task<void> openTimePicker();

    Params m_params;
    QDateTime m_dateTime;
    DateSelector *m_date = nullptr;
    ExButton *m_time = nullptr;
};
