#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

class BM;

// What the discount dialog hands back, each field's text read with strToDouble (0 when it cannot
// be read): the whole-bill rate, the amount taken off after it, the deal total the bill should
// come to, and how a deal total is spread (0: into the lines' preferential amounts, 1: into their
// unit prices). The bill model applies it (setBillDiscount, setBillRound).
struct DiscountAnswer
{
    double discount = 1;
    double round = 0;
    double cartTotal = 0;
    qint64 calcType = 0;

    bool operator==(const DiscountAnswer &) const = default;
};

struct DiscountDialogArgs
{
    std::optional<int> width; // the desktop bill footer asks for 500
};

// The whole-bill discount in three linked fields (rate, amount off, deal total) and the spreading
// choice. Reads the bill once and changes nothing of it; only its buttons close it: "放弃"
// answers none, "保存" the fields as they stand.
QCoro::Task<std::optional<DiscountAnswer>> showDiscountDialog(const BM &bill, DiscountDialogArgs args = {});
