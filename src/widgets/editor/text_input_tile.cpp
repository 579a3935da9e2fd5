/*
 * Stacks a heading over either a text field or, when there is no value, a fixed icon. The choice
 * is made once, in the constructor, and m_editor stays null in the icon case.
 */
#include "widgets/editor/text_input_tile.h"

#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kNoValueGlyph = 58914;
constexpr int kNoValueSize = 24;
constexpr qreal kTitleSize = 13;
constexpr qreal kNoteSize = 11;
constexpr qreal kTextSize = 13;
constexpr int kFieldHeight = 40;
const QColor kOrange = QColor::fromRgba(0xFFFF9800);
} // namespace

TextInputTile::TextInputTile(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    const auto &s = currentTheme().dialog;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const MarkerText title(QStringLiteral("┋"), RichTextStyle{kTitleSize, QFont::Bold, std::nullopt});
    // Title and note form one string, with the title enclosed in the marker that carries the bold
    // style; the note takes the smaller grey default.
    auto *heading =
        new SuperRichText({title}, QStringLiteral("┋") + m_params.title + QStringLiteral("┋") + m_params.note,
                          SuperRichText::Options{RichTextStyle{kNoteSize, std::nullopt, s.grey}}, this);
    heading->setObjectName(QStringLiteral("tileTitle"));
    column->addWidget(heading);
    if (!m_params.value) {
        auto *icon = new QLabel(IconFont::glyph(kNoValueGlyph), this);
        icon->setObjectName(QStringLiteral("tileIcon"));
        icon->setFont(IconFont::font(kNoValueSize));
        column->addWidget(icon, 0, Qt::AlignLeft);
        // Leaves before the field is created, so users of editor() must allow for null.
        return;
    }
    TextEditor::Params p;
    p.initialText = *m_params.value;
    p.height = kFieldHeight;
    p.textAlign = Qt::AlignLeft;
    p.font = sysFont(kTextSize);
    p.textColor = kOrange;
    p.fillColor = currentTheme().general.canvas;
    p.borderRadius = 5;
    p.selectAllOnFocus = true;
    // Enter moves on to the next field, whose focus policy must accept Tab.
    p.textInputAction = TextInputAction::Next;
    m_editor = new TextEditor(std::move(p), this);
    m_editor->setObjectName(QStringLiteral("tileField"));
    column->addWidget(m_editor);
    setFocusProxy(m_editor);
}

// Reads the live field, not the initial value in m_params. An empty result can mean an emptied
// field or no field at all.
QString TextInputTile::text() const
{
    return m_editor ? m_editor->text() : QString();
}
