#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class FSwitch;

// A form row with a title at the start and an on/off switch at the end.
class ItemSwitch : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QWidget *title = nullptr; // owned; sits in a box titleWidth wide
        double titleWidth = 0;
        bool value = false;
        QMargins padding;
        double switchWidth = 40; // the room the switch takes; its track is always 40 wide
        double switchHeight = 20;
        std::function<void(bool)> onChanged;
        std::optional<QColor> openColor; // none: amber, deep amber under the dark theme
    };

    explicit ItemSwitch(Params params, QWidget *parent = nullptr);

    // The value as the parent gives it again.
    void setValue(bool value);
    FSwitch *fswitch() const { return m_switch; }

    // The open colour when the caller gives none.
    static QColor defaultOpenColor();

private:
    FSwitch *m_switch = nullptr;
};
