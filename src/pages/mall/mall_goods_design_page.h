#pragma once

#include "entity/mall/mall_goods_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"
#include "widgets/switch/item_switch.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Which parts of a goods' detail page the online shop shows to buyers: a mock-up of that page,
// part by part, each part with an on/off switch, saved as one record for the whole shop. A switch
// the server never set shows on and is sent back unset. A save the server accepted closes the page
// with true; leaving it any other way drops the changes.
class MallGoodsDesignPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallGoodsDesignPage";
    using Args = NoRouteArgs;
    MallGoodsDesignPage();

    // The record as the switches have set it.
    const MallGoodsData &record() const { return m_record; }
    // The record has been asked for (and shown when it came).
    bool loaded() const { return m_loaded; }

    // The switch of a record key ("show_stock", ...) as the mock-up shows it now; nullptr for
    // another key. The mock-up is built again when its width changes.
    ItemSwitch *switchOf(const QString &key) const;
    // The two parts of the sample price line: the selling price and the struck-through one.
    QLabel *salePriceSample() const { return m_salePrice; }
    QLabel *formerPriceSample() const { return m_formerPrice; }
    // The width the mock-up was last laid out for.
    int mockupWidth() const { return m_mockupWidth; }

    // The record's switch keys, in the order the record is written.
    static const QStringList &switchKeys();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();
    QWidget *buildMockup(int width);
    ItemSwitch *switchRow(const QString &key, QWidget *sample, int sampleWidth);
    std::optional<bool> *field(const QString &key);

    MallGoodsData m_record;
    const QStringList m_attrNames;
    QMap<QString, QPointer<ItemSwitch>> m_switches;
    QPointer<QLabel> m_salePrice;
    QPointer<QLabel> m_formerPrice;
    int m_mockupWidth = 0;
    bool m_loaded = false;
    bool m_saving = false;
};
