/*
 * Shows the subjects under one parent code in a grid, narrowed by an institution menu and a
 * search. The constructor builds the columns, menu and search, then starts loading the
 * institutions, which fill the menu later. A change of filter goes through reload, which makes the
 * grid ask loadPage for rows, and loadPage reads the search text and the chosen institution at
 * that moment. Row actions open the editor or the ledger, or delete, and a successful change
 * reloads the list. The coroutines that touch the form after waiting take a token from m_life
 * first and test it afterwards, since the form may be closed meanwhile.
 */
#include "forms/base/subject/subject_list_form.h"

#include "entity/report/finance_total_entity.h"
#include "forms/list_form_toolbar.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_columns.h"
#include "model/bill/bill_subject.h"
#include "model/firm.h"
#include "model/shop_model.h"
#include "model/subject_model.h"
#include "pages/base/subject/subject_info_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/menu_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/route/route_args.h"
#include "widgets/theme/theme.h"

#include <QPointer>

namespace {

constexpr int kSearchWidth = 260;
constexpr int kSearchHeight = 32;
constexpr int kShopGlyph = 58959;
const QString kTotalField = QStringLiteral("total");
const QColor kAmountColor = QColor::fromRgba(0xFFFFA000);

int totalDecimals()
{
    // With no decimal count in the firm's configuration, amounts get 2 decimals.
    return int(Firm::cfg().decimalTotal.optional().value_or(2));
}

// The entry for all institutions takes index 0, so the institution at position i of the list
// stands at menu index i + 1. With three institutions the menu has four entries and index 2 means
// shops[1]. selectShop and loadPage both count on this shift.
QStringList shopNames(const QList<ShopListData> &shops)
{
    QStringList names{tt(QStringLiteral("全部机构"))};
    for (const ShopListData &s : shops)
        names << s.name;
    return names;
}

} // namespace

// Stops at the first text that can't be read: without "parCode" the error returned is about that
// one, and "title" isn't looked at.
Result<SubjectListForm::Args> SubjectListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> parCode = routeRequiredText(map, QStringLiteral("parCode"));
    if (!parCode)
        return parCode.error();
    args.parCode = *parCode;
    const Result<QString> title = routeRequiredText(map, QStringLiteral("title"));
    if (!title)
        return title.error();
    args.title = *title;
    return args;
}

// The codes are compared whole, not by prefix: "6403" gives 502, but a longer code such as
// "640301" falls through to 504. amountTitle tests the same two codes, so a new kind of parent
// code has to be added to both.
qint64 SubjectListForm::moduleOf(const QString &parCode)
{
    if (parCode == QLatin1String("6403"))
        return 502;
    if (parCode == QLatin1String("6003"))
        return 503;
    return 504;
}

QString SubjectListForm::amountTitle(const QString &parCode)
{
    if (parCode == QLatin1String("6403"))
        return tt(QStringLiteral("费用总额"));
    if (parCode == QLatin1String("6003"))
        return tt(QStringLiteral("收入总额"));
    return tt(QStringLiteral("账户余额"));
}

std::vector<DataColumnPtr> SubjectListForm::listColumns(const QString &parCode)
{
    using namespace ReportColumns;
    std::vector<DataColumnPtr> cols;
    cols.push_back(text(QStringLiteral("机构"), QStringLiteral("shop_name"), 160, false));
    DataColumnPtr code = text(QStringLiteral("科目代码"), QStringLiteral("code"), 120, false);
    code->skipCalc = true;
    cols.push_back(code);
    cols.push_back(text(QStringLiteral("科目名称"), QStringLiteral("name"), 160, false));

    DataColumnPtr total = decimal(QString(), kTotalField, totalDecimals(), 120, true, false);
    total->title = amountTitle(parCode);
    total->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.cell)
            return view;
        const QVariant &value = ctx.cell->value();
        bool ok = false;
        const double v = value.isNull() ? 0 : value.toDouble(&ok);
        view.text = roundToTotal(ok ? v : 0, {.emptyZero = true});
        view.bold = true;
        view.fontSize = 13;
        view.color = kAmountColor;
        return view;
    };
    cols.push_back(total);

    DataColumnPtr sys = text(QStringLiteral("系统"), QStringLiteral("sys"), 60, false);
    sys->skipCalc = true;
    sys->formatter = [](const DataCell &cell) -> QVariant {
        return !cell.value().isNull() && cell.value().toBool() ? QStringLiteral("√") : QString();
    };
    cols.push_back(sys);
    cols.push_back(make(QStringLiteral("序号"), QStringLiteral("sort_id"), DataColumnType::intType(false), 60, false));
    return cols;
}

SubjectListForm::SubjectListForm(const Args &args, QWidget *parent)
    : ListFormBase({.prefix = QStringLiteral("subjectList"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify}},
                   parent),
      m_args(args)
{
    setObjectName(QStringLiteral("SubjectListForm"));
    m_tabCols = listColumns(m_args.parCode);
    ListFormToolbar *bar = addToolbar({.id = moduleOf(m_args.parCode)});

    MenuButton::Params mp;
    // m_shops is still empty here, so the menu starts with the single entry for all institutions
    // until loadShops replaces its items.
    mp.items = shopNames(m_shops);
    mp.icon = kShopGlyph;
    mp.iconSize = 22;
    mp.style = ButtonInfoStyle::RIT;
    mp.selectedIndex = 0;
    mp.showSelected = true;
    mp.selectedTextStyle = TextStyle{13, QFont::Normal, currentTheme().components.textColor};
    mp.menuTextStyle = TextStyle{13, QFont::Normal, Qt::white};
    mp.menuColor = QColor::fromRgba(0xAA000000);
    mp.menuShape = CornerRadii::all(10);
    mp.onSelected = [this](int index) { selectShop(index); };
    m_shopMenu = bar->add(new MenuButton(std::move(mp)), QStringLiteral("subjectListShop"));

    addSearch({.width = kSearchWidth, .height = kSearchHeight}, [this] { reload(); });
    addAddButton([this] { addSubject(); }); // not awaited
    // Started last because loadShops writes to m_shopMenu once the list arrives, so the menu has
    // to exist by then.
    loadShops();                            // not awaited
}

SubjectListForm::~SubjectListForm() = default;

// m_shopIndex needs no reset when the institutions arrive: as long as m_shops is empty, selectShop
// accepts index 0 only, so the choice is still "all".
QCoro::Task<void> SubjectListForm::loadShops()
{
    const Alive alive = m_life.watch();
    // A failed request was told by the client and leaves only "全部机构".
    QList<ShopListData> shops = co_await ShopModel::loadList();
    if (!alive)
        co_return;
    // m_shops is replaced before the menu's items are rebuilt from it, so that an index picked in
    // the menu refers to the list now held.
    m_shops = std::move(shops);
    m_shopMenu->setItems(shopNames(m_shops));
}

// The upper bound is inclusive because the menu has one entry more than m_shops. With three
// institutions, 3 picks the last one, while 4 and -1 are ignored and leave list and choice as they
// are.
void SubjectListForm::selectShop(int index)
{
    if (index < 0 || index > m_shops.size())
        return;
    m_shopIndex = index;
    reload();
}

// Takes no filter arguments: loadPage reads the search text and m_shopIndex itself, so a caller
// has to store its new state before calling this.
void SubjectListForm::reload()
{
    // The controller orders the new rows again by the column the user sorted.
    m_gridCtrl->buildGridData(true); // not awaited
}

void SubjectListForm::setUpGrid(FormGrid::Params &p)
{
    // The server's order: a sorted column sorts the loaded rows only.
    p.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
        return loadPage(page, size);
    };
    p.showSumFooter = true;
    // The row callbacks are held by the grid's parameters, so they go through a guarded pointer
    // that turns null when the form is destroyed, rather than through a bare this.
    const QPointer<SubjectListForm> self(this);
    p.onRowDoubleTapColumn = [self](const DataRowPtr &row, int, const DataColumnPtr &column) {
        if (self)
            self->openRow(row, column); // not awaited
    };
    // Passing no column makes openRow skip the ledger test, so the modify action leads to the
    // editor, whereas a double click on the amount leads to the ledger.
    p.onModifyRow = [self](const DataRowPtr &row, int) {
        if (self)
            self->openRow(row, nullptr); // not awaited
    };
    p.onDeleteRow = [self](const DataRowPtr &row) {
        if (self)
            self->deleteOne(row); // not awaited
    };
}

// Only locals are used after the wait, so no token from m_life is needed. Adding a use of a member
// there would call for one.
QCoro::Task<FormGridPage> SubjectListForm::loadPage(int page, int pageSize)
{
    SubjectModel::AccountArgs args;
    args.page = page;
    args.pageSize = pageSize;
    args.searchStr = searchText();
    // Turns the menu index back into an institution: index 0 sends 0 for all of them, index 2
    // sends the id of m_shops[1]. An institution without an id also sends 0.
    args.shopId = m_shopIndex > 0 && m_shopIndex <= m_shops.size() ? m_shops[m_shopIndex - 1].id.value_or(0) : 0;
    // A failed load was told by the client and gives an empty page.
    const QList<SubjectAccountData> list = co_await SubjectModel::loadAccountList(m_args.parCode, args);
    QList<Json> rows;
    rows.reserve(list.size());
    for (const SubjectAccountData &s : list)
        rows.append(s.toJson());
    co_return rows;
}

QCoro::Task<void> SubjectListForm::addSubject()
{
    const Alive alive = m_life.watch();
    SubjectInfoPage::Args args;
    args.parCode = m_args.parCode;
    args.continuous = true;
    // Subjects saved in a row before the editor was left are in the list either way.
    (void)co_await SubjectInfoPage::open(std::move(args));
    if (alive)
        reload();
}

// Row and column are taken by value so that the coroutine keeps its own shared pointers while it
// waits. The grid's callbacks pass references that may not last that long.
QCoro::Task<void> SubjectListForm::openRow(DataRowPtr row, DataColumnPtr column)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    if (column && column->field == kTotalField) {
        openLedger(row);
        co_return;
    }
    // The editor gets a subject rebuilt from the row's own values, which loadPage wrote with
    // toJson. A row that can't be read back ends the action without a message.
    Result<SubjectAccountData> subject = SubjectAccountData::fromJson(gridRowMap(*row));
    if (!subject)
        co_return;
    SubjectInfoPage::Args args;
    args.subject = std::move(*subject);
    args.parCode = m_args.parCode;
    const std::shared_ptr<SubjectItem> saved = co_await SubjectInfoPage::open(std::move(args));
    // An empty result means nothing was saved, so the rows, the scroll position and the sort
    // aren't disturbed by a needless reload.
    if (alive && saved)
        reload();
}

void SubjectListForm::openLedger(const DataRowPtr &row)
{
    const std::optional<qint64> shopId = gridRowInt(row, "shop_id");
    FinanceTotalData line;
    line.subjectName = gridRowText(row, "name");
    line.subjectCode = gridRowText(row, "code");
    bool ok = false;
    // A total that isn't a number is left unset in the line instead of being passed on as 0.
    const double total = gridRowValue(row, kTotalField).toDouble(&ok);
    if (ok)
        line.total = total;
    line.shopId = shopId;
    const QString name = gridRowText(row, "name");
    // Over all time, at the row's institution whatever the menu shows.
    FinanceDetailForm::openTab({line, std::nullopt, std::nullopt, shopId}, name);
}

QCoro::Task<void> SubjectListForm::deleteOne(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    // The code is read before the question is asked, together with the name shown in it, so the
    // subject deleted is the one the user agreed to, even if the grid loads new rows meanwhile.
    const QString code = gridRowText(row, "code");
    const bool yes =
        co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除【%s】"), {gridRowText(row, "name")}));
    if (!alive || !yes)
        co_return;
    // A refusal is the server's message in a tips dialog; the list stays as it is.
    const bool deleted = co_await SubjectModel::deleteSubject(code);
    if (alive && deleted)
        reload();
}
