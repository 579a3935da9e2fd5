#pragma once

#include "widgets/layout/box_decoration.h"
#include "widgets/list/virtual_rows.h"
#include "widgets/screen/paged_list_base.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

// The untyped part of the paged list screen base: settings, flags, notifiers and the frame
// (app bar, top band, head, side, list box with its rows, loading line, footer, position widget
// and back-to-top button). Pages derive from ListPageState<Row>.
//
// A loader coroutine that outlives its page must not touch the page after its awaits; the base
// itself checks that the page still exists after every await.
class ListPageBase : public PagedListBase
{
    Q_OBJECT
public:
    explicit ListPageBase(QWidget *parent = nullptr);

    // The scroll listener: the next page at the end, the back-to-top button past 8 window heights.
    void listenScroll() override;
    // The row of index as shown: the row widget in a pressable box (an empty box outside the rows).
    QWidget *buildItem(int index);

    ExceptProvider *const exceptProvider;
    ScrollProvider *const scrollProvider;

    bool showAppBar = true;
    bool listShrinkWrap = true;
    // Title of the empty-list picture; none shows no picture.
    std::function<QWidget *()> emptyWidget;
    // None: one shadow in the theme's shadow colour, blur 10.
    std::optional<BoxShadow> listShadow;
    std::optional<QMargins> listPadding;
    std::optional<QMargins> listMargin;
    qreal listRadius = 10;
    QColor listColor;
    qreal topBandHeight = 100;
    QColor itemOverlayColor;
    bool showBackTop = true;
    // Right inset (x) and top (y > 0) or bottom (-y) inset of the back-to-top button.
    std::optional<QPointF> backTopOffset;
    std::optional<QColor> appBarColor;
    // A new page keeps the rows built before as they are; for pages whose onCompleteLoad leaves
    // the order alone. Otherwise a page builds the rows near the view again.
    bool appendPagesInPlace = false;

    // What the frame shows (for the page's own checks and tests).
    QWidget *listBody() const { return m_body; }
    ListFooter *endLine() const { return m_endLine; }
    statepage::BackTopButton *backTopButton() const { return m_backTop; }
    // Row widgets currently built (the rows near the view), in order.
    QList<QWidget *> rowWidgets() const;
    // The rows: every row has its place and height there, only those near the view a widget.
    const VirtualRows *rowColumn() const { return m_list; }
    // The empty-list picture while shown.
    QWidget *emptyPicture() const { return m_empty; }

protected:
    // Drawing hooks: a new widget each call, or nullptr for nothing. The base owns what they give.
    virtual QWidget *buildListHead() { return nullptr; }
    virtual QWidget *buildListSideWidget() { return nullptr; }
    virtual QWidget *buildListFirstWidget() { return nullptr; }
    virtual QWidget *buildListLastWidget() { return nullptr; }
    virtual QWidget *buildListFooter() { return nullptr; }
    // Laid over the page at the body's top-left at its size hint; the page may move it.
    virtual QWidget *buildPositionWidget() { return nullptr; }

    // The typed part, implemented by ListPageState<Row>.
    virtual int rowCount() const = 0;
    virtual QWidget *buildRowWidget(int index) = 0;
    virtual void pressRow(int index) = 0;
    virtual QCoro::Task<void> longPressRow(int index) = 0;

    void buildFrame(bool again) final;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void beforeFirstLoad() override;
    void pageAdded() override;
    void layoutBody();
    void applyListBox();
    void redrawExcept();
    void redrawList();
    void redrawLoading();
    void redrawBackTop();
    void setBackTopOffset();
    static void replaceIn(QVBoxLayout *slot, QWidget *w);

    QWidget *m_body = nullptr;
    QWidget *m_band = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_headSlot = nullptr;
    QVBoxLayout *m_footSlot = nullptr;
    QVBoxLayout *m_sideSlot = nullptr;
    QWidget *m_listArea = nullptr;
    QWidget *m_boxHolder = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_firstSlot = nullptr;
    QVBoxLayout *m_rows = nullptr;
    VirtualRows *m_list = nullptr;
    QVBoxLayout *m_lastSlot = nullptr;
    QWidget *m_empty = nullptr;
    ListFooter *m_endLine = nullptr;
    QPointer<QWidget> m_position;
    statepage::BackTopButton *m_backTop = nullptr;
};

// The base of every paged list screen: the page supplies its title, the loading of one page and
// the drawing of one row; everything else is an optional hook of ListPageBase.
template <class Row> class ListPageState : public ListPageBase
{
public:
    using ListPageBase::ListPageBase;

    QCoro::Task<void> loadListData(bool reload = false) override;

    // All rows loaded so far, in load order.
    QList<Row> listData;

protected:
    // One page (pages count from 1; the page reads pageSize itself). None: the load ends with
    // rows, page and noMore unchanged. Loaders report failures as an empty list.
    virtual QCoro::Task<std::optional<QList<Row>>> loadPageData(int page) = 0;
    virtual QWidget *buildListItem(int index, const Row &row) = 0;
    virtual void onPressedItem(const Row &) {}
    virtual QCoro::Task<void> onLongPressItem(const Row &) { co_return; }

private:
    int rowCount() const override { return int(listData.size()); }
    QWidget *buildRowWidget(int index) override { return buildListItem(index, listData.at(index)); }
    void pressRow(int index) override { onPressedItem(listData.at(index)); }
    QCoro::Task<void> longPressRow(int index) override
    {
        const Row row = listData.at(index);
        co_await onLongPressItem(row);
    }
};

template <class Row> QCoro::Task<void> ListPageState<Row>::loadListData(bool reload)
{
    co_await loadPages(listData, reload, [this](int page) { return loadPageData(page); });
}
