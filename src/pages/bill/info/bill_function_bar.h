#pragma once

#include "model/bill/bm.h"

#include <QWidget>

#include <functional>

class BM;
class BillBodyProvider;
class BillFooterProvider;

// The fixed row under a phone goods bill: saving at a status, executing an order, printing,
// turning a placed bill back into a draft, and the sheet of further actions. Built anew at every
// redraw of the footer; keeps nothing of the bill.
class BillFunctionBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    BillFunctionBar(BM &bm, BillBodyProvider &body, BillFooterProvider &footer,
                    std::function<void(const EffectBillData &)> onSaved = {}, std::function<void()> onDeleted = {},
                    QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillBodyProvider &m_body;
    BillFooterProvider &m_footer;
    std::function<void(const EffectBillData &)> m_onSaved;
    std::function<void()> m_onDeleted;
};
