/*
 * Shows the stock of one goods: header figures, a card per warehouse, limit warnings, a grid of
 * stock lines and a grid of stock changes. loadStock fetches the answer into m_info, settles the
 * chosen warehouse, redraws the upper part and has buildStockRows flatten the same answer into
 * rows. m_whseId, with 0 for all warehouses, is the shared choice: a card click sets it,
 * reloadBoth then refreshes history and stock in turn, and adjustCost refuses to work without it.
 * Loads take a life guard before they wait, since the tab may close meanwhile.
 */
#include "forms/report/stock/stock_query_info_form.h"

#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/bill/bill_math.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "model/user_rights.h"
#include "pages/base/goods/goods_info_page.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/goods/goods_style.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/media/load_image.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/mouse/mouse_resize_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Stands for cost figures in the header and on the cards when the user may not see them; the grid
// columns use maskCost for the same purpose.
const QString kMasked = QStringLiteral("***");
constexpr double kCellTextSize = 13;
const QColor kOrange = QColor::fromRgba(0xFFFF9800);
const QColor kPurple = QColor::fromRgba(0xFF9C27B0);
const QColor kGrey = QColor::fromRgba(0xFF888888);
constexpr double kPenSize = 11;
const QColor kHighlight = QColor::fromRgba(0xFFFF5722);
// The card backgrounds, by card index.
const QRgb kCardColors[] = {0xFFE3F2FD, 0xFFE8F5E9, 0xFFFFF3E0, 0xFFF3E5F5, 0xFFE0F7FA, 0xFFFCE4EC};

// Takes any configuration field that offers optional(). The fallback applies to an unset value
// only: a configured 0 stays 0 places.
int decimals(const auto &configured, int fallback)
{
    return int(configured.optional().value_or(fallback));
}

// A copy of a row with room for more members, so that adding them moves nothing.
Json copyWithRoom(const Json::object_t &from, size_t more)
{
    Json row = Json::object();
    auto &members = static_cast<std::vector<Json::object_t::value_type> &>(row.get_ref<Json::object_t &>());
    members.reserve(from.size() + more);
    // emplace_back appends without looking for an equal key, which is right here because the
    // members of one object already have distinct keys.
    for (const auto &member : from)
        members.emplace_back(member);
    return row;
}

int priceDecimals()
{
    return decimals(Firm::cfg().decimalPrice, 2);
}
int totalDecimals()
{
    return decimals(Firm::cfg().decimalTotal, 2);
}

// A number column whose zero shows "0" rather than an empty cell.
DataColumnPtr zeroShown(const QString &title, const QString &field, int places, double width, bool total)
{
    DataColumnPtr c = ReportColumns::decimal(title, field, places, width, total, false);
    // The helper's type would leave a zero blank, so it is replaced; false in the second place is
    // what keeps the 0 visible.
    c->type = DataColumnType::doubleType(places, false);
    return c;
}

QString qtyText(double v)
{
    return roundToQty(v);
}

QLabel *label(const QString &text, qreal size, const QString &name, QColor color = {},
              QFont::Weight weight = QFont::Normal)
{
    QLabel *l = plainLabel(text, size, color, weight);
    l->setObjectName(name);
    return l;
}

// A figure of the header: its title over its value.
QWidget *figure(const QString &title, const QString &value, const QString &name)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(4);
    column->addWidget(label(title, 12, name + QStringLiteral("Title"), kGrey), 0, Qt::AlignHCenter);
    column->addWidget(label(value, 15, name, QColor(), QFont::Bold), 0, Qt::AlignHCenter);
    return box;
}

QWidget *sign(const QString &text)
{
    return plainLabel(text, 18, kGrey, QFont::Bold);
}

// Empties a widget so that a fill method can lay it out anew; it is the first step of the three of
// them.
void clearChildren(QWidget *w)
{
    if (QLayout *old = w->layout()) {
        while (QLayoutItem *item = old->takeAt(0)) {
            if (QWidget *child = item->widget()) {
                // Hidden at once because deleteLater waits for the event loop, and until then the
                // old widget would show among the new ones. A plain delete will not do: a click on
                // a card leads to a redraw while that card's own event is still being handled.
                child->hide();
                child->deleteLater();
            }
            // takeAt hands the item over to the caller. Deleting it does not delete the widget it
            // stood for, which is why the widget is dealt with first.
            delete item;
        }
        // A widget that still has a layout does not accept another, so the old one must be gone
        // before the fill methods create theirs.
        delete old;
    }
}

} // namespace

// Counts the days from today to the date; a negative number is a date gone by. An absent date
// gives 0 while blank or unreadable text gives nullopt. The dated helper in buildStockRows answers
// the absent case with its own constant, so the two must change together.
std::optional<qint64> StockQueryInfoForm::expiryDays(const std::optional<QString> &expDate, const QDateTime &today)
{
    if (!expDate)
        return 0;
    const QString text = expDate->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The formats are tried in turn: ISO with a time, an ISO day taken at midnight, then the date
    // pattern of TimeUtils. The first that reads wins.
    QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            at = QDateTime(day, QTime(0, 0));
    }
    if (!at.isValid()) {
        const QString pattern = TimeUtils::dateFormat();
        if (!pattern.isEmpty())
            at = TimeUtils::checkToDate(text, pattern).value_or(QDateTime());
    }
    if (!at.isValid())
        return std::nullopt;
    // Whole days, truncated toward zero: the part of a day left does not count.
    const double days = double(today.msecsTo(at)) / (24.0 * 3600 * 1000);
    // With today at midnight on the 10th, the 13th at midnight gives 3. Noon on the 8th is 1.5
    // days back and gives -1, and anything less than a day away on either side gives 0.
    return qint64(std::trunc(days));
}

// The price shown in the header for the current choice. For one warehouse it is that warehouse's
// own price, with 0 for an unset one; a warehouse missing from the list falls back to orgPrice.
double StockQueryInfoForm::headerCostPrice(const StockInfoData &info, qint64 whseId)
{
    if (whseId != 0) {
        for (const StockInfoDataWhseList &w : info.whseList)
            if (w.whseId.value_or(0) == whseId)
                return w.price.value_or(0);
        return info.orgPrice;
    }
    // Over all warehouses the price is weighted by quantity: a total of 300 over 12 pieces gives
    // 25. With no quantity there is nothing to divide by, so orgPrice is used.
    return info.sumQty != 0 ? info.sumTotal / info.sumQty : info.orgPrice;
}

// Flattens warehouses, their detail lines and the batches or serial numbers into grid rows. A line
// with three batches gives three rows, one with two serial numbers two, and a plain line one. The
// flags returned beside the rows tell loadStock which optional columns have something to show.
StockQueryInfoForm::StockRows StockQueryInfoForm::buildStockRows(const StockInfoData &info, qint64 whseId,
                                                                 const QDateTime &today)
{
    // A goods may hold thousands of batches: each row is a copy of its line's row whose members
    // are set by their place, and the expiry days are worked out once per date text.
    enum Place
    {
        // These are the positions numbered beside the emplace_back calls below. Putting a member
        // in front of one of them without moving the number would overwrite the wrong member, with
        // no error to tell of it.
        kQty = 6,
        kPrice = 5,
        kTotal = 9,
        kSpecQty = 13,
        kUnitRate = 14
    };
    // A missing string becomes a JSON null and not an empty text, so the two stay distinct in the
    // row.
    const auto text = [](const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(); };
    StockRows out;
    const Json dualName = text(info.dualName);
    // Batches share few dates: each date's text and expiry days are made once.
    struct Dated
    {
        Json text;
        Json days;
    };
    // Keyed by the raw date text. That is enough because today is the same for the whole call, so
    // equal texts give equal days.
    QHash<QString, Dated> dates;
    // The reference points into the hash and may go stale at the next insert. The loop below
    // therefore copies the production date's text into the row before it asks for the expiry date.
    const auto dated = [&](const std::optional<QString> &date) -> const Dated & {
        static const Dated none{Json(), Json(0)};
        if (!date)
            return none;
        auto it = dates.constFind(*date);
        if (it == dates.constEnd()) {
            const std::optional<qint64> days = expiryDays(date, today);
            it = dates.insert(*date, {Json(date->toStdString()), days ? Json(*days) : Json()});
        }
        return *it;
    };
    // An upper bound for the reserve: it counts the other warehouses too when one is chosen, and
    // takes the larger of batches and serial numbers. A line with neither still counts as 1.
    qsizetype count = 0;
    for (const StockInfoDataWhseList &whse : info.whseList)
        for (const StockInfoDataWhseListDetail &d : whse.detail)
            count += std::max<qsizetype>({1, d.batchList.size(), d.snList.size()});
    out.rows.reserve(count);
    for (const StockInfoDataWhseList &whse : info.whseList) {
        // With 0 the lines of all warehouses pass. A warehouse entry without an id counts as 0, so
        // it is left out once one is chosen.
        if (whseId != 0 && whse.whseId.value_or(0) != whseId)
            continue;
        const Json whseName = whse.whseName.value_or(QString()).toStdString();
        for (const StockInfoDataWhseListDetail &d : whse.detail) {
            Json base = Json::object();
            Json::object_t &b = base.get_ref<Json::object_t &>();
            // Sixteen fixed members and the two optional names make 18 at most, so filling the
            // line's row never has to grow it.
            b.reserve(24);
            b.emplace_back("whse_name", whseName);                    // 0
            b.emplace_back("unit_name", text(d.unitName));            // 1
            b.emplace_back("spec_name", text(d.specName));            // 2
            b.emplace_back("spec_id", jsonOf(d.specId.optional()));   // 3
            b.emplace_back("color_id", jsonOf(d.colorId.optional())); // 4
            b.emplace_back("price", d.price);                         // 5
            b.emplace_back("qty", d.qty);                             // 6
            b.emplace_back("dual_qty", d.dualQty.value_or(0));        // 7
            b.emplace_back("order_qty", d.orderQty);                  // 8
            b.emplace_back("total", d.total);                         // 9
            // Theoretical stock is the physical quantity plus the ordered one: 10 in stock and 5
            // on order make 15.
            b.emplace_back("sum_qty", d.qty + d.orderQty);            // 10
            b.emplace_back("dual_name", dualName);                    // 11
            b.emplace_back("batch_state", info.batchState);           // 12
            b.emplace_back("spec_qty", text(d.specQtyStr));           // 13
            b.emplace_back("unit_rate", text(d.specRateStr));         // 14
            b.emplace_back("size_id", jsonOf(d.sizeId.optional()));   // 15
            // An id of 0 or none means the line has no colour: the name is then left out and the
            // flag untouched. One line with a colour is enough to have the column shown. Size
            // follows the same rule.
            if (d.colorId.optional().value_or(0) != 0) {
                out.color = true;
                b.emplace_back("color_name", d.colorName.toStdString());
            }
            if (d.sizeId.optional().value_or(0) != 0) {
                out.size = true;
                b.emplace_back("size_name", text(d.sizeName));
            }
            // Batches come first: a line that has both batches and serial numbers gives batch rows
            // alone.
            if (!d.batchList.isEmpty()) {
                // These two are set only once a batch is met, and carry the goods' own settings.
                // Left unset, they tell loadStock to leave the columns as they are.
                out.batchCode = info.batchState;
                out.expiry = info.expState;
                for (const StockInfoDataWhseListDetailBatchList &batch : d.batchList) {
                    // Room for the four members added below. What is not overwritten by place
                    // keeps the value of the line.
                    Json row = copyWithRoom(b, 4);
                    Json::object_t &r = row.get_ref<Json::object_t &>();
                    r.begin()[kQty].second = batch.qty.value_or(0);
                    r.begin()[kPrice].second = batch.price.value_or(0);
                    r.begin()[kTotal].second = batch.total.value_or(0);
                    r.begin()[kSpecQty].second = text(batch.specQtyStr);
                    r.begin()[kUnitRate].second = text(batch.specRateStr);
                    // New members, which the line's row does not hold.
                    r.emplace_back("batch_code", text(batch.code));
                    r.emplace_back("prod_date", dated(batch.prodDate).text);
                    const Dated &expiry = dated(batch.expDate);
                    r.emplace_back("exp_date", expiry.text);
                    r.emplace_back("exp_days", expiry.days);
                    out.rows.append(std::move(row));
                }
            } else if (!d.snList.isEmpty()) {
                out.serial = true;
                for (const StockInfoDataWhseListDetailSnList &sn : d.snList) {
                    Json row = copyWithRoom(b, 1);
                    Json::object_t &r = row.get_ref<Json::object_t &>();
                    // A serial number stands for a single piece, so the quantity is 1 and the
                    // amount equals the line's price.
                    r.begin()[kQty].second = 1;
                    r.begin()[kTotal].second = d.price;
                    r.emplace_back("sn", text(sn.snCode));
                    out.rows.append(std::move(row));
                }
            } else {
                // With nothing to split by, the line's row is itself the result and can be moved
                // instead of copied.
                out.rows.append(std::move(base));
            }
        }
    }
    return out;
}

// The warehouse id comes from whoever opens the form, but its name is not known yet; it reads as
// all warehouses until loadStock finds the id in the answer.
StockQueryInfoForm::StockQueryInfoForm(const Args &args)
    : m_args(args), m_whseId(args.whseId), m_whseName(tt(QStringLiteral("全部仓库"))),
      m_stockCtrl(std::make_unique<FormGridController>()), m_historyCtrl(std::make_unique<FormGridController>())
{
    setObjectName(QStringLiteral("StockQueryInfoForm"));
    const double width = Prefs::getInstance().getDouble(kWidthPref, kDefaultWidth);
    // A stored width of zero or less is ignored and m_leftWidth keeps its initial value.
    if (width > 0)
        m_leftWidth = width;
}

void StockQueryInfoForm::openTab(const Args &args, const QString &goodsName)
{
    // The arguments are captured by value because the tab calls the function after openTab may
    // have returned. The title is a function as well, so its words are translated whenever it is
    // asked for.
    FormRoutes::inst().newTab([args] { return new StockQueryInfoForm(args); }, QStringView(routeName).toString(),
                              QVariant(),
                              [goodsName] {
                                  const QString title = tt(QStringLiteral("库存详情"));
                                  return goodsName.isEmpty() ? title : goodsName + QLatin1Char(' ') + title;
                              });
}

// Child widgets would otherwise be deleted by the base class, after the members. Deleting the
// grids here lets them go while their controllers still exist.
StockQueryInfoForm::~StockQueryInfoForm()
{
    saveWidth();
    // The grids point at the controllers, which go with the members.
    delete m_stockGrid;
    delete m_historyGrid;
}

void StockQueryInfoForm::saveWidth()
{
    // Closing runs this from closeEvent and again from the destructor; the flag makes the first
    // call the one that writes.
    if (m_widthSaved)
        return;
    m_widthSaved = true;
    Prefs::getInstance().putDouble(kWidthPref, m_leftWidth);
}

void StockQueryInfoForm::closeEvent(QCloseEvent *e)
{
    saveWidth();
    ScreenState::closeEvent(e);
}

QWidget *StockQueryInfoForm::title()
{
    auto *t = new QLabel(tt(QStringLiteral("库存详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// Both this and buildFrame lead to buildGrids, so the content exists whichever way the form is
// shown.
void StockQueryInfoForm::tabAdded()
{
    buildGrids();
}

void StockQueryInfoForm::buildFrame(bool)
{
    QVBoxLayout *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    buildGrids();
    root->addWidget(m_content, 1);
}

void StockQueryInfoForm::buildGrids()
{
    // A second call must not go on: each controller serves a single grid, and the content is built
    // once for the life of the form.
    if (m_content)
        return;
    const PageStyle &st = currentTheme().page;
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("stockInfoContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    m_header = new QWidget(m_content);
    m_header->setObjectName(QStringLiteral("stockInfoHeader"));
    column->addWidget(m_header);
    m_cards = new QWidget(m_content);
    m_cards->setObjectName(QStringLiteral("stockInfoCards"));
    // A click on the area around the cards reaches eventFilter through this and clears the choice.
    m_cards->installEventFilter(this);
    column->addWidget(m_cards);
    m_warning = new QWidget(m_content);
    m_warning->setObjectName(QStringLiteral("stockInfoWarning"));
    column->addWidget(m_warning);

    auto *split = new QWidget(m_content);
    auto *line = new QHBoxLayout(split);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    column->addWidget(split, 1);

    const QPointer<StockQueryInfoForm> self(this);
    m_left = new QWidget(split);
    auto *left = new QVBoxLayout(m_left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(6);
    left->addWidget(
        label(tt(QStringLiteral("库存明细")), 14, QStringLiteral("stockInfoStockTitle"), st.text, QFont::Bold));
    {
        FormGrid::Params p;
        p.columns = std::make_shared<std::vector<DataColumnPtr>>(stockColumns());
        p.controller = m_stockCtrl.get();
        p.saveConfigKey = kStockGridKey;
        p.pageSize = kStockPageSize;
        p.mode = DataGridMode::Select;
        p.actionColumns = {ActionColumn::number};
        p.showSumFooter = true;
        // Page size and sort order are ignored, since loadStock returns the whole stock with page
        // 1.
        p.loadGridData = [self](int page, int, std::optional<QString>,
                                std::optional<bool>) -> QCoro::Task<FormGridPage> {
            if (!self)
                co_return FormGridPage(QList<Json>());
            co_return co_await self->loadStock(page);
        };
        // Double clicks on other columns do nothing; the pen drawn in the price column marks the
        // one that reacts.
        p.onRowDoubleTapColumn = [self](const DataRowPtr &row, int, const DataColumnPtr &column) {
            if (self && row && column && column->field == QLatin1String("price"))
                self->adjustCost(row); // not awaited
        };
        m_stockGrid = new FormGrid(std::move(p), m_left);
        m_stockGrid->setObjectName(QStringLiteral("stockInfoStockGrid"));
        left->addWidget(m_stockGrid, 1);
    }
    line->addWidget(m_left);
    // The left side has a fixed width and the right one takes the stretch, so dragHandle moves the
    // border by changing this width alone.
    m_left->setFixedWidth(int(m_leftWidth));

    auto *handle = new MouseResizeWidget({.onPanUpdate =
                                              [self](QPointF, QPointF delta) {
                                                  if (self)
                                                      self->dragHandle(delta.x());
                                              }},
                                         split);
    handle->setObjectName(QStringLiteral("stockInfoHandle"));
    line->addWidget(handle);

    auto *right = new QWidget(split);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(6);
    rightColumn->addWidget(label(tt(QStringLiteral("库存变更历史（双击打开单据）")), 14,
                                 QStringLiteral("stockInfoHistoryTitle"), st.text, QFont::Bold));
    {
        FormGrid::Params p;
        p.columns = std::make_shared<std::vector<DataColumnPtr>>(historyColumns());
        p.controller = m_historyCtrl.get();
        p.saveConfigKey = kHistoryGridKey;
        p.pageSize = kHistoryPageSize;
        p.mode = DataGridMode::Select;
        p.actionColumns = {ActionColumn::number};
        p.showSumFooter = true;
        // Unlike the stock, the history is read page by page, so the size is passed on.
        p.loadGridData = [self](int page, int size, std::optional<QString>,
                                std::optional<bool>) -> QCoro::Task<FormGridPage> {
            if (!self)
                co_return FormGridPage(QList<Json>());
            co_return co_await self->loadHistory(page, size);
        };
        // A page holds only part of the history, so the sums come from a query of their own,
        // started again after a refresh.
        p.afterRefresh = [self] {
            if (self)
                self->loadTotals(); // not awaited
        };
        // Reads the sums that loadTotals left in m_totals, by the column's field. They may still
        // be those of the earlier load when the footer is first drawn.
        p.columnTotalCallback = [self](const DataColumn &c) -> double {
            return self ? ReportColumns::footerTotal(self->m_totals, c.field) : 0;
        };
        p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
            if (self && row)
                self->openHistoryRow(row);
        };
        m_historyGrid = new FormGrid(std::move(p), right);
        m_historyGrid->setObjectName(QStringLiteral("stockInfoHistoryGrid"));
        rightColumn->addWidget(m_historyGrid, 1);
    }
    line->addWidget(right, 1);
    // Before the first answer there is nothing to show: the header stays empty and the cards and
    // warnings are hidden until loadStock redraws.
    redraw();
}

std::vector<DataColumnPtr> StockQueryInfoForm::stockColumns()
{
    using namespace ReportColumns;
    constexpr bool local = false;
    const FirmDataConfig &cfg = Firm::cfg();
    const bool costs = UserRights::viewCostPrice();
    std::vector<DataColumnPtr> cols;
    // Columns hidden here may be turned on later by loadStock, which finds out from the goods
    // whether serial numbers, colours, sizes, batches, packages or expiry dates are in use.
    const auto hidden = [](DataColumnPtr c) {
        c->hide = true;
        return c;
    };
    cols.push_back(text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 80, local));
    cols.push_back(hidden(text(QStringLiteral("序列号"), QStringLiteral("sn"), 100, local)));
    cols.push_back(hidden(text(QStringLiteral("单位"), QStringLiteral("unit_name"), 80, local)));
    cols.push_back(text(QStringLiteral("规格"), QStringLiteral("spec_name"), 80, local));
    if (cfg.colorTypeOpen) {
        DataColumnPtr c = hidden(text(QString(), QStringLiteral("color_name"), 60, local));
        // The title is set on the finished column because it is the firm's own word; an unset one
        // leaves the title empty.
        c->title = cfg.colorTypeName.optional().value_or(QString());
        cols.push_back(c);
    }
    if (cfg.sizeTypeOpen) {
        DataColumnPtr c = hidden(text(QString(), QStringLiteral("size_name"), 60, local));
        c->title = cfg.sizeTypeName.optional().value_or(QString());
        cols.push_back(c);
    }
    cols.push_back(hidden(text(QStringLiteral("批号"), QStringLiteral("batch_code"), 90, local)));
    cols.push_back(hidden(text(QStringLiteral("多包装"), QStringLiteral("spec_qty"), 100, local)));
    cols.push_back(hidden(text(QStringLiteral("换算比"), QStringLiteral("unit_rate"), 55, local)));

    // Physical stock shows its zero, unlike the ordered and theoretical quantities after it, which
    // are made by the plain helper.
    DataColumnPtr qty = zeroShown(QStringLiteral("实物库存"), QStringLiteral("qty"), BillMath::qtyDecimals(), 80, true);
    qty->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (ctx.column && ctx.cell)
            view.text = ctx.column->formattedValueForDisplay(ctx.cell);
        view.bold = true;
        return view;
    };
    cols.push_back(qty);
    cols.push_back(
        decimal(QStringLiteral("订单库存"), QStringLiteral("order_qty"), BillMath::qtyDecimals(), 80, true, local));
    cols.push_back(
        decimal(QStringLiteral("理论库存"), QStringLiteral("sum_qty"), BillMath::qtyDecimals(), 80, true, local));

    DataColumnPtr price = zeroShown(QStringLiteral("成本单价"), QStringLiteral("price"), priceDecimals(), 100, false);
    // The renderer with the pen is installed only for users who may see costs; for the others the
    // column is masked instead. adjustCost checks the same right again.
    if (costs) {
        price->renderer = [](const DataColumnRendererContext &ctx) {
            DataCellView view;
            if (ctx.column && ctx.cell)
                view.text = ctx.column->formattedValueForDisplay(ctx.cell);
            // A batch goods' cost cannot be adjusted here; the others invite the double click.
            if (ctx.row && gridRowValue(*ctx.row, QStringLiteral("batch_state")).toBool()) {
                view.bold = true;
            } else {
                view.color = RGB::primary;
                // A small grey pen after the price: a double click adjusts it.
                const QString shown = view.text;
                // The pen is placed from the left edge of the cell, so the text has to start there
                // too.
                view.align = DataColumnTextAlign::Start;
                // The text is captured by value because the painting happens after the renderer
                // has returned and its local variables are gone.
                view.paint = [shown](QPainter &p, const QRectF &box) {
                    // save and restore keep the icon font and the grey pen from carrying over into
                    // whatever is painted next.
                    p.save();
                    // The pen starts 3 after the end of the text: with the cell at 100 and a text
                    // 40 wide, at 143. The text is measured in kCellTextSize, so that constant has
                    // to match the size the cell is drawn in.
                    const double x = box.left() + QFontMetricsF(sysFont(kCellTextSize)).horizontalAdvance(shown) + 3;
                    p.setFont(IconFont::font(kPenSize));
                    p.setPen(kGrey);
                    p.drawText(QRectF(x, box.top(), kPenSize + 2, box.height()), Qt::AlignCenter,
                               IconFont::glyph(FormGrid::kModifyGlyph));
                    p.restore();
                };
            }
            return view;
        };
    } else {
        maskCost(*price);
    }
    cols.push_back(price);

    // The footer sum is dropped together with the cost right, as it would give away what the mask
    // hides.
    DataColumnPtr total = zeroShown(QStringLiteral("成本金额"), QStringLiteral("total"), totalDecimals(), 80, costs);
    if (!costs)
        maskCost(*total);
    cols.push_back(total);

    DataColumnPtr dual =
        decimal(QStringLiteral("副单位"), QStringLiteral("dual_qty"), BillMath::qtyDecimals(), 80, true, local);
    // Hidden and left out of printing together when the firm does not use a second unit.
    dual->hide = !cfg.dualUnit;
    dual->print = cfg.dualUnit;
    dual->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.column || !ctx.cell || !ctx.row)
            return view;
        const QString shown = ctx.column->formattedValueForDisplay(ctx.cell);
        // The unit name follows a quantity only; a blank zero stays blank instead of showing a
        // unit with no number.
        view.text = shown.isEmpty() ? shown : shown + gridRowText(*ctx.row, QStringLiteral("dual_name"));
        return view;
    };
    cols.push_back(dual);

    cols.push_back(
        hidden(make(QStringLiteral("生产日"), QStringLiteral("prod_date"), DataColumnType::date(), 90, local)));
    cols.push_back(
        hidden(make(QStringLiteral("到期日"), QStringLiteral("exp_date"), DataColumnType::date(), 90, local)));
    DataColumnPtr state = hidden(text(QStringLiteral("状态"), QStringLiteral("exp_days"), 90, local));
    // Puts the days from buildStockRows into words: 5 reads 余5天, 0 reads 已到期 and -3 reads 过期3天.
    // The number is negated in the last case because the word already says it is past. No value
    // gives no text.
    const auto stateText = [](const DataCell &cell) -> QString {
        const QVariant &v = cell.value();
        if (!v.isValid() || v.isNull())
            return {};
        const qint64 n = v.toLongLong();
        if (n > 0)
            return ttArgs(QStringLiteral("余%s天"), {QString::number(n)});
        if (n == 0)
            return tt(QStringLiteral("已到期"));
        return ttArgs(QStringLiteral("过期%s天"), {QString::number(-n)});
    };
    // The same function serves formatter and renderer, so the formatted value cannot differ from
    // the cell's text.
    state->formatter = [stateText](const DataCell &cell) -> QVariant { return stateText(cell); };
    state->renderer = [stateText](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.cell)
            return view;
        view.text = stateText(*ctx.cell);
        const QVariant &v = ctx.cell->value();
        if (v.isValid() && !v.isNull()) {
            // The colours follow the wording: orange for the day itself, bold purple for a date
            // gone by, and the normal colour while days are left.
            const qint64 n = v.toLongLong();
            if (n == 0) {
                view.color = kOrange;
            } else if (n < 0) {
                view.color = kPurple;
                view.bold = true;
            }
        }
        return view;
    };
    cols.push_back(state);
    // Done in one pass at the end, so that a column added above gets the setting as well.
    for (DataColumnPtr &c : cols)
        c->trueSort = false;
    return cols;
}

std::vector<DataColumnPtr> StockQueryInfoForm::historyColumns()
{
    using namespace ReportColumns;
    constexpr bool local = false;
    const FirmDataConfig &cfg = Firm::cfg();
    const bool costs = UserRights::viewCostPrice();
    std::vector<DataColumnPtr> cols;
    DataColumnPtr type = billTypeColumn({tt(QStringLiteral("单据")), QStringLiteral("bill_type_id"), 120, 19, 13});
    type->readOnly = true;
    cols.push_back(type);
    cols.push_back(text(QStringLiteral("编号"), QStringLiteral("bill_code"), 120, local));
    cols.push_back(make(QStringLiteral("业务日期"), QStringLiteral("bill_date"), DataColumnType::date(), 90, local));
    DataColumnPtr whse = text(QStringLiteral("仓库"), QStringLiteral("whse_name"), 120, local);
    whse->hide = true;
    cols.push_back(whse);
    // Makes a column for a change in stock, not for a level: the number is written with its sign,
    // and a zero is left blank so that a row shows just the figures it moved.
    const auto signedNumber = [](const QString &title, const QString &field, int places, double width) {
        DataColumnPtr c = decimal(title, field, places, width, true, false);
        c->formatter = [places](const DataCell &cell) -> QVariant {
            bool ok = false;
            const double v = cell.value().toDouble(&ok);
            // A cell that does not hold a number gives an empty text, not a 0 that would look like
            // a change.
            return ok ? numToStr(v, {.len = places, .sign = true, .emptyZero = true}) : QString();
        };
        // Captures a copy of the formatter and not the column: a column whose renderer held a
        // shared pointer to it would keep itself alive.
        c->renderer = [fmt = c->formatter](const DataColumnRendererContext &ctx) {
            DataCellView view;
            if (ctx.cell)
                view.text = fmt(*ctx.cell).toString();
            return view;
        };
        return c;
    };
    cols.push_back(signedNumber(QStringLiteral("实物库"), QStringLiteral("qty"), BillMath::qtyDecimals(), 70));
    cols.push_back(signedNumber(QStringLiteral("订单库"), QStringLiteral("order_qty"), BillMath::qtyDecimals(), 70));
    DataColumnPtr dual =
        signedNumber(QStringLiteral("副单位"), QStringLiteral("dual_qty"), BillMath::qtyDecimals(), 60);
    dual->hide = !cfg.dualUnit;
    dual->print = cfg.dualUnit;
    cols.push_back(dual);
    DataColumnPtr total = signedNumber(QStringLiteral("库存金额"), QStringLiteral("total"), totalDecimals(), 70);
    if (!costs)
        maskCost(*total);
    cols.push_back(total);
    cols.push_back(make(QStringLiteral("入账时间"), QStringLiteral("time"), DataColumnType::dateTime(), 160, local));
    cols.push_back(text(QStringLiteral("备注"), QStringLiteral("comment"), 120, local));
    cols.push_back(text(QStringLiteral("摘要"), QStringLiteral("summary"), 160, local));
    for (DataColumnPtr &c : cols)
        c->trueSort = false;
    return cols;
}

QCoro::Task<FormGridPage> StockQueryInfoForm::loadStock(int page)
{
    // Every row comes with page 1; a further page would only repeat them.
    if (page > 1)
        co_return FormGridPage(QList<Json>());
    // Taken before the wait. If the tab is closed meanwhile, the members written below no longer
    // exist.
    const Alive alive = m_life.watch();
    const qint64 goodsId = m_args.goodsId;
    std::optional<StockInfoData> answer = co_await StockModel::loadStockInfo(goodsId);
    if (!alive)
        co_return FormGridPage(QList<Json>());
    // A failed load stores an empty answer, so the header, cards and rows of an earlier load do
    // not stay on as if they were current.
    m_info = answer.value_or(StockInfoData{});
    m_loaded = true;
    // No wait follows, so m_info cannot be replaced by another load while this reference is in
    // use.
    const StockInfoData &info = *m_info;
    // An answer without a goods id counts as no goods: the warehouse choice is left alone and the
    // cost price set to 0.
    if (info.goodsId) {
        // fillHeader tests the same value before it shows the quantity in packages, so the columns
        // and the header figure belong together.
        if (info.unitType.value_or(0) == 3) {
            m_stockCtrl->showOrHideColumn(QStringLiteral("spec_qty"), true);
            m_stockCtrl->showOrHideColumn(QStringLiteral("unit_rate"), true);
        }
        // If the goods lies in one warehouse only, the choice of all warehouses becomes that one,
        // which lets adjustCost work without a click on the card.
        if (m_whseId == 0 && info.whseList.size() == 1) {
            m_whseId = info.whseList.first().whseId.value_or(0);
            m_whseName = info.whseList.first().whseName.value_or(QString());
        } else if (m_whseId != 0 && !info.whseList.isEmpty()) {
            // -1 means that a warehouse is chosen but has no card. No card is outlined then, yet
            // m_card holds a value, so a click beside the cards can still clear the choice.
            m_card = -1;
            for (int i = 0; i < info.whseList.size(); ++i)
                if (info.whseList[i].whseId.value_or(0) == m_whseId) {
                    m_card = i;
                    m_whseName = info.whseList[i].whseName.value_or(QString());
                    break;
                }
        }
        // Worked out only now, because the lines above may have changed m_whseId.
        m_costPrice = headerCostPrice(info, m_whseId);
    } else {
        m_costPrice = 0;
    }
    // Uses the settled warehouse as well. The start of the day is passed so that the time of
    // opening does not cut a day off the expiry count.
    StockRows rows = buildStockRows(info, m_whseId, TimeUtils::dayStart());
    // Serial, colour and size columns are only ever turned on here; a load whose rows lack them
    // leaves the columns as they are.
    if (rows.serial)
        m_stockCtrl->showOrHideColumn(QStringLiteral("sn"), true);
    if (rows.color)
        m_stockCtrl->showOrHideColumn(QStringLiteral("color_name"), true);
    if (rows.size)
        m_stockCtrl->showOrHideColumn(QStringLiteral("size_name"), true);
    // Unset means that no batch was met, and the column keeps its state. When set, the value
    // decides, so false hides the column. The expiry columns work the same way.
    if (rows.batchCode)
        m_stockCtrl->showOrHideColumn(QStringLiteral("batch_code"), *rows.batchCode);
    if (rows.expiry)
        for (const char *f : {"prod_date", "exp_date", "exp_days"})
            m_stockCtrl->showOrHideColumn(QString::fromLatin1(f), *rows.expiry);
    // The header and the warnings read m_info, m_whseId and m_costPrice, so this has to come after
    // all three are in place.
    redraw();
    co_return FormGridPage(std::move(rows.rows));
}

QCoro::Task<FormGridPage> StockQueryInfoForm::loadHistory(int page, int pageSize)
{
    const Alive alive = m_life.watch();
    // Goods and warehouse are read as the call starts: a card clicked during the wait does not
    // alter this request but starts a reload of its own.
    const QList<StockHistoryData> records =
        co_await StockModel::loadStockHistory(m_args.goodsId, page, pageSize, m_whseId);
    if (!alive)
        co_return FormGridPage(QList<Json>());
    QList<Json> rows;
    rows.reserve(records.size());
    for (const StockHistoryData &r : records)
        rows.append(r.toJson());
    co_return FormGridPage(std::move(rows));
}

QCoro::Task<void> StockQueryInfoForm::loadTotals()
{
    const Alive alive = m_life.watch();
    Json totals = co_await StockModel::loadStockHistorySum(m_args.goodsId, m_whseId);
    if (!alive)
        co_return;
    // An answer that is not an object is replaced by an empty one, so the footer callback can look
    // fields up without testing for it.
    m_totals = totals.is_object() ? std::move(totals) : Json::object();
    // The answer may arrive after the footer has been drawn. Marking the totals as due and
    // notifying the listeners makes the grid ask columnTotalCallback again.
    if (DataGridStateManager *g = m_historyCtrl->stateManager) {
        g->layoutState().updateTotals = true;
        g->notifyListeners();
    }
}

QCoro::Task<void> StockQueryInfoForm::reloadBoth()
{
    // The grids are reloaded one after the other, and the form can go during the first wait. The
    // second controller belongs to the form, so it may be touched only if the guard still holds.
    const Alive alive = m_life.watch();
    (void)co_await m_historyCtrl->buildGridData(true);
    if (!alive)
        co_return;
    (void)co_await m_stockCtrl->buildGridData(true);
}

// Card, id and name change together, because adjustCost sends the id and the name side by side.
// Redrawing and reloading are left to the caller.
void StockQueryInfoForm::clearSelection()
{
    m_card.reset();
    m_whseId = 0;
    m_whseName = tt(QStringLiteral("全部仓库"));
}

void StockQueryInfoForm::clickCard(int index)
{
    // The index comes from a property on a card widget, so it is checked against the present list
    // before it is used to read from it.
    if (!m_info || index < 0 || index >= m_info->whseList.size())
        return;
    // A click on the chosen card takes the choice back. An empty m_card or -1 is not equal to any
    // valid index, so the other branch runs then.
    if (m_card == index) {
        clearSelection();
    } else {
        const StockInfoDataWhseList &w = m_info->whseList[index];
        m_card = index;
        m_whseName = w.whseName.value_or(QString());
        m_whseId = w.whseId.value_or(0);
    }
    // Outlines the card without waiting for the load. The cost price in the header follows later,
    // when loadStock has worked it out for the new warehouse.
    redraw();
    reloadBoth(); // not awaited
}

void StockQueryInfoForm::clickDistribution()
{
    // With nothing chosen a click on the empty area changes nothing, so both loads are spared.
    if (!m_card)
        return;
    clearSelection();
    redraw();
    reloadBoth(); // not awaited
}

void StockQueryInfoForm::dragHandle(double dx)
{
    // The most the left side may take while the right one keeps kMinSide.
    const double most = double(width()) - kMinSide;
    // The outer max matters in a form narrower than twice kMinSide: the upper limit would fall
    // below the lower one there, and the left side keeps its minimum.
    m_leftWidth = std::min(std::max(m_leftWidth + dx, kMinSide), std::max(most, kMinSide));
    // The member stays a double and is cut only for the widget, so small movements of a drag add
    // up instead of being lost one by one.
    if (m_left)
        m_left->setFixedWidth(int(m_leftWidth));
}

bool StockQueryInfoForm::eventFilter(QObject *watched, QEvent *event)
{
    // The cast is valid only because the event type has been tested first; the filter sees events
    // of other kinds as well.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_cards) {
            clickDistribution();
            return true;
        }
        // Cards carry this property, and the wrap around them does not. A release between the
        // cards is therefore left to the base class here and can travel up to m_cards, where it
        // clears the choice.
        const QVariant index = watched->property("cardIndex");
        if (index.isValid()) {
            clickCard(index.toInt());
            // Stops the release at the card. If it went on to m_cards, the choice just made would
            // be cleared again.
            return true;
        }
    }
    return ScreenState::eventFilter(watched, event);
}

void StockQueryInfoForm::redraw()
{
    // Until buildGrids has run, the three widgets filled below do not exist.
    if (!m_content)
        return;
    fillHeader();
    fillCards();
    fillWarning();
}

void StockQueryInfoForm::fillHeader()
{
    clearChildren(m_header);
    auto *line = new QHBoxLayout(m_header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    // Leaves an empty layout behind; the next redraw removes it like any other.
    if (!m_info || !m_info->goodsId)
        return;
    const StockInfoData &info = *m_info;
    const bool costs = UserRights::viewCostPrice();
    const QString unit = info.unitName.value_or(QString());

    LoadImageArgs image;
    image.path = info.goodsPhoto.value_or(QString());
    image.width = 55;
    image.height = 55;
    image.cosStyle = kThumbSuffix;
    image.borderRadius = CornerRadii::all(6);
    // The image is loaded again at each redraw, since the header's widgets are made anew.
    auto *photo = new LoadImage(std::move(image), m_header);
    photo->setObjectName(QStringLiteral("stockInfoPhoto"));
    photo->setFixedSize(55, 55);
    line->addWidget(photo, 0, Qt::AlignTop);

    auto *names = new QWidget(m_header);
    auto *nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(2);
    auto *goods = new QPushButton(m_header);
    goods->setObjectName(QStringLiteral("stockInfoGoods"));
    goods->setFlat(true);
    goods->setCursor(Qt::PointingHandCursor);
    auto *goodsColumn = new QVBoxLayout(goods);
    goodsColumn->setContentsMargins(0, 0, 0, 0);
    goodsColumn->setSpacing(2);
    const QString code = info.goodsCode.value_or(QString());
    if (!code.isEmpty())
        goodsColumn->addWidget(label(code, 12, QStringLiteral("stockInfoGoodsCode"), kGrey));
    QLabel *name =
        label(info.goodsName.value_or(QString()), 15, QStringLiteral("stockInfoGoodsName"), QColor(), QFont::Bold);
    name->setWordWrap(true);
    // Room for two lines of a wrapped name: with a line spacing of 20 the limit is 42, and a
    // longer name is cut off below that.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    goodsColumn->addWidget(name);
    // A push button takes its size hint from its own text and icon and not from a layout placed
    // inside it. Without these minimums, the labels would be squeezed into an empty button's size.
    goods->setMinimumHeight(goodsColumn->sizeHint().height());
    goods->setMinimumWidth(std::max(goodsColumn->sizeHint().width(), 120));
    const QPointer<StockQueryInfoForm> self(this);
    connect(goods, &QPushButton::clicked, this, [self] {
        if (self)
            self->openGoods();
    });
    nameColumn->addWidget(goods);
    if (info.expState)
        nameColumn->addWidget(label(tt(QStringLiteral("保质期")) + tt(QStringLiteral("：")) +
                                        QString::number(info.expDays.value_or(0)) + QLatin1Char(' ') +
                                        tt(QStringLiteral("天")),
                                    12, QStringLiteral("stockInfoShelfLife"), kHighlight));
    line->addWidget(names, 0, Qt::AlignTop);
    line->addStretch(1);

    if (info.unitType.value_or(0) == 3) {
        QList<Json> specs;
        for (const StockSpecData &s : info.specList)
            specs.append(s.toJson());
        line->addWidget(figure(tt(QStringLiteral("多包装")), getMultiRateStr(info.sumQty, specs, QStringLiteral("┋")),
                               QStringLiteral("stockInfoPackage")));
    }
    // The quantities and the stock total are the sums for the goods and do not change with the
    // chosen card; of the header's figures just the cost price follows it.
    QString stock = qtyText(info.sumQty) + unit;
    // The second unit is added only when there is a quantity in it, so goods without one show a
    // single number.
    if (info.sumDualQty != 0)
        stock += QStringLiteral("，") + qtyText(info.sumDualQty) + info.dualName.value_or(QString());
    line->addWidget(figure(tt(QStringLiteral("实物库存")), stock, QStringLiteral("stockInfoQty")));
    line->addWidget(sign(QStringLiteral("+")));
    line->addWidget(
        figure(tt(QStringLiteral("订单库存")), qtyText(info.sumOrderQty) + unit, QStringLiteral("stockInfoOrderQty")));
    line->addWidget(sign(QStringLiteral("=")));
    // Worked out from the two figures before it, so that the line reads as a sum: 10 + 5 = 15.
    line->addWidget(figure(tt(QStringLiteral("理论库存")), qtyText(info.sumQty + info.sumOrderQty) + unit,
                           QStringLiteral("stockInfoSumQty")));
    line->addWidget(figure(tt(QStringLiteral("成本均价")), costs ? roundToPrice(m_costPrice) : kMasked,
                           QStringLiteral("stockInfoCostPrice")));
    line->addWidget(figure(tt(QStringLiteral("库存总额")), costs ? roundToCurrency(info.sumTotal) : kMasked,
                           QStringLiteral("stockInfoTotal")));
}

void StockQueryInfoForm::fillCards()
{
    clearChildren(m_cards);
    auto *column = new QVBoxLayout(m_cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!m_info || m_info->whseList.isEmpty()) {
        // Hidden, since the bare widget would still take a place and its spacing in the column; a
        // later redraw with warehouses shows it again.
        m_cards->hide();
        return;
    }
    m_cards->show();
    const StockInfoData &info = *m_info;
    const bool costs = UserRights::viewCostPrice();
    column->addWidget(
        label(tt(QStringLiteral("库存分布")), 14, QStringLiteral("stockInfoCardsTitle"), QColor(), QFont::Bold));
    auto *wrap = new QWidget(m_cards);
    wrap->setObjectName(QStringLiteral("stockInfoCardWrap"));
    wrap->installEventFilter(this);
    auto *flow = new WrapLayout(15, 10, wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < info.whseList.size(); ++i) {
        const StockInfoDataWhseList &w = info.whseList[i];
        auto *card = new QWidget(wrap);
        card->setObjectName(QStringLiteral("stockInfoCard"));
        // The place in whseList, which eventFilter reads and clickCard uses as an index. Cards are
        // made again with each redraw, so it matches the answer they were drawn from.
        card->setProperty("cardIndex", i);
        card->setAttribute(Qt::WA_StyledBackground);
        card->setCursor(Qt::PointingHandCursor);
        // An unset m_card and -1 match no index, so no card is outlined in either case.
        const bool selected = m_card == i;
        // The border of an unselected card is transparent but just as wide, so choosing a card
        // does not shift its contents. The colours repeat after six: index 6 uses the first again.
        // The 6 has to match the length of kCardColors.
        card->setStyleSheet(QStringLiteral("#stockInfoCard { background: %1; border-radius: 6px; border: %2; }")
                                .arg(QColor::fromRgba(kCardColors[i % 6]).name(),
                                     selected ? QStringLiteral("2px solid %1").arg(kOrange.name())
                                              : QStringLiteral("2px solid transparent")));
        card->setProperty("outlined", selected);
        card->installEventFilter(this);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(12, 8, 12, 8);
        inner->setSpacing(4);
        inner->addWidget(
            label(w.whseName.value_or(QString()), 13, QStringLiteral("stockInfoCardName"), QColor(), QFont::Bold));
        QString qty = qtyText(w.qty.value_or(0)) + info.unitName.value_or(QString());
        // The value can be read directly in the body, as an unset quantity counts as 0 in the test
        // and does not get there.
        if (w.dualQty.value_or(0) != 0)
            qty += QStringLiteral(", ") + qtyText(*w.dualQty) + info.dualName.value_or(QString());
        inner->addWidget(label(qty, 13, QStringLiteral("stockInfoCardQty")));
        inner->addWidget(label(costs ? roundToCurrency(w.total.value_or(0)) : kMasked, 13,
                               QStringLiteral("stockInfoCardTotal"), kGrey));
        // The labels let the mouse through, so that a release lands on the card itself, which has
        // the event filter and the index.
        for (QLabel *l : card->findChildren<QLabel *>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        flow->addWidget(card);
    }
    column->addWidget(wrap);
}

void StockQueryInfoForm::fillWarning()
{
    clearChildren(m_warning);
    auto *column = new QVBoxLayout(m_warning);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // A limit of 0 or none means that there is no limit. With neither set, the whole section is
    // hidden.
    if (!m_info || (m_info->upperLimit.value_or(0) == 0 && m_info->lowerLimit.value_or(0) == 0)) {
        m_warning->hide();
        return;
    }
    m_warning->show();
    const StockInfoData &info = *m_info;
    const QString unit = info.unitName.value_or(QString());
    // Stays unset when the chosen warehouse is not in the answer. Neither excess nor shortage is
    // then shown, as there is no quantity to compare.
    std::optional<double> theoretical;
    if (m_whseId != 0) {
        for (const StockInfoDataWhseList &w : info.whseList)
            if (w.whseId.value_or(0) == m_whseId) {
                // Stock on order counts toward the limits here, as it does in the sum used for all
                // warehouses. The same goods limits apply to a single warehouse.
                theoretical = w.qty.value_or(0) + w.orderQty.value_or(0);
                break;
            }
    } else {
        theoretical = info.sumQty + info.sumOrderQty;
    }
    column->addWidget(
        label(tt(QStringLiteral("库存预警")), 14, QStringLiteral("stockInfoWarningTitle"), QColor(), QFont::Bold));
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    const double upper = info.upperLimit.value_or(0);
    const double lower = info.lowerLimit.value_or(0);
    const QString colon = tt(QStringLiteral("："));
    line->addWidget(
        label(tt(QStringLiteral("库存上限")) + colon + (upper == 0 ? tt(QStringLiteral("无")) : qtyText(upper)), 13,
              QStringLiteral("stockInfoUpper")));
    // With an upper limit of 100 and a theoretical stock of 130 the excess is 30. A stock equal to
    // the limit gives no warning.
    if (theoretical && upper != 0 && *theoretical > upper)
        line->addWidget(
            label(QStringLiteral("　") + tt(QStringLiteral("积压")) + colon + roundToQty(*theoretical - upper) + unit,
                  13, QStringLiteral("stockInfoExcess"), kHighlight, QFont::Bold));
    line->addSpacing(30);
    line->addWidget(
        label(tt(QStringLiteral("库存下限")) + colon + (lower == 0 ? tt(QStringLiteral("无")) : qtyText(lower)), 13,
              QStringLiteral("stockInfoLower")));
    // The mirror case: a lower limit of 20 and a theoretical stock of 5 give a shortage of 15, and
    // exactly 20 gives none.
    if (theoretical && lower != 0 && *theoretical < lower)
        line->addWidget(
            label(QStringLiteral("　") + tt(QStringLiteral("缺货")) + colon + roundToQty(lower - *theoretical) + unit,
                  13, QStringLiteral("stockInfoShortage"), kHighlight, QFont::Bold));
    line->addStretch(1);
    column->addLayout(line);
}

void StockQueryInfoForm::openHistoryRow(const DataRowPtr &row)
{
    // A row without a bill type is treated like type 0, the opening stock, for which there is no
    // bill to open; the user is told so.
    const qint64 type = gridRowInt(row, QStringLiteral("bill_type_id")).value_or(0);
    if (type == 0) {
        uiToast(tt(QStringLiteral("期初库存是货品资料创建时生成的，无业务单据可查看")));
        return;
    }
    // Only rows with a bill: an entry without one would be a step to nowhere.
    ReportDrill::openRowBill(*m_historyCtrl, row, QStringLiteral("bill_id"), QStringLiteral("bill_type_id"));
}

// Takes the row by value, so the coroutine shares its ownership and can be left running by the
// double click that started it.
QCoro::Task<void> StockQueryInfoForm::adjustCost(DataRowPtr row)
{
    // Ends without a message; the price is already masked for such a user.
    if (!UserRights::viewCostPrice())
        co_return;
    // The new cost applies to one warehouse, so the choice of all cannot be used as a target.
    if (m_whseId == 0) {
        co_await uiTips(tt(QStringLiteral("请先点选库存分布中的一个仓库，再进行成本调整！")));
        co_return;
    }
    // A copy of its own, so that a load that replaces m_info does not change it.
    const StockInfoData info = m_info.value_or(StockInfoData{});
    if (info.batchState || info.expState) {
        co_await uiTips(
            tt(QStringLiteral("开启批次或保质期管理的商品不允许强制调整商品成本，可以做 库存 -> 成本调整单 进行处理")));
        co_return;
    }
    // The guard is taken only now because the branches above return after their tip without
    // touching the form again.
    const Alive alive = m_life.watch();
    // Filled completely before the next wait. Colour and size names are missing from rows that
    // have no such id, see buildStockRows, while the ids themselves are always members, null if
    // unset.
    StockModel::CostTarget target;
    target.colorId = gridRowInt(row, QStringLiteral("color_id"));
    target.colorName = gridRowText(row, QStringLiteral("color_name"));
    target.costPrice = gridRowValue(row, QStringLiteral("price")).toDouble();
    target.goodsId = m_args.goodsId;
    target.goodsName = info.goodsName.value_or(QString());
    target.sizeId = gridRowInt(row, QStringLiteral("size_id"));
    target.sizeName = gridRowText(row, QStringLiteral("size_name"));
    target.specId = gridRowInt(row, QStringLiteral("spec_id"));
    target.specName = gridRowText(row, QStringLiteral("spec_name"));
    target.whseId = m_whseId;
    target.whseName = m_whseName;
    const bool done = co_await StockModel::forceAdjustCostPrice(std::move(target));
    // Without a change there is nothing to reload, and without the form nothing to reload into.
    if (!alive || !done)
        co_return;
    // Refreshes the history as well as the stock, so that both grids and the header are read anew
    // after the adjustment.
    co_await reloadBoth();
}

void StockQueryInfoForm::openGoods()
{
    Routes::inst().to<GoodsInfoPage>({m_args.goodsId}, {.barrierDismissible = true}); // not awaited
}
