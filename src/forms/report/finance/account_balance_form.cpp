/*
 * Lists the balance of each finance subject for a period and a shop, and opens the entries behind
 * an amount on a double click. m_start, m_end and m_shopIndex hold the choice: setPeriod and
 * chooseShop store it, rebuild the grid and then bring the toolbar in line. loadPage fetches all
 * subjects in one answer, and shownRows filters them by the search text and adds a heading row. A
 * double click passes through ledgerFor, which turns row and column into the range and title of
 * the detail tab.
 */
#include "forms/report/finance/account_balance_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "model/finance_model.h"
#include "model/firm.h"
#include "model/shop_model.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/menu_button.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/grid/data_grid/model/data_grid_events.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <array>

namespace {

const QString kCode = QStringLiteral("subject_code");
const QString kName = QStringLiteral("subject_name");
const QString kShopId = QStringLiteral("shop_id");
const QString kInit = QStringLiteral("init_total");
const QString kCurr = QStringLiteral("curr_total");
const QString kEnd = QStringLiteral("end_total");
const QString kYear = QStringLiteral("year_total");
// This is the code of the heading row that shownRows adds, and also the prefix by which isIndented
// finds the subjects below it.
const QString kMoneyParent = QStringLiteral("10");

constexpr int kSearchWidth = 160;
constexpr int kSearchHeight = 32;
constexpr int kDropGlyph = 58951;
constexpr int kAmountWidth = 120;

// These four fields are the columns that can open a ledger; code and name cannot.
bool isAmountField(const QString &field)
{
    return field == kInit || field == kCurr || field == kEnd || field == kYear;
}

} // namespace

AccountBalanceForm::AccountBalanceForm()
    : ListFormBase(Setup{.prefix = QStringLiteral("accountBalance"),
                         .gridKey = kGridKey,
                         .pageSize = kPageSize,
                         .actionColumns = {ActionColumn::number}}),
      m_start(TimeUtils::monthStart()), m_end(TimeUtils::monthEnd())
{
    setObjectName(QStringLiteral("AccountBalanceForm"));
    m_tabCols = columns();
    const QPointer<AccountBalanceForm> self(this);

    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = kModule});
    DateScopeCombo::Params period;
    period.start = m_start;
    period.end = m_end;
    period.type = TimeScopeType::scope;
    period.count = kPeriodCount;
    period.width = 300;
    // The combo reports its choice here, and setPeriod copies it into the members that loadPage
    // reads.
    period.onChange = [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
        if (self)
            self->setPeriod(std::move(start), std::move(end));
    };
    m_period = bar->add(new DateScopeCombo(std::move(period)), QStringLiteral("accountBalancePeriod"));

    // A new search text asks the server again, although the text itself is applied afterwards in
    // shownRows.
    addSearch({.width = kSearchWidth, .height = kSearchHeight, .hint = tt(QStringLiteral("请输入科目名称"))}, [self] {
        if (self)
            self->m_gridCtrl->buildGridData(true); // not awaited
    });

    bar->add(plainLabel(tt(QStringLiteral("机构")) + tt(QStringLiteral("：")), 14.2),
             QStringLiteral("accountBalanceShopLabel"));
    MenuButton::Params menu;
    // No shops are loaded yet, so the menu starts with the entry for all shops alone; loadShops
    // fills in the rest.
    menu.items = shopNames();
    menu.selectedIndex = 0;
    menu.icon = kDropGlyph;
    menu.iconSize = 14;
    menu.iconColor = currentTheme().primary;
    menu.style = ButtonInfoStyle::RTI;
    menu.menuTextStyle = TextStyle{14.2, QFont::Normal, currentTheme().components.textColor};
    menu.selectedTextStyle = TST::primary();
    menu.onSelected = [self](int index) {
        if (self)
            self->chooseShop(index);
    };
    m_shopMenu = bar->add(new MenuButton(std::move(menu)), QStringLiteral("accountBalanceShop"));

    addExportAndPrint(tt(QStringLiteral("科目余额表")));
}

AccountBalanceForm::~AccountBalanceForm() = default;

std::vector<DataColumnPtr> AccountBalanceForm::columns()
{
    using namespace ReportColumns;
    // Two decimals are used when the firm has no setting for them.
    const int decimals = int(Firm::cfg().decimalTotal.optional().value_or(2));
    // The code and the name sort on the server, the amounts in the grid.
    return {
        text(QStringLiteral("科目代码"), kCode, 70),
        text(QStringLiteral("科目名称"), kName, 140),
        decimal(QStringLiteral("期初余额"), kInit, decimals, kAmountWidth, true, false),
        decimal(QStringLiteral("本期发生额"), kCurr, decimals, kAmountWidth, true, false),
        decimal(QStringLiteral("期末余额"), kEnd, decimals, kAmountWidth, true, false),
        decimal(QStringLiteral("本年累计发生额"), kYear, decimals, kAmountWidth, true, false),
    };
}

bool AccountBalanceForm::isBandCode(const QString &code)
{
    // Codes are compared whole, so "10" is a band while "1001" is not.
    static const std::array<QString, 5> bands{kMoneyParent, QStringLiteral("6002"), QStringLiteral("6003"),
                                              QStringLiteral("6402"), QStringLiteral("6403")};
    return std::find(bands.begin(), bands.end(), code) != bands.end();
}

bool AccountBalanceForm::isIndented(const QString &code)
{
    // "1001" is indented by its prefix and "112201" by its length, while "1122" is not. "10" would
    // pass as well, but shownRows adds its heading row without asking.
    return code.size() >= 5 || code.startsWith(kMoneyParent);
}

QList<Json> AccountBalanceForm::shownRows(const QList<FinanceBalanceData> &records, const QString &search)
{
    const QString asked = search.trimmed();
    const QString askedUpper = asked.toUpper();
    QList<Json> rows;
    rows.reserve(records.size() + 1);
    // The heading is added before the search is applied, so it is present even when no subject
    // matches.
    FinanceBalanceData head;
    head.subjectCode = kMoneyParent;
    head.subjectName = tt(QStringLiteral("现金银行"));
    rows.append(head.toJson());
    for (const FinanceBalanceData &r : records) {
        // A row stays if the text occurs anywhere in its code or, regardless of case, in its name:
        // "10" finds both "1001" and "2210". Blank input keeps every row.
        if (!asked.isEmpty() && !r.subjectCode.contains(asked) && !r.subjectName.toUpper().contains(askedUpper))
            continue;
        if (isIndented(r.subjectCode)) {
            // The records are const, so the indentation goes on a copy. It becomes part of the
            // name in the grid row, and ledgerFor has to take it off again.
            FinanceBalanceData shown = r;
            shown.subjectName.prepend(kIndent);
            rows.append(shown.toJson());
        } else {
            rows.append(r.toJson());
        }
    }
    return rows;
}

QColor AccountBalanceForm::rowColor(const DataRowColorContext &context)
{
    const ThemeData &theme = currentTheme();
    // A missing row gets the ordinary card colour.
    if (context.row && isBandCode(gridRowText(context.row, kCode)))
        return theme.general.secondaryHeader;
    return theme.general.card;
}

qint64 AccountBalanceForm::shopId() const
{
    // Menu entry 0 stands for all shops and gives id 0, so shops are shifted by one: index 2 means
    // m_shops[1]. A shop without an id also gives 0.
    if (m_shopIndex <= 0 || m_shopIndex > m_shops.size())
        return 0;
    return m_shops[m_shopIndex - 1].id.value_or(0);
}

QStringList AccountBalanceForm::shopNames() const
{
    // The extra first entry is what shifts the menu by one against m_shops; shopId and chooseShop
    // count on it.
    QStringList names{tt(QStringLiteral("全部机构"))};
    for (const ShopListData &s : m_shops)
        names << s.name;
    return names;
}

void AccountBalanceForm::tabAdded()
{
    // This is read before the base call, so the shops are requested only if there was no grid on
    // entry.
    const bool first = !grid();
    ListFormBase::tabAdded();
    if (first)
        loadShops(); // not awaited
}

QCoro::Task<void> AccountBalanceForm::loadShops()
{
    const QPointer<AccountBalanceForm> self(this);
    QList<ShopListData> shops = co_await ShopModel::loadList();
    if (!self)
        co_return;
    m_shops = std::move(shops);
    // An index belongs to one particular list, so it goes back to all shops with the new one.
    // While m_shops is empty chooseShop accepts only 0, so rows loaded earlier still fit and the
    // grid is not rebuilt.
    m_shopIndex = 0;
    redraw();
}

void AccountBalanceForm::redraw()
{
    m_shopMenu->setItems(shopNames());
    m_period->setRange(m_start, m_end);
}

void AccountBalanceForm::setPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    // The members are set first because the loader started below reads them.
    m_start = std::move(start);
    m_end = std::move(end);
    m_gridCtrl->buildGridData(true); // not awaited
    redraw();
}

void AccountBalanceForm::chooseShop(int index)
{
    // The upper bound is inclusive because of the extra entry: with 3 shops the valid indexes are
    // 0 to 3.
    if (index < 0 || index > m_shops.size())
        return;
    m_shopIndex = index;
    m_gridCtrl->buildGridData(true); // not awaited
    redraw();
}

void AccountBalanceForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<AccountBalanceForm> self(this);
    p.showSumFooter = true;
    p.rowColorCallback = &AccountBalanceForm::rowColor;
    p.loadGridData = guardedLoader(this, &AccountBalanceForm::loadPage);
    p.onRowDoubleTapColumn = [self](const DataRowPtr &row, int, const DataColumnPtr &column) {
        // openLedger reads the column's field directly, so a missing column must stop here.
        if (self && row && column)
            self->openLedger(row, column);
    };
}

QCoro::Task<FormGridPage> AccountBalanceForm::loadPage(int page, std::optional<QString> sortField,
                                                       std::optional<bool> ascending)
{
    // The answer holds every subject at once: a further page has nothing more to show.
    if (page > 1)
        co_return FormGridPage(QList<Json>());
    const QPointer<AccountBalanceForm> self(this);
    // Taken before the wait: a change meanwhile asks again.
    const std::optional<QDateTime> start = m_start, end = m_end;
    const qint64 shop = shopId();
    // The end goes first and the start last. Both have the same type, so swapping them would still
    // compile.
    const QList<FinanceBalanceData> records =
        co_await FinanceModel::getFinanceBalance(end, ascending, std::move(sortField), shop, start);
    if (!self)
        co_return FormGridPage(QList<Json>());
    // The search text is read after the wait, so the rows follow what the box holds when the
    // answer arrives.
    co_return FormGridPage(shownRows(records, searchText()));
}

std::optional<AccountBalanceForm::Ledger> AccountBalanceForm::ledgerFor(const DataRowPtr &row,
                                                                        const QString &field) const
{
    const QString code = gridRowText(row, kCode);
    // Band rows and the code and name columns open nothing.
    if (isBandCode(code) || !isAmountField(field))
        return std::nullopt;
    FinanceDetailForm::Args args;
    // For a period from 1 May 00:00:00 the range ends on 30 April 23:59:59 and has no start.
    // Without m_start both ends stay open.
    if (field == kInit) {
        // Everything before the period; without a start there is no before.
        if (m_start)
            args.end = m_start->addSecs(-1);
    } else if (field == kYear) {
        args.start = TimeUtils::yearStart();
        args.end = TimeUtils::yearEnd();
    } else {
        args.start = m_start;
        args.end = m_end;
    }
    // The row's own shop wins over the menu's choice, which may be 0 for all shops.
    args.shopId = gridRowInt(row, kShopId).value_or(shopId());
    QString title;
    for (const DataColumnPtr &c : m_tabCols)
        if (c->field == field)
            title = c->title;
    // The indentation is the grid's, not the subject's.
    QString name = gridRowText(row, kName);
    // Only the added indentation is cut off, and only where it is really there, so the tab does
    // not show it.
    if (isIndented(code) && name.startsWith(kIndent))
        name = name.mid(kIndent.size());
    args.line.subjectCode = code;
    // The column title is joined to the subject, so "X" opened from the opening balance reads
    // "X（期初余额）" when untranslated. The plain name goes back separately as the tab's subject.
    args.line.subjectName = name + QStringLiteral("（") + title + QStringLiteral("）");
    args.line.total = gridRowValue(row, field).toDouble();
    args.line.shopId = args.shopId;
    return Ledger{std::move(args), name};
}

void AccountBalanceForm::openLedger(const DataRowPtr &row, const DataColumnPtr &column)
{
    std::optional<Ledger> ledger = ledgerFor(row, column->field);
    if (!ledger)
        return;
    FinanceDetailForm::openTab(std::move(ledger->args), ledger->subjectName);
}
