#include "forms/bill/common/goods_bill_overlay.h"

GoodsBillOverlay::~GoodsBillOverlay() = default;
