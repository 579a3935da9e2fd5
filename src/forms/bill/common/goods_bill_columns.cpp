/*
 * Builds the column lists of a bill's goods grids: the main lines (control id 1) and a second grid
 * (control id 2) that takes goods into stock. While building, each function turns the bill type,
 * its configuration, the firm's settings and the user's rights into hidden, read-only, renderer
 * and total settings, and these stay as they are until the columns are built again. What depends
 * on a line is decided later by lambdas that read the row by field key. A row holds just the keys
 * of its columns, so each builder ends by adding hidden key columns. Badges over cells follow the
 * grid's changes and report presses as StateNotify events or open a form.
 */
#include "forms/bill/common/goods_bill_columns.h"

#include "model/base_field.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/gt.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/date_mask_filter.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/route/routes.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <array>

namespace {

// Written as 0xAARRGGBB for argb(). The leading FF is the alpha and must stay: 0x00A5A5A5 would be
// fully transparent and the text would vanish.
constexpr quint32 kGrey = 0xFFA5A5A5;
constexpr quint32 kOrange = 0xFFEEA300;
constexpr quint32 kPurple = 0xFFBE73CC;
constexpr quint32 kPink = 0xFFF13D92;
constexpr quint32 kGreen = 0xFF59B21E;
constexpr quint32 kOrangeRed = 0xFFFB7135;
constexpr quint32 kSnHover = 0xFFFBCE53;
constexpr quint32 kOrderPressed = 0xFFFFE6EB;

// Code points from Unicode's private use area, which have a shape only in a font that defines
// them, so they must be drawn with the icon font and not as ordinary text.
constexpr int kMultiSelectGlyph = 0xE79A;
constexpr int kTickGlyph = 0xE61A;
constexpr double kBadgeTextSize = 11;
constexpr int kBadgeGap = 3;
// The picture column: room for a thumbnail and for its short title in every language.
constexpr double kPhotoWidth = 40;

QColor argb(quint32 v)
{
    // fromRgba() takes the alpha from the top byte, while the QColor constructor for a QRgb
    // ignores it and gives an opaque colour.
    return QColor::fromRgba(v);
}

// What the columns of one grid know about the bill they belong to.
struct Bill
{
    qint64 type = 0;
    // Empty while the bill has no id. goodsTypeBadge() dereferences it only after testing it, and
    // without an id the badge gets no press action.
    std::optional<qint64> id;
    QString formId;
    // Sent with each cell event. Both grids of a form publish under the same event name, which is
    // built from formId alone, so this number is how a subscriber tells which grid was pressed.
    int ctrlId = 1;
    bool showRateSpec = false;
};
using BillPtr = std::shared_ptr<const Bill>;

// Everything that is not a sales bill counts as kept at cost, so a type that BT::isSaleBill() does
// not accept has its bill price masked for users without the cost right.
bool isCostPriceType(qint64 type)
{
    return !BT::isSaleBill(type);
}

// Points into the firm's shared list, so use it at once and do not store it; the builders copy the
// flags they need. Null when the type has no configuration, which they treat as every switch being
// off.
const BillConfigData *billConfig(qint64 type)
{
    const auto it = Firm::billConfigList.constFind(type);
    return it == Firm::billConfigList.cend() ? nullptr : &*it;
}

// Row values as the row builder wrote them; an absent key reads as nothing.
double rowNumber(const DataRow *row, const char *field)
{
    // A missing key, a null and a real 0 all come back as 0. Where a missing value must be told
    // from a set one, read the key through rowFlagIf().
    const QVariant v = gridRowValue(row, field);
    return v.isValid() && !v.isNull() ? DataColumnTypeDouble::toDouble(v) : 0;
}

// Has three answers: true, false, or nothing when the key is absent or null. batchReadOnly() and
// serialCheck() depend on telling "not a new goods" from "not said".
std::optional<bool> rowFlagIf(const DataRow *row, const char *field)
{
    const QVariant v = gridRowValue(row, field);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toBool();
}

bool rowFlag(const DataRow *row, const char *field)
{
    return rowFlagIf(row, field).value_or(false);
}

// 0 means no goods record. That covers both the blank entry line and a typed-in new goods, so code
// that must separate the two also has to look at new_goods, as isEntryLine() does.
qint64 goodsId(const DataRow *row)
{
    return qint64(rowNumber(row, "id"));
}

// The renderers treat 1 as a line given for free and 2 as a returned line; any other value,
// including the 0 of a missing key, is drawn as an ordinary line.
int cartState(const DataRow *row)
{
    return int(rowNumber(row, "sku_cart_state"));
}

// The blank line at the end of a draft where goods are typed in.
bool isEntryLine(const DataRow *row)
{
    return goodsId(row) == 0 && !rowFlag(row, "new_goods");
}

double cellNumber(const DataColumnRendererContext &ctx)
{
    if (!ctx.cell || !ctx.cell->value().isValid() || ctx.cell->value().isNull())
        return 0;
    return DataColumnTypeDouble::toDouble(ctx.cell->value());
}

QString cellText(const DataColumnRendererContext &ctx)
{
    if (!ctx.cell || !ctx.cell->value().isValid() || ctx.cell->value().isNull())
        return QString();
    return ctx.cell->value().toString();
}

// Whether a zero is shown as blank, taken from the column's own type so that display and column
// setting agree. The quantity column of type 10 is built with this off, so a count of 0 shows
// there while other bills leave the cell empty. Columns that are not decimal answer true.
bool columnEmptyZero(const DataColumnRendererContext &ctx)
{
    DataColumnTypeDouble *d = ctx.column && ctx.column->type ? ctx.column->type->asDouble() : nullptr;
    return d ? d->emptyZero : true;
}

DataCellView textView(QString text, std::optional<QColor> color = std::nullopt)
{
    DataCellView v;
    v.text = std::move(text);
    v.color = color;
    return v;
}

DataCellView hintView(const QString &hint)
{
    return textView(hint, argb(kGrey));
}

DataCellView maskView()
{
    return textView(QStringLiteral("***"));
}

using Renderer = std::function<DataCellView(const DataColumnRendererContext &)>;
using Check = std::function<bool(const DataRow &, const DataCell &)>;

// ---- checks: each answers whether the cell is read-only ----

Check newGoodsCheck()
{
    // Only a line flagged new_goods is editable. A missing flag reads as false, so the blank entry
    // line is read-only here too.
    return [](const DataRow &row, const DataCell &) { return !rowFlag(&row, "new_goods"); };
}

// Batches and dates are entered for goods managed by them (and typed-in new goods) where goods
// come into stock; an exchanged line of a sales bill brings goods back in.
bool batchReadOnly(const DataRow &row, qint64 type, const char *stateKey, bool second)
{
    // Only an explicit new_goods == false, together with the state flag being off, locks the cell
    // at this point. A new goods line, or a row without the key, goes on to the tests of the bill
    // type below.
    const std::optional<bool> newGoods = rowFlagIf(&row, "new_goods");
    if (!rowFlag(&row, stateKey) && newGoods && !*newGoods)
        return true;
    // Must come before the general test: the answer here depends on the line and not just on the
    // bill type. The second grid is left out, since its side of the bill is already told to
    // inStockType() by `second`.
    if (!second && type == 4 && cartState(&row) == 2)
        return false;
    return !BT::inStockType(type, second);
}

// The lambda keeps stateKey as a bare pointer and outlives this call, so pass a string literal,
// not the data of a temporary string.
Check batchCheck(qint64 type, const char *stateKey, bool second)
{
    return [type, stateKey, second](const DataRow &row, const DataCell &) {
        return batchReadOnly(row, type, stateKey, second);
    };
}

// The row's "type" is the goods type that nameBadges() also reads, not the bill type. Lines of
// goods type 1 have no warehouse to choose, and neither has a line whose auto_id is still 0.
Check warehouseCheck()
{
    return [](const DataRow &row, const DataCell &) {
        return rowNumber(&row, "auto_id") == 0 || rowNumber(&row, "type") == 1;
    };
}

// Looks at auto_id and not at the goods id, unlike isEntryLine(). A typed-in new goods that
// already has an auto_id is therefore editable here, although its goods id is 0.
Check entryLineCheck()
{
    return [](const DataRow &row, const DataCell &) { return rowNumber(&row, "auto_id") == 0; };
}

// Serial numbers can be typed when sn_state is set. Without it, only an explicit new_goods ==
// false locks the cell; a new goods line, or a row lacking the key, stays open for typing.
Check serialCheck()
{
    return [](const DataRow &row, const DataCell &) {
        if (rowFlag(&row, "sn_state"))
            return false;
        const std::optional<bool> newGoods = rowFlagIf(&row, "new_goods");
        return newGoods && !*newGoods;
    };
}

// Lines with sn_state have their quantity locked, except on order bills, where it can still be
// typed.
Check quantityCheck(qint64 type)
{
    return [type](const DataRow &row, const DataCell &) { return rowFlag(&row, "sn_state") && !BT::isOrderBill(type); };
}

// ---- renderers ----

// A small round pink "退" badge over the top right corner of the box.
void paintReturnBadge(QPainter &p, const QRectF &box)
{
    const QFont font = sysFont(9);
    const QFontMetricsF fm(font);
    // The larger of the two sizes makes the circle enclose the character. With a font height of 12
    // and a character width of 9, d is max(12, 13) = 13; in a box whose right edge is 80 and top
    // is 0, the badge spans x 67 to 80 and y 1 to 14.
    const double d = std::max(fm.height(), fm.horizontalAdvance(QStringLiteral("退")) + 4);
    const QRectF badge(box.right() - d, box.top() + 1, d, d);
    // Saved and restored around the drawing so that the small font, white pen and pink brush do
    // not carry over to whatever the painter draws next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(kPink));
    p.drawEllipse(badge);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("退"));
    p.restore();
}

Renderer codeRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        const QString code = cellText(ctx);
        // The hint needs both conditions: once a code has been typed for goods not yet on file,
        // the text must show although the goods id is still 0.
        if (goodsId(ctx.row) == 0 && code.isEmpty())
            return hintView(ttArgs(QStringLiteral("输入%s"), {tt(QStringLiteral("货号"))}));
        return textView(code);
    };
}

// Differs from codeRenderer() in its hint alone, which tells the user that the second grid's cell
// also searches by name.
Renderer finishedCodeRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        const QString code = cellText(ctx);
        if (goodsId(ctx.row) == 0 && code.isEmpty())
            return hintView(
                ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))}));
        return textView(code);
    };
}

Renderer nameRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        // Goes by the state of the row, not by whether the cell is empty as codeRenderer() does: a
        // line that has goods but no name shows blank instead of inviting input.
        if (goodsId(ctx.row) > 0 || rowFlag(ctx.row, "new_goods"))
            return textView(cellText(ctx));
        return hintView(tt(QStringLiteral("输入名称查找或添加")));
    };
}

// Explains a package by its content. With the value "箱", a rate of 12, the unit "件" and round
// brackets, the cell reads "箱(12件)". A rate of 1 adds nothing to the name, so the plain value is
// returned, as it is when the bill type does not show rates.
std::function<QVariant(const DataCell &)> packageFormatter(bool showRateSpec, QString open, QString close)
{
    return [showRateSpec, open, close](const DataCell &cell) -> QVariant {
        const QString value = cell.value().isNull() ? QString() : cell.value().toString();
        const DataRow *row = cell.row();
        // A line without a rate yet (the entry line) has no package to explain.
        const double rate = rowNumber(row, "sku_unit_rate");
        if (rate == 1 || rate == 0 || !showRateSpec)
            return value;
        return value + open + roundToQty(rate) + gridRowText(row, "unit_name") + close;
    };
}

Renderer expiryRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        const QString text = cellText(ctx);
        DataCellView view = textView(text);
        if (text.isEmpty())
            return view;
        // The text is parsed with the column type's own format, because that is how it was
        // written. Text that does not parse is still shown, just without a colour.
        const std::optional<QString> pattern =
            ctx.column && ctx.column->type ? ctx.column->type->format() : std::optional<QString>();
        const Result<std::optional<QDateTime>> date = strToDate(text, pattern.value_or(QString()));
        if (!date.ok() || !date.value())
            return view;
        // Counts from the expiry date to the start of today, so positive means past. With dates at
        // midnight, yesterday gives 86400 / 86400 = 1 and turns purple, today gives 0 and turns
        // orange, and tomorrow gives -1 and keeps the normal colour.
        const qint64 days = date.value()->secsTo(TimeUtils::dayStart()) / 86400;
        if (days >= 1)
            view.color = argb(kPurple);
        else if (days == 0)
            view.color = argb(kOrange);
        return view;
    };
}

Renderer qtyRenderer(quint32 color)
{
    return [color](const DataColumnRendererContext &ctx) {
        DataCellView view = textView(roundToQty(cellNumber(ctx), {.emptyZero = true}), argb(color));
        view.italic = true;
        return view;
    };
}

// For stock counts: a gain is orange-red and a loss green, with the sign option on. Zero also
// falls into the green branch, but it is rendered empty, so no colour is seen.
Renderer gainLossRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        const double v = cellNumber(ctx);
        DataCellView view =
            textView(roundToQty(v, {.emptyZero = true, .sign = true}), argb(v > 0 ? kOrangeRed : kGreen));
        view.bold = true;
        return view;
    };
}

Renderer quantityRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        DataCellView view = textView(roundToQty(cellNumber(ctx), {.emptyZero = columnEmptyZero(ctx)}));
        // A returned line is marked three ways: by colour, by a tool tip and by the badge painted
        // over the cell. The function is handed over, not called, since the painter and the box
        // exist only when the cell is drawn.
        if (cartState(ctx.row) == 2) {
            view.color = argb(kPink);
            view.toolTip = tt(QStringLiteral("退换的货品以负数进行入库处理"));
            view.paint = paintReturnBadge;
        }
        return view;
    };
}

Renderer serialRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        const QString text = cellText(ctx);
        // The hint appears just on lines that expect serial numbers; other empty cells stay blank
        // so that they do not ask for input the line does not need.
        if (text.isEmpty() && rowFlag(ctx.row, "sn_state"))
            return hintView(tt(QStringLiteral("点击输入或SN扫码")));
        return textView(text);
    };
}

Renderer referencePriceRenderer(qint64 type)
{
    // This column has its own list of types and does not go through isCostPriceType(). A new bill
    // type whose reference price is a cost has to be added here as well.
    const bool costType = (type >= 7 && type <= 12) || type == 19;
    return [costType](const DataColumnRendererContext &ctx) {
        if (costType && !UserRights::viewCostPrice())
            return maskView();
        if (goodsId(ctx.row) == 0)
            return textView(QString());
        return textView(roundToPrice(cellNumber(ctx)));
    };
}

Renderer billPriceRenderer(qint64 type)
{
    const bool costType = isCostPriceType(type);
    return [costType](const DataColumnRendererContext &ctx) {
        // The order of the tests matters. The mask comes first, so without the cost right even a
        // free line shows nothing but stars. The free and entry lines come before the zero check,
        // because a price of 0 is normal there and must not be highlighted as a mistake. The right
        // is read at each call, not when the columns are built.
        if (costType && !UserRights::viewCostPrice())
            return maskView();
        if (cartState(ctx.row) == 1)
            return textView(tt(QStringLiteral("赠送")), argb(kGreen));
        if (isEntryLine(ctx.row))
            return textView(QString());
        const double v = cellNumber(ctx);
        DataCellView view = textView(roundToPrice(v));
        // A zero price is easy to miss and usually a mistake: it stands out.
        if (v == 0) {
            view.bold = true;
            view.color = argb(kOrange);
        }
        return view;
    };
}

Renderer amountRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        DataCellView view = textView(roundToTotal(cellNumber(ctx), {.emptyZero = true}));
        if (cartState(ctx.row) == 2)
            view.color = argb(kPink);
        return view;
    };
}

Renderer plainTotalRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        return textView(roundToTotal(cellNumber(ctx), {.emptyZero = true}));
    };
}

// A discount of 1 means full price and is left blank, so only lines that are really reduced stand
// out: 1 shows nothing, 0.85 shows a value.
Renderer discountRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        const double v = cellNumber(ctx);
        return textView(v == 1 ? QString() : roundToDiscount(v, true));
    };
}

Renderer costRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        DataCellView view = textView(roundToTotal(cellNumber(ctx), {.emptyZero = true}), argb(kOrange));
        view.italic = true;
        return view;
    };
}

// Losses are pink and profits green. Zero would be green as well but is rendered empty.
Renderer profitRenderer()
{
    return [](const DataColumnRendererContext &ctx) {
        const double v = cellNumber(ctx);
        DataCellView view = textView(roundToTotal(v, {.emptyZero = true, .sign = true}), argb(v < 0 ? kPink : kGreen));
        view.italic = true;
        return view;
    };
}

// Does not read the cell at all, so the hidden value cannot reach the text. The builders pick it
// while building, which means a change of the cost right shows in these columns after a rebuild.
Renderer maskRenderer()
{
    return [](const DataColumnRendererContext &) { return maskView(); };
}

// ---- the widgets over a cell ----

using RowRef = std::weak_ptr<DataRow>;

// A weak reference, so that a badge or a published event does not keep a row alive after the grid
// has dropped it. A cell without a row gives an empty reference, and every later lock() on it
// returns null.
RowRef rowOf(const DataCell &cell)
{
    return cell.row() ? cell.row()->weak_from_this() : RowRef();
}

// Spans the whole cell and shows at its right edge, vertically centred, the badge that the
// cell's row asks for now: it follows the row as the grid changes, so a line that becomes a new
// goods or gets serial numbers shows it. Only the badge takes presses; the rest of the cell, and
// the whole cell when there is no badge, stays the grid's.
// The host keeps the row and the cell's field, never the cell: a column added to the grid
// rewrites the row's cells, and the cell the host was made for goes with them.
class CellBadgeHost : public QWidget
{
public:
    // Which badge a row wants (0: none) from the row and its cell under the host, if any; a
    // change of it makes the badge anew.
    using KindOf = std::function<int(const DataRow &, const DataCell *)>;
    using Make = std::function<QWidget *(int kind)>;

    CellBadgeHost(DataCell &cell, DataGridStateManager &grid, KindOf kindOf, Make make)
        : m_row(rowOf(cell)), m_field(cell.fieldId()), m_kindOf(std::move(kindOf)), m_make(std::move(make))
    {
        setObjectName(QStringLiteral("goodsBillCellBadge"));
        setAttribute(Qt::WA_NoSystemBackground);
        // Builds the first badge right away, before the host has its final size; resizeEvent()
        // puts it in place once the cell's size is known.
        refresh();
        // With `this` as the context object the connection ends when the host is destroyed, so a
        // later change of the grid cannot reach a dead host.
        QObject::connect(&grid, &DataGridStateManager::changed, this, [this] { refresh(); });
    }
    QSize sizeHint() const override { return QSize(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeBadge();
    }

private:
    void refresh()
    {
        // A reload frees the rows before the grid takes this host away: a gone row shows nothing new.
        const DataRowPtr row = m_row.lock();
        if (!row)
            return;
        const int kind = m_kindOf(*row, row->cellById(m_field));
        // The grid reports changes of every sort, most of which leave the badge as it is. Keeping
        // the widget when the kind is the same avoids needless rebuilding and does not replace a
        // button while it is being pressed.
        if (kind == m_kind)
            return;
        m_kind = kind;
        // Later: the change may come from the badge's own press.
        if (m_badge) {
            m_badge->hide();
            m_badge->deleteLater();
        }
        m_badge = kind ? m_make(kind) : nullptr;
        // Without a badge there is no mask to limit the host, so it has to let the mouse through
        // as a whole, or it would block editing the cell below it.
        setAttribute(Qt::WA_TransparentForMouseEvents, !m_badge);
        if (m_badge) {
            // The make function returns a widget without a parent; from here on the host owns it.
            // show() is needed because Qt does not show a child by itself when it is added to a
            // parent that is already visible.
            m_badge->setParent(this);
            m_badge->show();
        }
        placeBadge();
    }
    void placeBadge()
    {
        if (!m_badge) {
            clearMask();
            return;
        }
        // The badge is cut to the size of a cell that is too small for it. In a 220 by 30 cell
        // with a 30 by 18 badge, x is 220 - 30 - 3 = 187 and y is (30 - 18) / 2 = 6. In a
        // right-to-left layout x is just the gap, which puts the badge on the left.
        const QSize s = m_badge->sizeHint().boundedTo(size());
        const bool ltr = layoutDirection() == Qt::LeftToRight;
        const int x = ltr ? width() - s.width() - kBadgeGap : kBadgeGap;
        m_badge->setGeometry(QRect(QPoint(x, (height() - s.height()) / 2), s));
        // The mask shrinks the host to the badge for painting and for the mouse, although its
        // geometry still spans the cell. It must be set again after every move of the badge, or
        // presses would land on the old place.
        setMask(QRegion(m_badge->geometry()));
    }

    RowRef m_row;
    int m_field;
    KindOf m_kindOf;
    Make m_make;
    // -1 is no valid kind, so the first refresh() with a living row gets past the comparison even
    // for kind 0 and sets the mouse behaviour.
    int m_kind = -1;
    QPointer<QWidget> m_badge;
};

QLabel *badgeText(const QString &text, const QColor &color)
{
    return buttonLabel(text, TextStyle{kBadgeTextSize, QFont::Normal, color});
}

// The event carries the row as a weak reference, so a subscriber has to lock it and be ready for
// the row to be gone.
void publishRow(const QString &name, int ctrlId, const RowRef &row)
{
    StateNotify::inst().publish(name, QVariant::fromValue(GoodsBillCellEvent{ctrlId, row}));
}

// Has no press action: the button is used for its frame and tool tip, and a press on it does
// nothing to the line.
QWidget *newGoodsLabel()
{
    ExIconButton::Params p;
    p.text = badgeText(tt(QStringLiteral("新品")), argb(kGreen));
    p.padding = QMargins(1, 0, 1, 0);
    p.width = 30;
    p.borderColor = argb(kGreen);
    p.borderRadius = CornerRadii::all(4);
    p.tooltip = tt(QStringLiteral("本行商品为新货品，将在单据保存后一并写入货品资料"));
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("goodsBillNewGoods"));
    return b;
}

QWidget *multiSelectButton(const BillPtr &bill, RowRef row)
{
    ExIconButton::Params p;
    p.icon = kMultiSelectGlyph;
    p.iconSize = 17 * ENV::fontScale;
    p.iconColor = RGB::primary;
    QColor overlay = RGB::primary;
    overlay.setAlphaF(0.2);
    p.overlayColor = overlay;
    p.padding = QMargins(0, 0, 0, 0);
    p.iconPadding = QMargins(1, 1, 1, 1);
    p.borderRadius = CornerRadii::all(30);
    p.tooltip = tt(QStringLiteral("打开窗口，多选或新增货品"));
    // Copies the event name and the control id instead of holding on to the bill, and keeps the
    // row weak, so a press after a reload publishes an empty reference and not a dangling pointer.
    p.onPressed = [name = multiSelectEventName(bill->formId), ctrlId = bill->ctrlId, row] {
        publishRow(name, ctrlId, row);
    };
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("goodsBillMultiSelect"));
    return b;
}

// A coroutine that takes plain values and not the row: it is suspended while the order is looked
// up, and the row may be gone by the time it goes on. If the bill line has no order, nothing
// opens.
QCoro::Task<void> openOrderOf(qint64 billType, qint64 billId, qint64 goods)
{
    const std::optional<qint64> orderId = co_await BM::getBillOrder(billId, goods);
    if (!orderId)
        co_return;
    // A bill of type 1 leads to an order form of type 3 and otherwise to one of type 6;
    // goodsTypeBadge() lets just types 1 and 4 get here.
    FormRoutes::inst().goBillForm(billType == 1 ? 3 : 6, GoBillFormArgs{.billId = *orderId});
}

QWidget *goodsTypeBadge(const BillPtr &bill, qint64 type, RowRef row)
{
    const QColor color = argb(GT::colorOf(type).value_or(kGrey));
    ExIconButton::Params p;
    p.text = badgeText(GT::tipOf(type), color);
    p.padding = QMargins(2, 0, 2, 0);
    p.borderColor = color;
    p.borderRadius = CornerRadii::all(4);
    // The test of bill->id also guards the dereference in the capture list below. When one of the
    // conditions fails the badge still shows the goods type, but without a pressed colour or an
    // action.
    const bool opensOrder = type == 3 && (bill->type == 1 || bill->type == 4) && bill->id;
    if (opensOrder) {
        p.overlayColor = argb(kOrderPressed);
        p.onPressed = [billType = bill->type, billId = *bill->id, row] {
            const DataRowPtr line = row.lock();
            if (!line)
                return;
            // Not awaited: the order opens when the answer comes.
            openOrderOf(billType, billId, goodsId(line.get()));
        };
    }
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("goodsBillTypeBadge"));
    return b;
}

// One number tells the host both which badge to show and when to rebuild it. Goods types 1 to 3
// become 11 to 13, clear of the fixed kinds 0 to 2, and are turned back by subtracting TypeBadge.
enum NameBadge
{
    NoBadge = 0,
    NewGoodsBadge = 1,
    MultiSelectBadge = 2,
    TypeBadge = 10 // plus the goods type
};

std::function<QWidget *(DataCell &, DataGridStateManager &)> nameBadges(BillPtr bill, bool typeBadges)
{
    return [bill, typeBadges](DataCell &cell, DataGridStateManager &grid) -> QWidget * {
        const auto kindOf = [typeBadges](const DataRow &row, const DataCell *) {
            // Lines without goods are settled first: a typed-in new goods gets its label and the
            // blank line the selection button. Because the host asks again after each grid change,
            // choosing goods on the blank line replaces the button with a type badge or with
            // nothing.
            if (goodsId(&row) == 0)
                return rowFlag(&row, "new_goods") ? int(NewGoodsBadge) : int(MultiSelectBadge);
            const int type = int(rowNumber(&row, "type"));
            return typeBadges && type >= 1 && type <= 3 ? TypeBadge + type : int(NoBadge);
        };
        // The row is taken from the cell now, while the cell is known to exist. The lambda runs
        // again on later changes, when the cell it was made for may already be replaced.
        const auto make = [bill, row = rowOf(cell)](int kind) -> QWidget * {
            if (kind == NewGoodsBadge)
                return newGoodsLabel();
            if (kind == MultiSelectBadge)
                return multiSelectButton(bill, row);
            return goodsTypeBadge(bill, kind - TypeBadge, row);
        };
        return new CellBadgeHost(cell, grid, kindOf, make);
    };
}

QWidget *snButton(const BillPtr &bill, RowRef row)
{
    ExIconButton::Params p;
    p.text = badgeText(QStringLiteral("SN"), Qt::white);
    p.padding = QMargins(2, 0, 2, 0);
    p.backgroundColor = argb(kOrange);
    p.overlayColor = argb(kSnHover);
    p.borderRadius = CornerRadii::all(3);
    p.onPressed = [name = snInputEventName(bill->formId), ctrlId = bill->ctrlId, row] {
        publishRow(name, ctrlId, row);
    };
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("goodsBillSnButton"));
    return b;
}

std::function<QWidget *(DataCell &, DataGridStateManager &)> snButtonOver(BillPtr bill, bool finished)
{
    return [bill, finished](DataCell &cell, DataGridStateManager &grid) -> QWidget * {
        const auto kindOf = [finished](const DataRow &row, const DataCell *at) {
            const bool serialGoods = goodsId(&row) != 0 && rowFlag(&row, "sn_state");
            const QVariant text = at ? at->value() : QVariant();
            // In the main grid, text in the cell is enough for the button, even when the line
            // lacks sn_state, so serial numbers already entered can still be opened in the window.
            // The second grid goes by the goods alone. The text comes from `at`, the cell as it is
            // now, not from the cell the host was created for.
            const bool typed = !finished && !(text.isNull() || text.toString().isEmpty());
            return serialGoods || typed ? 1 : 0;
        };
        return new CellBadgeHost(cell, grid, kindOf, [bill, row = rowOf(cell)](int) { return snButton(bill, row); });
    };
}

// ---- warehouse list items ----

QString itemName(const QVariantMap &item)
{
    const QVariant v = item.value(QStringLiteral("name"));
    return v.isNull() ? QString() : v.toString();
}

QLabel *itemLabel(const QString &name, bool selected)
{
    QLabel *label = selected ? buttonLabel(name, TST::smallPrimaryBold()) : buttonLabel(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QWidget *plainItem(const QVariantMap &item, bool selected)
{
    return itemLabel(itemName(item), selected);
}

QWidget *tickedItem(const QVariantMap &item, bool selected)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The stretch of 1 gives the name all the spare width, so the tick stays at the right edge
    // whatever the length of the name.
    layout->addWidget(itemLabel(itemName(item), selected), 1);
    if (selected) {
        auto *tick = new QLabel(IconFont::glyph(kTickGlyph));
        tick->setObjectName(QStringLiteral("goodsBillWhseTick"));
        tick->setFont(IconFont::font(16));
        QPalette pal = tick->palette();
        pal.setColor(QPalette::WindowText, RGB::primary);
        tick->setPalette(pal);
        layout->addWidget(tick);
    }
    return row;
}

// ---- column makers ----

DataColumnPtr column(const QString &title, const char *field, DataColumnTypePtr type, double width)
{
    DataColumnPtr c = DataColumn::make(title, QString::fromLatin1(field), std::move(type));
    c->width = width;
    return c;
}

DataColumnPtr textColumn(const QString &title, const char *field, double width)
{
    return column(title, field, DataColumnType::text(), width);
}

int priceDecimals()
{
    return int(Firm::cfg().decimalPrice);
}
int totalDecimals()
{
    return int(Firm::cfg().decimalTotal);
}
int discountDecimals()
{
    return int(Firm::cfg().decimalDiscount);
}

// By default a zero shows as empty, negative numbers are not accepted and no sign is displayed.
// Callers override this by position, so watch the order of the three flags.
DataColumnPtr decimalColumn(const QString &title, const char *field, int decimals, double width, bool emptyZero = true,
                            bool negative = false, bool showSign = false)
{
    return column(title, field, DataColumnType::doubleType(decimals, emptyZero, negative, showSign), width);
}

void setDateMask(DataColumn &c)
{
    // An empty mask means there is no pattern to hold the typing to, so no filter is added and the
    // text is left to the date column type.
    const QString mask = TimeUtils::dateInputMask();
    if (!mask.isEmpty())
        c.inputFormatter.push_back(dateMaskFilter(mask));
}

QString dateTooltip()
{
    return ttArgs(QStringLiteral("请按照类似%s格式输入，或点击右边图标选择日期"), {timeToDate(TimeUtils::now())});
}

// A hidden text column for a value that travels with the line. appendLineKeys() skips fields added
// this way, so a key listed in both places gets a single column of this kind.
DataColumnPtr sysColumn(const char *field)
{
    DataColumnPtr c = column(QString(), field, DataColumnType::text(), 0);
    c->hide = true;
    c->fixedConfig = true;
    c->sys = true;
    return c;
}

DataColumnPtr photoColumn()
{
    // The cell padding is zero, so the whole width of the column is left for the thumbnail.
    DataColumnPtr c = column(tt(QStringLiteral("图")), "photo", DataColumnType::image(), kPhotoWidth);
    c->cellPadding = QMarginsF(0, 0, 0, 0);
    c->enableSorting = false;
    c->enableDropToResize = false;
    c->print = false;
    return c;
}

// The photo, code and name columns for the goods fields switched on, in the firm's order.
void appendGoodsFields(std::vector<DataColumnPtr> &cols, const BillPtr &bill, bool finished)
{
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList()) {
        // The field keys are stored data, so they are compared with the untranslated Chinese
        // words. Passing these through tt() would make the columns disappear in other languages;
        // only the titles are translated.
        const QString key = f.fieldKey;
        if (f.state != 1 ||
            (key != QStringLiteral("主图") && key != QStringLiteral("货号") && key != QStringLiteral("品名")))
            continue;
        if (key == QStringLiteral("主图")) {
            DataColumnPtr c = photoColumn();
            if (!finished)
                c->toolTip = tt(QStringLiteral("点击浮动图可放大"));
            cols.push_back(c);
        } else if (key == QStringLiteral("货号")) {
            DataColumnPtr c = textColumn(tt(QStringLiteral("货号")), "code", 115);
            c->renderer = finished ? finishedCodeRenderer() : codeRenderer();
            if (!finished)
                c->toolTip = tt(QStringLiteral("输入部分货号，可模糊查找，不存在的货号+名称，回车可作为新商品录单"));
            cols.push_back(c);
        } else {
            DataColumnPtr c = textColumn(tt(QStringLiteral("品名")), "name", 220);
            c->fixedConfig = true;
            c->renderer = nameRenderer();
            c->additionalWidget = nameBadges(bill, !finished);
            if (!finished)
                c->toolTip = tt(QStringLiteral("输入货品部分名称，可模糊查找，输入不存在的名称，回车可作为新商品录单"));
            cols.push_back(c);
        }
    }
}

// The line's own keys that the checks, renderers and the form read but no shown column holds:
// the grid keeps a row's values only under its columns' fields, so they travel in columns the
// user never sees, prints or exports, as the keys of loaded records do.
void appendLineKeys(std::vector<DataColumnPtr> &cols, std::initializer_list<const char *> fields)
{
    for (const char *field : fields) {
        const QString name = QString::fromLatin1(field);
        // A field that already has a column is skipped, so no key appears twice. For this to work
        // the call must come after all other columns have been added. "whse_id" in the second
        // grid, for example, would already be covered by its sysColumn().
        if (std::any_of(cols.begin(), cols.end(), [&](const DataColumnPtr &c) { return c->field == name; }))
            continue;
        // The keys hold flags as well as ids and numbers, hence the dynamic type in place of a
        // text or decimal one.
        DataColumnPtr c = column(QString(), field, DataColumnType::dynamic(), 0);
        c->hide = true;
        c->readOnly = true;
        c->sys = true;
        c->fixedConfig = true;
        c->print = false;
        c->enableColumnDrag = false;
        c->enableEditingMode = false;
        c->enableSorting = false;
        c->enableFilterMenuItem = false;
        c->enableDropToResize = false;
        cols.push_back(c);
    }
}

// The firm chooses what this attribute is called, and the name serves as column title and in the
// tool tip. It is used as entered, without translation, and is empty when not set.
QString colorName()
{
    return Firm::cfg().colorTypeName.optional().value_or(QString());
}
QString sizeName()
{
    return Firm::cfg().sizeTypeName.optional().value_or(QString());
}

DataColumnPtr warehouseColumn(const QString &title, const char *field)
{
    // "name" is the key under which an item's text is found in the list's data, the same one
    // itemName() reads for the drop-down entries.
    DataColumnPtr c = column(title, field, DataColumnType::select(QStringLiteral("name")), 100);
    c->toolTip = tt(QStringLiteral("键盘↓或点击∨选择其他仓库"));
    c->skipCalc = true;
    return c;
}

QString priceLevelName(const QString &type, const QString &fallback)
{
    // The first level with the given type wins. The fallback is used when the firm has no such
    // level, and has to be translated by the caller.
    for (const PriceLevelData &level : Firm::priceLevelList)
        if (level.type.get() == type)
            return level.name.get();
    return fallback;
}

} // namespace

// Subscribers should build the name with this function too. The form id at the end keeps the
// events of two open bill forms apart.
QString snInputEventName(const QString &formId)
{
    return QStringLiteral("desktopOpenSnInput") + formId;
}

QString multiSelectEventName(const QString &formId)
{
    return QStringLiteral("deskTopMultiGoodsSelect") + formId;
}

DataColumnPtr goodsPhotoColumn()
{
    DataColumnPtr c = DataColumn::make(tt(QStringLiteral("图")), QStringLiteral("photo"), DataColumnType::image());
    c->width = kPhotoWidth;
    c->cellPadding = QMarginsF(0, 0, 0, 0);
    c->enableSorting = false;
    c->enableDropToResize = false;
    c->print = false;
    c->readOnly = true;
    return c;
}

std::vector<DataColumnPtr> attrTypeColumns()
{
    std::vector<DataColumnPtr> cols;
    for (const AttrTypeData &attr : Firm::attrTypeList) {
        // The id is part of the field key, so an attribute without one cannot have a column. An
        // attribute with id 12 gets the field "attr_12", which stays the same when the attribute
        // is renamed.
        if (!attr.id)
            continue;
        DataColumnPtr c = DataColumn::make(attr.name.value_or(QString()), QStringLiteral("attr_%1").arg(*attr.id),
                                           DataColumnType::text());
        c->width = 80;
        c->hide = true;
        c->enableSorting = false;
        cols.push_back(c);
    }
    return cols;
}

// trcheck: shown
std::vector<DataColumnPtr> getGoodsBillColumns(qint64 typeId, std::optional<qint64> billId, const QString &formId)
{
    const qint64 t = typeId;
    // May be null, so each use below tests it first; a type without configuration shows neither
    // package rates nor warehouse columns.
    const BillConfigData *config = billConfig(t);
    auto bill = std::make_shared<Bill>();
    bill->type = t;
    bill->id = billId;
    bill->formId = formId;
    bill->ctrlId = 1;
    bill->showRateSpec = config && config->showRateSpec;
    const BillPtr shared = bill;

    const bool sales = BT::isSaleBill(t);
    const bool costType = isCostPriceType(t);
    const bool costRight = UserRights::viewCostPrice();
    const bool saleRight = Firm::data.modifySalePrice;
    // True just for bills kept at cost when the user lacks the cost right. Sales bills keep their
    // prices visible to such a user, while the cost price and profit columns further down go by
    // costRight alone.
    const bool maskCost = costType && !costRight;
    const bool dual = Firm::cfg().dualUnit;
    const bool multiStock = config && config->multiStock;
    // The arrived, closed and outstanding quantities have meaning for an order that has been
    // stored, so a new order without an id hides them.
    const bool orderOpened = BT::isOrderBill(t) && billId.has_value();

    std::vector<DataColumnPtr> cols;
    // The order of the additions below is the order of the columns in the list, so moving a block
    // moves its column.
    appendGoodsFields(cols, shared, false);

    DataColumnPtr package = textColumn(tt(QStringLiteral("规格")), "spec_name", 100);
    package->fixedConfig = true;
    package->checkReadOnlyFn = newGoodsCheck();
    package->formatter = packageFormatter(bill->showRateSpec, QStringLiteral("("), QStringLiteral(")"));
    package->toolTip = tt(QStringLiteral("双击可选择其它规格"));
    cols.push_back(package);

    DataColumnPtr unit = textColumn(tt(QStringLiteral("单位")), "unit_name", 60);
    unit->hide = true;
    unit->checkReadOnlyFn = newGoodsCheck();
    cols.push_back(unit);

    DataColumnPtr rate = decimalColumn(tt(QStringLiteral("换算比")), "sku_unit_rate", BillMath::qtyDecimals(), 60);
    rate->hide = true;
    rate->checkReadOnlyFn = newGoodsCheck();
    cols.push_back(rate);

    const QString skuTip = QStringLiteral("双击可选择其它%s");
    DataColumnPtr color = column(colorName(), "color_name", DataColumnType::text(), 60);
    color->hide = true;
    color->checkReadOnlyFn = newGoodsCheck();
    color->toolTip = ttArgs(skuTip, {colorName()});
    cols.push_back(color);

    DataColumnPtr size = column(sizeName(), "size_name", DataColumnType::text(), 60);
    size->hide = true;
    size->checkReadOnlyFn = newGoodsCheck();
    size->toolTip = ttArgs(skuTip, {sizeName()});
    cols.push_back(size);

    DataColumnPtr batch = textColumn(tt(QStringLiteral("批号")), "batch_code", 70);
    batch->hide = true;
    batch->checkReadOnlyFn = batchCheck(t, "batch_state", false);
    cols.push_back(batch);

    DataColumnPtr prod = column(tt(QStringLiteral("生产日期")), "prod_date", DataColumnType::date(), 110);
    prod->hide = true;
    prod->checkReadOnlyFn = batchCheck(t, "exp_state", false);
    prod->toolTip = dateTooltip();
    setDateMask(*prod);
    cols.push_back(prod);

    DataColumnPtr exp = column(tt(QStringLiteral("到期日期")), "exp_date", DataColumnType::date(), 110);
    exp->hide = true;
    // The date follows from the production date and the shelf life, so it is not typed in.
    exp->readOnly = true;
    exp->renderer = expiryRenderer();
    exp->toolTip = tt(QStringLiteral("到期日期 = 生产日期 + 货品的保质期"));
    setDateMask(*exp);
    cols.push_back(exp);

    if (multiStock) {
        DataColumnPtr whse = warehouseColumn(BT::stockTypeName(t), "whse_name");
        whse->checkReadOnlyFn = warehouseCheck();
        whse->selectItemBuilder = plainItem;
        cols.push_back(whse);
        // Type 7 names two warehouses per line, and the second is checked by a looser rule: the
        // goods type does not lock it, as it does with the first.
        if (t == 7) {
            DataColumnPtr whseEx = warehouseColumn(BT::stockTypeName(7, true), "whse_ex_name");
            whseEx->checkReadOnlyFn = entryLineCheck();
            whseEx->selectItemBuilder = tickedItem;
            cols.push_back(whseEx);
        }
    }

    DataColumnPtr stock = decimalColumn(tt(QStringLiteral("库存")), "stock_qty", BillMath::qtyDecimals(), 80);
    stock->hide = !(t == 8 || t == 9 || t == 10);
    stock->readOnly = true;
    stock->renderer = qtyRenderer(kOrange);
    stock->toolTip = tt(QStringLiteral("双击或鼠标右键可查看库存详情"));
    cols.push_back(stock);

    DataColumnPtr sn = textColumn(tt(QStringLiteral("序列号")), "sku_sn_list", 240);
    sn->hide = true;
    sn->checkReadOnlyFn = serialCheck();
    sn->renderer = serialRenderer();
    sn->additionalWidget = snButtonOver(shared, false);
    sn->toolTip = tt(QStringLiteral("可输入1个或多个序列号，中间用逗号间隔，点击黄色sn图标可弹窗处理"));
    sn->hintText = tt(QStringLiteral("多个用英文逗号分隔"));
    cols.push_back(sn);

    const QString qtyTitle = t == 10              ? tt(QStringLiteral("实盘数"))
                             : BT::isOrderBill(t) ? tt(QStringLiteral("订货数"))
                                                  : tt(QStringLiteral("数量"));
    // The two flags are emptyZero and negative. Type 10 shows zeros, because a count of 0 is a
    // result and not a missing entry, and type 19 accepts negative quantities, which its tool tip
    // mentions.
    DataColumnPtr qty = decimalColumn(qtyTitle, "sku_qty", BillMath::qtyDecimals(), 80, t != 10, t == 19);
    qty->hide = t == 12;
    qty->fixedConfig = true;
    qty->checkReadOnlyFn = quantityCheck(t);
    qty->renderer = quantityRenderer();
    qty->showTotal = true;
    qty->toolTip = tt(QStringLiteral("输入数量后，按住Shift点击本列其它行，可复制填充多行"));
    if (t == 19)
        qty->toolTip += QStringLiteral("，") + tt(QStringLiteral("可输入负数")) + QStringLiteral("。");
    cols.push_back(qty);

    DataColumnPtr arrive = decimalColumn(tt(t == 3 ? QStringLiteral("到货数") : QStringLiteral("发货数")),
                                         "sku_arrive_qty", BillMath::qtyDecimals(), 80);
    DataColumnPtr end = decimalColumn(tt(QStringLiteral("强制完成数")), "sku_end_qty", BillMath::qtyDecimals(), 80);
    DataColumnPtr lack = decimalColumn(tt(t == 3 ? QStringLiteral("未到货数") : QStringLiteral("未发货数")),
                                       "sku_lack_qty", BillMath::qtyDecimals(), 80);
    // The three order quantities share these settings; their renderers are set after the loop,
    // which still works because the list holds pointers to the same column objects.
    for (const DataColumnPtr &c : {arrive, end, lack}) {
        c->hide = !orderOpened;
        c->readOnly = true;
        c->showTotal = true;
        cols.push_back(c);
    }
    arrive->renderer = qtyRenderer(kOrange);
    end->renderer = qtyRenderer(kGrey);
    lack->renderer = qtyRenderer(kGrey);

    DataColumnPtr diff =
        decimalColumn(tt(QStringLiteral("盈亏数")), "sku_diff_qty", BillMath::qtyDecimals(), 80, true, false, true);
    diff->hide = t != 10;
    diff->fixedConfig = true;
    diff->readOnly = true;
    diff->renderer = gainLossRenderer();
    diff->showTotal = true;
    cols.push_back(diff);

    const bool dualShown = dual && t != 12;
    // Type 12 hides the second unit even when the firm uses it, as it does the quantity. Printing
    // depends on the firm's setting alone.
    DataColumnPtr dualQty = decimalColumn(tt(QStringLiteral("副单位数")), "sku_dual_qty", BillMath::qtyDecimals(), 70);
    dualQty->hide = !dualShown;
    dualQty->showTotal = true;
    dualQty->print = dual;
    cols.push_back(dualQty);

    DataColumnPtr dualName = textColumn(tt(QStringLiteral("副单位")), "dual_name", 60);
    dualName->hide = !dualShown;
    dualName->checkReadOnlyFn = newGoodsCheck();
    dualName->print = dual;
    dualName->toolTip = tt(QStringLiteral("货品资料对应单位规格设置了副单位名称，这里则会显示"));
    cols.push_back(dualName);

    // Prices and amounts of a bill kept at cost: a user without the cost right neither sees
    // nor edits them.
    const bool priceReadOnly = (sales && !saleRight) || maskCost;

    DataColumnPtr price =
        decimalColumn(tt(t == 12 ? QStringLiteral("原价") : QStringLiteral("单价")), "sku_price", priceDecimals(), 80);
    // Shown for type 12, where it stands as the old price beside the new one. On other types it is
    // hidden and the bill price below is the one the user works with.
    price->hide = t != 12;
    price->fixedConfig = true;
    price->readOnly = true;
    price->renderer = referencePriceRenderer(t);
    price->hideCost = maskCost;
    cols.push_back(price);

    const QString cartPriceTitle = t == 12                 ? tt(QStringLiteral("新价"))
                                   : sales                 ? tt(QStringLiteral("售价"))
                                   : BT::isPurchaseBill(t) ? tt(QStringLiteral("进价"))
                                   : t == 19               ? tt(QStringLiteral("进货价"))
                                                           : tt(QStringLiteral("单价"));
    DataColumnPtr cartPrice = decimalColumn(cartPriceTitle, "sku_cart_price", priceDecimals(), 80);
    cartPrice->fixedConfig = true;
    cartPrice->readOnly = priceReadOnly;
    cartPrice->renderer = billPriceRenderer(t);
    cartPrice->hideCost = maskCost;
    cartPrice->toolTip = tt(QStringLiteral("输入单价后，按住Shift点击本列其它行，可快速复制填充多行"));
    cols.push_back(cartPrice);

    DataColumnPtr total = decimalColumn(tt(QStringLiteral("金额")), "sku_total", totalDecimals(), 80);
    // Complements the deal amount further down: types 7 to 11 and 19 show this column and types 1
    // to 6 the other, so a bill has at most one amount on view. Type 12 shows neither.
    total->hide = !((t >= 7 && t <= 11) || t == 19);
    total->readOnly = priceReadOnly;
    total->renderer = maskCost ? maskRenderer() : amountRenderer();
    // The total is switched off with the mask, since a sum at the foot of the grid would give away
    // the amounts that the cells hide.
    total->showTotal = !maskCost;
    total->skipCalc = true;
    total->hideCost = maskCost;
    cols.push_back(total);

    DataColumnPtr discount = decimalColumn(tt(QStringLiteral("折扣率")), "sku_discount", discountDecimals(), 80);
    discount->hide = !sales;
    discount->readOnly = !saleRight;
    discount->renderer = discountRenderer();
    discount->toolTip = tt(QStringLiteral("输入0.85代表八五折，不输入或者输入1，代表不打折"));
    cols.push_back(discount);

    DataColumnPtr round = decimalColumn(tt(QStringLiteral("优惠")), "sku_round", totalDecimals(), 80);
    // Shown for types 1 to 6, and only to users who may change sale prices. The read-only setting
    // concerns sales bills alone.
    round->hide = !(t >= 1 && t <= 6 && saleRight);
    round->readOnly = sales && !saleRight;
    round->showTotal = true;
    round->toolTip = tt(QStringLiteral("输入优惠可直接扣减成交金额，底部打折优惠可整单优惠并分摊到明细"));
    cols.push_back(round);

    // For a line of 10 pieces at 8 with a discount of 0.85 and 3 taken off, the formula in the
    // tool tip gives 10 × 8 × 0.85 - 3 = 65.
    DataColumnPtr cartTotal = decimalColumn(tt(QStringLiteral("成交金额")), "sku_cart_total", totalDecimals(), 80);
    cartTotal->hide = !(t >= 1 && t <= 6);
    cartTotal->fixedConfig = true;
    cartTotal->readOnly = priceReadOnly;
    cartTotal->renderer = maskCost ? maskRenderer() : amountRenderer();
    cartTotal->showTotal = !maskCost;
    cartTotal->skipCalc = true;
    cartTotal->toolTip = tt(QStringLiteral("成交金额 = 数量 × 单价 × 折扣率 - 优惠"));
    cols.push_back(cartTotal);

    DataColumnPtr cost = decimalColumn(tt(QStringLiteral("成本价")), "sku_cost_price", priceDecimals(), 80);
    cost->hide = true;
    cost->readOnly = true;
    // Goes by costRight and not by maskCost, because the cost price must stay hidden on sales
    // bills too, where maskCost is false.
    cost->renderer = costRight ? costRenderer() : maskRenderer();
    cost->hideCost = !costRight;
    cols.push_back(cost);

    DataColumnPtr profit = decimalColumn(tt(QStringLiteral("毛利")), "sku_profit", totalDecimals(), 80);
    profit->hide = true;
    profit->readOnly = true;
    profit->renderer = costRight ? profitRenderer() : maskRenderer();
    profit->showTotal = true;
    profit->hideCost = !costRight;
    profit->toolTip = tt(QStringLiteral("毛利 = 成交金额 -（数量 × 当时的成本价）"));
    cols.push_back(profit);

    DataColumnPtr comment = textColumn(tt(QStringLiteral("备注")), "comment", 120);
    comment->hide = t == 19;
    comment->toolTip = tt(QStringLiteral("更多备注列可点击网格左上角齿轮图标，添加自定义列等"));
    cols.push_back(comment);

    DataColumnPtr goodsComment = textColumn(tt(QStringLiteral("货品备注")), "goods_comment", 120);
    goodsComment->hide = true;
    goodsComment->readOnly = true;
    goodsComment->toolTip = tt(QStringLiteral("货品资料中填写的备注"));
    cols.push_back(goodsComment);

    DataColumnPtr goodsDescription = textColumn(tt(QStringLiteral("货品说明")), "goods_description", 120);
    goodsDescription->hide = true;
    goodsDescription->readOnly = true;
    goodsDescription->toolTip = tt(QStringLiteral("货品资料中填写的说明"));
    cols.push_back(goodsDescription);

    cols.push_back(sysColumn("batch_id"));
    cols.push_back(sysColumn("order_qty"));

    // Type 19 uses the three free text fields for a retail price, a wholesale price and a barcode,
    // and shows them. The price titles come from the firm's own price levels "R" and "S" if
    // present. On other types the fields are hidden and keep their neutral titles.
    const bool stockIn = t == 19;
    const std::array<QString, 3> customTitles{
        stockIn ? priceLevelName(QStringLiteral("R"), tt(QStringLiteral("零售价"))) : tt(QStringLiteral("自定义一")),
        stockIn ? priceLevelName(QStringLiteral("S"), tt(QStringLiteral("批发价"))) : tt(QStringLiteral("自定义二")),
        tt(stockIn ? QStringLiteral("条码") : QStringLiteral("自定义三"))};
    const std::array<const char *, 3> customFields{"custom1", "custom2", "custom3"};
    for (int i = 0; i < 3; ++i) {
        DataColumnPtr c =
            column(customTitles[i], customFields[i], DataColumnType::text(), stockIn && i < 2 ? 100 : 120);
        c->hide = !stockIn;
        cols.push_back(c);
    }

    const std::vector<DataColumnPtr> attrs = attrTypeColumns();
    cols.insert(cols.end(), attrs.begin(), attrs.end());
    // Has to remain the last addition, because it leaves out fields that already have a column. A
    // check, renderer or badge that reads a new row key needs that key here, or the row will
    // answer as if it were absent.
    appendLineKeys(cols, {"id", "auto_id", "sku_auto_id", "type", "new_goods", "sn_state", "batch_state", "exp_state",
                          "exp_days", "sku_cart_state", "whse_id", "spec_id", "color_id", "size_id"});
    return cols;
}
// trcheck: end

std::vector<DataColumnPtr> getGoodsBillExpandColumns(qint64 typeId, const QString &formId)
{
    const qint64 t = typeId;
    const BillConfigData *config = billConfig(t);
    auto bill = std::make_shared<Bill>();
    bill->type = t;
    bill->formId = formId;
    // The same form id with another control id: events of both grids arrive under one name and are
    // told apart by this number. The bill's id is left empty, as this grid has no type badges and
    // so no link to an order.
    bill->ctrlId = 2;
    bill->showRateSpec = config && config->showRateSpec;
    const BillPtr shared = bill;

    const bool costRight = UserRights::viewCostPrice();
    const bool dual = Firm::cfg().dualUnit;

    std::vector<DataColumnPtr> cols;
    // With `finished` set, the goods columns come without type badges and tool tips, and the code
    // cell shows the hint that also mentions the name.
    appendGoodsFields(cols, shared, true);

    DataColumnPtr package = textColumn(tt(QStringLiteral("规格")), "spec_name", 100);
    package->checkReadOnlyFn = newGoodsCheck();
    package->formatter = packageFormatter(bill->showRateSpec, QStringLiteral("（"), QStringLiteral("）"));
    cols.push_back(package);

    DataColumnPtr unit = textColumn(tt(QStringLiteral("单位")), "unit_name", 60);
    unit->hide = true;
    unit->checkReadOnlyFn = newGoodsCheck();
    cols.push_back(unit);

    DataColumnPtr color = column(colorName(), "color_name", DataColumnType::text(), 60);
    color->hide = true;
    color->readOnly = true;
    cols.push_back(color);

    DataColumnPtr size = column(sizeName(), "size_name", DataColumnType::text(), 60);
    size->hide = true;
    size->readOnly = true;
    cols.push_back(size);

    DataColumnPtr batch = textColumn(tt(QStringLiteral("批号")), "batch_code", 70);
    batch->hide = true;
    // `second` asks for the receiving side of the bill and switches off the exception for returned
    // lines, which belongs to the main grid.
    batch->checkReadOnlyFn = batchCheck(t, "batch_state", true);
    cols.push_back(batch);

    DataColumnPtr prod = column(tt(QStringLiteral("生产日期")), "prod_date", DataColumnType::date(), 110);
    prod->hide = true;
    prod->checkReadOnlyFn = batchCheck(t, "exp_state", true);
    prod->toolTip = dateTooltip();
    setDateMask(*prod);
    cols.push_back(prod);

    DataColumnPtr exp = column(tt(QStringLiteral("到期日期")), "exp_date", DataColumnType::date(), 110);
    exp->hide = true;
    exp->readOnly = true;
    setDateMask(*exp);
    cols.push_back(exp);

    // Only type 11 has a warehouse of its own for these lines, and only when the configuration
    // allows several warehouses in a bill.
    if (config && config->multiStock && t == 11) {
        DataColumnPtr whse = warehouseColumn(BT::stockTypeName(11, true), "whse_ex_name");
        whse->checkReadOnlyFn = entryLineCheck();
        whse->selectItemBuilder = tickedItem;
        cols.push_back(whse);
    }

    DataColumnPtr stock = decimalColumn(tt(QStringLiteral("库存")), "stock_qty", BillMath::qtyDecimals(), 80);
    stock->hide = true;
    stock->readOnly = true;
    stock->renderer = qtyRenderer(kOrange);
    cols.push_back(stock);

    DataColumnPtr sn = textColumn(tt(QStringLiteral("序列号")), "sku_sn_list", 240);
    sn->hide = true;
    sn->checkReadOnlyFn = serialCheck();
    sn->renderer = serialRenderer();
    sn->additionalWidget = snButtonOver(shared, true);
    sn->hintText = tt(QStringLiteral("多个用英文逗号分隔"));
    cols.push_back(sn);

    DataColumnPtr qty = decimalColumn(tt(QStringLiteral("入库数量")), "sku_qty", BillMath::qtyDecimals(), 70);
    // Unlike quantityCheck(), this makes no exception for order bills: a line with sn_state is
    // locked whatever the type.
    qty->checkReadOnlyFn = [](const DataRow &row, const DataCell &) { return rowFlag(&row, "sn_state"); };
    qty->showTotal = true;
    cols.push_back(qty);

    DataColumnPtr dualQty = decimalColumn(tt(QStringLiteral("副单位数")), "sku_dual_qty", BillMath::qtyDecimals(), 70);
    dualQty->hide = !dual;
    dualQty->showTotal = true;
    dualQty->print = dual;
    cols.push_back(dualQty);

    DataColumnPtr dualName = textColumn(tt(QStringLiteral("副单位")), "dual_name", 60);
    dualName->hide = !dual;
    dualName->checkReadOnlyFn = newGoodsCheck();
    dualName->print = dual;
    cols.push_back(dualName);

    DataColumnPtr price = decimalColumn(tt(QStringLiteral("单价")), "sku_price", priceDecimals(), 80);
    // Price and amount here depend on the cost right alone, without regard to the bill type:
    // without it they are masked, locked and left out of the totals.
    price->readOnly = !costRight;
    price->renderer = costRight ? plainTotalRenderer() : maskRenderer();
    price->hideCost = !costRight;
    cols.push_back(price);

    DataColumnPtr total = decimalColumn(tt(QStringLiteral("金额")), "sku_total", totalDecimals(), 80);
    total->readOnly = !costRight;
    total->renderer = costRight ? plainTotalRenderer() : maskRenderer();
    total->showTotal = costRight;
    total->skipCalc = true;
    total->hideCost = !costRight;
    cols.push_back(total);

    cols.push_back(textColumn(tt(QStringLiteral("备注")), "comment", 120));
    cols.push_back(sysColumn("batch_id"));
    cols.push_back(sysColumn("whse_id"));
    // Differs from the main grid's list in "sku_unit_rate": this grid has no column for the rate,
    // yet packageFormatter() reads it from the row and would otherwise find 0 and leave out the
    // package content. "whse_id" is missing here because it was added just above.
    appendLineKeys(cols, {"id", "auto_id", "sku_auto_id", "type", "new_goods", "sn_state", "batch_state", "exp_state",
                          "exp_days", "sku_cart_state", "sku_unit_rate", "spec_id", "color_id", "size_id"});
    return cols;
}
