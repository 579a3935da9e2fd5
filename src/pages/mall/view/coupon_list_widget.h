#pragma once

#include "entity/mall/mall_coupon_entity.h"

#include <QImage>
#include <QList>
#include <QWidget>

class CouponSmallWidget;
class QLabel;
class TotalText;

// The strip of coupons as the shop shows it: every coupon it is given, in the widget's colour
// style; nothing without coupons.
class CouponListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CouponListWidget(MallCouponEntity coupons, QWidget *parent = nullptr);
    const QList<CouponSmallWidget *> &tickets() const { return m_tickets; }

private:
    QList<CouponSmallWidget *> m_tickets;
};

// One coupon ticket in a colour style (1 red, 2 green, 3 golden, else grey); a coupon with no
// stock left is grey whatever the style.
class CouponSmallWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 113;
    static constexpr int kHeight = 58;

    CouponSmallWidget(MallCouponData coupon, int colorStyle, QWidget *parent = nullptr);

    // The shipped ticket picture drawn under the texts, and the texts' colour.
    const QString &ticketName() const { return m_ticketName; }
    QColor textColor() const { return m_textColor; }
    TotalText *amount() const { return m_amount; }
    QLabel *reachText() const { return m_reach; }
    QLabel *stockText() const { return m_stock; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_ticketName;
    QImage m_ticket;
    QColor m_textColor;
    TotalText *m_amount = nullptr;
    QLabel *m_reach = nullptr;
    QLabel *m_stock = nullptr;
};
