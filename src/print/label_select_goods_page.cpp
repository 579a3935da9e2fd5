/*
 * Lists the labels to print as cards, one per goods, with a quantity editor on the card's head for
 * all lines of the goods and one on each line. The lines sit in a list shared with whoever opened
 * the page and are edited in place, so a change is visible there at once and saving merely answers
 * true. Each edit goes through changeGoods() or changeLine(), which alter the list and call
 * refreshGoodsCount(); that recounts the totals and has showQuantities() bring the editors into
 * line. The list is thus the one source of the numbers, and the editors only mirror it.
 */
#include "print/label_select_goods_page.h"

#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/list/group_list_view.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The same character stands in the summary strings of refreshGoodsCount() and around the goods
// code; change it in one place and the marked pieces no longer match.
const QString kMark = QStringLiteral("┋");
const QColor kSummaryGrey = QColor::fromRgba(0xFFA5A5A5);
const QColor kSummaryMark = QColor::fromRgba(0xFFFB7135);
constexpr qreal kTextSize = 14.2;
constexpr qreal kCardRadius = 9;
constexpr int kCardMargin = 10; // beside the cards, and above each group
// Leaves 70 - 2 × 10 = 50 for the photo. The lines use the same width as their left indent, so
// their text starts below the goods name.
constexpr int kPhotoBox = 70;   // the photo's column, its side padding included
constexpr int kPhotoPadding = 10;
constexpr int kQtyTextWidth = 80;
constexpr int kQtyButton = 30;

// One piece of a group's card: the card's colour behind the content, with the corners given.
class CardPiece : public QWidget
{
public:
    // The widget's own margins keep the content inside the painted area; margins of a layout set
    // on the piece are added to these.
    CardPiece(CornerRadii radius, int topMargin) : m_radius(radius), m_top(topMargin)
    {
        setContentsMargins(kCardMargin, topMargin, kCardMargin, 0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration d;
        d.color = currentTheme().page.card;
        d.radius = m_radius;
        // Insets the rectangle by the same margins as the constructor. A head's top margin shows
        // as the gap between cards, while lines have none and join into one card.
        paintBoxDecoration(p, QRectF(rect().adjusted(kCardMargin, m_top, -kCardMargin, 0)), d);
    }

private:
    CornerRadii m_radius;
    int m_top;
};

SuperRichText *summaryText(const QString &text)
{
    SuperRichText::Options o;
    o.style = RichTextStyle{kTextSize, QFont::Normal, kSummaryGrey};
    o.softWrap = false;
    return new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, QFont::Bold, kSummaryMark})}, text, o);
}

QtyEditor::Params qtyParams(double qty)
{
    QtyEditor::Params p;
    p.qty = qty;
    p.textWidth = kQtyTextWidth;
    // The icon's 24 and the padding of 3 on both sides make up the 30 of the button.
    p.iconSize = kQtyButton - 6;
    p.buttonPadding = QMargins();
    p.iconPadding = QMargins(3, 3, 3, 3);
    return p;
}

} // namespace

using GoodsLines = GroupListView<qsizetype, qint64>;

// Opening the page without arguments is allowed and gives an empty list, but a value of another
// type is an error, with no conversion tried. A result that succeeds has a non-null list.
Result<LabelSelectGoodsWidget::Args> LabelSelectGoodsWidget::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.isValid())
        return Args{std::make_shared<QList<LabelGoods>>()};
    if (arguments.metaType() != QMetaType::fromType<Args>())
        return makeError(QStringLiteral("the label goods picker takes the labels to print"));
    Args args = arguments.value<Args>();
    if (!args.goodsList)
        args.goodsList = std::make_shared<QList<LabelGoods>>();
    return args;
}

LabelSelectGoodsWidget::LabelSelectGoodsWidget(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("LabelSelectGoodsWidget"));
    // Args can also be made without fromVariant(), so the list is ensured here too; the other
    // methods dereference it unchecked. A list made here belongs to this page's copy of the
    // arguments, not to the caller's.
    if (!m_args.goodsList)
        m_args.goodsList = std::make_shared<QList<LabelGoods>>();
    m_counts = countsOf(*m_args.goodsList);
}

// Lines with quantity 0 count for neither number. Lines of 2 and 3 for goods 7 and one of 0 for
// goods 9 give 1 goods and 5 labels.
LabelSelectGoodsWidget::Counts LabelSelectGoodsWidget::countsOf(const QList<LabelGoods> &lines)
{
    Counts counts;
    QSet<qint64> goods;
    for (const LabelGoods &line : lines) {
        if (line.qty == 0)
            continue;
        counts.labelTotal += line.qty;
        goods.insert(line.id);
    }
    counts.goodsCount = int(goods.size());
    return counts;
}

// Empty parts are left out together with their slash: spec "A", colour "Red" and no size give
// "A/Red".
QString LabelSelectGoodsWidget::lineText(const LabelGoods &line)
{
    QString text = line.specName;
    if (!line.colorName.isEmpty())
        text += u'/' + line.colorName;
    if (!line.sizeName.isEmpty())
        text += u'/' + line.sizeName;
    return text;
}

QWidget *LabelSelectGoodsWidget::title()
{
    auto *t = new QLabel(tt(QStringLiteral("标签货品列表")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// Nothing is copied back here, as the edits are already in the shared list.
void LabelSelectGoodsWidget::onSaveInfo()
{
    Routes::inst().back(QVariant(true));
}

QWidget *LabelSelectGoodsWidget::buildBody()
{
    // A new body brings new editors, so those of an earlier one are forgotten. The line editors
    // get one empty slot per line, which lets the item builder store its editor by index in
    // whatever order the rows are built.
    m_headEditors.clear();
    m_headIds.clear();
    m_lineEditors.clear();
    // The builders below capture this pointer by value, so the list lives as long as they do.
    const std::shared_ptr<QList<LabelGoods>> list = m_args.goodsList;
    for (qsizetype i = 0; i < list->size(); ++i)
        m_lineEditors << nullptr;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *summary = new QHBoxLayout;
    summary->setContentsMargins(20, 10, 20, 10);
    // Both texts start empty and are filled by refreshGoodsCount() at the end.
    m_goodsText = summaryText(QString());
    m_goodsText->setObjectName(QStringLiteral("labelGoodsCount"));
    m_totalText = summaryText(QString());
    m_totalText->setObjectName(QStringLiteral("labelTotal"));
    summary->addWidget(m_goodsText);
    summary->addStretch(1);
    summary->addWidget(m_totalText);
    column->addLayout(summary);

    // The items are indexes, not copies of the lines: an edit has to reach the shared list, and
    // two lines that look alike must remain distinct.
    QList<qsizetype> items;
    for (qsizetype i = 0; i < list->size(); ++i)
        items << i;
    GoodsLines::Params p;
    p.items = items;
    p.shrinkWrap = true;
    p.padding = QMargins(0, 0, 0, kCardMargin);
    // The goods id is the group key. An index past the end, possible if the list has shrunk since,
    // gives key 0 instead of a read outside the list.
    p.groupBy = [list](const qsizetype &i) { return i < list->size() ? list->at(i).id : 0; };
    p.groupHeaderBuilder = [this, list](const qsizetype &i) -> QWidget * {
        if (i >= list->size())
            return nullptr;
        const LabelGoods &goods = list->at(i);
        const qint64 id = goods.id;
        auto *head = new CardPiece(CornerRadii::top(kCardRadius), kCardMargin);
        head->setObjectName(QStringLiteral("labelGoodsHead"));
        auto *row = new QHBoxLayout(head);
        row->setContentsMargins(0, kCardMargin, 5, 5);
        row->setSpacing(0);
        GoodsImageWidget::Params photo;
        photo.url = goods.photo.value_or(QString());
        photo.size = kPhotoBox - 2 * kPhotoPadding;
        photo.suffix = kThumbSuffix;
        auto *photoBox = new QWidget;
        photoBox->setFixedWidth(kPhotoBox);
        auto *photoRow = new QHBoxLayout(photoBox);
        photoRow->setContentsMargins(kPhotoPadding, 0, kPhotoPadding, 0);
        photoRow->addWidget(new GoodsImageWidget(photo));
        row->addWidget(photoBox, 0, Qt::AlignTop);
        SuperRichText::Options o;
        o.style = RichTextStyle{kTextSize, QFont::Normal, currentTheme().page.text};
        o.maxLines = 3;
        o.overflow = TextOverflow::Ellipsis;
        // Code "A1" and name "Cup" become "┋A1┋ Cup", so the code is the marked part. A missing
        // code or name counts as empty text.
        auto *name = new SuperRichText(
            {MarkerText(kMark, RichTextStyle{std::nullopt, QFont::Bold, std::nullopt})},
            kMark + goods.code.value_or(QString()) + kMark + u' ' + goods.name.value_or(QString()), o);
        name->setObjectName(QStringLiteral("labelGoodsName"));
        row->addWidget(name, 1);
        QtyEditor::Params q = qtyParams(goods.qty);
        q.text = tt(QStringLiteral("批量输入"));
        q.alwaysShowMinus = true;
        // The handlers capture the id, not the goods reference, because they act on every line
        // with that id and run long after this builder has returned. Lines of 2 and 5 become 3 and
        // 6.
        q.onAdd = [this, id] { changeGoods(id, [](LabelGoods &g) { g.qty += 1; }); };
        q.onMinus = [this, id] {
            // The test is made line by line: with lines of 0 and 2 the first stays at 0 and the
            // second goes to 1.
            changeGoods(id, [](LabelGoods &g) {
                if (g.qty > 0)
                    g.qty -= 1;
            });
        };
        // The typed number comes after a dialog, which the page may not outlive.
        q.onInput = [self = QPointer<LabelSelectGoodsWidget>(this), id](const QString &text) {
            const double qty = strToDouble(text);
            // Sets the same number on all lines of the goods, replacing quantities that differed:
            // typing 4 over lines of 2 and 5 makes both 4.
            if (self)
                self->changeGoods(id, [qty](LabelGoods &g) { g.qty = qty; });
        };
        auto *editor = new QtyEditor(q);
        editor->setObjectName(QStringLiteral("labelGoodsQty"));
        row->addWidget(editor, 0, Qt::AlignVCenter);
        // The two lists run in parallel, so an editor and its id must be added together;
        // showQuantities() looks up the id by the editor's position.
        m_headEditors << QPointer<QtyEditor>(editor);
        m_headIds << id;
        // The first line of this goods in the whole list gives the head its number.
        showQuantities();
        return head;
    };
    p.itemBuilder = [this, list](const qsizetype &i, int, GroupPosition position) -> QWidget * {
        if (i >= list->size())
            return nullptr;
        // The last line closes the card with rounded bottom corners and a little more space. A
        // goods with a single line has position ALL and counts as last too.
        const bool last = position == GroupPosition::BOTTOM || position == GroupPosition::ALL;
        auto *line = new CardPiece(last ? CornerRadii::bottom(kCardRadius) : CornerRadii{}, 0);
        line->setObjectName(QStringLiteral("labelGoodsLine"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(kPhotoBox, 5, 5, last ? 10 : 5);
        QLabel *text = plainLabel(lineText(list->at(i)), kTextSize, currentTheme().page.text);
        text->setObjectName(QStringLiteral("labelGoodsLineText"));
        row->addWidget(text, 1);
        QtyEditor::Params q = qtyParams(list->at(i).qty);
        // The index is captured by value and looked up again at each press, so no reference into
        // the list has to stay valid.
        q.onAdd = [this, i] { changeLine(i, [](LabelGoods &g) { g.qty += 1; }); };
        q.onMinus = [this, i] {
            changeLine(i, [](LabelGoods &g) {
                if (g.qty > 0)
                    g.qty -= 1;
            });
        };
        // As with the head, the typed number may arrive after the page has gone, hence the guarded
        // pointer instead of this.
        q.onInput = [self = QPointer<LabelSelectGoodsWidget>(this), i](const QString &typed) {
            const double qty = strToDouble(typed);
            if (self)
                self->changeLine(i, [qty](LabelGoods &g) { g.qty = qty; });
        };
        auto *editor = new QtyEditor(q);
        editor->setObjectName(QStringLiteral("labelLineQty"));
        row->addWidget(editor, 0, Qt::AlignVCenter);
        // Relies on the slots made at the start of buildBody(); the guarded pointer turns null
        // when the row is destroyed.
        m_lineEditors[i] = editor;
        return line;
    };
    auto *lines = new GoodsLines(std::move(p));
    lines->setObjectName(QStringLiteral("labelGoodsLines"));
    column->addWidget(lines, 1);
    // Comes last, when the summary texts and the list widget exist, so the first display takes the
    // same path as every later change.
    refreshGoodsCount();
    return body;
}

// Heads whose widgets were destroyed are skipped, so a position in the result need not match one
// in m_headIds.
QList<QtyEditor *> LabelSelectGoodsWidget::headEditors() const
{
    QList<QtyEditor *> out;
    for (const QPointer<QtyEditor> &e : m_headEditors)
        if (e)
            out << e.data();
    return out;
}

// Null for an index out of range, and also for a line whose row is not built or has been
// destroyed.
QtyEditor *LabelSelectGoodsWidget::lineEditor(qsizetype index) const
{
    return index >= 0 && index < m_lineEditors.size() ? m_lineEditors.at(index).data() : nullptr;
}

// Goes through the whole list rather than one displayed group, so every line with the id is
// changed, then refreshes once for all of them.
void LabelSelectGoodsWidget::changeGoods(qint64 id, const std::function<void(LabelGoods &)> &change)
{
    for (LabelGoods &line : *m_args.goodsList)
        if (line.id == id)
            change(line);
    refreshGoodsCount();
}

void LabelSelectGoodsWidget::changeLine(qsizetype index, const std::function<void(LabelGoods &)> &change)
{
    // The index was captured when the row was built and may come back from a dialog much later, so
    // it is checked against the list as it is now.
    if (index < 0 || index >= m_args.goodsList->size())
        return;
    change((*m_args.goodsList)[index]);
    refreshGoodsCount();
}

void LabelSelectGoodsWidget::refreshGoodsCount()
{
    m_counts = countsOf(*m_args.goodsList);
    // The summary texts are made only in buildBody(); without them the counts are still updated.
    if (m_goodsText)
        m_goodsText->setText(ttArgs(QStringLiteral("共 ┋%s┋ 款货品"), {QString::number(m_counts.goodsCount)}));
    if (m_totalText)
        m_totalText->setText(ttArgs(QStringLiteral("合计 ┋%s┋ 张标签"), {roundToQty(m_counts.labelTotal)}));
    showQuantities();
}

// A head shows the quantity of its goods' first line, even where the others differ: lines of 2 and
// 5 show 2, and after one press of the head's plus 3. If no line has the id any more, it shows 0.
void LabelSelectGoodsWidget::showQuantities()
{
    const QList<LabelGoods> &list = *m_args.goodsList;
    for (qsizetype h = 0; h < m_headEditors.size(); ++h) {
        const qint64 id = m_headIds.at(h);
        const auto first = std::find_if(list.begin(), list.end(), [id](const LabelGoods &g) { return g.id == id; });
        const double qty = first != list.end() ? first->qty : 0;
        QtyEditor *editor = m_headEditors.at(h).data();
        // Only editors whose number differs are set, leaving the rest untouched at each change. An
        // editor without a quantity counts as different.
        if (editor && editor->params().qty != std::optional<double>(qty))
            editor->setQty(qty);
    }
    // Bounded by both sizes, since the slots date from the last buildBody() and the list may have
    // changed its length since.
    for (qsizetype i = 0; i < m_lineEditors.size() && i < list.size(); ++i) {
        QtyEditor *editor = m_lineEditors.at(i).data();
        if (editor && editor->params().qty != std::optional<double>(list.at(i).qty))
            editor->setQty(list.at(i).qty);
    }
}
