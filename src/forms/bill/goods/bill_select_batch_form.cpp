#include "forms/bill/goods/bill_select_batch_form.h"

#include "forms/bill/goods/goods_picker_head.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kLineHeight = 30;
// The lines' room: ten lines, less in a low window; more lines scroll.
constexpr int kListHeight = 10 * kLineHeight;
constexpr int kMinListHeight = 3 * kLineHeight;
constexpr int kPadding = 10;
constexpr int kCellPadding = 6;
constexpr double kTextSize = 13;

// The table's colours, taken from the theme in force when the picker is made.
struct BatchTableStyle
{
    QColor text;
    QColor titleBackground;
    QColor line;
    QColor highlight;
    QColor empty = QColor::fromRgba(0xFFFF9800);   // orange
    QColor expired = QColor::fromRgba(0xFF9C27B0); // violet

    static BatchTableStyle of(const ThemeData &theme)
    {
        BatchTableStyle s;
        s.text = theme.components.textColor;
        s.titleBackground = theme.general.secondaryHeader;
        s.line = theme.general.focus;
        // The pickers' highlighted row: the theme's highlight colour is the card's own in the
        // light theme and the text's in the dark one, so it would hide the row or its text.
        s.highlight = theme.scheme.surfaceTint.isValid() ? theme.scheme.surfaceTint : theme.primary;
        return s;
    }
};

// One line of the table: cells of one width side by side between thin vertical lines. A batch
// line is highlighted under the pointer and chosen by a click; its texts let the mouse through so
// the whole line is the target.
class BatchLine : public QWidget
{
public:
    BatchLine(const QStringList &texts, const BatchTableStyle &style, bool title)
        : m_style(style), m_title(title)
    {
        setFixedHeight(kLineHeight);
        setMouseTracking(!title);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (const QString &text : texts) {
            auto *cell = new ElidedLabel(text);
            cell->setObjectName(title ? QStringLiteral("batchTitle") : QStringLiteral("batchCell"));
            cell->setFont(sysFont(kTextSize, title ? QFont::Bold : QFont::Normal));
            cell->setContentsMargins(kCellPadding, 0, kCellPadding, 0);
            cell->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
            setCellColor(cell, style.text);
            row->addWidget(cell, 1);
            m_cells << cell;
        }
    }

    QList<QLabel *> cells() const { return m_cells; }

    static void setCellColor(QLabel *cell, const QColor &color)
    {
        QPalette pal = cell->palette();
        pal.setColor(QPalette::WindowText, color);
        cell->setPalette(pal);
    }

    void setHighlighted(bool on)
    {
        if (m_highlighted == on)
            return;
        m_highlighted = on;
        update();
    }
    bool isHighlighted() const { return m_highlighted; }

    std::function<void()> onHover;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_title)
            p.fillRect(rect(), m_style.titleBackground);
        else if (m_highlighted)
            p.fillRect(rect(), m_style.highlight);
        p.setPen(QPen(m_style.line, 1));
        for (int i = 0; i + 1 < m_cells.size(); ++i) {
            const int x = m_cells[i]->geometry().right();
            p.drawLine(x, 0, x, height());
        }
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

    // A moving pointer only: a line that appears under a resting one keeps the first highlighted.
    void mouseMoveEvent(QMouseEvent *) override { hovered(); }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_title && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick)
            onClick();
    }

private:
    void hovered()
    {
        if (!m_title && !m_highlighted && onHover)
            onHover();
    }

    BatchTableStyle m_style;
    bool m_title;
    bool m_highlighted = false;
    QList<QLabel *> m_cells;
};

// One batch in stock as a row of the picker: prices and quantities in the SKU line's unit, the
// dates in the picker's pattern. The expiry day counts as expired from its first moment.
BillGoodsItem addBatchItem(const StockGoodsBatchData &batch, const GoodsSku &sku, qint64 expDays, qint64 whseId,
                        const QString &whseName, const QString &format, const QDateTime &now)
{
    BillGoodsItem item;
    item.idMap = sku.skuIds;
    item.nameMap = sku.skuNames;
    item.unitRate = sku.unitRate;
    item.price = batch.price * sku.unitRate;
    const double qty = batch.qty.optional().value_or(0);
    item.stockQty = sku.unitRate != 0 ? qty / sku.unitRate : qty;
    item.batchCode = batch.code;
    item.whseId = whseId;
    item.whseName = whseName;
    // A standard date text, else the firm's pattern; a text that is neither gives no dates.
    const Result<std::optional<QDateTime>> prod = strToDate(batch.prodDate);
    if (prod && prod.value() && prod.value()->isValid()) {
        const QDateTime made = *prod.value();
        const QDateTime expiry = TimeUtils::dayStart(made.addDays(expDays));
        item.prodDate = timeToDate(made, format);
        item.expDate = timeToDate(expiry, format);
        item.expired = now >= expiry;
    }
    return item;
}

QString specName(const SkuNames &names)
{
    for (const auto &[dimension, name] : names)
        if (dimension == 0)
            return name;
    return {};
}

std::shared_ptr<GoodsSku> sharedSku(const CartGoods *goods, const GoodsSku *sku)
{
    if (!goods)
        return nullptr;
    for (const auto &line : goods->itemList)
        if (line.get() == sku)
            return line;
    return nullptr;
}

} // namespace

BillSelectBatchForm::BillSelectBatchForm(Params params, QWidget *parent)
    : QWidget(parent), m_bm(params.bm), m_goods(params.goods), m_sku(params.sku)
{
    setObjectName(QStringLiteral("billSelectBatchForm"));
    if (!m_bm && m_goods)
        m_bm = m_goods->bm;
    if (m_goods)
        m_goodsHold = m_goods->weak_from_this().lock();
    m_skuHold = sharedSku(m_goods, m_sku);
    if (m_bm)
        m_bmAlive = m_bm->alive();
    m_format = params.format.value_or(QString());
    if (m_format.isEmpty())
        m_format = TimeUtils::dateFormat();
    // The stock price is a cost, whatever the bill type.
    m_maskCost = !UserRights::viewCostPrice();

    m_columns << Column::Spec;
    if (m_goods && m_goods->batchState)
        m_columns << Column::BatchCode;
    if (m_goods && m_goods->expState)
        m_columns << Column::ProdDate << Column::ExpDate;
    m_columns << Column::Price << Column::Stock;

    // The line's warehouse, else the bill's (the caller makes sure it has one).
    if (m_goods && m_goods->whseId) {
        m_currWhseId = *m_goods->whseId;
        m_currWhseName = m_goods->whseName;
    } else if (m_bm) {
        m_currWhseId = m_bm->warehouse().id.value_or(0);
        m_currWhseName = m_bm->warehouse().name;
    }

    const BatchTableStyle style = BatchTableStyle::of(currentTheme());

    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, kPadding, 0, kPadding);
    column->setSpacing(0);

    m_head = new GoodsPickerHead(GoodsPickerHead::Params{
        .bm = m_bm,
        .goods = m_goods,
        .sku = m_sku,
        .whseId = m_currWhseId,
        .onWhseChanged = [this](qint64 id, const QString &name) { onWhseChanged(id, name); },
        .onClose = [this] { popDialog(this); }});
    column->addWidget(m_head);
    // The picker is a dialog panel, not a window: its head band drags the panel.
    makeScaffoldDragHandle(m_head);

    auto *table = new QWidget;
    auto *tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(kPadding, kPadding, kPadding, 0);
    tableColumn->setSpacing(0);
    auto *titles = new BatchLine(columnTitles(), style, true);
    titles->setObjectName(QStringLiteral("batchTitles"));
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(titles);
    tableColumn->addLayout(titleRow);

    int listHeight = kListHeight;
    if (const QWidget *root = DialogEnv::root())
        listHeight = qBound(kMinListHeight, int(root->height() * 0.8) - 200, kListHeight);
    m_body = new QStackedWidget;
    m_body->setFixedHeight(listHeight);
    auto *lines = new QWidget;
    m_lineLayout = new QVBoxLayout(lines);
    m_lineLayout->setContentsMargins(0, 0, 0, 0);
    m_lineLayout->setSpacing(0);
    m_lineLayout->addStretch();
    m_scroll = new MousePanScrollView(lines);
    m_scroll->setObjectName(QStringLiteral("batchScroll"));
    // The lines stand on the card.
    lines->setAutoFillBackground(false);
    m_body->addWidget(m_scroll);
    // The titles keep above their columns while the scroll bar takes room beside the lines.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [bar, titleRow](int, int max) {
        titleRow->setContentsMargins(0, 0, max > 0 ? bar->sizeHint().width() : 0, 0);
    });
    m_empty = plainLabel(tt(QStringLiteral("无批次可供选择")), kTextSize + 1, style.empty);
    m_empty->setObjectName(QStringLiteral("batchEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_empty);
    tableColumn->addWidget(m_body);
    column->addWidget(table);

    auto *keys = new DeskTopKeyboardPress(card, [this](QWidget *, QKeyEvent *event) { return onKey(event); });
    keys->setObjectName(QStringLiteral("batchKeys"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(keys);

    rebuildLines();
    initList();
}

BillSelectBatchForm::~BillSelectBatchForm() = default;

QCoro::Task<std::optional<BillGoodsItem>> BillSelectBatchForm::select(Params params)
{
    ScaffoldDialogArgs args;
    args.width = kDialogWidth;
    const QVariant result = co_await showScaffoldDialog(new BillSelectBatchForm(std::move(params)), args);
    if (!result.isValid() || !result.canConvert<BillGoodsItem>())
        co_return std::nullopt;
    co_return result.value<BillGoodsItem>();
}

QStringList BillSelectBatchForm::columnTitles() const
{
    QStringList titles;
    for (const Column c : m_columns) {
        switch (c) {
        case Column::Spec:
            titles << tt(QStringLiteral("规格"));
            break;
        case Column::BatchCode:
            titles << tt(QStringLiteral("批号"));
            break;
        case Column::ProdDate:
            titles << tt(QStringLiteral("生产日期"));
            break;
        case Column::ExpDate:
            titles << tt(QStringLiteral("到期日期"));
            break;
        case Column::Price:
            titles << tt(QStringLiteral("成本价"));
            break;
        case Column::Stock:
            titles << tt(QStringLiteral("库存"));
            break;
        }
    }
    return titles;
}

QString BillSelectBatchForm::cellText(const BillGoodsItem &row, Column column) const
{
    switch (column) {
    case Column::Spec:
        return QStringLiteral("  ") + specName(row.nameMap);
    case Column::BatchCode:
        return row.batchCode;
    case Column::ProdDate:
        return row.prodDate;
    case Column::ExpDate:
        return row.expDate;
    case Column::Price:
        return roundToTotal(row.price, TotalOpts{.mask = m_maskCost});
    case Column::Stock:
        return roundToQty(row.stockQty);
    }
    return {};
}

QCoro::Task<void> BillSelectBatchForm::initList()
{
    co_await initBatchList();
}

QCoro::Task<void> BillSelectBatchForm::initBatchList()
{
    const Alive alive = m_life.watch();
    if (!m_goods || !m_sku || !m_bmAlive)
        co_return;
    // While a load runs the warehouse chosen meanwhile waits for it; the latest one is loaded then.
    if (!m_paging.start(true))
        co_return;
    const qint64 whseId = m_currWhseId;
    const QString whseName = m_currWhseName;
    {
        // The batches kept on the line may be another warehouse's: a failed request must leave
        // no batch of theirs to be listed as this warehouse's.
        BillEdit edit(m_bm);
        m_goods->stockBatchList.clear();
    }
    rebuildLines();
    co_await m_goods->fillStockBatchList(m_sku->skuIds, whseId);
    if (!alive)
        co_return;
    if (!m_bmAlive) {
        // The bill went with its form: nothing is left to pick for.
        m_paging.arrived();
        popDialog(this);
        co_return;
    }
    if (m_paging.arrived()) {
        const QDateTime now = TimeUtils::now();
        QList<BillGoodsItem> rows;
        for (const StockGoodsBatchData &batch : std::as_const(m_goods->stockBatchList))
            rows << addBatchItem(batch, *m_sku, m_goods->expDays, whseId, whseName, m_format, now);
        m_rows = std::move(rows);
        m_highlighted = m_rows.isEmpty() ? std::nullopt : std::optional<int>(0);
        rebuildLines();
    }
    if (m_paging.takeReset())
        co_await initBatchList();
}

void BillSelectBatchForm::onWhseChanged(qint64 whseId, const QString &whseName)
{
    if (whseId == m_currWhseId)
        return;
    m_currWhseId = whseId;
    m_currWhseName = whseName;
    // The rows of the warehouse left go at once, so neither Enter nor a click can hand one back.
    m_rows.clear();
    m_highlighted.reset();
    rebuildLines();
    initBatchList();
}

void BillSelectBatchForm::rebuildLines()
{
    for (QWidget *line : std::as_const(m_lines)) {
        m_lineLayout->removeWidget(line);
        line->hide();
        line->deleteLater();
    }
    m_lines.clear();
    const BatchTableStyle style = BatchTableStyle::of(currentTheme());
    for (int i = 0; i < m_rows.size(); ++i) {
        const BillGoodsItem &row = m_rows[i];
        QStringList texts;
        for (const Column c : std::as_const(m_columns))
            texts << cellText(row, c);
        auto *line = new BatchLine(texts, style, false);
        line->setObjectName(QStringLiteral("batchLine"));
        if (row.expired) {
            const int at = int(m_columns.indexOf(Column::ExpDate));
            if (at >= 0)
                BatchLine::setCellColor(line->cells()[at], style.expired);
        }
        line->setHighlighted(m_highlighted == i);
        line->onHover = [this, i] { highlight(i); };
        // After the click's event: choosing closes the dialog and this line with it.
        line->onClick = [this, i] {
            QMetaObject::invokeMethod(this, [this, i] { choose(i); }, Qt::QueuedConnection);
        };
        m_lineLayout->insertWidget(i, line);
        m_lines << line;
    }
    // "No batch" is the answer of a finished load, not what shows while one runs.
    m_body->setCurrentIndex(m_rows.isEmpty() && !m_paging.loading ? 1 : 0);
}

void BillSelectBatchForm::highlight(std::optional<int> row)
{
    if (row && (*row < 0 || *row >= m_rows.size()))
        return;
    m_highlighted = row;
    for (int i = 0; i < m_lines.size(); ++i)
        static_cast<BatchLine *>(m_lines[i])->setHighlighted(m_highlighted == i);
    if (m_highlighted)
        m_scroll->scrollArea()->ensureWidgetVisible(m_lines[*m_highlighted], 0, 0);
}

void BillSelectBatchForm::choose(std::optional<int> row)
{
    if (row && *row >= 0 && *row < m_rows.size())
        popDialog(this, QVariant::fromValue(m_rows[*row]));
    else
        popDialog(this);
}

KeyEventResult BillSelectBatchForm::onKey(QKeyEvent *event)
{
    // Acts on presses (and their repeats); every key goes on to the dialog around.
    if (event->type() != QEvent::KeyPress)
        return KeyEventResult::Ignored;
    switch (event->key()) {
    case Qt::Key_Down:
        if (m_highlighted && *m_highlighted + 1 < m_rows.size())
            highlight(*m_highlighted + 1);
        break;
    case Qt::Key_Up:
        if (m_highlighted && *m_highlighted > 0)
            highlight(*m_highlighted - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(m_highlighted);
        break;
    case Qt::Key_Escape:
        popDialog(this);
        break;
    default:
        break;
    }
    return KeyEventResult::Ignored;
}
