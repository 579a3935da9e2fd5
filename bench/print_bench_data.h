#pragma once

// What the print benchmarks lay out: the session's number settings and the goods columns of a
// bill template.
#include "entity/other/prt_template_entity.h"
#include "util/currency.h"
#include "util/session.h"

#include <QString>

// Two decimals for quantities, prices, totals and discounts, ISO dates.
inline void setUpPrintSession()
{
    FirmConfigValues values;
    values.decimalQty = values.decimalPrice = values.decimalTotal = values.decimalDiscount = 2;
    values.dateFormat = QStringLiteral("yyyy-MM-dd");
    values.timeFormat = QStringLiteral("HH:mm");
    Session s = session();
    s.config = values;
    setSession(std::move(s));
    (void)Currency::init();
}

// A left-aligned goods column of a template's table row.
inline PrtTemplateDataRowField goodsColumn(const QString &key, const QString &title, qint64 flex,
                                           const QString &format = {}, const QString &pivotKey = {},
                                           const QString &style = QStringLiteral("一级明细"))
{
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("field");
    f.entity = QStringLiteral("goods");
    f.key = key;
    f.title = title;
    f.flexValue = flex;
    f.style = style;
    f.formatType = format;
    f.pivotKey = pivotKey;
    f.align = 0;
    return f;
}
