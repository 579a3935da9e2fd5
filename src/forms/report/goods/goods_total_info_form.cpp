#include "forms/report/goods/goods_total_info_form.h"

#include "model/goods_total_model.h"
#include "util/translate.h"

GoodsTotalInfoForm::GoodsTotalInfoForm(Args args) : PendingScreen(tt(QStringLiteral("详情"))), m_args(std::move(args))
{
}

GoodsTotalInfoForm::~GoodsTotalInfoForm() = default;
