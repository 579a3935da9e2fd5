#pragma once

#include <QDialog>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <optional>

class QTimeEdit;

// A daily time range, such as the opening hours of an offer.
struct TimeRange
{
    QTime start;
    QTime end;
    bool operator==(const TimeRange &) const = default;
};

// A 24-hour dial with two handles, start and end; the arc between them (clockwise) is the range.
class TimeDial : public QWidget
{
    Q_OBJECT
public:
    explicit TimeDial(QWidget *parent = nullptr);

    TimeRange range() const { return m_range; }
    void setRange(const TimeRange &range);
    // The point of the dial for a time of day (00:00 at the top, clockwise).
    QPointF pointFor(QTime time) const;

    QSize sizeHint() const override { return {260, 260}; }

signals:
    void rangeChanged(const TimeRange &range);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF centre() const;
    double radius() const;
    QTime timeAt(const QPointF &pos) const;

    TimeRange m_range;
    int m_dragging = -1; // 0 start, 1 end
};

// The dialog of selectTimeRange: titled with its two ends, the dial, and OK / cancel.
class TimeRangeDialog : public QDialog
{
    Q_OBJECT
public:
    TimeRangeDialog(const TimeRange &initial, QWidget *parent = nullptr);
    ~TimeRangeDialog() override;

    TimeRange range() const { return m_dial->range(); }
    TimeDial *dial() const { return m_dial; }
    QTimeEdit *startEdit() const { return m_startEdit; }
    QTimeEdit *endEdit() const { return m_endEdit; }

signals:
    // Once: the chosen range, or nothing when dismissed (also when the dialog goes away unanswered).
    void closedWith(std::optional<TimeRange> range);

private:
    void report(std::optional<TimeRange> range);

    TimeDial *m_dial = nullptr;
    QTimeEdit *m_startEdit = nullptr;
    QTimeEdit *m_endEdit = nullptr;
    bool m_reported = false;
};

// Carries the dialog's answer to the waiting caller; it outlives the dialog, so an answer given
// while the dialog is being destroyed still arrives.
class TimeRangeAnswer : public QObject
{
    Q_OBJECT
signals:
    void answered(std::optional<TimeRange> range);
};

// Opens the picker over `context`, starting at `start` (default 9:00) and `end` (default 18:00);
// gives the chosen range, or nothing when the dialog is dismissed.
QCoro::Task<std::optional<TimeRange>> selectTimeRange(QWidget *context, std::optional<QTime> start = std::nullopt,
                                                      std::optional<QTime> end = std::nullopt);
