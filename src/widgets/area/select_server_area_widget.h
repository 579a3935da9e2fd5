#pragma once

#include "network/server_area.h"

#include <QColor>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class ExIconButton;
class QLabel;

// The content of the sheet in which the user picks a server area: one row per area with its
// measured response time, coloured by speed. A click on a row closes the sheet with that Area;
// the opener makes it current. Opening the sheet measures the areas when the first one has no
// time from this run yet; "测速" measures them again, at most once every 10 s.
class SelectServerAreaWidget : public QWidget
{
    Q_OBJECT
public:
    // A test started within this time is still running: "测速" does nothing.
    static constexpr qint64 testingMs = 10'000;
    // The clock tests are timed by, in ms; monotonic unless replaced (tests).
    static inline std::function<qint64()> clock;

    explicit SelectServerAreaWidget(QWidget *parent = nullptr);

    // The area a closed sheet answered, none when it was closed without one.
    static std::optional<Area> areaOf(const QVariant &answer);
    // The colour of a response time (ms; 0 unknown, -1 being measured).
    static QColor responseColor(int responseTime);

    // Starts a test of every area unless one started less than testingMs ago.
    void refreshNetConnect();
    bool testing() const;

    ExIconButton *speedButton() const { return m_speedButton; }
    // Row i of the area list, its speed line and what a click on it does.
    QWidget *row(int i) const { return m_rows.value(i); }
    QLabel *speedLine(int i) const { return m_speedLines.value(i); }

private:
    static qint64 now();
    void refreshRows();
    void choose(int i);

    ExIconButton *m_speedButton = nullptr;
    QList<QWidget *> m_rows;
    QList<QLabel *> m_speedLines;
    std::optional<qint64> m_testStartedAt;
};
Q_DECLARE_METATYPE(Area)
