/*
 * Supplies the common parts of a report detail form: the header, its figures, the bill history
 * columns and the grid's callbacks. A derived form builds its header with addHeader and addFigure,
 * and calls redraw whenever the data behind its figures changes. addFigure asks for the virtual
 * figureValue at once, so that method must already give a usable text while the form is still
 * being built. The grid gets its pages from loadPage and, when the summary footer is on, its
 * totals from summaryTotal.
 */
#include "forms/report/report_detail_form.h"

#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/translate.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_style.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/media/load_image.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Marks a figure's value, which SuperRichText draws in the value style and figureTexts leaves out.
const QString kMark = QStringLiteral("┋");
constexpr double kLineSize = 13;

} // namespace

ReportDetailForm::ReportDetailForm(Setup setup, Detail detail, QWidget *parent)
    : ListFormBase(std::move(setup), parent), m_detail(detail)
{
}

QHBoxLayout *ReportDetailForm::addHeader(const Identity &who)
{
    const QString &prefix = objectNamePrefix();
    auto *header = new QWidget(this);
    header->setObjectName(prefix + QStringLiteral("Header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // Made without a parent: adding it to the row, which is already the header's layout, hands it
    // to the header.
    auto *picture = new GoodsImageWidget({.url = who.picture, .size = kImageSize, .suffix = kThumbSuffix});
    picture->setObjectName(prefix + QStringLiteral("Image"));
    row->addWidget(picture, 0, Qt::AlignVCenter);

    auto *identity = new QWidget(header);
    auto *column = new QVBoxLayout(identity);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // This stretch and the equal one after the name keep the text centred vertically, whether or
    // not the grey line is there.
    column->addStretch(1);
    if (!who.line.isEmpty()) {
        QLabel *line = plainLabel(who.line, kLineSize, currentTheme().dialog.grey);
        line->setObjectName(prefix + who.lineName);
        column->addWidget(line);
    }
    QLabel *name = plainLabel(who.name, who.nameSize, QColor(), QFont::Bold);
    name->setObjectName(prefix + QStringLiteral("Name"));
    column->addWidget(name);
    column->addStretch(1);
    row->addWidget(identity, who.stretch);

    layout()->addWidget(header);
    return row;
}

// The key and label are kept in m_figures so that redraw can build the text again. m_figures only
// points to the widget, which belongs to parent, so the widget has to stay alive as long as redraw
// or figureTexts may run.
SuperRichText *ReportDetailForm::addFigure(const QString &key, const QString &label, QWidget *parent)
{
    const QList<MarkerText> markers{MarkerText(kMark, RichTextStyle{m_detail.valueSize, QFont::Bold, std::nullopt})};
    Figure f{key, label, nullptr};
    // figureText runs while f.text is still null, which works because it reads only the key and
    // the label.
    f.text =
        new SuperRichText(markers, figureText(f),
                          SuperRichText::Options{.style = RichTextStyle{m_detail.labelSize, std::nullopt, std::nullopt},
                                                 .textAlign = Qt::AlignHCenter,
                                                 .softWrap = true},
                          parent);
    f.text->setObjectName(objectNamePrefix() + QStringLiteral("Figure_") + key);
    m_figures.append(f);
    return f.text;
}

QString ReportDetailForm::figureText(const Figure &f) const
{
    // A value 12.50 over the label "Qty" gives "┋12.50┋", a line break and "Qty". The pair of
    // marks bounds the bold part, so a value must not contain the mark itself.
    return kMark + figureValue(f.key) + kMark + QLatin1Char('\n') + f.label;
}

QStringList ReportDetailForm::figureTexts() const
{
    QStringList out;
    // Reads the widgets rather than figureValue, so the result is what was last drawn, even if the
    // data has changed since. The copy is needed because remove changes the string in place.
    for (const Figure &f : m_figures)
        out.append(QString(f.text->text()).remove(kMark));
    return out;
}

void ReportDetailForm::redraw()
{
    for (const Figure &f : m_figures)
        f.text->setText(figureText(f));
    // Without the summary footer the totals come from the loaded rows, which new figures do not
    // change.
    if (!m_detail.summaryFooter)
        return;
    if (DataGridStateManager *g = m_gridCtrl->stateManager) {
        // The footer reads the summary again.
        g->layoutState().updateTotals = true;
        g->notifyListeners();
    }
}

// The default for forms without the summary footer, which never have it called by the grid. A form
// that switches summaryFooter on overrides it, or each footer total reads 0.
double ReportDetailForm::summaryTotal(const QString &) const
{
    return 0;
}

std::vector<DataColumnPtr> ReportDetailForm::historyColumns(const HistoryColumns &options)
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDecimals = int(cfg.decimalQty), totalDecimals = int(cfg.decimalTotal);
    // The grid's sort is its own: the pages come in the server's order.
    constexpr bool local = false;
    std::vector<DataColumnPtr> cols;
    cols.push_back(make(QStringLiteral("业务日期"), QStringLiteral("date"), DataColumnType::date(), 100, local));
    // This column does not come from make, so its title is translated here and readOnly and
    // trueSort are set by hand to match the others.
    DataColumnPtr type =
        billTypeColumn({tt(QStringLiteral("类型")), QStringLiteral("type_id"), options.typeWidth, 19, 13});
    type->readOnly = true;
    type->trueSort = local;
    cols.push_back(type);
    cols.push_back(text(QStringLiteral("往来单位"), QStringLiteral("tp_name"), 240, local));
    cols.push_back(decimal(QStringLiteral("数量"), QStringLiteral("qty"), qtyDecimals, 100, true, local));
    if (!options.dualTitle.isEmpty()) {
        DataColumnPtr dual = decimal(options.dualTitle, QStringLiteral("dual_qty"), qtyDecimals, 100, true, local);
        // hide and print are separate settings: both follow the firm's dual-unit switch, so a
        // hidden column does not turn up on paper.
        dual->hide = !cfg.dualUnit;
        dual->print = cfg.dualUnit;
        cols.push_back(dual);
    }
    DataColumnPtr total = decimal(QStringLiteral("金额"), QStringLiteral("total"), totalDecimals, 120, true, local);
    if (options.totalIsCost && !UserRights::viewCostPrice())
        maskCost(*total);
    cols.push_back(total);
    if (options.profit) {
        DataColumnPtr profit =
            decimal(QStringLiteral("利润"), QStringLiteral("profit"), totalDecimals, 120, true, local);
        // Profit is masked even where the amount is shown, because the two together give the cost
        // away: an amount of 100 with a profit of 30 means a cost of 70.
        if (!UserRights::viewCostPrice())
            maskCost(*profit);
        cols.push_back(profit);
    }
    return cols;
}

void ReportDetailForm::setUpGrid(FormGrid::Params &p)
{
    // The callbacks below are stored in the grid's parameters and may be called when the form is
    // gone. The QPointer then reads null, and they answer 0 or do nothing.
    const QPointer<ReportDetailForm> self(this);
    p.showSumFooter = true;
    p.loadGridData = guardedLoader(this, &ReportDetailForm::loadPage);
    // Set only on request: with no callback the grid adds up the loaded rows itself.
    if (m_detail.summaryFooter)
        p.columnTotalCallback = [self](const DataColumn &c) -> double {
            return self ? self->summaryTotal(c.field) : 0;
        };
    setRowActions(p, [self](const DataRowPtr &row) {
        if (self)
            ReportDrill::openRowBill(*self->m_gridCtrl, row, QStringLiteral("id"), QStringLiteral("type_id"));
    });
}
