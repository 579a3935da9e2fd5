#pragma once

#include "model/print_label_model.h"

#include <QList>

class BM;
class BillListModel;
class QWidget;

// The print screens lie beside the pages, which may not include them: the bill pages build them
// by name. Each answers none (and the user has been told) when the screen cannot be built.

// The print page of one live bill, which outlives the page.
QWidget *buildPrintBillPage(BM &bm);
// The print page of the ticked bills of a list, which outlives the page.
QWidget *buildPrintBillListPage(BillListModel &list);
// The label print page of the phone layout with the labels given.
QWidget *buildPrintLabelPage(const QList<LabelGoods> &labels);
