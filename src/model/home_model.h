#pragma once

#include "entity/home/block_sale_entity.h"
#include "entity/home/desktop_total_entity.h"
#include "entity/report/desktop_warn_entity.h"
#include "util/json.h"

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
    // Category name -> hits; none for a blank text (nothing is sent) or a failure.
    static QCoro::Task<std::optional<Json>> homeSearch(QString text);
};
