#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPainter;
class QVariantAnimation;

// Building blocks shared by the screen bases.
namespace statepage {

// Glyphs of the icon font that the bases show, drawn by us.
enum class Glyph : uint
{
    BackTop = 0xE6C0,
    Save = 0xE61A
};
void paintGlyph(QPainter &p, Glyph glyph, const QRectF &box, const QColor &colour);

// One glyph at a fixed size.
class GlyphIcon : public QWidget
{
public:
    GlyphIcon(Glyph glyph, int size, QColor colour, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Glyph m_glyph;
    int m_size;
    QColor m_colour;
};

// A row of a list: the row's widget, with a press and hover overlay; a tap gives clicked, a
// press held still for the long-press time gives longPressed instead.
class RowButton : public QWidget
{
    Q_OBJECT
public:
    RowButton(QWidget *child, QColor overlay, QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();
    void longPressed();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    QColor m_overlay;
    bool m_down = false;
    bool m_hover = false;
    QTimer m_longPress;
};

// The app bar: a back button while the screen can go back, the title, the actions at the end.
class AppBar : public QWidget
{
    Q_OBJECT
public:
    explicit AppBar(QWidget *parent = nullptr);
    // Replaces title and actions; the bar owns them.
    void setContent(QWidget *title, const QList<QWidget *> &actions, bool centerTitle, int titleSpacing);
    void setBackground(const std::optional<QColor> &colour);
    void setBackVisible(bool on);
    QWidget *titleWidget() const { return m_title; }

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void placeTitle();

    QHBoxLayout *m_row = nullptr;
    QHBoxLayout *m_actionBox = nullptr;
    bool m_centerTitle = true;
    QWidget *m_back = nullptr;
    QPointer<QWidget> m_title;
    QList<QPointer<QWidget>> m_actions;
    std::optional<QColor> m_background;
};

// The back-to-top button: a 50 × 50 box whose round button scales in and out.
class BackTopButton : public QWidget
{
    Q_OBJECT
public:
    explicit BackTopButton(QWidget *parent = nullptr);
    void setShown(bool on);
    bool isShown() const { return m_shown; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool m_shown = false;
    qreal m_scale = 0;
    QVariantAnimation *m_anim = nullptr;
};

// Drops every item of a layout, deleting the widgets it held.
void clearLayout(class QLayout *layout);

} // namespace statepage
