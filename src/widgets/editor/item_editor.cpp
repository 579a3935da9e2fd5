/*
 * Lays out a title box and a text field as a row or a column, and a label with a bold value as a
 * row. The ItemEditor constructor translates its parameters into those of the TextEditor, so
 * edits, submits and blurs go straight from the field to the owner's callbacks. Focus and text
 * stay in the field. The two static helpers serve owners that swap one editor for another, for
 * example when a field must grow: one computes the height, the other exchanges the widgets and
 * carries the focus over.
 */
#include "widgets/editor/item_editor.h"

#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <limits>

namespace {

// Black at alpha 0x0C, which is 12 of 255 or about 5%, so the fill below still shows through.
const QColor kHoverColor = QColor::fromRgba(0x0C000000);

} // namespace

ItemEditor::ItemEditor(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    // From here on only m_params is read, as params has been moved from. The callbacks are copied,
    // not moved, so m_params stays whole.
    TextEditor::Params p;
    p.selectAllOnFocus = true;
    p.showClear = m_params.showClear;
    p.onSubmit = m_params.onSubmitted;
    p.textInputAction = m_params.textInputAction;
    p.onChange = m_params.onChanged;
    p.onBlur = m_params.onBlur;
    // Without a value the default of TextEditor::Params stands.
    if (m_params.decimal)
        p.decimalLength = *m_params.decimal;
    p.height = m_params.height;
    p.initialText = m_params.iniValue;
    p.fillColor = m_params.fillColor;
    p.borderColor = m_params.borderColor;
    p.contentPadding = QMargins(kContentPadding, kContentPadding, kContentPadding, kContentPadding);
    p.hintText = m_params.hint;
    p.keyboardType = m_params.keyboardType;
    if (m_params.style) {
        p.font = m_params.style->font();
        // A style without a valid colour still sets the font, but leaves the text colour to the
        // field.
        if (m_params.style->color.isValid())
            p.textColor = m_params.style->color;
    }
    p.textAlign = m_params.textAlign;
    p.autofocus = m_params.autofocus;
    // An expanding field has no line limit.
    p.maxLines = m_params.expands ? std::numeric_limits<int>::max() : m_params.maxLines;
    p.maxLength = m_params.maxLength;
    p.obscureText = false;
    p.hoverColor = kHoverColor;
    m_editor = new TextEditor(std::move(p));
    m_editor->setObjectName(QStringLiteral("itemEditorField"));
    if (m_params.expands)
        m_editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *fieldRow = new QWidget;
    fieldRow->setObjectName(QStringLiteral("itemEditorFieldRow"));
    auto *fr = new QHBoxLayout(fieldRow);
    fr->setContentsMargins(0, 0, 0, 0);
    fr->setSpacing(0);
    fr->addWidget(m_editor, 1);
    if (m_params.suffix)
        fr->addWidget(m_params.suffix);

    // The box is made even without a title. In a row it then still takes titleWidth, so fields
    // stacked above each other start at the same place.
    m_titleBox = new QWidget;
    m_titleBox->setObjectName(QStringLiteral("itemEditorTitle"));
    auto *tb = new QVBoxLayout(m_titleBox);
    tb->setContentsMargins(0, 0, 0, 0);
    tb->setSpacing(0);
    const bool row = m_params.axis == FlexAxis::row;
    const Qt::Alignment titleAlign = Qt::AlignLeft | (row ? Qt::AlignVCenter : Qt::AlignTop);
    tb->setAlignment(titleAlign);
    if (m_params.title)
        tb->addWidget(m_params.title, 0, Qt::AlignLeft);
    if (m_params.subTitle)
        tb->addWidget(m_params.subTitle, 0, Qt::AlignLeft);

    auto *whole = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    // Both insets are added side by side: a margin of 4 and a padding of 6 leave 10 around the
    // content.
    whole->setContentsMargins(m_params.margin + m_params.padding);
    whole->setSpacing(0);
    if (row) {
        m_titleBox->setFixedWidth(m_params.titleWidth);
        whole->addWidget(m_titleBox, 0, Qt::AlignVCenter);
        // A centred widget keeps its preferred height. With no alignment the layout stretches it
        // over the whole row, which an expanding field needs.
        whole->addWidget(fieldRow, 1, m_params.expands ? Qt::Alignment() : Qt::AlignVCenter);
    } else {
        whole->addWidget(m_titleBox, 0, Qt::AlignLeft);
        whole->addSpacing(kVerticalGap);
        whole->addWidget(fieldRow, m_params.expands ? 1 : 0);
        // The stretch takes the spare height and keeps title and field together at the top. An
        // expanding field takes that height itself.
        if (!m_params.expands)
            whole->addStretch(1);
    }
}

ItemText::ItemText(Params params, QWidget *parent) : QWidget(parent)
{
    const QColor ink = currentTheme().components.textColor;
    auto *title = plainLabel(params.title, kTextSize, ink);
    title->setObjectName(QStringLiteral("itemTextTitle"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title = title;
    SuperRichText::Options o;
    o.style = RichTextStyle{kTextSize, int(QFont::Bold), ink};
    o.selectable = params.selectable;
    m_value = new SuperRichText({}, params.value, o);
    m_value->setObjectName(QStringLiteral("itemTextValue"));
    // The width of a long value is ignored, so it cannot widen the row; it gets what the title
    // leaves.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    Qt::Alignment cross;
    switch (params.crossAxisAlignment) {
    case CrossAxisAlignment::start:
        cross = Qt::AlignTop;
        break;
    case CrossAxisAlignment::end:
        cross = Qt::AlignBottom;
        break;
    case CrossAxisAlignment::center:
        cross = Qt::AlignVCenter;
        break;
    // With cross left empty the layout fills the row's height with both widgets.
    case CrossAxisAlignment::stretch:
        break;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(params.padding);
    row->setSpacing(0);
    row->addWidget(m_title, 0, cross);
    row->addWidget(m_value, 1, cross);
}

// Each further line adds one line spacing to the fixed part of 2 * 4 + 16 = 24. At a spacing of
// 15, one line gives 39 and three give 69.
int ItemEditor::heightForLines(int lines)
{
    return QFontMetrics(QApplication::font()).lineSpacing() * lines + 2 * kContentPadding + 16;
}

// The old widget must sit in slot or in a layout nested in it. The focus is not looked up here:
// the caller passes hadFocus, and a null freshField skips the focus step.
void ItemEditor::replaceKeepingFocus(QBoxLayout *slot, QWidget *old, QWidget *fresh, bool hadFocus,
                                     TextEditor *freshField)
{
    // The layout hands back the item that held the old widget; it is ours to delete.
    delete slot->replaceWidget(old, fresh);
    fresh->show();
    old->hide();
    // Deletion waits for the event loop, so a call that started in one of old's own handlers can
    // still return into it.
    old->deleteLater();
    if (!hadFocus || !freshField)
        return;
    freshField->focusField();
    // After the field's own select-all on focus, which would let the next key replace the text.
    QTimer::singleShot(0, freshField->field(), [field = freshField->field()] {
        // Both branches move the caret without selecting. The field is also the timer's context,
        // so the call is dropped if the field is deleted first.
        if (auto *multi = qobject_cast<QPlainTextEdit *>(field))
            multi->moveCursor(QTextCursor::End);
        else if (auto *line = qobject_cast<QLineEdit *>(field))
            line->end(false);
    });
}
