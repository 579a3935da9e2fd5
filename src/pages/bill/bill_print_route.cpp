/*
 * Builds the print screens through the route table by page name, each with a single argument: one
 * bill and a list ask for the same page and differ in the key. Bill and list travel as bare
 * pointers, the labels as a copy.
 */
#include "pages/bill/bill_print_route.h"

#include "model/bill/bm.h"
#include "model/bill_list_model.h"
#include "widgets/route/routes.h"

#include <QVariantMap>

QWidget *buildPrintBillPage(BM &bm)
{
    return Routes::inst().buildNamed(QStringLiteral("PrintBillPage"),
                                     QVariantMap{{QStringLiteral("bm"), QVariant::fromValue(&bm)}});
}

QWidget *buildPrintBillListPage(BillListModel &list)
{
    return Routes::inst().buildNamed(QStringLiteral("PrintBillPage"),
                                     QVariantMap{{QStringLiteral("listModel"), QVariant::fromValue(&list)}});
}

QWidget *buildPrintLabelPage(const QList<LabelGoods> &labels)
{
    return Routes::inst().buildNamed(QStringLiteral("PrintLabelPage"),
                                     QVariantMap{{QStringLiteral("labels"), QVariant::fromValue(labels)}});
}
