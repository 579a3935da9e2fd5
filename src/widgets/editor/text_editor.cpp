#include "widgets/editor/text_editor.h"

#include "util/translate.h"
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

QString filterNumberText(const QString &text, QChar decimalChar, int decimalLength, bool signedNumber)
{
    const QString sep = QRegularExpression::escape(QString(decimalChar));
    const QString pattern = QStringLiteral("^%1\\d+(%2)?[0-9]{0,%3}")
                                .arg(signedNumber ? QStringLiteral("-?") : QString(), sep)
                                .arg(qMax(0, decimalLength));
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (m.hasMatch())
        return m.captured(0);
    // A lone minus sign is kept so that a negative number can be typed from its sign.
    if (signedNumber && text.startsWith(QLatin1Char('-')))
        return QStringLiteral("-");
    return {};
}

namespace {
std::function<QChar()> &decimalSource()
{
    static std::function<QChar()> source = [] { return QChar('.'); };
    return source;
}
} // namespace

void TextEditor::setDecimalCharSource(std::function<QChar()> source)
{
    decimalSource() = source ? std::move(source) : [] { return QChar('.'); };
}

QChar TextEditor::decimalChar()
{
    return decimalSource()();
}

TextEditor::TextEditor(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    const auto &s = currentTheme().dialog;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(m_params.contentPadding);
    QWidget *edit = nullptr;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, m_params.textColor.value_or(s.text));
    pal.setColor(QPalette::PlaceholderText, s.hint);
    const QString hint = m_params.hintText.value_or(tt(QStringLiteral("请输入")));
    if (m_params.maxLines <= 1) {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setPlaceholderText(hint);
        m_line->setAlignment(m_params.textAlign | Qt::AlignVCenter);
        if (m_params.maxLength > 0)
            m_line->setMaxLength(m_params.maxLength);
        connect(m_line, &QLineEdit::textEdited, this, &TextEditor::textEdited);
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (m_params.onSubmit)
                m_params.onSubmit(text());
        });
        edit = m_line;
    } else {
        m_multi = new QPlainTextEdit(this);
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->setPlaceholderText(hint);
        m_multi->setTabChangesFocus(true);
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
    layout->addWidget(edit);
    setFocusProxy(edit);
    if (m_params.height > 0)
        setFixedHeight(m_params.height);
    setText(m_params.initialText);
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

void TextEditor::setText(const QString &text)
{
    m_adjusting = true;
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
    m_adjusting = false;
    m_lastText = this->text();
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

QString TextEditor::applyFilters(const QString &oldText, const QString &newText) const
{
    QString out = newText;
    if (m_params.inputFormatters) {
        for (const auto &f : *m_params.inputFormatters)
            out = f(oldText, out);
    } else if (m_params.keyboardType.decimal || m_params.keyboardType.signedNumber) {
        out = filterNumberText(out, decimalChar(), m_params.decimalLength, m_params.keyboardType.signedNumber);
    }
    if (m_params.maxLength > 0 && out.size() > m_params.maxLength)
        out.truncate(m_params.maxLength);
    return out;
}

void TextEditor::textEdited(const QString &newText)
{
    const QString kept = applyFilters(m_lastText, newText);
    if (kept != newText) {
        m_adjusting = true;
        if (m_line) {
            const int cursor = qMin(m_line->cursorPosition(), int(kept.size()));
            m_line->setText(kept);
            m_line->setCursorPosition(cursor);
        } else {
            m_multi->setPlainText(kept);
            m_multi->moveCursor(QTextCursor::End);
        }
        m_adjusting = false;
    }
    const bool changed = kept != m_lastText;
    m_lastText = kept;
    if (changed && m_params.onChange)
        m_params.onChange(kept);
}

bool TextEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field()) {
        if (event->type() == QEvent::FocusIn) {
            m_hasFocus = true;
            if (m_params.onFocus)
                m_params.onFocus();
            // Deferred so that the click that brought the focus does not undo the selection.
            if (m_params.selectAllOnFocus)
                QTimer::singleShot(0, this, [this] {
                    if (m_hasFocus)
                        selectAll();
                });
            update();
        } else if (event->type() == QEvent::FocusOut) {
            m_hasFocus = false;
            if (m_params.onBlur)
                m_params.onBlur(text());
            update();
        } else if (m_multi && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & Qt::ShiftModifier)) {
                if (m_params.onSubmit)
                    m_params.onSubmit(text());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextEditor::paintEvent(QPaintEvent *)
{
    if (!m_params.fillColor && !m_params.borderColor)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_params.borderRadius, m_params.borderRadius);
    if (m_params.fillColor)
        p.fillPath(path, *m_params.fillColor);
    if (m_params.borderColor) {
        p.setPen(QPen(*m_params.borderColor, 1));
        p.drawPath(path);
    }
}
