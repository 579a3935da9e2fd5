/*
 * Shows what came into and went out of the settlement accounts over a period, grouped by whichever
 * of the four switches are on. The constructor sets today as the period, seeds both menus with
 * their "all" entry and starts loading the real lists beside the grid. Menu choices and switches
 * change the form's state and then reload, and loadReportPage turns that state into one query. A
 * double click goes through openRow, which picks a bill, the account's ledger or a hint according
 * to the switches. The footer totals are asked for by period alone.
 */
#include "forms/report/finance/finance_cash_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/finance_model.h"
#include "model/firm.h"
#include "model/shop_model.h"
#include "model/subject_model.h"
#include "util/num_util.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/menu_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QPointer>

namespace {

// Neither bill_id nor shop_id has a column in this grid; both are read from the row's own record
// when a line is opened. The names must therefore match the keys that the records write in
// loadReportPage.
const QString kBillId = QStringLiteral("bill_id");
const QString kBillType = QStringLiteral("bill_type_id");
const QString kShopId = QStringLiteral("shop_id");
const QString kReceipt = QStringLiteral("receipt_total");
const QString kPay = QStringLiteral("pay_total");
constexpr double kTextSize = 13;
constexpr int kMenuGlyph = 58959;

// A number of the row; a missing or empty cell counts 0.
double rowNumber(const DataRowPtr &row, const QString &field)
{
    return gridRowValue(row, field).toDouble();
}

SubjectDataLs allAccounts()
{
    // Stands at index 0 of the account list. Its empty code is not sent: loadReportPage adds a
    // subject code only for an index above 0.
    SubjectDataLs all;
    all.code = QString();
    all.name = tt(QStringLiteral("全部"));
    return all;
}

ShopListData allShops()
{
    // Stands at index 0 of the institution list, where its id 0 is likewise left out of the query.
    ShopListData all;
    all.id = 0;
    all.name = tt(QStringLiteral("全部机构"));
    return all;
}

template <class T> QStringList namesOf(const QList<T> &list)
{
    // The names keep the order of the list, so the index a menu reports can be used directly as an
    // index into m_accounts or m_shops.
    QStringList names;
    names.reserve(list.size());
    for (const T &entry : list)
        names << entry.name;
    return names;
}

} // namespace

FinanceCashForm::FinanceCashForm()
    : ReportFormBase(ReportSetup{.grid = {.prefix = QStringLiteral("financeCash"), .gridKey = kGridKey},
                                 .filterKey = QString(),
                                 .totals = Totals::afterFirstPage},
                     std::make_shared<ReportModel>())
{
    setObjectName(QStringLiteral("financeCashForm"));
    filter().begDate = TimeUtils::dayStart();
    filter().endDate = TimeUtils::dayEnd();
    // Both lists need their first entry before the menus are built, since the addMenu calls below
    // read element 0 for the starting label.
    m_accounts = {allAccounts()};
    m_shops = {allShops()};
    m_tabCols = cashColumns();

    // The toolbar callbacks hold this guarded pointer instead of the bare form, so a callback that
    // runs after the form is gone finds null and does nothing.
    const QPointer<FinanceCashForm> self(this);
    addToolbar(ModuleTitleBar::Params{.id = kModule});
    addPeriodCombo({.count = 20, .type = TimeScopeType::scope, .width = 300});
    m_shopMenu = addMenu(QStringLiteral("financeCashShops"), m_shops[0].name, [self](int i) {
        if (self)
            self->chooseShop(i);
    });
    m_accountMenu = addMenu(QStringLiteral("financeCashAccounts"), m_accounts[0].name, [self](int i) {
        if (self)
            self->chooseAccount(i);
    });
    addSwitchBox(swShop, QStringLiteral("机构"));
    addSwitchBox(swAccount, QStringLiteral("账户"));
    addSwitchBox(swDate, QStringLiteral("日期"));
    addSwitchBox(swDetail, QStringLiteral("明细"));
    addReportExportAndPrint(tt(QStringLiteral("账户收支统计")));
    // Until the lists arrive each menu offers only its "all" entry, so the first rows are loaded
    // with no institution or account filter.
    loadLists(); // not awaited: the grid loads beside it
}

FinanceCashForm::~FinanceCashForm() = default;

// The columns start out hidden to match the defaults in Switches: date and detail are off, so
// bill_date and the five detail columns are hidden, while institution and account are on and stay
// visible. A changed default needs the same change here, because setSwitch alters visibility only
// when it is called.
std::vector<DataColumnPtr> FinanceCashForm::cashColumns()
{
    using namespace ReportColumns;
    const int decimals = int(Firm::cfg().decimalTotal);
    // Changes the column it is given and hands the same object back, so a column can be hidden
    // inside the push_back call.
    const auto hidden = [](DataColumnPtr c) {
        c->hide = true;
        return c;
    };
    std::vector<DataColumnPtr> cols;
    cols.push_back(text(QStringLiteral("机构"), QStringLiteral("shop_name"), 180));
    DataColumnPtr type = billTypeColumn({tt(QStringLiteral("类型")), kBillType, 110, 19, kTextSize});
    type->readOnly = true;
    type->trueSort = true;
    cols.push_back(hidden(std::move(type)));
    cols.push_back(hidden(text(QStringLiteral("日期"), QStringLiteral("bill_date"), 110)));
    cols.push_back(hidden(text(QStringLiteral("单据编号"), QStringLiteral("bill_code"), 110)));
    cols.push_back(hidden(text(QStringLiteral("往来单位"), QStringLiteral("tp_name"), 110)));
    cols.push_back(
        hidden(make(QStringLiteral("创建时间"), QStringLiteral("create_time"), DataColumnType::dateTime(), 110)));
    cols.push_back(hidden(text(QStringLiteral("备注"), QStringLiteral("comment"), 110)));
    cols.push_back(text(QStringLiteral("科目代码"), QStringLiteral("subject_code"), 70));
    cols.push_back(text(QStringLiteral("账户名称"), QStringLiteral("subject_name"), 120));
    cols.push_back(decimal(QStringLiteral("收入"), kReceipt, decimals, 100, true));
    cols.push_back(decimal(QStringLiteral("支出"), kPay, decimals, 100, true));
    cols.push_back(decimal(QStringLiteral("结余"), QStringLiteral("balance"), decimals, 120, true));
    return cols;
}

// These names must be spelled as in cashColumns, since setSwitch passes them to the grid to find
// the columns. The end marker switchCount owns no columns and gives an empty list.
QStringList FinanceCashForm::switchFields(Switch s)
{
    switch (s) {
    case swShop:
        return {QStringLiteral("shop_name")};
    case swAccount:
        return {QStringLiteral("subject_code"), QStringLiteral("subject_name")};
    case swDate:
        return {QStringLiteral("bill_date")};
    case swDetail:
        return {kBillType, QStringLiteral("bill_code"), QStringLiteral("tp_name"), QStringLiteral("create_time"),
                QStringLiteral("comment")};
    case switchCount:
        break;
    }
    return {};
}

// Builds a menu with a single entry, selected; redraw later replaces the entries with the loaded
// names. The chosen callback receives the index of the picked entry.
MenuButton *FinanceCashForm::addMenu(const QString &name, const QString &first, std::function<void(int)> chosen)
{
    MenuButton::Params p;
    p.items = {first};
    p.icon = kMenuGlyph;
    p.iconSize = 22;
    p.style = ButtonInfoStyle::RIT;
    p.selectedIndex = 0;
    p.showSelected = true;
    p.selectedTextStyle = TextStyle{kTextSize, QFont::Normal, currentTheme().components.textColor};
    p.menuTextStyle = TextStyle{kTextSize, QFont::Normal, Qt::white};
    // The value is read as alpha, red, green, blue: alpha 0xAA is 170 of 255, so the menu is black
    // at about two thirds opacity. fromRgba keeps that alpha, which the QColor constructor taking
    // a QRgb would drop.
    p.menuColor = QColor::fromRgba(0xAA000000);
    p.menuShape = CornerRadii::all(10);
    p.padding = QMargins(5, 5, 0, 5);
    p.iconPadding = QMargins(0, 0, 5, 0);
    p.onSelected = std::move(chosen);
    return toolbar()->add(new MenuButton(std::move(p)), name);
}

void FinanceCashForm::addSwitchBox(Switch s, const QString &label)
{
    // Indexed by Switch, so the order must follow the enum: swDate is 2 and takes
    // "financeCashGrpDate". A new switch needs its name at the same position.
    static const QString names[switchCount] = {
        QStringLiteral("financeCashGrpShop"), QStringLiteral("financeCashGrpSub"), QStringLiteral("financeCashGrpDate"),
        QStringLiteral("financeCashGrpDetail")};
    const QPointer<FinanceCashForm> self(this);
    ExCheckBox::Params box;
    box.title = plainLabel(tt(label), kTextSize, currentTheme().components.textColor);
    box.value = switchOn(s);
    box.onChanged = [self, s](bool on) {
        if (self)
            self->setSwitch(s, on);
    };
    m_boxes[s] = toolbar()->add(new ExCheckBox(std::move(box)), names[s]);
}

bool FinanceCashForm::switchOn(Switch s) const
{
    switch (s) {
    case swShop:
        return m_switches.shop;
    case swAccount:
        return m_switches.account;
    case swDate:
        return m_switches.date;
    case swDetail:
        return m_switches.detail;
    case switchCount:
        break;
    }
    return false;
}

QCoro::Task<void> FinanceCashForm::loadLists()
{
    // The watch is taken before the first wait. Closing the form during either request destroys
    // its members, so alive is checked after each co_await and before anything of the form is
    // touched.
    const Alive alive = m_life.watch();
    QList<SubjectDataLs> accounts = co_await SubjectModel::getSubjectList(kAccountParent);
    if (!alive)
        co_return;
    // The "all" entry goes back to the front, so index 0 keeps its meaning and a selection of 0
    // made before the load stays right. Loaded accounts start at index 1.
    accounts.prepend(allAccounts());
    m_accounts = std::move(accounts);
    QList<ShopListData> shops = co_await ShopModel::loadList();
    if (!alive)
        co_return;
    shops.prepend(allShops());
    m_shops = std::move(shops);
    // Set only after the second list is stored, and the redraw that follows puts both sets of
    // names into the menus.
    m_listsLoaded = true;
    redraw();
}

void FinanceCashForm::chooseShop(int index)
{
    if (index < 0 || index >= m_shops.size())
        return;
    // The index is stored before the reload because loadReportPage reads it to build the query.
    // Picking the current entry again still reloads the grid.
    m_shopIndex = index;
    reload();
    redraw();
}

void FinanceCashForm::chooseAccount(int index)
{
    if (index < 0 || index >= m_accounts.size())
        return;
    m_accountIndex = index;
    reload();
    redraw();
}

// Works the same for a click on the box and for a call from code. The state is written first, then
// the box and the columns follow, and the reload comes last so that its query groups by the new
// switches.
void FinanceCashForm::setSwitch(Switch s, bool on)
{
    switch (s) {
    case swShop:
        m_switches.shop = on;
        break;
    case swAccount:
        m_switches.account = on;
        break;
    case swDate:
        m_switches.date = on;
        break;
    case swDetail:
        m_switches.detail = on;
        break;
    // Leaving here keeps the end marker away from m_boxes, which has four elements, 0 to 3, while
    // switchCount is 4.
    case switchCount:
        return;
    }
    if (m_boxes[s])
        m_boxes[s]->setValue(on);
    // Turning the account switch off, for example, hides subject_code and subject_name together,
    // as the new rows are no longer grouped by account.
    for (const QString &field : switchFields(s))
        m_gridCtrl->showOrHideColumn(field, on);
    reload();
}

void FinanceCashForm::redraw()
{
    if (m_shopMenu)
        m_shopMenu->setItems(namesOf(m_shops));
    if (m_accountMenu)
        m_accountMenu->setItems(namesOf(m_accounts));
    for (int s = 0; s < switchCount; ++s)
        if (m_boxes[s])
            m_boxes[s]->setValue(switchOn(Switch(s)));
    ReportFormBase::redraw();
}

// The whole query is put together before the wait, and after it only local values are used. A menu
// or switch changed while the page is on its way thus cannot mix into this answer.
QCoro::Task<FormGridPage> FinanceCashForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                          std::optional<bool> ascending)
{
    FinanceModel::CashListQuery q;
    q.page = page;
    q.pageSize = pageSize;
    q.start = filter().begDate;
    q.end = filter().endDate;
    q.grpShop = m_switches.shop;
    q.grpSub = m_switches.account;
    q.grpDate = m_switches.date;
    q.grpDetail = m_switches.detail;
    if (m_shopIndex > 0 && m_shopIndex < m_shops.size())
        q.shopId = m_shops[m_shopIndex].id.value_or(0);
    // Without a sort field both sort settings stay at the query's defaults. A field that comes
    // without a direction is sorted ascending.
    if (sortField) {
        q.sortKey = std::move(sortField);
        q.sortAsc = ascending.value_or(true);
    }
    if (m_accountIndex > 0 && m_accountIndex < m_accounts.size())
        q.subjectCode = m_accounts[m_accountIndex].code;
    const QList<CashListData> records = co_await FinanceModel::getCashList(std::move(q));
    QList<Json> rows;
    rows.reserve(records.size());
    for (const CashListData &r : records)
        rows << r.toJson();
    co_return FormGridPage(std::move(rows));
}

QCoro::Task<Json> FinanceCashForm::loadTotals()
{
    // The period's totals over every institution and account, whatever is chosen.
    co_return co_await FinanceModel::getCashListSum(filter().endDate, filter().begDate);
}

// Detail is tested before account, because account is on by default and would otherwise hide the
// bills: with both on, a line opens its bill. With neither on there is no single account to show,
// so only the hint appears. A missing column is accepted; a missing row or the row number cell
// does nothing.
void FinanceCashForm::openRow(const DataRowPtr &row, const DataColumnPtr &column)
{
    if (!row || (column && column->field == FormGridController::rowNumberField))
        return;
    if (m_switches.detail) {
        openBill(row);
        return;
    }
    if (m_switches.account) {
        openLedger(row);
        return;
    }
    uiToast(tt(QStringLiteral("请在顶部勾选账户后，再查看明细账")));
}

void FinanceCashForm::openBill(const DataRowPtr &row)
{
    // Every line with a bill, in grid order, repeats kept, so that the bill form steps through them.
    ReportDrill::openRowBill(*m_gridCtrl, row, kBillId, kBillType);
}

void FinanceCashForm::openLedger(const DataRowPtr &row)
{
    const double receipt = rowNumber(row, kReceipt);
    const double pay = rowNumber(row, kPay);
    // A line without movement opens nothing. Both sides must be 0, not their difference: 100 in
    // and 100 out still opens a ledger, with an amount of 0.
    if (receipt == 0 && pay == 0)
        return;
    const std::optional<qint64> rowShop = gridRowInt(row, kShopId);
    std::optional<QDateTime> start = filter().begDate;
    std::optional<QDateTime> end = filter().endDate;
    // When lines are split by day the ledger covers the row's day only: in a period from the 1st
    // to the 31st, the line of the 12th opens from the start to the end of the 12th.
    if (m_switches.date) {
        // A day that does not read keeps the form's period.
        const Result<std::optional<QDateTime>> day = strToDate(gridRowText(row, QStringLiteral("bill_date")));
        if (day.ok() && day.value()) {
            start = TimeUtils::dayStart(*day.value());
            end = TimeUtils::dayEnd(*day.value());
        }
    }
    FinanceTotalData line;
    line.subjectName = gridRowText(row, QStringLiteral("subject_name"));
    line.subjectCode = gridRowText(row, QStringLiteral("subject_code"));
    // The amount the ledger shows in its header, negative when more went out than came in: 500 in
    // and 120 out gives 380. If NumUtil reports an error, the plain difference of the doubles is
    // used.
    line.total = NumUtil::subtract(receipt, pay).valueOr(receipt - pay);
    line.shopId = rowShop;
    // Copied before line is moved into args, since the tab title still needs it afterwards. The
    // optional can be read directly because it was filled a few lines above.
    const QString name = *line.subjectName;
    FinanceDetailForm::Args args{
        .line = std::move(line), .start = start, .end = end, .shopId = m_switches.shop ? rowShop : std::nullopt};
    FinanceDetailForm::openTab(std::move(args), name);
}
