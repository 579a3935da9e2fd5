/*
 * Supplies the look, the texts and the card of a customer row, and the widget that lets the card
 * slide aside over an action button. The text makers put marks around the values to stress, and
 * marked() draws those stretches bold. The swipe row's whole position is m_offset, the number of
 * pixels the card has moved left: press remembers it, move changes it, release settles it at 0 or
 * the full action width, and place() turns it into geometry.
 */
#include "pages/report/statement/statement_list_page_parts.h"

#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/card/painted_card.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kChevronGlyph = 59148;

const QString kMark = QStringLiteral("┋");

} // namespace

StatementPageLook StatementPageLook::fromTheme()
{
    const ThemeData &theme = currentTheme();
    StatementPageLook look;
    look.text = theme.page.text;
    look.grey = theme.page.secondaryText;
    look.card = theme.page.card;
    look.divider = theme.general.divider;
    // In a light theme the sheet colour keeps the default it has in the struct.
    if (theme.dark)
        look.sheet = theme.general.canvas;
    return look;
}

namespace StatementRows {

SuperRichText *marked(const QString &text, qreal size, const QColor &color, const QColor &emphasis)
{
    RichTextStyle mark{std::nullopt, 700, std::nullopt};
    // Without a valid emphasis colour the marked parts differ from the rest by weight alone.
    if (emphasis.isValid())
        mark.color = emphasis;
    SuperRichText::Options options;
    options.style = RichTextStyle{size, 400, color};
    // One line with an ellipsis, so a long text does not make its card taller than the others.
    options.softWrap = false;
    options.maxLines = 1;
    options.overflow = TextOverflow::Ellipsis;
    return new SuperRichText({MarkerText(kMark, mark)}, text, options);
}

QString tradeText(qint64 count, double amount)
{
    // Count and amount each get their own pair of marks, so a count of 12 reads ┋12┋ and the words
    // between the two stay plain.
    return tt(QStringLiteral("累计交易")) + tt(QStringLiteral("：")) + kMark + QString::number(count) + kMark +
           QStringLiteral(" ") + tt(QStringLiteral("单")) + QStringLiteral(" ") + kMark + roundToCurrency(amount) +
           kMark;
}

// A blank or unreadable time gives an empty text, on which customerCard() leaves the whole line
// out.
QString recentText(const QString &accountTime)
{
    if (accountTime.trimmed().isEmpty())
        return {};
    const std::optional<QDateTime> time = TimeUtils::checkToDate(accountTime);
    if (!time)
        return {};
    return tt(QStringLiteral("最近交易")) + tt(QStringLiteral("：")) + kMark + TimeUtils::pastFormat(*time) + kMark;
}

QWidget *customerCard(const QString &name, const QString &trade, const QString &recent, QWidget *debt)
{
    const StatementPageLook look = StatementPageLook::fromTheme();
    auto *card = new PaintedCard(look.cardRadius);
    card->setObjectName(QStringLiteral("statementCard"));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(15, 12, 10, 12);
    line->setSpacing(8);

    auto *left = new QVBoxLayout;
    left->setSpacing(5);
    auto *nameLabel = new ElidedLabel(name);
    nameLabel->setObjectName(QStringLiteral("statementRowName"));
    nameLabel->setFont(sysFont(look.nameSize, QFont::Bold));
    QPalette pal = nameLabel->palette();
    pal.setColor(QPalette::WindowText, look.text);
    nameLabel->setPalette(pal);
    left->addWidget(nameLabel);
    SuperRichText *tradeLine = marked(trade, look.lineSize, look.grey, look.text);
    tradeLine->setObjectName(QStringLiteral("statementRowTrade"));
    left->addWidget(tradeLine);
    if (!recent.isEmpty()) {
        SuperRichText *recentLine = marked(recent, look.lineSize, look.grey, look.text);
        recentLine->setObjectName(QStringLiteral("statementRowRecent"));
        left->addWidget(recentLine);
    }
    line->addLayout(left, 1);

    auto *right = new QHBoxLayout;
    right->setSpacing(2);
    // The caller builds this widget, which must not be null; adding it to the card's layout makes
    // the card its parent.
    debt->setObjectName(QStringLiteral("statementRowDebt"));
    // Keeps the debt from growing beyond its size hint, so spare width goes to the left column,
    // where long names are cut short.
    debt->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    right->addWidget(debt, 0, Qt::AlignVCenter);
    QLabel *chevron = plainLabel(IconFont::glyph(kChevronGlyph), 18, look.grey);
    chevron->setFont(IconFont::font(18));
    right->addWidget(chevron, 0, Qt::AlignVCenter);
    line->addLayout(right);
    return card;
}

} // namespace StatementRows

StatementSwipeRow::StatementSwipeRow(QWidget *content, QWidget *action, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_content(content), m_action(action), m_onTap(std::move(onTap))
{
    // Both widgets become children and are deleted with the row. Neither may be null, since they
    // are used without a check. The content is raised so that it covers the action while closed.
    m_action->setParent(this);
    m_content->setParent(this);
    m_content->raise();
    // The sideways drag is the row's own: the list's pan would take the press away from it.
    setProperty(MousePanScroll::kOwnsDrag, true);
}

void StatementSwipeRow::close()
{
    m_offset = 0;
    place();
}

QSize StatementSwipeRow::sizeHint() const
{
    return m_content->sizeHint();
}

QSize StatementSwipeRow::minimumSizeHint() const
{
    // A minimum width of 0 lets a narrow list shrink the row, while the height stays enough for
    // the content.
    return QSize(0, m_content->minimumSizeHint().height());
}

int StatementSwipeRow::heightForWidth(int width) const
{
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

void StatementSwipeRow::resizeEvent(QResizeEvent *)
{
    // The action may have become narrower, and an open row must not uncover more than its width.
    m_offset = qMin(m_offset, actionWidth());
    place();
}

void StatementSwipeRow::place()
{
    const int w = actionWidth();
    // The action stays fixed at the right edge and only the content moves. In a row 360 wide with
    // an action of 80, fully open, the action starts at 280 and the content at -80.
    m_action->setGeometry(width() - w, 0, w, height());
    // Hidden while closed, so it can take neither clicks nor the keyboard focus behind the card.
    m_action->setVisible(m_offset > 0);
    m_content->setGeometry(-m_offset, 0, width(), height());
}

void StatementSwipeRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The left press is kept from the base class, which would ignore it and let it pass to the
    // parent.
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position().toPoint();
    // A drag on an open row continues from where the row stands instead of jumping back to 0.
    m_startOffset = m_offset;
}

void StatementSwipeRow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const QPoint moved = event->position().toPoint() - m_pressAt;
    // A drag needs enough sideways movement and more of it than up or down. Once begun, it stays a
    // drag until release, whatever direction follows.
    if (!m_dragging && qAbs(moved.x()) >= kDragStart && qAbs(moved.x()) > qAbs(moved.y()))
        m_dragging = true;
    if (!m_dragging)
        return;
    // Moving left is negative and opens the row. With an action of 80, a move of -50 from closed
    // gives 50, one of -120 stops at 80, and +30 from open gives 50.
    m_offset = qBound(0, m_startOffset - moved.x(), actionWidth());
    place();
}

void StatementSwipeRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    // A drag ends here and never counts as a tap. With an action of 80, an offset of 41 opens
    // fully and 40 closes.
    if (m_dragging) {
        // Let go past half the action's width, the row stays open.
        m_offset = m_offset * 2 > actionWidth() ? actionWidth() : 0;
        m_dragging = false;
        place();
        return;
    }
    // A tap on an open row only closes it; a further tap is needed to run m_onTap.
    if (m_offset > 0) {
        close();
        return;
    }
    // Letting go outside the row cancels the tap. The callback comes last, so no member is used
    // after it.
    if (rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}
