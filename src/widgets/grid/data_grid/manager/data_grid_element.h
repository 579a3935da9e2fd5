#pragma once

#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class DataGridKeyManager;
class DataGridEventManager;

// What the owner gives a grid.
struct DataGridSettings
{
    std::shared_ptr<std::vector<DataColumnPtr>> columns;
    std::shared_ptr<std::vector<DataRowPtr>> rows;
    std::shared_ptr<std::vector<DataColumnGroupPtr>> columnGroups;
    DataGridConfiguration configuration;
    DataGridMode mode = DataGridMode::Normal;
    DataGridCallbacks callbacks;
    std::optional<QString> sumTotalText;
};

// The grid's life without its drawing: start-up makes the state, key and event managers, the
// first frame tells the owner and starts select modes, disposal takes everything down in order.
// The view drives it: start() when placed, firstFrame() after the first frame, dispose() at the end.
class DataGridElement
{
public:
    DataGridElement(DataGridSettings settings, DataFocusNode *gridFocusNode, GridScheduler *scheduler = nullptr);
    ~DataGridElement();

    void start();
    // A rebuilt element takes over only the configuration.
    void rebuild(const DataGridSettings &settings);
    void dispose();

    DataGridStateManager *stateManager() const { return m_stateManager.get(); }
    DataGridKeyManager *keyManager() const { return m_keyManager.get(); }
    DataGridEventManager *eventManager() const { return m_eventManager.get(); }
    QWidget *header() const { return m_header; }
    QString sumTotalText() const;
    // Asked to rebuild the whole element; the view connects it.
    std::function<void()> onRefreshGrid;

private:
    DataGridSettings m_settings;
    DataFocusNode *m_focusNode;
    GridScheduler *m_scheduler;
    std::unique_ptr<DataGridStateManager> m_stateManager;
    std::unique_ptr<DataGridKeyManager> m_keyManager;
    std::unique_ptr<DataGridEventManager> m_eventManager;
    std::vector<std::function<void()>> m_disposers;
    QPointer<QWidget> m_header;
    bool m_started = false;
    bool m_disposed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
