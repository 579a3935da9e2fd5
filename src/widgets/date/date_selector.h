#pragma once

#include "widgets/theme/theme.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ExButton;

// The calendar dialog for one date: a press on a day (or Enter on the day the keys moved to)
// answers it; a barrier tap or Esc answers nothing. It opens on initial, or on today without one.
QCoro::Task<std::optional<QDate>> pickDate(std::optional<QDate> initial, QDate first, QDate last);

// One date shown as a flat button; a tap opens the calendar, and a picked day becomes the value
// (at 00:00:00) and is reported.
class DateSelector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDialogWidth = 325;
    static constexpr int kDialogHeight = 366;
    static constexpr int kDialogRadius = 15;

    struct Params
    {
        std::optional<QDateTime> value;
        std::function<void(const QDateTime &)> onChange;
        std::optional<TextStyle> style; // none: 13.6 bold in the primary colour
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        int height = 36;
        bool enabled = true;
        bool fitText = false;
    };

    explicit DateSelector(Params params, QWidget *parent = nullptr);

    // The owner's rebuild: a different value replaces the shown one.
    void setValue(const std::optional<QDateTime> &value);
    void setStyle(const std::optional<TextStyle> &style);
    void setSelectorEnabled(bool enabled);
    std::optional<QDateTime> value() const { return m_value; }
    QDate minDate() const { return m_minDate; }
    QDate maxDate() const { return m_maxDate; }
    // The shown text: the value in the firm's date format, or the translation of "选择".
    QString text() const;
    ExButton *button() const { return m_button; }

private:
    void rebuild();
    QCoro::Task<void> openCalendar();

    Params m_params;
    std::optional<QDateTime> m_value;
    QDate m_minDate;
    QDate m_maxDate;
    ExButton *m_button = nullptr;
};
