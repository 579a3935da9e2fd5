#pragma once

#include "entity/bill/bill_goods_entity.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// After a barcode found no goods of the firm: the error sound, then, when the cloud library of
// goods knows the code, a small form to add the goods at once, prefilled from the library. The
// new goods as a bill goods record, or none (unknown code, the user gave up, or the save was
// refused).
QCoro::Task<std::optional<BillGoodsData>> appendDesktopBarcodeGoodsDialog(QString barcode, qint64 typeId,
                                                                          qint64 levelId);
