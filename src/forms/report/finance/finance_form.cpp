/*
 * Draws one of two finance statements as two grids side by side under a toolbar, all fed by one
 * FinanceModel. The constructor builds the toolbar and the two titled sides; tabAdded puts the
 * grids in and starts the first fetch. A change of period or institution stores the choice in the
 * members, awaits fetch, then reloads both grids and redraws. The grid loaders take their lines
 * from the model's lists, so fetch has to finish before reloadGrids. After each await the
 * coroutines check that the form still lives before they touch a member.
 */
#include "forms/report/finance/finance_form.h"

#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_columns.h"
#include "model/finance_model.h"
#include "model/firm.h"
#include "model/shop_model.h"
#include "model/user_rights.h"
#include "print/print_report_button.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/menu_button.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/module/module_title_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// trcheck: shown
const QString kProfitTitle = QStringLiteral("利润表");
// Field names shared by columns(), gridRows, printRows and openLedger. The code has no column in
// columns(), yet gridRows writes it and openLedger reads it back from the row.
const QString kName = QStringLiteral("subject_name");
const QString kCode = QStringLiteral("subject_code");
const QString kTotal = QStringLiteral("total");
// Field of the view column; the cell tap handler compares against it, so a tap on another cell
// opens nothing.
const QString kDetail = QStringLiteral("xq");
constexpr int kGap = 20;
constexpr double kTopSize = 15.6;
constexpr double kToolSize = 13;
constexpr double kSideTitleSize = 14;
// 1,000,000 ms, nearly 17 minutes: only an upper bound, as fetch dismisses the box when the answer
// comes.
constexpr int kLoadingMs = 1000 * 1000;
constexpr int kMenuGlyph = 58959; // the drop-down arrow after the chosen name

// A total that is missing or is not a number counts as 0, so such a row offers no detail and
// openLedger ignores it.
double rowTotal(const DataRow &row)
{
    bool ok = false;
    const double v = gridRowValue(row, kTotal).toDouble(&ok);
    return ok ? v : 0;
}
// trcheck: end

QLabel *toolLabel(const QString &text)
{
    // The colon is translated apart from the word, so the word is looked up on its own.
    return plainLabel(tt(text) + tt(QStringLiteral("：")), kToolSize);
}

} // namespace

Result<FinanceForm::Args> FinanceForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const QVariant title = map.value(QStringLiteral("title"));
    // A null title counts as absent. A title that is present but refused below makes the whole
    // call fail instead of falling back to the balance sheet.
    if (!title.isValid() || title.isNull())
        return args; // no title: the balance sheet
    const Result<QString> text = routeRequiredText(map, QStringLiteral("title"));
    if (!text)
        return text.error();
    args.title = *text;
    return args;
}

// The controllers exist from the start, because buildToolbar already hands the left one to the
// print button; the grids that use them come with tabAdded.
FinanceForm::FinanceForm(const Args &args)
    : m_args(args), m_model(std::make_unique<FinanceModel>()), m_gridCtrl1(std::make_unique<FormGridController>()),
      m_gridCtrl2(std::make_unique<FormGridController>())
{
    setObjectName(QStringLiteral("financeForm"));
    // The entry for all institutions sits at index 0, where m_shopIndex starts. opening() appends
    // the loaded ones behind it, so an index chosen earlier keeps its meaning.
    ShopListData all;
    all.id = 0;
    all.name = tt(QStringLiteral("全部机构"));
    m_shops.append(all);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(8);
    // m_shops must hold its first entry by now, since the toolbar builds the institution menu from
    // it.
    column->addWidget(buildToolbar());
    auto *sides = new QHBoxLayout;
    sides->setContentsMargins(0, 0, 0, 0);
    sides->setSpacing(10);
    m_side1 = buildSide(true);
    // The left side keeps its width; the right one takes whatever the window has left through its
    // stretch of 1.
    m_side1->setFixedWidth(kLeftWidth);
    m_side2 = buildSide(false);
    sides->addWidget(m_side1);
    sides->addWidget(m_side2, 1);
    column->addLayout(sides, 1);
    // Needs the holders made by buildToolbar. It shows the model's figure as it stands before the
    // first fetch.
    redraw();
}

// Members are destroyed before QWidget's destructor deletes the child widgets, so grids left to
// that destructor would outlive their controllers. When tabAdded never ran both pointers are null,
// and deleting null does nothing.
FinanceForm::~FinanceForm()
{
    // The grids point at the controllers, which go with the members.
    delete m_grid1;
    delete m_grid2;
}

// Compares the untranslated title exactly. The captions, lists and totals are all picked through
// this one test, so the two sides and the top figure cannot belong to different statements.
bool FinanceForm::isProfit() const
{
    return m_args.title == kProfitTitle;
}

// Gives 0, the id of the entry for all institutions, when the index lies outside the list or the
// institution has no id.
qint64 FinanceForm::shopId() const
{
    if (m_shopIndex < 0 || m_shopIndex >= m_shops.size())
        return 0;
    return m_shops.at(m_shopIndex).id.value_or(0);
}

std::vector<DataColumnPtr> FinanceForm::columns()
{
    using namespace ReportColumns;
    // Every row is loaded at once: a title click sorts them in the grid.
    constexpr bool local = false;
    std::vector<DataColumnPtr> cols;
    cols.push_back(text(QStringLiteral("科目名称"), kName, 200, local));
    // The number of decimals is read from the firm's settings when the columns are made, not at
    // each drawing of a row.
    cols.push_back(decimal(QStringLiteral("金额"), kTotal, int(Firm::cfg().decimalTotal), 100, true, local));
    // The same zero test as in openLedger, so a row offers the view cell exactly when the ledger
    // would open.
    cols.push_back(viewColumn(kDetail, [](const DataRow &row) { return rowTotal(row) != 0; }));
    return cols;
}

QList<Json> FinanceForm::gridRows(const QList<FinanceTotalData> &group)
{
    QList<Json> rows;
    rows.reserve(group.size());
    for (const FinanceTotalData &line : group) {
        // A copy each time: the model's lines stay as they came, so a reload indents once again.
        Json row = line.toJson();
        const QString code = line.subjectCode.value_or(QString());
        // A code "1001" stays as it is, while "100101" has 6 characters and gets six spaces before
        // both code and name. A missing code counts as empty and is not indented.
        if (code.size() > 4) {
            row[kCode.toStdString()] = (kIndent + code).toStdString();
            row[kName.toStdString()] = (kIndent + line.subjectName.value_or(QString())).toStdString();
        }
        rows.append(std::move(row));
    }
    return rows;
}

QWidget *FinanceForm::buildToolbar()
{
    // The callbacks below may run after the form is closed. A QPointer turns null when its object
    // is destroyed, which a plain this would not.
    const QPointer<FinanceForm> self(this);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("financeToolbar"));
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_toolLine = new QHBoxLayout(bar);
    m_toolLine->setContentsMargins(0, 0, 0, 0);
    m_toolLine->setSpacing(8);

    auto *title = new ModuleTitleBar({.id = isProfit() ? kProfitModule : kBalanceModule});
    title->setObjectName(QStringLiteral("financeTitle"));
    m_toolLine->addWidget(title, 1, Qt::AlignVCenter);

    // The holder keeps the figure's place in the toolbar while redraw replaces the widget inside
    // it.
    m_topHolder = new QWidget(bar);
    m_topHolder->setObjectName(QStringLiteral("financeTop"));
    auto *topLine = new QHBoxLayout(m_topHolder);
    topLine->setContentsMargins(0, 0, 0, 0);
    m_toolLine->addWidget(m_topHolder, 0, Qt::AlignVCenter);
    m_toolLine->addSpacing(kGap);

    m_toolLine->addWidget(toolLabel(QStringLiteral("机构")), 0, Qt::AlignVCenter);
    // Holds the menu's place in the same way, and must have its layout before rebuildShopMenu
    // runs.
    m_shopHolder = new QWidget(bar);
    auto *shopLine = new QHBoxLayout(m_shopHolder);
    shopLine->setContentsMargins(0, 0, 0, 0);
    m_toolLine->addWidget(m_shopHolder, 0, Qt::AlignVCenter);
    rebuildShopMenu();
    m_toolLine->addSpacing(kGap);

    m_toolLine->addWidget(toolLabel(QStringLiteral("时间")), 0, Qt::AlignVCenter);
    m_period =
        new DateScopeCombo({.start = m_start,
                            .end = m_end,
                            .count = 20,
                            .type = TimeScopeType::all,
                            .onChange =
                                [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
                                    if (self)
                                        self->changePeriod(std::move(start), std::move(end)); // not awaited
                                },
                            .width = kPeriodWidth});
    m_period->setObjectName(QStringLiteral("financePeriod"));
    m_toolLine->addWidget(m_period, 0, Qt::AlignVCenter);

    // The button is given the left controller only, but its rows come from printRows, which joins
    // both sides.
    m_print = new PrintReportButton({.controller = m_gridCtrl1.get(),
                                     .title = tt(m_args.title),
                                     .getReportRows = [self]() -> QCoro::Task<std::vector<DataRowPtr>> {
                                         co_return self ? self->printRows() : std::vector<DataRowPtr>();
                                     }});
    m_print->setObjectName(QStringLiteral("financePrint"));
    m_toolLine->addWidget(m_print, 0, Qt::AlignVCenter);
    return bar;
}

void FinanceForm::rebuildShopMenu()
{
    QStringList names;
    for (const ShopListData &shop : std::as_const(m_shops))
        names << shop.name;
    // redraw calls this each time, and an unchanged menu is left alone. Names suffice for the
    // comparison, because the menu reports an index and shopId() looks up the id in m_shops.
    if (m_shopMenu && m_shopMenu->items() == names)
        return;
    const QPointer<FinanceForm> self(this);
    MenuButton::Params p;
    p.items = names;
    // A rebuilt menu starts on the institution chosen before, not on the first entry.
    p.selectedIndex = m_shopIndex;
    p.showSelected = true;
    p.icon = kMenuGlyph;
    p.iconSize = 20;
    p.style = ButtonInfoStyle::RIT;
    p.selectedTextStyle = TextStyle{kToolSize, QFont::Normal, currentTheme().components.textColor};
    p.menuTextStyle = TextStyle{kToolSize, QFont::Normal, currentTheme().components.textColor};
    p.onSelected = [self](int index) {
        if (self)
            self->changeShop(index); // not awaited
    };
    if (m_shopMenu) {
        m_shopHolder->layout()->removeWidget(m_shopMenu);
        // It may be the one reporting a choice right now.
        m_shopMenu->hide();
        // Deletion waits for the event loop, by when the menu's own callback has returned; hiding
        // it already takes it off the screen.
        m_shopMenu->deleteLater();
    }
    m_shopMenu = new MenuButton(std::move(p), m_shopHolder);
    m_shopMenu->setObjectName(QStringLiteral("financeShopMenu"));
    m_shopHolder->layout()->addWidget(m_shopMenu);
}

// trcheck: shown
QWidget *FinanceForm::buildSide(bool left)
{
    auto *side = new QWidget(this);
    side->setObjectName(left ? QStringLiteral("financeLeft") : QStringLiteral("financeRight"));
    // tabAdded casts this layout to QVBoxLayout to add the grid below the title, so its type has
    // to stay the same.
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QString title = isProfit() ? (left ? QStringLiteral("收入明细") : QStringLiteral("支出明细"))
                                     : (left ? QStringLiteral("资产明细") : QStringLiteral("负债明细"));
    QLabel *label = plainLabel(tt(title), kSideTitleSize, QColor(), QFont::Bold);
    label->setObjectName(left ? QStringLiteral("financeLeftTitle") : QStringLiteral("financeRightTitle"));
    column->addWidget(label);
    return side;
}
// trcheck: end

void FinanceForm::tabAdded()
{
    // A later call finds the grids in place and does nothing, so the institutions are not appended
    // a second time.
    if (m_grid1)
        return;
    m_grid1 = buildGrid(true);
    m_grid2 = buildGrid(false);
    static_cast<QVBoxLayout *>(m_side1->layout())->addWidget(m_grid1, 1);
    static_cast<QVBoxLayout *>(m_side2->layout())->addWidget(m_grid2, 1);
    // A QCoro task starts at once and runs on after its Task object is dropped. The grids are
    // built first because opening() goes on to reload them through their controllers.
    opening(); // not awaited
}

FormGrid *FinanceForm::buildGrid(bool left)
{
    const QPointer<FinanceForm> self(this);
    FormGrid::Params p;
    // Each grid gets a column vector of its own, so the two share no column objects.
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(columns());
    p.controller = left ? m_gridCtrl1.get() : m_gridCtrl2.get();
    // Separate keys keep the saved settings of the two grids apart.
    p.saveConfigKey = left ? kLeftGridKey : kRightGridKey;
    p.pageSize = kPageSize;
    p.mode = DataGridMode::Select;
    p.actionColumns = {ActionColumn::number};
    p.showSumFooter = true;
    // The whole group at every load, whatever page or sort is asked: the grid sorts what it shows.
    p.loadGridData = [self, left](int page, int, std::optional<QString>,
                                  std::optional<bool>) -> QCoro::Task<FormGridPage> {
        // Page 1 already carries the whole group, 120 lines even at a page size of 50. Any further
        // page is therefore empty; otherwise the same lines would be added again.
        if (!self || page > 1)
            co_return FormGridPage(QList<Json>());
        co_return FormGridPage(gridRows(self->group(left)));
    };
    p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
        if (self)
            self->openLedger(row);
    };
    p.onCellTap = [self](const DataGridOnCellTapEvent &event) {
        DataColumn *c = event.cell ? event.cell->column() : nullptr;
        // shared_from_this joins the ownership the row already has; a new shared pointer made from
        // the raw one would delete the row twice.
        if (self && c && c->field == kDetail && event.cell->row())
            self->openLedger(event.cell->row()->shared_from_this());
    };
    auto *grid = new FormGrid(std::move(p));
    grid->setObjectName(left ? QStringLiteral("financeLeftGrid") : QStringLiteral("financeRightGrid"));
    return grid;
}

const QList<FinanceTotalData> &FinanceForm::group(bool left) const
{
    if (isProfit())
        return left ? m_model->incomeList() : m_model->expenseList();
    return left ? m_model->assetList() : m_model->liabilityList();
}

// The print's totals come from the model's figures and are not summed from the rows in the grid.
double FinanceForm::groupTotal(bool left) const
{
    if (isProfit())
        return left ? m_model->incomeTotal() : m_model->expenseTotal();
    return left ? m_model->assetTotal() : m_model->liabilityTotal();
}

double FinanceForm::topValue() const
{
    return isProfit() ? m_model->profit() : m_model->equity();
}

QCoro::Task<void> FinanceForm::opening()
{
    // Taken before the first await: the tab can be closed while the answer is under way, and then
    // m_life itself is gone, so the watcher has to be a local.
    const Alive alive = m_life.watch();
    co_await fetch();
    if (!alive)
        co_return;
    reloadGrids();
    redraw(); // the figures need not wait for the institutions
    const QList<ShopListData> shops = co_await ShopModel::loadList();
    if (!alive)
        co_return;
    // Appended behind the entry for all institutions, so the first loaded one has index 1. The
    // redraw below then sees new names and rebuilds the menu; an empty answer leaves the menu in
    // place.
    m_shops.append(shops);
    redraw();
}

QCoro::Task<void> FinanceForm::fetch(ToastHandle loading)
{
    const Alive alive = m_life.watch();
    m_model->setPeriod(m_start, m_end);
    // The first argument is true only with both ends open; a start alone makes it false. The end
    // is passed before the institution and the start comes last, so take care with the order.
    co_await m_model->getFinanceTotal(!m_start && !m_end, m_end, shopId(), m_start);
    if (!alive)
        co_return;
    // Only the form's own loading box goes: a refusal's toast, shown by the client meanwhile,
    // stays for the user to read.
    loading.dismiss();
}

QCoro::Task<void> FinanceForm::changePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    const Alive alive = m_life.watch();
    // Stored before the fetch, which reads these members rather than taking the period as
    // arguments; redraw later gives them back to the picker.
    m_start = std::move(start);
    m_end = std::move(end);
    co_await fetch(ToastHost::showWidget(new LoadingDialog(tt(QStringLiteral("正在汇总财务数据..."))),
                                         ToastPosition::Center, kLoadingMs, true, ToastAnimation::Fade));
    if (!alive)
        co_return;
    reloadGrids();
    redraw();
}

QCoro::Task<void> FinanceForm::changeShop(int index)
{
    const Alive alive = m_life.watch();
    // fetch reads the institution through shopId(), so the index has to be set first.
    m_shopIndex = index;
    co_await fetch(showLoadingBill());
    if (!alive)
        co_return;
    // Grids and top figure both read the model, so they are refreshed together once it holds the
    // new answer.
    reloadGrids();
    redraw();
}

void FinanceForm::reloadGrids()
{
    // Not awaited: a reload asked for during a load waits for it.
    m_gridCtrl1->buildGridData(true);
    m_gridCtrl2->buildGridData(true);
}

// trcheck: shown
void FinanceForm::redraw()
{
    const TextStyle style{kTopSize, QFont::Bold, QColor()};
    const QString title = isProfit() ? QStringLiteral("利润") : QStringLiteral("所有者权益");
    // A new widget each time, so the right to see cost prices is checked again at each redraw;
    // without it the figure is hidden.
    auto *top = new TotalText({.title = tt(title) + tt(QStringLiteral("：")),
                               .titleStyle = style,
                               .total = topValue(),
                               .totalStyle = style,
                               .hidden = !UserRights::viewCostPrice()});
    top->setObjectName(QStringLiteral("financeTopFigure"));
    if (m_top) {
        m_topHolder->layout()->removeWidget(m_top);
        // Deleted at once, unlike the institution menu, which may be in the middle of its own
        // callback.
        delete m_top;
    }
    m_top = top;
    m_topHolder->layout()->addWidget(m_top);
    rebuildShopMenu();
    if (m_period)
        m_period->setRange(m_start, m_end);
}
// trcheck: end

// trcheck: shown
std::vector<DataRowPtr> FinanceForm::printRows() const
{
    // The left controller must have its columns by now, as the pointer is followed unchecked.
    const std::vector<DataColumnPtr> &cols = *m_gridCtrl1->columns;
    // Builds a row with one cell for each column, in column order. Without an amount the total
    // cell stays empty instead of showing 0, which suits captions and blank rows.
    const auto added = [&cols](const QString &label, std::optional<double> amount) {
        std::vector<DataCell> cells;
        cells.reserve(cols.size());
        for (const DataColumnPtr &c : cols) {
            QVariant value;
            if (c->field == kName)
                value = label;
            else if (c->field == kTotal && amount)
                value = *amount;
            cells.emplace_back(c->field, value);
        }
        return DataRow::make(std::move(cells));
    };
    const bool profit = isProfit();
    // Seven rows are added to those of the grids: two captions, two totals, two blank rows and the
    // top figure. With 3 lines on the left and 2 on the right the print has 12 rows.
    std::vector<DataRowPtr> rows;
    rows.push_back(added(tt(profit ? QStringLiteral("收入") : QStringLiteral("资产")), std::nullopt));
    // These are the grid's own rows, so sub-subjects stay indented in the print.
    for (const DataRowPtr &r : m_gridCtrl1->rows())
        rows.push_back(r);
    rows.push_back(added(tt(QStringLiteral("合计")), groupTotal(true)));
    rows.push_back(added(QString(), std::nullopt));
    rows.push_back(added(tt(profit ? QStringLiteral("支出") : QStringLiteral("负债")), std::nullopt));
    for (const DataRowPtr &r : m_gridCtrl2->rows())
        rows.push_back(r);
    rows.push_back(added(tt(QStringLiteral("合计")), groupTotal(false)));
    rows.push_back(added(QString(), std::nullopt));
    rows.push_back(added(tt(profit ? QStringLiteral("利润") : QStringLiteral("所有者权益")), topValue()));
    return rows;
}
// trcheck: end

void FinanceForm::openLedger(const DataRowPtr &row)
{
    if (!row)
        return;
    const double total = rowTotal(*row);
    // Checked here as well as in the view column, because a double tap reaches this method for any
    // row.
    if (total == 0)
        return;
    const qint64 shop = shopId();
    FinanceTotalData line;
    // Trimming takes off the indent gridRows put on: "      100101" becomes "100101" again, the
    // code the ledger needs.
    line.subjectName = gridRowText(row, kName).trimmed();
    line.subjectCode = gridRowText(row, kCode).trimmed();
    line.total = total;
    line.shopId = shop;
    FinanceDetailForm::Args args;
    args.line = line;
    // An open end stays open in the ledger. A set one is widened to whole days, so the last day
    // counts up to its end.
    if (m_start)
        args.start = TimeUtils::dayStart(*m_start);
    if (m_end)
        args.end = TimeUtils::dayEnd(*m_end);
    args.shopId = shop;
    // args holds a copy of line, so the name can still be read here after args is moved from.
    FinanceDetailForm::openTab(std::move(args), *line.subjectName);
}
