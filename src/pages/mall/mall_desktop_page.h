#pragma once

#include "entity/base/img_data.h"
#include "entity/mall/mall_desktop_entity.h"
#include "entity/mall/mall_shop_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class MousePanScrollView;

// The online shop's work desk, the "商城" tab of the phone home: today's orders and those waiting
// for action, today's visitors and customers, the goods shelved in the last 30 days and the tiles
// of the shop's modules. The totals and the shop's information load side by side, at the start,
// on a pull and after each screen that may have changed them; an answer that comes after the page
// went is kept without a redraw.
class MallDesktopPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallDesktopPage";
    using Args = NoRouteArgs;
    static constexpr int kModule = 701;
    static constexpr int kToolbarHeight = 65;

    explicit MallDesktopPage(QWidget *parent = nullptr);

    // None until "mall/desktop/info" answered.
    const std::optional<MallDesktopData> &totals() const { return m_totals; }
    // None until the shop's information arrived.
    const std::optional<MallShopData> &shopInfo() const { return m_shop; }
    const ImgData &shopImg() const { return m_shopImg; }

    // The totals, then (without waiting for them) the shop's information.
    QCoro::Task<void> loadData();
    QCoro::Task<void> loadShopInfo();
    // Hands the shop to WeChat as a mini-program card; without a shop picture it first asks
    // whether to set one.
    QCoro::Task<void> share();
    // Opens a screen by route name, then reloads the totals once it has closed (at once when the
    // name is unknown here).
    QCoro::Task<void> openOrders(QString route, QVariant arguments);

    // The card's lines for totals (none: nothing loaded yet).
    static QString countLine(const std::optional<MallDesktopData> &totals);
    static QString payLine(const std::optional<MallDesktopData> &totals);
    static QString amountLine(const std::optional<MallDesktopData> &totals);
    static QString newGoodsLine(const std::optional<MallDesktopData> &totals);
    static QString goodsTradeLine(const std::optional<MallDesktopData> &totals);

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    void buildFrame(bool again) override;

private:
    QWidget *buildBody();
    QWidget *ordersCard();
    QWidget *orderButton(const QString &asset, std::function<void()> onTap, const QString &label,
                         std::optional<qint64> dotCount, const QString &name);
    QWidget *customersRow();
    QWidget *newGoodsRow();
    QWidget *moduleRow(const QList<qint64> &ids);
    QCoro::Task<void> openShopInfo();
    QCoro::Task<void> addGoods();
    void redraw();

    std::optional<MallDesktopData> m_totals;
    std::optional<MallShopData> m_shop;
    ImgData m_shopImg;
    MousePanScrollView *m_scroll = nullptr;
};
