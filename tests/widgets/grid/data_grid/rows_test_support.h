/*
 * Gives row-widget tests a fixture that shows a grid, finds its row and cell parts and feeds it
 * pointer and wheel input, along with recorders for cell gestures and repainted regions. A test
 * shows a grid first, because the lookups and input helpers work on the live grid, window and
 * state manager. The jump helpers settle the view before they return, so checks after them see the
 * result of the scroll.
 */
#pragma once

#include "grid_view_test_support.h"

#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWheelEvent>

#include <vector>

// Colours as the form grid sets them, so that every frame, line and fill is drawn.
inline DataGridStyleConfig rowsTestStyle()
{
    DataGridStyleConfig s;
    // The values are in alpha, red, green, blue order. Full alpha in each keeps a drawn colour
    // from mixing with what lies under it.
    s.gridBackgroundColor = QColor::fromRgba(0xFFFFFFFF);
    s.oddRowColor = QColor::fromRgba(0xFFFFFFFF);
    s.activatedColor = QColor::fromRgba(0xFFE6EBFF);
    s.checkedColor = QColor::fromRgba(0xFFFFFFFF);
    s.editingCellColor = QColor::fromRgba(0xFFFFFFF0);
    s.iconColor = QColor::fromRgba(0xFF555555);
    s.gridBorderColor = QColor::fromRgba(0xFFE5E5E5);
    s.borderColor = QColor::fromRgba(0xFFE5E5E5);
    s.activatedBorderColor = QColor::fromRgba(0xFF253E87);
    s.inactivatedBorderColor = QColor::fromRgba(0xFF4159C6);
    s.columnBackgroundColor = QColor::fromRgba(0xFFF5F5F5);
    return s;
}

// Records the gestures the cells send to the grid's event manager.
struct GestureLog
{
    struct Entry
    {
        DataGridGestureType type;
        QPointF offset;
        QString field;
        int rowIdx;
    };
    std::vector<Entry> entries;
    void attach(DataGridStateManager &sm)
    {
        // The listener holds this object's address, so the log must not be moved or destroyed
        // while the grid can still send events.
        sm.eventManager()->listener([this](const DataGridEventPtr &e) {
            // The cast yields null for other kinds of event, which are skipped. A gesture without
            // a column is kept, with an empty field.
            if (auto *g = dynamic_cast<DataGridCellGestureEvent *>(e.get()))
                entries.push_back(
                    Entry{g->gestureType, g->offset, g->column ? g->column->field : QString(), g->rowIdx});
        });
    }
    int count(DataGridGestureType t) const
    {
        int n = 0;
        for (const Entry &e : entries)
            n += e.type == t;
        return n;
    }
};

// Collects the regions a widget is asked to repaint.
class PaintSpy : public QObject
{
public:
    explicit PaintSpy(QWidget *w) : m_w(w) { w->installEventFilter(this); }
    ~PaintSpy() override
    {
        // The pointer turns null when the widget is deleted, so either the spy or the widget may
        // go first.
        if (m_w)
            m_w->removeEventFilter(this);
    }
    QRegion region;
    int paints = 0;
    void clear()
    {
        region = QRegion();
        paints = 0;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_w && e->type() == QEvent::Paint) {
            // The region is a union while paints counts events: painting the same area twice
            // leaves the region unchanged but adds 2.
            region += static_cast<QPaintEvent *>(e)->region();
            ++paints;
        }
        // False passes the event on; true would keep the widget from painting.
        return false;
    }

private:
    QPointer<QWidget> m_w;
};

class RowsFixture : public GridViewFixture
{
protected:
    // Runs before the test body, so the colours are in place before a grid is shown.
    void SetUp() override { settings.configuration.style = rowsTestStyle(); }

    // The cast is unchecked, here and in the two below: the stack name must belong to a part of
    // that type.
    DataBodyRows *body() const { return static_cast<DataBodyRows *>(grid->part(DataGridStackName::BodyRows)); }
    DataRowsPart *leftRows() const
    {
        return static_cast<DataRowsPart *>(grid->part(DataGridStackName::LeftFrozenRows));
    }
    DataRowsPart *rightRows() const
    {
        return static_cast<DataRowsPart *>(grid->part(DataGridStackName::RightFrozenRows));
    }
    // Gives null when the part has no widget for that row, so callers must check before using the
    // cell.
    DataBaseCell *cellPart(DataRowsPart *part, int rowIdx, const QString &field) const
    {
        DataBaseRow *r = part->rowPart(rowIdx);
        return r ? r->cellByField(field) : nullptr;
    }
    DataBaseCell *cellPart(int rowIdx, const QString &field) const { return cellPart(body(), rowIdx, field); }
    QPoint centre(DataBaseCell *c) const { return c->rect().center().toPoint(); }

    // The pointer, as the window system delivers it: to the widget under it, then up its parents.
    void press(QWidget *w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        // The event goes to the window, and Qt picks the receiver. The widget passed in only
        // supplies coordinates and must lie inside the window.
        QTest::mousePress(window->windowHandle(), b, {}, w->mapTo(window.get(), at));
    }
    void release(QWidget *w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(window->windowHandle(), b, {}, w->mapTo(window.get(), at));
    }
    void move(QWidget *w, QPoint at) { QTest::mouseMove(window->windowHandle(), w->mapTo(window.get(), at)); }
    void click(QWidget *w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        press(w, at, b);
        release(w, at, b);
    }
    void wheel(QWidget *w, QPoint at, int angleY, int angleX = 0)
    {
        // Mind the order: this helper takes the vertical angle first, QPoint the horizontal one. A
        // common wheel notch is 120.
        QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(angleX, angleY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        // Unlike the mouse helpers, this sends straight to the given widget, whatever lies on top
        // of it.
        QApplication::sendEvent(w, &e);
    }
    // Widgets the view let go of (deleteLater) are deleted as the event loop would.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    double vOffset() const { return sm->scrollState().scroll()->verticalOffset(); }
    double hOffset() const { return sm->scrollState().scroll()->horizontalOffset(); }
    bool vAnimating() const
    {
        // Without a vertical position there is nothing to animate, which counts as not animating.
        const DataScrollPosition *p = sm->scrollState().scroll()->bodyRowsVerticalPosition();
        return p && p->isAnimating();
    }
    void jumpV(double to)
    {
        sm->scrollState().scroll()->vertical.jumpTo(to);
        settle();
    }
    void jumpH(double to)
    {
        sm->scrollState().scroll()->horizontal.jumpTo(to);
        settle();
    }
    // Shows a grid of text columns and rows and lays it out.
    DataGrid *showText(int columns, int rows, double width = 100, int w = 800, int h = 400,
                       DataGridMode mode = DataGridMode::Normal, QWidget *emptyView = nullptr)
    {
        // The same columns build the rows, so the cells' fields match the grid's columns.
        auto cols = textColumns(columns, width);
        return show(cols, textRows(cols, rows), w, h, mode, emptyView);
    }
};
