#pragma once

#include "util/json.h"
#include "widgets/display/countdown.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

// A special-price, limited-time or spend-and-save promotion as the shop shows it, counting down
// to its start or its end.
class MallPromoteWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString beginDate;
        QString endDate;
        qint64 status = 0; // 0 stopped
        QString name;
        QList<Json> goods; // objects with "name", "photo", "def_price"
        int goodsCols = 2;
        int goodsRows = 1;
        std::optional<double> outerWidth;
        bool placeholder = false; // goodsCols x goodsRows placeholder cards instead of the goods
        QString dayBeginTime;
        QString dayEndTime;
        int type = 10; // 9 special price, 10 limited-time discount, 11 spend-and-save
        // Tests: the moment the state is chosen at (invalid: now) and the tick source (none: a QTimer).
        QDateTime now;
        std::shared_ptr<CountdownTimer> timer;
    };
    explicit MallPromoteWidget(Params params, QWidget *parent = nullptr);

    enum class State
    {
        Unknown,  // a date or time could not be read: no state line
        Stopped,  // "已停用"
        ToStart,  // counting down to the start
        Ended,    // "已结束"
        ToEnd,    // counting down to the end
    };
    // The header's state, chosen once when built, and the seconds it counted down from.
    State state() const { return m_state; }
    qint64 secondsLeft() const { return m_secondsLeft; }
    // The running countdown, or nullptr for a plain state line or none.
    CountdownFormatted *countdown() const { return m_countdown; }
    // The plain state line, or nullptr.
    QWidget *stateText() const { return m_stateText; }
    QWidget *goodsArea() const { return m_goods; }

    // The state at `now` of a promotion of `params` (its now and timer are not read).
    static std::pair<State, qint64> stateAt(const Params &params, const QDateTime &now);

private:
    State m_state = State::Unknown;
    qint64 m_secondsLeft = 0;
    CountdownFormatted *m_countdown = nullptr;
    QWidget *m_stateText = nullptr;
    QWidget *m_goods = nullptr;
};
