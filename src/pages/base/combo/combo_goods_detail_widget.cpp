/*
 * Shows a combo's member lines and changes them directly in the list it was handed. Each change
 * takes the same path: a handler alters the list, then the whole content is thrown away and built
 * again from it, so the buttons can carry plain line indexes. Deleting and adding are coroutines
 * that are started and not awaited; each keeps a QPointer to the widget and tests it after its
 * wait, because the widget may be gone by then. Totals and headings are worked out while building
 * and treat neighbouring lines with the same id as one goods.
 */
#include "pages/base/combo/combo_goods_detail_widget.h"

#include "pages/base/combo/combo_goods_select_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/screen/screen_state.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/layout/layout_builder.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

constexpr int kDeleteGlyph = 59123;
constexpr int kClearGlyph = 0xE700;
constexpr int kQtyWidth = 60;
constexpr int kRowGap = 6;
// Encloses the parts of the totals text that get the bold primary style; the translated text must
// keep the same marks.
const QString kMarker = QStringLiteral("┋");

} // namespace

// The content is built here already, so the list must be valid at this point. A caller that
// changes the list later has to call redraw() itself.
ComboGoodsDetailWidget::ComboGoodsDetailWidget(QList<ComboGoodsDetailData> *lines, QWidget *parent)
    : QWidget(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("ComboGoodsDetailWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    redraw();
}

int ComboGoodsDetailWidget::goodsCount(const QList<ComboGoodsDetailData> &lines)
{
    int count = 0;
    // Testing i == 0 first keeps lines[i - 1] in range. Ids 5, 5, 7, 5 give 3.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (i == 0 || lines[i].id.get() != lines[i - 1].id.get())
            ++count;
    return count;
}

double ComboGoodsDetailWidget::qtyTotal(const QList<ComboGoodsDetailData> &lines)
{
    double total = 0;
    // Two of a package at rate 12 and three at rate 1 give 2 * 12 + 3 * 1 = 27.
    for (const ComboGoodsDetailData &line : lines)
        total += line.qty * line.unitRate;
    return total;
}

QString ComboGoodsDetailWidget::skuText(const QString &spec, const QString &color, const QString &size,
                                        double unitRate)
{
    QString text = spec;
    if (!color.isEmpty())
        text += QLatin1Char('/') + color;
    if (!size.isEmpty())
        text += QLatin1Char('/') + size;
    // The blank is added whatever the rate: package "Box" in "red" without a size gives "Box/red "
    // at rate 1 and "Box/red (12:1)" at rate 12.
    text += QLatin1Char(' ');
    if (unitRate != 1)
        text += QLatin1Char('(') + numToStr(unitRate) + QStringLiteral(":1)");
    return text;
}

GoodsListData ComboGoodsDetailWidget::goodsRecord(const ComboGoodsDetailData &line)
{
    Result<GoodsListData> read = GoodsListData::fromJson(line.toJson());
    if (read)
        return *read;
    // Every member-line key is one of the goods record's; the copy by hand is the fallback.
    GoodsListData g;
    // A field added to the member line needs copying here too, and again in applySelection, which
    // goes the opposite way.
    g.id = line.id.get();
    g.code = line.code;
    g.name = line.name;
    g.qty = line.qty;
    g.unitRate = line.unitRate;
    g.type = line.type;
    g.specId = line.specId;
    g.specName = line.specName;
    g.colorId = line.colorId;
    g.colorName = line.colorName;
    g.sizeId = line.sizeId;
    g.sizeName = line.sizeName;
    return g;
}

void ComboGoodsDetailWidget::applySelection(QList<ComboGoodsDetailData> &lines, const QList<GoodsListData> &picked)
{
    QSet<qint64> goods;
    for (const GoodsListData &g : picked)
        goods.insert(g.id.get());
    // Removal goes by goods id, not by SKU. With lines A1, A2, B1 and the answer A1, C1, both A
    // lines go, B1 stays, and the result is B1, A1, C1. An empty answer changes nothing.
    lines.removeIf([&goods](const ComboGoodsDetailData &l) { return goods.contains(l.id.get()); });
    for (const GoodsListData &g : picked) {
        ComboGoodsDetailData line;
        line.id = g.id.get();
        line.name = g.name;
        line.code = g.code;
        line.qty = g.qty;
        line.specId = g.specId;
        line.specName = g.specName;
        line.colorId = g.colorId;
        line.colorName = g.colorName;
        line.sizeId = g.sizeId;
        line.sizeName = g.sizeName;
        // A line without its rate would lose its package's text and count as one base unit.
        line.unitRate = g.unitRate;
        line.type = g.type;
        lines.append(line);
    }
}

void ComboGoodsDetailWidget::redraw()
{
    // A focused quantity goes with the old lines: the screen takes the focus, so that its keys
    // (Alt+S, Esc) still reach it.
    const bool hadFocus = m_content && m_content->isAncestorOf(QApplication::focusWidget());
    // The redraw can be started by a button or editor inside the old content, so that content is
    // only hidden now and deleted once control is back in the event loop. Deleting it at once
    // would destroy the sender in the middle of its own handler.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = buildContent();
    m_layout->addWidget(m_content);
    if (hadFocus)
        focusScreen();
}

void ComboGoodsDetailWidget::focusScreen()
{
    // The nearest enclosing screen wins; without one the focus stays where it is.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<ScreenState *>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

QWidget *ComboGoodsDetailWidget::buildContent()
{
    const PageStyle &st = currentTheme().page;
    const QPointer<ComboGoodsDetailWidget> self(this);
    // The reference serves only while building. The handlers below capture indexes and ids by
    // value and go through self to reach the list.
    const QList<ComboGoodsDetailData> &lines = *m_lines;

    QList<QWidget *> detail;
    detail << plainLabel(tt(QStringLiteral("套件明细")), 14.2, st.text);
    SuperRichText::Options o;
    o.style.size = 13.6;
    auto *totals = new SuperRichText(
        {MarkerText(kMarker, RichTextStyle{13.6, 700, currentTheme().primary})},
        ttArgs(QStringLiteral("已选择 ┋%s┋ 款货品，数量：┋%s┋"),
               {QString::number(goodsCount(lines)), roundToQty(qtyTotal(lines))}),
        o);
    totals->setObjectName(QStringLiteral("comboTotals"));

    ExButton::Params add;
    add.text = tt(QStringLiteral("添加"));
    add.style = TST::normalPrimaryBold();
    add.padding = QMargins(12, 4, 12, 4);
    add.borderColor = currentTheme().primary;
    // Dropping the returned task does not stop it: a QCoro task starts at once and runs on by
    // itself.
    add.onPressed = [self] {
        if (self)
            self->addMembers(); // not awaited
    };
    auto *addButton = new ExButton(std::move(add));
    addButton->setObjectName(QStringLiteral("comboAdd"));
    QWidget *clear = secondaryGlyphButton(
        kClearGlyph, 18, QStringLiteral("comboClear"),
        [self] {
            if (self)
                self->clearLines(); // not awaited
        });
    detail << Row{Spacing{kRowGap}, clear, flex(1, totals), addButton}.emerge();

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ComboGoodsDetailData &line = lines[i];
        const qint64 goodsId = line.id.get();
        // A heading opens each run, so a goods whose lines are apart gets several headings. Its
        // delete button passes the goods id and therefore removes the lines of all those runs.
        if (i == 0 || goodsId != lines[i - 1].id.get()) {
            auto *heading = plainLabel(line.code + line.name, 14.2, st.text, QFont::Bold);
            heading->setObjectName(QStringLiteral("comboGoods"));
            QWidget *remove = secondaryGlyphButton(
                kDeleteGlyph, 18, QStringLiteral("comboDeleteGoods"),
                [self, goodsId] {
                    if (self)
                        self->removeGoods(goodsId); // not awaited
                });
            detail << Row{Spacing{kRowGap}, remove, flex(1, heading)}.emerge();
        }
        QtyEditor::Params qp;
        qp.qty = line.qty;
        qp.text = tt(QStringLiteral("数量"));
        qp.textWidth = kQtyWidth;
        // The quantity is read from the list at the time of the press, and the index is tested
        // first because the list may have become shorter.
        qp.onAdd = [self, i] {
            if (self && i < self->m_lines->size())
                self->setQty(i, (*self->m_lines)[i].qty + 1);
        };
        // There is no lower limit here: 1 becomes 0 and then -1. The page that owns the list
        // refuses such quantities when saving.
        qp.onMinus = [self, i] {
            if (self && i < self->m_lines->size())
                self->setQty(i, (*self->m_lines)[i].qty - 1);
        };
        qp.onInput = [self, i](const QString &text) {
            if (self)
                self->setQty(i, strToDouble(text));
        };
        auto *qty = new QtyEditor(std::move(qp));
        qty->setObjectName(QStringLiteral("comboQty"));
        auto *sku = plainLabel(skuText(line.specName, line.colorName, line.sizeName, line.unitRate), 13.6, st.text);
        sku->setObjectName(QStringLiteral("comboSku"));
        QWidget *remove = secondaryGlyphButton(
            kDeleteGlyph, 18, QStringLiteral("comboDeleteLine"),
            [self, i] {
                if (self)
                    self->removeLine(i); // not awaited
            });
        detail << Row{Spacing{kRowGap}, remove, flex(1, sku), qty}.emerge();
    }
    return FieldCard::column(detail);
}

// Takes the new quantity itself, not a difference. The redraw that follows also brings the totals
// up to date and replaces the editor that called.
void ComboGoodsDetailWidget::setQty(qsizetype line, double qty)
{
    if (line >= m_lines->size())
        return;
    (*m_lines)[line].qty = qty;
    redraw();
}

QCoro::Task<void> ComboGoodsDetailWidget::clearLines()
{
    const QPointer<ComboGoodsDetailWidget> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认清空所有明细吗？")));
    // self comes first: after the wait no member may be touched until it is known that the widget
    // still exists.
    if (!self || !yes)
        co_return;
    m_lines->clear();
    redraw();
}

QCoro::Task<void> ComboGoodsDetailWidget::removeGoods(qint64 goodsId)
{
    const QPointer<ComboGoodsDetailWidget> self(this);
    QString name;
    // The name for the question comes from the first line of this goods; it stays empty if there
    // is none.
    for (const ComboGoodsDetailData &line : *m_lines)
        if (line.id.get() == goodsId) {
            name = line.name;
            break;
        }
    const bool yes = co_await uiConfirm(ttArgs(QStringLiteral("确认删除%s吗？"), {name}));
    if (!self || !yes)
        co_return;
    // Matching by id keeps this right even if lines were moved or removed while the question was
    // open.
    m_lines->removeIf([goodsId](const ComboGoodsDetailData &l) { return l.id.get() == goodsId; });
    redraw();
}

QCoro::Task<void> ComboGoodsDetailWidget::removeLine(qsizetype line)
{
    if (line >= m_lines->size())
        co_return;
    const QPointer<ComboGoodsDetailWidget> self(this);
    // The line is found again after the question: the list may have changed meanwhile.
    const ComboGoodsDetailData asked = (*m_lines)[line];
    const bool yes = co_await uiConfirm(ttArgs(QStringLiteral("确认删除【%s】吗？"), {asked.specName}));
    if (!self || !yes)
        co_return;
    // The search compares whole records. A line that no longer equals the copy is left alone, and
    // of several equal lines the first one goes.
    const qsizetype at = m_lines->indexOf(asked);
    if (at < 0)
        co_return;
    m_lines->removeAt(at);
    redraw();
}

QCoro::Task<void> ComboGoodsDetailWidget::addMembers()
{
    // Keeps a second press from opening another selector while one is open.
    if (m_picking)
        co_return;
    const QPointer<ComboGoodsDetailWidget> self(this);
    takeFocusAway();
    QList<GoodsListData> start;
    for (const ComboGoodsDetailData &line : *m_lines)
        start << goodsRecord(line);
    m_picking = true;
    const std::optional<QList<GoodsListData>> picked = co_await ComboGoodsSelectPage::select(std::move(start));
    // The flag is a member, so it can be reset only after this test; it is reset before the answer
    // is looked at, so that a cancelled selection does not block the next one.
    if (!self)
        co_return;
    m_picking = false;
    // Back from the selector, the editor's keys (Alt+S, Esc) work again.
    focusScreen();
    if (!picked)
        co_return;
    applySelection(*m_lines, *picked);
    redraw();
}
