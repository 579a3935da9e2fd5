#pragma once

#include "widgets/editor/search_editor.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

class QBoxLayout;
class QWidget;

// What the two line reports of bills (the goods lines and the subject lines) share: their
// labelled search boxes, their columns of coded words, and opening a line's bill with the grid's
// bills to step through.
namespace DetailReport {

// The bold label of size 13, the given separator after it, and the search box; both are added to
// line. Answers the box.
SearchEditor *addSearch(QBoxLayout *line, const QString &label, const QString &separator, SearchEditor::Params params);

// A column whose integer cells show a word, each word in its colour (none: the grid's text
// colour). word gives the word and the colour for a cell's value, missing or not a number as 0.
struct Word
{
    QString text;
    std::optional<QColor> color;
    bool bold = false;
};
DataColumnPtr wordColumn(const QString &title, const QString &field, double width,
                         std::function<Word(const DataRow &row, qint64 value)> word);

// Opens the bill of the row (its "bill_id", typed by typeField) in its bill form, with every bill
// of rows once, at its first row, to step through. A row without a bill opens nothing.
void openLineBill(const DataRowPtr &row, const std::vector<DataRowPtr> &rows, const QString &typeField);

} // namespace DetailReport
