#pragma once

#include "widgets/grid/data_grid/model/data_column.h"

#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class DataRow;

// What the serial-number and multi-select buttons of a goods bill grid tell their form: which
// grid (1 the main grid, 2 the finished-goods grid of an assembly) and the pressed cell's row.
struct GoodsBillCellEvent
{
    int ctrlId = 1;
    std::weak_ptr<DataRow> row;
};
Q_DECLARE_METATYPE(GoodsBillCellEvent)

// The event names under which a form's grid buttons publish: the name followed by the form's own
// id, so that a form hears only the buttons of its own grids.
QString snInputEventName(const QString &formId);
QString multiSelectEventName(const QString &formId);

// The columns of a goods bill's main grid for a bill type (1 to 12 and 19), built once when the
// form opens from the firm's settings and the user's rights; billId is set for a bill the server
// already has. formId is the form's own id, the suffix of its buttons' event names.
std::vector<DataColumnPtr> getGoodsBillColumns(qint64 typeId, std::optional<qint64> billId, const QString &formId);

// The columns of the finished-goods grid of an assembly bill (type 11).
std::vector<DataColumnPtr> getGoodsBillExpandColumns(qint64 typeId, const QString &formId);

// One hidden, unsorted text column per goods attribute type of the firm ("attr_" and its id), in
// the firm's order.
std::vector<DataColumnPtr> attrTypeColumns();

// The goods picture column "图" ("photo"): 35 wide, without padding, not sorted, resized, printed
// or edited.
DataColumnPtr goodsPhotoColumn();
