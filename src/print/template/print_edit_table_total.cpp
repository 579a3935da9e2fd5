// The total row under the table: switching it on and off, the choice of a total for an empty
// place, how placed totals merge, and the tool-bar actions on a selected total cell.
#include "print/template/print_edit_table_page.h"

#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Layouting;

namespace {

// The card's width is fixed, so beside each choice button of kChoiceWidth the hint has only the
// remaining space and wraps there.
constexpr int kCardWidth = 280;
constexpr int kChoiceGap = 10;
constexpr int kChoiceWidth = 110;
constexpr int kChoiceHeight = 30;
constexpr int kPlainTextMax = 20;
constexpr int kPrefixMax = 100;

// The dialog's answers: a bill total by its index, the column's own sum, or a plain text.
constexpr int kColumnSum = -1;
// Both codes are negative so that they cannot be mistaken for an index into kBillTotals, which
// travels in the same integer answer.
constexpr int kPlainText = -2;

// One bill-wide total on offer: button and hint appear on the card, while title, key and fieldId
// go into the stored entry. The key is read with fromLatin1 and the other strings with fromUtf8,
// so a key must stay plain ASCII.
struct BillTotal
{
    const char *button;
    const char *hint;
    const char *title;
    const char *key;
    qint64 fieldId;
};

// The position here is the dialog's answer, and totalTextTap uses it to look the entry up again.
// The button may differ from the title: the third choice reads "合计规格数量" but stores "规格数量".
const BillTotal kBillTotals[] = {
    {"合计款数", "单据有多少款不同的货品", "合计款数", "count", 30},
    {"合计数量", "原单数量*换算比的合计", "合计数量", "sum_qty", 6},
    {"合计规格数量", "原单数量合计", "规格数量", "sum_spec_qty", 102},
    {"合计折前金额", "原单折扣优惠前的金额合计", "折前金额", "sum_total", 7},
    {"合计优惠", "原单折扣+优惠合计", "合计优惠", "discount_total", 11},
    {"合计金额", "原单成交金额合计", "合计金额", "sum_final_total", 12},
    {"自定义一", "单据自定义列一", "自定义一", "sum_custom1", 105},
    {"自定义二", "单据自定义列二", "自定义二", "sum_custom2", 106},
    {"自定义三", "单据自定义列三", "自定义三", "sum_custom3", 107},
};
// Marks an entry as plain text. storeTotal tests this id to decide whether the text is kept and
// whether neighbours may merge, so it must differ from the ids in kBillTotals.
constexpr qint64 kPlainTextId = 108;

// Keys whose values add up; a sum of any other column is asked about first.
bool isNumericKey(const QString &key)
{
    static const QStringList exact{QStringLiteral("qty"), QStringLiteral("total"), QStringLiteral("cart_total"),
                                   QStringLiteral("round")};
    // The first list needs a full match, these two only the beginning: "custom1" counts as
    // numeric, while "spec_qty" does not, although it contains "qty".
    return exact.contains(key) || key.startsWith(QLatin1String("data_column_field_calc_")) ||
           key.startsWith(QLatin1String("custom"));
}

// Reads a column list such as "2,3" into {2, 3}. Empty or non-numeric parts are dropped, so "2,,x"
// gives {2}.
QList<int> colsOf(const QString &cols)
{
    QList<int> out;
    for (const QString &part : cols.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        if (ok)
            out.append(c);
    }
    return out;
}

// Writes the list back without spaces, {2, 3} as "2,3". selectedTotal and deleteSelectedTotal
// compare this text with the stored cols, so format and order must match exactly.
QString colsText(const QList<int> &cols)
{
    QStringList parts;
    for (const int c : cols)
        parts << QString::number(c);
    return parts.join(QLatin1Char(','));
}

// A choice with its hint beside it.
QWidget *choiceButton(const QString &text, const QString &hint, std::function<void()> onPressed)
{
    const ThemeData &theme = currentTheme();
    ExButton::Params p;
    p.text = text;
    p.style = TST::smallPrimary();
    p.borderColor = theme.primary;
    p.width = kChoiceWidth;
    p.height = kChoiceHeight;
    p.autoSize = true;
    p.onPressed = std::move(onPressed);
    auto *button = new ExButton(std::move(p));
    button->setObjectName(QStringLiteral("totalChoice"));
    button->setMinimumHeight(kChoiceHeight);
    auto *box = new QWidget;
    QLabel *note = plainLabel(hint, 12, theme.page.secondaryText);
    note->setWordWrap(true);
    Row{Spacing{kChoiceGap}, align(Qt::AlignVCenter, button), flex(1, note)}.attachTo(box);
    box->setMinimumHeight(kChoiceHeight);
    return box;
}

// The card's button starts this without awaiting it, so the card may be gone when the answer
// comes. The guarded pointer is then null and nothing is sent. A refusal leaves the card open for
// another choice.
QCoro::Task<void> confirmColumnSum(QPointer<QWidget> card)
{
    const bool sure = co_await showConfirmDialog(tt(QStringLiteral("当前列不是数值型列，不能计算合计，确认继续吗?")));
    if (sure && card)
        popDialog(card, kColumnSum);
}

QCoro::Task<void> askPlainText(QPointer<QWidget> card)
{
    InputDialogArgs args;
    args.autoSelection = false;
    args.crossAxisAlignment = Qt::AlignLeft;
    args.textAlign = Qt::AlignLeft;
    args.maxLength = kPlainTextMax;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入")), args);
    // The text needs a map, as an integer answer has no room for it; totalTextTap recognises this
    // case by the variant's map type. Cancelling the input keeps the card open.
    if (text && card)
        popDialog(card, QVariantMap{{QStringLiteral("choice"), kPlainText}, {QStringLiteral("text"), *text}});
}

// The totals card for the empty place of column: answers a bill total's index, kColumnSum, or a
// map with kPlainText and the text; nothing when closed.
QCoro::Task<QVariant> chooseTotal(const PrtTemplateDataRowField &column)
{
    const ThemeData &theme = currentTheme();
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("totalChoiceCard"));
    card->setFixedWidth(kCardWidth);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(kChoiceGap);
    QPointer<QWidget> self(card);

    ExIconButton::Params close;
    close.icon = 0xE620;
    close.tooltip = tt(QStringLiteral("关闭"));
    close.color = theme.page.secondaryText;
    // Closes without a value, which totalTextTap sees as an invalid variant and drops.
    close.onPressed = [self] {
        if (self)
            popDialog(self);
    };
    auto *closeButton = new ExIconButton(std::move(close));
    closeButton->setObjectName(QStringLiteral("totalChoiceClose"));
    QLabel *title = plainLabel(tt(QStringLiteral("请选择合计数据...")), 15, theme.page.text, QFont::Bold);
    auto *head = new QHBoxLayout;
    head->addWidget(title, 1);
    head->addWidget(closeButton);
    layout->addLayout(head);
    QLabel *note = plainLabel(tt(QStringLiteral("提示：相邻相同的合计数据项将自动合并单元格")), 12,
                              theme.page.secondaryText);
    note->setWordWrap(true);
    layout->addWidget(note);

    // The button's callback runs after this coroutine has suspended, so it captures its own copy
    // of the key instead of the reference parameter.
    const QString key = column.key;
    layout->addWidget(choiceButton(ttArgs(QStringLiteral("当前列(%s)"), {column.title.value_or(QString())}),
                                   tt(QStringLiteral("对所在列的数值进行合并显示")), [self, key] {
                                       if (!self)
                                           return;
                                       // A numeric column answers at once. For other keys the card
                                       // stays open under the question and closes only after a
                                       // yes.
                                       if (isNumericKey(key))
                                           popDialog(self, kColumnSum);
                                       else
                                           confirmColumnSum(self);
                                   }));
    for (int i = 0; i < int(std::size(kBillTotals)); ++i)
        layout->addWidget(choiceButton(tt(QString::fromUtf8(kBillTotals[i].button)),
                                       tt(QString::fromUtf8(kBillTotals[i].hint)), [self, i] {
                                           if (self)
                                               popDialog(self, i);
                                       }));
    layout->addWidget(choiceButton(tt(QStringLiteral("纯文本")), tt(QStringLiteral("添加自定义文本")), [self] {
        if (self)
            askPlainText(self);
    }));
    co_return co_await showScaffoldDialog(card);
}

} // namespace

// Switches between no list (total row off) and a list, possibly empty (total row on). An empty
// list is removed without a question, since no placed totals would be lost.
QCoro::Task<void> PrintEditTablePage::toggleTotalRow()
{
    if (!m_row)
        co_return;
    QPointer<PrintEditTablePage> self(this);
    if (!m_row->row.total) {
        m_row->row.total = QList<TmpDataRowTotal>();
    } else {
        if (!m_row->row.total->isEmpty()) {
            const bool sure = co_await showConfirmDialog(tt(QStringLiteral("确认删除合计行吗？")));
            // While the question was open the page may have been destroyed or begun closing, or
            // the table deleted. self is tested first because the other tests read members.
            if (!self || !sure || !m_row || m_closing)
                co_return;
        }
        m_row->row.total.reset();
        // A selected total cell belongs to an entry that has just been removed, so the selection
        // goes with it.
        if (totalSelected())
            m_selectedCell.reset();
    }
    co_await refreshPreview(true);
}

QCoro::Task<void> PrintEditTablePage::totalTextTap(PrintCellPtr place)
{
    if (!place || !m_row)
        co_return;
    QPointer<PrintEditTablePage> self(this);
    // Copied before the wait, so that storeTotal looks for the column as it was when tapped.
    const PrtTemplateDataRowField column = place->field;
    const QVariant answer = co_await chooseTotal(column);
    if (!self || !answer.isValid() || !m_row || m_closing)
        co_return;

    TmpDataRowTotal entry;
    entry.title = QString();
    // A map answer leaves this at kPlainText, so the last branch below takes it together with the
    // text.
    int choice = kPlainText;
    QString text;
    if (answer.typeId() == QMetaType::QVariantMap) {
        text = answer.toMap().value(QStringLiteral("text")).toString();
    } else {
        choice = answer.toInt();
    }
    // entity stays empty here. storeTotal takes an empty entity with matching ids as the sign of a
    // column sum and fills in the column's own entity.
    if (choice == kColumnSum) {
        entry.title = column.title.value_or(QString());
        entry.key = column.key;
        entry.fieldId = column.fieldId;
        entry.exKey = column.exKey;
    } else if (choice >= 0 && choice < int(std::size(kBillTotals))) {
        const BillTotal &t = kBillTotals[choice];
        const QString title = tt(QString::fromUtf8(t.title));
        // This entity also keeps storeTotal from taking the entry for a column sum when its field
        // id happens to equal the column's.
        entry.entity = QStringLiteral("bill");
        entry.title = title;
        entry.exValue = title + QStringLiteral("：");
        entry.key = QString::fromLatin1(t.key);
        entry.fieldId = t.fieldId;
    } else {
        entry.fieldId = kPlainTextId;
        entry.exValue = text;
    }
    // False means that the column was not found and the user has been told, so nothing needs
    // drawing. The provider is not refilled, because the columns themselves are unchanged.
    if (storeTotal(std::move(entry), column))
        co_await refreshPreview(false);
}

// Needs a non-null m_row, which totalTextTap checks beforehand. The index of the matching cell
// becomes the column number written to cols. Id and extra key must both match, since calculated
// columns share one id.
bool PrintEditTablePage::storeTotal(TmpDataRowTotal entry, const PrtTemplateDataRowField &place)
{
    qsizetype position = -1;
    for (qsizetype i = 0; i < m_row->cells.size() && position < 0; ++i) {
        const PrintCellPtr &cell = m_row->cells.at(i);
        if (cell && cell->field.fieldId == place.fieldId && cell->field.exKey == place.exKey)
            position = i;
    }
    if (position < 0) {
        uiToast(tt(QStringLiteral("无法添加合计列，请删除后再添加")));
        return false;
    }
    const PrtTemplateDataRowField &column = m_row->cells.at(position)->field;
    // A column's sum reads where the column reads, so that it prints the sum of its goods lines.
    if (entry.fieldId == column.fieldId && entry.exKey == column.exKey && entry.entity.isEmpty() &&
        entry.fieldId != kPlainTextId) {
        entry.entity = column.entity.value_or(QString());
        entry.subEntity = column.subEntity.value_or(QString());
    }
    entry.align = column.align.value_or(0);
    // A bill total's prefix names it in the first column only; a plain text is what prints, and
    // stays wherever it is placed.
    const bool plainText = entry.fieldId == kPlainTextId;
    if (position != 0 && !plainText)
        entry.exValue.clear();
    // A new entry covers one column; it grows only when a later neighbour merges into it below.
    entry.cols = QString::number(position);

    if (!m_row->row.total) {
        m_row->row.total = QList<TmpDataRowTotal>{entry};
        return true;
    }
    QList<TmpDataRowTotal> &totals = *m_row->row.total;
    for (TmpDataRowTotal &total : totals) {
        QList<int> cols = colsOf(total.cols);
        // A total that already covers this column is left as it is, and the call still counts as a
        // success.
        if (cols.contains(int(position)))
            return true;
        if (cols.isEmpty() || total.fieldId != entry.fieldId || total.exKey != entry.exKey)
            continue;
        // Two different texts side by side stay two cells: merged, the second would be lost.
        if (plainText && total.exValue != entry.exValue)
            continue;
        // Merging works only at either end of the list. With cols "2,3", position 4 gives "2,3,4"
        // and position 1 gives "1,2,3", while position 5 is no neighbour and moves on. The
        // existing total keeps its own prefix and alignment; the new entry is dropped.
        if (std::abs(cols.first() - int(position)) == 1 || std::abs(cols.last() - int(position)) == 1) {
            cols.append(int(position));
            // The neighbour test reads first() and last() as the outer columns, so the list must
            // stay in ascending order.
            std::sort(cols.begin(), cols.end());
            total.cols = colsText(cols);
            return true;
        }
    }
    totals.append(std::move(entry));
    return true;
}

// Finds the entry whose cols equal the selected cell's columns as text, so a merged cell matches
// as a whole. The pointer leads into the row's list: use it before totals are added or removed,
// and fetch it again after a wait.
TmpDataRowTotal *PrintEditTablePage::selectedTotal()
{
    if (!m_row || !m_selectedCell || !m_row->row.total)
        return nullptr;
    QList<int> cols = m_selectedCell->tCols;
    const QString key = colsText(cols);
    for (TmpDataRowTotal &total : *m_row->row.total)
        if (total.cols == key)
            return &total;
    return nullptr;
}

void PrintEditTablePage::setTotalAlign(int align)
{
    if (!m_row)
        return;
    m_row->setSelectTotalFieldAlign(align, m_selectedCell);
    // Started without being awaited, so this method may return before the new sample is on show.
    refreshPreview(true);
}

void PrintEditTablePage::setTotalWrap(WrapType wrap)
{
    if (!m_row)
        return;
    m_row->setSelectTotalFieldWrap(wrap, m_selectedCell);
    refreshPreview(true);
}

void PrintEditTablePage::toggleTotalCapital()
{
    if (!m_row)
        return;
    if (!m_selectedCell) {
        uiToast(tt(QStringLiteral("请在上面先点选需要显大写的字段")));
        return;
    }
    // A cell can be selected without being a total, for example a goods column, which is why there
    // is a second message.
    TmpDataRowTotal *total = selectedTotal();
    if (!total) {
        uiToast(tt(QStringLiteral("请在上面先点选需要大写的字段")));
        return;
    }
    // Stored as a number: 0 becomes 1, and any other value goes back to 0.
    total->capital = total->capital == 0 ? 1 : 0;
    refreshPreview(true);
}

void PrintEditTablePage::deleteSelectedTotal()
{
    if (!m_row || !m_selectedCell || !m_row->row.total)
        return;
    const QString key = colsText(m_selectedCell->tCols);
    // Removes the whole entry, so deleting a merged "2,3" empties both places at once.
    m_row->row.total->removeIf([&key](const TmpDataRowTotal &t) { return t.cols == key; });
    refreshPreview(true);
}

QCoro::Task<void> PrintEditTablePage::editTotalPrefix()
{
    if (!m_row || !m_selectedCell)
        co_return;
    QPointer<PrintEditTablePage> self(this);
    const PrintCellPtr cell = m_selectedCell;
    InputDialogArgs args;
    args.iniValue = cell->field.exValue;
    args.maxLength = kPrefixMax;
    const std::optional<QString> prefix = co_await showInputDialog(tt(QStringLiteral("输入前缀名称")), args);
    // If another cell was selected meanwhile, the typed prefix would land on the wrong total, so
    // it is discarded.
    if (!self || !prefix || !m_row || m_closing || m_selectedCell != cell)
        co_return;
    // Looked up only now, because a pointer taken before the dialog might no longer lead into the
    // list.
    if (TmpDataRowTotal *total = selectedTotal()) {
        total->exValue = *prefix;
        co_await refreshPreview(false);
    }
}
