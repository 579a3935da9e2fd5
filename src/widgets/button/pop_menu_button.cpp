#include "widgets/button/pop_menu_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The pop-up: the entries in a column on translucent black, one 48 high each. It keeps the
// entry widgets between openings and hands them back when it closes.
class PopMenuButton::Menu : public QWidget
{
public:
    Menu(PopMenuButton *owner, const QList<QWidget *> &items, CornerRadii shape)
        : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_owner(owner), m_shape(shape)
    {
        for (QWidget *item : items)
            m_items.append(item);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        setMouseTracking(true);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QWidget *item : items) {
            auto *entry = new QWidget(this);
            entry->setFixedHeight(kEntryHeight);
            auto *l = new QHBoxLayout(entry);
            l->setContentsMargins(12, 0, 12, 0);
            l->addWidget(item);
            item->setAttribute(Qt::WA_TransparentForMouseEvents);
            item->show();
            m_entries.append(entry);
            column->addWidget(entry);
        }
    }

    ~Menu() override
    {
        // The entry widgets belong to the button, which opens them again next time.
        for (QWidget *item : m_items) {
            if (!item)
                continue;
            item->setParent(m_owner);
            item->hide();
        }
    }

    int entryAt(QPoint pos) const
    {
        for (int i = 0; i < m_entries.size(); ++i)
            if (m_entries[i]->geometry().contains(pos))
                return i;
        return -1;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kMenuColor));
        p.drawPath(roundedPath(rect(), m_shape));
        if (m_current >= 0 && m_current < m_entries.size())
            p.fillRect(m_entries[m_current]->geometry(), QColor(255, 255, 255, 40));
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_current = entryAt(event->position().toPoint());
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!rect().contains(event->position().toPoint())) {
            close();
            return;
        }
        choose(entryAt(event->position().toPoint()));
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int n = int(m_entries.size());
        switch (event->key()) {
        case Qt::Key_Escape:
            close();
            return;
        case Qt::Key_Down:
            if (n > 0)
                m_current = (m_current + 1) % n;
            update();
            return;
        case Qt::Key_Up:
            if (n > 0)
                m_current = (m_current - 1 + n) % n;
            update();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose(m_current);
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }

private:
    void choose(int index)
    {
        if (index < 0)
            return;
        const auto onSelected = m_owner->m_onSelected;
        close();
        if (onSelected)
            onSelected(index);
    }

    PopMenuButton *m_owner;
    QList<QPointer<QWidget>> m_items;
    QList<QWidget *> m_entries;
    CornerRadii m_shape;
    int m_current = -1;
};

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
    : ExIconButton(markParams(params.text), parent), m_items(std::move(params.items)),
      m_onSelected(std::move(params.onSelected)), m_shape(params.shape)
{
    for (QWidget *item : m_items) {
        item->setParent(this);
        item->hide();
    }
    setOnPressed([this] { openMenu(); });
}

PopMenuButton::~PopMenuButton()
{
    delete m_menu;
}

void PopMenuButton::openMenu()
{
    if (m_menu)
        return;
    m_menu = new Menu(this, m_items, m_shape);
    m_menu->adjustSize();
    // Under the button's bottom-left corner.
    m_menu->move(mapToGlobal(QPoint(0, height())));
    m_menu->show();
}

QWidget *PopMenuButton::menu() const
{
    return m_menu;
}
