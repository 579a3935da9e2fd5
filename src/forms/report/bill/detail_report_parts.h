#pragma once

#include "entity/bill/bill_list_item.h"
#include "forms/report/report_form_base.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class BillTotalModel;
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

// The frame of the two line reports: the module's title bar, the period, the filter, export and
// print under the report's title, the lines' model, and a double click opening the line's bill.
class BillLineReportForm : public ReportFormBase
{
    Q_OBJECT
public:
    // The bills a bill form opened from here steps through: each bill of the grid once, at its
    // first line, in row order.
    BillList stepList() const;

protected:
    struct LineSetup
    {
        QString prefix;
        QString gridKey;
        QString filterKey;
        qint64 module = 0;
        QString title;     // translated for export and print
        QString typeField; // a line's bill type
        std::vector<DataColumnPtr> columns;
    };

    // The form's own rows come after the tool bar.
    BillLineReportForm(LineSetup setup, std::shared_ptr<BillTotalModel> model);
    ~BillLineReportForm() override;

    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;

    // Kept by a request even when the form goes meanwhile.
    std::shared_ptr<BillTotalModel> m_billModel;

private:
    QString m_typeField;
};
