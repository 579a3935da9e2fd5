/*
 * Drives a two-panel receipt or payment bill: money lines per account on the left, the partner's
 * open bills to write off on the right. The bill model holds the data; both grids load JSON copies
 * of it, and edits go back to the model, matched by account code or bill id. After a change to the
 * write-offs, balances are recomputed, then calcWriteTotal sums them and notifies m_totals, which
 * redraws the right panel's header. Status 0 makes the form editable, and applyMode carries that
 * into the grids after loading and after building. Coroutines take an alive token before waiting
 * and test it before touching the form again.
 */
#include "forms/bill/money_bill_form.h"

#include "entity/bill/bill_config_entity.h"
#include "forms/bill/common/bill_action_button.h"
#include "forms/bill/common/bill_footer_info_widgets.h"
#include "forms/bill/common/bill_footer_money_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "model/subject_model.h"
#include "pages/base/subject/subject_info_page.h"
#include "print/print_bill_form.h"
#include "util/json_variant.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/form_grid.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/mouse/mouse_resize_widget.h"
#include "widgets/route/routes.h"
#include "widgets/text/marker_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kTickedGlyph = 0xE61A;
constexpr int kUntickedGlyph = 0xE638;
constexpr double kTickSize = 22;
constexpr int kCaptionHeight = 40;
constexpr int kHeaderButtonHeight = 26;
constexpr double kMinMoneyPanel = 200;
// What the write-off side keeps at least, taken from the body's width.
constexpr double kWriteOffRoom = 560;
const QString kAccountParent = QStringLiteral("10");

// These keys tie together column fields, cell reads, updateRow maps and the JSON built from the
// model. They must be spelled alike in all of those places: a cell that isn't found reads as an
// empty value and raises no error.
const QString kCode = QStringLiteral("code");
const QString kMoney = QStringLiteral("money");
const QString kComment = QStringLiteral("comment");
const QString kIsSelect = QStringLiteral("is_select");
const QString kId = QStringLiteral("id");
const QString kTypeId = QStringLiteral("type_id");
const QString kWriteMoney = QStringLiteral("write_money");
const QString kUnTotal = QStringLiteral("un_total");
const QString kSelect = QStringLiteral("select");

// Gives an invalid QVariant when the row has no cell for the field, which the typed readers below
// turn into 0, an empty string or false.
QVariant cellValue(DataRow &row, const QString &field)
{
    const DataCell *cell = row.cell(field);
    return cell ? cell->value() : QVariant();
}

// A missing or null cell reads as 0, so callers can't tell it from a stored 0.
qint64 cellInt(DataRow &row, const QString &field)
{
    const QVariant v = cellValue(row, field);
    return v.isValid() && !v.isNull() ? DataColumnTypeInt::toInt(v) : 0;
}

QString cellText(DataRow &row, const QString &field)
{
    const QVariant v = cellValue(row, field);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// An empty mark counts as not ticked.
bool cellFlag(DataRow &row, const QString &field)
{
    const QVariant v = cellValue(row, field);
    return v.isValid() && !v.isNull() && v.toBool();
}

// The outstanding amount of an open bill, in exact decimals: the balance shown beside a typed
// amount must not carry the binary error of its doubles.
double outstanding(const TpAcntBillData &bill)
{
    // With doubles, 0.3 - 0.1 gives 0.19999999999999998, while the decimal route gives 0.2. The
    // plain double subtraction is just the fallback when the decimal one yields no value.
    return NumUtil::subtract(bill.finalTotal, bill.cashMoney).valueOr(bill.finalTotal - bill.cashMoney);
}

// What stays open after this bill's write-off. With a final total of 100, 30 already paid and 50
// written off now, 70 is outstanding and the balance is 20. Writing off 90 gives -20, so the
// result can be negative.
double balanceOf(const TpAcntBillData &bill)
{
    const double need = outstanding(bill);
    return NumUtil::subtract(need, bill.writeMoney).valueOr(need - bill.writeMoney);
}

// The record for one row of the write-off grid. need_total is computed and added here because its
// column shows a derived amount, not the bill's final total.
Json writeOffJson(const TpAcntBillData &bill)
{
    Json json = bill.toJson();
    json["need_total"] = outstanding(bill);
    return json;
}

// Turns a record into the field-to-value map that updateRow takes, so that a whole row can be
// refreshed from its model item at once.
QVariantMap rowValues(const Json &json)
{
    QVariantMap values;
    for (auto it = json.begin(); it != json.end(); ++it)
        values.insert(QString::fromStdString(it.key()), jsonVariant(it.value()));
    return values;
}

void drawGlyph(QPainter &p, const QRectF &box, int glyph, double size, const QColor &color)
{
    // Font and pen are changed on the grid's own painter, so its state is saved and put back;
    // otherwise later cells would be drawn with the icon font.
    p.save();
    p.setFont(IconFont::font(size));
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, IconFont::glyph(glyph));
    p.restore();
}

DataCellView tickView(bool ticked)
{
    DataCellView view;
    // The tick state is captured by value and stays fixed for this view, while the theme is read
    // at paint time, so a repaint after a theme change uses the new colours.
    view.paint = [ticked](QPainter &p, const QRectF &box) {
        drawGlyph(p, box, ticked ? kTickedGlyph : kUntickedGlyph, kTickSize,
                  ticked ? currentTheme().primary : currentTheme().dialog.grey);
    };
    return view;
}

// Columns are read-only unless the caller says otherwise. In this form money, comment and
// write_money pass false and can be typed into.
DataColumnPtr column(const QString &title, const QString &field, DataColumnTypePtr type, double width,
                     bool readOnly = true)
{
    DataColumnPtr c = DataColumn::make(title, field, std::move(type));
    c->width = width;
    c->readOnly = readOnly;
    return c;
}

// A column drawn as a tick box: tapped, never typed into.
DataColumnPtr tickColumn(const QString &title, const QString &field)
{
    DataColumnPtr c = column(title, field, DataColumnType::dynamic(), 45);
    c->enableEditingMode = false;
    c->enableSorting = false;
    c->enableFilterMenuItem = false;
    c->titleTextAlign = DataColumnTextAlign::Center;
    c->cellPadding = QMarginsF(0, 0, 0, 0);
    // The field name is captured by value because the renderer outlives the call that the
    // reference belongs to. A context without a row draws an unticked box.
    c->renderer = [field](const DataColumnRendererContext &ctx) {
        return tickView(ctx.row && cellFlag(*ctx.row, field));
    };
    return c;
}

// A bill's date as the end of its day, else now.
QDateTime billMoment(const std::optional<QString> &date)
{
    // A missing or empty date falls back to the current moment, so an undated bill never pulls the
    // default range into the past.
    if (!date || date->isEmpty())
        return TimeUtils::now();
    const QString text = *date + QStringLiteral(" 23:59:59");
    QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    if (moment.isValid())
        return moment;
    // Second attempt, with the application's own date-time format, for text the ISO parser
    // rejects. If that fails too, the bill is treated as dated now.
    const Result<QDateTime> parsed = parseDate(text, TimeUtils::dateTimeFormat());
    return parsed.ok() && parsed.value().isValid() ? parsed.value() : TimeUtils::now();
}

} // namespace

MoneyBillForm::MoneyBillForm(BillFormArgs args, QWidget *parent)
    : LinesBillForm(std::move(args), parent), m_totals(new WriteTotalProvider(this))
{
    setObjectName(QStringLiteral("MoneyBillForm"));
    // A provisional range of the last 365 days, shown until calcWriteTotal derives one from the
    // loaded bills.
    m_defaultEnd = TimeUtils::now();
    m_defaultStart = m_defaultEnd.addDays(-365);
}

// Runs before the base class and its members are destroyed, so the controllers still exist while
// the grids go. If the body was never built, the pointer is null and delete does nothing.
MoneyBillForm::~MoneyBillForm()
{
    // The grids point at the base's controllers and at this form.
    delete m_body.data();
}

// The translated word for receiving or paying, chosen by bill type. It is put into the money
// column's title and into the prompts about a missing amount.
QString MoneyBillForm::cashTypeName() const
{
    return BT::isReceivingBill(args().typeId) ? tt(QStringLiteral("收款")) : tt(QStringLiteral("付款"));
}

// The single test for whether the bill can be edited. Tick boxes, typed write-offs, the allocate
// button and the grid mode all depend on it, so a new editing handler should check it as well.
bool MoneyBillForm::draft() const
{
    return bm().status == 0;
}

// --- columns and records ---------------------------------------------------------------------

std::vector<DataColumnPtr> MoneyBillForm::lineColumns() const
{
    const int decimals = BillMath::totalDecimals();
    DataColumnPtr picture =
        column(tt(QStringLiteral("图")), QStringLiteral("money_picture"), DataColumnType::dynamic(), 40);
    picture->titleTextAlign = DataColumnTextAlign::Center;
    picture->enableEditingMode = false;
    picture->enableSorting = false;
    picture->cellPadding = QMarginsF(0, 0, 0, 0);
    // The icon is looked up from the row's account code, not from this column's own field. Without
    // a row the lookup gets an empty code. The icon is captured by value, so painting doesn't need
    // the row any more.
    picture->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        const SubjectIcon icon = SubjectModel::icon(ctx.row ? cellText(*ctx.row, kCode) : QString());
        view.paint = [icon](QPainter &p, const QRectF &box) {
            drawGlyph(p, box, int(icon.glyph), icon.size, QColor::fromRgb(icon.color));
        };
        return view;
    };
    DataColumnPtr money = column(cashTypeName() + QLatin1Char(' ') + tt(QStringLiteral("金额")), kMoney,
                                 DataColumnType::doubleType(decimals, true, true), 100, false);
    money->showTotal = true;
    return {picture, column(tt(QStringLiteral("结算账户")), QStringLiteral("name"), DataColumnType::text(), 120), money,
            column(tt(QStringLiteral("备注")), kComment, DataColumnType::text(), 100, false),
            tickColumn(tt(QStringLiteral("填充")), kIsSelect)};
}

// Column settings are stored per bill type. Type 13 gives "money_bill_form_113" here and
// "money_bill_form_213" for the write-off grid; the 1 or 2 before the type keeps the two grids
// apart.
QString MoneyBillForm::gridConfigKey() const
{
    return QStringLiteral("money_bill_form_1%1").arg(args().typeId);
}

// Builds fresh JSON from the model on each call. The rows are copies, so an edit in the grid
// reaches the model only through onMoneyChanged or onMoneyTap.
QList<Json> MoneyBillForm::lineRecords() const
{
    QList<Json> rows;
    for (const auto &item : bm().cash().itemList)
        rows.append(subjectItemToJson(*item));
    return rows;
}

void MoneyBillForm::retitleGrids()
{
    LinesBillForm::retitleGrids();
    // The columns are built anew so that their titles go through tt again and come out in the
    // current language.
    gridCtrl2().retitleColumns(writeOffColumns());
}

std::vector<DataColumnPtr> MoneyBillForm::writeOffColumns()
{
    const int decimals = BillMath::totalDecimals();
    DataColumnPtr type = billTypeColumn({.title = tt(QStringLiteral("类型")), .field = kTypeId, .width = 100});
    DataColumnPtr settle = column(tt(QStringLiteral("结算")), QStringLiteral("settle"), DataColumnType::text(), 110);
    // The stored number is replaced by a word: 0, 1 and 2 have texts, and a null or any other
    // value leaves the cell blank.
    settle->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        const QVariant v = ctx.row ? cellValue(*ctx.row, QStringLiteral("settle")) : QVariant();
        if (v.isValid() && !v.isNull()) {
            switch (DataColumnTypeInt::toInt(v)) {
            case 0:
                view.text = tt(QStringLiteral("未结算"));
                break;
            case 1:
                view.text = tt(QStringLiteral("部分付款"));
                break;
            case 2:
                view.text = tt(QStringLiteral("已结清"));
                break;
            default:
                break;
            }
        }
        return view;
    };
    // Reads the need_total value that writeOffJson adds to the record; without that step the
    // column and its sum would have nothing to show.
    DataColumnPtr need =
        column(tt(QStringLiteral("待核销")), QStringLiteral("need_total"), DataColumnType::doubleType(decimals), 80);
    need->showTotal = true;
    DataColumnPtr write = column(tt(QStringLiteral("本次核销")), kWriteMoney,
                                 DataColumnType::doubleType(decimals, true, true), 80, false);
    write->showTotal = true;
    DataColumnPtr select = tickColumn(QString(), kSelect);
    select->enableColumnDrag = false;
    select->enableDropToResize = false;
    // May be called again whenever the grid rebuilds its title row, so the icon is taken from
    // m_selectAll to keep the state. The newest button is remembered because toggleSelectAll and
    // autoAllocate change its icon directly.
    select->titleWidget = [this](DataColumn &) -> QWidget * {
        ExIconButton::Params p;
        p.icon = m_selectAll ? kTickedGlyph : kUntickedGlyph;
        p.iconSize = kTickSize;
        p.iconColor = m_selectAll ? currentTheme().primary : currentTheme().dialog.grey;
        // The title row is low: the glyph alone, without the face's margins.
        p.padding = QMargins();
        p.iconPadding = QMargins();
        p.onPressed = [this] { toggleSelectAll(); };
        auto *button = new ExIconButton(std::move(p));
        button->setObjectName(QStringLiteral("writeOffSelectAll"));
        m_selectAllButton = button;
        return button;
    };
    return {column(tt(QStringLiteral("机构")), QStringLiteral("shop_name"), DataColumnType::text(), 50),
            type,
            column(tt(QStringLiteral("编号")), kCode, DataColumnType::text(), 110),
            column(tt(QStringLiteral("业务日期")), QStringLiteral("date"), DataColumnType::date(), 80),
            settle,
            need,
            write,
            column(tt(QStringLiteral("余额")), kUnTotal, DataColumnType::doubleType(decimals), 80),
            select};
}

// --- loading -----------------------------------------------------------------------------------

QCoro::Task<bool> MoneyBillForm::loadBillData(std::optional<qint64> billId, qint64 typeId, LoadBillArgs extra)
{
    // Taken before the first wait, since the form may be closed while the bill loads. After the
    // wait, no member may be touched until this has been tested.
    const Alive alive = this->alive();
    // Only the partner preset applies to a money bill.
    LoadBillArgs own;
    own.tpId = extra.tpId;
    const bool loaded = co_await LinesBillForm::loadBillData(billId, typeId, std::move(own));
    if (!alive)
        co_return false;
    if (loaded) {
        // Read after loading, because the status belongs to the bill just loaded. Tick boxes and
        // the balance column serve editing, so they are hidden on a bill that is no longer a
        // draft.
        const bool editable = draft();
        gridCtrl2().showOrHideColumn(kSelect, editable);
        gridCtrl2().showOrHideColumn(kUnTotal, editable);
        gridCtrl().showOrHideColumn(kIsSelect, editable);
        applyMode();
    }
    // Also runs when loading failed, so the header and default range match whatever the model
    // holds now.
    calcWriteTotal();
    co_return loaded;
}

// Called from both loadBillData and billBody, since either can come first. Grids that don't exist
// yet are skipped here and get their mode when the body is built.
void MoneyBillForm::applyMode()
{
    const DataGridMode mode = draft() ? DataGridMode::Normal : DataGridMode::Select;
    if (m_moneyGrid)
        m_moneyGrid->setMode(mode);
    if (m_writeOffGrid)
        m_writeOffGrid->setMode(mode);
}

void MoneyBillForm::dispose()
{
    bm().clearCache();
}

// --- head and footer ---------------------------------------------------------------------------

QList<QWidget *> MoneyBillForm::billHeaders()
{
    QList<QWidget *> heads;
    TpChange onChange = [this](const TpData &tp) { changePartner(tp); }; // not awaited
    // Type 13 picks a supplier and the other types a customer. Both combos report through the same
    // callback, so changePartner serves either kind.
    if (bm().typeId == 13)
        heads << new ComboSupplier(bm(), headProvider(), std::move(onChange));
    else
        heads << new ComboCustomer(bm(), headProvider(), std::move(onChange));
    heads << new ComboOwner(bm(), headProvider()) << new ComboShop(bm(), headProvider())
          << new BillCommentEditor(bm(), headProvider());
    return heads;
}

QList<QWidget *> MoneyBillForm::billFooter()
{
    QList<QWidget *> footer;
    const qint64 type = bm().typeId;
    footer << attachWidget();
    if (configFlag(type, &BillConfigData::showDiscount))
        footer << new BillPreferentialWidget(bm());
    if (configFlag(type, &BillConfigData::showOther))
        footer << new BillInvoiceWidget(bm(), footerProvider());
    footer << otherInfoWidget();
    // Drops any null entry from the list, so the caller can lay out the result without checking
    // each widget.
    footer.removeAll(nullptr);
    return footer;
}

// The set of buttons follows the bill's state. A new bill (id 0) gets print, save as draft and
// place. A saved draft that was opened by id also gets delete. A placed bill gets print and
// rollback. The rollback test is the exact opposite of the draft-button test, so those two buttons
// never appear together.
QList<QWidget *> MoneyBillForm::billButton()
{
    const qint64 type = bm().typeId;
    QList<QWidget *> buttons;
    buttons << billActionButton("billPrintButton", tt(QStringLiteral("打印")), false, [this] { printBill(); });
    if (args().billId && draft())
        buttons << billActionButton("billDeleteButton", tt(QStringLiteral("删除单据")), false,
                                [this] { deleteSavedBill(); });
    if (bm().id == 0 || draft())
        buttons << billActionButton("billDraftButton", BS::getActionName(type, 0), false, [this] { saveMoneyBill(0); });
    if (bm().id != 0 && !draft()) {
        buttons << billActionButton("billRollbackButton", tt(QStringLiteral("改为草稿")), false,
                                [this] { rollbackToDraft(); });
    } else {
        const QString place = BS::getActionName(type, 1);
        // The caption is captured and passed along as the action name, so the save uses the same
        // wording as the button the user pressed.
        buttons << billActionButton("billPlaceButton", place, true, [this, place] { saveMoneyBill(1, place); });
    }
    return buttons;
}

// --- body --------------------------------------------------------------------------------------

QWidget *MoneyBillForm::billBody()
{
    // The body is built once and handed out again on later calls. Building it twice would attach
    // second grids to the same two controllers.
    if (m_body)
        return m_body;
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("moneyBillBody"));
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildMoneyPanel());
    MouseResizeWidget::Params handle;
    handle.onPanUpdate = [this](QPointF, QPointF delta) { resizeMoneyPanel(delta.x()); };
    auto *resize = new MouseResizeWidget(std::move(handle));
    resize->setObjectName(QStringLiteral("moneyPanelHandle"));
    row->addWidget(resize);
    // The stretch factor gives this panel all the width that the fixed-width money panel and the
    // handle leave over.
    row->addWidget(buildWriteOffPanel(), 1);
    // The grids were just created, so an applyMode call made earlier by loadBillData could not
    // reach them.
    applyMode();
    return m_body;
}

QWidget *MoneyBillForm::buildMoneyPanel()
{
    m_moneyPanel = new QWidget;
    m_moneyPanel->setObjectName(QStringLiteral("moneyPanel"));
    m_moneyPanel->setFixedWidth(int(m_moneyPanelWidth));
    auto *column = new QVBoxLayout(m_moneyPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The same caption for both types.
    QLabel *caption = plainLabel(tt(QStringLiteral("请填写收款金额")), 13.6, currentTheme().components.textColor);
    caption->setObjectName(QStringLiteral("moneyCaption"));
    caption->setFixedHeight(kCaptionHeight);
    column->addWidget(caption);

    FormGrid::Params p;
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(lineColumns());
    p.controller = &gridCtrl();
    p.saveConfigKey = gridConfigKey();
    p.pageSize = kMoneyPageSize;
    p.actionColumns = {ActionColumn::number};
    p.showSumFooter = true;
    p.loadGridData = [this](int page, int pageSize, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<FormGridPage> {
        // Pages count from 1: with a page size of 50, page 2 starts at record 50. Page 0 is
        // treated as page 1, and a page past the end comes back empty. The offset is widened to
        // qsizetype before multiplying, so it can't overflow an int.
        const QList<Json> all = lineRecords();
        co_return FormGridPage(all.mid(qsizetype(std::max(page - 1, 0)) * pageSize, pageSize));
    };
    p.onChanged = [this](const DataGridOnChangedEvent &e) { onMoneyChanged(e); };
    p.onCellTap = [this](const DataGridOnCellTapEvent &e) { onMoneyTap(e); };
    p.onAddRow = [this] { addAccount(); }; // runs on by itself
    auto *grid = new FormGrid(std::move(p));
    grid->setObjectName(QStringLiteral("moneyLinesGrid"));
    column->addWidget(grid, 1);
    m_moneyGrid = grid;
    return m_moneyPanel;
}

QWidget *MoneyBillForm::buildWriteOffPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("writeOffPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_writeOffHeader = new QWidget;
    m_writeOffHeader->setObjectName(QStringLiteral("writeOffHeader"));
    m_writeOffHeader->setFixedHeight(kCaptionHeight);
    m_headerLine = new QHBoxLayout(m_writeOffHeader);
    m_headerLine->setContentsMargins(8, 0, 8, 0);
    m_headerLine->setSpacing(12);
    column->addWidget(m_writeOffHeader);
    // The header is the connection's context object, so the connection ends when the body is
    // deleted and a later notification can't redraw a header that is gone.
    connect(m_totals, &WriteTotalProvider::changed, m_writeOffHeader, [this] { redrawWriteOffHeader(); });

    QLabel *empty = plainLabel(tt(QStringLiteral("没有需要核销的单据")), 13.6, currentTheme().dialog.grey);
    empty->setObjectName(QStringLiteral("writeOffEmpty"));
    empty->setAlignment(Qt::AlignCenter);

    FormGrid::Params p;
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(writeOffColumns());
    p.controller = &gridCtrl2();
    p.saveConfigKey = QStringLiteral("money_bill_form_2%1").arg(args().typeId);
    p.pageSize = kWriteOffPageSize;
    p.actionColumns = {ActionColumn::number};
    p.showSumFooter = true;
    p.emptyWidget = empty;
    p.loadGridData = [this](int page, int pageSize, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<FormGridPage> {
        QList<Json> rows;
        // The model's list is read afresh on each load, which is why the code that replaces or
        // changes bills only needs to ask for a grid rebuild. JSON is built just for the bills on
        // the requested page.
        const QList<TpAcntBillData> &bills = bm().writeOffBills;
        const qsizetype first = qsizetype(std::max(page - 1, 0)) * pageSize;
        for (qsizetype i = first; i < bills.size() && i < first + pageSize; ++i)
            rows.append(writeOffJson(bills[i]));
        co_return FormGridPage(std::move(rows));
    };
    p.onCellSubmitted = [this](const DataGridOnCellSubmittedEvent &e) { onWriteOffSubmitted(e); };
    p.onCellTap = [this](const DataGridOnCellTapEvent &e) { onWriteOffTap(e); };
    p.onRowDoubleTap = [this](const DataRowPtr &row, int) { openWriteOffBill(row); };
    m_writeOffGrid = new FormGrid(std::move(p));
    m_writeOffGrid->setObjectName(QStringLiteral("writeOffGrid"));
    column->addWidget(m_writeOffGrid, 1);
    // Totals may have been announced before this header existed, so it is filled once by hand
    // instead of waiting for the next change.
    redrawWriteOffHeader();
    return panel;
}

void MoneyBillForm::redrawWriteOffHeader()
{
    if (!m_headerLine)
        return;
    // The redraw can be started by a widget of this same line: the allocate button runs
    // autoAllocate, which leads through calcWriteTotal back to here. The old items are therefore
    // handed to a helper instead of being deleted on the spot, and must leave before new ones are
    // added.
    retireLayoutItems(m_headerLine);
    TwoDateSelector::Params range;
    // A date the user picked wins over the default that calcWriteTotal derives, so recalculating
    // totals doesn't move a chosen range.
    range.start = m_startDate.value_or(m_defaultStart);
    range.end = m_endDate.value_or(m_defaultEnd);
    range.onChanged = [this](std::optional<QDateTime> start, std::optional<QDateTime> end) {
        chooseRange(start, end); // not awaited
    };
    auto *selector = new TwoDateSelector(std::move(range));
    selector->setObjectName(QStringLiteral("writeOffRange"));
    m_headerLine->addWidget(selector);

    // The ┋ sign marks the stretches to be shown bold. With three open bills, the piece " ┋3┋ "
    // puts just the 3 in bold. Keep the signs paired when changing these texts.
    const QList<MarkerText> bold{MarkerText(QStringLiteral("┋"), RichTextStyle{.weight = 700})};
    SuperRichText::Options options;
    options.softWrap = false;
    // A bill that is no longer a draft shows the written-off figures alone; the open amount and
    // the allocate button are left out.
    const bool editable = draft();
    if (editable) {
        const QString need = tt(QStringLiteral("待核销")) + QStringLiteral(" ┋") +
                             QString::number(bm().writeOffBills.size()) + QStringLiteral("┋ ") +
                             tt(QStringLiteral("笔")) + QStringLiteral(" ┋") + roundToCurrency(m_needTotal) +
                             QStringLiteral("┋ ");
        auto *text = new SuperRichText(bold, need, options);
        text->setObjectName(QStringLiteral("writeOffNeed"));
        m_headerLine->addWidget(text);
    }
    m_headerLine->addStretch(1);
    const QString written = tt(QStringLiteral("本次核销")) + QStringLiteral(" ┋") + QString::number(m_writeCount) +
                            QStringLiteral("┋ ") + tt(QStringLiteral("笔")) + QStringLiteral(" ┋") +
                            roundToCurrency(m_writeTotal) + QStringLiteral("┋");
    options.textAlign = Qt::AlignRight;
    auto *writtenText = new SuperRichText(bold, written, options);
    writtenText->setObjectName(QStringLiteral("writeOffWritten"));
    m_headerLine->addWidget(writtenText);
    if (editable) {
        m_headerLine->addWidget(billActionButton(
            "writeOffAllocate", tt(QStringLiteral("自动分摊")), false, [this] { autoAllocate(); },
            {.height = kHeaderButtonHeight}));
    }
}

void MoneyBillForm::resizeMoneyPanel(double dx)
{
    if (!m_moneyPanel || !m_body)
        return;
    // The minimum is applied first and the room for the write-off side second, so the second wins.
    // In a body 1000 wide the panel can grow to 440; in one 700 wide it gets 140, although the
    // minimum is 200.
    double width = std::max(kMinMoneyPanel, m_moneyPanelWidth + dx);
    width = std::min(width, double(m_body->width()) - kWriteOffRoom);
    m_moneyPanelWidth = width;
    // The width is kept as a double so that small drag steps add up, and is cut to whole pixels
    // only for the widget. A negative result becomes 0, as a fixed width can't be below zero.
    m_moneyPanel->setFixedWidth(std::max(0, int(width)));
}

// --- write-off totals --------------------------------------------------------------------------

void MoneyBillForm::calcWriteTotal()
{
    // Sums are kept in decimals, so many small amounts don't gather rounding errors. They become
    // doubles only at the end, for the members the header and saveMoneyBill read.
    Decimal need;
    Decimal written;
    m_writeCount = 0;
    const QDateTime now = TimeUtils::now();
    const QList<TpAcntBillData> &bills = bm().writeOffBills;
    if (bills.isEmpty()) {
        // Without bills there are no dates to derive a range from, so it returns to the last 365
        // days.
        m_defaultStart = now.addDays(-365);
        m_defaultEnd = now;
    } else {
        // The two ends start out crossed, start at now and end far in the past, so the first bill
        // can move both. Seen from noon on 10 May, bills dated 1 and 8 May give 1 May to 8 May.
        m_defaultStart = now;
        m_defaultEnd = now.addDays(-9999);
        constexpr qint64 kDaySeconds = 24 * 60 * 60;
        for (const TpAcntBillData &bill : bills) {
            const double open = outstanding(bill);
            // An amount that can't be turned into a decimal counts as 0 and doesn't spoil the
            // whole sum.
            need = need + Decimal::fromDouble(open).valueOr(Decimal());
            // A bill with nothing outstanding counts as written off even when its write-off amount
            // is 0. The count can therefore be above zero while the written total is 0.
            if (bill.writeMoney != 0 || open == 0) {
                ++m_writeCount;
                written = written + Decimal::fromDouble(bill.writeMoney).valueOr(Decimal());
            }
            const QDateTime moment = billMoment(bill.date);
            // An end moves only when the bill lies at least a full day beyond it. Bill moments are
            // set at 23:59:59, so a gap of a few hours leaves the end where it is.
            if (moment.secsTo(m_defaultStart) >= kDaySeconds)
                m_defaultStart = moment;
            if (m_defaultEnd.secsTo(moment) >= kDaySeconds)
                m_defaultEnd = moment;
        }
    }
    m_needTotal = need.toDouble();
    m_writeTotal = written.toDouble();
    // Comes last, because the listener redraws the header from the members set above.
    m_totals->notifyListeners();
}

// Needed after autoAllocWriteTotal, so that the stored balances agree with the amounts it has
// written. Handlers that change a single bill set its balance themselves.
void MoneyBillForm::settleBalances()
{
    for (TpAcntBillData &bill : bm().writeOffBills)
        bill.unTotal = balanceOf(bill);
}

void MoneyBillForm::reloadWriteOffGrid()
{
    gridCtrl2().buildGridData(); // not awaited: the grid redraws itself
}

// --- partner and range -------------------------------------------------------------------------

QCoro::Task<void> MoneyBillForm::changePartner(TpData tp)
{
    // Picking the current partner again does nothing, which keeps the amounts already entered. The
    // customer member is compared for suppliers too. The partner is taken by value because the
    // caller doesn't wait, and a reference could be gone by the time the coroutine resumes.
    if (tp.id == bm().customer.id)
        co_return;
    const Alive alive = this->alive();
    co_await bm().changeTp(std::move(tp));
    if (!alive)
        co_return;
    // Totals are worked out before the head, grid and form are refreshed, so what gets redrawn
    // already belongs to the new partner.
    calcWriteTotal();
    headProvider().notifyListeners();
    reloadWriteOffGrid();
    redraw();
}

QCoro::Task<void> MoneyBillForm::chooseRange(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    const Alive alive = this->alive();
    // The range covers whole days: the start is set to 00:00:00 and the end to 23:59:59, so
    // choosing 3 May for both still takes in all of that day. A side that arrives empty keeps the
    // earlier choice.
    if (start)
        m_startDate = QDateTime(start->date(), QTime(0, 0, 0));
    if (end)
        m_endDate = QDateTime(end->date(), QTime(23, 59, 59));
    co_await bm().refreshWriteOffBill(m_startDate, m_endDate);
    if (!alive)
        co_return;
    if (bm().writeOffBills.isEmpty())
        Toast::show(tt(QStringLiteral("无时段内待核销单据！")));
    // Done for an empty result as well, so the header drops the figures of the previous range.
    calcWriteTotal();
    reloadWriteOffGrid();
}

// --- writing off -------------------------------------------------------------------------------

void MoneyBillForm::onWriteOffSubmitted(const DataGridOnCellSubmittedEvent &e)
{
    // Other columns and bills that are not drafts are ignored, so a submit on them can't change
    // the model.
    if (!draft() || !e.column || !e.row || e.column->field != kWriteMoney)
        return;
    const qint64 id = cellInt(*e.row, kId);
    for (TpAcntBillData &bill : bm().writeOffBills) {
        // Bills are found by id and not by row position, since sorting or filtering can put the
        // grid in another order. A bill without an id never matches, not even a row whose id reads
        // as 0.
        if (bill.id.optional() != id)
            continue;
        // Not capped by the outstanding amount: an over-payment is the user's to make.
        bill.writeMoney = DataColumnTypeDouble::toDouble(e.value);
        bill.unTotal = balanceOf(bill);
        // The typed amount is already in its cell, so only the derived balance is pushed. Typing
        // 90 against 70 outstanding shows -20.
        gridCtrl2().updateRow({{kUnTotal, bill.unTotal}}, e.row);
        break;
    }
    calcWriteTotal();
}

void MoneyBillForm::onWriteOffTap(const DataGridOnCellTapEvent &e)
{
    if (!draft() || !e.cell || !e.cell->column() || !e.cell->row() || e.cell->column()->field != kSelect)
        return;
    // Holds a shared reference, so the row stays valid through the updates even if the grid lets
    // go of it.
    const DataRowPtr row = e.cell->row()->shared_from_this();
    const bool ticked = !cellFlag(*row, kSelect);
    const qint64 id = cellInt(*row, kId);
    for (TpAcntBillData &bill : bm().writeOffBills) {
        if (bill.id.optional() != id)
            continue;
        bill.select = ticked;
        // Ticking writes off the full outstanding amount and unticking clears it. With 70
        // outstanding, a tick gives a write-off of 70 and a balance of 0; a second tap gives 0 and
        // 70. An amount typed by hand is replaced either way.
        bill.writeMoney = ticked ? outstanding(bill) : 0;
        bill.unTotal = balanceOf(bill);
        gridCtrl2().updateRow({{kSelect, ticked}, {kWriteMoney, bill.writeMoney}, {kUnTotal, bill.unTotal}}, row);
        break;
    }
    if (gridCtrl2().stateManager)
        gridCtrl2().stateManager->notifyListeners();
    calcWriteTotal();
}

void MoneyBillForm::toggleSelectAll()
{
    if (!draft())
        return;
    m_selectAll = !m_selectAll;
    // Every bill in the list is set, including those on other pages of the grid, and amounts typed
    // by hand are overwritten.
    for (TpAcntBillData &bill : bm().writeOffBills) {
        bill.select = m_selectAll;
        bill.writeMoney = m_selectAll ? outstanding(bill) : 0;
        bill.unTotal = balanceOf(bill);
    }
    // The button exists only once the grid has built its title row. Until then the flag alone is
    // enough, since the title builder reads it.
    if (m_selectAllButton) {
        m_selectAllButton->setIcon(m_selectAll ? kTickedGlyph : kUntickedGlyph);
        m_selectAllButton->setIconColor(m_selectAll ? currentTheme().primary : currentTheme().dialog.grey);
    }
    calcWriteTotal();
    reloadWriteOffGrid();
}

void MoneyBillForm::autoAllocate()
{
    if (bm().writeOffBills.isEmpty()) {
        Toast::show(tt(QStringLiteral("没有需要核销的单据")));
        return;
    }
    // Allocation spreads the entered money over the bills, so without an amount there is nothing
    // to spread and the user is asked to enter one first.
    if (bm().cash().sumMoney == 0) {
        TipsDialogArgs tips;
        tips.content = ttArgs(QStringLiteral("请先输入%s金额，再自动核销"), {cashTypeName()});
        showTipsDialog(std::move(tips)); // not awaited: the dialog closes by itself
        return;
    }
    // The order matters: the model sets the write-off amounts, balances are derived from them, and
    // then the totals are summed and announced.
    bm().autoAllocWriteTotal();
    settleBalances();
    calcWriteTotal();
    // Since the flag is now set, the next press on the title's box clears the write-offs of all
    // bills.
    m_selectAll = true;
    if (m_selectAllButton) {
        m_selectAllButton->setIcon(kTickedGlyph);
        m_selectAllButton->setIconColor(currentTheme().primary);
    }
    reloadWriteOffGrid();
}

// --- money lines -------------------------------------------------------------------------------

void MoneyBillForm::onMoneyChanged(const DataGridOnChangedEvent &e)
{
    if (!e.column || !e.row)
        return;
    BillSubject &cash = bm().cash();
    // The account code links the grid row to its model item, because the row's position may differ
    // from the item's index. The first item with the code is taken; if none matches, the edit
    // changes nothing.
    const QString code = cellText(*e.row, kCode);
    for (qsizetype i = 0; i < cash.itemList.size(); ++i) {
        if (cash.itemList[i]->code != code)
            continue;
        if (e.column->field == kMoney)
            cash.setMoney(i, DataColumnTypeDouble::toDouble(e.value));
        else if (e.column->field == kComment)
            cash.itemList[i]->comment = e.value.toString();
        return;
    }
}

void MoneyBillForm::onMoneyTap(const DataGridOnCellTapEvent &e)
{
    if (!draft() || !e.cell || !e.cell->column() || !e.cell->row() || e.cell->column()->field != kIsSelect)
        return;
    const DataRowPtr row = e.cell->row()->shared_from_this();
    // The written-off sum is taken straight from the bills before the tick changes anything, as
    // setSelect needs it as input.
    Decimal sum;
    for (const TpAcntBillData &bill : bm().writeOffBills)
        sum = sum + Decimal::fromDouble(bill.writeMoney).valueOr(Decimal());
    const double written = sum.toDouble();
    BillSubject &cash = bm().cash();
    const QString code = cellText(*row, kCode);
    qsizetype index = -1;
    for (qsizetype i = 0; i < cash.itemList.size() && index < 0; ++i)
        if (cash.itemList[i]->code == code)
            index = i;
    // Without a matching account there is nothing to tick, and the index must be valid for the
    // calls below.
    if (index < 0)
        return;
    // The new state is the opposite of what the cell shows. The written value keeps the sum from
    // before this call, while sumMoney in the next test is read after it.
    cash.setSelect(index, !cellFlag(*row, kIsSelect), written, bm());
    // Nothing written off yet, or no money left: the money is spread over the open bills anew.
    if (written == 0 || cash.sumMoney == 0) {
        // Skipped when write-offs exist and money remains, so ticking an account doesn't disturb
        // amounts already assigned to bills.
        bm().autoAllocWriteTotal();
        settleBalances();
        calcWriteTotal();
    }
    m_totals->notifyListeners();
    // The whole item is pushed back, not just the tick, because the row has to show whatever
    // setSelect left in the item, the amount included.
    gridCtrl().updateRow(rowValues(subjectItemToJson(*cash.itemList[index])), row);
    if (gridCtrl().stateManager)
        gridCtrl().stateManager->notifyListeners();
    reloadWriteOffGrid();
}

QCoro::Task<void> MoneyBillForm::addAccount()
{
    const Alive alive = this->alive();
    // A null result means no account came back, and then neither the model nor the grid is
    // changed.
    const std::shared_ptr<SubjectItem> item = co_await SubjectInfoPage::create(kAccountParent);
    if (!alive || !item)
        co_return;
    // The model and the grid must get the item together. The grid receives a JSON copy, and later
    // edits find their way back through the item's code.
    bm().cash().itemList.append(item);
    gridCtrl().appendRows({subjectItemToJson(*item)});
}

void MoneyBillForm::openWriteOffBill(const DataRowPtr &row)
{
    if (!row)
        return;
    // The opened form receives all the rows the controller holds as id and type pairs, not just
    // the one that was double-tapped.
    BillList list;
    for (const DataRowPtr &r : gridCtrl2().rows())
        list.append(BillListItem{cellInt(*r, kId), cellInt(*r, kTypeId)});
    GoBillFormArgs go;
    go.billId = cellInt(*row, kId);
    go.nextBillList = std::move(list);
    FormRoutes::inst().goBillForm(cellInt(*row, kTypeId), std::move(go));
}

// --- saving and the other buttons ---------------------------------------------------------------

// No save flag of its own: the bill model's progress box is modal while the bill is sent, so a
// second click cannot reach the button.
QCoro::Task<void> MoneyBillForm::saveMoneyBill(qint64 targetStatus, std::optional<QString> acName)
{
    const Alive alive = this->alive();
    // Commits an amount still being typed in either grid. Without this the checks below and the
    // save would work with the old values.
    gridCtrl().forceCurrentCellSubmit();
    gridCtrl2().forceCurrentCellSubmit();
    const BillSubject &cash = bm().cash();
    // Looks at the single amounts and not at their sum, so lines of 100 and -100 still count as
    // money entered.
    const bool anyMoney =
        std::any_of(cash.itemList.cbegin(), cash.itemList.cend(), [](const auto &item) { return item->money != 0; });
    if (!anyMoney) {
        // The total alone isn't enough: write-offs of 50 and -50 add up to 0, yet the count is 2
        // and the bill has something to save. A discount on its own is also a reason to go on.
        if (m_writeTotal == 0 && m_writeCount == 0 && bm().getPreferential() == 0) {
            Toast::show(targetStatus == 0 ? tt(QStringLiteral("没有输入收款金额和核销金额，不能保存！"))
                                          : tt(QStringLiteral("没有输入收款金额和核销金额，无需下单！")));
            co_return;
        }
        // With a write-off or discount but no money the bill may be meant that way, so the user
        // decides and declining leaves everything unsaved.
        const bool goOn =
            co_await showConfirmDialog(ttArgs(QStringLiteral("没有录入%s金额，确认继续吗？"), {cashTypeName()}));
        if (!alive || !goOn)
            co_return;
    }
    // The action name goes along only when the bill is placed (status 1); a draft save passes
    // none. A failed save ends here with the form still open and its data kept.
    const bool saved = co_await bm().saveBill(targetStatus, targetStatus == 1 ? std::move(acName) : std::nullopt);
    if (!alive || !saved)
        co_return;
    co_await saveBillOkProcess(args().billId, args().onSavedBill);
}

QCoro::Task<void> MoneyBillForm::printBill()
{
    co_await FormRoutes::inst().to(new PrintBillForm(bm()), ToOptions{.maxWindow = true});
}

QCoro::Task<void> MoneyBillForm::rollbackToDraft()
{
    if (draft())
        co_return;
    const Alive alive = this->alive();
    // A permission that isn't set counts as refused.
    if (!Firm::data.modifyBill.optional().value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改为草稿")));
        co_return;
    }
    // The question is passed on as a task, so rollbackAfter receives the pending answer and this
    // method waits for the whole sequence.
    co_await rollbackAfter(showConfirmDialog(rollbackQuestion()));
}

QCoro::Task<void> MoneyBillForm::deleteSavedBill()
{
    if (!args().billId)
        co_return;
    const Alive alive = this->alive();
    // Copied before the first wait, so the id confirmed by the user is the one deleted. A bill
    // that wasn't opened by id has nothing to delete and has already returned above.
    const qint64 billId = *args().billId;
    const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("警告！单据删除后将不可恢复\n确认删除吗？")));
    if (!alive || !confirmed)
        co_return;
    const bool deleted = co_await BillListModel::deleteBill(billId);
    if (!alive || !deleted)
        co_return;
    // Set before the shared after-save step, so that code run from there can see that the bill was
    // deleted and not saved.
    bm().isDeleted = true;
    co_await saveBillOkProcess(args().billId, args().onSavedBill);
}
