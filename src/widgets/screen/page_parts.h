#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVariantAnimation;

// Building blocks shared by the screen bases.
namespace statepage {

// Glyphs of the icon font that the bases show, drawn by us.
enum class Glyph : uint
{
    Empty = 0xE67C,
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

// A turning arc, while visible.
class Spinner : public QWidget
{
public:
    Spinner(int size, QColor colour, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }

private:
    int m_size;
    QColor m_colour;
    int m_angle = 0;
    QTimer m_timer;
};

// The list-end line: "加载中..." with a spinner while loading and more may come; otherwise, when
// the total is shown, "全部共%s条数据"; otherwise nothing (no height).
class EndLine : public QWidget
{
public:
    explicit EndLine(bool showTotal, QWidget *parent = nullptr);
    void setState(bool noMore, bool loading, int total);
    QString shownText() const;
    bool showsSpinner() const;

private:
    bool m_showTotal;
    QLabel *m_text = nullptr;
    Spinner *m_spinner = nullptr;
    QWidget *m_gap = nullptr;
};

// The empty-list picture: the empty glyph, the title (or none), then 40 of space.
class EmptyPicture : public QWidget
{
public:
    explicit EmptyPicture(QWidget *title, QWidget *parent = nullptr);
};

// The default empty title, "没有数据" in the secondary text colour.
QWidget *defaultEmptyTitle(qreal size);

// A scroll area that also scrolls by dragging with the mouse, steps the wheel by a fixed amount,
// pages with the Page keys, and reports a downward pull at the top (pull-to-refresh). With
// shrink-wrap it asks only for the height of its content.
class PanScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit PanScrollArea(QWidget *parent = nullptr);
    void setShrinkWrap(bool on);
    bool isPanning() const { return m_panning; }
    QSize sizeHint() const override;
    // Content changed its size: tells the layout above when shrink-wrapped.
    void contentResized();

Q_SIGNALS:
    // Every scroll change, and a wheel turned at an end (the list bases' scroll listener).
    void scrollChanged();
    void pulled();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void watch(QObject *o);

    bool m_shrinkWrap = false;
    bool m_pressed = false;
    bool m_panning = false;
    QPoint m_pressPos;
    int m_pressValue = 0;
    int m_pull = 0;
};

// A row of a list: the row's widget, with a press and hover overlay; a tap gives clicked, a
// press held still for the long-press time gives longPressed instead.
class RowButton : public QWidget
{
    Q_OBJECT
public:
    RowButton(QWidget *child, QColor overlay, QWidget *parent = nullptr);
    void cancelPress();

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

// The nearest ancestor (or o itself) of type T.
template <class T> T *ancestorOf(QObject *o)
{
    for (; o; o = o->parent())
        if (auto *t = qobject_cast<T *>(o))
            return t;
    return nullptr;
}

// Drops every item of a layout, deleting the widgets it held.
void clearLayout(class QLayout *layout);

} // namespace statepage
