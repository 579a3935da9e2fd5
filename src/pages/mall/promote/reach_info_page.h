#pragma once

#include "entity/base/price_level_entity.h"
#include "entity/mall/reach_info_entity.h"
#include "util/deferred_call.h"
#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

// The editor of one spend-and-save scheme: its dates, status, customers, goods and tiers. Once
// saved it answers the saved record (ReachInfoData) with its "id"; a cancel answers nothing.
class ReachInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ReachInfoPage";
    struct Args
    {
        std::optional<qint64> id; // none: a new scheme
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    // A new scheme.
    ReachInfoPage();
    explicit ReachInfoPage(const Args &args);

    const ReachInfoData &record() const { return m_data; }
    const QList<qint64> &goodsIds() const { return m_goodsIds; }
    const QList<PriceLevelData> &levels() const { return m_levels; }

    // What the save sends: "id", the record with the given days, "goods_id_list".
    Json saveBody() const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> load();
    QCoro::Task<void> save();
    QCoro::Task<void> chooseCustomers(int index);
    QCoro::Task<void> chooseGoods(int index);
    QCoro::Task<void> deleteTier(int index);
    void redraw();
    void writeDates();
    QWidget *tierBlock(int index);
    QString goodsText() const;

    ReachInfoData m_data;
    std::optional<QDateTime> m_begin;
    std::optional<QDateTime> m_end;
    QList<PriceLevelData> m_levels;
    QString m_levelNames;
    QList<qint64> m_goodsIds;
    bool m_saving = false;
    // A rebuild after a change, once the widget that reported it has returned.
    DeferredCall m_redraw{this, [this] { redraw(); }};
};

Q_DECLARE_METATYPE(ReachInfoData)
