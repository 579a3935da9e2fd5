#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

// The dialogs of a refused deletion, opened by name: the two of the goods by
// GoodsListModel::deleteGoods with the arguments {"msg", "code"} (the server's explanation, whose
// parts between two "┋" are highlighted, and the number of the bill that uses the goods), and the
// one of colour and size values by SkuModel::deleteSkuGroup and the SKU group editor.

// "GoodsDeleteFailDialog": the goods are used by a bill and cannot be deleted. Answers "stop"
// (stop the goods instead) or "view" (open the bill); nothing when closed, also by a tap beside it.
QCoro::Task<QVariant> goodsDeleteFailDialog(QVariant arguments);

// "DeleteFailDialog": a colour or size value is used by a bill, so its group or the value cannot
// be deleted ({"msg"} only). Answers "view" (open the bill); nothing when closed, also by a tap
// beside it.
QCoro::Task<QVariant> deleteFailDialog(QVariant arguments);

// "GoodsDeleteWarnDialog": the goods are used by a draft and may be deleted anyway. Answers "view"
// (open the draft), "force" (delete anyway) or "abandon"; nothing when closed by its close button.
// A tap beside it does not close it.
QCoro::Task<QVariant> goodsDeleteWarnDialog(QVariant arguments);
