#pragma once

#include "widgets/grid/data_grid/model/data_column_type.h"
#include "widgets/grid/data_grid/model/data_key.h"

#include <QMargins>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class DataCell;
class DataRow;
class DataFocusNode;
struct DataColumnGroup;

enum class DataColumnSort
{
    None,
    Ascending,
    Descending
};
enum class DataColumnFrozen
{
    None,
    Start,
    End
};
enum class DataColumnTextAlign
{
    Start,
    Left,
    Center,
    Right,
    End
};
enum class DataFilterKind
{
    Contains,
    Equals,
    StartsWith,
    EndsWith,
    GreaterThan,
    GreaterThanOrEqualTo,
    LessThan,
    LessThanOrEqualTo
};

// One column. The owner builds it; the grid changes its per-column state fields in place.
struct DataColumn : std::enable_shared_from_this<DataColumn>
{
    DataColumn(QString title, QString field, DataColumnTypePtr type);
    static std::shared_ptr<DataColumn> make(QString title, QString field, DataColumnTypePtr type)
    {
        return std::make_shared<DataColumn>(std::move(title), std::move(field), std::move(type));
    }

    QString title;
    QString field;
    int fieldId;
    DataColumnTypePtr type;
    bool readOnly = false;
    std::function<bool(const DataRow &, const DataCell &)> checkReadOnlyFn;
    double width = 200;
    double minWidth = 40;
    std::optional<QMarginsF> titlePadding;
    std::optional<QMarginsF> cellPadding;
    DataColumnTextAlign textAlign = DataColumnTextAlign::Start;
    DataColumnTextAlign titleTextAlign = DataColumnTextAlign::Start;
    DataColumnFrozen frozen = DataColumnFrozen::None;
    std::function<QVariant(const DataCell &)> formatter;
    bool applyFormatterInEditing = false;
    bool enableColumnDrag = true;
    bool enableRowChecked = false;
    bool enableSorting = true;
    bool enableDropToResize = true;
    bool enableFilterMenuItem = true;
    bool enableEditingMode = true;
    bool hide = false;
    bool sys = false;
    bool fixedConfig = false;
    bool print = true;
    bool showTotal = false;
    bool trueSort = false;
    bool hideCost = false;
    bool skipCalc = false;
    std::optional<QString> hintText;
    QString toolTip;

    // Per-column state.
    DataKey key;
    DataColumnSort sort = DataColumnSort::None;
    QVariantList calcList;
    std::shared_ptr<DataColumnGroup> group;
    double startPosition = 0;
    double totalValue = 0;
    DataFocusNode *filterFocusNode = nullptr;
    std::optional<DataFilterKind> defaultFilter;

    QString formattedValueForType(const QVariant &value) const;
    QString formattedValueForDisplay(const DataCell *cell) const;
    QString formattedValueForDisplayInEditing(const DataCell *cell) const;
    bool checkReadOnly(const DataRow *row, const DataCell *cell) const;
    QString titleWithGroup() const;
    bool isShowRightIcon() const { return enableDropToResize || sort != DataColumnSort::None; }
};
using DataColumnPtr = std::shared_ptr<DataColumn>;
