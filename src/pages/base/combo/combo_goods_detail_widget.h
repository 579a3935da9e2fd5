#pragma once

#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/goods_list_entity.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

// The member lines of a combo being edited: the totals, one heading per run of lines of one
// goods, each line with its quantity, deleting lines or goods, and adding members through the
// member selector. It works on the caller's list in place and has no result of its own.
class ComboGoodsDetailWidget : public QWidget
{
    Q_OBJECT
public:
    // lines outlives the widget.
    explicit ComboGoodsDetailWidget(QList<ComboGoodsDetailData> *lines, QWidget *parent = nullptr);

    // Shows the list as it is now.
    void redraw();

    // The number of goods runs (a goods whose lines are not adjacent counts once per run) and the
    // total quantity in base units.
    static int goodsCount(const QList<ComboGoodsDetailData> &lines);
    static double qtyTotal(const QList<ComboGoodsDetailData> &lines);
    // The text of a SKU: the package, then colour and size where there are any, a blank, then the
    // package's rate to the base unit where it is not 1.
    static QString skuText(const QString &spec, const QString &color, const QString &size, double unitRate);
    // A line as the member selector takes it: written with the line's keys, read as a goods record.
    static GoodsListData goodsRecord(const ComboGoodsDetailData &line);
    // The selector's answer put into lines: the lines of every goods it holds go, and each of
    // its records becomes a line at the end, in its order.
    static void applySelection(QList<ComboGoodsDetailData> &lines, const QList<GoodsListData> &picked);

private:
    void setQty(qsizetype line, double qty);
    QCoro::Task<void> clearLines();
    QCoro::Task<void> removeGoods(qint64 goodsId);
    QCoro::Task<void> removeLine(qsizetype line);
    QCoro::Task<void> addMembers();
    QWidget *buildContent();
    // The screen the widget sits in takes the keyboard focus.
    void focusScreen();

    QList<ComboGoodsDetailData> *m_lines;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    bool m_picking = false;
};
