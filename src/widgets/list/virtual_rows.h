#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QScrollBar;

// A column of rows of which only those near the view exist as widgets. Every row has a height:
// measured when its widget was built, or, for a row not built yet, the mean of those measured.
// The column is as high as all its rows, so the scroll range comes from the row heights; rows are
// built as they come within a few screens of the viewport and released when they leave them, so
// that the column costs what it shows, not what it holds.
class VirtualRows : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        // The widget of row index; none: an empty box of no size.
        std::function<QWidget *(int index)> build;
        // A widget the owner lent the column (true): hidden when its row leaves, never deleted.
        std::function<bool(QWidget *)> lent;
        // Used for rows not measured while none is.
        int rowEstimate = 60;
    };

    explicit VirtualRows(Params params, QWidget *parent = nullptr);
    ~VirtualRows() override;

    // The scroll view's bar and viewport, which decide which rows are near; the viewport holds
    // the column.
    void watch(QScrollBar *bar, QWidget *viewport);

    // The column holds count rows from now on: rows [0, keep) stay as they are, the others are
    // built again when they come near (their old heights standing in until then).
    void setCount(int count, int keep);
    // All rows built again.
    void reset(int count) { setCount(count, 0); }
    int count() const { return int(m_heights.size()); }

    int rowTop(int index) const { return m_tops.at(size_t(index)); }
    int rowHeight(int index) const { return m_heights.at(size_t(index)); }
    int contentHeight() const { return m_tops.empty() ? 0 : m_tops.back(); }
    // Row index's widget while it is built, else nullptr.
    QWidget *widgetAt(int index) const;
    // The row widgets built now, in order, and the index of the first.
    QList<QWidget *> builtWidgets() const { return m_live; }
    int firstBuilt() const { return m_first; }
    // Builds and releases rows for the view as it is now (the column does it itself on scroll,
    // resize and layout changes).
    void sync();

    QSize sizeHint() const override { return {0, contentHeight()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    int measure(QWidget *w) const;
    // Row index is height high; the rows below move.
    void setHeight(int index, int height);
    int rowAt(int y) const;
    int estimate() const;
    void releaseRange(int from, int to);
    void drop(QWidget *w);
    void place(int index, QWidget *w);
    void remeasureBuilt();
    // The view's top in the column, while the column lies in the watched viewport.
    std::optional<int> viewTop() const;
    // Row index is measured again: when it lies wholly above the view's top, what it gains or
    // loses is added to the scroll correction, so that the rows in view stay where they are.
    void remeasure(int index, int height, std::optional<int> &top);
    // Scrolls by the correction owed, as far as the scroll range allows now; the rest waits for
    // the range to follow the column's height.
    void applyShift();
    // The row holding the focus left the built range: it stays, out of view, until the focus
    // leaves it or its row is built again.
    void keep(int index, QWidget *w);
    void releaseKept();
    // Shows the rows built since the last call, unless hidden on purpose meanwhile.
    void showBuilt();

    Params m_params;
    QPointer<QScrollBar> m_bar;
    QPointer<QWidget> m_viewport;
    std::vector<int> m_heights;
    std::vector<int> m_tops; // count + 1 entries: the top of each row, then the column's height
    // Every height measured so far, for the estimate.
    qint64 m_measuredSum = 0;
    qint64 m_measuredCount = 0;
    // The built rows: [m_first, m_first + m_live.size()).
    int m_first = 0;
    QList<QWidget *> m_live;
    int m_width = -1;
    bool m_syncing = false;
    int m_shift = 0;
    QPointer<QWidget> m_kept;
    int m_keptIndex = -1;
    // Rows built, to be shown once the events already asked for have run.
    QList<QPointer<QWidget>> m_toShow;
    // Showing a row lays out the page around it, which may move the view and release rows: they
    // go later, the one being shown among them.
    bool m_showing = false;
    // Cut before the rows go: deleting a row that holds the focus moves the focus.
    QMetaObject::Connection m_focusWatch;
};
