#pragma once

#include "widgets/mouse/page_swipe.h"

#include <QPoint>
#include <QPointer>
#include <QScrollArea>

class PageController;

// The strip of period pages under a period bar: one page per period, each one view wide, the
// view moved by the bar's PageController. One content widget stands on the page of the current
// period and moves along when it changes. While swiping is on (a preset with neighbouring
// periods), a sideways drag anywhere in the view pulls the strip along, before the page's own
// vertical pan can take it; let go, the strip settles on the nearest page, which the controller
// reports to the bar as the period chosen.
class PeriodPagesView : public QScrollArea
{
    Q_OBJECT

public:
    enum class Height
    {
        fillView,      // the pages are as high as the view is given
        followContent, // the view is as high as its content wants
    };

    PeriodPagesView(PageController *controller, Height height, QWidget *parent = nullptr);
    ~PeriodPagesView() override;

    // The number of period pages. The strip is made anew only when the number changes, since a
    // new strip moves the view, which the bar would read as a period chosen.
    void setPageCount(int count);
    int pageCount() const { return int(m_slots.size()); }
    // The widget shown on the current page; the view takes it.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    // Puts the content on the page of the index and the view there, at once.
    void setCurrentPage(int index);
    void setSwipeEnabled(bool on) { m_swipeEnabled = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QPointer<PageController> m_controller;
    Height m_height;
    QList<QWidget *> m_slots;
    QPointer<QWidget> m_content;
    int m_current = 0;
    bool m_swipeEnabled = false;
    PageSwipe m_swipe{this};
};
