#pragma once

#include "widgets/button/ex_icon_button.h"

#include <QList>
#include <QPointer>

class PopupList;

// A text with a drop-down mark that opens a menu of widgets under its bottom-left corner and
// reports the index of the entry chosen; a menu closed without a choice reports nothing.
class PopMenuButton : public ExIconButton
{
    Q_OBJECT

public:
    struct Params
    {
        QList<QWidget *> items;  // one per entry; the button takes ownership
        QWidget *text = nullptr; // shown before the mark; the button takes ownership
        std::function<void(int)> onSelected;
        CornerRadii shape; // of the menu
    };

    static constexpr int kMarkGlyph = 58951;
    static constexpr QRgb kMarkColor = 0xFFFB7135;
    static constexpr QRgb kMenuColor = 0xAA000000;
    static constexpr int kEntryHeight = 48;

    explicit PopMenuButton(Params params, QWidget *parent = nullptr);
    ~PopMenuButton() override;

    // Opens the menu, as a tap does; the open menu, or nullptr while it is closed.
    void openMenu();
    QWidget *menu() const;

private:
    QList<QWidget *> m_rows; // each entry in the row the menu shows it in
    std::function<void(int)> m_onSelected;
    CornerRadii m_shape;
    QPointer<PopupList> m_menu;
};
