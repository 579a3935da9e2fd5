#pragma once

#include "entity/report/statement_detail_entity.h"
#include "util/json.h"

#include <QString>

// A statement bill of type typeId on date ("yyyy-MM-dd"), coded "B" + type, with `lines` goods
// lines "G<n>"/"货品<n>"/"规格<n>" of quantity 1 "个", total 10 and cash 5.
inline StatementDetailDataBillList previewBill(qint64 typeId, const char *date, double finalTotal, double cash,
                                               double write, int lines)
{
    StatementDetailDataBillList b;
    b.typeId = typeId;
    b.date = QString::fromLatin1(date);
    b.code = QStringLiteral("B%1").arg(typeId);
    b.finalTotal = finalTotal;
    b.cashMoney = cash;
    b.writeMoney = write;
    if (lines > 0)
        b.qty = lines;
    for (int i = 1; i <= lines; ++i) {
        StatementDetailDataBillListDetail d;
        d.code = QStringLiteral("G%1").arg(i);
        d.name = QStringLiteral("货品%1").arg(i);
        d.specName = QStringLiteral("规格%1").arg(i);
        d.qty = 1;
        d.unitName = QStringLiteral("个");
        d.total = 10;
        d.cash = 5;
        b.detail << d;
    }
    return b;
}

// The answer of "report/statement/detail" with `bills` bills of `lines` goods lines each.
inline Json previewAnswer(int bills, int lines)
{
    StatementDetailData data;
    QList<StatementDetailDataBillList> list;
    for (int i = 0; i < bills; ++i)
        list << previewBill(1, "2026-03-01", 20 + i, 5, 0, lines);
    data.billList = list;
    data.prevDebt = 12.5;
    data.currTotal = 66;
    data.currMoney = 15;
    data.currDebt = 51;
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", data.toJson()}};
}
