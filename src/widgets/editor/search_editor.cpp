/*
 * Wraps a TextEditor as a rounded search box and delays its change reports. Each edit reaches
 * changed, which starts a timer and counts it in m_pending; the timer that brings the count to 0
 * calls onSearch. Cleared text takes a shorter path and is reported at once.
 */
#include "widgets/editor/search_editor.h"

#include "util/translate.h"
#include "widgets/editor/text_editor.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kMagnifierGlyph = 59260;
constexpr int kMagnifierSize = 20;
constexpr qreal kRadius = 30;
constexpr qreal kHintSize = 11;
} // namespace

SearchEditor::SearchEditor(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    const auto &s = currentTheme().dialog;
    auto *magnifier = new QLabel(IconFont::glyph(kMagnifierGlyph));
    magnifier->setObjectName(QStringLiteral("searchIcon"));
    magnifier->setFont(IconFont::font(kMagnifierSize));
    magnifier->setStyleSheet(QStringLiteral("color:%1").arg(s.grey.name()));

    TextEditor::Params p;
    p.hintText = m_params.hint.value_or(tt(QStringLiteral("输入名称，编号，电话等查找")));
    p.hintStyle = TextStyle{kHintSize, QFont::Normal, s.hint};
    p.font = sysFont(13);
    p.selectAllOnFocus = true;
    p.maxLength = m_params.maxLength;
    p.showClear = true;
    p.textInputAction = TextInputAction::Next;
    p.borderRadius = kRadius;
    p.borderColor = s.outline;
    p.fillColor = m_params.fillColor;
    p.prefix = magnifier;
    p.contentPadding = QMargins(10, 0, 6, 0);
    p.onChange = [this](const QString &text) { changed(text); };
    m_editor = new TextEditor(std::move(p), this);
    m_editor->setObjectName(QStringLiteral("searchField"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    // A width of 200 with a minWidth of 120 lets the box range from 120 to 200. A minWidth of 0,
    // or of 200 and more, fixes it at 200.
    if (m_params.width > 0 && m_params.minWidth > 0 && m_params.minWidth < m_params.width) {
        setMinimumWidth(m_params.minWidth);
        setMaximumWidth(m_params.width);
    } else if (m_params.width > 0) {
        setFixedWidth(m_params.width);
    }
    if (m_params.height > 0)
        setFixedHeight(m_params.height);
    // Setting the focus on the box puts it into the field.
    setFocusProxy(m_editor);
}

// Asks for the full width, so a box with a minWidth narrows only when the layout runs short.
QSize SearchEditor::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_params.width > 0)
        hint.setWidth(m_params.width);
    return hint;
}

QString SearchEditor::text() const
{
    return m_editor->text();
}

// A lone blank returns before the count rises, so an earlier change still waiting is reported as
// usual.
void SearchEditor::changed(const QString &text)
{
    if (text == QStringLiteral(" "))
        return;
    // Changes at 0, 100 and 200 ms raise the count to 3. The timers at 300 and 400 lower it to 1,
    // and the one at 500 reaches 0 and reports the third text.
    ++m_pending;
    // The timers are never cancelled: one that ends after a later change only counts down.
    QTimer::singleShot(kSearchDelayMs, this, [this, text] {
        if (--m_pending == 0 && !text.isEmpty() && m_params.onSearch)
            m_params.onSearch(text);
    });
    // The timer of an emptied text is started as well. It reports nothing itself, but its count
    // keeps an older text still waiting from being reported afterwards.
    if (text.isEmpty() && m_params.onSearch)
        m_params.onSearch(text);
}
