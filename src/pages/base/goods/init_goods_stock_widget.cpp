#include "pages/base/goods/init_goods_stock_widget.h"

#include "model/firm.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/corner_slash.h"
#include "widgets/editor/item_editor.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kOpenGlyph = 0xE649;  // the matrix is closed: unfold it
constexpr int kCloseGlyph = 0xE64C; // the matrix is open: fold it
constexpr double kTextSize = 14.2;

const QString &eventName()
{
    static const QString name = InitGoodsStockWidget::kUpdateEvent.toString();
    return name;
}

// The warehouses the matrix has columns for: those with an id, in the firm's order.
QList<qint64> warehouseIds()
{
    QList<qint64> out;
    for (const WhseData &w : Firm::warehouseList)
        if (w.id)
            out.append(*w.id);
    return out;
}

QList<qint64> usedPackageIds(GoodsInfoModel &model)
{
    QList<qint64> out;
    for (const UnitDataSpecList &spec : model.selectUnit().specList)
        if (spec.select && spec.id.isSet())
            out.append(spec.id);
    return out;
}

// The chosen values of a SKU type that have an id, as the matrix's rows take them.
QList<qint64> chosenIds(const GoodsInfoModel &model, qint64 skuType)
{
    QList<qint64> out;
    if (const auto *values = model.skuMap.find(skuType))
        for (const SkuGroupDataSkuList &v : *values)
            if (v.id)
                out.append(*v.id);
    return out;
}

// Where the single field books its quantity.
struct Booking
{
    qint64 whse = 0;
    qint64 spec = 0;
    qint64 color = 0;
    qint64 size = 0;
    QString key() const
    {
        return QString::number(spec) + u',' + QString::number(color) + u',' + QString::number(size);
    }
};

// The first warehouse; the unit's default package when the goods uses it, else its first used
// package (the matrix has rows for used packages only), else the unit's first package; the first
// chosen colour and size. None without a warehouse or a package.
std::optional<Booking> singleBooking(GoodsInfoModel &model)
{
    const QList<qint64> whses = warehouseIds();
    if (whses.isEmpty())
        return std::nullopt;
    UnitData &unit = model.selectUnit();
    const QList<qint64> used = usedPackageIds(model);
    Booking b;
    b.whse = whses.first();
    const std::optional<qint64> def = unit.defaultSpecId.optional();
    if (def && used.contains(*def))
        b.spec = *def;
    else if (!used.isEmpty())
        b.spec = used.first();
    else if (!unit.specList.isEmpty() && unit.specList.first().id.isSet())
        b.spec = unit.specList.first().id;
    else
        return std::nullopt;
    const QList<qint64> colors = chosenIds(model, 2);
    const QList<qint64> sizes = chosenIds(model, 1);
    b.color = colors.isEmpty() ? 0 : colors.first();
    b.size = sizes.isEmpty() ? 0 : sizes.first();
    return b;
}

// The index of the entry of a warehouse and SKU, -1 when none.
qsizetype findEntry(const QList<GoodsInfoDataIniStock> &list, qint64 whse, qint64 spec, qint64 color, qint64 size)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        const GoodsInfoDataIniStock &s = list[i];
        if (s.whseId.get() == whse && s.specId.get() == spec && s.colorId.get() == color && s.sizeId.get() == size)
            return i;
    }
    return -1;
}

GoodsInfoDataIniStock newEntry(std::optional<qint64> goodsId, qint64 whse, qint64 spec, qint64 color, qint64 size,
                               double qty)
{
    GoodsInfoDataIniStock s;
    s.id = 0;
    s.goodsId = goodsId;
    s.whseId = whse;
    s.specId = spec;
    s.colorId = color;
    s.sizeId = size;
    s.qty = qty;
    return s;
}

// The field's text at the start: the quantity it books to, when the goods has one.
QString startText(GoodsInfoModel &model)
{
    const std::optional<Booking> b = singleBooking(model);
    if (!b)
        return {};
    const qsizetype i = findEntry(model.iniStockList, b->whse, b->spec, b->color, b->size);
    return i < 0 ? QString() : numToStr(model.iniStockList[i].qty);
}

QLabel *text(const QString &value, QFont::Weight weight = QFont::Normal)
{
    return plainLabel(value, kTextSize, currentTheme().page.text, weight);
}

} // namespace

InitGoodsStockWidget::InitGoodsStockWidget(GoodsInfoModel &model, GridEditorController &stock, QWidget *parent)
    : QWidget(parent), m_model(model), m_stock(stock)
{
    setObjectName(QStringLiteral("initGoodsStock"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_text = startText(m_model);
    StateNotify::inst().listen(eventName(), this, [this](const QVariant &) { onUpdateEvent(); });
    redraw();
}

InitGoodsStockWidget::~InitGoodsStockWidget()
{
    StateNotify::inst().cancelOwn(eventName(), this);
}

ItemEditor *InitGoodsStockWidget::qtyField() const
{
    return m_field;
}

QLabel *InitGoodsStockWidget::totalLabel() const
{
    return m_totalText;
}

ExIconButton *InitGoodsStockWidget::toggleButton() const
{
    return m_toggle;
}

GridEditor *InitGoodsStockWidget::grid() const
{
    return m_grid;
}

void InitGoodsStockWidget::refresh()
{
    m_text = startText(m_model);
    redraw();
}

bool InitGoodsStockWidget::hasWarehouse() const
{
    return !warehouseIds().isEmpty();
}

void InitGoodsStockWidget::onUpdateEvent()
{
    m_stock.buildStockData(m_model);
    // Without a warehouse nothing can hold opening stock, so nothing is sent for it.
    if (hasWarehouse())
        m_stock.changed = true;
    // The field shows what its SKU holds now: a quantity typed for a colour no longer chosen is
    // not the new colour's.
    m_text = startText(m_model);
    redraw();
}

double InitGoodsStockWidget::stockTotal(const GridEditorController &stock, const UnitData &unit)
{
    QHash<qint64, double> rates;
    for (const UnitDataSpecList &spec : unit.specList)
        if (spec.id.isSet() && !rates.contains(spec.id))
            rates.insert(spec.id, spec.unitRate);
    double total = 0;
    for (auto row = stock.values.cbegin(); row != stock.values.cend(); ++row) {
        const QString &key = row.key();
        const qsizetype comma = key.indexOf(u',');
        bool ok = false;
        const qint64 spec = comma < 0 ? 0 : QStringView(key).left(comma).toLongLong(&ok);
        const double rate = ok ? rates.value(spec, 1) : 1;
        for (const double qty : *row)
            total += qty * rate;
    }
    return total;
}

void InitGoodsStockWidget::redraw()
{
    m_single = warehouseIds().size() <= 1 && usedPackageIds(m_model).size() <= 1 &&
               chosenIds(m_model, 2).size() <= 1 && chosenIds(m_model, 1).size() <= 1;
    m_total = stockTotal(m_stock, m_model.selectUnit());
    buildParts();
}

void InitGoodsStockWidget::updateTotal()
{
    m_total = stockTotal(m_stock, m_model.selectUnit());
    showTotal();
}

void InitGoodsStockWidget::buildParts()
{
    delete m_parts.data(); // and with it the field, the total line and the grid

    m_parts = new QWidget(this);
    auto *column = new QVBoxLayout(m_parts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_layout->addWidget(m_parts);
    // Nowhere to book a quantity: the section shows nothing.
    if (!hasWarehouse())
        return;

    const QString unitName = m_model.selectUnit().name.value_or(QString());
    const int decimals = int(Firm::cfg().decimalQty.optional().value_or(2));
    if (m_single) {
        ItemEditor::Params p;
        p.title = text(unitName);
        p.titleWidth = 75;
        p.keyboardType = KeyboardType::number(true);
        p.maxLength = 10;
        p.maxLines = 1;
        p.decimal = decimals;
        p.iniValue = m_text;
        p.onChanged = [this](const QString &t) { singleChanged(t); };
        m_field = new ItemEditor(std::move(p));
        m_field->setObjectName(QStringLiteral("initStockQty"));
        column->addWidget(m_field);
        return;
    }

    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(4);
    row->addWidget(text(tt(QStringLiteral("期初合计")) + tt(QStringLiteral("："))));
    m_totalText = text(QString(), QFont::Bold);
    m_totalText->setObjectName(QStringLiteral("initStockTotal"));
    row->addWidget(m_totalText);
    m_unitText = text(unitName);
    row->addWidget(m_unitText);
    row->addStretch(1);
    ExIconButton::Params bp;
    bp.icon = m_expanded ? kCloseGlyph : kOpenGlyph;
    bp.iconSize = 22;
    bp.color = currentTheme().page.text;
    bp.onPressed = [this] { setExpanded(!m_expanded); };
    m_toggle = new ExIconButton(std::move(bp));
    m_toggle->setObjectName(QStringLiteral("initStockToggle"));
    row->addWidget(m_toggle);
    column->addWidget(line);
    showTotal();
    if (m_expanded)
        buildGrid();
}

void InitGoodsStockWidget::buildGrid()
{
    const ThemeData &theme = currentTheme();
    GridEditor::Params gp;
    gp.controller = &m_stock;
    gp.valueStyle = TextStyle{kTextSize, QFont::Bold, theme.page.text};
    gp.lineColor = theme.components.dividerLine;
    gp.inputDecimals = int(Firm::cfg().decimalQty.optional().value_or(2));
    gp.valueText = [](double v) { return roundToQty(v); };
    gp.corner = new CornerSlash({.lineColor = theme.components.dividerLine});
    gp.onChanged = [this](const QString &columnKey, const QString &rowKey, int, const QString &t, GridValues &,
                          const std::function<void()> &) { cellChanged(columnKey, rowKey, t); };
    m_grid = new GridEditor(std::move(gp));
    m_grid->setObjectName(QStringLiteral("initStockGrid"));
    m_parts->layout()->addWidget(m_grid);
}

void InitGoodsStockWidget::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (!m_parts || m_single || !hasWarehouse())
        return;
    if (m_toggle)
        m_toggle->setIcon(expanded ? kCloseGlyph : kOpenGlyph);
    if (!expanded) {
        delete m_grid.data();
        return;
    }
    // The grid opens on the goods' SKUs as they are now; that alone is no change of the stock.
    m_stock.buildStockData(m_model);
    buildGrid();
}

void InitGoodsStockWidget::showTotal()
{
    if (m_totalText)
        m_totalText->setText(roundToQty(m_total));
    if (m_unitText)
        m_unitText->setText(m_model.selectUnit().name.value_or(QString()));
}

void InitGoodsStockWidget::singleChanged(const QString &t)
{
    m_text = t;
    const std::optional<Booking> b = singleBooking(m_model);
    if (!b)
        return;
    const double qty = strToDouble(t);
    // The entry of the booked SKU takes the number, so that a later rebuild of the matrix from the
    // entries shows and sends the same quantity.
    if (const qsizetype i = findEntry(m_model.iniStockList, b->whse, b->spec, b->color, b->size); i >= 0)
        m_model.iniStockList[i].qty = qty;
    else
        m_model.iniStockList.append(newEntry(m_model.goodsInfo.id, b->whse, b->spec, b->color, b->size, qty));
    QMap<QString, double> cells;
    cells.insert(QString::number(b->whse), qty);
    m_stock.values.insert(b->key(), cells);
    m_stock.changed = true;
}

void InitGoodsStockWidget::cellChanged(const QString &columnKey, const QString &rowKey, const QString &t)
{
    const qint64 whse = columnKey.toLongLong();
    const QStringList parts = rowKey.split(u',');
    if (parts.size() == 3 && whse != 0) {
        const double qty = strToDouble(t);
        const qint64 spec = parts[0].toLongLong();
        const qint64 color = parts[1].toLongLong();
        const qint64 size = parts[2].toLongLong();
        QList<GoodsInfoDataIniStock> &list = m_model.iniStockList;
        const qsizetype i = findEntry(list, whse, spec, color, size);
        if (i < 0)
            list.append(newEntry(m_model.goodsInfo.id, whse, spec, color, size, qty));
        else if (qty != 0)
            list[i].qty = qty;
        else
            list.removeAt(i);
        m_stock.changed = true;
    }
    // Called from inside the grid: only the total changes, the grid stays.
    updateTotal();
}
