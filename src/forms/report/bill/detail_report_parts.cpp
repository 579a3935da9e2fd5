/*
 * Holds what the reports on single bill lines have in common: helpers for search boxes and word
 * columns, and a base form that wires keys, columns, tool bar and filter together. A double click
 * goes through openRow to openLineBill, which opens the row's bill and passes the grid's bills
 * along for stepping.
 */
#include "forms/report/bill/detail_report_parts.h"

#include "forms/report/report_drill.h"
#include "model/bill_total_model.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"

#include <QBoxLayout>

namespace DetailReport {

namespace {
constexpr qreal kLabelSize = 13;
const QString kBillId = QStringLiteral("bill_id");
} // namespace

// Only the label is translated; the separator is appended as given. Label and box are created
// without a parent and get one through the layout.
SearchEditor *addSearch(QBoxLayout *line, const QString &label, const QString &separator, SearchEditor::Params params)
{
    line->addWidget(plainLabel(tt(label) + separator, kLabelSize, QColor(), QFont::Bold));
    auto *box = new SearchEditor(std::move(params));
    line->addWidget(box);
    return box;
}

DataColumnPtr wordColumn(const QString &title, const QString &field, double width,
                         std::function<Word(const DataRow &row, qint64 value)> word)
{
    DataColumnPtr c = DataColumn::make(tt(title), field, DataColumnType::text());
    c->width = width;
    c->readOnly = true;
    c->trueSort = true;
    // Formatter and renderer share this lookup, so the word on screen and the one sorted or
    // exported cannot differ. Without a row it gives an empty word and the callback is not run.
    const auto wordOf = [word = std::move(word), field](const DataRow *row) -> Word {
        if (!row)
            return {};
        return word(*row, gridRowInt(row, field).value_or(0));
    };
    // The formatter's word is what sorting in place, export and print see.
    c->formatter = [wordOf](const DataCell &cell) -> QVariant { return wordOf(cell.row()).text; };
    c->renderer = [wordOf](const DataColumnRendererContext &ctx) {
        DataCellView view;
        const Word w = wordOf(ctx.row);
        view.text = w.text;
        view.color = w.color;
        view.bold = w.bold;
        return view;
    };
    return c;
}

void openLineBill(const DataRowPtr &row, const std::vector<DataRowPtr> &rows, const QString &typeField)
{
    const std::optional<qint64> id = gridRowInt(row, kBillId);
    const std::optional<qint64> type = gridRowInt(row, typeField);
    // A line the server sent without its bill has nothing to open.
    if (!id || *id <= 0 || !type || *type <= 0)
        return;
    FormRoutes::inst().goBillForm(
        *type, GoBillFormArgs{.billId = *id, .nextBillList = ReportDrill::stepList(rows, kBillId, typeField, true)});
}

} // namespace DetailReport

// The base class gets a copy of the model pointer before m_billModel takes it by move; bases are
// initialised before members, so the order holds.
BillLineReportForm::BillLineReportForm(LineSetup setup, std::shared_ptr<BillTotalModel> model)
    : ReportFormBase(ReportSetup{.grid = {.prefix = setup.prefix, .gridKey = setup.gridKey},
                                 .filterKey = setup.filterKey,
                                 .totals = Totals::afterFirstPage},
                     model),
      m_billModel(std::move(model)),
      m_typeField(setup.typeField)
{
    m_tabCols = std::move(setup.columns);
    addToolbar(ModuleTitleBar::Params{.id = setup.module});
    addPeriodCombo();
    addFilterButton();
    addReportExportAndPrint(tt(setup.title));
}

BillLineReportForm::~BillLineReportForm() = default;

BillList BillLineReportForm::stepList() const
{
    // Uses the same id key, type field and flag as openLineBill, so the list matches the one a
    // double click passes on.
    return ReportDrill::stepList(m_gridCtrl->rows(), QStringLiteral("bill_id"), m_typeField, true);
}

void BillLineReportForm::openRow(const DataRowPtr &row, const DataColumnPtr &)
{
    DetailReport::openLineBill(row, m_gridCtrl->rows(), m_typeField);
}
