/*
 * Turns a press into a pop-up list of texts, and the row chosen there into a callback and a label.
 * openMenu is a coroutine: it may first await a loader, then builds new entry widgets and a
 * PopupList whose callback leads to chosen. Two lists are in play: the items, which give the label
 * its text, and the offered texts, which a loader can replace, so an index picked from the second
 * is looked up in the first. The button and the list watch each other through QPointer, as either
 * may go first.
 */
#include "widgets/button/menu_button.h"

#include "util/translate.h"
#include "widgets/button/popup_list.h"
#include "widgets/text/plain_label.h"

#include <QLabel>
#include <QPainter>

namespace {

struct MenuStyle
{
    QColor placeholder;
    double placeholderSize;
    QColor shadow;
    int elevation;
    QColor hover;

    static MenuStyle current()
    {
        return {QColor::fromRgba(0xFF9E9E9E), 13, QColor(0, 0, 0, 138), 10, currentTheme().general.hover};
    }
};

// One entry of the list: its text; the list paints the highlight behind it.
class MenuEntry : public QWidget
{
public:
    MenuEntry(const QString &text, const TextStyle &style) : m_text(text), m_style(style)
    {
        setObjectName(QStringLiteral("menuEntry"));
        setFixedHeight(MenuButton::kEntryHeight);
        setMinimumWidth(112);
        // Lets code that cannot name this file-local class read the entry's text as a dynamic
        // property.
        setProperty("text", text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(m_style.font());
        p.setPen(m_style.color.isValid() ? m_style.color : currentTheme().components.textColor);
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }
    QSize sizeHint() const override
    {
        // The 32 is the 16-pixel inset that paintEvent leaves on both sides: a text 100 wide asks
        // for 132, while one 60 wide comes to 92 and is raised to 112.
        const int w = QFontMetrics(m_style.font()).horizontalAdvance(m_text) + 32;
        return QSize(std::max(112, w), MenuButton::kEntryHeight);
    }

private:
    QString m_text;
    TextStyle m_style;
};

ExIconButton::Params iconButtonParams(const MenuButton::Params &p)
{
    ExIconButton::Params b;
    b.icon = p.icon;
    b.padding = p.padding;
    b.iconPadding = p.iconPadding;
    // Left unset, the size stays at the default of ExIconButton::Params.
    if (p.iconSize)
        b.iconSize = *p.iconSize;
    b.alignment = p.alignment;
    b.iconColor = p.iconColor;
    b.color = p.iconColor;
    b.infoStyle = p.style.value_or(ButtonInfoStyle::RTI);
    b.enabled = true;
    b.skipTraversal = true;
    return b;
}

} // namespace

// The base is initialised first, so iconButtonParams reads params before it is moved into
// m_params.
MenuButton::MenuButton(Params params, QWidget *parent)
    : ExIconButton(iconButtonParams(params), parent), m_params(std::move(params))
{
    if (m_params.showSelected) {
        const int i = m_params.selectedIndex;
        // The default of -1 fails this test, as does an index past the end, and the button then
        // starts with the placeholder.
        if (i >= 0 && i < m_params.items.size()) {
            m_label = m_params.items[i];
        } else {
            m_label = tt(QStringLiteral("请选择"));
            m_placeholder = true;
        }
        setText(makeLabel());
    }
    setOnPressed([this] { openMenu(); }); // runs on by itself
}

MenuButton::~MenuButton()
{
    // The list has no parent, so it would outlast the button; closing it also deletes it.
    if (m_menu)
        m_menu->close();
}

void MenuButton::setItems(QStringList items)
{
    m_params.items = std::move(items);
    // Without a loader the menu offers the items, so the next opening lists the new ones.
    if (!m_params.onLoadItems)
        m_menuTextList.reset();
}

void MenuButton::showEntry(int index)
{
    if (!m_params.showSelected || index < 0 || index >= m_params.items.size())
        return;
    m_label = m_params.items[index];
    m_placeholder = false;
    setText(makeLabel());
}

const QStringList &MenuButton::menuTextList() const
{
    // Filled on first use, hence mutable. A loader's answer takes this place in openMenu, and
    // setItems empties it when there is no loader.
    if (!m_menuTextList)
        m_menuTextList = m_params.items;
    return *m_menuTextList;
}

std::optional<QString> MenuButton::label() const
{
    return m_label;
}

QWidget *MenuButton::menu() const
{
    return m_menu.data();
}

// Needs m_label to hold a value; each caller sets it, and m_placeholder with it, beforehand.
QLabel *MenuButton::makeLabel() const
{
    if (m_placeholder) {
        const MenuStyle style = MenuStyle::current();
        return buttonLabel(*m_label, TextStyle{style.placeholderSize, QFont::Normal, style.placeholder});
    }
    const TextStyle &style = m_params.selectedTextStyle;
    auto *label = new ElidedLabel(*m_label);
    label->setFont(style.font());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color.isValid() ? style.color : currentTheme().components.textColor);
    label->setPalette(pal);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

QCoro::Task<void> MenuButton::openMenu()
{
    QPointer<MenuButton> self(this);
    if (m_params.onLoadItems) {
        // Called through a copy: the loader's coroutine reads its captures from the callable,
        // which must live on when the button goes while the entries load.
        const auto load = m_params.onLoadItems;
        QStringList loaded = co_await load();
        // The button may have been deleted during the wait, so self is tested before a member is
        // touched.
        if (!self)
            co_return;
        m_menuTextList = std::move(loaded);
    }
    // The button may have left the screen while the entries loaded.
    if (!self || !isVisible())
        co_return;
    // m_menu follows one list only, so an earlier one still open is closed before the pointer
    // moves to the new one.
    if (m_menu)
        m_menu->close();
    const MenuStyle style = MenuStyle::current();
    QList<QWidget *> entries;
    for (const QString &text : menuTextList())
        entries.append(new MenuEntry(text, m_params.menuTextStyle));
    BoxDecoration panel;
    panel.color = m_params.menuColor;
    panel.radius = m_params.menuShape;
    if (m_params.menuBorder)
        panel.border = BoxBorder{m_params.menuBorder, m_params.menuBorder, m_params.menuBorder, m_params.menuBorder};
    panel.shadows = {BoxShadow{style.shadow, qreal(style.elevation), QPointF(0, style.elevation / 2.0)}};
    // With an elevation of 10 the margins are 10 at the left and right, 5 above and 15 below; the
    // extra room below suits a shadow offset 5 downwards.
    const int e = style.elevation;
    // Given neither a parent nor an entryOwner, the list owns the new entries, and they are
    // deleted with it after it closes.
    m_menu = new PopupList({.entries = entries,
                            .panel = panel,
                            .panelMargins = QMargins(e, e / 2, e, e * 3 / 2), // room for the shadow
                            .highlight = style.hover,
                            .emptyHeight = 16,
                            .onChosen = [self](int i) {
                                if (self)
                                    self->chosen(i);
                            }});
    m_menu->popUnder(this);
}

void MenuButton::chosen(int index)
{
    // Reported before the label changes, so if the callback replaces the items, the index is
    // looked up in the new ones.
    if (m_params.onSelected)
        m_params.onSelected(index);
    if (!m_params.showSelected)
        return;
    // Items can be empty although a row was chosen, when a loader supplied the texts; no label can
    // be found then, so the old one is dropped.
    if (m_params.items.isEmpty()) {
        m_label.reset();
        m_placeholder = false;
        setText(nullptr);
        return;
    }
    // An index the current entries do not reach keeps the label it had.
    if (index < 0 || index >= m_params.items.size())
        return;
    m_label = m_params.items[index];
    m_placeholder = false;
    setText(makeLabel());
}
