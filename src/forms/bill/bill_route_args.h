#pragma once

#include "util/result.h"
#include "widgets/route/bill_form_args.h"

#include <QVariant>

// The arguments of a bill form opened by name: "typeId" (a required integer), "billId" and, when
// readsPartner, "tpId" (optional integers); no other key is read.
Result<BillFormArgs> billFormArgsOf(const QVariant &arguments, bool readsPartner);

// Whether a bill form opened by name takes a preset partner ("tpId").
enum class BillRoutePartner
{
    Read,
    Ignored
};

// The route arguments of a bill form: its BillFormArgs, read from a route's map as
// billFormArgsOf does.
template <BillRoutePartner Partner> struct BillRouteArgs : BillFormArgs
{
    static Result<BillRouteArgs> fromVariant(const QVariant &arguments)
    {
        Result<BillFormArgs> read = billFormArgsOf(arguments, Partner == BillRoutePartner::Read);
        if (!read)
            return read.error();
        return BillRouteArgs{std::move(read).value()};
    }
};
