#include "entity/base/customer_entity.h"

// By key, as the grid rows and pickers carry partners: the shared keys keep their values, the
// customer-only keys are dropped, and a failure of the partner reader gives no partner fields.
TpData CustomerData::toTp() const
{
    return TpData::fromJson(toJson()).valueOr(TpData());
}
