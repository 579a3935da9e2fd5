#pragma once

#include "widgets/button/ex_icon_button.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

// The look a custom check box keeps: checked when its value is true.
enum class CheckStatus
{
    checked,
    unchecked
};
// "CheckStatus." followed by the value's name.
QString toString(CheckStatus status);

// The round box itself: a ring, filled with a white tick while checked. A press reports the
// inverse of the shown value; the box never changes itself, it shows what its owner gives it.
class CustomCheckBox : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        bool value = false;
        std::function<void(bool)> onChanged;
        std::optional<QColor> checkedColor; // none: the deep primary colour
        std::optional<QColor> borderColor;  // none: the deep primary colour
        double size = 14;                   // of the tick
        QMargins padding{4, 4, 4, 4};
    };

    static constexpr double kRingWidth = 2;

    explicit CustomCheckBox(Params params, QWidget *parent = nullptr);

    bool checked() const { return m_checked; }
    CheckStatus status() const { return m_status; }
    // The owner's value on a rebuild.
    void setValue(bool value);
    void setOnChanged(std::function<void(bool)> onChanged) { m_params.onChanged = std::move(onChanged); }
    void setCheckedColor(std::optional<QColor> color);

    // The ring's rectangle inside the widget.
    QRectF boxRect() const;
    QColor checkedColor() const;
    QColor borderColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Params m_params;
    bool m_checked = false;
    CheckStatus m_status = CheckStatus::unchecked;
};

// The app's check box with an optional label: the box alone, or box and label placed by `style`
// inside one flat button. A disabled box only tells why it cannot change; with keepChecked a
// checked box cannot be unchecked.
class ExCheckBox : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        ButtonInfoStyle style = ButtonInfoStyle::RIT; // RIT box then label, RTI label then box, CTI, CIT
        QWidget *title = nullptr;                     // owned; none: the bare box
        Qt::Alignment mainAxisAlignment = Qt::AlignLeft;
        bool enabled = true;
        bool value = false;
        std::function<void(bool)> onChanged;
        std::optional<QColor> checkedColor;
        std::optional<QColor> borderColor;
        double size = 14;
        std::optional<QMargins> padding; // the labelled button's (none: 0, 5, 5, 5) and the box's
        bool keepChecked = false;
        std::optional<QString> disabledMessage; // a press on the box while disabled
        std::optional<QString> tooltip;
    };

    explicit ExCheckBox(Params params, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    // The parent's value on a rebuild.
    void setValue(bool value);
    CustomCheckBox *box() const { return m_box; }
    QWidget *title() const { return m_params.title; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void boxPressed(bool newValue);
    void labelPressed();
    void take(bool newValue);

    Params m_params;
    bool m_value = false;
    CustomCheckBox *m_box = nullptr;
};
