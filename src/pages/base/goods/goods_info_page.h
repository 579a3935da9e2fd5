#pragma once

#include "entity/base/goods_info_entity.h"
#include "entity/base/goods_list_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QVariant>

#include <optional>

class QWidget;

// The main fields of a goods as read-only rows (code, name, barcode, unit, class, packages,
// colours, sizes, stock, status, remarks, description); a service goods (type 1) has no barcode,
// colours, sizes or stock.
QList<QWidget *> goodsInfoRows(const GoodsInfoData &goods);

// One goods, read only: its main fields, loaded by its id. Opened floating over the window.
class GoodsInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsInfoPage";
    struct Args
    {
        qint64 goodsId = 0;
        // The opener's goods in its order, through which previous and next step.
        QList<qint64> idList;
        // Reads "goodsId" (an integer).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsInfoPage(const Args &args);

    // Opens the page as a floating window that a click beside it closes; what the goods editor
    // saved last when it was closed by back or that click, none after Escape or without a save.
    static QCoro::Task<std::optional<GoodsListData>> show(Args args);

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
