#pragma once

#include "util/result.h"

#include <QMetaType>
#include <QVariant>

class BM;

// What the phone goods pages of one bill are opened with: the bill they fill and whether they
// fill its finished-goods lines (the second warehouse of an assembly bill). Handed over whole;
// the bill outlives the page, which is closed before its bill page.
struct BillCartPageArgs
{
    BM *bm = nullptr;
    bool expand = false;

    static Result<BillCartPageArgs> fromVariant(const QVariant &arguments)
    {
        if (!arguments.canConvert<BillCartPageArgs>())
            return Error{QStringLiteral("the argument is no bill")};
        BillCartPageArgs args = arguments.value<BillCartPageArgs>();
        if (!args.bm)
            return Error{QStringLiteral("the argument is no bill")};
        return args;
    }
};
Q_DECLARE_METATYPE(BillCartPageArgs)
