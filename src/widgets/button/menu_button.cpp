#include "widgets/button/menu_button.h"

#include "util/translate.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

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

// One entry of the list.
class MenuEntry : public QWidget
{
public:
    MenuEntry(const QString &text, const TextStyle &style, std::function<void()> onTap)
        : m_text(text), m_style(style), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("menuEntry"));
        setFixedHeight(MenuButton::kEntryHeight);
        setMinimumWidth(112);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setProperty("text", text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (underMouse())
            p.fillRect(rect(), MenuStyle::current().hover);
        p.setFont(m_style.font());
        p.setPen(m_style.color.isValid() ? m_style.color : currentTheme().components.textColor);
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }
    QSize sizeHint() const override
    {
        const int w = QFontMetrics(m_style.font()).horizontalAdvance(m_text) + 32;
        return QSize(std::max(112, w), MenuButton::kEntryHeight);
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_text;
    TextStyle m_style;
    std::function<void()> m_onTap;
};

// The chosen entry on one line, cut with an ellipsis when the button is narrower than it.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
        p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown);
    }
};

} // namespace

// The pop-up list: a rounded panel in the menu colour over a soft shadow. A click outside or
// Escape closes it without a choice.
class MenuButton::Menu : public QWidget
{
public:
    Menu(const QStringList &texts, const Params &params, std::function<void(int)> onChosen)
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_color(params.menuColor),
          m_shape(params.menuShape), m_border(params.menuBorder)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        const int e = MenuStyle::current().elevation;
        // Room for the shadow around the panel.
        setContentsMargins(e, e / 2, e, e * 3 / 2);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < texts.size(); ++i) {
            layout->addWidget(new MenuEntry(texts[i], params.menuTextStyle, [this, i, onChosen] {
                // Closed first, so that whatever the choice opens is not covered by the list.
                close();
                onChosen(i);
            }));
        }
        if (texts.isEmpty())
            layout->addSpacing(16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const MenuStyle style = MenuStyle::current();
        const QRectF panel = QRectF(rect()).marginsRemoved(contentsMargins().toMarginsF());
        BoxDecoration deco;
        deco.color = m_color;
        deco.radius = m_shape;
        if (m_border)
            deco.border = BoxBorder{m_border, m_border, m_border, m_border};
        deco.shadows = {BoxShadow{style.shadow, qreal(style.elevation), QPointF(0, style.elevation / 2.0)}};
        paintBoxDecoration(p, panel, deco);
    }

private:
    QColor m_color;
    CornerRadii m_shape;
    std::optional<BorderSide> m_border;
};

namespace {

ExIconButton::Params iconButtonParams(const MenuButton::Params &p)
{
    ExIconButton::Params b;
    b.icon = p.icon;
    b.padding = p.padding;
    b.iconPadding = p.iconPadding;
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

MenuButton::MenuButton(Params params, QWidget *parent)
    : ExIconButton(iconButtonParams(params), parent), m_params(std::move(params))
{
    if (m_params.showSelected) {
        const int i = m_params.selectedIndex;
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
    if (m_menu)
        m_menu->close();
}

void MenuButton::setItems(QStringList items)
{
    m_params.items = std::move(items);
}

const QStringList &MenuButton::menuTextList() const
{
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

QLabel *MenuButton::makeLabel() const
{
    if (m_placeholder) {
        const MenuStyle style = MenuStyle::current();
        return buttonLabel(*m_label, TextStyle{style.placeholderSize, QFont::Normal, style.placeholder});
    }
    const TextStyle &style = m_params.selectedTextStyle;
    auto *label = new ElidedLabel(*m_label);
    label->setTextFormat(Qt::PlainText);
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
        if (!self)
            co_return;
        m_menuTextList = std::move(loaded);
    }
    // The button may have left the screen while the entries loaded.
    if (!self || !isVisible())
        co_return;
    if (m_menu)
        m_menu->close();
    auto *menu = new Menu(menuTextList(), m_params, [self](int i) {
        if (self)
            self->chosen(i);
    });
    m_menu = menu;
    menu->adjustSize();
    // The panel's own corner sits at the button's bottom-left corner; the shadow margin lies outside.
    const QPoint anchor = mapToGlobal(QPoint(0, height()));
    menu->move(anchor - QPoint(menu->contentsMargins().left(), menu->contentsMargins().top()));
    menu->show();
}

void MenuButton::chosen(int index)
{
    if (m_params.onSelected)
        m_params.onSelected(index);
    if (!m_params.showSelected)
        return;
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
