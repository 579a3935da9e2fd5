#include "forms/bill/lines_bill_form.h"

#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/grid/form_grid.h"
#include "widgets/theme/theme.h"

LinesBillForm::LinesBillForm(BillFormArgs args, QWidget *parent) : BillFormState(std::move(args), parent) {}

LinesBillForm::~LinesBillForm()
{
    // The grid points at the base's controller.
    delete m_grid.data();
}

QCoro::Task<void> LinesBillForm::initData()
{
    if (args().nextBillList)
        billList() = *args().nextBillList;
    loadBillData(args().billId, args().typeId, LoadBillArgs::of(args())); // not awaited
    co_return;
}

// The head pickers of each form (partner, warehouse, staff, institution ...) are listed here.
QList<QWidget *> LinesBillForm::billHeaders() { return {}; }

// The footer widgets of each form (totals, discount, money, delivery ...) are listed here.
QList<QWidget *> LinesBillForm::billFooter() { return {}; }

QWidget *LinesBillForm::billBody()
{
    if (m_grid)
        return m_grid;
    FormGrid::Params p;
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(lineColumns());
    p.controller = &gridCtrl();
    p.saveConfigKey = gridConfigKey();
    p.pageSize = 0;
    p.actionColumns = {ActionColumn::number};
    p.showSumFooter = true;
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
    p.onPressed = [this] { save(bm().status); };
    auto *button = new ExButton(std::move(p));
    button->setObjectName(QStringLiteral("billSaveButton"));
    return {button};
}

QCoro::Task<void> LinesBillForm::save(qint64 targetStatus)
{
    // One save at a time: a second one would send the bill twice.
    if (m_saving)
        co_return;
    const Alive alive = this->alive();
    m_saving = true;
    const bool saved = co_await bm().saveBill(targetStatus);
    if (!alive)
        co_return;
    m_saving = false;
    if (!saved)
        co_return;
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
