#pragma once

#include "util/seam_timer.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/theme/theme.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ExIcon;
class QBoxLayout;
class QLabel;

// How a glyph and a text sit together: a row with the text first (RTI) or the glyph first (RIT),
// or a column with the text above (CTI) or the glyph above (CIT).
enum class ButtonInfoStyle
{
    RTI,
    RIT,
    CTI,
    CIT
};

// "ButtonInfoStyle." followed by the value's name.
QString toString(ButtonInfoStyle style);

// A plain one-line text for a button's label; no style means the theme's text button style.
QLabel *buttonLabel(const QString &text, const std::optional<TextStyle> &style = std::nullopt);

// The general button of the program: a glyph of the icon font and/or a label, placed by
// ButtonInfoStyle, inside a rounded, optionally filled and outlined box.
//
// The padding is applied twice, once around the button's whole face and once around the content
// inside the label box; the screens are laid out with that spacing.
class ExIconButton : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        std::optional<int> icon; // code point of the glyph; none shows no glyph
        QWidget *text = nullptr; // the label; the button takes ownership
        std::function<void()> onPressed;
        std::function<void()> onLongPress;
        QMargins padding{3, 3, 3, 3};
        QMargins margin;
        QMargins iconPadding{3, 3, 3, 3};
        double iconSize = 20;
        std::optional<QColor> iconColor;
        Qt::Alignment alignment = Qt::AlignCenter;
        std::optional<QColor> color; // glyph colour when iconColor is none
        std::optional<QColor> backgroundColor;
        std::optional<QColor> disabledColor; // glyph colour without onPressed; fill when disabled
        std::optional<QColor> overlayColor;  // hover and press highlight; none: the theme's
        ButtonInfoStyle infoStyle = ButtonInfoStyle::RTI;
        std::optional<int> width; // of the label box, inside the face's padding
        std::optional<int> height;
        std::optional<QColor> borderColor;       // none: no outline
        std::optional<double> borderWidth;       // none: 1
        std::optional<CornerRadii> borderRadius; // none: 5 on every corner for the face
        QList<BoxShadow> boxShadow;              // drawn only with a background colour
        bool skipTraversal = true;               // kept out of Tab focus
        bool enabled = true;
        QString tooltip;
    };

    // Held down this long, a press is a long press.
    static constexpr int kLongPressMs = 500;

    explicit ExIconButton(Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }

    // Changes the parent makes between two builds.
    void setIcon(std::optional<int> icon);
    void setText(QWidget *text);
    void setOnPressed(std::function<void()> onPressed);
    void setOnLongPress(std::function<void()> onLongPress);
    void setButtonEnabled(bool enabled);
    void setBackgroundColor(std::optional<QColor> color);
    void setBorderColor(std::optional<QColor> color);
    void setIconColor(std::optional<QColor> color);
    void setIconSize(double size);

    // What the button shows now.
    ExIcon *glyph() const { return m_glyph; }
    QWidget *textWidget() const { return m_params.text; }
    // The box of width × height that holds the content.
    QWidget *labelBox() const { return m_box; }
    std::optional<QColor> shownFill() const;
    QColor glyphColor() const;
    bool shadowsShown() const { return m_params.backgroundColor.has_value() && !m_params.boxShadow.isEmpty(); }
    // Whether a tap or a long press does anything.
    bool clickable() const;
    // The face: the button without its margin.
    QRect faceRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void buildContent();
    void applyState();

    Params m_params;
    QWidget *m_box = nullptr;
    QWidget *m_content = nullptr;
    ExIcon *m_glyph = nullptr;
    SeamTimer m_longPress;
    bool m_pressed = false;
    bool m_longPressed = false;
    bool m_hovered = false;
};

// A glyph alone in the secondary text colour, named name: the small actions beside a row.
ExIconButton *secondaryGlyphButton(int glyph, double size, const QString &name, std::function<void()> onPressed);
// A glyph and a word in the text colour, named name: an action of a page header.
ExIconButton *headerGlyphButton(int glyph, const QString &text, const QString &name, std::function<void()> onPressed);
