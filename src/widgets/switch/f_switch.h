#pragma once

#include <QColor>
#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

// The colours of the sliding switch; each one the caller leaves out comes from here.
struct FSwitchStyle
{
    QColor color;       // track while off
    QColor openColor;   // track while on
    QColor sliderColor; // the thumb

    static FSwitchStyle current();
};

// What a caller may change of the switch's look; the colours left out come from FSwitchStyle.
struct FSwitchOptions
{
    Qt::Alignment alignment = Qt::AlignCenter; // where the track sits in the space given
    std::optional<QColor> color;
    std::optional<QColor> openColor;
    std::optional<QColor> sliderColor;
};

// The app's sliding on/off switch: a rounded track 40 wide and `height` high with a round thumb.
// A tap toggles it; dragging the thumb moves it, and the release snaps it to the nearer end.
class FSwitch : public QWidget
{
    Q_OBJECT

public:
    using Options = FSwitchOptions;

    static constexpr double kTrackWidth = 40;
    // Extra thumb width while a drag is in progress.
    static constexpr double kDragGrow = 10;
    static constexpr int kColorAnimationMs = 350;
    static constexpr int kThumbAnimationMs = 200;
    // A mouse that moves this far with the button down is dragging the thumb, not tapping.
    static constexpr double kDragSlop = 2;

    FSwitch(double height, std::function<void(bool)> onChanged, bool value, Options options = {},
            QWidget *parent = nullptr);

    bool value() const { return m_value; }
    // The value as the parent gives it again (a rebuild): the thumb goes to that end.
    void setValue(bool value);
    void setOnChanged(std::function<void(bool)> onChanged) { m_onChanged = std::move(onChanged); }

    double trackHeight() const { return m_height; }
    // Gap between a track end and the thumb.
    double inset() const { return m_height / 18; }
    double thumbDiameter() const { return m_height * 0.9033333333333334; }
    // The thumb's distance from its left rest position when on.
    double rightEnd() const { return kTrackWidth - 2 * inset() - thumbDiameter(); }
    // A drag released at or past this offset switches on.
    double midpoint() const { return rightEnd() / 2; }

    double fixOffset() const { return m_fixOffset; }
    bool dragging() const { return m_dragging; }

    // The gesture steps the mouse handlers drive; public so that a caller can drive the thumb.
    void tap();
    void beginDrag();
    void dragBy(double dx);
    void endDrag();
    void cancelDrag();

    // The track's rectangle inside the widget, placed by the alignment.
    QRectF trackRect() const;
    // The thumb's rectangle as drawn now (it lags the offset while it animates).
    QRectF thumbRect() const;
    // The track colour as drawn now.
    QColor trackColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void moveThumb();
    void recolor();

    double m_height;
    std::function<void(bool)> m_onChanged;
    bool m_value;
    Options m_options;
    double m_fixOffset = 0;
    bool m_dragging = false;
    bool m_valueBeforeDrag = false;

    // What is drawn: the thumb's offset and extra width, and how far the track is towards on.
    double m_shownOffset = 0;
    double m_shownGrow = 0;
    double m_shownOn = 0;
    QVariantAnimation m_thumbAnimation;
    QVariantAnimation m_colorAnimation;

    bool m_pressed = false;
    QPointF m_pressPos;
    double m_lastX = 0;
};
