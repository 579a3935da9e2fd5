/*
 * Puts one interface over either a single-line or a multi-line Qt text field and paints the box,
 * outline and hint itself beneath that transparent field. What the user types runs through
 * textEdited, which filters it against m_lastText, writes the result back if it differs and then
 * tells the owner. Text from the program goes through setText and skips both the filter and
 * onChange. Focus and presses reach the editor through an event filter on the inner field, since
 * that child, not the editor, receives them. m_adjusting marks the editor's own writes so that
 * they are not taken for typing.
 */
#include "widgets/editor/text_editor.h"

#include "util/currency.h"
#include "util/translate.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

// Matches from the start of the text and returns the matched part. With '.' and a decimalLength of
// 2, "12.345x" gives "12.34" and "1a2" gives "1", since whatever follows the first misfit is
// dropped too.
QString filterNumberText(const QString &text, QChar decimalChar, int decimalLength, bool signedNumber)
{
    const QString sep = QRegularExpression::escape(QString(decimalChar));
    // The separator may stand without digits after it: "12." has to survive, or the user could
    // never type on to "12.5". It needs a digit before it, so ".5" does not match.
    const QString pattern = QStringLiteral("^%1\\d+(%2)?[0-9]{0,%3}")
                                .arg(signedNumber ? QStringLiteral("-?") : QString(), sep)
                                .arg(qMax(0, decimalLength));
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (m.hasMatch())
        return m.captured(0);
    // A lone minus sign is kept so that a negative number can be typed from its sign.
    if (signedNumber && text.startsWith(QLatin1Char('-')))
        return QStringLiteral("-");
    // Empty input ends here as well, which lets the user delete the whole number.
    return {};
}

QChar TextEditor::decimalChar()
{
    // An empty separator falls back to a point; of a longer one the first character counts.
    const QString c = Currency::decimalChar();
    return c.isEmpty() ? QChar('.') : c.front();
}

namespace {
constexpr int kClearGlyph = 59136;
constexpr int kClearSize = 20;
constexpr int kPrefixMaxWidth = 50;
} // namespace

// The parameters are moved into m_params before the body runs, so the body reads m_params and not
// the emptied argument. The inner field must exist before setText and setFocusProxy near the end.
TextEditor::TextEditor(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    const auto &s = currentTheme().dialog;
    const Decoration *decoration = m_params.decoration ? &*m_params.decoration : nullptr;
    auto *layout = new QHBoxLayout(this);
    // The layout keeps all three margins free, while fieldRect takes off only margin and padding.
    // The difference, the content padding, is the gap between the painted outline and the text.
    layout->setContentsMargins(m_params.margin + m_params.padding +
                               (decoration ? decoration->contentPadding : m_params.contentPadding));
    layout->setSpacing(4);
    if (QWidget *prefix = decoration ? decoration->prefix : m_params.prefix) {
        prefix->setParent(this);
        if (!decoration)
            prefix->setMaximumWidth(kPrefixMaxWidth);
        layout->addWidget(prefix);
    }
    if (decoration && m_params.prefix) {
        // The decoration's prefix stands in for it; it is still the editor's to delete.
        m_params.prefix->setParent(this);
        m_params.prefix->hide();
    }
    QWidget *edit = nullptr;
    QPalette pal = palette();
    // An opaque base would cover the fill and the hint, which paintEvent draws under the field.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, m_params.textColor.value_or(s.text));
    // Exactly one of m_line and m_multi is created and stays set. Other methods test m_line and
    // take m_multi for granted when it is null.
    if (m_params.maxLines <= 1) {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setAlignment(m_params.textAlign | Qt::AlignVCenter);
        // A line edit enforces this limit itself, also on text set by the program. The multi-line
        // field has no such limit and relies on applyFilters, which sees user edits only.
        if (m_params.maxLength > 0)
            m_line->setMaxLength(m_params.maxLength);
        if (m_params.obscureText) {
            m_line->setEchoMode(QLineEdit::Password);
            // A style sheet drops the palette's transparent base; the hint beneath must show.
            m_line->setStyleSheet(QStringLiteral("lineedit-password-character: 8226; background: transparent"));
        }
        // textEdited is not emitted for setText, so this connection needs no guard against the
        // editor's own writes.
        connect(m_line, &QLineEdit::textEdited, this, &TextEditor::textEdited);
        connect(m_line, &QLineEdit::returnPressed, this, &TextEditor::submit);
        edit = m_line;
    } else {
        m_multi = new QPlainTextEdit(this);
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->setTabChangesFocus(true);
        // textChanged also fires when the program replaces the text. Without the m_adjusting test,
        // writing a filtered text back would enter textEdited again.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_adjusting)
                textEdited(m_multi->toPlainText());
        });
        edit = m_multi;
    }
    edit->setFont(m_params.font);
    edit->setPalette(pal);
    edit->setAutoFillBackground(false);
    edit->installEventFilter(this);
    if (m_params.autofocus)
        edit->setProperty("autofocus", true);
    layout->addWidget(edit, 1);
    if (m_params.expands) {
        // A line field too fills the height, so that a press anywhere in the box lands in it.
        edit->setSizePolicy(edit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }
    if (decoration && decoration->suffix) {
        decoration->suffix->setParent(this);
        layout->addWidget(decoration->suffix);
    }
    if (m_params.showClear && !decoration) {
        auto *clear = new QToolButton(this);
        clear->setObjectName(QStringLiteral("clearButton"));
        clear->setAutoRaise(true);
        // Focus traversal skips it, and pressing it leaves the focus in the field.
        clear->setFocusPolicy(Qt::NoFocus);
        clear->setCursor(Qt::ArrowCursor);
        clear->setFont(IconFont::font(kClearSize));
        clear->setText(IconFont::glyph(kClearGlyph));
        clear->setFixedSize(kClearSize + 4, kClearSize + 4);
        clear->setStyleSheet(QStringLiteral("QToolButton{border:none;border-radius:%1px;color:%2;}")
                                 .arg((kClearSize + 4) / 2)
                                 .arg(s.grey.name()));
        // Stays hidden until updateClearButton finds both focus and text.
        clear->hide();
        connect(clear, &QToolButton::clicked, this, &TextEditor::clear);
        layout->addWidget(clear);
        m_clear = clear;
    }
    setFocusProxy(edit);
    setAttribute(Qt::WA_Hover, m_params.hoverColor.has_value());
    setEnabled(m_params.enabled);
    const QMargins &margin = m_params.margin;
    // A width of 200 with margins of 10 on each side fixes the widget at 220. Zero or less leaves
    // the size to the layout.
    if (m_params.width > 0)
        setFixedWidth(m_params.width + margin.left() + margin.right());
    if (m_params.height > 0)
        setFixedHeight(m_params.height + margin.top() + margin.bottom());
    setText(m_params.initialText);
    // The field is not on screen yet while the constructor runs, so the focus is requested from
    // the event loop. Passing the field as context drops the call if the field is deleted first.
    if (m_params.autofocus)
        QTimer::singleShot(0, edit, [edit] {
            if (edit->isVisible() && !edit->hasFocus())
                edit->setFocus(Qt::OtherFocusReason);
        });
}

QString TextEditor::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

// Replaces the text without filtering it and without calling onChange; a caller that wants the
// owner told must do so itself, as clear does.
void TextEditor::setText(const QString &text)
{
    m_adjusting = true;
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
    m_adjusting = false;
    // Read back from the field instead of taken from the argument, because a line edit may have
    // cut the text to its maximum length. The next edit is compared with this value.
    m_lastText = this->text();
    // Text the program sets ends the warning of a dropped keystroke.
    showRefusal(false);
    updateClearButton();
    update();
}

void TextEditor::selectAll()
{
    if (m_line)
        m_line->selectAll();
    else
        m_multi->selectAll();
}

QWidget *TextEditor::field() const
{
    return m_line ? static_cast<QWidget *>(m_line) : m_multi;
}

void TextEditor::focusField()
{
    field()->setFocus(Qt::OtherFocusReason);
}

QWidget *TextEditor::clearButton() const
{
    return m_clear;
}

QRect TextEditor::fieldRect() const
{
    return rect().marginsRemoved(m_params.margin + m_params.padding);
}

// With a decoration the new value is stored but not shown, as wholeHint then reads the
// decoration's hint.
void TextEditor::setHintText(std::optional<QString> hint)
{
    if (hint == m_params.hintText)
        return;
    m_params.hintText = std::move(hint);
    update();
}

// Has no visible effect under a decoration, whose box brings its own colour.
void TextEditor::setFillColor(std::optional<QColor> color)
{
    if (color == m_params.fillColor)
        return;
    m_params.fillColor = color;
    update();
}

// Runs onEditingComplete, then onSubmit, then the focus move. The text is read after the first
// callback, so a change made there is what onSubmit receives.
void TextEditor::submit()
{
    if (m_params.onEditingComplete)
        m_params.onEditingComplete();
    if (m_params.onSubmit)
        m_params.onSubmit(text());
    if (m_params.textInputAction != TextInputAction::Next)
        return;
    // The next field of the focus chain that takes the focus by Tab.
    QWidget *self = field();
    // The focus chain is a ring, so the walk ends when it returns to this field; if nothing on the
    // way qualifies, the focus stays.
    for (QWidget *next = self->nextInFocusChain(); next && next != self; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled() &&
            next->window() == self->window()) {
            // The Tab reason makes a line edit select its content on arrival, just as if the user
            // had pressed Tab.
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TextEditor::clear()
{
    setText(QString());
    if (m_params.onChange)
        m_params.onChange(QString());
    if (m_params.onClear)
        m_params.onClear();
}

// Depends on text and focus alike, so it has to be called after a change of either.
void TextEditor::updateClearButton()
{
    if (m_clear)
        m_clear->setVisible(m_params.showClear && m_hasFocus && !text().isEmpty());
}

QString TextEditor::applyFilters(const QString &oldText, const QString &newText) const
{
    QString out = newText;
    if (m_params.inputFormatters) {
        // The filters form a chain: each gets the previous one's output, but all get the same old
        // text. A list that is set but empty filters nothing and still keeps the number filter
        // off.
        for (const auto &f : *m_params.inputFormatters)
            out = f(oldText, out);
    } else if (m_params.keyboardType.decimal || m_params.keyboardType.signedNumber) {
        out = filterNumberText(out, decimalChar(), m_params.decimalLength, m_params.keyboardType.signedNumber);
    }
    // Cutting comes last, so characters that a filter added count towards the limit too.
    if (m_params.maxLength > 0 && out.size() > m_params.maxLength)
        out.truncate(m_params.maxLength);
    return out;
}

// Passing true shows the error outline and starts its timer; passing false ends both. The timer is
// created at the first refusal and reused afterwards.
void TextEditor::showRefusal(bool refused)
{
    if (refused) {
        if (!m_refusalTimer) {
            m_refusalTimer = new QTimer(this);
            m_refusalTimer->setSingleShot(true);
            m_refusalTimer->setInterval(kRefusedShowMs);
            connect(m_refusalTimer, &QTimer::timeout, this, [this] { showRefusal(false); });
        }
        // Starting a running timer restarts it, so during a run of refused keys the outline lasts
        // until kRefusedShowMs after the last one.
        m_refusalTimer->start();
    } else if (m_refusalTimer) {
        m_refusalTimer->stop();
    }
    // Must stay below the timer code: a repeated refusal changes no state but still has to prolong
    // the outline.
    if (refused == m_refused)
        return;
    m_refused = refused;
    update();
}

void TextEditor::textEdited(const QString &newText)
{
    // Take "12.34" with two decimals allowed and a 5 typed at the end: "12.345" is filtered back
    // to "12.34", the refusal shows, the field is rewritten, and onChange stays silent because the
    // text equals m_lastText.
    const QString kept = applyFilters(m_lastText, newText);
    // Fewer characters than the edit gave: the filter or the length limit dropped some.
    showRefusal(kept.size() < newText.size());
    if (kept != newText) {
        m_adjusting = true;
        if (m_line) {
            // Typing at the end stays at the end, and a filter that filled characters in (a date's
            // separators) keeps the cursor after them.
            const int typedAt = m_line->cursorPosition();
            // If a filter turns six characters into seven, a cursor at 6 was at the end and goes
            // to 7, while one at 3 moves by the one added character to 4. When the text shrinks,
            // the cursor is held within its new length.
            const bool atEnd = typedAt >= int(newText.size());
            const int grown = qMax(0, int(kept.size() - newText.size()));
            const int cursor = atEnd ? int(kept.size()) : qMin(typedAt + grown, int(kept.size()));
            // setText moves the cursor to the end, hence the old position is read before it and
            // the new one set after it.
            m_line->setText(kept);
            m_line->setCursorPosition(cursor);
        } else {
            // Replacing the whole text puts the cursor at the start, where the next key would land
            // in front of what was typed.
            m_multi->setPlainText(kept);
            m_multi->moveCursor(QTextCursor::End);
        }
        m_adjusting = false;
    }
    // Has to be worked out before m_lastText is overwritten.
    const bool changed = kept != m_lastText;
    m_lastText = kept;
    updateClearButton();
    update();
    // The callback comes last, when the editor's state is complete, so an owner may call setText
    // from it without having the result overwritten here.
    if (changed && m_params.onChange)
        m_params.onChange(kept);
}

// Sees the inner field's events before the field does. Focus changes and presses are noted and
// passed on; a submitting Enter is the one event held back.
bool TextEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field()) {
        if (event->type() == QEvent::FocusIn) {
            m_hasFocus = true;
            if (m_params.onFocus)
                m_params.onFocus();
            // Deferred so that the click that brought the focus does not undo the selection; keys
            // typed before it runs already continue the text, and selecting would let the next
            // key replace what they typed.
            if (m_params.selectAllOnFocus || m_params.keyboardType.kind == KeyboardType::Kind::Number)
                QTimer::singleShot(0, this, [this, atFocus = text()] {
                    if (m_hasFocus && text() == atFocus)
                        selectAll();
                });
            updateClearButton();
            update();
        } else if (event->type() == QEvent::FocusOut) {
            m_hasFocus = false;
            // The warning does not outlast the focus, even if its time is not up.
            showRefusal(false);
            updateClearButton();
            if (m_params.onBlur)
                m_params.onBlur(text());
            update();
        } else if (event->type() == QEvent::MouseButtonPress) {
            if (m_params.onTap)
                m_params.onTap();
        } else if (m_multi && event->type() == QEvent::KeyPress) {
            // A line edit reports Enter through returnPressed, so this branch is for the
            // multi-line field. Shift+Enter passes through and breaks the line.
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & Qt::ShiftModifier)) {
                submit();
                // Consuming the key keeps a line break out of the submitted text.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextEditor::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    if (m_params.hoverColor)
        update();
    QWidget::enterEvent(event);
}

void TextEditor::leaveEvent(QEvent *event)
{
    m_hovered = false;
    if (m_params.hoverColor)
        update();
    QWidget::leaveEvent(event);
}

// Paints from back to front: the decoration's box or the plain fill, the outline, then the hint.
// The inner field, being a child, is drawn on top afterwards.
void TextEditor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = fieldRect();
    const Decoration *decoration = m_params.decoration ? &*m_params.decoration : nullptr;
    const bool hovered = m_hovered && m_params.hoverColor;
    if (decoration) {
        // Works on a copy, so the hover colour never reaches the stored decoration.
        BoxDecoration look = decoration->box;
        if (hovered)
            look.color = m_params.hoverColor;
        paintBoxDecoration(p, box, look);
    }
    const std::optional<QColor> fill = hovered ? m_params.hoverColor : m_params.fillColor;
    const qreal radius = decoration ? decoration->box.radius.topLeft : m_params.borderRadius;
    // Under a decoration this block draws nothing but the error outline, over the decoration's own
    // box.
    if (m_refused || (!decoration && (fill || m_params.borderColor))) {
        QPainterPath path;
        path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        if (fill && !decoration)
            p.fillPath(path, *fill);
        if (m_refused) {
            QPainterPath inner;
            // The error pen is 2 wide, so an inset of 1 keeps it wholly inside the box. It
            // replaces the normal border while it shows.
            inner.addRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
            p.setPen(QPen(currentTheme().dialog.error, 2));
            p.drawPath(inner);
        } else if (m_params.borderColor) {
            p.setPen(QPen(*m_params.borderColor, 1));
            p.drawPath(path);
        }
    }
    // The hint is drawn here, under the transparent field, so that it keeps weight 400 whatever
    // the weight of the text.
    if (!text().isEmpty())
        return;
    const QString hint = shownHint();
    if (hint.isEmpty())
        return;
    const auto &s = currentTheme().dialog;
    const std::optional<TextStyle> &hintStyle = decoration ? decoration->hintStyle : m_params.hintStyle;
    p.setFont(hintFont());
    p.setPen(hintStyle && hintStyle->color.isValid() ? hintStyle->color : s.hint);
    // Only the horizontal part of the owner's alignment is kept; the vertical part follows the
    // kind of field, so that the hint sits where typed text will.
    Qt::Alignment align = m_params.textAlign & Qt::AlignHorizontal_Mask;
    align |= m_line ? Qt::AlignVCenter : Qt::AlignTop;
    p.drawText(hintArea(), int(align) | Qt::TextSingleLine, hint);
}

QFont TextEditor::hintFont() const
{
    const std::optional<TextStyle> &hintStyle =
        m_params.decoration ? m_params.decoration->hintStyle : m_params.hintStyle;
    // The style's size is converted from pixels at 96 per inch to points: 16 becomes 12. Without a
    // style the hint keeps the size of the text font.
    QFont font = m_params.font;
    if (hintStyle)
        font.setPointSizeF(hintStyle->size * 72.0 / 96.0);
    font.setWeight(QFont::Normal);
    return font;
}

QRect TextEditor::hintArea() const
{
    // Where the field starts its text: a line edit 2 in, a text edit at its document margin.
    const int inset = m_line ? 2 : 4;
    // The child's geometry is already in the editor's coordinates. A field 200 wide leaves 196 for
    // the hint on a line and 192 in a multi-line field.
    QRect area = field()->geometry().adjusted(inset, 0, -inset, 0);
    if (!m_line)
        area.adjust(0, inset, 0, 0);
    return area;
}

// A hint set to an empty string is not replaced by the default; it shows nothing.
QString TextEditor::wholeHint() const
{
    // A decoration's hint stands in for the editor's own, and none there means no hint.
    return m_params.decoration ? m_params.decoration->hintText.value_or(QString())
                               : m_params.hintText.value_or(tt(QStringLiteral("请输入")));
}

QString TextEditor::shownHint() const
{
    const QString hint = wholeHint();
    if (hint.isEmpty())
        return hint;
    // Measures with the font and width that paintEvent draws with; if the two differed, the cut
    // would come too early or too late.
    return QFontMetrics(hintFont()).elidedText(hint, Qt::ElideRight, hintArea().width());
}
