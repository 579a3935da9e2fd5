/*
 * Builds a row of title tabs and keeps their looks in step with the selected index. A click runs
 * select, which stores the index, restyles the tabs and tells the owner; setSelectedIndex is the
 * owner's way in and makes no callback. Through restyle, the selection, the theme and the
 * parameters become a Look for each tab, from which TextTab works out its size, padding and
 * painting.
 */
#include "widgets/tab_bar/text_tab_bar.h"

#include "widgets/theme/icon_font.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kSelectGlyph = 58906;
constexpr int kSelectSize = 20;
constexpr qreal kUnselectedSize = 14.2;
} // namespace

TextTab::TextTab(const QString &title, QWidget *parent) : QAbstractButton(parent)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TextTab::setLook(const Look &look)
{
    m_look = look;
    // The widget's font is the one its title is drawn in, for whoever measures the title.
    setFont(m_look.title.font());
    // A tab can squeeze only if the minimum side padding is set and below at least one of its full
    // side paddings; a negative minimum turns squeezing off. Preferred lets a layout go below the
    // size hint, down to minimumSizeHint, while Minimum holds the tab at its hint.
    const bool squeezes =
        m_look.minSidePadding >= 0 && m_look.minSidePadding < std::max(m_look.padding.left(), m_look.padding.right());
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(squeezes ? QSizePolicy::Preferred : QSizePolicy::Minimum);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QMargins TextTab::shownPadding() const
{
    QMargins padding = m_look.padding;
    const int lack = sizeHint().width() - width();
    if (m_look.minSidePadding < 0 || lack <= 0)
        return padding;
    const int floor = m_look.minSidePadding;
    // The missing width comes off both sides, the odd pixel off the left: with 16 on each side, a
    // floor of 8 and 5 missing, the left becomes 13 and the right 14. Neither side is squeezed
    // below the floor, and a side that starts below it keeps its padding.
    const int left = std::max(std::min(floor, padding.left()), padding.left() - (lack + 1) / 2);
    const int right = std::max(std::min(floor, padding.right()), padding.right() - lack / 2);
    padding.setLeft(left);
    padding.setRight(right);
    return padding;
}

QRect TextTab::iconRect() const
{
    if (!m_look.iconBox)
        return {};
    const QRect inner = rect().marginsRemoved(shownPadding()).adjusted(0, 0, 0, -TextTabBar::kLineWidth);
    // QRect::right() is one less than left plus width, so the 1 is added back to end the box flush
    // with the inner area.
    return QRect(inner.right() + 1 - TextTabBar::kIconBoxWidth, inner.top(), TextTabBar::kIconBoxWidth, inner.height());
}

QSize TextTab::sizeHint() const
{
    const QFontMetrics fm(m_look.title.font());
    int w = fm.horizontalAdvance(text());
    int h = fm.height();
    if (m_look.iconBox) {
        w += TextTabBar::kIconBoxWidth;
        h = qMax(h, QFontMetrics(IconFont::font(kSelectSize)).height());
    }
    return QSize(w, h + TextTabBar::kLineWidth).grownBy(m_look.padding);
}

QSize TextTab::minimumSizeHint() const
{
    QSize size = sizeHint();
    if (m_look.minSidePadding >= 0) {
        const int floor = m_look.minSidePadding;
        // Takes off as much as shownPadding can give up: a side of 16 with a floor of 8 frees 8,
        // and a side of 4 frees nothing. The two must agree, or a tab at its minimum width would
        // cut into its title.
        size.rwidth() -= m_look.padding.left() - std::min(floor, m_look.padding.left());
        size.rwidth() -= m_look.padding.right() - std::min(floor, m_look.padding.right());
    }
    return size;
}

void TextTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect inner = rect().marginsRemoved(shownPadding()).adjusted(0, 0, 0, -TextTabBar::kLineWidth);
    QRect textRect = inner;
    if (m_look.iconBox)
        textRect.setRight(iconRect().left() - 1);
    p.setFont(m_look.title.font());
    p.setPen(m_look.title.color);
    p.drawText(textRect, Qt::AlignCenter, text());
    if (m_look.icon) {
        p.setFont(IconFont::font(kSelectSize));
        p.drawText(iconRect(), Qt::AlignCenter, IconFont::glyph(kSelectGlyph));
    }
    if (m_look.lineColor.alpha() > 0)
        p.fillRect(QRect(0, height() - TextTabBar::kLineWidth, width(), TextTabBar::kLineWidth), m_look.lineColor);
}

TextTabBar::TextTabBar(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_selected(m_params.initialIndex)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_params.margin);
    row->setSpacing(0);
    // A stretch before the tabs pushes them right and one after pushes them left; centring uses
    // both, which share the spare width equally.
    if (m_params.alignment & (Qt::AlignRight | Qt::AlignHCenter))
        row->addStretch(1);
    for (int i = 0; i < m_params.titles.size(); ++i) {
        auto *tab = new TextTab(m_params.titles[i], this);
        tab->setObjectName(QStringLiteral("tab%1").arg(i));
        auto *box = new QHBoxLayout;
        box->setContentsMargins(m_params.tabMargin);
        box->addWidget(tab);
        row->addLayout(box);
        connect(tab, &QAbstractButton::clicked, this, [this, i] { select(i); });
        m_tabs.append(tab);
    }
    if (m_params.alignment & (Qt::AlignLeft | Qt::AlignHCenter))
        row->addStretch(1);
    restyle();
}

void TextTabBar::select(int index)
{
    if (index == m_selected)
        return;
    // The index is stored before the owner is called, so an owner that answers with
    // setSelectedIndex for the same tab returns early there.
    m_selected = index;
    restyle();
    if (m_params.onChange)
        m_params.onChange(index);
}

void TextTabBar::setSelectedIndex(int index)
{
    if (index == m_selected || index < 0 || index >= m_tabs.size())
        return;
    m_selected = index;
    restyle();
}

void TextTabBar::restyle()
{
    const auto &theme = currentTheme();
    const QColor grey = theme.dialog.grey;
    const QColor line = m_params.underlineColor.value_or(theme.primary);
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool selected = i == m_selected;
        TextTab::Look look;
        if (m_params.style) {
            look.title = *m_params.style;
            // The weight of a given style is replaced in both states, while its colour is kept for
            // the selected tab only.
            look.title.weight = selected ? QFont::Bold : QFont::Normal;
            if (!selected)
                look.title.color = grey;
        } else {
            look.title = selected ? TST::primaryBold() : TextStyle{kUnselectedSize, QFont::Normal, grey};
        }
        look.padding = m_params.tabPadding;
        look.minSidePadding = m_params.minTabSidePadding;
        // An alpha of 0 makes paintEvent leave the underline out; its height stays reserved, so
        // titles do not shift when the selection moves.
        look.lineColor = selected && m_params.underline ? line : QColor(Qt::transparent);
        // Every tab reserves the icon's room, though only the selected one draws it, so the icon
        // adds no width when a tab is selected.
        look.iconBox = m_params.showSelectIcon;
        look.icon = m_params.showSelectIcon && selected;
        m_tabs[i]->setLook(look);
    }
}
