#pragma once

#include "forms/mall/promotion_list_form.h"
#include "widgets/route/routes.h"

#include <QStringView>

class CheckBoxList;

// The shop's coupons, newest first, filtered by their type: expired, valid or all (the index
// sent as "status"; all when the form opens). A saved or deleted coupon reloads the list.
class CouponListForm : public PromotionListForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CouponListForm";
    using Args = NoRouteArgs;
    static inline const QString kGridKey = QStringLiteral("coupon_list_form");
    static constexpr int kExpired = 0;
    static constexpr int kValid = 1;
    static constexpr int kAll = 2;

    explicit CouponListForm(QWidget *parent = nullptr);

    // The chosen type index.
    int couponType() const { return m_type; }
    CheckBoxList *typeFilter() const { return m_filter; }

private:
    void chooseType(const QList<int> &ticked);

    int m_type = kAll;
    CheckBoxList *m_filter = nullptr;
};

// The limited-time discount schemes.
class LimitListForm : public PromotionListForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"LimitListForm";
    using Args = NoRouteArgs;
    static inline const QString kGridKey = QStringLiteral("limit_list_form");
    explicit LimitListForm(QWidget *parent = nullptr);
};

// The spend-and-save schemes.
class ReachListForm : public PromotionListForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ReachListForm";
    using Args = NoRouteArgs;
    static inline const QString kGridKey = QStringLiteral("reach_list_form");
    explicit ReachListForm(QWidget *parent = nullptr);
};

// The special-price schemes.
class SpecialListForm : public PromotionListForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SpecialListForm";
    using Args = NoRouteArgs;
    static inline const QString kGridKey = QStringLiteral("special_list_form");
    explicit SpecialListForm(QWidget *parent = nullptr);
};

// The shop's share history, read-only: a double click opens the goods share page of the share.
class ShareListForm : public PromotionListForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ShareListForm";
    using Args = NoRouteArgs;
    static inline const QString kGridKey = QStringLiteral("share_list_form");
    explicit ShareListForm(QWidget *parent = nullptr);

    // The goods ids of a share's "ids": split at ",", each piece read as a whole number (an
    // unreadable piece gives 0).
    static QList<qint64> goodsIdsOf(const QString &ids);
    // "整个商城" for 0 up to "促销活动" for 6, "其他" for anything else.
    static QString shareTypeText(const QVariant &value);
};
