#pragma once

#include "widgets/grid/data_grid/model/calc_list_item.h"
#include "widgets/grid/data_grid/model/data_column_type.h"
#include "widgets/grid/data_grid/model/data_key.h"

#include <QColor>
#include <QMargins>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataCell;
class DataRow;
class DataFocusNode;
class DataGridStateManager;
class QPainter;
class QWidget;
struct DataColumn;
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

// What a column's renderer is given for one cell.
struct DataColumnRendererContext
{
    DataColumn *column = nullptr;
    int rowIdx = 0;
    DataRow *row = nullptr;
    DataCell *cell = nullptr;
};

// What a renderer shows in a cell: one line of styled text, and optionally its own drawing over
// the cell's box (a badge). Renderers are painted, so scrolling never builds widgets for them.
struct DataCellView
{
    QString text;
    std::optional<QColor> color;
    std::optional<double> fontSize;
    bool bold = false;
    bool italic = false;
    std::optional<DataColumnTextAlign> align; // none: the column's own alignment
    QString toolTip;
    std::function<void(QPainter &, const QRectF &box)> paint;
};

// An input rule of a text editor: from the text before a user's edit and the text after it, the
// text the field keeps.
using DataInputFormatter = std::function<QString(const QString &oldText, const QString &newText)>;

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
    // The footer's text of the column's total; none: the total written as the column's type writes it.
    std::function<QString(double)> totalFormatter;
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

    // How the view shows the column; each is optional.
    std::function<DataCellView(const DataColumnRendererContext &)> renderer;
    // A widget laid over the cell (badges, buttons); made when the cell is built.
    std::function<QWidget *(DataCell &, DataGridStateManager &)> additionalWidget;
    // Replaces the title text.
    std::function<QWidget *(DataColumn &)> titleWidget;
    // One item of a select column's list, marked when it is the selected one.
    std::function<QWidget *(const QVariantMap &item, bool selected)> selectItemBuilder;
    // The text editor's own input rules, applied to the user's edits in order.
    std::vector<DataInputFormatter> inputFormatter;

    // Per-column state.
    DataKey key;
    DataColumnSort sort = DataColumnSort::None;
    QList<CalcListItem> calcList; // the formula; empty for a plain column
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
