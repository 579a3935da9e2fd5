#pragma once

#include "entity/base/block_entity.h"
#include "entity/base/price_level_entity.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// Small dialogs that ask for one kind of choice: bill types, a pack size, any content as a
// side drawer. Each answers through the value its dialog closes with; none (closed without a
// choice) and an empty list differ.

// Chips of every configured bill type (the opening-balance entry left out), several at once,
// starting from `typeIds` (the caller's list is not changed). "保存" answers the chosen ids: the
// kept ones of `typeIds` first, then the newly tapped ones in tap order; "放弃" or a tap beside
// the dialog answers none.
QCoro::Task<std::optional<QList<qint64>>> showSelectBillTypeDialog(QList<qint64> typeIds);

struct BillTypeDialogArgs
{
    bool selectClass = true; // a class's header chooses every type of the class
};

// The configured bill types, by class, in a bottom sheet: a type's button answers that type id
// alone; with selectClass a class's header answers the ids of every type of the class, and the
// first header, "全部类型", a list holding one none (every type). None when closed otherwise.
QCoro::Task<std::optional<QList<std::optional<qint64>>>> showBillTypeDialog(BillTypeDialogArgs args = {});

struct SelectPriceLevelArgs
{
    bool multiSelect = true;
    QList<PriceLevelData> selectLevelList; // chosen at first
};

// The firm's price levels except the purchase ones ("P") in the data-list sheet, where levels can
// also be added and renamed (PriceLevelModel::postLevel). Answers the chosen levels; an empty list
// when closed without a choice, never none.
QCoro::Task<QList<PriceLevelData>> selectPriceLevel(SelectPriceLevelArgs args = {});

struct TopBlockDialogArgs
{
    // Ticked blocks of these ids stay ticked: a tap on one toasts "此组件不能取消".
    QList<qint64> fixedIds;
    // The list is at most this share of the window's height and scrolls beyond; none: as high as
    // its rows.
    std::optional<double> maxHeightShare;
};

// Which home blocks are shown, and in which order. A tap on a block ticks or unticks the firm's
// record at once (the tick stays even when the sheet is then closed without confirming); a row
// dragged by its handle moves. The check mark answers the ticked blocks in the final order, each
// with its position among all the blocks as its sort id; none when closed otherwise.
QCoro::Task<std::optional<QList<BlockData>>> showTopBlockDialog(TopBlockDialogArgs args = {});

struct SpecInputArgs
{
    bool defSpec = false; // the unit's default pack size
};

struct SpecInputAnswer
{
    QString name; // trimmed; may be empty
    double unitRate = 0;

    bool operator==(const SpecInputAnswer &) const = default;
};

// A pack size name and, for a several-package unit (unitType 3) whose pack size is not
// the default one, its rate in the unit (unitName). Answers none when closed without confirming.
QCoro::Task<std::optional<SpecInputAnswer>> showSpecInputDialog(QString unitName, QString specName, double unitRate,
                                                                int unitType, SpecInputArgs args = {});

// `child` as a side drawer over the dimmed screen, opened as a route: a tap on the strip left of
// the drawer goes back with no value; otherwise it answers what the route is closed with.
QCoro::Task<QVariant> showDrawerDialog(QWidget *child);
