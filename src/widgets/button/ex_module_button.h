#pragma once

#include "entity/base/module_entity.h"
#include "widgets/theme/theme.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// A module of the module pickers: its picture with its name under it. A module the user has no
// right to is drawn grey and does nothing when tapped.
class ExModuleButton : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        ModuleData module;
        std::optional<TextStyle> style; // none: size 11
        int iconWidth = 30;
        std::function<void()> onTap;
        bool enabled = true;
    };

    static constexpr QRgb kDisabledTint = 0xFFA5A5A5;

    explicit ExModuleButton(Params params, QWidget *parent = nullptr);

    QLabel *pictureLabel() const { return m_picture; }
    QLabel *nameLabel() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Params m_params;
    QLabel *m_picture = nullptr;
    QLabel *m_name = nullptr;
    bool m_pressed = false;
    bool m_hovered = false;
};
