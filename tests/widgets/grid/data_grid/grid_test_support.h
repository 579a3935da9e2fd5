/*
 * Builds the grid engine without any widget and gives tests short calls to drive and read it. A
 * test fills settings, calls build() or buildText(), sends keys, layouts and moves, then reads the
 * outcome through sm. The settings, focus node and clock belong to the fixture and are handed to
 * the engine, so its time and frames advance through the manual clock, which key() and layout()
 * also move. Each build replaces the engine and drops the body controllers, so layout() and
 * attachBody() have to be called again after it.
 */
#pragma once

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_element.h"
#include "widgets/grid/data_grid/manager/data_grid_event_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"

#include <gtest/gtest.h>

#include <QObject>

#include <tuple>

// A grid of text columns "a", "b", "c"... with rows whose cells read "<field><row>", driven by a
// manual clock; it counts change notifications.
class GridFixture : public ::testing::Test
{
protected:
    void build(std::vector<DataColumnPtr> columns, std::vector<DataRowPtr> rows,
               DataGridMode mode = DataGridMode::Normal)
    {
        // These controllers came from the old engine's scroll groups, so they go before the
        // assignment to element destroys that engine.
        bodyH.reset();
        bodyV.reset();
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(std::move(columns));
        settings.rows = std::make_shared<std::vector<DataRowPtr>>(std::move(rows));
        settings.mode = mode;
        element = std::make_unique<DataGridElement>(settings, &focus, &clock);
        element->start();
        sm = element->stateManager();
        QObject::connect(sm, &DataGridStateManager::changed, [this] { ++notifications; });
    }
    void buildText(int columnCount, int rowCount, DataGridMode mode = DataGridMode::Normal)
    {
        std::vector<DataColumnPtr> cols;
        for (int c = 0; c < columnCount; ++c)
            cols.push_back(DataColumn::make(QString(QChar('A' + c)), QString(QChar('a' + c)), DataColumnType::text()));
        build(cols, textRows(cols, rowCount), mode);
    }
    // The numbering starts at `from`: with n = 2 and from = 5, column "a" gets the cells "a5" and
    // "a6".
    static std::vector<DataRowPtr> textRows(const std::vector<DataColumnPtr> &cols, int n, int from = 0)
    {
        std::vector<DataRowPtr> rows;
        for (int r = from; r < from + n; ++r) {
            std::vector<DataCell> cells;
            for (const auto &c : cols)
                cells.emplace_back(c->field, c->field + QString::number(r));
            rows.push_back(DataRow::make(std::move(cells)));
        }
        return rows;
    }
    DataColumnPtr col(int i) const { return (*settings.columns)[size_t(i)]; }
    DataRowPtr row(int i) const { return sm->rowState().refRows()[i]; }
    DataCell *cell(int rowIdx, const QString &field) const { return row(rowIdx)->cell(field); }
    QString text(int rowIdx, const QString &field) const { return cell(rowIdx, field)->value().toString(); }
    void setCurrent(int rowIdx, const QString &field) { sm->cellState().setCurrentCell(cell(rowIdx, field), rowIdx); }
    std::optional<DataGridCellPosition> pos() const { return sm->cellState().currentCellPosition(); }
    // Sends a press and then its release, each followed by 2 ms. The gap puts the next key outside
    // the one-per-millisecond throttle on moving keys, so a run of arrows loses no moves.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
    {
        DataKeyManagerEvent e;
        e.key = k;
        e.modifiers = mods;
        e.text = text;
        element->keyManager()->handleFocusKey(e);
        clock.advance(2);
        e.kind = DataKeyManagerEvent::Release;
        element->keyManager()->handleFocusKey(e);
        clock.advance(2);
    }
    void layout(double w, double h)
    {
        sm->layoutState().setLayout(QSizeF(w, h));
        // Work that the layout put off until after the frame runs here, so the caller reads the
        // settled state.
        clock.endFrame();
    }
    // The body rows without a view: real positions in both groups, registered as the body rows'
    // controllers and laid out with the given maximum offsets and viewport sizes.
    void attachBody(double maxHorizontal = 5000, double maxVertical = 5000, double viewportWidth = 600,
                    double viewportHeight = 300)
    {
        DataGridScrollController *scroll = sm->scrollState().scroll();
        bodyH = scroll->horizontal.addAndGet();
        bodyV = scroll->vertical.addAndGet();
        for (auto [c, axis, viewport, max] :
             {std::tuple{bodyH.get(), AxisDirection::Right, viewportWidth, maxHorizontal},
              std::tuple{bodyV.get(), AxisDirection::Down, viewportHeight, maxVertical}}) {
            // The position comes into being with attach(), and the engine reads no extent from it
            // until it has been laid out.
            DataScrollPosition *p = c->attach(axis);
            p->applyViewportDimension(viewport);
            p->applyContentDimensions(0, max);
        }
        scroll->bodyRowsHorizontal = bodyH.get();
        scroll->bodyRowsVertical = bodyV.get();
    }

    DataGridSettings settings;
    ManualGridScheduler clock;
    DataFocusNode focus;
    std::unique_ptr<DataGridElement> element;
    DataGridStateManager *sm = nullptr;
    // build() does not zero this, so a test that builds twice or wants only later changes has to
    // allow for earlier counts.
    int notifications = 0;
    // Declared after element, so they are destroyed before the engine they belong to.
    std::unique_ptr<LinkedScrollController> bodyH, bodyV;
};
