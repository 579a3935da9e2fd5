/*
 * Shows the statement of one customer or supplier: a header with four figures and the switches,
 * above a paged grid of bills that can be expanded into their goods lines. The shared
 * StatementModel holds the state that counts for a request, such as the period and the modes; a
 * control changes the model first, and then the grid is loaded again. loadPage() turns the records
 * into rows and, on page 1, has redraw() copy the model's new figures into the header and the
 * print lines. Work that waits for an answer checks afterwards whether the form still exists,
 * since a tab can be closed in between.
 */
#include "forms/report/statement/statement_detail_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/firm.h"
#include "pages/report/statement/statement_preview_page.h"
#include "print/print_report_button.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "util/soft_assert.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/toolbar_colors.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Two of these enclose the part of a text that SuperRichText draws in the marked style;
// figureTexts() takes them out again to get the plain text.
const QString kMark = QStringLiteral("┋");
// The colon as the current language writes it.
QString colon()
{
    return tt(QStringLiteral("："));
}
constexpr double kFigureSize = 14;
constexpr double kNameSize = 15;
constexpr int kGreenFill = 0xFF43A047;

// A row without a bill id is a goods line or the row that says lines were left out.
bool isBillRow(const DataRow &row)
{
    return gridRowInt(row, "id").has_value();
}

// Wraps a column's drawing so that goods lines show nothing in it.
void blankOnLines(DataColumn &c)
{
    if (auto renderer = c.renderer)
        c.renderer = [renderer](const DataColumnRendererContext &ctx) {
            if (!ctx.row || !isBillRow(*ctx.row))
                return DataCellView{};
            return renderer(ctx);
        };
    if (auto formatter = c.formatter)
        c.formatter = [formatter](const DataCell &cell) -> QVariant {
            if (!cell.row() || !isBillRow(*cell.row()))
                return QString();
            return formatter(cell);
        };
}

// The name depends on the kind of bill as well as on the settlement code, so the row is needed
// beside the cell. A missing type is passed as 0 and a missing code as -1; goods lines give an
// empty text before either is looked at.
QString settleName(const DataCell &cell)
{
    const DataRow *row = cell.row();
    if (!row || !isBillRow(*row))
        return {};
    return billSettleName(gridRowInt(*row, "type_id").value_or(0), gridValueInt(cell.value()).value_or(-1));
}

// An empty title stays empty and is not handed to the translation.
QString word(const QString &w)
{
    return w.isEmpty() ? QString() : tt(w);
}

// Without a fill the button takes the tool bar's own fill and gets an outline; with one, such as
// the green export button, no border colour is set. The caption serves as the tooltip too.
ExIconButton *toolButton(const QString &text, std::optional<QColor> fill, QColor textColor,
                         std::function<void()> onPressed)
{
    ExIconButton::Params b;
    b.text = buttonLabel(text, TextStyle{14.2, QFont::Normal, textColor});
    b.padding = QMargins(10, 3, 10, 3);
    b.height = 26;
    b.backgroundColor = fill ? *fill : ToolbarColors::fill();
    if (!fill)
        b.borderColor = ToolbarColors::outline();
    b.tooltip = text;
    b.onPressed = std::move(onPressed);
    return new ExIconButton(std::move(b));
}

} // namespace

// Checks only the kind of the argument. A statement row without an id is accepted here, and
// tabAdded() then closes the form.
Result<StatementDetailForm::Args> StatementDetailForm::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.canConvert<StatementListData>())
        return Error{QStringLiteral("the argument is no statement row")};
    Args args;
    args.data = arguments.value<StatementListData>();
    return args;
}

// The type decides the wording: 1 is a customer, anything else is headed as a supplier, and only 0
// sets the supplier's money titles. A missing type reads as -1 and leaves the model's titles as
// they are. A missing id gives the model 0, though the form then closes itself as a tab and does
// not start its grid.
StatementDetailForm::StatementDetailForm(const Args &args, QWidget *parent)
    : ListFormBase(Setup{.prefix = QStringLiteral("statementDetail"),
                         .gridKey = kGridKey,
                         .pageSize = kPageSize,
                         .actionColumns = {ActionColumn::number}},
                   parent),
      m_args(args), m_customer(args.data.type.value_or(-1) == 1),
      m_model(std::make_shared<StatementModel>(args.data.id.value_or(0), args.data.name.value_or(QString())))
{
    setObjectName(QStringLiteral("StatementDetailForm"));
    // A row without an email leaves the model's own untouched.
    if (!m_args.data.email.isEmpty())
        m_model->email = m_args.data.email;
    // Must be read before columns() and buildHeader(), since both the write-off column and the
    // tick of the box start from it.
    m_model->simpleMode = Prefs::getInstance().getBool(kSimpleModeKey, false);
    const qint64 type = m_args.data.type.value_or(-1);
    if (type == 1) {
        // The titles are stored untranslated; word() translates them where they are shown.
        m_model->moneyTitle = QStringLiteral("收款");
        m_model->totalTitle = QStringLiteral("销售");
    } else if (type == 0) {
        m_model->moneyTitle = QStringLiteral("付款");
        m_model->totalTitle = QStringLiteral("进货");
    }
    const QPointer<StatementDetailForm> self(this);
    // The loader reaches the model through this function. After the form is gone it answers an
    // empty list instead of touching the model.
    m_source = [self](std::optional<bool> asc, std::optional<QString> sort, int page, int pageSize,
                      QString q) -> QCoro::Task<QList<StatementDetailDataBillList>> {
        if (!self)
            co_return QList<StatementDetailDataBillList>{};
        // The model outlives the form's closing while its request runs.
        const std::shared_ptr<StatementModel> model = self->m_model;
        co_return co_await model->loadDesktopList(asc, std::move(sort), page, pageSize, std::move(q));
    };
    m_tabCols = columns(m_customer, m_model->simpleMode);
    // The figures are created without text, so a redraw has to follow the header to fill them.
    buildHeader();
    redraw();
}

StatementDetailForm::~StatementDetailForm() = default;

// A form without an id never reaches the base's start and is closed instead. m_closing keeps a
// second call from scheduling a second closing.
void StatementDetailForm::tabAdded()
{
    if (!m_args.data.id) {
        if (m_closing)
            return;
        m_closing = true;
        // Not while the tab is being added: it closes once the work area has taken it.
        QTimer::singleShot(0, this, [this] { FormRoutes::inst().closeTabOf(this); });
        return;
    }
    ListFormBase::tabAdded();
}

// The check on grid() lets the start happen once: later shows find the grid in place. The base's
// version is called by name because the override above also handles the closing of a tab.
void StatementDetailForm::showEvent(QShowEvent *event)
{
    ListFormBase::showEvent(event);
    // Shown in a dialog rather than a tab, the form starts at its first show.
    if (!grid() && m_args.data.id)
        ListFormBase::tabAdded();
}

// customer changes only the wording of two titles, and simpleMode only the state of the write-off
// column; the order and the fields are the same for each statement.
std::vector<DataColumnPtr> StatementDetailForm::columns(bool customer, bool simpleMode)
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int priceDecimals = int(cfg.decimalPrice), totalDecimals = int(cfg.decimalTotal);
    std::vector<DataColumnPtr> cols;

    DataColumnPtr type = billTypeColumn({tt(QStringLiteral("单据")), QStringLiteral("type_id"), 100, 19, 13});
    type->trueSort = true;
    blankOnLines(*type);
    cols.push_back(type);

    // The cell holds a settlement code, so the name is supplied twice from the same function, once
    // for drawing and once for the formatted text, and the two cannot differ.
    DataColumnPtr settle = text(QStringLiteral("结算"), QStringLiteral("bill_settle"), 110, false);
    settle->formatter = [](const DataCell &cell) -> QVariant { return settleName(cell); };
    settle->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (ctx.cell)
            view.text = settleName(*ctx.cell);
        return view;
    };
    cols.push_back(settle);

    cols.push_back(viewColumn(QStringLiteral("xq"), isBillRow));

    cols.push_back(text(QStringLiteral("单据编号"), QStringLiteral("code"), 120));
    cols.push_back(text(QStringLiteral("业务日期"), QStringLiteral("date"), 120));
    cols.push_back(text(QStringLiteral("下单时间"), QStringLiteral("account_time"), 126));
    // A text column although it shows a quantity: gridRow() has already joined the number and its
    // unit.
    cols.push_back(text(QStringLiteral("数量"), QStringLiteral("qty"), 100));
    cols.push_back(decimal(QStringLiteral("均价"), QStringLiteral("price"), priceDecimals, 100, false));
    cols.push_back(decimal(QStringLiteral("金额"), QStringLiteral("final_total"), totalDecimals, 120, true));

    // Each word of a title is translated on its own.
    const QString pay = customer ? QStringLiteral("收款") : QStringLiteral("付款");
    DataColumnPtr cash = decimal(QStringLiteral("本单"), QStringLiteral("cash_money"), totalDecimals, 100, true);
    // For a customer this joins "本单" and "收款", for a supplier "本单" and "付款".
    cash->title = tt(QStringLiteral("本单")) + tt(pay);
    cols.push_back(cash);

    DataColumnPtr write =
        decimal(QStringLiteral("核销"), QStringLiteral("write_money"), totalDecimals, 120, true, false);
    write->title = tt(customer ? QStringLiteral("收款单") : QStringLiteral("付款单")) + tt(QStringLiteral("核销"));
    // The write-off column belongs to the simple mode: the grid starts with it shown and printed
    // in that mode, hidden and left out of print otherwise. setSimpleMode() shows or hides it
    // later.
    write->hide = !simpleMode;
    write->print = simpleMode;
    cols.push_back(write);

    DataColumnPtr debt = decimal(QStringLiteral("欠款"), QStringLiteral("debt_money"), totalDecimals, 100, true);
    // A value that is no number, or is exactly 0, leaves the cell blank. On a bill, 120 is drawn
    // bold in the positive colour and -30 bold in the negative one; on a goods line either is
    // plain grey, so that it does not compete with the bill's own debt.
    debt->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        bool ok = false;
        const double v = ctx.cell ? ctx.cell->value().toDouble(&ok) : 0.0;
        if (!ok || v == 0)
            return view;
        view.text = roundToTotal(v, {.sign = true});
        if (!ctx.row || !isBillRow(*ctx.row)) {
            view.color = currentTheme().dialog.grey;
            return view;
        }
        const AmountColors colors;
        view.color = v > 0 ? colors.positive : colors.negative;
        view.bold = true;
        return view;
    };
    cols.push_back(debt);

    cols.push_back(text(QStringLiteral("备注"), QStringLiteral("comment"), 120));
    cols.push_back(text(QStringLiteral("摘要"), QStringLiteral("summary"), 120));
    return cols;
}

// The number under "qty" is replaced by text: 3 with the unit 箱 becomes the rounded 3 followed by
// 箱. A quantity that is missing or 0 becomes an empty text, so neither a lone 0 nor a unit without
// a number is shown.
Json StatementDetailForm::gridRow(const StatementDetailDataBillList &record)
{
    Json row = record.toJson();
    const double qty = record.qty.value_or(0.0);
    QString shown;
    if (qty != 0)
        shown = roundToQty(qty) + record.unitName;
    row["qty"] = shown.toStdString();
    return row;
}

// Needs the model with its titles, simple mode and email set, and the grid controller, which the
// print button is given. It keeps the widgets that redraw() changes later: the search box, the
// figures, the specification box and the print button.
void StatementDetailForm::buildHeader()
{
    const QPointer<StatementDetailForm> self(this);
    auto *name = new SuperRichText(
        {MarkerText(kMark, RichTextStyle{std::nullopt, QFont::Bold, std::nullopt})},
        tt(m_customer ? QStringLiteral("客户") : QStringLiteral("供应商")) + colon() + kMark +
            m_args.data.name.value_or(QString()) + kMark,
        SuperRichText::Options{.style = RichTextStyle{kNameSize, std::nullopt, std::nullopt}, .softWrap = false});
    ListFormToolbar *bar = addToolbar(name);

    SearchEditor::Params search;
    search.width = kSearchWidth;
    search.height = kSearchHeight;
    search.hint = searchHint();
    search.onSearch = [self](const QString &text) {
        if (self)
            self->search(text);
    };
    m_searchBox = bar->add(new SearchEditor(std::move(search)), QStringLiteral("statementDetailSearch"));

    bar->add(toolButton(tt(QStringLiteral("分享对账单")), std::nullopt, currentTheme().components.textColor,
                        [self] {
                            if (self)
                                self->share(); // not awaited
                        }),
             QStringLiteral("statementDetailShare"));
    bar->add(toolButton(tt(QStringLiteral("分享到Excel")), QColor::fromRgba(kGreenFill), Qt::white,
                        [self] {
                            if (self)
                                self->exportExcel(); // not awaited
                        }),
             QStringLiteral("statementDetailExcel"));
    // The lines and the email given here are only the starting ones: redraw() hands over new lines
    // when the figures or the period change, and share() a new email.
    m_print = bar->add(new PrintReportButton({.controller = m_gridCtrl.get(),
                                              .title = printTitle(),
                                              .headerLines = printLines(),
                                              .email = m_model->email}),
                       QStringLiteral("statementDetailPrint"));

    // The figures and switches get a row of their own under the tool bar; the stretch between them
    // pushes the switches to the right.
    auto *second = new QWidget(this);
    second->setObjectName(QStringLiteral("statementDetailFigures"));
    second->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(second);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    buildFigures(row);
    row->addStretch(1);
    buildSwitches(row);
    layout()->addWidget(second);
}

// The position in m_figures is the meaning of a figure: 0 the previous debt, 1 the period's total,
// 2 the period's money, 3 the closing debt. redraw() fills them by the same index, so a change of
// order has to be made in both places.
void StatementDetailForm::buildFigures(QHBoxLayout *row)
{
    const QColor grey = currentTheme().dialog.grey;
    for (int i = 0; i < 4; ++i) {
        // The closing debt stands out in orange; the others take the text colour of the theme in
        // force, also after a switch of theme while the statement is open.
        const std::optional<QColor> value =
            i == 3 ? std::optional<QColor>(ReportColumns::AmountColors().positive) : std::nullopt;
        auto *figure = new SuperRichText(
            {MarkerText(kMark, RichTextStyle{std::nullopt, QFont::Bold, value})}, QString(),
            SuperRichText::Options{.style = RichTextStyle{kFigureSize, std::nullopt, grey}, .softWrap = false},
            row->parentWidget());
        figure->setObjectName(QStringLiteral("statementDetailFigure%1").arg(i));
        m_figures.append(figure);
        row->addWidget(figure, 0, Qt::AlignVCenter);
    }
}

void StatementDetailForm::buildSwitches(QHBoxLayout *row)
{
    const QPointer<StatementDetailForm> self(this);
    // The combo starts on the whole time with no dates; a choice goes through changePeriod(),
    // which writes it into the model.
    m_period =
        new DateScopeCombo({.start = std::nullopt,
                            .end = std::nullopt,
                            .count = kPeriodCount,
                            .type = TimeScopeType::all,
                            .onChange =
                                [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
                                    if (self)
                                        self->changePeriod(std::move(start), std::move(end)); // not awaited
                                },
                            .width = kPeriodWidth},
                           row->parentWidget());
    m_period->setObjectName(QStringLiteral("statementDetailPeriod"));
    row->addWidget(m_period, 0, Qt::AlignVCenter);

    // The helper itself captures by reference, which holds because it is called only within this
    // method. The handler it stores lives longer and therefore keeps its own copies of the guarded
    // pointer and of the function.
    const auto box = [&](const QString &caption, const QString &tip, bool value, const QString &name,
                         std::function<void(StatementDetailForm &, bool)> onChanged) {
        ExCheckBox::Params p;
        p.title = plainLabel(tt(caption), 14);
        p.value = value;
        p.tooltip = tt(tip);
        p.onChanged = [self, onChanged = std::move(onChanged)](bool on) {
            if (self)
                onChanged(*self, on);
        };
        auto *check = new ExCheckBox(std::move(p), row->parentWidget());
        check->setObjectName(name);
        row->addWidget(check, 0, Qt::AlignVCenter);
        return check;
    };
    // Each handler goes through a setter that also writes the value back to its box, so the box
    // stays in step when the setter is called from code.
    m_simpleBox = box(QStringLiteral("简洁模式"), QStringLiteral("简洁模式下，不显示收付款单，显示核销金额和最终欠款"),
                      m_model->simpleMode, QStringLiteral("statementDetailSimple"),
                      [](StatementDetailForm &f, bool on) { f.setSimpleMode(on); });
    m_detailBox =
        box(QStringLiteral("显示明细"), QStringLiteral("展开列表中的单据商品明细"), m_model->containDetail,
            QStringLiteral("statementDetailDetails"), [](StatementDetailForm &f, bool on) { f.setShowDetails(on); });
    m_specBox = box(QStringLiteral("规格"), QStringLiteral("展开和显示规格"), m_model->hasSpec,
                    QStringLiteral("statementDetailSpec"), [](StatementDetailForm &f, bool on) { f.setShowSpec(on); });
}

// With goods lines shown, the hint names the goods number and the goods name, put in for the two
// %s; otherwise it names the bill's number, comment and partner.
QString StatementDetailForm::searchHint() const
{
    if (!m_model->containDetail)
        return tt(QStringLiteral("请输入单号，备注，往来单位名等查找"));
    return ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))});
}

// The texts as the user reads them, in the order of the figures; empty before the header is built.
QStringList StatementDetailForm::figureTexts() const
{
    QStringList out;
    for (const SuperRichText *f : m_figures)
        out.append(QString(f->text()).remove(kMark));
    return out;
}

QString StatementDetailForm::printTitle() const
{
    return m_args.data.name.value_or(QString()) + QLatin1Char(' ') + tt(QStringLiteral("对账单"));
}

// Two lines: the period, then the four figures in one sentence. They are a snapshot of the model,
// so redraw() has to pass them to the print button again after a change.
QStringList StatementDetailForm::printLines() const
{
    const StatementModel &m = *m_model;
    const QString current = tt(QStringLiteral("本期")) + QLatin1Char(' ');
    return {tt(QStringLiteral("时间")) + colon() + m.timeScopeStr(),
            tt(QStringLiteral("上期欠款")) + colon() + roundToTotal(m.prevDebt) + QStringLiteral("，") + current +
                word(m.totalTitle) + colon() + roundToCurrency(m.currTotal) + QStringLiteral("、") + current +
                word(m.moneyTitle) + colon() + roundToCurrency(m.currMoney) + QStringLiteral("、") +
                tt(QStringLiteral("本期欠款")) + colon() + roundToCurrency(m.currDebt)};
}

// Brings the header in line with the model without asking the server. Captions, values and
// m_figures are matched by index, so there must be no more figures than the four entries here. The
// null checks let it run while parts of the header are not there yet.
void StatementDetailForm::redraw()
{
    const StatementModel &m = *m_model;
    const QString current = tt(QStringLiteral("本期")) + QLatin1Char(' ');
    const QStringList captions{tt(QStringLiteral("上期欠款")) + colon(), current + word(m.totalTitle) + colon(),
                               current + word(m.moneyTitle) + colon(), tt(QStringLiteral("本期欠款")) + colon()};
    const double values[] = {m.prevDebt, m.currTotal, m.currMoney, m.currDebt};
    for (int i = 0; i < m_figures.size(); ++i)
        m_figures[i]->setText(captions[i] + kMark + roundToCurrency(values[i]) + kMark);
    if (m_searchBox)
        m_searchBox->editor()->setHintText(searchHint());
    // The specification switch is offered only while goods lines are shown; its value in the model
    // is kept while it is hidden.
    if (m_specBox)
        m_specBox->setVisible(m.containDetail);
    if (m_print)
        m_print->setHeaderLines(printLines());
}

// Nobody has to wait for the result: loadPage() redraws the header itself when page 1 arrives.
void StatementDetailForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited
}

// Searching again for the same text asks nothing. The new text is stored before the reload because
// loadPage() takes it from m_search.
void StatementDetailForm::search(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    reload();
}

// The dates go into the model before the grid is loaded, as the request has no period among its
// arguments. The header is redrawn after the answer, so the print lines get the new period
// together with its figures.
QCoro::Task<void> StatementDetailForm::changePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    const Alive alive = m_life.watch();
    m_model->startDate = std::move(start);
    m_model->endDate = std::move(end);
    (void)co_await m_gridCtrl->buildGridData(true);
    // The form may have been closed during the load; the watch was taken before the wait, so it
    // can be asked without touching the form.
    if (!alive)
        co_return;
    redraw();
}

// Of the three switches, only this one is remembered in the preferences, and the constructor reads
// it back. The mode is in the model before the reload, because the loading call is not given it.
// The column appears or disappears at once, while the rows follow with the answer.
void StatementDetailForm::setSimpleMode(bool on)
{
    m_model->simpleMode = on;
    Prefs::getInstance().putBool(kSimpleModeKey, on);
    m_simpleBox->setValue(on);
    m_gridCtrl->showOrHideColumn(QStringLiteral("write_money"), on);
    redraw();
    reload();
}

// The redraw before the reload changes the search hint and the visibility of the specification box
// immediately, without waiting for the rows.
void StatementDetailForm::setShowDetails(bool on)
{
    m_model->containDetail = on;
    m_detailBox->setValue(on);
    redraw();
    reload();
}

// The loading call takes no such argument either, so the flag must be in the model before the
// reload.
void StatementDetailForm::setShowSpec(bool on)
{
    m_model->hasSpec = on;
    m_specBox->setValue(on);
    redraw();
    reload();
}

// The preview works on this form's own model and not on a copy, which is how a change made there
// is found here afterwards. The form may be closed while the preview is open, hence the check
// before the print button is used.
QCoro::Task<void> StatementDetailForm::share()
{
    const QPointer<StatementDetailForm> self(this);
    (void)showLoadingBill();
    co_await StatementPreviewPage::open(m_model);
    // An address typed in the preview's mail is the partner's now: the print's mail proposes it.
    if (self && m_print)
        m_print->setEmail(m_model->email);
}

// The model is held by a pointer of its own, so its period can be put back even if the form was
// closed during the export. With a chosen period from the 1st to the 31st and bills from the 5th
// to the 20th, the model returns to the 1st and the 31st.
QCoro::Task<void> StatementDetailForm::exportExcel()
{
    const Alive alive = m_life.watch();
    const std::shared_ptr<StatementModel> model = m_model;
    const std::optional<QDateTime> start = model->startDate, end = model->endDate;
    co_await model->exportExcel();
    // The export narrows the model's period to its bills' dates; the form's period stays the one chosen.
    model->startDate = start;
    // Both dates are restored before the redraw, whose print lines contain the model's period.
    model->endDate = end;
    if (alive)
        redraw();
}

// The three amounts come from the model and not from adding up the loaded rows, so they agree with
// the header however many pages are loaded. Other fields give 0.
double StatementDetailForm::footerTotal(const QString &field) const
{
    if (field == u"final_total")
        return m_model->currTotal;
    if (field == u"cash_money")
        return m_model->currMoney;
    if (field == u"debt_money")
        return m_model->currDebt;
    return 0;
}

// Opening a bill takes both its id and its type; a goods line has no id, and a bill without a type
// is passed over as well.
void StatementDetailForm::openRow(const DataRowPtr &row)
{
    if (!row || !isBillRow(*row) || !gridRowInt(row, "type_id"))
        return;
    ReportDrill::openRowBill(*m_gridCtrl, row, QStringLiteral("id"), QStringLiteral("type_id"));
}

// Turns a double click on the link into one opening. With an interval of 400 ms, clicks on one row
// at 0 and 250 open the bill once, and a click at 600 opens it again, because the ignored click
// does not restart the clock. A click on another row opens at once. The stored row pointer serves
// only for comparison, and the clock counts as invalid until the first click.
void StatementDetailForm::openRowByLink(const DataRowPtr &row)
{
    if (m_linkRow == row.get() && m_linkClicked.isValid() &&
        m_linkClicked.elapsed() < QApplication::doubleClickInterval())
        return;
    m_linkRow = row.get();
    m_linkClicked.start();
    openRow(row);
}

void StatementDetailForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<StatementDetailForm> self(this);
    p.showSumFooter = true;
    p.loadGridData = guardedLoader(this, &StatementDetailForm::loadPage);
    // Asked for a total after the form is gone, the callback answers 0.
    p.columnTotalCallback = [self](const DataColumn &c) -> double { return self ? self->footerTotal(c.field) : 0; };
    setRowActions(p, [self](const DataRowPtr &row) {
        if (self)
            self->openRow(row);
    });
    // A double click on "查看" is two clicks on it, the first of which has opened the bill already.
    p.onRowDoubleTap = nullptr;
    // Double clicks outside the "查看" column open the bill here, and so does one that comes without
    // a column.
    p.onRowDoubleTapColumn = [self](const DataRowPtr &row, int, const DataColumnPtr &column) {
        if (self && !(column && column->field == u"xq"))
            self->openRow(row);
    };
    // Only a click in the "查看" column goes further; the row is turned into a shared pointer
    // because openRowByLink() takes one.
    p.onCellTap = [self](const DataGridOnCellTapEvent &event) {
        if (!self || !event.cell || !event.cell->column() || event.cell->column()->field != u"xq")
            return;
        if (DataRow *row = event.cell->row())
            self->openRowByLink(row->shared_from_this());
    };
    // Goods lines and bills whose bill_settle is 2 are grey and normal, other bills bold in the
    // text colour. A missing bill_settle counts as 0, so such a bill is bold.
    p.rowTextStyleCallback = [](const DataRow &row) -> std::optional<DataTextStyle> {
        const ThemeData &theme = currentTheme();
        if (!isBillRow(row) || gridRowInt(row, "bill_settle").value_or(0) == 2)
            return DataTextStyle{theme.dialog.grey, 13, QFont::Normal};
        return DataTextStyle{theme.components.textColor, 13, QFont::Bold};
    };
}

// Runs for each page the grid asks for. The records are held locally, so the rows are complete
// whatever happens to the model in the meantime.
QCoro::Task<FormGridPage> StatementDetailForm::loadPage(int page, int pageSize, std::optional<QString> sortField,
                                                        std::optional<bool> ascending)
{
    const Alive alive = m_life.watch();
    // The captures of a coroutine lambda live in the function object and not in the coroutine, so
    // this copy keeps them alive if the form, and m_source with it, goes away during the wait.
    const Source source = m_source;
    const QList<StatementDetailDataBillList> records =
        co_await source(ascending, std::move(sortField), page, pageSize, m_search);
    QList<Json> rows;
    rows.reserve(records.size());
    for (const StatementDetailDataBillList &r : records)
        rows.append(gridRow(r));
    // The header shows the figures of the answer.
    if (alive && page == 1)
        redraw();
    co_return FormGridPage(std::move(rows));
}
