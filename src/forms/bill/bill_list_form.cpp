/*
 * Lists bills in a paged grid and keeps the grid's rows, the model's billList and the footer sums
 * in step. The constructor restores the filter and builds the header; tabAdded makes the grid,
 * which calls loadPage for rows and loadSums after each refresh. takeOver has to run before
 * tabAdded, which uses up the grid place it saved. An opened bill form gets the rows as its step
 * list and a callback that refreshes or removes the bill's row when it ends. Bills are matched by
 * id between grid and model, because a reload can replace the rows during a wait.
 */
#include "forms/bill/bill_list_form.h"

#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "print/print_report_button.h"
#include "util/json_variant.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/button/add_base_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/toolbar_colors.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kPageSize = 100;
// One key holds the grid's settings for every bill list, whatever its types, whereas the filter
// key below gets a suffix when the list is limited to certain types.
const QString kConfigKey = QStringLiteral("bill_list_form");
const QString kFilterKey = QStringLiteral("billListFilter");
// The help videos of the bill centre belong to this module.
constexpr qint64 kHelpModule = 607;
// A list of this type gets no add button.
constexpr qint64 kCostAdjustType = 12;

// Sizes and colours of the header row.
struct ListHeaderStyle
{
    int iconSize = 32;
    double titleSize = 17;
    double subtitleSize = 12;
    QColor subtitle = QColor::fromRgba(0xFF999999);
    int searchWidth = 200;
    int searchHeight = 32;
    int gap = 10;
};

// The type column's icon: the picture of the bill type's module, before the name.

std::optional<qint64> cellInt(const DataRow &row, const QString &field)
{
    // Reading only: the row's lookup is not marked const.
    const DataCell *cell = const_cast<DataRow &>(row).cell(field);
    // A missing cell and a value that is no number both give nullopt, so that each caller picks
    // its own default: "12" gives 12, an empty cell gives nothing and not 0.
    if (!cell)
        return std::nullopt;
    bool ok = false;
    const qint64 value = cell->value().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> cellInt(const DataRowPtr &row, const QString &field)
{
    return row ? cellInt(*row, field) : std::nullopt;
}

// Amounts after the discount mean something for sales and purchases only.
bool showsFinalAmounts(qint64 type)
{
    return type == 4 || type == 5 || type == 1 || type == 2;
}

DataColumnPtr column(const QString &title, const char *field, DataColumnTypePtr type, double width)
{
    auto c = DataColumn::make(title, QString::fromLatin1(field), std::move(type));
    c->width = width;
    // Every column sorts on the server: a title click loads page 1 again in that order.
    c->trueSort = true;
    // Cells are not edited in the list; a double click or the modify action opens the bill form.
    c->readOnly = true;
    return c;
}

DataColumnPtr sumColumn(const QString &title, const char *field, int decimals)
{
    auto c = column(title, field, DataColumnType::doubleType(decimals, true), 80);
    // Makes the footer ask columnTotalCallback for this column. That looks the sum up by field
    // name, so the field has to match a key of the sums the server returns, or the total shows 0.
    c->showTotal = true;
    c->textAlign = DataColumnTextAlign::End;
    return c;
}

// A text column whose cells show a word for a code.
DataColumnPtr codedColumn(const QString &title, const char *field, double width,
                          std::function<QString(const QVariant &value)> word)
{
    auto c = column(title, field, DataColumnType::text(), width);
    // Changes only what is displayed. The cell keeps its code, which cellInt still reads from the
    // row for other columns.
    c->formatter = [word = std::move(word)](const DataCell &cell) -> QVariant { return word(cell.value()); };
    return c;
}

} // namespace

// Turns route arguments into Args and stops at the first unusable value with its error. The drawer
// filter is not read here, so a list opened this way starts with the stored one.
Result<BillListForm::Args> BillListForm::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = routeArgMap(arguments);
    for (const auto &[key, into] : {std::pair{"billStatus", &args.billStatus}, std::pair{"billSource", &args.billSource},
                                    std::pair{"billSettle", &args.billSettle}}) {
        Result<std::optional<qint64>> read = routeOptionalInt(map, QString::fromLatin1(key));
        if (!read)
            return read.error();
        *into = *read;
    }
    // The types listed, as the phone's bill list reads them (a save whose outcome is unknown
    // opens the list of its bill's type).
    for (const QVariant &v : map.value(QStringLiteral("typeIdList")).toList()) {
        // Text such as "4" converts to 4, while "abc" fails the whole call. Skipping it instead
        // could leave the list of types empty, and an empty list means all types.
        bool ok = false;
        const qint64 id = v.toLongLong(&ok);
        if (!ok)
            return Error{QStringLiteral("\"typeIdList\" holds a value that is no bill type")};
        args.typeIdList << id;
    }
    return args;
}

std::vector<DataColumnPtr> BillListForm::listColumns()
{
    const int qtyDecimals = BillMath::qtyDecimals();
    const int totalDecimals = BillMath::totalDecimals();

    auto type = billTypeColumn({.title = tt(QStringLiteral("类型")), .field = QStringLiteral("type_id"), .width = 110});
    // Every column sorts on the server.
    type->trueSort = true;

    auto status = column(tt(QStringLiteral("业务状态")), "status", DataColumnType::text(), 70);
    // The word for a status depends on the bill's type and source too, so the formatter reads
    // those from the same row. A cell without a row or a number stays blank.
    status->formatter = [](const DataCell &cell) -> QVariant {
        const DataRow *row = cell.row();
        const std::optional<qint64> value = gridValueInt(cell.value());
        if (!row || !value)
            return QString();
        return BS::getText(cellInt(*row, QStringLiteral("type_id")).value_or(0),
                           cellInt(*row, QStringLiteral("source")).value_or(0), int(*value));
    };
    status->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.cell || !ctx.row || !ctx.column)
            return view;
        // Takes the text from the formatter above, so the wording is decided in one place and the
        // renderer adds only bold type and the colour.
        view.text = ctx.column->formattedValueForDisplay(ctx.cell);
        view.bold = true;
        // A status that is no number is passed on as -1, so that it is not mistaken for status 0.
        view.color = QColor::fromRgba(BS::stateColor(gridValueInt(ctx.cell->value()).value_or(-1),
                                                     cellInt(*ctx.row, QStringLiteral("source")).value_or(0)));
        return view;
    };

    // Amounts after the discount are left empty where the bill type has none.
    const auto finalAmount = [totalDecimals](const QString &title, const char *field) {
        auto c = sumColumn(title, field, totalDecimals);
        c->formatter = [](const DataCell &cell) -> QVariant {
            const DataRow *row = cell.row();
            // A row of type 4 shows its own amount, one of type 3 gives 0. A row whose type cannot
            // be read is treated as type 0 and gives 0 as well.
            if (!row || !showsFinalAmounts(cellInt(*row, QStringLiteral("type_id")).value_or(0)))
                return 0;
            return cell.value();
        };
        return c;
    };

    // A purchase-side bill's amounts are its costs.
    const auto costOfCostBills = [](DataColumnPtr c) {
        // Changes the column in place and hands the same pointer back, so the call can wrap a
        // column right inside the list below. It is applied last, once the column has its
        // formatter.
        ReportColumns::maskCostOfCostBills(*c);
        return c;
    };

    auto orderMoney = sumColumn(tt(QStringLiteral("订金")), "order_money", totalDecimals);
    // Has to be set on a variable of its own because the list below takes finished columns.
    orderMoney->hide = true;

    return {
        type,
        column(tt(QStringLiteral("编号")), "code", DataColumnType::text(), 136),
        column(tt(QStringLiteral("业务日期")), "date", DataColumnType::date(), 100),
        status,
        codedColumn(tt(QStringLiteral("结算状态")), "settle", 65,
                    [](const QVariant &v) {
                        const std::optional<qint64> n = gridValueInt(v);
                        // An empty optional equals neither 1 nor 2, so a missing value and any
                        // other code, 0 for instance, show no word.
                        return n == 1 ? tt(QStringLiteral("部分付款")) : n == 2 ? tt(QStringLiteral("已结清")) : QString();
                    }),
        column(tt(QStringLiteral("往来单位")), "tp_name", DataColumnType::text(), 160),
        column(tt(QStringLiteral("仓库")), "whse_name", DataColumnType::text(), 100),
        column(tt(QStringLiteral("业务员")), "owner_name", DataColumnType::text(), 80),
        sumColumn(tt(QStringLiteral("数量")), "qty", qtyDecimals),
        costOfCostBills(sumColumn(tt(QStringLiteral("金额")), "total", totalDecimals)),
        costOfCostBills(sumColumn(tt(QStringLiteral("优惠")), "round", totalDecimals)),
        costOfCostBills(finalAmount(tt(QStringLiteral("折后金额")), "cart_total")),
        sumColumn(tt(QStringLiteral("费用")), "expenses_money", totalDecimals),
        costOfCostBills(finalAmount(tt(QStringLiteral("成交金额")), "final_total")),
        sumColumn(tt(QStringLiteral("收付款")), "cash_money", totalDecimals),
        orderMoney,
        codedColumn(tt(QStringLiteral("开票状态")), "invoice", 80,
                    [](const QVariant &v) {
                        const std::optional<qint64> n = gridValueInt(v);
                        // Needed before n is dereferenced. After it, 0 and 1 have words of their
                        // own and every other number, such as 2, gets the last one.
                        if (!n)
                            return QString();
                        return *n == 0 ? tt(QStringLiteral("未开票"))
                               : *n == 1 ? tt(QStringLiteral("已开票"))
                                         : tt(QStringLiteral("无需票"));
                    }),
        column(tt(QStringLiteral("机构")), "shop_name", DataColumnType::text(), 120),
        column(tt(QStringLiteral("扩展仓库")), "whse_ex_name", DataColumnType::text(), 120),
        column(tt(QStringLiteral("备注")), "comment", DataColumnType::text(), 120),
        column(tt(QStringLiteral("摘要")), "summary", DataColumnType::text(), 180),
        column(tt(QStringLiteral("制单人")), "maker_name", DataColumnType::text(), 80),
        column(tt(QStringLiteral("快递单号")), "courier_code", DataColumnType::text(), 100),
        column(tt(QStringLiteral("物流公司")), "delivery_name", DataColumnType::text(), 80),
        codedColumn(tt(QStringLiteral("来源")), "source", 80,
                    [](const QVariant &v) {
                        const std::optional<qint64> n = gridValueInt(v);
                        // As with the settle column, codes other than 1 and 2 leave the cell
                        // blank.
                        return n == 1 ? tt(QStringLiteral("线下")) : n == 2 ? tt(QStringLiteral("微商")) : QString();
                    }),
        column(tt(QStringLiteral("创建时间")), "create_time", DataColumnType::dateTime(), 130),
        column(tt(QStringLiteral("下单人")), "account_name", DataColumnType::text(), 80),
        column(tt(QStringLiteral("下单时间")), "account_time", DataColumnType::dateTime(), 140),
        column(tt(QStringLiteral("发货人")), "send_name", DataColumnType::text(), 80),
        column(tt(QStringLiteral("发货时间")), "send_time", DataColumnType::dateTime(), 140),
    };
}

// Sets up the filter and the header only. The grid, and with it the loading, waits for tabAdded,
// which gives takeOver time to hand over the search and filter of an older form.
BillListForm::BillListForm(Args args, QWidget *parent)
    : QWidget(parent), m_args(std::move(args)), m_model(std::make_unique<BillListModel>()),
      m_gridCtrl(std::make_unique<FormGridController>())
{
    setObjectName(QStringLiteral("BillListForm"));
    // A filter given in the arguments is copied and takes the place of the stored one, which is
    // then not read.
    if (m_args.drawerData) {
        m_model->drawerData = std::make_shared<BillListDrawerData>(*m_args.drawerData);
    } else {
        // A list limited to types keeps its filter apart from the general one, under the first of
        // its types: type 4 gives "billListFilter_4", no types give "billListFilter".
        m_filterKey = m_args.typeIdList.isEmpty() ? kFilterKey
                                                  : kFilterKey + QLatin1Char('_') +
                                                        QString::number(m_args.typeIdList.first());
        const std::optional<BillListDrawerData> stored = Prefs::getInstance().getObj<BillListDrawerData>(
            m_filterKey, [](const Json &json) -> std::optional<BillListDrawerData> {
                // Stored text that can no longer be read counts as no filter, and the list opens
                // with the default one.
                Result<BillListDrawerData> read = BillListDrawerData::fromJson(json);
                return read ? std::optional<BillListDrawerData>(std::move(*read)) : std::nullopt;
            });
        m_model->drawerData = std::make_shared<BillListDrawerData>(stored.value_or(BillListDrawerData{}));
    }
    // The title names a type only when there is exactly one; a list of several types keeps the
    // general title.
    if (m_args.typeIdList.size() == 1)
        m_typeName = billTypeName(m_args.typeIdList.first());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(8);
    column->addWidget(buildHeader());
}

BillListForm::~BillListForm()
{
    // The grid points at the controller, which goes with the members.
    delete m_grid;
}

// Builds the title, search and tool row. Its callbacks are kept by the widgets, so they hold a
// QPointer and test it before they touch the form.
QWidget *BillListForm::buildHeader()
{
    using namespace Layouting;
    const ListHeaderStyle s;
    const ThemeData &theme = currentTheme();
    const QPointer<BillListForm> self(this);

    // Made without a parent, like the other widgets of this row; the layout put together below
    // takes them in.
    auto *icon = new ModulePicture({.assetPath = ModulePicture::assetOf(QStringLiteral("dsh.png")),
                                    .size = QSize(s.iconSize, s.iconSize),
                                    .radius = 0});
    icon->setObjectName(QStringLiteral("billListIcon"));

    QString title = tt(QStringLiteral("单据中心")) + QLatin1Char(' ');
    if (!m_typeName.isEmpty())
        title += QStringLiteral(" - ") + m_typeName;
    m_title = plainLabel(title, s.titleSize, theme.components.textColor, QFont::Bold);
    m_title->setObjectName(QStringLiteral("billListTitle"));
    auto *video = new ModuleVideoIcon({.id = kHelpModule});
    QLabel *subtitle =
        plainLabel(tt(QStringLiteral("用于管理你所有的业务单据，双击或enter打开单据，鼠标拖拽滚动或触摸滑动，右键更多功能...")),
                   s.subtitleSize, s.subtitle);
    subtitle->setObjectName(QStringLiteral("billListSubtitle"));
    // The hint runs as long as the language needs: it wraps in the room the tools leave it.
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subtitle->setWordWrap(true);

    m_search = new SearchEditor({.onSearch =
                                     [self](const QString &text) {
                                         if (!self)
                                             return;
                                         // The model keeps the text, and loadPage does not pass it
                                         // on itself. It must therefore be set before reload().
                                         self->m_model->searchText = text;
                                         self->m_model->billList.clear();
                                         self->reload();
                                     },
                                 .width = s.searchWidth,
                                 .height = s.searchHeight,
                                 .hint = tt(QStringLiteral("输入单号，备注，客户等查找"))});
    m_search->setObjectName(QStringLiteral("billListSearch"));

    ExIconButton::Params lines;
    lines.text = buttonLabel(tt(QStringLiteral("按明细找")), TextStyle{14.2, QFont::Normal, theme.components.textColor});
    lines.padding = QMargins(10, 3, 10, 3);
    lines.height = 26;
    lines.backgroundColor = ToolbarColors::fill();
    lines.borderColor = ToolbarColors::outline();
    lines.onPressed = [self] {
        if (self)
            self->searchByLines(); // not awaited
    };
    auto *byLines = new ExIconButton(std::move(lines));
    byLines->setObjectName(QStringLiteral("billListByLines"));

    auto *filter = new FilterButton([self] {
        if (self)
            self->openFilter(); // not awaited
    });
    filter->setObjectName(QStringLiteral("billListFilterButton"));
    // This button and the print button get the controller although no grid exists yet; tabAdded
    // later gives the grid the same controller.
    auto *excel = new ExportExcelButton({.controller = m_gridCtrl.get(), .title = tt(QStringLiteral("单据列表"))});
    excel->setObjectName(QStringLiteral("billListExcel"));
    auto *print = new PrintReportButton({.controller = m_gridCtrl.get(), .title = tt(QStringLiteral("单据列表"))});
    print->setObjectName(QStringLiteral("billListPrint"));

    // Centres each tool vertically, as the wrapped hint can make the row higher than the buttons.
    const auto middle = [](QWidget *w) { return align(Qt::AlignVCenter, w); };
    auto *header = Row{Spacing{s.gap},
                       middle(icon),
                       flex(1, Column{Row{Spacing{4}, m_title, middle(video), Stretch{}}, subtitle}.emerge()),
                       middle(m_search),
                       middle(byLines),
                       middle(filter),
                       middle(excel),
                       middle(print)}
                       .emerge();
    // As high as the wrapped hint needs at the width it gets; the grid below takes the rest.
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A new bill needs one definite type, so the button appears only for a list of exactly one
    // type, and not for type 12. It is put in after emerge() has built the row, which places it
    // last, behind the print button.
    if (m_args.typeIdList.size() == 1 && m_args.typeIdList.first() != kCostAdjustType) {
        m_addButton = new AddBaseButton([self] {
            if (self)
                self->addBill(); // not awaited
        });
        m_addButton->setObjectName(QStringLiteral("billListAdd"));
        header->layout()->addWidget(m_addButton);
        // The button did not pass through middle() like the others, so it gets its vertical
        // centring here.
        header->layout()->setAlignment(m_addButton, Qt::AlignVCenter);
    }
    header->setObjectName(QStringLiteral("billListHeader"));
    return header;
}

void BillListForm::tabAdded()
{
    // A second call keeps the grid, with its rows, scroll position and checked bills.
    if (m_grid)
        return;
    const QPointer<BillListForm> self(this);
    FormGrid::Params p;
    // Made here and not in the constructor, so the titles are in the language in force when the
    // tab is added.
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(listColumns());
    p.controller = m_gridCtrl.get();
    p.saveConfigKey = kConfigKey;
    p.pageSize = kPageSize;
    p.mode = DataGridMode::Select;
    p.showSumFooter = true;
    p.actionColumns = {ActionColumn::number, ActionColumn::modify, ActionColumn::del, ActionColumn::check};
    p.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadPage(page, size, std::move(field), asc);
    };
    // The sums are a request of their own after each refresh, so the rows can show before the
    // totals have arrived.
    p.afterRefresh = [self] {
        if (self)
            self->loadSums(); // not awaited
    };
    p.columnTotalCallback = [self](const DataColumn &c) -> double {
        if (!self)
            return 0;
        // With sums of {"total": 250.5} the amount column shows 250.5 and the quantity column,
        // having no key, shows 0. A value that is not a number also gives 0, since get<double>()
        // would throw on text.
        const auto it = self->m_sumData.find(c.field.toStdString());
        return it != self->m_sumData.end() && it->is_number() ? it->get<double>() : 0;
    };
    p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
        if (self)
            self->openBill(row);
    };
    p.onModifyRow = [self](const DataRowPtr &row, int) {
        if (self)
            self->openBill(row);
    };
    p.onDeleteRow = [self](const DataRowPtr &row) {
        if (self)
            self->deleteOne(row); // not awaited
    };
    p.onRowChecked = [self](const DataGridOnRowCheckedEvent &event) {
        if (self)
            self->onRowChecked(event.row, event.isChecked);
    };
    p.rightMenuBuilder = [self](const DataRowPtr &row) { return self ? self->rightMenu(row) : QList<QWidget *>(); };
    m_grid = new FormGrid(std::move(p), this);
    m_grid->setObjectName(QStringLiteral("billListGrid"));
    // Used once: exchange empties the saved place as it hands it over. This comes before the grid
    // goes into the layout.
    if (m_startPlace)
        m_grid->startAt(*std::exchange(m_startPlace, std::nullopt));
    // The cast holds because the constructor gave this widget a QVBoxLayout. The stretch lets the
    // grid take the height the header leaves.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_grid, 1);
}

// Carries search text, filter and grid place over from the form this one replaces; a form of
// another kind is ignored. Values are copied and no pointers shared, so the old form can be
// deleted afterwards. The filter it brings overwrites the one the constructor restored.
void BillListForm::takeOver(TabForm &old)
{
    auto *before = dynamic_cast<BillListForm *>(&old);
    if (!before)
        return;
    m_model->searchText = before->m_model->searchText;
    // The program's text: it reports no search; the first load reads the model's.
    m_search->editor()->setText(before->m_search->text());
    *m_model->drawerData = *before->m_model->drawerData;
    // A form whose tab was never added has no grid and so no place to hand over.
    if (before->m_grid)
        m_startPlace = before->m_grid->place();
}

void BillListForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

// Fetches one page and hands it to the grid as JSON records, whose keys are the fields the columns
// read. The bills are added to the model's list as well, which selection and refreshRow work on.
QCoro::Task<FormGridPage> BillListForm::loadPage(int page, int pageSize, std::optional<QString> sortField,
                                                 std::optional<bool> ascending)
{
    const Alive alive = m_life.watch();
    if (page == 1) {
        // Every reload, a column sort too, starts with nothing selected.
        m_model->setSelect(std::nullopt, false);
        // Page 1 starts the list afresh and later pages append to it: with full pages of 100, page
        // 1 fills indexes 0 to 99 and page 2 goes on at 100. Without the clearing, a reload would
        // leave each bill in the model twice.
        m_model->billList.clear();
    }
    BillListPageQuery query;
    query.status = m_args.billStatus;
    query.source = m_args.billSource;
    query.settle = m_args.billSettle;
    // Without a column sort the model's remembered sort applies.
    if (sortField && ascending) {
        query.gridSortField = sortField;
        query.gridSortAsc = ascending;
    }
    // An empty list means no limit by type, so the query's field is then left unset instead of
    // being given an empty list.
    if (!m_args.typeIdList.isEmpty()) {
        QList<std::optional<qint64>> types;
        for (const qint64 id : std::as_const(m_args.typeIdList))
            types.append(id);
        query.typeIdList = std::move(types);
    }
    const QList<BillListData> bills = co_await m_model->loadBillListPage(page, pageSize, std::move(query));
    // The form has gone, and m_model with it. The empty page only ends the coroutine.
    if (!alive)
        co_return QList<Json>{};
    m_model->billList.append(bills);
    QList<Json> records;
    records.reserve(bills.size());
    for (const BillListData &bill : bills)
        records.append(bill.toJson());
    co_return records;
}

// Fetches the totals for the footer with the same status, source and settle limits as the rows,
// then clears the selection in the model and in the grid.
QCoro::Task<void> BillListForm::loadSums()
{
    const Alive alive = m_life.watch();
    Json sums = co_await m_model->loadBillListPageSum(m_args.billSettle, m_args.billSource, m_args.billStatus);
    if (!alive)
        co_return;
    // Any other answer, null for example, becomes an empty object, and the footer then shows zeros
    // instead of the sums of the last query.
    m_sumData = sums.is_object() ? std::move(sums) : Json::object();
    // The model's selection and the grid's check marks are cleared together; if one of them were
    // left, the boxes on screen would not match the bills the model holds as selected.
    m_model->setSelect(std::nullopt, false);
    // There is no state manager while the controller has no grid attached, and then no check marks
    // or footer to update either.
    if (DataGridStateManager *g = m_gridCtrl->stateManager) {
        g->rowState().toggleAllRowChecked(false, false);
        // The footer reads the sums again.
        g->layoutState().updateTotals = true;
        // Comes after both changes, so that one redraw shows the cleared boxes and the new totals.
        g->notifyListeners();
    }
}

// Built anew from the grid's rows at each opening. The bill form therefore steps through the list
// as it stood at that moment, and later reloads here do not change it.
BillList BillListForm::billList() const
{
    return ReportDrill::stepList(m_gridCtrl->rows(), QStringLiteral("id"), QStringLiteral("type_id"), false);
}

void BillListForm::openBill(const DataRowPtr &row)
{
    const std::optional<qint64> id = cellInt(row, QStringLiteral("id"));
    const std::optional<qint64> type = cellInt(row, QStringLiteral("type_id"));
    // A row without a readable id or type cannot be opened and is passed over silently.
    if (!id || !type)
        return;
    // The callback captures the id and not the row, because the row may have been replaced by a
    // reload long before the bill form ends.
    const qint64 billId = *id;
    FormRoutes::inst().goBillForm(*type, GoBillFormArgs{.billId = billId,
                                                        .nextBillList = billList(),
                                                        .onSavedBill = OnSavedBill(this, [this, billId](int code) {
                                                            onBillFormEnded(billId, code);
                                                        })});
}

// The codes are those BillFormState reports: 2 after a delete, 1 after saving an existing bill, 0
// when the dialog after a new bill is left. All but 2 leave a bill that can have changed, so its
// row is fetched again.
void BillListForm::onBillFormEnded(qint64 billId, int code)
{
    if (code == 2)
        removeBill(billId);
    else
        refreshRow(billId); // not awaited
}

// Brings one row up to date without a reload, so the user keeps page, scroll position and check
// marks.
QCoro::Task<void> BillListForm::refreshRow(qint64 billId)
{
    const Alive alive = m_life.watch();
    // Asks by id alone, with the list's limits on status, source, settle and type left unset in
    // the query. One bill is wanted, hence page 1 with size 1.
    BillListPageQuery query;
    query.billId = billId;
    const QList<BillListData> answer = co_await m_model->loadBillListPage(1, 1, std::move(query));
    // With no answer the row stays as it was; only onBillFormEnded's delete code takes a row away.
    if (!alive || answer.isEmpty())
        co_return;
    BillListData bill = answer.first();
    if (const std::optional<int> at = modelIndexOf(billId)) {
        // The bill keeps its place among the checked ones.
        bill.isSelected = m_model->billList[*at].isSelected;
        m_model->billList[*at] = bill;
    }
    // The row is looked up now: a reload may have replaced the rows meanwhile.
    const DataRowPtr row = rowOf(billId);
    // The model's entry is already up to date at this point, even when the grid no longer has a
    // row for the bill.
    if (!row)
        co_return;
    const QVariant values = jsonVariant(bill.toJson());
    m_gridCtrl->updateRow(values.toMap(), row);
    // Without this the new values would be in the row, but the grid would not be told to draw
    // them.
    if (DataGridStateManager *g = m_gridCtrl->stateManager)
        g->notifyListeners();
}

// Takes the bill out of the model and out of the grid. Both must lose it, since onRowChecked looks
// up in the model what is checked in the grid.
void BillListForm::removeBill(qint64 billId)
{
    if (const std::optional<int> at = modelIndexOf(billId))
        m_model->billList.removeAt(*at);
    // The rows are collected first and deleted in one call, so the list is not changed while it is
    // being walked.
    std::vector<DataRowPtr> gone;
    for (const DataRowPtr &row : m_gridCtrl->rows())
        if (cellInt(row, QStringLiteral("id")) == billId)
            gone.push_back(row);
    if (!gone.empty())
        m_gridCtrl->deleteRow(gone);
}

// Gives a position and not a pointer, as setSelect works with indexes. It holds only until the
// list next changes, so it must be looked up again after each co_await.
std::optional<int> BillListForm::modelIndexOf(qint64 billId) const
{
    const QList<BillListData> &bills = m_model->billList;
    for (int i = 0; i < bills.size(); ++i)
        if (bills[i].id.get() == billId)
            return i;
    return std::nullopt;
}

DataRowPtr BillListForm::rowOf(qint64 billId) const
{
    // A row whose id cannot be read gives nullopt, which equals no bill id, so such a row is never
    // matched by accident.
    for (const DataRowPtr &row : m_gridCtrl->rows())
        if (cellInt(row, QStringLiteral("id")) == billId)
            return row;
    return nullptr;
}

void BillListForm::onRowChecked(const DataRowPtr &row, bool checked)
{
    // An event without a row concerns all rows at once. The model is then called without an index,
    // in the same way as loadPage does to clear the whole selection.
    if (!row) {
        m_model->setSelect(std::nullopt, checked);
        return;
    }
    const std::optional<qint64> id = cellInt(row, QStringLiteral("id"));
    if (!id)
        return;
    // The position is found through the bill's id and not through the row's place in the grid, so
    // the two lists need not be in the same order. A bill the model does not hold is ignored.
    if (const std::optional<int> at = modelIndexOf(*id))
        m_model->setSelect(*at, checked);
}
