#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/text/marker_text.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

// What the phone pages that pick goods into a cart show their own way in a goods row.
struct GoodsPickRowParts
{
    int pictureSize = 55;
    // The name line: bold with no markers, or plain with the marked parts drawn by them.
    QString name;
    int nameWeight = 700;
    QList<MarkerText> nameMarkers;
    QWidget *price = nullptr;
    QWidget *stock = nullptr;
    // What the bill holds of the goods already; empty when it holds none.
    QString inBill;
    QtyEditor::Params qty;
    // The action a drag towards the start uncovers, its share of the row's width.
    QString action;
    QColor actionColor;
    std::function<void()> onAction;
    qreal actionShare = 0.3;
};

// A goods row of those pages: the picture when the goods has one, the kind tag before the name
// (two lines at most), the price and stock lines under it; on the right the badge of what the bill
// holds over the quantity editor; the swipe action behind the row.
QWidget *buildGoodsPickRow(const BillGoodsData &goods, GoodsPickRowParts parts);
