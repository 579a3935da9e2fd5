#pragma once

#include "model/firm.h"

// A firm of two decimals whose user sees costs, as the pages are used most.
inline void setUpTwoDecimalFirm()
{
    FirmDataConfig cfg;
    cfg.decimalQty = 2;
    cfg.decimalPrice = 2;
    cfg.decimalTotal = 2;
    Firm::config = cfg;
    FirmData data;
    data.viewCostPrice = true;
    Firm::data = data;
}
