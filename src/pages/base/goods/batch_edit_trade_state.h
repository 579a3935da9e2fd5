#pragma once

#include "pages/base/goods/batch_edit_page.h"

// The batch edit's 业务状态 page: stock warning, batch, expiry and serial numbers.
class BatchEditTradeState : public BatchEditPage
{
    Q_OBJECT
public:
    explicit BatchEditTradeState(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditTradeState() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    bool m_stockWarn = false;
    bool m_batchState = false;
    bool m_expState = false;
    bool m_snState = false;
    QString m_upperLimit, m_lowerLimit, m_expDays, m_warnDays;
};
