#include "pages/bill/cart/bill_goods_detail_grid.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "model/user_rights.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "util/life_guard.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/date_mask_filter.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

constexpr double kTextSize = 11;
constexpr int kMinHeight = 30;
constexpr int kMaxLines = 10;
constexpr int kPadding = 3;

// Colours of the grid from the theme in force; the colours that carry meaning are fixed.
struct GridLook
{
    QColor text, line, shade;
    QColor gain = QColor::fromRgba(0xFFFB7135);
    QColor loss = QColor::fromRgba(0xFF59B21E);
    QColor expired = QColor::fromRgba(0xFFBE73CC);

    static GridLook current()
    {
        const ThemeData &t = currentTheme();
        GridLook l;
        l.text = t.components.textColor;
        l.line = t.components.dividerLine;
        l.shade = t.general.scaffoldBackground;
        return l;
    }
};

bool canViewCost()
{
    return UserRights::viewCostPrice();
}

bool canModifySalePrice()
{
    return Firm::data.modifySalePrice.optional().value_or(false);
}

// Only the purchase-side bills hide a SKU line's price and amount here; a transfer shows them.
bool costsMasked(qint64 billType)
{
    return (billType == 1 || billType == 2 || billType == 3) && !canViewCost();
}

// What a cell's work holds once the grid, or the card around it, may be gone: the body rebuilds
// the cards at every notification.
struct GridLine
{
    std::shared_ptr<CartGoods> goods;
    BM *bm = nullptr;
    Alive bill;
    QPointer<BillBodyProvider> body;
    QPointer<BillGoodsDetailGrid> grid;

    // Whether the SKU line still belongs to the line of a bill that is still there.
    bool holds(const std::shared_ptr<GoodsSku> &sku) const { return bill && goods->indexOfSku(sku.get()) >= 0; }
    // Quantities, prices and deletions recompute the bill and redraw the body with its cards.
    void changed() const
    {
        if (!bill)
            return;
        bm->refreshTotal();
        if (body)
            body->notifyListeners();
    }
    void redrawGrid() const
    {
        if (grid)
            grid->redraw();
    }
};

// The number input of every figure: a plain-number start text (empty over a hidden figure), a
// decimal keyboard without sign, at most 10 characters. None after "取消".
QCoro::Task<std::optional<double>> inputValue(QString title, double value, int decimals, bool hidden = false)
{
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, false);
    args.decimalPlaces = decimals;
    args.maxLength = 10;
    args.iniValue = hidden ? QString() : numToStr(value);
    const std::optional<QString> text = co_await showInputDialog(std::move(title), std::move(args));
    if (!text)
        co_return std::nullopt;
    co_return strToDouble(*text);
}

// The quantity of a SKU line, of one of its batches, or its secondary-unit quantity.
QCoro::Task<void> inputQty(GridLine line, std::shared_ptr<GoodsSku> sku, std::optional<qint64> batchId, bool dual)
{
    const GoodsBatch *shown = batchId ? sku->findBatchFromId(*batchId) : nullptr;
    const double start = shown ? shown->qty : dual ? sku->dualQty : sku->qty;
    const QString title = dual ? tt(QStringLiteral("输入副单位数量")) : tt(QStringLiteral("输入数量"));
    const std::optional<double> typed = co_await inputValue(title, start, BillMath::qtyDecimals());
    if (!typed || !line.holds(sku))
        co_return;
    GoodsBatch *batch = batchId ? sku->findBatchFromId(*batchId) : nullptr;
    if (batchId && !batch)
        co_return;
    // Exchange-in quantities are kept below zero.
    const double value = sku->cartState == 2 ? -std::abs(*typed) : *typed;
    BillEdit edit(line.bm);
    if (dual) {
        sku->setDualQty(value);
    } else if (value != 0 || line.bm->typeId == 10) {
        // A stock take keeps a counted zero.
        if (batch)
            batch->setQty(value);
        else
            sku->setQty(value);
    } else if (batch) {
        sku->removeBatchById(*batchId);
    } else {
        line.goods->deleteSku(sku.get());
    }
    line.changed();
}

QCoro::Task<void> inputPrice(GridLine line, std::shared_ptr<GoodsSku> sku)
{
    if (sku->cartState == 1) {
        Toast::show(tt(QStringLiteral("赠品无需修改")));
        co_return;
    }
    const qint64 type = line.bm->typeId;
    if (type == 4 && !canModifySalePrice()) {
        Toast::show(tt(QStringLiteral("你没有权限修改单价！")));
        co_return;
    }
    const std::optional<double> typed =
        co_await inputValue(ttArgs(QStringLiteral("输入 %s 单价"), {sku->skuName(0)}), sku->cartPrice,
                            BillMath::priceDecimals(), costsMasked(type));
    if (!typed || !line.holds(sku))
        co_return;
    BillEdit edit(line.bm);
    // A cost adjustment keeps the old price and changes the new one only.
    if (line.bm->typeId != 12)
        sku->price = *typed;
    sku->cartPrice = *typed;
    line.changed();
}

QCoro::Task<void> inputTotal(GridLine line, std::shared_ptr<GoodsSku> sku)
{
    if (sku->cartState == 1) {
        Toast::show(tt(QStringLiteral("赠品无需修改")));
        co_return;
    }
    const qint64 type = line.bm->typeId;
    if (type == 4 && !canModifySalePrice()) {
        Toast::show(tt(QStringLiteral("你没有权限修改金额！")));
        co_return;
    }
    const std::optional<double> typed = co_await inputValue(tt(QStringLiteral("输入金额")), sku->cartTotal,
                                                            BillMath::totalDecimals(), costsMasked(type));
    if (!typed || !line.holds(sku))
        co_return;
    BillEdit edit(line.bm);
    sku->updateTotal(true, *typed);
    line.changed();
}

// The batch code of a SKU line without batches (which gains one), or of one of its batches.
QCoro::Task<void> inputBatchCode(GridLine line, std::shared_ptr<GoodsSku> sku, std::optional<qint64> batchId)
{
    InputDialogArgs args;
    if (const GoodsBatch *shown = batchId ? sku->findBatchFromId(*batchId) : nullptr)
        args.iniValue = shown->code;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("输入批号")), std::move(args));
    if (!text || !line.holds(sku))
        co_return;
    GoodsBatch *batch = batchId ? sku->findBatchFromId(*batchId) : nullptr;
    if (batchId && !batch)
        co_return;
    BillEdit edit(line.bm);
    if (!batch) {
        batch = sku->findAddBatch(*text, std::nullopt, std::nullopt, sku->qty);
        batch->code = *text;
    } else if (!text->trimmed().isEmpty()) {
        batch->code = *text;
    } else {
        // Taking the batch away changes the SKU line's quantity, and may take the SKU line and
        // the goods line with it: the bill and its cards follow.
        sku->removeBatchById(*batchId);
        line.changed();
        co_return;
    }
    line.redrawGrid();
}

// The production date of a SKU line without batches (which gains one), or of one of its batches.
QCoro::Task<void> inputProdDate(GridLine line, std::shared_ptr<GoodsSku> sku, std::optional<qint64> batchId)
{
    const QString format = TimeUtils::dateFormat();
    const QString today = timeToDate(TimeUtils::now());
    InputDialogArgs args;
    QLabel *sample = plainLabel(tt(QStringLiteral("格式参照")) + tt(QStringLiteral("：")) + today, 12,
                                currentTheme().page.secondaryText);
    sample->setObjectName(QStringLiteral("inputSubTitle"));
    args.subTitle = sample;
    args.keyboardType = KeyboardType::number();
    if (const QString mask = TimeUtils::dateInputMask(); !mask.isEmpty())
        args.inputFormatters = QList<InputFilter>{dateMaskFilter(mask)};
    args.autoSelection = false;
    if (const GoodsBatch *shown = batchId ? sku->findBatchFromId(*batchId) : nullptr)
        args.iniValue = shown->prodDateText();
    // The mask stops after the last digit, so a format's closing "日" never gets typed.
    const auto completed = [format](const QString &typed) {
        QString text = typed.trimmed();
        const QString day = QStringLiteral("日");
        if (!text.isEmpty() && format.endsWith(day) && !text.endsWith(day))
            text += day;
        return text;
    };
    // A text that is no date (30 February too) stays in the input, shown as wrong, to be corrected.
    const QString wrong = ttArgs(QStringLiteral("输入生产日期格式不合法！请输入类似%s的日期格式"), {today});
    args.check = [completed, format, wrong](const QString &typed) {
        const QString text = completed(typed);
        return text.isEmpty() || TimeUtils::checkToDate(text, format) ? QString() : wrong;
    };
    const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("输入生产日期")), std::move(args));
    if (!typed || typed->trimmed().isEmpty() || !line.holds(sku))
        co_return;
    const QString text = completed(*typed);
    const std::optional<QDateTime> date = TimeUtils::checkToDate(text, format);
    if (!date)
        co_return;
    GoodsBatch *batch = batchId ? sku->findBatchFromId(*batchId) : nullptr;
    if (batchId && !batch)
        co_return;
    BillEdit edit(line.bm);
    if (!batch)
        batch = sku->findAddBatch(QString(), std::nullopt, text, sku->qty);
    // The date as read in the firm's format the input follows; a batch kept in another format
    // would not read it back.
    batch->prodDate = *date;
    line.redrawGrid();
}

// The serial numbers of a SKU line, through the serial input page.
QCoro::Task<void> inputSn(GridLine line, std::shared_ptr<GoodsSku> sku)
{
    const BM &bm = *line.bm;
    QMap<qint64, qint64> ids;
    for (const auto &[key, value] : sku->skuIds)
        ids.insert(key, value);
    // Goods coming into stock take any number; an exchange-in of a sale comes in too.
    const bool comesIn = BT::inStockType(bm.typeId, line.goods->expand) || (bm.typeId == 4 && sku->cartState == 2);
    const bool editable = bm.status == 0;
    const QStringList stock =
        co_await StockModel::loadSnStock(line.goods->id.value_or(0), ids, bm.warehouse().id.value_or(0));
    if (!line.holds(sku))
        co_return;
    // The page edits a copy, taken back only while the SKU line is still there.
    auto list = std::make_shared<QStringList>(sku->snList);
    co_await CartSnInputPage::open({list.get(), stock, !comesIn, editable});
    if (!line.holds(sku))
        co_return;
    BillEdit edit(line.bm);
    sku->snList = *list;
    const double n = list->size();
    sku->setQty(sku->cartState == 2 ? -n : n);
    line.changed();
}

QCoro::Task<void> deleteSkuRow(GridLine line, std::shared_ptr<GoodsSku> sku)
{
    const QString message = tt(QStringLiteral("确认删除")) + QStringLiteral("【") + sku->skuName(0) +
                            QStringLiteral("/") + sku->skuName(2) + QStringLiteral("/") + sku->skuName(1) +
                            QStringLiteral("】");
    const bool confirmed = co_await showConfirmDialog(message);
    if (!confirmed || !line.holds(sku))
        co_return;
    BillEdit edit(line.bm);
    line.goods->deleteSku(sku.get());
    line.changed();
}

QCoro::Task<void> deleteBatchRow(GridLine line, std::shared_ptr<GoodsSku> sku, qint64 batchId)
{
    const GoodsBatch *batch = sku->findBatchFromId(batchId);
    if (!batch)
        co_return;
    const QString message = tt(QStringLiteral("确认删除")) + QStringLiteral("【") + sku->skuName(0) +
                            QStringLiteral("/") + batch->code + QStringLiteral("/") + batch->prodDateText() +
                            QStringLiteral("】");
    const bool confirmed = co_await showConfirmDialog(message);
    if (!confirmed || !line.holds(sku) || !sku->findBatchFromId(batchId))
        co_return;
    BillEdit edit(line.bm);
    sku->removeBatchById(batchId);
    line.changed();
}

// The variant's name, with the packaging's rate where the bill type asks for it ("(12个)").
QString specText(const GoodsSku &sku, const CartGoods &goods, qint64 billType)
{
    const QString name = sku.skuName(0);
    const auto config = Firm::billConfigList.constFind(billType);
    if (config == Firm::billConfigList.cend() || !config->showRateSpec || goods.unitType != 3 || sku.unitRate <= 1)
        return name;
    const QString rate = QStringLiteral("(") + roundToQty(sku.unitRate) + goods.unitName + QStringLiteral(")");
    return name.contains(rate) ? name : name + rate;
}

// One value row of the grid: a SKU line, or one batch of it.
struct RowSource
{
    std::shared_ptr<GoodsSku> sku;
    std::shared_ptr<GoodsBatch> batch;
};

// Neighbouring rows with equal keys read as one merged cell. A SKU line's batch rows merge
// their variant cells with each other only; SKU rows merge by variant id, and their colour cells by
// colour id; a batch row's colour stands on its own.
QString specKey(const RowSource &r)
{
    if (r.batch)
        return QStringLiteral("b%1").arg(quintptr(r.sku.get()));
    return QStringLiteral("s%1").arg(r.sku->skuId(0).value_or(0));
}

QString colorKey(const RowSource &r)
{
    if (r.batch)
        return QStringLiteral("b%1").arg(quintptr(r.batch.get()));
    return QStringLiteral("s%1").arg(r.sku->skuId(2).value_or(0));
}

struct Column
{
    QString id;
    QString title;
    QString sortKey; // empty: the title does not sort
    int share = 1;
};

} // namespace

BillGoodsDetailCell::BillGoodsDetailCell(Params params, QWidget *parent)
    : CardTapPart(parent), m_params(std::move(params))
{
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList BillGoodsDetailCell::lines(int width) const
{
    const QFont font = sysFont(kTextSize);
    const QFontMetrics metrics(font);
    const int room = qMax(1, width - 2 * kPadding);
    QStringList out;
    const QString &text = m_params.text;
    if (text.isEmpty())
        return out;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        if (out.size() == kMaxLines - 1) {
            // The last line that fits takes the rest, cut with an ellipsis.
            out << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, room);
            break;
        }
        out << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return out;
}

int BillGoodsDetailCell::heightForWidth(int width) const
{
    const QFontMetrics metrics(sysFont(kTextSize));
    return qMax(kMinHeight, int(lines(width).size()) * metrics.lineSpacing() + 2 * kPadding);
}

QSize BillGoodsDetailCell::sizeHint() const
{
    return QSize(kMinHeight, kMinHeight);
}

QSize BillGoodsDetailCell::minimumSizeHint() const
{
    return QSize(0, kMinHeight);
}

void BillGoodsDetailCell::paintEvent(QPaintEvent *)
{
    const GridLook look = GridLook::current();
    QPainter p(this);
    if (m_params.title)
        p.fillRect(rect(), look.shade);
    const QFont font = sysFont(kTextSize);
    const QFontMetrics metrics(font);
    p.setFont(font);
    p.setPen(m_params.colour.isValid() ? m_params.colour : look.text);
    const QStringList shown = lines(width());
    const int step = metrics.lineSpacing();
    int y = (height() - int(shown.size()) * step) / 2;
    for (const QString &line : shown) {
        p.drawText(QRect(kPadding, y, width() - 2 * kPadding, step), Qt::AlignCenter, line);
        y += step;
    }
    p.fillRect(QRect(width() - 1, 0, 1, height()), look.line);
    if (m_params.bottomLine)
        p.fillRect(QRect(0, height() - 1, width(), 1), look.line);
}

BillGoodsDetailGrid::BillGoodsDetailGrid(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("billGoodsCardDetailGrid"));
    m_layout = new QVBoxLayout(this);
    // The grid's left and top edges; every cell draws its own right and bottom lines.
    m_layout->setContentsMargins(1, 1, 0, 0);
    m_layout->setSpacing(0);
    build();
}

BillGoodsDetailGrid::~BillGoodsDetailGrid() = default;

BillGoodsDetailCell *BillGoodsDetailGrid::title(const QString &column) const
{
    const qsizetype at = m_columns.indexOf(column);
    return at < 0 ? nullptr : m_titles.at(at);
}

BillGoodsDetailCell *BillGoodsDetailGrid::cell(int row, const QString &column) const
{
    const qsizetype at = m_columns.indexOf(column);
    if (at < 0 || row < 0 || row >= m_rows.size())
        return nullptr;
    return m_rows.at(row).cells.at(at);
}

CardTapPart *BillGoodsDetailGrid::row(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).widget : nullptr;
}

void BillGoodsDetailGrid::redraw()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_titles.clear();
    m_rows.clear();
    m_columns.clear();
    build();
    updateGeometry();
    if (m_params.onRelayout)
        m_params.onRelayout();
}

void BillGoodsDetailGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor line = GridLook::current().line;
    p.fillRect(QRect(0, 0, width(), 1), line);
    p.fillRect(QRect(0, 0, 1, height()), line);
}

void BillGoodsDetailGrid::build()
{
    const GridLook look = GridLook::current();
    const std::shared_ptr<CartGoods> goodsPtr = m_params.goods;
    const CartGoods &goods = *goodsPtr;
    BM &bm = *m_params.bm;
    const qint64 type = bm.typeId;
    const bool draft = bm.status == 0;
    const bool masked = costsMasked(type);

    GridLine line;
    line.goods = goodsPtr;
    line.bm = &bm;
    line.bill = bm.alive();
    line.body = m_params.body;
    line.grid = this;

    // The dimension names are the firm's own, shown as they are.
    QList<Column> columns;
    if (std::max<qint64>(goods.specList.size(), goods.specCount) >= 2 || goods.unitType == 2)
        columns << Column{QStringLiteral("spec"), CartGoods::getSkuTypeName(0), QStringLiteral("spec")};
    if (std::max<qint64>(goods.colorList.size(), goods.colorCount) >= 1)
        columns << Column{QStringLiteral("color"), CartGoods::getSkuTypeName(2), QStringLiteral("color")};
    if (std::max<qint64>(goods.sizeList.size(), goods.sizeCount) >= 1)
        columns << Column{QStringLiteral("size"), CartGoods::getSkuTypeName(1), QStringLiteral("size")};
    if (goods.batchState)
        columns << Column{QStringLiteral("batch"), tt(QStringLiteral("批号")), QString()};
    if (goods.expState)
        columns << Column{QStringLiteral("expiry"), tt(QStringLiteral("到期日期")), QString()};
    if (goods.snState && type != 12)
        columns << Column{QStringLiteral("sn"), tt(QStringLiteral("序列号")), QString(), 2};
    const QString qtyTitle = type == 10   ? tt(QStringLiteral("实盘"))
                             : type == 12 ? tt(QStringLiteral("原价"))
                                          : tt(QStringLiteral("数量"));
    columns << Column{QStringLiteral("qty"), qtyTitle, type == 10 || type == 12 ? QString() : QStringLiteral("qty")};
    if (goods.unitType == 1)
        columns << Column{QStringLiteral("dual"), tt(QStringLiteral("副单位")), QString()};
    const QString priceTitle = type == 10   ? tt(QStringLiteral("盈亏"))
                               : type == 12 ? tt(QStringLiteral("新价"))
                                            : tt(QStringLiteral("单价"));
    columns << Column{QStringLiteral("price"), priceTitle,
                      type == 10 ? QStringLiteral("diffQty") : QStringLiteral("price")};
    columns << Column{QStringLiteral("total"), tt(QStringLiteral("金额")), QStringLiteral("total")};

    const auto addRow = [this](const QList<BillGoodsDetailCell *> &cells, const QList<Column> &cols) {
        auto *row = new CardTapPart;
        row->setObjectName(QStringLiteral("billGoodsDetailRow"));
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        for (qsizetype i = 0; i < cells.size(); ++i)
            box->addWidget(cells[i], cols[i].share);
        m_layout->addWidget(row);
        // Rows of a redraw appear at once, not one event later.
        row->show();
        return row;
    };

    // The title row sorts on every bill, a saved one too.
    QList<BillGoodsDetailCell *> titles;
    for (const Column &c : columns) {
        m_columns << c.id;
        auto *cell = new BillGoodsDetailCell({c.title, look.text, true, true});
        cell->setObjectName(QStringLiteral("billGoodsDetailTitle"));
        if (!c.sortKey.isEmpty())
            cell->setOnTap([line, key = c.sortKey] {
                if (!line.bill || !line.grid)
                    return;
                line.goods->sortSkuList(key);
                line.redrawGrid();
            });
        titles << cell;
    }
    addRow(titles, columns);
    m_titles = titles;

    QList<RowSource> sources;
    for (const auto &sku : goods.itemList) {
        if (sku->batchs.isEmpty())
            sources << RowSource{sku, nullptr};
        else
            for (const auto &batch : sku->batchs)
                sources << RowSource{sku, batch};
    }

    for (qsizetype r = 0; r < sources.size(); ++r) {
        const RowSource &src = sources[r];
        const std::shared_ptr<GoodsSku> sku = src.sku;
        const GoodsBatch *batch = src.batch.get();
        const std::optional<qint64> batchId = batch ? std::optional<qint64>(batch->id) : std::nullopt;
        const bool gift = sku->cartState == 1;
        const std::optional<quint32> state = sku->stateColor();
        const QColor stateColour = state ? QColor::fromRgba(*state) : look.text;
        const bool firstOfSpec = r == 0 || specKey(sources[r - 1]) != specKey(src);
        const bool lastOfSpec = r + 1 == sources.size() || specKey(sources[r + 1]) != specKey(src);
        const bool firstOfColor = r == 0 || colorKey(sources[r - 1]) != colorKey(src);
        const bool lastOfColor = r + 1 == sources.size() || colorKey(sources[r + 1]) != colorKey(src);

        QList<BillGoodsDetailCell *> cells;
        for (const Column &c : columns) {
            BillGoodsDetailCell::Params p;
            p.colour = stateColour;
            std::function<void()> tap;
            if (c.id == QLatin1String("spec")) {
                if (firstOfSpec)
                    p.text = batch ? sku->skuName(0) : specText(*sku, goods, type);
                p.bottomLine = lastOfSpec;
            } else if (c.id == QLatin1String("color")) {
                if (firstOfColor)
                    p.text = sku->skuName(2);
                p.bottomLine = lastOfColor;
            } else if (c.id == QLatin1String("size")) {
                p.text = sku->skuName(1);
            } else if (c.id == QLatin1String("batch")) {
                p.text = batch ? batch->code : QStringLiteral("...");
                tap = [line, sku, batchId] { inputBatchCode(line, sku, batchId); };
            } else if (c.id == QLatin1String("expiry")) {
                if (!batch) {
                    p.text = QStringLiteral("...");
                } else if (batch->prodDate) {
                    p.text = formatDate(batch->prodDate->addDays(goods.expDays), TimeUtils::dateFormat());
                    if (batch->isExpire())
                        p.colour = look.expired;
                }
                tap = [line, sku, batchId] { inputProdDate(line, sku, batchId); };
            } else if (c.id == QLatin1String("sn")) {
                // A batch row has no serial cell of its own.
                if (!batch) {
                    p.text = sku->snList.join(QStringLiteral(", "));
                    tap = [line, sku] { inputSn(line, sku); };
                }
            } else if (c.id == QLatin1String("qty")) {
                if (type == 12) {
                    p.text = roundToPrice(sku->price);
                } else {
                    p.text = roundToQty(batch ? batch->qty : sku->qty);
                    tap = [line, sku, batchId] { inputQty(line, sku, batchId, false); };
                }
            } else if (c.id == QLatin1String("dual")) {
                // Batches have no secondary quantity of their own.
                if (!batch) {
                    p.text = roundToQty(sku->dualQty) + goods.dualName;
                    tap = [line, sku] { inputQty(line, sku, std::nullopt, true); };
                }
            } else if (c.id == QLatin1String("price")) {
                if (type == 10) {
                    const double diff = batch ? batch->diffQty : sku->diffQty;
                    p.text = roundToQty(diff);
                    p.colour = diff >= 0 ? look.gain : look.loss;
                } else {
                    if (gift)
                        p.text = tt(QStringLiteral("赠送"));
                    else if (masked)
                        p.text = QStringLiteral("***");
                    else
                        p.text = roundToPrice(sku->cartPrice, {.emptyZero = !batch});
                    tap = [line, sku] { inputPrice(line, sku); };
                }
            } else if (c.id == QLatin1String("total")) {
                if (gift)
                    p.text = tt(QStringLiteral("赠送"));
                else if (masked)
                    p.text = QStringLiteral("***");
                else if (batch)
                    p.text = roundToTotal(batch->cartTotal());
                else
                    p.text = roundToTotal(sku->cartTotal, {.emptyZero = true});
                if (!batch)
                    tap = [line, sku] { inputTotal(line, sku); };
            }
            auto *cell = new BillGoodsDetailCell(p);
            cell->setObjectName(QStringLiteral("billGoodsDetailCell"));
            // A saved bill's rows do not react at all.
            if (draft && tap)
                cell->setOnTap(std::move(tap));
            cells << cell;
        }
        CardTapPart *row = addRow(cells, columns);
        if (draft) {
            if (batch)
                row->setOnHold([line, sku, id = batch->id] { deleteBatchRow(line, sku, id); });
            else
                row->setOnHold([line, sku] { deleteSkuRow(line, sku); });
        }
        m_rows << Row{row, cells};
    }
}
