/*
 * Puts an optional label, a text field and an optional chooser button in one row. Typing goes
 * through changed, which reports to onSearch after a pause, counted as in SearchEditor. The button
 * drops the keyboard focus and calls onSelect; the owner then writes its choice back with setText.
 */
#include "widgets/editor/select_editor.h"

#include "widgets/focus_keeper.h"
#include "widgets/theme/icon_font.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int kChooserGlyph = 59148;
constexpr int kChooserSize = 20;
constexpr int kFieldHeight = 40;
} // namespace

SelectEditor::SelectEditor(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    const auto &s = currentTheme().dialog;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_params.padding);
    row->setSpacing(0);
    // The label becomes a child of the editor and is deleted with it. A labelWidth of 0 leaves it
    // its natural width.
    if (m_params.label) {
        m_params.label->setParent(this);
        if (m_params.labelWidth > 0)
            m_params.label->setFixedWidth(m_params.labelWidth);
        row->addWidget(m_params.label);
    }

    const TextStyle style = m_params.style.value_or(TST::smallPrimaryBold());
    TextEditor::Params p;
    p.initialText = m_params.initialText;
    p.hintText = m_params.hint;
    p.font = style.font();
    p.textColor = style.color;
    p.keyboardType = m_params.keyboardType;
    p.decimalLength = m_params.decimalLength;
    p.maxLength = m_params.maxLength;
    p.showClear = m_params.showClear;
    p.selectAllOnFocus = m_params.selectAllOnFocus;
    p.textAlign = m_params.textAlign;
    p.textInputAction = TextInputAction::Next;
    p.borderColor = m_params.borderColor;
    p.height = kFieldHeight;
    p.contentPadding = m_params.contentPadding;
    p.onFocus = m_params.onFocus;
    p.onChange = [this](const QString &text) { changed(text); };
    m_editor = new TextEditor(std::move(p), this);
    m_editor->setObjectName(QStringLiteral("selectField"));
    auto *fieldBox = new QHBoxLayout;
    fieldBox->setContentsMargins(m_params.fieldPadding);
    fieldBox->addWidget(m_editor);
    row->addLayout(fieldBox, 1);

    // Without onSelect no button is made, m_chooser stays null, and callers of chooserButton()
    // must expect that.
    if (m_params.onSelect) {
        auto *chooser = new QToolButton(this);
        chooser->setObjectName(QStringLiteral("chooserButton"));
        chooser->setAutoRaise(true);
        // The button never takes the focus by itself; the click handler decides where it goes.
        chooser->setFocusPolicy(Qt::NoFocus);
        chooser->setFont(IconFont::font(kChooserSize));
        chooser->setText(IconFont::glyph(kChooserGlyph));
        // HexArgb keeps the alpha of a translucent icon colour, which the plain name() would drop.
        chooser->setStyleSheet(QStringLiteral("QToolButton{border:none;color:%1;}")
                                   .arg(m_params.iconColor.value_or(s.grey).name(QColor::HexArgb)));
        connect(chooser, &QToolButton::clicked, this, [this] {
            // The picker opens with no field holding the keyboard.
            takeFocusAway();
            if (m_params.onSelect)
                m_params.onSelect();
        });
        row->addWidget(chooser, 0, Qt::AlignRight | Qt::AlignVCenter);
        m_chooser = chooser;
    }
    // The given height is a minimum wish: the field's 40 plus the vertical padding must fit. With
    // 5 above and below, a height of 40 becomes 50 and one of 60 stays. At 0 the layout decides.
    if (m_params.height > 0)
        setFixedHeight(qMax(m_params.height, kFieldHeight + m_params.padding.top() + m_params.padding.bottom()));
    setFocusProxy(m_editor);
}

QString SelectEditor::text() const
{
    return m_editor->text();
}

void SelectEditor::setText(const QString &text)
{
    m_editor->setText(text);
}

void SelectEditor::changed(const QString &text)
{
    // Without a listener no timer is started and nothing is counted.
    if (!m_params.onSearch)
        return;
    ++m_pending;
    // The editor is the timer's context, so no report comes after it is destroyed.
    QTimer::singleShot(kSearchDelayMs, this, [this, text] {
        // The count must fall with each timer, so the decrement stands first in the test. Two
        // changes 100 ms apart give 2; the first timer leaves 1, the second reaches 0 and reports
        // its own text. An empty text waits out the pause like any other.
        if (--m_pending == 0 && m_params.onSearch)
            m_params.onSearch(text);
    });
}
