/*
 * Shows one colour of a goods line as a foldable block: a head with stock and an editor for the
 * whole colour, and under it a row with an editor per size. It works on the caller's colour, goods
 * and bill in place, so these must outlive the widget. Edits of either kind end in updateSizeQty,
 * which changes the SKU line and copies the result back into the size and the colour's sum.
 * Drawing is separate: redraw compares the data with what is shown and replaces only what differs,
 * so it has to follow a change made to the data.
 */
#include "pages/bill/cart/size_list_widget.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/goods_sku.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kFoldedGlyph = 59148;    // chevron right
constexpr int kUnfoldedGlyph = 0xE782; // expand more

// The sizes and colours of a colour block, from the theme in force.
struct SizeListLook
{
    QColor text;
    QColor grey = QColor::fromRgba(0xFF999999);
    QColor warn = QColor::fromRgba(0xFFFF9800);
    QColor loss = QColor::fromRgba(0xFF4CAF50);
    QColor divider;
    qreal headSize = 13.5;
    qreal nameSize = 14;
    qreal smallSize = 12;
    qreal qtySize = 14.2;
    int padding = 12;
    int sizeIndent = 36;
    int editorWidth = 140;
    int editorHeight = 40;
    int diffWidth = 90;

    static SizeListLook current()
    {
        const auto &theme = currentTheme();
        SizeListLook look;
        look.text = theme.components.textColor;
        look.divider = theme.general.divider;
        return look;
    }
};

bool inTypes(qint64 type, std::initializer_list<qint64> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The bills whose goods leave the stock: there a quantity above the stock is marked.
bool takesStockOut(qint64 billType)
{
    return inTypes(billType, {4, 2, 9, 7, 6});
}

} // namespace

// The size rows are not built here but at the first unfolding, which keeps a page of many folded
// colours light. The id and name maps are shared with the caller and get pointed at whichever size
// is edited.
SizeListWidget::SizeListWidget(VColorItem &color, SkuKey &idMap, SkuNames &nameMap, CartGoods &goods,
                               QList<VColorItem> &colors, BM &bm, int listHeight, QWidget *parent)
    : QWidget(parent), m_color(color), m_idMap(idMap), m_nameMap(nameMap), m_goods(goods), m_colors(colors), m_bm(bm),
      m_listHeight(listHeight)
{
    setObjectName(QStringLiteral("sizeList%1").arg(m_color.id));
    const SizeListLook look = SizeListLook::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *headRow = new QHBoxLayout;
    headRow->setContentsMargins(look.padding, 4, look.padding, 4);
    headRow->setSpacing(6);
    SuperRichText::Options o;
    o.style = RichTextStyle{look.headSize, QFont::Normal, look.text};
    m_headText = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{{}, QFont::Bold, {}})}, QString(), o);
    m_headText->setObjectName(QStringLiteral("sizeListHeadText"));
    ExIconButton::Params hp;
    hp.icon = kFoldedGlyph;
    hp.iconSize = 20;
    hp.text = m_headText;
    hp.infoStyle = ButtonInfoStyle::RIT;
    hp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    hp.padding = QMargins(0, 2, 2, 2);
    hp.tooltip = tt(QStringLiteral("小提示：点下箭头可展开，长按全开"));
    hp.onPressed = [this] { toggle(); };
    hp.onLongPress = [this] { toggleAll(); };
    m_head = new ExIconButton(hp);
    m_head->setObjectName(QStringLiteral("sizeListHead"));
    headRow->addWidget(m_head, 1);
    m_editorBox = new QWidget;
    // Fixed boxes keep the relayout after a change of a quantity inside them.
    m_editorBox->setFixedSize(look.editorWidth, look.editorHeight);
    auto *editorRow = new QHBoxLayout(m_editorBox);
    editorRow->setContentsMargins(0, 0, 0, 0);
    headRow->addWidget(m_editorBox, 0, Qt::AlignVCenter);
    column->addLayout(headRow);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("sizeListBody"));
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    m_rowsBox = new QWidget;
    m_rowsBox->setObjectName(QStringLiteral("sizeRows"));
    auto *rows = new QVBoxLayout(m_rowsBox);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Top alignment and the stretch below keep the rows in place at their own height while the
    // body's height changes around them.
    bodyColumn->addWidget(m_rowsBox, 0, Qt::AlignTop);
    bodyColumn->addStretch(1);
    m_body->setFixedHeight(kFoldedHeight);
    m_rowsBox->hide();
    column->addWidget(m_body);

    // The editor comes first because redraw goes through redrawHead, which reads the parameters of
    // an existing editor.
    rebuildColorEditor();
    redraw();
}

bool SizeListWidget::stockTake() const
{
    return m_bm.typeId == 10;
}

bool SizeListWidget::exchangeIn() const
{
    return m_goods.cartState == 2;
}

// Goods without a state colour of their own get the theme's text colour.
QColor SizeListWidget::stateColor() const
{
    const std::optional<quint32> state = m_goods.stateColor();
    return state ? QColor::fromRgba(*state) : SizeListLook::current().text;
}

// Besides an index out of range, a block that was never unfolded also answers null, as its rows do
// not exist yet.
QtyEditor *SizeListWidget::sizeEditor(int sizeIndex) const
{
    return sizeIndex >= 0 && sizeIndex < m_rows.size() ? m_rows.at(sizeIndex).editor : nullptr;
}

QWidget *SizeListWidget::sizeRow(int sizeIndex) const
{
    return sizeIndex >= 0 && sizeIndex < m_rows.size() ? m_rows.at(sizeIndex).row : nullptr;
}

void SizeListWidget::redraw()
{
    redrawHead();
    // The first draw takes its height at once, and so does a hidden block; only a later change on
    // a visible block is animated.
    if (!m_shownExpanded || *m_shownExpanded != m_color.expanded)
        fold(m_shownExpanded.has_value() && isVisible());
    // Folded sizes are drawn again when they unfold.
    if (m_color.expanded || m_fold) {
        // While a fold is still closing, its rows can be seen and are kept up to date as well.
        for (int i = 0; i < m_rows.size(); ++i)
            redrawRow(i);
    }
}

void SizeListWidget::redrawHead()
{
    const QColor state = stateColor();
    const int glyph = m_color.expanded ? kUnfoldedGlyph : kFoldedGlyph;
    // Icon, colour, text and quantity are each compared first, so a redraw without changes leaves
    // the head's widgets untouched.
    if (m_head->params().icon != glyph)
        m_head->setIcon(glyph);
    if (m_head->params().iconColor != state)
        m_head->setIconColor(state);
    QString text = QStringLiteral("┋") + m_color.name + QStringLiteral("┋\n") + tt(QStringLiteral("库存")) +
                   tt(QStringLiteral("：")) + roundToQty(m_color.stock);
    // A colour's count of 0 reads "--" here, whether its sizes were counted as 0 or not at all;
    // the size rows tell the two apart.
    if (stockTake()) {
        text += QStringLiteral("\n") + tt(QStringLiteral("实盘")) + tt(QStringLiteral("：")) +
                (m_color.qty == 0 ? QStringLiteral("--") : roundToQty(m_color.qty));
    }
    if (text != m_headText->text())
        m_headText->setText(text);
    // The text colour is given to the editor when it is made, so a new state colour needs a new
    // editor, while a new quantity can be set on the old one.
    if (state != m_editorColor)
        rebuildColorEditor();
    else if (m_colorEditor->params().qty != std::optional<double>(m_color.qty))
        m_colorEditor->setQty(m_color.qty);
}

void SizeListWidget::rebuildColorEditor()
{
    const SizeListLook look = SizeListLook::current();
    m_editorColor = stateColor();
    QtyEditor::Params p;
    p.qty = m_color.qty;
    p.text = tt(QStringLiteral("录入"));
    p.style = TextStyle{look.qtySize, QFont::Bold, m_editorColor};
    // Plus goes through addColor, which may only unfold the block; minus takes 1 off each size
    // even while the block is folded.
    p.onAdd = [this] { addColor(); };
    p.onMinus = [this] { updateColorQty(-1); };
    // The typed value comes after a dialog, which may outlive the page.
    p.onInput = [self = QPointer<SizeListWidget>(this)](const QString &text) {
        if (self)
            self->inputColor(text);
    };
    if (m_colorEditor)
        retireLayoutWidget(m_editorBox->layout(), m_colorEditor);
    m_colorEditor = new QtyEditor(p);
    m_colorEditor->setObjectName(QStringLiteral("colorQty"));
    m_editorBox->layout()->addWidget(m_colorEditor);
    // A widget added to the layout of a visible parent is otherwise shown only once pending events
    // run, which would leave a gap for a moment.
    m_colorEditor->show();
}

// Runs from fold while there are no rows. Each row belongs to the size at the same index, and the
// editors' handlers keep that index, so the sizes must not be reordered or cut once the rows
// exist. Stock, difference and editor are left blank here for redrawRow to fill.
void SizeListWidget::buildRows()
{
    const SizeListLook look = SizeListLook::current();
    auto *rows = static_cast<QVBoxLayout *>(m_rowsBox->layout());
    for (int i = 0; i < m_color.sizes.size(); ++i) {
        const GoodsSizeItem &size = m_color.sizes.at(i);
        SizeRow r;
        r.row = new QWidget;
        r.row->setObjectName(QStringLiteral("sizeRow%1").arg(i));
        r.row->setFixedHeight(kRowHeight);
        auto *line = new QHBoxLayout(r.row);
        line->setContentsMargins(look.sizeIndent, 0, look.padding, 0);
        line->setSpacing(6);
        auto *left = new QVBoxLayout;
        left->setSpacing(1);
        QLabel *name = plainLabel(size.name, look.nameSize, look.text, QFont::Bold);
        name->setObjectName(QStringLiteral("sizeName"));
        left->addStretch(1);
        left->addWidget(name);
        r.stock = plainLabel(QString(), look.smallSize, look.grey);
        r.stock->setObjectName(QStringLiteral("sizeStock"));
        left->addWidget(r.stock);
        left->addStretch(1);
        line->addLayout(left, 1);
        // The difference column exists only on a stock take; elsewhere redrawRow finds no label
        // and skips it.
        if (stockTake()) {
            SuperRichText::Options o;
            o.style = RichTextStyle{look.smallSize, QFont::Normal, look.text};
            o.textAlign = Qt::AlignCenter;
            r.diff = new SuperRichText({}, QString(), o);
            r.diff->setObjectName(QStringLiteral("sizeDiff"));
            auto *diffBox = new QWidget;
            // The fixed box holds the column's place while the difference is empty, so the editors
            // stay in line across the rows.
            diffBox->setFixedSize(look.diffWidth, look.editorHeight);
            auto *diffLine = new QHBoxLayout(diffBox);
            diffLine->setContentsMargins(0, 0, 0, 0);
            diffLine->addWidget(r.diff, 1, Qt::AlignVCenter);
            line->addWidget(diffBox, 0, Qt::AlignVCenter);
        }
        r.editorBox = new QWidget;
        r.editorBox->setFixedSize(look.editorWidth, look.editorHeight);
        auto *editorRow = new QHBoxLayout(r.editorBox);
        editorRow->setContentsMargins(0, 0, 0, 0);
        line->addWidget(r.editorBox, 0, Qt::AlignVCenter);
        rows->addWidget(r.row);
        m_rows.append(r);
    }
}

void SizeListWidget::rebuildSizeEditor(int sizeIndex, bool showZero, bool overStock)
{
    const SizeListLook look = SizeListLook::current();
    SizeRow &r = m_rows[sizeIndex];
    // Both flags are fixed into the editor at its making; they are noted so that redrawRow can
    // tell when the editor no longer fits.
    r.showZero = showZero;
    r.overStock = overStock;
    QtyEditor::Params p;
    // A size without a value passes an empty quantity on, which is not the same as 0.
    p.qty = m_color.sizes.at(sizeIndex).qty;
    p.text = tt(QStringLiteral("输入"));
    p.showZero = showZero;
    if (overStock)
        p.style = TextStyle{look.qtySize, QFont::Bold, look.warn};
    p.onAdd = [this, sizeIndex] { updateSizeQty(sizeIndex, 1); };
    p.onMinus = [this, sizeIndex] { updateSizeQty(sizeIndex, -1); };
    p.onInput = [self = QPointer<SizeListWidget>(this), sizeIndex](const QString &text) {
        if (self)
            self->inputSize(sizeIndex, text);
    };
    if (r.editor)
        retireLayoutWidget(r.editorBox->layout(), r.editor);
    r.editor = new QtyEditor(p);
    r.editor->setObjectName(QStringLiteral("sizeQty"));
    r.editorBox->layout()->addWidget(r.editor);
    r.editor->show();
}

void SizeListWidget::redrawRow(int sizeIndex)
{
    const SizeListLook look = SizeListLook::current();
    const GoodsSizeItem &size = m_color.sizes.at(sizeIndex);
    SizeRow &r = m_rows[sizeIndex];
    // Only going above the stock counts: with 5 in stock, 5 is plain and 6 is marked.
    const bool overStock = takesStockOut(m_bm.typeId) && size.qty.value_or(0) > size.stock;
    if (r.shownStock != size.stock) {
        r.stock->setText(tt(QStringLiteral("库存")) + tt(QStringLiteral("：")) + roundToQty(size.stock));
        r.shownStock = size.stock;
    }
    if (r.diff) {
        const double diff = size.diffQty.value_or(0);
        QString text;
        // A difference of 3 becomes "盈：┋+3┋". The plus is added here for a gain, a loss gets no
        // extra sign, and 0 leaves the text empty.
        if (diff != 0) {
            const QString sign = diff > 0 ? QStringLiteral("+") : QString();
            text = tt(diff > 0 ? QStringLiteral("盈") : QStringLiteral("亏")) + tt(QStringLiteral("：")) +
                   QStringLiteral("┋") + sign + roundToQty(diff) + QStringLiteral("┋");
        }
        // The marker's colour is set when the label is made, so a new text needs a new label.
        // Comparing texts is enough, since the colour depends on gain or loss and the text names
        // which it is.
        if (text != r.diff->text()) {
            SuperRichText::Options o;
            o.style = RichTextStyle{look.smallSize, QFont::Normal, look.text};
            o.textAlign = Qt::AlignCenter;
            auto *shown = new SuperRichText(
                {MarkerText(QStringLiteral("┋"), RichTextStyle{{}, QFont::Bold, diff > 0 ? look.warn : look.loss})},
                text, o);
            shown->setObjectName(QStringLiteral("sizeDiff"));
            // The layout hands back the old widget's item, which is ours to delete.
            delete r.diff->parentWidget()->layout()->replaceWidget(r.diff, shown);
            r.diff->hide();
            r.diff->deleteLater();
            r.diff = shown;
            // Shown at once, so that what the change drew is there on the next paint.
            shown->show();
        }
    }
    // On a stock take a counted 0 shows as "0", an uncounted size as the hint.
    const bool showZero = stockTake() && size.qty.has_value();
    // This has to come before the editor is rebuilt: rebuildSizeEditor stores the new overStock,
    // after which the change could no longer be seen and the stock text would keep its old colour.
    if (!r.editor || overStock != r.overStock) {
        QPalette pal = r.stock->palette();
        pal.setColor(QPalette::WindowText, overStock ? look.warn : look.grey);
        r.stock->setPalette(pal);
    }
    if (!r.editor || showZero != r.showZero || overStock != r.overStock)
        rebuildSizeEditor(sizeIndex, showZero, overStock);
    else if (r.editor->params().qty != size.qty)
        r.editor->setQty(size.qty);
}

void SizeListWidget::fold(bool animate)
{
    // Noted before anything else, so that the next redraw does not start the same fold again.
    m_shownExpanded = m_color.expanded;
    if (m_color.expanded && m_rows.isEmpty())
        buildRows();
    // Changes made while the block was folded were not drawn, so the rows are brought up to date
    // before they come into view.
    if (m_color.expanded) {
        m_rowsBox->show();
        for (int i = 0; i < m_rows.size(); ++i)
            redrawRow(i);
    }
    const int target = m_color.expanded ? m_listHeight : kFoldedHeight;
    // A fold turned round halfway drops the running animation, and the new one starts from the
    // height reached, without a jump.
    if (m_fold) {
        m_fold->stop();
        m_fold->deleteLater();
        m_fold = nullptr;
    }
    // The rows are hidden only after the body has closed, so they stay visible as it shrinks. The
    // state is read when this runs, not when it is made.
    const auto finish = [this] {
        if (!m_color.expanded)
            m_rowsBox->hide();
    };
    // With the body already at its target height there is nothing to animate, and the end state is
    // set directly.
    if (!animate || m_body->height() == target) {
        m_body->setFixedHeight(target);
        finish();
        return;
    }
    m_fold = new QVariantAnimation(this);
    m_fold->setDuration(kFoldMs);
    m_fold->setStartValue(m_body->height());
    m_fold->setEndValue(target);
    m_fold->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_fold, &QVariantAnimation::valueChanged, m_body,
            [this](const QVariant &value) { m_body->setFixedHeight(value.toInt()); });
    QVariantAnimation *running = m_fold;
    connect(m_fold, &QVariantAnimation::finished, this, [this, running, finish] {
        // Only the animation still held in m_fold may end the fold; one that was replaced must not
        // clear its successor or hide the rows.
        if (m_fold != running)
            return;
        m_fold = nullptr;
        running->deleteLater();
        finish();
    });
    m_fold->start();
}

void SizeListWidget::toggle()
{
    m_color.expanded = !m_color.expanded;
    foldChanged();
}

// With a handler set, the block does not draw itself: whoever set it has to call redraw, or the
// new state stays unseen.
void SizeListWidget::foldChanged()
{
    if (m_onFold)
        m_onFold();
    else
        redraw();
}

void SizeListWidget::toggleAll()
{
    // The new state is the opposite of this block's and holds for all, so mixed blocks end up
    // alike: if this one is folded and two others are open, all three are open afterwards. It is
    // read before the loop, which may change this very colour.
    const bool expand = !m_color.expanded;
    for (VColorItem &c : m_colors)
        c.expanded = expand;
    // Told as a change of the line, so that the page draws every block again.
    const BillEdit edit(&m_bm);
}

// On a folded block the first plus only unfolds it, and no quantity changes. From then on each
// plus adds 1 to each size.
void SizeListWidget::addColor()
{
    if (!m_color.expanded) {
        m_color.expanded = true;
        foldChanged();
        return;
    }
    updateColorQty(1);
}

void SizeListWidget::inputColor(const QString &text)
{
    // The typed value is a quantity per size: sizes holding the colour's average end at it. An
    // exchange-in line holds its quantities below zero, and what is typed there is their size.
    const double hands = exchangeIn() ? std::abs(m_color.hands) : m_color.hands;
    // The input is passed on as a difference. With an average of 3, typing 5 gives +2, so sizes of
    // 3 and 4 become 5 and 6. On an exchange-in line an average of -3 counts as 3, and the same +2
    // takes a size from -3 to -5.
    updateColorQty(strToDouble(text) - hands);
}

void SizeListWidget::inputSize(int sizeIndex, const QString &text)
{
    // The index comes from a dialog that may end late, so it is checked again before the size is
    // read.
    if (sizeIndex < 0 || sizeIndex >= m_color.sizes.size())
        return;
    const double current = m_color.sizes.at(sizeIndex).qty.value_or(0);
    // The typed value replaces the size's quantity by way of a difference: from 3, typing 5 passes
    // +2. On an exchange-in line at -3, typing 0 passes -3, which brings the quantity back to 0.
    updateSizeQty(sizeIndex, strToDouble(text) - (exchangeIn() ? std::abs(current) : current));
}

// Every quantity change ends here. The SKU line of this colour and size is found or added, the
// change is applied whole or refused whole, and the outcome goes back into the size, the colour's
// sum and the goods' total. A positive delta always means more units, also where they are stored
// below zero.
void SizeListWidget::updateSizeQty(int sizeIndex, double delta)
{
    if (sizeIndex < 0 || sizeIndex >= m_color.sizes.size())
        return;
    const BillEdit edit(&m_bm);
    GoodsSizeItem &size = m_color.sizes[sizeIndex];
    // The shared maps are pointed at this colour and size and stay so afterwards. The variant
    // under key 0 is not touched, so it must already be chosen.
    sku_level::setId(m_idMap, 2, m_color.id);
    sku_level::setName(m_nameMap, 2, m_color.name);
    sku_level::setId(m_idMap, 1, size.id);
    sku_level::setName(m_nameMap, 1, size.name);
    SkuKey key = m_idMap;
    // As findAddSku does, knowing whether the line was there before.
    GoodsSku *sku = m_goods.findSku(key);
    const bool existed = sku != nullptr;
    if (!sku)
        sku = m_goods.addSku(key, m_nameMap);
    // Done on each change, so a SKU line that was there before loses its price too.
    if (m_goods.cartState == 1)
        sku->cartPrice = 0;
    // Exchange-in quantities are stored below zero: "+" takes one more unit in.
    const double next = sku->cartState == 2 ? sku->qty - delta : sku->qty + delta;
    // A quantity may reach 0 but not cross it, and it is not cut to fit: 2 with a delta of -3
    // would be -1, so it stays 2. In cart state 2 the signs are turned: -2 with +1 becomes -3,
    // while -3 would give 1 and is refused.
    const bool applied = sku->cartState == 2 ? next <= 0 : next >= 0;
    if (applied)
        sku->setQty(next);
    if (!applied && !existed) {
        // A refused change leaves a size without a SKU line as it was; a stock take would
        // otherwise count it as 0 and write off its whole stock.
        m_goods.removeSku(sku);
        size.qty.reset();
        size.diffQty.reset();
    } else {
        // A refused change to an existing line comes here too and copies its unchanged values
        // back. They are read before the line may be removed below.
        size.qty = sku->qty;
        size.diffQty = sku->diffQty;
        // Outside a stock take 0 means the size is not on the bill, so its SKU line goes and the
        // size becomes empty. On a stock take 0 is a count like any other and stays. deleteSkuMap
        // finds the line by m_idMap, which still points at this size.
        if (sku->qty == 0 && !stockTake()) {
            // A SKU line added for nothing goes without taking the goods line out of the bill.
            if (existed)
                m_goods.deleteSkuMap(m_idMap);
            else
                m_goods.removeSku(sku);
            size.qty.reset();
            size.diffQty.reset();
        }
    }
    // The sum is made anew from all sizes rather than moved by delta, so refused and removed
    // quantities need no correction. Empty sizes count as 0.
    m_color.qty = 0;
    for (const GoodsSizeItem &s : m_color.sizes)
        m_color.qty += s.qty.value_or(0);
    m_goods.refreshTotal();
}

// Gives each size the same delta, and each accepts or refuses it alone. With sizes of 3 and 1, a
// delta of -2 leaves 1 and 1, as the second would fall below zero.
void SizeListWidget::updateColorQty(double delta)
{
    const BillEdit edit(&m_bm);
    sku_level::setId(m_idMap, 2, m_color.id);
    sku_level::setName(m_nameMap, 2, m_color.name);
    // Each updateSizeQty call sums the colour again; the 0 remains only for a colour without
    // sizes.
    m_color.qty = 0;
    for (int i = 0; i < m_color.sizes.size(); ++i)
        updateSizeQty(i, delta);
    // The average per size, rounded to no decimals, is what inputColor measures the next typed
    // value against. A colour without sizes keeps its old one, which also avoids a division by
    // zero.
    if (!m_color.sizes.isEmpty())
        m_color.hands = roundTo(m_color.qty / m_color.sizes.size(), 0);
    // Only bills of type 4 keep an average below zero; on the others it becomes 0, and the next
    // typed value counts from there.
    if (m_bm.typeId != 4 && m_color.hands < 0)
        m_color.hands = 0;
    m_goods.refreshTotal();
}
