#include "forms/report/stock/batch_exp_query_form.h"

#include "util/translate.h"

BatchExpQueryForm::BatchExpQueryForm(int expState)
    : PendingScreen(tt(QStringLiteral("批次保质期查询"))), m_expState(expState)
{
}
