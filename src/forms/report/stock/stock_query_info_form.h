#pragma once

#include "entity/report/stock_info_entity.h"
#include "util/result.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

#include <optional>

// The stock of one goods, opened as a tab of the work area: the goods, its stock in one warehouse
// (every warehouse for warehouse 0) with quantity, cost price and amount, and the stock of each of
// its SKUs there. Read only; costs show as "***" to a user without the cost right.
class StockQueryInfoForm : public InfoPageState, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockQueryInfoForm";
    struct Args
    {
        qint64 goodsId = 0;
        qint64 whseId = 0; // 0: every warehouse
        // Reads "goodsId" (required) and "whseId" (optional), both integers.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit StockQueryInfoForm(const Args &args);

    const Args &args() const { return m_args; }
    // The stock as the server answered it; none before the answer or after a failed load.
    const std::optional<StockInfoData> &stockInfo() const { return m_info; }
    bool loaded() const { return m_loaded; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    Args m_args;
    std::optional<StockInfoData> m_info;
    bool m_loaded = false;
};
