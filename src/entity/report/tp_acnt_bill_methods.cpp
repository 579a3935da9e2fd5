// The write-off bill record is declared with the other statement records; its text form is
// written here. Built once that declaration is present.
#if __has_include("entity/report/tp_acnt_bill_entity.h")
#include "entity/report/tp_acnt_bill_entity.h"

#include "util/json_text.h"

// The writer's object as JSON text: keys in the writer's order, absent values as null.
QString TpAcntBillData::toString() const
{
    return QString::fromStdString(writeJsonText(toJson()));
}
#endif
