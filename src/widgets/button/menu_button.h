#pragma once

#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/theme/theme.h"

#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class PopupList;
class QLabel;

// An icon button that opens a pop-up list of texts under its bottom-left corner and reports the
// index chosen. It can show the chosen entry as its label, and can reload its entries before
// each opening.
class MenuButton : public ExIconButton
{
    Q_OBJECT

public:
    struct Params
    {
        QStringList items; // the entries, and the source of the shown label
        TextStyle menuTextStyle;
        TextStyle selectedTextStyle;
        int selectedIndex = -1; // the entry shown as the label at first
        std::function<void(int)> onSelected;
        int icon = 0;
        bool showSelected = true;
        std::optional<double> iconSize;
        Qt::Alignment alignment = Qt::AlignCenter;
        std::optional<QColor> iconColor;
        QColor menuColor = Qt::white;
        std::optional<ButtonInfoStyle> style; // none: RTI
        CornerRadii menuShape;
        std::optional<BorderSide> menuBorder;
        QMargins padding{3, 3, 3, 3};
        QMargins iconPadding{3, 3, 3, 3};
        // Called before every opening; its answer replaces the entries offered.
        std::function<QCoro::Task<QStringList>()> onLoadItems;
    };

    static constexpr int kEntryHeight = 48;

    explicit MenuButton(Params params, QWidget *parent = nullptr);
    ~MenuButton() override;

    // The entries as the parent gives them again; the shown label stays as it is.
    void setItems(QStringList items);
    // Shows entry index of the items as the label, as if chosen, without reporting it.
    void showEntry(int index);
    const QStringList &items() const { return m_params.items; }
    // The entries the menu offers now.
    const QStringList &menuTextList() const;
    // The label shown beside the glyph: none when there is none.
    std::optional<QString> label() const;

    // A tap's work: load the entries when asked to, then open the menu.
    QCoro::Task<void> openMenu();
    // The open pop-up list, or nullptr while it is closed; its entries are named "menuEntry".
    QWidget *menu() const;

private:
    QLabel *makeLabel() const;
    void chosen(int index);

    Params m_params;
    // Entry i of items, or the placeholder while nothing valid is chosen; none: no label.
    std::optional<QString> m_label;
    bool m_placeholder = false;
    mutable std::optional<QStringList> m_menuTextList;
    QPointer<PopupList> m_menu;
};
