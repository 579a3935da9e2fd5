#pragma once

#include "entity/mall/mall_coupon_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QColor>
#include <QList>
#include <QStringView>

#include <optional>

class QVBoxLayout;

// The editor of the coupon widget of the shop's home page: its colour style and whether the
// shop shows every coupon or only the usable ones.
class CouponViewPage : public InfoPageState
{
    Q_OBJECT
public:
    // One colour style: its fill, and its frame while chosen. Style i + 1 is swatch i.
    struct Swatch
    {
        QColor fill;
        QColor frame;
    };
    static const QList<Swatch> &swatches();

    CouponViewPage(MallCouponEntity coupons, std::optional<MallHomeData> row);

    const MallCouponEntity &coupons() const { return m_coupons; }
    int chosenSwatch() const { return m_chosen; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    void redraw();
    QCoro::Task<void> saveCouponWidgetInfo();

    MallCouponEntity m_coupons;
    std::optional<MallHomeData> m_row;
    int m_chosen = 0;
    QVBoxLayout *m_column = nullptr;
    bool m_busy = false;
};
