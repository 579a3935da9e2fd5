/*
 * Lets the user pick one target type for a set of selected bills and hands the pick back as the
 * dialog's result. The constructor sorts the bill types into kinds and settles either the targets
 * on offer or an error text, and redraw() builds the matching content from that state. A tap on a
 * target changes the chosen type and rebuilds the content. The quit and confirm buttons end in
 * finish(), whose QVariant show() turns back into an optional type.
 */
#include "pages/bill/list/bill_batch_merge_page.h"

#include "model/firm.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/select_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

// Sizes and colours of the page, read from the theme in force when it is drawn.
struct MergeLook
{
    int margin = 20;
    double radius = 10;
    int targetWidth = 100;
    int targetHeight = 36;
    int targetGap = 10;
    int buttonWidth = 120;
    int buttonHeight = 36;
    int buttonGap = 15;
    qreal titleSize = 14.2;
    qreal noteSize = 12;
    QColor card;
    QColor text;
    QColor note = QColor::fromRgba(0xFF9E9E9E);
    QColor count = QColor::fromRgba(0xFFFF9800);
    QColor deepPrimary;
    QColor border;

    // The note and count colours keep their fixed defaults, as do the sizes; the four other
    // colours are invalid until they are taken from the theme here.
    static MergeLook fromTheme()
    {
        const ThemeData &t = currentTheme();
        MergeLook l;
        l.card = t.dialog.card;
        l.text = t.dialog.text;
        l.deepPrimary = t.deepPrimary;
        l.border = t.components.dividerLine;
        return l;
    }
};

// Gives an empty text both for a type missing from the configuration and for one configured
// without a name. constFind() only looks, so asking for an unknown type adds no entry.
QString typeName(qint64 typeId)
{
    const auto it = Firm::billConfigList.constFind(typeId);
    return it == Firm::billConfigList.constEnd() ? QString() : it->typeName.value_or(QString());
}

} // namespace

// The order of this list is the order of the buttons. It is built on the first call and kept until
// the program ends, so the returned reference stays valid.
const QList<qint64> &BillBatchMergePage::goodsTargets()
{
    // Every goods type but the cost adjustment (12), which cannot be made from other bills.
    static const QList<qint64> targets{4, 5, 1, 2, 8, 9, 10, 7, 11, 19, 3, 6};
    return targets;
}

QString BillBatchMergePage::kindOf(qint64 typeId)
{
    // Unlike goodsTargets(), this list holds 12: a cost adjustment counts as a goods bill when it
    // is selected.
    static const QList<qint64> goods{4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6};
    if (goods.contains(typeId))
        return QStringLiteral("goods");
    if (typeId == 14 || typeId == 13)
        return QStringLiteral("cash");
    if (typeId == 16 || typeId == 15)
        return QStringLiteral("exp");
    return QString();
}

BillBatchMergePage::BillBatchMergePage(QList<qint64> typeIds, QWidget *parent)
    : QWidget(parent), m_typeIds(std::move(typeIds))
{
    setObjectName(QStringLiteral("billBatchMergePage"));
    setAttribute(Qt::WA_StyledBackground, false);
    if (m_typeIds.isEmpty()) {
        m_error = tt(QStringLiteral("你没有选择任何单据，无法进行合并转换"));
    } else {
        // The first selected bill sets the starting choice: for the types 4 and 1 the button of 4
        // shows as selected, and confirming at once answers 4.
        m_chosen = m_typeIds.first();
        for (qint64 type : std::as_const(m_typeIds)) {
            const QString kind = kindOf(type);
            if (kind.isEmpty())
                continue;
            // A later kind overwrites the targets of an earlier one; two kinds are refused below.
            if (kind == QStringLiteral("goods"))
                m_offered = goodsTargets();
            else if (kind == QStringLiteral("cash"))
                m_offered = {14, 13};
            else
                m_offered = {16, 15};
            // Each kind is kept once, so the size is the number of different kinds: the types 4, 1
            // and 14 give "goods" and "cash", which is two and therefore an error.
            if (!m_kinds.contains(kind))
                m_kinds << kind;
        }
        if (m_kinds.size() > 1)
            m_error = tt(QStringLiteral("你选择多张不同种类的单据，无法进行数据合并转换"));
    }
    const MergeLook look = MergeLook::fromTheme();
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(look.margin, look.margin, look.margin, look.margin);
    m_column->setSpacing(0);
    // Adds its content to m_column and chooses between the two views by m_error, so both must be
    // settled before this call.
    redraw();
}

QCoro::Task<std::optional<qint64>> BillBatchMergePage::show(QList<qint64> typeIds, int width)
{
    auto *page = new BillBatchMergePage(std::move(typeIds));
    // The dialog takes the content's plain size hint; the wrapped targets and texts need the
    // height they take at the dialog's width.
    page->setMinimumHeight(page->heightForWidth(width));
    ScaffoldDialogArgs args;
    args.width = width;
    const QVariant answer = co_await showScaffoldDialog(page, args);
    // Validity tells an answer from giving up, not the number: finish() sends an invalid QVariant
    // when there is no choice.
    if (!answer.isValid())
        co_return std::nullopt;
    co_return answer.toLongLong();
}

void BillBatchMergePage::redraw()
{
    const MergeLook look = MergeLook::fromTheme();
    // The old content goes as a whole; the tapped button that asked for the redraw is inside it.
    if (m_content) {
        m_column->removeWidget(m_content);
        // Deletion waits for the event loop, so the old content is hidden now and does not show
        // beside the new one.
        m_content->hide();
        m_content->deleteLater();
    }
    // Has no parent until place() adds it to the column, which makes the page its owner. Both ways
    // through this method must therefore call place().
    m_content = new QWidget;
    // Put in once built, so that the whole new content shows in this frame.
    auto place = [this] {
        m_column->addWidget(m_content);
        m_content->show();
    };

    auto plainButton = [&look](const QString &text, bool highlighted, std::function<void()> onPressed) {
        ExButton::Params p;
        p.text = text;
        p.style = TextStyle{14.2, QFont::Normal, highlighted ? QColor(Qt::white) : look.text};
        p.color = highlighted ? look.deepPrimary : look.card;
        p.borderColor = highlighted ? look.deepPrimary : look.border;
        p.width = look.buttonWidth;
        p.height = look.buttonHeight;
        p.onPressed = std::move(onPressed);
        return new ExButton(std::move(p));
    };

    if (!m_error.isEmpty()) {
        auto *error = plainLabel(m_error, look.titleSize, look.text);
        error->setObjectName(QStringLiteral("mergeError"));
        error->setWordWrap(true);
        auto *quit = plainButton(tt(QStringLiteral("放弃")), false, [this] { finish(std::nullopt); });
        quit->setObjectName(QStringLiteral("mergeQuit"));
        // The error view has a single button, so the width set by plainButton() is released and
        // the button may fill the row.
        quit->setMinimumWidth(0);
        quit->setMaximumWidth(QWIDGETSIZE_MAX);
        quit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Column{error, Space{15}, quit}.attachTo(m_content);
        place();
        return;
    }

    SuperRichText::Options titleOptions;
    titleOptions.style = RichTextStyle{look.titleSize, 400, look.text};
    // The count is of bills, not of different types: three bills of one type give ┋3┋. The marker
    // sign must be the one used in the text, as it picks out the part drawn bold in the count
    // colour.
    auto *title = new SuperRichText(
        {MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, 700, look.count})},
        ttArgs(QStringLiteral("您已选择了 ┋%s┋ 张单据，您希望生成那一种单据?"), {QString::number(m_typeIds.size())}),
        titleOptions);
    title->setObjectName(QStringLiteral("mergeTitle"));
    makeScaffoldDragHandle(title);

    auto *targets = new QWidget;
    targets->setObjectName(QStringLiteral("mergeTargets"));
    // The number of rows depends on the page width. At 400 the margins leave 360, room for three
    // targets (3 x 100 + 2 x 10 = 320), so the twelve goods targets take four rows; at 520 there
    // are four in a row and three rows.
    auto *wrap = new WrapLayout(look.targetGap, look.targetGap, targets);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (qint64 type : std::as_const(m_offered)) {
        SelectButton::Params p;
        p.text = typeName(type);
        p.selected = type == m_chosen;
        p.width = look.targetWidth;
        p.height = look.targetHeight;
        // The type is captured by value, as the tap comes long after the loop has ended. The new
        // selection shows because redraw() compares each target with m_chosen again.
        p.onTap = [this, type] {
            m_chosen = type;
            redraw();
        };
        auto *b = new SelectButton(std::move(p));
        b->setObjectName(QStringLiteral("mergeTarget_%1").arg(type));
        wrap->addWidget(b);
    }

    const QStringList noteLines{tt(QStringLiteral("注意")),
                                tt(QStringLiteral("1、生成的单据为一张草稿，可在单据中心查看")),
                                tt(QStringLiteral("2、将按照货品数量金额求和进行合并，其他数据不参与生成")),
                                tt(QStringLiteral("3、如果选择的多张单据，存在不同的往来单位、仓库等，将默认选择第一个"))};
    QString noteText;
    for (const QString &line : noteLines)
        noteText += line + QLatin1Char('\n');
    auto *note = plainLabel(noteText, look.noteSize, look.note);
    note->setObjectName(QStringLiteral("mergeNote"));
    note->setWordWrap(true);

    auto *quit = plainButton(tt(QStringLiteral("放弃")), false, [this] { finish(std::nullopt); });
    quit->setObjectName(QStringLiteral("mergeQuit"));
    auto *confirm = plainButton(tt(QStringLiteral("确定")), true, [this] { finish(m_chosen); });
    confirm->setObjectName(QStringLiteral("mergeConfirm"));

    Column{title,
           Space{15},
           targets,
           Space{15},
           note,
           Space{10},
           Row{Stretch{}, quit, Space{look.buttonGap}, confirm, Stretch{}}}
        .attachTo(m_content);
    place();
}

void BillBatchMergePage::paintEvent(QPaintEvent *)
{
    const MergeLook look = MergeLook::fromTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the rounded shape is filled; the corners outside it are left unpainted.
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), look.radius, look.radius);
    p.fillPath(box, look.card);
}

void BillBatchMergePage::finish(std::optional<qint64> answer)
{
    // A choice of 4 travels as a QVariant holding 4, and no choice as an invalid one.
    closeScreenOnce(this, m_closing, answer ? QVariant(*answer) : QVariant());
}
