/*
 * Builds the card with a bill's comment, its pictures and its invoice state, and writes the user's
 * changes straight into the bill. The constructor lays out a fixed frame, and redraw() fills one
 * column inside it from the bill's present values, so a change made elsewhere shows here only
 * after another redraw(). Pictures and invoice state change through callbacks of their widgets,
 * while the comment goes through a dialog in editComment(), which redraws afterwards. Work that
 * can outlast the bill or the card checks that each still exists before touching it.
 */
#include "pages/bill/info/normal_comment.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "pages/bill/info/bill_head_selectors.h"
#include "util/translate.h"
#include "widgets/card/divider_line.h"
#include "widgets/check/check_box_list.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/flex_list.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/media/select_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kEditGlyph = 59148;
constexpr int kLabelWidth = 100;
constexpr int kThumbSize = 80;
constexpr int kMaxImages = 6;
constexpr int kMaxCommentLength = 50;

// Sizes and colours of the comment card, read from the theme in force.
struct CommentStyle
{
    TextStyle label;   // "备注", bold
    TextStyle text;    // the comment and the other labels
    TextStyle hint;    // "<最多6张图片>"
    TextStyle choices; // the invoice states
    QColor icon;
    QColor card;
    QColor divider;

    // Called anew by each redraw(), so rebuilt rows take the theme in force at that moment.
    static CommentStyle current()
    {
        const ThemeData &t = currentTheme();
        CommentStyle s;
        s.label = TextStyle{14, QFont::Bold, t.components.textColor};
        s.text = TextStyle{14, QFont::Normal, t.components.textColor};
        s.hint = TextStyle{12, QFont::Normal, t.page.secondaryText};
        s.choices = TextStyle{13.6, QFont::Normal, t.components.textColor};
        s.icon = t.page.secondaryText;
        s.card = t.page.card;
        s.divider = t.components.dividerLine;
        return s;
    }
};

QLabel *styled(const QString &text, const TextStyle &style)
{
    return plainLabel(text, style.size, style.color, style.weight);
}

QWidget *divider(const CommentStyle &s)
{
    return dividerLine(s.divider, QStringLiteral("commentDivider"));
}

} // namespace

// The optional first widget sits beside the content column, not in it, so redraw() can empty the
// column without touching that widget. The bill is held by reference and must exist whenever
// redraw() runs.
NormalComment::NormalComment(BM &bm, QWidget *firstChild, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_first(firstChild)
{
    setObjectName(QStringLiteral("normalComment"));
    const CommentStyle s = CommentStyle::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 0, 10, 10);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("commentContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);
    FlexList::Params card;
    if (firstChild)
        card.children << firstChild;
    card.children << content;
    card.axis = FlexAxis::column;
    card.crossAxisAlignment = CrossAxisAlignment::stretch;
    card.padding = QMargins(15, 10, 15, 10);
    card.color = s.card;
    card.borderRadius = CornerRadii::all(10);
    auto *box = new FlexList(std::move(card));
    box->setObjectName(QStringLiteral("commentCard"));
    outer->addWidget(box);
    redraw();
}

// Necessary but not sufficient: redraw() also wants the type's configuration to have showPay set.
// A type outside this list gets no invoice row whatever its configuration says.
bool NormalComment::invoiceType(qint64 billType)
{
    static const QList<qint64> types{13, 1, 2, 3, 14, 4, 5, 6, 16, 15};
    return types.contains(billType);
}

void NormalComment::redraw()
{
    retireLayoutItems(m_column);
    // The rows behind these three pointers are built only under conditions, so they are cleared
    // first; otherwise the accessors would hand out retired widgets. The comment row needs no
    // reset because it is rebuilt on every pass.
    m_attachRow = nullptr;
    m_images = nullptr;
    m_invoice = nullptr;
    const CommentStyle s = CommentStyle::current();
    const bool editable = m_bm.editBeforeSend();
    // May be null, in which case the attachment and invoice rows are both left out and only the
    // comment row appears.
    const BillConfigData *config = Firm::billConfig(m_bm.typeId);

    auto *comment = new BillHeadTapArea([this] { editComment(); });
    comment->setObjectName(QStringLiteral("commentRow"));
    comment->setTapEnabled(editable);
    auto *row = new QHBoxLayout(comment);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(6);
    QLabel *label = styled(tt(QStringLiteral("备注")), s.label);
    label->setFixedWidth(kLabelWidth);
    row->addWidget(label, 0, Qt::AlignTop);
    m_commentText = styled(m_bm.comment, s.text);
    m_commentText->setObjectName(QStringLiteral("commentText"));
    m_commentText->setWordWrap(true);
    m_commentText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // At most two lines of it show.
    m_commentText->setMaximumHeight(2 * m_commentText->fontMetrics().lineSpacing());
    row->addWidget(m_commentText, 1);
    QLabel *icon = plainLabel(IconFont::glyph(kEditGlyph), 18, s.icon);
    icon->setFont(IconFont::font(18));
    icon->setObjectName(QStringLiteral("commentEditIcon"));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    // Lets presses on the labels reach the tap area beneath. This has to follow the addWidget
    // calls, since those make the labels children that findChildren can see.
    for (QLabel *l : comment->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_commentRow = comment;
    m_column->addWidget(comment);

    if (config && config->showAttach) {
        m_column->addWidget(divider(s));
        auto *attach = new QWidget;
        attach->setObjectName(QStringLiteral("attachRow"));
        auto *column = new QVBoxLayout(attach);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(6);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(6);
        titleRow->addWidget(styled(tt(QStringLiteral("单据附件")), s.text));
        QLabel *hint = styled(tt(QStringLiteral("<最多6张图片>")), s.hint);
        hint->setObjectName(QStringLiteral("attachHint"));
        titleRow->addWidget(hint);
        titleRow->addStretch(1);
        column->addLayout(titleRow);
        // A bill that is locked and has no pictures keeps the title and hint but gets no picture
        // list, so m_images stays null while m_attachRow is set.
        if (editable || !m_bm.imageFiles.isEmpty()) {
            SelectImageList::Params p;
            p.imgList = &m_bm.imageFiles; // the bill's own list, changed in place
            p.size = kThumbSize;
            p.maxCount = kMaxImages;
            p.readOnly = !editable;
            // The list is the bill's own: its screens hear of each change as of any other edit.
            p.onChanged = [bill = &m_bm] { const BillEdit edit(bill); };
            m_images = new SelectImageList(p);
            m_images->setObjectName(QStringLiteral("attachImages"));
            column->addWidget(m_images);
        }
        m_attachRow = attach;
        m_column->addWidget(attach);
    }

    if (invoiceType(m_bm.typeId) && config && config->showPay) {
        m_column->addSpacing(10);
        m_column->addWidget(divider(s));
        auto *invoice = new QWidget;
        invoice->setObjectName(QStringLiteral("invoiceRow"));
        // The choices go under the title when the window is too narrow for both on one line.
        auto *line = new WrapLayout(6, 4, invoice);
        line->setContentsMargins(0, 4, 0, 4);
        line->addWidget(styled(tt(QStringLiteral("开票状态")), s.text));
        CheckBoxList::Params p;
        // The position in this list is the value stored in the bill: 0, 1 and 2 in this order.
        // Reordering the entries would change the meaning of saved states.
        p.items = {tt(QStringLiteral("未开票")), tt(QStringLiteral("已开票")), tt(QStringLiteral("无需票"))};
        // A bill with no state yet shows the first choice, and a stored 2 selects the third.
        p.initialIndex = int(m_bm.invoice.value_or(0));
        p.textStyle = s.choices;
        BM *bm = &m_bm;
        // Copied into the callback so that it can test for the bill's end before using the raw
        // pointer.
        const Alive bmAlive = m_bm.alive();
        p.onChanged = [bm, bmAlive](const QList<int> &chosen) {
            // A press on the chosen state chooses it again: setInvoice sends nothing then.
            if (chosen.isEmpty() || !bmAlive)
                return;
            bm->setInvoice(chosen.first());
        };
        m_invoice = new CheckBoxList(p);
        m_invoice->setObjectName(QStringLiteral("invoiceList"));
        line->addWidget(m_invoice);
        m_column->addWidget(invoice);
    }
}

// Runs from a tap on the comment row. The card and the bill may each disappear while the dialog is
// open, so they are tracked separately and checked after the wait.
QCoro::Task<void> NormalComment::editComment()
{
    // The busy flag ignores a second tap while a dialog is open. The edit state is asked again
    // here because the row's tap setting dates from the last redraw().
    if (m_busy || !m_bm.editBeforeSend())
        co_return;
    const QPointer<NormalComment> self(this);
    // Kept as a local because m_bm is reached through this, which may be gone after the wait.
    BM *bm = &m_bm;
    const Alive bmAlive = bm->alive();
    m_busy = true;
    InputDialogArgs args;
    args.iniValue = bm->comment;
    args.maxLines = 2;
    args.maxLength = kMaxCommentLength;
    args.textAlign = Qt::AlignLeft;
    args.crossAxisAlignment = Qt::AlignLeft;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("输入整单备注")), args);
    // Released before the early return below, so that cancelling the dialog does not block later
    // edits.
    if (self)
        m_busy = false;
    // No value means nothing is written. An empty string is still a value, so it passes and clears
    // the comment.
    if (!bmAlive || !text)
        co_return;
    {
        // The inner block ends the edit before the card redraws.
        const BillEdit edit(bm);
        bm->comment = *text;
    }
    // The comment is stored even if the card has gone meanwhile; only the redraw is skipped.
    if (self)
        self->redraw();
}
