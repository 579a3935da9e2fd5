#include "entity/report/tp_acnt_bill_entity.h"

#include "util/json_text.h"

QString TpAcntBillData::toString() const
{
    return QString::fromStdString(writeJsonText(toJson()));
}
