/*
 * Sets default column filters, derives a configuration with another style, and holds the
 * program-wide titles of the filter types. The titles live in one static array that setTitles
 * overwrites and title reads.
 */
#include "widgets/grid/data_grid/model/data_grid_configuration.h"

#include <QHash>

#include <array>

// Covers the same seven fields as the defaulted operator==; equal values must hash alike, so a
// field left out of the comparison must not be added here.
size_t qHash(const DataGridColumnSizeConfig &c, size_t seed)
{
    return qHashMulti(seed, int(c.autoSizeMode), int(c.resizeMode), c.restoreAutoSizeAfterHideColumn,
                      c.restoreAutoSizeAfterFrozenColumn, c.restoreAutoSizeAfterMoveColumn,
                      c.restoreAutoSizeAfterInsertColumn, c.restoreAutoSizeAfterRemoveColumn);
}

void DataGridConfiguration::applyColumnFilter(FilteredList<DataColumnPtr> &columns) const
{
    if (columns.length() == 0)
        return;
    columns.forEach([](const DataColumnPtr &c, int) { c->defaultFilter = DataFilterKind::Contains; });
}

DataGridConfiguration DataGridConfiguration::copyWith(const DataGridStyleConfig &newStyle) const
{
    // Starts from defaults, so columnFilter and columnSize are not taken over from this
    // configuration.
    DataGridConfiguration out;
    out.enterKeyAction = enterKeyAction;
    out.style = newStyle;
    out.scrollbar = scrollbar;
    out.localeText = localeText;
    out.enableSumFooter = false;
    return out;
}

namespace {
std::array<QString, 8> &titles()
{
    // Filled on first use from the default texts, so title works before setTitles has run. The
    // order must follow DataFilterKind: StartsWith is 2 and finds the third text.
    static std::array<QString, 8> t = [] {
        const DataGridLocaleText d;
        return std::array<QString, 8>{d.filterContainsText,    d.filterEqualsText,
                                      d.filterStartsWithText,  d.filterEndsWithText,
                                      d.filterGreaterThanText, d.filterGreaterThanOrEqualToText,
                                      d.filterLessThanText,    d.filterLessThanOrEqualToText};
    }();
    return t;
}
} // namespace

QString DataFilterTypes::title(DataFilterKind kind)
{
    return titles()[size_t(kind)];
}

void DataFilterTypes::setTitles(const DataGridLocaleText &d)
{
    titles() = {d.filterContainsText, d.filterEqualsText,           d.filterStartsWithText,
                d.filterEndsWithText, d.filterGreaterThanText,      d.filterGreaterThanOrEqualToText,
                d.filterLessThanText, d.filterLessThanOrEqualToText};
}
