#pragma once

#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QMargins>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// One tab of a TextTabBar: its title, the box of the selection icon, the bottom line.
class TextTab : public QAbstractButton
{
    Q_OBJECT

public:
    struct Look
    {
        TextStyle title;
        QMargins padding;
        int minSidePadding = -1; // what the left and right padding may shrink to; -1: they keep theirs
        QColor lineColor;        // transparent when not underlined
        bool iconBox = false;
        bool icon = false; // the selection icon in its box
    };

    TextTab(const QString &title, QWidget *parent = nullptr);
    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // The box after the title that holds the selection icon (empty when there is none).
    QRect iconRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The padding at the tab's width: the sides give up what the width lacks of the size hint.
    QMargins shownPadding() const;

    Look m_look;
};

// A row of text tabs. The selected one is bold, optionally underlined and marked with a selection
// icon; a tap on another tab selects it and reports its index.
class TextTabBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLineWidth = 2;
    static constexpr int kIconBoxWidth = 22;

    struct Params
    {
        QStringList titles;
        std::function<void(int)> onChange;
        QMargins tabPadding{10, 8, 10, 8};
        // In a bar given less width than it asks, the tabs' side padding shrinks down to this
        // before the bar asks for more; -1: it keeps tabPadding.
        int minTabSidePadding = -1;
        QMargins tabMargin;
        QMargins margin;
        int initialIndex = 0; // read at the first build only
        Qt::Alignment alignment = Qt::AlignLeft;
        std::optional<QColor> underlineColor; // none: the primary colour
        bool underline = true;
        bool showSelectIcon = false;
        std::optional<TextStyle> style;
    };

    explicit TextTabBar(Params params, QWidget *parent = nullptr);

    int selectedIndex() const { return m_selected; }
    // Moves the selection for the owner (its view moved by other means); onChange is not told.
    void setSelectedIndex(int index);
    TextTab *tab(int index) const { return m_tabs.value(index); }
    int count() const { return int(m_tabs.size()); }

private:
    void select(int index);
    void restyle();

    Params m_params;
    QList<TextTab *> m_tabs;
    int m_selected = 0;
};
