/*
 * Builds a row from a title column and a value area whose taps reach the owner's onTap. A new
 * value enters through setValue(), which replaces the value text and then, if needed, the end
 * piece, since both depend on whether the value is empty. The title column's width is computed
 * here on every resize and not left to the layout. The owner's callbacks may destroy the row, so
 * they are copied before they are called.
 */
#include "widgets/editor/click_item.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/focus_keeper.h"
#include "widgets/text/super_rich_text.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kGrey = QColor::fromRgba(0xFFA5A5A5);
constexpr double kSubtitleSize = 11;
constexpr qreal kValueRadius = 5;
constexpr int kEntryHeight = 60;
constexpr int kEntryLeft = 10;
constexpr double kEntrySize = 14.2;
constexpr int kCheckGlyph = 0xE61A;
constexpr double kCheckSize = 24;

RichTextStyle richOf(const TextStyle &s)
{
    // An invalid QColor stands for "no colour set" and is passed on as an absent colour, not as a
    // colour to draw with.
    return RichTextStyle{s.size, int(s.weight), s.color.isValid() ? std::optional<QColor>(s.color) : std::nullopt};
}

SuperRichText *textOf(const QString &text, const TextStyle &style, int maxLines, Qt::Alignment align = Qt::AlignLeft)
{
    SuperRichText::Options o;
    o.style = richOf(style);
    o.textAlign = align;
    o.maxLines = maxLines;
    o.overflow = TextOverflow::Ellipsis;
    return new SuperRichText({}, text, o);
}

// The value area: a flat text button with rounded corners whose hover and press tint the face.
class ValueButton : public ClickArea
{
public:
    using ClickArea::ClickArea;

protected:
    void enterEvent(QEnterEvent *event) override
    {
        m_hovered = true;
        update();
        QWidget::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        m_hovered = false;
        update();
        QWidget::leaveEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        ClickArea::mousePressEvent(event);
        // The base handler has just changed pressed(), which paintEvent reads, so the face needs a
        // repaint.
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base handler runs the tap action, which may delete this button; the guarded pointer
        // then turns null and update() is skipped.
        const QPointer<QWidget> self(this);
        ClickArea::mouseReleaseEvent(event);
        if (self)
            update();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_hovered && !pressed())
            return;
        QColor overlay = currentTheme().components.textButtonOverlay;
        // A press shows the hover tint at one and a half times its opacity, capped at opaque: 0.08
        // becomes 0.12, and 0.8 becomes 1.0.
        if (pressed())
            overlay.setAlphaF(qMin(1.0, overlay.alphaF() * 1.5));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedPath(QRectF(rect()), CornerRadii::all(kValueRadius)), overlay);
    }

private:
    bool m_hovered = false;
};

} // namespace

void ClickArea::mousePressEvent(QMouseEvent *event)
{
    // Another button pressed while the left one is held clears the flag, so the left release that
    // follows is no tap. A press that is not accepted goes on to the parent widget.
    m_pressed = event->button() == Qt::LeftButton;
    event->setAccepted(m_pressed);
}

void ClickArea::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the position has to be checked.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped && m_onTap) {
        // The action may delete this area.
        const auto onTap = m_onTap;
        onTap();
    }
}

ClickItem::ClickItem(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    m_row = new QHBoxLayout(this);
    m_row->setSpacing(0);
    QMargins inner = m_params.padding;
    // paintEvent draws the border inside the row's own rectangle; the wider margins keep the
    // children from covering it.
    if (m_params.border)
        inner += m_params.border->widths();
    m_row->setContentsMargins(inner);
    if (m_params.height)
        setFixedHeight(*m_params.height);

    if (m_params.leading) {
        m_params.leading->setParent(this);
        m_row->addWidget(m_params.leading, 0, Qt::AlignVCenter);
    }

    m_titleColumn = new ClickArea([this] { tap(); });
    m_titleColumn->setObjectName(QStringLiteral("clickItemTitle"));
    auto *column = new QVBoxLayout(m_titleColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the one after the texts centre the title and subtitle vertically.
    column->addStretch(1);
    TextStyle titleStyle = m_params.titleStyle;
    if (!titleStyle.color.isValid())
        titleStyle.color = currentTheme().components.textColor;
    column->addWidget(textOf(m_params.title, titleStyle, 2));
    if (!m_params.subtitle.isEmpty()) {
        const TextStyle sub = m_params.subtitleStyle.value_or(TextStyle{kSubtitleSize, QFont::Normal, kGrey});
        column->addWidget(textOf(m_params.subtitle, sub, m_params.subtitleMaxLines));
    }
    column->addStretch(1);
    m_row->addWidget(m_titleColumn);

    // A press first takes the keyboard focus away, so that a field being typed in ends its edit
    // before the owner reacts.
    m_valueArea = new ValueButton([this] {
        takeFocusAway();
        tap();
    });
    m_valueArea->setObjectName(QStringLiteral("clickItemValue"));
    // The value area falls back to 50 even when the row itself has no fixed height.
    m_valueArea->setFixedHeight(m_params.height.value_or(kDefaultHeight));
    m_valueArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_valueRow = new QHBoxLayout(m_valueArea);
    m_valueRow->setContentsMargins(0, 0, 0, 0);
    m_valueRow->setSpacing(0);
    m_row->addWidget(m_valueArea, 1, Qt::AlignVCenter);

    // With a value widget, buildValue() returns early, so setValue() leaves this widget in place
    // and can only change the end piece.
    if (m_params.valueWidget) {
        m_params.valueWidget->setParent(m_valueArea);
        m_valueRow->addWidget(m_params.valueWidget, 1);
    }
    buildValue();
    buildEnd();
    // The title column follows the width the row is given, never the other way round.
    m_row->setSizeConstraint(QLayout::SetNoConstraint);
    fitTitleColumn();
}

QSize ClickItem::minimumSizeHint() const
{
    // The title column and the value area are left out of the minimum width. If the column's fixed
    // width counted, a layout could not make the row narrower and fitTitleColumn() would get no
    // chance to shrink it. Margins of 10 on both sides and a leading widget of 24 give 44.
    const QMargins m = m_row->contentsMargins();
    const int lead = m_params.leading ? m_params.leading->sizeHint().width() : 0;
    return QSize(m.left() + m.right() + lead, m_row->minimumSize().height());
}

void ClickItem::setValue(std::optional<QString> value)
{
    m_params.value = std::move(value);
    buildValue();
    buildEnd();
}

void ClickItem::buildValue()
{
    if (m_params.valueWidget)
        return;
    // Null on the first build, which delete accepts. Deleting the old text also takes it out of
    // the layout, so the new one can go in at index 0, ahead of the end piece.
    delete m_valueText;
    const TextStyle shown = m_params.valueStyle.value_or(TST::smallPrimaryBold());
    // An absent value and an empty one are treated alike: both show the hint.
    const bool empty = m_params.value.value_or(QString()).isEmpty();
    TextStyle style = shown;
    if (empty) {
        style.color = currentTheme().general.hint;
        style.weight = QFont::Normal;
    }
    const QString text = empty ? m_params.hint.value_or(tt(QStringLiteral("请选择"))) : *m_params.value;
    m_valueStyle = style;
    // Only the horizontal part of the alignment is passed on; the layout centres the text
    // vertically.
    m_valueText = textOf(text, style, 2, m_params.textAlign & Qt::AlignHorizontal_Mask);
    m_valueText->setObjectName(QStringLiteral("clickItemText"));
    m_valueText->setParent(m_valueArea);
    // Ignored keeps a long text from demanding width: it takes what the row leaves and is cut off
    // after two lines.
    m_valueText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_valueRow->insertWidget(0, m_valueText, 1, Qt::AlignVCenter);
    // A child added to a parent that is already visible starts hidden, as happens on a later
    // setValue().
    m_valueText->show();
}

void ClickItem::buildEnd()
{
    // A trailing widget wins over the clear button, and the clear button over the arrow. With
    // canClear, going from "a" to "b" keeps the button, while going from "a" to "" swaps it for
    // the arrow.
    const bool showClear = !m_params.trailing && m_params.canClear && !m_params.value.value_or(QString()).isEmpty();
    // Unchanged ends are kept: a rebuild from the clear button's own press must not delete it.
    if (m_end && (m_params.trailing || showClear == (m_clear != nullptr)))
        return;
    // The clear button's handler may lead here through setValue(), so the old end must outlive the
    // current event. It is hidden at once so that two ends are not seen side by side.
    if (m_end) {
        m_end->hide();
        m_end->deleteLater();
    }
    // Reset so that clearButton() and arrow() do not return widgets waiting for deletion.
    m_clear = nullptr;
    m_arrow = nullptr;
    // The end accepts its own left presses, so the value button beneath does not see them and
    // onTap runs once.
    m_end = new ClickArea([this] { tap(); });
    m_end->setObjectName(QStringLiteral("clickItemEnd"));
    auto *box = new QHBoxLayout(m_end);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (m_params.trailing) {
        // This branch runs once: later calls return at the check above, so the caller's widget is
        // not deleted along with an old end.
        m_params.trailing->setParent(m_end);
        box->addWidget(m_params.trailing);
    } else if (showClear) {
        ExIconButton::Params b;
        b.icon = kClearGlyph;
        b.iconSize = kGlyphSize;
        b.iconColor = kGrey;
        b.padding = QMargins();
        b.iconPadding = QMargins(5, 5, 5, 5);
        // The press is the button's: it clears and does not open the choice.
        b.onPressed = [this] {
            const auto onClear = m_params.onClear;
            if (onClear)
                onClear();
        };
        m_clear = new ExIconButton(b);
        m_clear->setObjectName(QStringLiteral("clickItemClear"));
        box->addWidget(m_clear);
    } else {
        m_end->setFixedWidth(kArrowBoxWidth);
        m_arrow = new ExIcon(kArrowGlyph, kGlyphSize, kGrey);
        m_arrow->setObjectName(QStringLiteral("clickItemArrow"));
        box->addWidget(m_arrow, 0, Qt::AlignCenter);
    }
    m_end->setParent(m_valueArea);
    m_valueRow->addWidget(m_end, 0, Qt::AlignVCenter);
    m_end->show();
}

void ClickItem::fitTitleColumn()
{
    // The value area keeps its 100 first. With a title width of 100, a row of 300 gives 100, one
    // of 180 gives 80, and one of 60 gives 0 instead of -40.
    const int w = qMax(0, qMin(m_params.titleWidth, width() - kValueMinWidth));
    // A width that merely happens to match has not been fixed yet, so the minimum is compared too.
    if (m_titleColumn->width() == w && m_titleColumn->minimumWidth() == w)
        return;
    m_titleColumn->setFixedWidth(w);
    // Lays the row out now, so the value area moves together with the column.
    m_row->activate();
}

// onTap is read at the time of the tap, so a function set later through setOnTap() takes effect
// without rebuilding the areas.
void ClickItem::tap()
{
    // The owner may rebuild or close this row from its callback.
    const auto onTap = m_params.onTap;
    if (onTap)
        onTap();
}

void ClickItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTitleColumn();
}

void ClickItem::paintEvent(QPaintEvent *)
{
    if (!m_params.border)
        return;
    QPainter p(this);
    BoxDecoration d;
    d.border = m_params.border;
    paintBoxDecoration(p, QRectF(rect()), d);
}

QWidget *clickSelectEntry(const QString &text, bool selected)
{
    auto *entry = new QWidget;
    entry->setFixedHeight(kEntryHeight);
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(kEntryLeft, 0, 0, 0);
    row->setSpacing(0);
    const TextStyle style =
        selected ? TST::primaryBold() : TextStyle{kEntrySize, QFont::Normal, currentTheme().components.textColor};
    auto *label = textOf(text, style, 1);
    label->setObjectName(QStringLiteral("clickSelectEntryText"));
    // The label takes all the spare width, which keeps the check at the right edge; a text too
    // long for one line ends in an ellipsis.
    row->addWidget(label, 1, Qt::AlignVCenter);
    if (selected) {
        auto *check = new ExIcon(kCheckGlyph, kCheckSize, currentTheme().primary);
        check->setObjectName(QStringLiteral("clickSelectEntryCheck"));
        row->addWidget(check, 0, Qt::AlignVCenter);
    }
    return entry;
}
