/*
 * Backs a bill form that shows the bill's lines in one grid and saves them with one button. The
 * bill, the grid's controller and the head and footer providers come from the base, so the grid,
 * pickers and footer widgets built here work on the same state. Picker callbacks start coroutines
 * that nobody awaits: they change the bill first and redraw afterwards. Since the form may be
 * destroyed while one is suspended, each takes an alive token before its first co_await and tests
 * it before touching a member again.
 */
#include "forms/bill/lines_bill_form.h"

#include "entity/bill/bill_config_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "forms/bill/common/bill_footer_info_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "model/firm.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/grid/form_grid.h"
#include "widgets/theme/theme.h"

LinesBillForm::LinesBillForm(BillFormArgs args, QWidget *parent) : BillFormState(std::move(args), parent)
{
}

LinesBillForm::~LinesBillForm()
{
    // The grid points at the base's controller.
    delete m_grid.data();
}

QCoro::Task<void> LinesBillForm::initData()
{
    // Without a list in the arguments, the base's current one stays.
    if (args().nextBillList)
        billList() = *args().nextBillList;
    // This task finishes without waiting for the load, so its completion does not mean the bill's
    // data is there.
    loadBillData(args().billId, args().typeId, LoadBillArgs::of(args())); // not awaited
    co_return;
}

void LinesBillForm::retitleGrids()
{
    gridCtrl().retitleColumns(lineColumns());
}

QWidget *LinesBillForm::billBody()
{
    // A repeated call hands back the same grid; the QPointer turns null if the grid is destroyed
    // elsewhere, and then a new one is built. The pure virtual lineColumns() and gridConfigKey()
    // rule out a call from this class's constructor.
    if (m_grid)
        return m_grid;
    FormGrid::Params p;
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(lineColumns());
    p.controller = &gridCtrl();
    p.saveConfigKey = gridConfigKey();
    p.pageSize = 0;
    p.actionColumns = {ActionColumn::number};
    p.showSumFooter = true;
    // The page, search and sort arguments are ignored: every load returns all of lineRecords().
    p.loadGridData = [this](int, int, std::optional<QString>, std::optional<bool>) -> QCoro::Task<FormGridPage> {
        co_return FormGridPage(lineRecords());
    };
    m_grid = new FormGrid(std::move(p));
    m_grid->setObjectName(QStringLiteral("billLinesGrid"));
    return m_grid;
}

QList<QWidget *> LinesBillForm::billButton()
{
    const ThemeData &theme = currentTheme();
    ExButton::Params p;
    p.text = tt(QStringLiteral("保存"));
    p.style = TST::primaryBold().withColor(Qt::white);
    p.color = theme.primary;
    p.borderColor = theme.primary;
    p.width = 100;
    p.height = 36;
    // The status is read at the click, not when the button is built, so a plain save keeps the
    // status the bill has by then.
    p.onPressed = [this] { save(bm().status); };
    auto *button = new ExButton(std::move(p));
    button->setObjectName(QStringLiteral("billSaveButton"));
    return {button};
}

QCoro::Task<void> LinesBillForm::save(qint64 targetStatus, std::optional<QString> acName)
{
    // Taken before the checks: they wait for confirmations (and the goods bill for new goods to be
    // created), and a second click in between must neither check nor send again.
    if (m_saving)
        co_return;
    const Alive alive = this->alive();
    m_saving = true;
    const bool checked = co_await checkBeforeSave();
    if (!alive)
        co_return;
    // Failed checks short-circuit the sending: saved is false, and the flag is still released
    // below so the user can try again.
    const bool saved = checked && co_await bm().saveBill(targetStatus, std::move(acName));
    if (!alive)
        co_return;
    // Released before the after-save process, during which saving() is already false.
    m_saving = false;
    if (saved)
        co_await saveBillOkProcess(args().billId, args().onSavedBill);
}

std::vector<DataColumnPtr> LinesBillForm::moneyColumns()
{
    auto name = DataColumn::make(tt(QStringLiteral("名称")), QStringLiteral("name"), DataColumnType::text());
    name->width = 200;
    auto code = DataColumn::make(tt(QStringLiteral("编号")), QStringLiteral("code"), DataColumnType::text());
    code->width = 120;
    auto money = DataColumn::make(tt(QStringLiteral("金额")), QStringLiteral("money"), DataColumnType::doubleType(2));
    money->width = 120;
    money->showTotal = true;
    auto comment = DataColumn::make(tt(QStringLiteral("备注")), QStringLiteral("comment"), DataColumnType::text());
    comment->width = 200;
    return {name, code, money, comment};
}

bool LinesBillForm::configFlag(qint64 typeId, bool BillConfigData::*flag)
{
    // constFind adds no entry for an unknown type, which operator[] on a non-const map would do.
    const auto it = Firm::billConfigList.constFind(typeId);
    return it != Firm::billConfigList.constEnd() && (*it).*flag;
}

// Takes tp by value: the picker's reference may be gone once the coroutine suspends, while the
// copy lives in its frame.
QCoro::Task<void> LinesBillForm::applyPartner(TpData tp)
{
    if (tp.id == bm().customer.id)
        co_return;
    const Alive alive = this->alive();
    co_await bm().changeTp(std::move(tp));
    if (!alive)
        co_return;
    redrawHead();
    redrawFooter();
}

void LinesBillForm::applyWarehouse(const WhseData &whse, bool second)
{
    // The second warehouse is passed on without comparing ids; only the first skips an unchanged
    // choice.
    if (second) {
        bm().setWarehouseEx(whse);
        return;
    }
    if (whse.id == bm().warehouse().id)
        return;
    bm().setWarehouse(whse);
}

QCoro::Task<void> LinesBillForm::importLines(QList<BillImportData> records)
{
    const Alive alive = this->alive();
    co_await bm().importGoods(std::move(records));
    if (!alive)
        co_return;
    // Runs once the import is complete; the footer follows last, after the grid has been rebuilt.
    bm().refreshTotal();
    (void)co_await gridCtrl().buildGridData();
    if (!alive)
        co_return;
    footerProvider().refresh();
}

// The result is null when the switch is off, so callers must allow for that; otherwise each call
// creates a new widget.
QWidget *LinesBillForm::attachWidget()
{
    return configFlag(bm().typeId, &BillConfigData::showAttach) ? new BillAttachWidget(bm(), footerProvider())
                                                                : nullptr;
}

QWidget *LinesBillForm::otherInfoWidget()
{
    return configFlag(bm().typeId, &BillConfigData::showOther) ? new BillOtherInfoWidget(bm(), footerProvider())
                                                               : nullptr;
}

QWidget *LinesBillForm::partnerPicker(bool customer, bool import)
{
    TpChange onChange = [this](const TpData &tp) { applyPartner(tp); }; // not awaited
    // Stays default-constructed when import is false, and the picker gets it that way.
    BillImportCallback onImport;
    if (import)
        onImport = [this](const QList<BillImportData> &records) { importLines(records); }; // not awaited
    if (customer)
        return new ComboCustomer(bm(), headProvider(), std::move(onChange), std::move(onImport));
    return new ComboSupplier(bm(), headProvider(), std::move(onChange), std::move(onImport));
}
