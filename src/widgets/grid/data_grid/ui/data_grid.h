#pragma once

#include "widgets/grid/data_grid/manager/data_grid_element.h"
#include "widgets/grid/data_grid/manager/data_grid_layout_delegate.h"
#include "widgets/grid/data_grid/ui/widget_focus_node.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class DataGridPart;
class GridScheduler;

// The grid as the one widget an owner places (the form grid, the filter popup, the spreadsheet
// import): it makes the grid's state, key and event managers, tells the owner when it is ready,
// and lays out its parts — the owner's header, the column titles, the frozen parts at both sides,
// the scrolling body, the dividers and the sum footer. Keys that reach it go to the key manager.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    // emptyView: shown in the body in place of rows when there are none; the grid takes it.
    // scheduler: where the grid's deferred work and timers run; the event loop when not given.
    explicit DataGrid(DataGridSettings settings, QWidget *emptyView = nullptr, QWidget *parent = nullptr,
                      GridScheduler *scheduler = nullptr);
    ~DataGrid() override;

    DataGridStateManager *stateManager() const { return m_element->stateManager(); }
    DataGridElement &element() const { return *m_element; }
    GridScheduler &scheduler() const;
    // The owner rebuilt the grid with new settings: only the configuration is taken over.
    void setSettings(const DataGridSettings &settings);

    // Where the last layout placed each part, in the grid's coordinates.
    const std::map<DataGridStackName, QRectF> &partRects() const { return m_rects; }
    QWidget *part(DataGridStackName name) const;
    // How often the grid itself was rebuilt (its parts added or removed) since it was made.
    int rebuildCount() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Watch;
    class Frame;
    void build();
    void layoutParts();
    void onFocusChanged(QWidget *old, QWidget *now);
    bool handleKey(QKeyEvent *event);

    std::unique_ptr<DataGridElement> m_element;
    WidgetFocusNode m_focusNode;
    std::unique_ptr<DataGridLayoutDelegate> m_layout;
    std::unique_ptr<Watch> m_watch;
    std::map<DataGridStackName, QPointer<QWidget>> m_parts;
    std::map<DataGridStackName, QRectF> m_rects;
    // Parts taken out by a rebuild, deleted once control is back in the event loop.
    std::vector<QPointer<QWidget>> m_retired;
    QPointer<QWidget> m_emptyView;
    Frame *m_frame = nullptr;
    bool m_hasFocus = false;
    bool m_disposing = false;
};
