/*
 * Gathers the settings of a grid: style, scrollbar, filter delay, column sizing, texts and the
 * action of the Enter key. The parts are plain values with defaults, joined in
 * DataGridConfiguration, so copying one copies all its settings. The filter titles are the
 * exception: DataFilterTypes keeps them once for the whole program, and they follow the locale
 * texts only when setTitles is called.
 */
#pragma once

#include "widgets/grid/data_grid/helper/filtered_list.h"
#include "widgets/grid/data_grid/model/data_column.h"

#include <QColor>
#include <QMarginsF>
#include <QString>

enum class DataGridEnterKeyAction
{
    EditingAndMoveDown,
    EditingAndMoveRight,
    ToggleEditing,
    None
};
enum class DataAutoSizeMode
{
    None,
    Equal,
    Scale
};
enum class DataResizeMode
{
    None,
    Normal,
    PushAndPull
};

// The colour starts out invalid, as QColor's default is, while size and weight have usable
// defaults.
struct DataTextStyle
{
    QColor color;
    double fontSize = 13;
    int fontWeight = 400;
};

// Apart from dragTargetColumnColor the colours have no default and stay invalid until a style sets
// them; the sizes can be used as they are.
struct DataGridStyleConfig
{
    QColor gridBackgroundColor;
    QColor oddRowColor;
    QColor activatedColor;
    QColor checkedColor;
    QColor editingCellColor;
    QColor disabledFieldColor;
    // fromRgba reads the number as AARRGGBB, so the leading FF makes the colour opaque.
    QColor dragTargetColumnColor = QColor::fromRgba(0xFFDCF5FF);
    QColor iconColor;
    QColor gridBorderColor;
    QColor borderColor;
    QColor activatedBorderColor;
    QColor inactivatedBorderColor;
    double iconSize = 13;
    double rowHeight = 30;
    double columnHeight = 30;
    double columnFilterHeight = 30;
    // QMarginsF takes left, top, right, bottom: 6 at the sides and nothing above or below.
    QMarginsF defaultColumnTitlePadding{6, 0, 6, 0};
    QMarginsF defaultColumnFilterPadding{5, 5, 5, 5};
    QMarginsF defaultCellPadding{6, 0, 6, 0};
    DataTextStyle columnTextStyle;
    DataTextStyle cellTextStyle;
    double gridBorderRadius = 0;
    QColor columnBackgroundColor;
};

struct DataGridScrollbarConfig
{
    bool isAlwaysShown = false;
    double thickness = 6;
    // A separate value from thickness, so a change of one normally calls for a look at the other.
    double thicknessWhileDragging = 8;
    double radius = 3;
};

struct DataGridColumnFilterConfig
{
    // A delay in milliseconds; copyWith does not carry it over, so a changed value falls back to
    // 300 in the copy.
    int debounceMilliseconds = 300;
};

// Fixed in this program: no automatic sizing, normal resizing, every switch on.
struct DataGridColumnSizeConfig
{
    DataAutoSizeMode autoSizeMode = DataAutoSizeMode::None;
    DataResizeMode resizeMode = DataResizeMode::Normal;
    bool restoreAutoSizeAfterHideColumn = true;
    bool restoreAutoSizeAfterFrozenColumn = true;
    bool restoreAutoSizeAfterMoveColumn = true;
    bool restoreAutoSizeAfterInsertColumn = true;
    bool restoreAutoSizeAfterRemoveColumn = true;
    // Compares all fields, including ones added later; qHash lists its fields by hand and has to
    // be kept in step.
    friend bool operator==(const DataGridColumnSizeConfig &, const DataGridColumnSizeConfig &) = default;
};
// Declared beside the struct in the same namespace so that QHash finds it by argument-dependent
// lookup.
size_t qHash(const DataGridColumnSizeConfig &c, size_t seed = 0);

// English defaults, each replaceable on its own.
struct DataGridLocaleText
{
    QString unfreezeColumnText = QStringLiteral("Unfreeze");
    QString freezeColumnToStartText = QStringLiteral("Freeze to start");
    QString freezeColumnToEndText = QStringLiteral("Freeze to end");
    QString autoFitColumnText = QStringLiteral("Auto fit");
    QString hideColumnText = QStringLiteral("Hide column");
    QString setColumnsText = QStringLiteral("Set columns");
    QString setFilterText = QStringLiteral("Set filter");
    QString resetFilterText = QStringLiteral("Reset filter");
    QString columnTitleText = QStringLiteral("Column title");
    QString filterColumnText = QStringLiteral("Column");
    QString filterTypeText = QStringLiteral("Type");
    QString filterValueText = QStringLiteral("Value");
    QString filterAllColumnsText = QStringLiteral("All columns");
    // This text and the seven after it, up to filterLessThanOrEqualToText, are the filter titles.
    // Changing them here has no effect on DataFilterTypes::title until setTitles is called with
    // this object.
    QString filterContainsText = QStringLiteral("Contains");
    QString filterEqualsText = QStringLiteral("Equals");
    QString filterStartsWithText = QStringLiteral("Starts with");
    QString filterEndsWithText = QStringLiteral("Ends with");
    QString filterGreaterThanText = QStringLiteral("Greater than");
    QString filterGreaterThanOrEqualToText = QStringLiteral("Greater than or equal to");
    QString filterLessThanText = QStringLiteral("Less than");
    QString filterLessThanOrEqualToText = QStringLiteral("Less than or equal to");
    QString sundayText = QStringLiteral("Su");
    QString mondayText = QStringLiteral("Mo");
    QString tuesdayText = QStringLiteral("Tu");
    QString wednesdayText = QStringLiteral("We");
    QString thursdayText = QStringLiteral("Th");
    QString fridayText = QStringLiteral("Fr");
    QString saturdayText = QStringLiteral("Sa");
    QString hourText = QStringLiteral("Hour");
    QString minuteText = QStringLiteral("Minute");
    QString loadingText = QStringLiteral("Loading");
};

struct DataGridConfiguration
{
    DataGridEnterKeyAction enterKeyAction = DataGridEnterKeyAction::EditingAndMoveRight;
    DataGridStyleConfig style;
    DataGridScrollbarConfig scrollbar;
    DataGridColumnFilterConfig columnFilter;
    // Like columnFilter, left at its defaults by copyWith.
    DataGridColumnSizeConfig columnSize;
    DataGridLocaleText localeText;
    // Off unless asked for, and copyWith turns it off even when it is on here.
    bool enableSumFooter = false;

    // Every shown column filters by "contains"; hidden columns are left as they are.
    void applyColumnFilter(FilteredList<DataColumnPtr> &columns) const;
    // The configuration of the filter popup's grid: the given style, fixed filter and size
    // settings, never a sum footer.
    DataGridConfiguration copyWith(const DataGridStyleConfig &newStyle) const;
};

// Titles of the filter types, published from the locale texts when a configuration is applied.
struct DataFilterTypes
{
    // The kind is used as an array index without a range check, so it must be one of the eight
    // enumerators; a new one needs its text in both lists of the source file.
    static QString title(DataFilterKind kind);
    // Replaces all eight titles at once for every grid in the program, so the last call wins.
    static void setTitles(const DataGridLocaleText &texts);
};
