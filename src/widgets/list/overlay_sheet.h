#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// Puts one small panel over the current window at a point, without touching the navigation.
// A press anywhere outside the panel closes it (and still reaches what was pressed).
class OverlayEntrySheet : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        std::optional<double> borderRadius; // none: 9
        std::optional<int> durationMs;      // grow time; none: 200
        std::optional<double> height;       // expected size: only decides whether the panel flips
        std::optional<double> width;
        std::optional<QColor> shadowColor; // none: the theme's shadow colour
    };

    // The corner the panel is anchored at and grows from.
    enum class Corner
    {
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
    };

    // What a user shows (for example the previewed picture's path); emptied by close.
    QString key;
    // A marker kept by the user; never read here.
    qint64 mark = 0;

    // Closes the panel shown before, then shows child (taken over) at the global point.
    void show(QWidget *child, QWidget *context, QPoint globalOffset, const Options &options = {});
    // Removes the shown panel and empties key; without a panel it changes nothing.
    void close();
    QWidget *panel() const { return m_panel.data(); }
    // The shown panel's growth corner (top-left when none is shown).
    Corner corner() const { return m_corner; }
    // The shown panel's grow animation, while it runs; nullptr otherwise.
    QVariantAnimation *growAnimation() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_panel;
    Corner m_corner = Corner::TopLeft;
};

// The one overlay sheet shared by the whole program.
class SysOverlay
{
public:
    static OverlayEntrySheet &overlay();
};
