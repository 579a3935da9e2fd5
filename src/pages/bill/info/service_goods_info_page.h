#pragma once

#include "entity/base/goods_info_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

#include <optional>

// One service goods, read only: its main fields, loaded by its id. Opened floating over the
// window.
class ServiceGoodsInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ServiceGoodsInfoPage";
    struct Args
    {
        qint64 goodsId = 0;
        // Reads "goodsId" (an integer).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit ServiceGoodsInfoPage(const Args &args);

    // The goods as loaded; none before the answer or after a failed load.
    const std::optional<GoodsInfoData> &goods() const { return m_goods; }
    bool loaded() const { return m_loaded; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    Args m_args;
    std::optional<GoodsInfoData> m_goods;
    bool m_loaded = false;
};
