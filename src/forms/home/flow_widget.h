#pragma once

#include "entity/base/module_entity.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <bitset>
#include <functional>
#include <optional>

class ExIconButton;
class MousePanScrollView;
class PointerWatch;
class SeamTimer;
class TextTabBar;

// Pages side by side, each as wide as the area, moved by dragging with the mouse. A release
// faster than kTurnSpeed turns to the neighbouring page in the drag's direction, a slower one
// settles on the nearest page, both over kTurnMs; the animation runs on SeamTimer so that tests
// step it with ManualClock. The owner hears of every change of the current (nearest) page, and of
// every page that is about to come into view, so that it can fill a page only when it is seen.
class FlowPager : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTurnMs = 500;
    static constexpr qreal kTurnSpeed = 100; // pixels per second

    FlowPager(std::function<void(int)> onPageChanged, std::function<void(int)> onPageInView,
              QWidget *parent = nullptr);
    ~FlowPager() override;

    void addPage(QWidget *page);
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.value(index); }
    // Where the view is, in pages; fractional while it moves.
    qreal position() const { return m_pos; }
    int currentPage() const { return m_current; }
    bool isAnimating() const;
    // Moves to page at once, without animation.
    void jumpToPage(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool onPointer(QObject *target, QEvent *event);
    void moveTo(qreal pos);
    void animateTo(int page);
    void tick();
    void layoutPages();
    qint64 now() const;
    qreal releaseSpeed(qreal x, qint64 at) const;

    std::function<void(int)> m_onPageChanged;
    std::function<void(int)> m_onPageInView;
    QList<QWidget *> m_pages;
    PointerWatch *m_watch = nullptr;
    SeamTimer *m_ticker = nullptr;
    QElapsedTimer m_clock;
    qreal m_pos = 0;
    int m_current = 0;

    // The animation under way.
    qreal m_from = 0;
    qreal m_to = 0;
    qint64 m_startedAt = 0;

    // The drag under way.
    struct Sample
    {
        qreal x;
        qint64 at;
    };
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_refused = false; // the gesture went mostly up or down: the page's own scrolling has it
    bool m_cancelling = false;
    QPointF m_pressPos;
    qreal m_lastX = 0;
    QList<Sample> m_samples;
};

// The home tab's business-flow panel: a row of tabs over paged diagrams. Page 0 holds the user's
// often-used modules, pages 1 to 6 the business flows of one area each as module tiles joined by
// arrows, page 7 a start guide. Every tile opens its module. Making the panel sends no request.
// A page is filled when it first comes into view (the panel opens on page 0, and most users never
// turn the pages), and a redraw empties the pages out of view.
class FlowWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 8;

    explicit FlowWidget(QWidget *parent = nullptr);
    ~FlowWidget() override;

    // Takes the often-used modules (those with a sort id, ascending) from the login state's module
    // list and redraws; asks the server nothing.
    void loadData();

    const QList<ModuleData> &oftenModules() const { return m_often; }
    TextTabBar *tabBar() const { return m_tabBar; }
    // The "定制" button; shown while page 0 is the current page.
    ExIconButton *customiseButton() const { return m_customise; }
    FlowPager *pager() const { return m_pager; }
    MousePanScrollView *guideView() const { return m_guide; }

    // The named options of a tile box.
    struct TileOptions
    {
        int h = 15;
        int v = 5;
        int iconWidth = 80;
        int iconHeight = 85;
        std::optional<QString> modName;
    };
    // The box of a module tile: iconWidth × iconHeight inside margins h and v. A module missing
    // from the list leaves the box empty at its size, so a diagram keeps its shape.
    static QWidget *flowIcon(qint64 id, TileOptions options);

private:
    void build();
    void rebuildPages();
    // Fills a page unless it is filled already.
    void fillPage(int index);
    void pageChanged(int index);
    QCoro::Task<void> customise();
    QCoro::Task<void> reloadModules();

    QList<ModuleData> m_often;
    TextTabBar *m_tabBar = nullptr;
    ExIconButton *m_customise = nullptr;
    FlowPager *m_pager = nullptr;
    MousePanScrollView *m_guide = nullptr;
    std::bitset<kPageCount> m_filled;
    // Where the guide was scrolled to when it was last emptied.
    int m_guideScroll = 0;
    bool m_customiseShown = true;
};
