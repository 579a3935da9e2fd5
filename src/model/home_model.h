#pragma once

#include "entity/home/block_sale_entity.h"
#include "entity/home/desktop_total_entity.h"
#include "entity/home/my_performance_entity.h"
#include "entity/report/desktop_warn_entity.h"
#include "util/json.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The data blocks of the home dashboard and the home search.
class HomeModel
{
public:
    HomeModel() = delete;

    static QCoro::Task<std::optional<DesktopTotalData>> desktopTotal();
    static QCoro::Task<std::optional<DesktopWarnData>> desktopWarn();
    static QCoro::Task<std::optional<BlockSaleData>> homeBlockSale();
    // The user's own sales in the period, with one entry per month ("month") or quarter
    // ("quarter") when withList; none on failure, an entity without data when the answer had none.
    static QCoro::Task<std::optional<MyPerformanceEntity>> myPerformance(QDateTime begin, QDateTime end,
                                                                         QString dateType, bool withList);
    // Category name -> hits; none for a blank text (nothing is sent) or a failure.
    static QCoro::Task<std::optional<Json>> homeSearch(QString text);
};
