#include "pages/bill/info/bill_function_bar.h"

#include "widgets/screen/bill_notifiers.h"
#include "widgets/theme/theme.h"

BillFunctionBar::BillFunctionBar(BM &bm, BillBodyProvider &body, BillFooterProvider &footer,
                                 std::function<void(const EffectBillData &)> onSaved, std::function<void()> onDeleted,
                                 QWidget *parent)
    : QWidget(parent), m_bm(bm), m_body(body), m_footer(footer), m_onSaved(std::move(onSaved)),
      m_onDeleted(std::move(onDeleted))
{
    setObjectName(QStringLiteral("billFunctionBar"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, currentTheme().page.card);
    setPalette(pal);
}
