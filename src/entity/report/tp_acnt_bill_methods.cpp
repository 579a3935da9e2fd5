/*
 * Gives the record as text by writing out its JSON form.
 */
#include "entity/report/tp_acnt_bill_entity.h"

#include "util/json.h"

QString TpAcntBillData::toString() const
{
    return QString::fromStdString(writeJsonText(toJson()));
}
