#include "entity/base/supplier_entity.h"

// By key: see CustomerData::toTp.
TpData SupplierData::toTp() const
{
    return TpData::fromJson(toJson()).valueOr(TpData());
}
