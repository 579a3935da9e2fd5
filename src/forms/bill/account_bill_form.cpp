/*
 * Edits a bill whose lines are money accounts, each belonging to one institution, in a single grid
 * with pick buttons. Opening reads the accounts and institutions first and the bill after them;
 * the pickers and the balances on the lines use those two lists. Each filled row stands beside a
 * line in the bill's account item list, and the two are matched by institution id and account
 * code, so code that changes the pair or an amount must change both sides and then refresh the
 * sums. Pickers are coroutines that wait for a dialog and check that the form still exists before
 * touching it. Saving first submits the open cell, then refuses zero amounts, repeated accounts
 * and, for type 18, a sum other than zero.
 */
#include "forms/bill/account_bill_form.h"

#include "forms/bill/common/bill_action_button.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/shop_model.h"
#include "model/subject_model.h"
#include "print/print_bill_form.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_column_type.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr quint32 kOrangeRed = 0xFFFB7135;
constexpr quint32 kGreen = 0xFF59B21E;
constexpr int kPickGlyph = 59290; // more_horiz: open the picker window
constexpr int kPickSize = 22;
// One line of the account picker: its header and each account, so that the columns line up.
constexpr int kAccountLineWidth = 440;

// The same names serve as column fields, as keys for reading cells and as keys for updating rows,
// so a field may only be renamed here, together with the records that fill the grid.
const QString kShopName = QStringLiteral("shop_name");
const QString kName = QStringLiteral("name");
const QString kBalance = QStringLiteral("balance");
const QString kMoney = QStringLiteral("money");
const QString kNewBalance = QStringLiteral("new_balance");
const QString kComment = QStringLiteral("comment");
const QString kCode = QStringLiteral("code");
const QString kLinkId = QStringLiteral("link_id");

// A row without a cell of that name gives an invalid QVariant instead of failing, so callers can
// ask for a column that the bill type does not have. The cast is there because the lookup is
// called on a non-const row; nothing is changed through it.
QVariant cellValue(const DataRow &row, const QString &field)
{
    const DataCell *cell = const_cast<DataRow &>(row).cell(field);
    return cell ? cell->value() : QVariant();
}

// Invalid, null and empty text all count as blank, but a number zero does not: its text is "0".
bool isBlank(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

QString cellText(const DataRow &row, const QString &field)
{
    const QVariant v = cellValue(row, field);
    return isBlank(v) ? QString() : v.toString();
}

// Blank reads as 0, so the amount of an untouched row and an amount typed as 0 are the same to the
// callers.
double cellNumber(const DataRow &row, const QString &field)
{
    const QVariant v = cellValue(row, field);
    return isBlank(v) ? 0 : DataColumnTypeDouble::toDouble(v);
}

double valueNumber(const QVariant &v)
{
    return isBlank(v) ? 0 : DataColumnTypeDouble::toDouble(v);
}

// Keeps "no institution" apart from an id of 0: a blank cell gives nullopt, while a cell holding 0
// gives an id.
std::optional<qint64> rowLink(const DataRow &row)
{
    const QVariant v = cellValue(row, kLinkId);
    if (isBlank(v))
        return std::nullopt;
    return v.toLongLong();
}

// A row's (institution, account) pair; absent values are equal to each other.
std::pair<QString, QString> pairOf(const DataRow &row)
{
    const std::optional<qint64> link = rowLink(row);
    // For example, institution 5 with code 1001 gives {"5", "1001"}, and a fresh entry row gives
    // two empty strings, which is how keepEntryRow recognises it.
    return {link ? QString::number(*link) : QString(), cellText(row, kCode)};
}

// The reverse of rowLink: nullopt becomes an invalid value, which rowLink reads back as nullopt.
QVariant linkValue(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant();
}

DataColumnPtr column(const QString &title, const QString &field, DataColumnTypePtr type, double width)
{
    DataColumnPtr c = DataColumn::make(title, field, std::move(type));
    c->width = width;
    // The rows stay in the order they were added; keepEntryRow looks for the entry row only in the
    // last place.
    c->enableSorting = false;
    return c;
}

void showTips(const QString &message)
{
    TipsDialogArgs args;
    args.content = message;
    showTipsDialog(std::move(args)); // not awaited: the dialog closes by itself
}

} // namespace

// ---- the pick button of a cell ----------------------------------------------------------------

AccountPickButton::AccountPickButton(const DataRow *row, DataGridStateManager &grid, Params params)
    : m_row(row ? const_cast<DataRow *>(row)->weak_from_this() : std::weak_ptr<DataRow>()), m_params(std::move(params))
{
    setObjectName(QStringLiteral("accountPickHost"));
    setAttribute(Qt::WA_NoSystemBackground);
    ExIconButton::Params p;
    p.icon = kPickGlyph;
    p.iconSize = 16;
    p.padding = QMargins();
    p.iconPadding = QMargins();
    p.width = kPickSize;
    p.height = kPickSize;
    p.color = currentTheme().primary;
    p.tooltip = m_params.tooltip;
    p.onPressed = [this] {
        if (m_params.onPressed)
            m_params.onPressed(m_row);
    };
    m_button = new ExIconButton(std::move(p), this);
    m_button->setObjectName(QStringLiteral("accountPickButton"));
    m_button->setToolTip(m_params.tooltip);
    // Whether the bill may be edited can change while the cell exists, so the button asks again at
    // each change of the grid. With this as the context object, Qt drops the connection when the
    // widget is destroyed.
    QObject::connect(&grid, &DataGridStateManager::changed, this, [this] { refresh(); });
    refresh();
}

void AccountPickButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Shows the button only while the row lives and the condition, if one was given, holds. When it is
// hidden the whole widget lets the mouse through, so it does not block the cell beneath it; place
// must come last because it depends on the new visibility.
void AccountPickButton::refresh()
{
    const bool shown = !m_row.expired() && (!m_params.shown || m_params.shown());
    m_button->setVisible(shown);
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    place();
}

void AccountPickButton::place()
{
    // isVisibleTo asks whether the button would show once its host does. Plain isVisible would be
    // false until the host is on screen, and the button would be left without a position.
    if (!m_button->isVisibleTo(this)) {
        clearMask();
        return;
    }
    // The button shrinks to fit a small cell and otherwise sits 2 pixels from the trailing edge,
    // centred vertically. In a cell 120 wide and 30 high it lands at x = 120 - 22 - 2 = 96 and y =
    // (30 - 22) / 2 = 4; in a right-to-left layout x is 2.
    const QSize s = QSize(kPickSize, kPickSize).boundedTo(size());
    const bool ltr = layoutDirection() == Qt::LeftToRight;
    const int x = ltr ? width() - s.width() - 2 : 2;
    m_button->setGeometry(QRect(QPoint(x, (height() - s.height()) / 2), s));
    // The mask cuts the widget down to the button, so presses elsewhere in the cell reach the
    // grid.
    setMask(QRegion(m_button->geometry()));
}

// ---- the form -----------------------------------------------------------------------------------

AccountBillForm::AccountBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("AccountBillForm"));
}

AccountBillForm::~AccountBillForm()
{
    // The grid points at the base's controller.
    delete m_accountGrid.data();
}

QCoro::Task<void> AccountBillForm::initData()
{
    // The form can be closed during any of the waits below, so the flag is tested after each one
    // and before any member is used.
    const Alive alive = this->alive();
    // Only the first page of each list is known to the form; its pickers offer no more.
    QList<SubjectAccountData> accounts = co_await SubjectModel::loadAccountList(QStringLiteral("10"));
    if (!alive)
        co_return;
    m_accounts = std::move(accounts);
    if (args().nextBillList)
        billList() = *args().nextBillList;
    QList<ShopListData> shops = co_await ShopModel::loadList(1, 40);
    if (!alive)
        co_return;
    m_shops = std::move(shops);
    // The bill is loaded only after both lists, because lineRecords takes balances and institution
    // names from them. A failed load ends here and adds no entry row.
    const bool loaded = co_await loadBillData(args().billId, args().typeId, LoadBillArgs::of(args()));
    if (!alive || !loaded)
        co_return;
    // An institution that is not in the list leaves the line's name as it was loaded.
    for (const auto &line : bm().account().itemList)
        for (const ShopListData &shop : m_shops)
            if (line->linkId && shop.id && *shop.id == *line->linkId)
                line->shopName = shop.name;
    keepEntryRow();
    if (isVisible())
        redraw();
}

QList<QWidget *> AccountBillForm::billHeaders()
{
    return {new ComboShop(bm(), headProvider()), new ComboOwner(bm(), headProvider()),
            new BillCommentEditor(bm(), headProvider())};
}

// Type 17 gets a column for the new balance and its own title for the amount; type 18 has no such
// column, which is why onCellSubmitted tests for the cell before writing to it.
std::vector<DataColumnPtr> AccountBillForm::lineColumns() const
{
    const int n = BillMath::totalDecimals();
    const bool change = args().typeId == 17;
    std::vector<DataColumnPtr> cols;
    auto shop = column(tt(QStringLiteral("机构")), kShopName, DataColumnType::text(), 120);
    auto name = column(tt(QStringLiteral("账户名")), kName, DataColumnType::text(), 200);
    auto balance = column(tt(QStringLiteral("账户余额")), kBalance, DataColumnType::doubleType(n, true, false, false), 100);
    balance->readOnly = true;
    balance->showTotal = true;
    auto money = column(change ? tt(QStringLiteral("增减金额")) : tt(QStringLiteral("转账金额(负数转出)")), kMoney,
                        DataColumnType::doubleType(n, true, true, true), 190);
    money->showTotal = true;
    money->renderer = [](const DataColumnRendererContext &ctx) {
        // The renderer can be called without a cell and then shows zero. Only amounts above zero
        // are orange-red; zero and negative amounts are green.
        const double v = ctx.cell ? valueNumber(ctx.cell->value()) : 0;
        DataCellView view;
        view.text = roundToTotal(v, {.emptyZero = true, .sign = true});
        view.color = QColor::fromRgba(v > 0 ? kOrangeRed : kGreen);
        view.bold = true;
        return view;
    };
    cols = {shop, name, balance, money};
    if (change) {
        auto newBalance = column(tt(QStringLiteral("新余额")), kNewBalance, DataColumnType::doubleType(n, true, true, false), 120);
        newBalance->showTotal = true;
        cols.push_back(newBalance);
    }
    cols.push_back(column(tt(QStringLiteral("备注")), kComment, DataColumnType::text(), 200));
    // These two hidden columns carry the identity of the row. pairOf, rowLink and the code checks
    // read them, so dropping them would cut the rows off from their bill lines.
    for (const QString &field : {kCode, kLinkId}) {
        auto hidden = column(QString(), field, DataColumnType::text(), 200);
        if (field == kCode)
            hidden->title = tt(QStringLiteral("科目代码"));
        hidden->hide = true;
        hidden->sys = true;
        cols.push_back(hidden);
    }
    return cols;
}

QString AccountBillForm::gridConfigKey() const
{
    // Types 17 and 18 have different columns, so each keeps its own saved layout, for example
    // under account_bill_form_17.
    return QStringLiteral("account_bill_form_%1").arg(args().typeId);
}

// Although const, this writes to the lines through their shared pointers before turning them into
// records. Lines without an institution are left out, and an account missing from the list gets
// balance 0. With a balance of 100 and an amount of -30 the new balance becomes 70.
QList<Json> AccountBillForm::lineRecords() const
{
    // The lines are shared records: their balance and shop name follow the lists read at opening.
    QList<Json> rows;
    for (const auto &line : bm().account().itemList) {
        if (!line->linkId)
            continue;
        const SubjectAccountData *account = findAccount(line->linkId, line->code);
        line->balance = account ? account->total.value_or(0) : 0;
        line->newBalance = BillMath::roundTotal(line->balance + line->money);
        line->shopName.clear();
        for (const ShopListData &shop : m_shops)
            if (shop.id && *shop.id == *line->linkId)
                line->shopName = shop.name;
        rows.append(subjectItemToJson(*line));
    }
    return rows;
}

QWidget *AccountBillForm::billBody()
{
    // The grid is built once; later calls only switch its mode to suit the bill's status, so rows
    // and column setup survive a redraw.
    if (m_accountGrid) {
        m_accountGrid->setMode(editable() ? DataGridMode::Normal : DataGridMode::Select);
        return m_accountGrid;
    }
    m_moneyCols = std::make_shared<std::vector<DataColumnPtr>>(lineColumns());
    // The outer call fixes the tooltip and which picker to open; the function it returns builds
    // one button for each cell. The editable test runs whenever the button refreshes, not when it
    // is built.
    const auto pickButton = [this](const QString &tooltip, bool shop) {
        return [this, tooltip, shop](DataCell &cell, DataGridStateManager &grid) -> QWidget * {
            AccountPickButton::Params p;
            p.tooltip = tooltip;
            p.shown = [this] { return editable(); };
            p.onPressed = [this, shop](RowRef row) {
                if (shop)
                    pickShop(std::move(row)); // not awaited
                else
                    pickAccount(std::move(row)); // not awaited
            };
            return new AccountPickButton(cell.row(), grid, std::move(p));
        };
    };
    for (const DataColumnPtr &c : *m_moneyCols) {
        if (c->field == kShopName)
            c->additionalWidget = pickButton(tt(QStringLiteral("打开窗口，选择机构")), true);
        else if (c->field == kName)
            c->additionalWidget = pickButton(tt(QStringLiteral("打开窗口，选择账户")), false);
    }
    FormGrid::Params p;
    p.columns = m_moneyCols;
    p.controller = &gridCtrl();
    p.saveConfigKey = gridConfigKey();
    p.pageSize = 40;
    p.mode = editable() ? DataGridMode::Normal : DataGridMode::Select;
    p.actionColumns = {ActionColumn::number, ActionColumn::del};
    p.showSumFooter = true;
    p.padding = QMargins(10, 10, 10, 10);
    // Every line comes on the first page; later pages are empty.
    p.loadGridData = [this](int page, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
        co_return FormGridPage(page == 1 ? lineRecords() : QList<Json>());
    };
    // The records never include the empty entry row, so it has to be put back after each refill of
    // the grid.
    p.afterRefresh = [this] { keepEntryRow(); };
    p.onCellSubmitted = [this](const DataGridOnCellSubmittedEvent &event) { onCellSubmitted(event); };
    p.onDeleteRow = [this](const DataRowPtr &row) { onDeleteRow(row); };
    m_accountGrid = new FormGrid(std::move(p));
    m_accountGrid->setObjectName(QStringLiteral("accountBillGrid"));
    return m_accountGrid;
}

QList<QWidget *> AccountBillForm::billFooter()
{
    QList<QWidget *> footer;
    footer << attachWidget();
    footer << otherInfoWidget();
    // A part that does not apply to this bill may come back as null, and a null must not reach the
    // layout.
    footer.removeAll(nullptr);
    return footer;
}

QList<QWidget *> AccountBillForm::billButton()
{
    // A bill with status 0 offers save (0) and place (1); any other status offers only the return
    // to draft. Printing is offered in both cases.
    const qint64 type = bm().typeId;
    QList<QWidget *> buttons;
    buttons << billActionButton("billPrintButton", tt(QStringLiteral("打印")), false, [this] { printBill(); });
    if (editable()) {
        buttons << billActionButton("billSaveButton", BS::getActionName(type, 0), false, [this] { save(0); });
        const QString place = BS::getActionName(type, 1);
        buttons << billActionButton("billPlaceButton", place, true, [this, place] { placeBill(place); });
    } else {
        buttons << billActionButton("billRollbackButton", tt(QStringLiteral("改为草稿")), false,
                                [this] { rollbackToDraft(); });
    }
    return buttons;
}

QCoro::Task<void> AccountBillForm::placeBill(QString acName)
{
    const Alive alive = this->alive();
    co_await save(1, std::move(acName));
    // The buttons and the grid mode depend on the bill's status, which saving may have changed, so
    // the form is drawn again if it still exists.
    if (alive)
        redraw();
}

QCoro::Task<void> AccountBillForm::rollbackToDraft()
{
    const Alive alive = this->alive();
    co_await rollbackAfter(showConfirmDialog(rollbackQuestion()));
}

QCoro::Task<void> AccountBillForm::printBill()
{
    co_await FormRoutes::inst().to(new PrintBillForm(bm()), ToOptions{.maxWindow = true});
}

// ---- rows ---------------------------------------------------------------------------------------

void AccountBillForm::appendEmptyRow()
{
    // Does nothing on a bill that cannot be edited, or when a bill line without a code exists
    // already. It looks at the bill's lines and not at the grid, so callers check the rows
    // themselves first.
    if (!editable())
        return;
    for (const auto &line : bm().account().itemList)
        if (line->code.isEmpty())
            return;
    gridCtrl().appendEmptyRow({});
}

void AccountBillForm::keepEntryRow()
{
    const auto rows = gridCtrl().rows();
    // A last row with neither institution nor code is the entry row, and a second one would only
    // repeat it.
    if (!rows.empty() && pairOf(*rows.back()) == std::pair<QString, QString>())
        return;
    appendEmptyRow();
}

// Institution and code must both match; the same code may occur at several institutions. The
// pointer leads into m_accounts, so it must not be kept across a wait or a change of that list.
const SubjectAccountData *AccountBillForm::findAccount(std::optional<qint64> shopId, const QString &code) const
{
    for (const SubjectAccountData &a : m_accounts)
        if (a.code == code && a.shopId == shopId)
            return &a;
    return nullptr;
}

void AccountBillForm::refreshSums()
{
    // The account sum comes first, and the bill's total after it. The state manager may not exist
    // yet, hence the test before the grid is told to repaint its totals.
    bm().account().refreshMoney();
    bm().refreshTotal();
    if (gridCtrl().stateManager)
        gridCtrl().stateManager->notifyListeners();
}

// ---- pickers ------------------------------------------------------------------------------------

QCoro::Task<void> AccountBillForm::pickShop(RowRef ref)
{
    const Alive alive = this->alive();
    const std::optional<ShopListData> shop = co_await selectShop();
    // The row is locked only after the dialog has closed, so a row that vanished in the meantime
    // ends the pick without any change.
    RowPtr row = ref.lock();
    if (!alive || !shop || !row)
        co_return;
    setShop(*shop, row);
    // A row that already has an account keeps its code; setShop has moved it to the new
    // institution, so there is nothing more to ask.
    if (!cellText(*row, kCode).isEmpty())
        co_return;
    const std::optional<SubjectAccountData> account = co_await selectAccount(row);
    row = ref.lock();
    if (!alive || !account || !row)
        co_return;
    setAccount(*account, row);
}

QCoro::Task<void> AccountBillForm::pickAccount(RowRef ref)
{
    const Alive alive = this->alive();
    RowPtr row = ref.lock();
    if (!row)
        co_return;
    if (!rowLink(*row)) {
        // Gives up the strong reference during the dialog; holding it would keep a deleted row
        // alive and make the later lock succeed.
        row.reset();
        const std::optional<ShopListData> shop = co_await selectShop();
        row = ref.lock();
        if (!alive || !row)
            co_return;
        if (shop)
            setShop(*shop, row);
    }
    // Still no institution, because the dialog was dismissed or setShop refused the choice.
    // Without one there is no list of accounts to offer.
    if (!rowLink(*row))
        co_return;
    const std::optional<SubjectAccountData> account = co_await selectAccount(row);
    row = ref.lock();
    if (!alive || !account || !row)
        co_return;
    setAccount(*account, row);
}

QCoro::Task<std::optional<ShopListData>> AccountBillForm::selectShop()
{
    const Alive alive = this->alive();
    // Ends any cell editing before the dialog opens, so that no editor stays open behind it.
    if (gridCtrl().stateManager)
        gridCtrl().stateManager->editingState().setEditing(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("accountShopChoice"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(6);
    const ThemeData &theme = currentTheme();
    for (qsizetype i = 0; i < m_shops.size(); ++i) {
        ExButton::Params p;
        p.text = m_shops[i].name;
        p.style = TST::primaryBold();
        p.borderColor = theme.primary;
        p.height = 36;
        // The button's handler holds the dialog content weakly, and a press that arrives after the
        // content is gone does nothing.
        QPointer<QWidget> holder(content);
        p.onPressed = [holder, i] {
            if (holder)
                popDialog(holder, qint64(i));
        };
        auto *button = new ExButton(std::move(p));
        button->setObjectName(QStringLiteral("accountShopItem"));
        column->addWidget(button);
    }
    column->addStretch(1);
    ScaffoldDialogArgs args;
    args.title = tt(QStringLiteral("选择机构"));
    args.width = 400;
    const QVariant result = co_await showScaffoldDialog(content, args);
    if (!alive || !result.isValid())
        co_return std::nullopt;
    // The answer is a position in m_shops, and it is checked against the list as it stands now,
    // after the wait.
    const qint64 index = result.toLongLong();
    if (index < 0 || index >= m_shops.size())
        co_return std::nullopt;
    // A copy: co_return moves from what it is given, and the list must stay whole.
    std::optional<ShopListData> chosen = m_shops[index];
    co_return chosen;
}

QCoro::Task<std::optional<SubjectAccountData>> AccountBillForm::selectAccount(RowPtr row)
{
    const Alive alive = this->alive();
    if (gridCtrl().stateManager)
        gridCtrl().stateManager->editingState().setEditing(false);
    const std::optional<qint64> shopId = rowLink(*row);
    const QString shopName = cellText(*row, kShopName);
    row.reset();
    // Collects positions in m_accounts, not copies. If accounts 2 and 5 belong to the institution,
    // the second button answers 5, which can index the full list directly after the dialog.
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].shopId == shopId)
            shown << i;

    const ThemeData &theme = currentTheme();
    const auto line = [](const QString &a, const QString &b, const QString &c, const TextStyle &style) {
        auto *box = new QWidget;
        box->setFixedWidth(kAccountLineWidth);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(8, 0, 8, 0);
        QLabel *first = plainLabel(a, style.size, style.color, style.weight);
        QLabel *second = plainLabel(b, style.size, style.color, style.weight);
        QLabel *third = plainLabel(c, style.size, style.color, style.weight);
        third->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(first, 2);
        layout->addWidget(second, 3);
        layout->addWidget(third, 2);
        return box;
    };
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("accountChoice"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(6);
    const TextStyle headStyle = TST::primaryBold();
    column->addWidget(line(tt(QStringLiteral("机构")), tt(QStringLiteral("账户名称")), tt(QStringLiteral("账户余额")),
                           headStyle));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(4);
    QPointer<QWidget> holder(content);
    for (const qsizetype i : shown) {
        const SubjectAccountData &a = m_accounts[i];
        ExIconButton::Params p;
        p.text = line(a.shopName, a.name, roundToCurrency(a.total.value_or(0)), TextStyle{13, QFont::Normal, theme.page.text});
        p.width = kAccountLineWidth;
        p.height = 34;
        p.padding = QMargins();
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.onPressed = [holder, i] {
            if (holder)
                popDialog(holder, qint64(i));
        };
        auto *button = new ExIconButton(std::move(p));
        button->setObjectName(QStringLiteral("accountItem"));
        listLayout->addWidget(button);
    }
    listLayout->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    ScaffoldDialogArgs args;
    args.title = ttArgs(QStringLiteral("选择【%s】账户"), {shopName});
    args.width = 500;
    const QVariant result = co_await showScaffoldDialog(content, args);
    if (!alive || !result.isValid())
        co_return std::nullopt;
    const qint64 index = result.toLongLong();
    if (index < 0 || index >= m_accounts.size())
        co_return std::nullopt;
    // A copy: co_return moves from what it is given, and the list must stay whole.
    std::optional<SubjectAccountData> chosen = m_accounts[index];
    co_return chosen;
}

// Moves a row to another institution. A repeated pair stops it before anything changes; otherwise
// the row, its bill line and the balance are brought into step, in that order.
void AccountBillForm::setShop(const ShopListData &shop, const RowPtr &row)
{
    const QString code = cellText(*row, kCode);
    if (findRepeatAcnt(shop.id, code.isEmpty() ? std::nullopt : std::optional<QString>(code), row))
        return;
    // Has to be read before updateRow overwrites the cell, since the bill line can only be found
    // by its former pair. A row that had no institution was the entry row, so a new one is added
    // below.
    const std::optional<qint64> formerShop = rowLink(*row);
    if (!formerShop)
        appendEmptyRow();
    gridCtrl().updateRow({{kLinkId, linkValue(shop.id)}, {kShopName, shop.name}}, row);
    if (code.isEmpty()) {
        refreshSums();
        return;
    }
    // The line of the former pair follows the row: it is the new pair's line from now on, so the
    // bill keeps exactly what the rows show.
    SubjectItem *line = nullptr;
    if (formerShop != shop.id) {
        for (const auto &item : bm().account().itemList)
            if (item->code == code && item->linkId == formerShop)
                line = item.get();
        if (line) {
            line->linkId = shop.id;
            line->shopName = shop.name;
        }
    }
    const SubjectAccountData *account = findAccount(shop.id, code);
    if (account) {
        const double balance = account->total.value_or(0);
        QVariantMap values{{kBalance, balance}};
        // For type 17 the wanted new balance stays and the change is worked out again: with a new
        // balance of 500 and an institution where the account holds 300, the amount becomes 200.
        // For type 18 the amount stays as it was.
        if (bm().typeId == 17) {
            const double money = BillMath::roundTotal(cellNumber(*row, kNewBalance) - balance);
            values.insert(kMoney, money);
            if (line)
                line->money = money;
        }
        if (line) {
            line->balance = balance;
            line->newBalance = BillMath::roundTotal(balance + line->money);
        }
        gridCtrl().updateRow(values, row);
    }
    refreshSums();
}

// Puts an account on a row and starts it afresh: amount, new balance and remark are cleared, even
// if the same account is picked again, because the duplicate check skips the row itself.
void AccountBillForm::setAccount(const SubjectAccountData &account, const RowPtr &row)
{
    if (findRepeatAcnt(account.shopId, account.code, row))
        return;
    // Another account on the row: its former line goes with the row's values.
    const QString formerCode = cellText(*row, kCode);
    if (!formerCode.isEmpty()) {
        const std::optional<qint64> formerShop = rowLink(*row);
        // Must run while the row still holds its former pair. A line left behind here would stay
        // in the bill with no row to show or delete it.
        bm().account().itemList.removeIf([&](const std::shared_ptr<SubjectItem> &item) {
            return item->code == formerCode && item->linkId == formerShop;
        });
    }
    const double balance = account.total.value_or(0);
    gridCtrl().updateRow({{kCode, account.code},
                          {kName, account.name},
                          {kShopName, account.shopName},
                          {kLinkId, linkValue(account.shopId)},
                          {kBalance, balance},
                          {kMoney, 0.0},
                          {kNewBalance, 0.0},
                          {kComment, QString()}},
                         row);
    FormGridController &ctrl = gridCtrl();
    ctrl.setFocusCell(kName, row);
    if (ctrl.stateManager) {
        ctrl.stateManager->keyboardState().moveCurrentCell(DataMoveDirection::Right);
        ctrl.stateManager->editingState().setEditing(true);
    }
    SubjectItem *line = bm().account().findAddItem(account.code, 0, std::nullopt, account.shopId, std::nullopt,
                                                   account.name, account.shopName);
    line->balance = balance;
    refreshSums();
}

// Tells the user about a repeated account and returns true. With both an institution and a code it
// looks for that pair on every row except the given one; if either is absent it compares all rows
// with each other, as the check before saving does.
bool AccountBillForm::findRepeatAcnt(std::optional<qint64> shopId, std::optional<QString> code, RowPtr row)
{
    FormGridController &ctrl = gridCtrl();
    const std::vector<RowPtr> rows = ctrl.rows();
    if (shopId && code) {
        const std::pair<QString, QString> wanted{QString::number(*shopId), *code};
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == row || pairOf(*rows[i]) != wanted)
                continue;
            ctrl.setFocusCell(kName, rows[i]);
            showTips(ttArgs(QStringLiteral("本行选择的机构账户与前面【第%s行】存在重复的情况!不能添加"),
                            {QString::number(i + 1)}));
            return true;
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // Blank pairs are equal too, so two empty rows count as a repeat. With rows A, B, A the
        // scan stops at the first and third: the cursor goes to the third and the message names
        // row 1.
        const auto taken = pairOf(*rows[i]);
        for (size_t j = 0; j < rows.size(); ++j) {
            if (j == i || pairOf(*rows[j]) != taken)
                continue;
            ctrl.setFocusCell(kName, rows[j]);
            showTips(ttArgs(QStringLiteral("本行选择的机构账户与前面【第%s行】存在重复的情况，请删除后，再保存"),
                            {QString::number(i + 1)}));
            return true;
        }
    }
    return false;
}

// ---- editing ------------------------------------------------------------------------------------

void AccountBillForm::onCellSubmitted(const DataGridOnCellSubmittedEvent &event)
{
    if (!event.row || !event.column)
        return;
    const DataRow &row = *event.row;
    const QString code = cellText(row, kCode);
    const QString field = event.column->field;
    // A row without a code has no bill line to write to, and the other columns are not typed
    // amounts or remarks, so both cases are ignored.
    if (code.isEmpty() || (field != kMoney && field != kNewBalance && field != kComment))
        return;
    SubjectItem *line =
        bm().account().findAddItem(code, 0, std::nullopt, rowLink(row), std::nullopt, cellText(row, kName));
    const double balance = cellNumber(row, kBalance);
    // Amount and new balance determine each other through the balance. With a balance of 100, an
    // amount of -20 gives a new balance of 80, and a typed new balance of 130 gives an amount of
    // 30.
    if (field == kMoney) {
        line->money = valueNumber(event.value);
        line->newBalance = BillMath::roundTotal(balance + line->money);
        if (row.hasCell(kNewBalance))
            gridCtrl().updateRow({{kNewBalance, line->newBalance}}, event.row);
    } else if (field == kNewBalance) {
        const double typed = valueNumber(event.value);
        line->money = BillMath::roundTotal(typed - balance);
        line->newBalance = typed;
        gridCtrl().updateRow({{kMoney, line->money}}, event.row);
    } else {
        line->comment = isBlank(event.value) ? QString() : event.value.toString();
    }
    refreshSums();
}

// Removes the line from the bill and then the row from the grid. The entry row has no code and
// cannot be deleted, so there is still a place to add an account.
void AccountBillForm::onDeleteRow(const RowPtr &row)
{
    if (!row || !editable())
        return;
    const QString code = cellText(*row, kCode);
    if (code.isEmpty())
        return;
    const std::optional<qint64> link = rowLink(*row);
    bm().account().itemList.removeIf(
        [&](const std::shared_ptr<SubjectItem> &item) { return item->code == code && item->linkId == link; });
    gridCtrl().deleteRow({row});
    refreshSums();
}

// ---- saving -------------------------------------------------------------------------------------

QCoro::Task<bool> AccountBillForm::checkBeforeSave()
{
    FormGridController &ctrl = gridCtrl();
    // A value still being typed has not reached the bill line yet; submitting it first lets the
    // checks below see what the user sees.
    ctrl.forceCurrentCellSubmit();
    for (const RowPtr &row : ctrl.rows()) {
        // Rows without a code are passed over, or the entry row would block every save. The first
        // zero amount gets the cursor and stops the save.
        if (cellText(*row, kCode).isEmpty() || cellNumber(*row, kMoney) != 0)
            continue;
        ctrl.setFocusCell(kMoney, row);
        Toast::show(tt(QStringLiteral("金额不能为0，请输入或删除")));
        co_return false;
    }
    if (findRepeatAcnt())
        co_return false;
    if (bm().typeId == 18) {
        // The sum is rounded to the total decimals, so amounts that balance on paper balance here.
        bm().account().refreshMoney();
        const double sum = bm().account().sumMoney;
        if (sum != 0) {
            // A positive sum means more was moved in than out, so the message asks for an outgoing
            // account: amounts of 100 and -60 leave 40. A negative sum asks for an incoming one.
            showTips(ttArgs(QStringLiteral("转款单要求转入转出金额合计为零！请添加%s账户或金额。"),
                            {sum > 0 ? tt(QStringLiteral("转出")) : tt(QStringLiteral("转入"))}));
            co_return false;
        }
    }
    co_return true;
}
