/*
 * Starts and ends the parts of one grid. start() builds the state manager first, since the key and
 * event managers work on it and are then linked back into it, and each step adds its own disposer.
 * Work that needs a drawn grid is posted to the next frame. dispose() runs the disposers once, and
 * the destructor calls it too.
 */
#include "widgets/grid/data_grid/manager/data_grid_element.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"

#include "util/translate.h"

DataGridElement::DataGridElement(DataGridSettings settings, DataFocusNode *gridFocusNode, GridScheduler *scheduler)
    : m_settings(std::move(settings)), m_focusNode(gridFocusNode),
      m_scheduler(scheduler ? scheduler : &GridScheduler::eventLoop())
{
}

DataGridElement::~DataGridElement()
{
    dispose();
}

QString DataGridElement::sumTotalText() const
{
    // A text the owner has set wins, even an empty one; the translated default stands in only when
    // none was set.
    return m_settings.sumTotalText.value_or(tt(QStringLiteral("合计")));
}

void DataGridElement::start()
{
    ERP_ASSERT(!m_started, return );
    m_started = true;
    std::weak_ptr<bool> alive = m_alive;

    DataGridStateInit init;
    init.columns = m_settings.columns;
    init.rows = m_settings.rows;
    init.columnGroups = m_settings.columnGroups;
    init.gridFocusNode = m_focusNode;
    init.scroll = std::make_shared<DataGridScrollController>(*m_scheduler);
    init.mode = m_settings.mode;
    init.configuration = m_settings.configuration;
    init.refreshGrid = [this, alive] {
        if (!alive.expired() && onRefreshGrid)
            onRefreshGrid();
    };
    init.callbacks = m_settings.callbacks;
    init.scheduler = m_scheduler;
    m_stateManager = std::make_unique<DataGridStateManager>(std::move(init));
    m_disposers.push_back([this] { m_stateManager->dispose(); });

    m_keyManager = std::make_unique<DataGridKeyManager>(*m_stateManager);
    m_keyManager->init();
    m_stateManager->setKeyManager(m_keyManager.get());
    m_disposers.push_back([this] { m_keyManager->dispose(); });

    m_eventManager = std::make_unique<DataGridEventManager>(*m_stateManager);
    m_eventManager->init();
    m_stateManager->setEventManager(m_eventManager.get());
    m_disposers.push_back([this] { m_eventManager->dispose(); });

    if (m_settings.callbacks.onLoaded) {
        // The frame may come after the element is gone. alive must be tested first, because
        // reading m_disposed through a destroyed element would be invalid.
        m_scheduler->postFrame([this, alive] {
            if (!alive.expired() && !m_disposed)
                m_settings.callbacks.onLoaded(DataGridOnLoadedEvent{m_stateManager.get()});
        });
    }
    if (m_settings.mode == DataGridMode::Select || m_settings.mode == DataGridMode::SelectWithOneTap) {
        m_scheduler->postFrame([this, alive] {
            if (alive.expired() || m_disposed)
                return;
            CellState &cs = m_stateManager->cellState();
            // A current cell set before this frame, for instance by the owner, is kept. With no
            // shown rows nothing becomes current, but the grid still takes the focus.
            if (!cs.currentCell() && m_stateManager->shownRowCount() > 0) {
                const DataRowPtr first = m_stateManager->rowState().refRows()[0];
                if (!first->cells().empty())
                    cs.setCurrentCell(&first->cells().front(), 0);
            }
            if (m_focusNode)
                m_focusNode->requestFocus();
        });
    }
    if (m_settings.callbacks.createHeader)
        m_header = m_settings.callbacks.createHeader(*m_stateManager);
    m_disposers.push_back([this] { m_focusNode = nullptr; });
}

void DataGridElement::rebuild(const DataGridSettings &settings)
{
    // Before start() and after dispose() this does nothing.
    if (m_stateManager && !m_disposed)
        m_stateManager->gridState().applyConfiguration(settings.configuration);
}

void DataGridElement::dispose()
{
    if (m_disposed)
        return;
    // Set before the disposers run, so a nested call returns at once.
    m_disposed = true;
    *m_alive = false;
    // Runs in the order of start(). The managers are only disposed here, not deleted, so the key
    // and event managers can still reach the state manager's scheduler to cancel their timers.
    for (auto &d : m_disposers)
        d();
    m_disposers.clear();
}
