#pragma once

#include "widgets/paint/indicator_painter.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class PageController;

// The label strip painted at a page position: the strip of `size` centred in the widget, through
// the effect's painter. It takes no input; the page bar around it does.
class ScrollPageIndicator : public QWidget
{
    Q_OBJECT

public:
    ScrollPageIndicator(qreal offset, ExScrollingDotsEffect effect, int count, QSizeF size, QWidget *parent = nullptr);

    void set(qreal offset, ExScrollingDotsEffect effect, int count, QSizeF size);
    qreal offset() const { return m_offset; }
    const ExScrollingDotsEffect &effect() const { return m_effect; }
    // Where the strip lies in the widget.
    QRectF stripRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_offset;
    ExScrollingDotsEffect m_effect;
    int m_count;
    QSizeF m_size;
};

// A strip of text labels under a horizontally paged view, one per page, of which visibleCount
// show at once. It follows the view as it moves, reports a new page as soon as the view is more
// than half a page away from the last one reported, and a press on a label jumps the view to its
// page.
class ScrollPageBar : public QWidget
{
    Q_OBJECT

public:
    ScrollPageBar(PageController *controller, int count, int visibleCount, std::function<void(int)> onChanged,
                  QStringList labels, QWidget *parent = nullptr);

    // A new list of pages (the owner rebuilt its periods).
    void setPages(int count, QStringList labels);
    int count() const { return m_count; }
    int visibleCount() const { return m_visibleCount; }
    // The width of one label cell in the bar's width.
    qreal itemWidth() const;
    ScrollPageIndicator *indicator() const { return m_indicator; }
    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The page position to draw, and the page to report when the view has moved more than half a
    // page from the page last reported.
    struct Follow
    {
        qreal offset;
        std::optional<int> changed;
    };
    Follow followOffset();
    void refresh();
    ExScrollingDotsEffect effect() const;

    QPointer<PageController> m_controller;
    int m_count;
    int m_visibleCount;
    std::function<void(int)> m_onChanged;
    QStringList m_labels;
    std::optional<int> m_page; // the page last remembered
    ScrollPageIndicator *m_indicator;
};
