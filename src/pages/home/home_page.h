#pragma once

#include "entity/base/block_entity.h"
#include "pages/home/block/block_list.h"
#include "widgets/screen/screen_state.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ExIconButton;
class HomeTabBlock;
class MousePanScrollView;
class QLabel;
class QScrollArea;
class QScrollBar;

class QVBoxLayout;

// The box in the header's colour behind the top of the home page's views. While the header
// stands at most 95 scrolled it is 220 high, reached at once; scrolled further it shrinks to
// nothing in 600 ms.
class AnimateCardBackColor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kExpandedHeight = 220;
    static constexpr int kCollapseBeyond = 95;
    static constexpr int kCollapseMs = 600;

    explicit AnimateCardBackColor(QScrollBar *headerScroll, QWidget *parent = nullptr);
    ~AnimateCardBackColor() override;

    bool expanded() const { return m_expanded; }
    // The running collapse, or none.
    const QVariantAnimation *animation() const { return m_animation.data(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onScroll(int offset);

    QPointer<QScrollBar> m_scroll;
    bool m_expanded = true;
    QPointer<QVariantAnimation> m_animation;
};

// Tells the foot of the home page's header that the view it marks has changed; it carries no
// data of its own.
class HomeHeadProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void notify() { emit changed(); }

signals:
    void changed();
};

// The foot of the home page's header: its child across the whole width. It asks for kHeight
// whatever height it was given.
class PreferredSizeHead : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    PreferredSizeHead(QWidget *child, int height, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    int givenHeight() const { return m_givenHeight; }
    // The width available to it (its parent's, or its own while it has none) by kHeight.
    QSize preferredSize() const;
    QSize sizeHint() const override { return preferredSize(); }

private:
    QWidget *m_child;
    int m_givenHeight;
};

// The first tab of the phone home: a header with the firm, the greeting, search and scan, the
// strip of today's sales and the row of six view icons, over six views that follow the home tab
// controller: the user's dashboard blocks and the goods, purchase, stock, sale and money areas.
// The blocks come from the server's block list; the chooser under them picks and orders them.
class HomePage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr int kViewCount = 6;
    static constexpr int kMaxBlocks = kMaxHomeBlocks;
    static constexpr int kHeaderHeight = 220;
    static constexpr int kCollapsedHeight = 70;
    static constexpr int kToolbarHeight = 56;
    static constexpr int kIconRowHeight = 50;
    // Collapsed, the icon row stays under the toolbar's part instead of covering it.
    static constexpr int kCollapsedHeaderHeight = kCollapsedHeight + kIconRowHeight;

    // tabs: the navigator's controller of the six views; the page moves it and follows it.
    explicit HomePage(PageController *tabs, QWidget *parent = nullptr);
    ~HomePage() override;

    // "您好" when this run registered the firm, else "欢迎回来"; then "，" and the user's name.
    static QString greetingText();

    PageController *tabs() const { return m_tabs; }
    // The header tab the icon row shows: the tab position rounded.
    int selectedTab() const { return m_selectedTab; }
    // How often the icon row was drawn anew.
    int iconRowRedraws() const { return m_iconRowRedraws; }
    const QList<BlockItem> &blocks() const { return m_blocks; }
    // A block list load is under way.
    bool isLoading() const { return m_loading; }
    const QList<BlockData> &shownBlocks() const { return m_shown; }
    QWidget *header() const { return m_header; }
    HomeTabBlock *strip() const { return m_strip; }
    // How much the strip is drawn enlarged: 1, or more while the blocks are pulled down past their
    // top (by the header's height, twice).
    qreal stripZoom() const;
    QWidget *view(int index) const { return m_views.value(index); }
    QScrollArea *pager() const { return m_pager; }
    MousePanScrollView *blockView() const { return m_blockView; }
    AnimateCardBackColor *card() const { return m_card; }
    // The header's foot with the view icons, and what tells it to redraw.
    PreferredSizeHead *head() const { return m_iconRow; }
    HomeHeadProvider *headNotifier() const { return m_headNotifier; }
    QLabel *titleName() const { return m_firmName; }
    QLabel *greeting() const { return m_greeting; }

    // Loads the block list into the login state and shows its blocks in sort order; on the next
    // turn refreshBlock follows. A call while a load runs loads again once it has ended.
    QCoro::Task<void> loadHomeBlock();
    // Back to the blocks view, and every block loads its data.
    void refreshBlock();
    // The chooser, then the save of what it gives, then the list loaded again.
    QCoro::Task<void> adjustBlocks();

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    QCoro::Task<void> initData() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    void fillBlockView();
    void onTabScroll();
    void redrawIconRow();
    void placeHeader();
    void openDrawer();
    QCoro::Task<void> scanAndSearch();

    QPointer<PageController> m_tabs;
    int m_selectedTab = 0;
    int m_iconRowRedraws = 0;
    QList<BlockItem> m_blocks;
    QList<BlockData> m_shown;
    bool m_loading = false;
    bool m_reloadWanted = false;
    HomeHeadProvider *m_headNotifier = nullptr;

    QWidget *m_content = nullptr;
    QWidget *m_header = nullptr;
    HomeTabBlock *m_strip = nullptr;
    QWidget *m_toolbar = nullptr;
    PreferredSizeHead *m_iconRow = nullptr;
    QList<ExIconButton *> m_iconButtons;
    QLabel *m_firmName = nullptr;
    QLabel *m_greeting = nullptr;
    QScrollArea *m_pager = nullptr;
    QList<QWidget *> m_views;
    MousePanScrollView *m_blockView = nullptr;
    class ScaleEffect *m_stripZoom = nullptr;
    QWidget *m_blockColumn = nullptr;
    QVBoxLayout *m_blockLayout = nullptr;
    AnimateCardBackColor *m_card = nullptr;
};
