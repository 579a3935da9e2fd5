#pragma once

#include "util/json.h"
#include "widgets/display/countdown.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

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
};
