/*
 * Keeps one set of row widgets alive across openings and lends it to a new PopupList each time.
 * The constructor wraps the items in hidden rows owned by the button; openMenu passes the rows on
 * with the button as entryOwner, and the list hands them back when it is destroyed.
 */
#include "widgets/button/pop_menu_button.h"

#include "widgets/button/popup_list.h"

#include <QHBoxLayout>

namespace {

ExIconButton::Params markParams(QWidget *text)
{
    ExIconButton::Params p;
    p.icon = PopMenuButton::kMarkGlyph;
    p.text = text;
    p.infoStyle = ButtonInfoStyle::RTI;
    p.alignment = Qt::AlignRight | Qt::AlignVCenter;
    p.padding = QMargins(0, 5, 5, 5);
    p.iconPadding = QMargins(0, 0, 5, 0);
    p.iconSize = 18;
    p.iconColor = QColor::fromRgba(PopMenuButton::kMarkColor);
    p.color = QColor::fromRgba(PopMenuButton::kMarkColor);
    return p;
}

} // namespace

PopMenuButton::PopMenuButton(Params params, QWidget *parent)
    : ExIconButton(markParams(params.text), parent), m_onSelected(std::move(params.onSelected)), m_shape(params.shape)
{
    // Each entry sits in a row of its own that the button keeps between openings.
    for (QWidget *item : params.items) {
        auto *row = new QWidget(this);
        row->setFixedHeight(kEntryHeight);
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(12, 0, 12, 0);
        l->addWidget(item);
        row->hide();
        m_rows.append(row);
    }
    setOnPressed([this] { openMenu(); });
}

PopMenuButton::~PopMenuButton()
{
    // Done while the button is still whole, so that the list can return the rows, which then go as
    // the button's children.
    delete m_menu;
}

void PopMenuButton::openMenu()
{
    // The rows fit in one list at a time. A closed list is deleted a little later, and until then
    // another opening is ignored.
    if (m_menu)
        return;
    BoxDecoration panel;
    panel.color = QColor::fromRgba(kMenuColor);
    panel.radius = m_shape;
    m_menu = new PopupList({.entries = m_rows,
                            .panel = panel,
                            .highlight = QColor(255, 255, 255, 40),
                            .entryOwner = this,
                            .onChosen = m_onSelected},
                           this);
    m_menu->popUnder(this);
}

QWidget *PopMenuButton::menu() const
{
    return m_menu;
}
