#pragma once

#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>

// A whole grid widget shown in a window of its own, driven by a manual clock: the view's tests
// build one, lay it out and send it real mouse, wheel and key events.
class GridViewFixture : public ::testing::Test
{
protected:
    // Text columns "a", "b", ... titled "A", "B", ... whose cells read "<field><row>".
    static std::vector<DataColumnPtr> textColumns(int count, double width = 200)
    {
        std::vector<DataColumnPtr> cols;
        for (int c = 0; c < count; ++c) {
            const QString field = c < 26 ? QString(QChar('a' + c)) : QStringLiteral("c%1").arg(c);
            auto col = DataColumn::make(field.toUpper(), field, DataColumnType::text());
            col->width = width;
            cols.push_back(col);
        }
        return cols;
    }
    static std::vector<DataRowPtr> textRows(const std::vector<DataColumnPtr> &cols, int n, int from = 0)
    {
        std::vector<DataRowPtr> rows;
        rows.reserve(size_t(n));
        for (int r = from; r < from + n; ++r) {
            std::vector<DataCell> cells;
            cells.reserve(cols.size());
            for (const auto &c : cols)
                cells.emplace_back(c->field, c->field + QString::number(r));
            rows.push_back(DataRow::make(std::move(cells)));
        }
        return rows;
    }

    // Makes the grid in a window of w × h, shows and activates it and ends the first frame.
    DataGrid *show(std::vector<DataColumnPtr> columns, std::vector<DataRowPtr> rows, int w = 800, int h = 400,
                   DataGridMode mode = DataGridMode::Normal, QWidget *emptyView = nullptr)
    {
        settings.columns = std::make_shared<std::vector<DataColumnPtr>>(std::move(columns));
        settings.rows = std::make_shared<std::vector<DataRowPtr>>(std::move(rows));
        settings.mode = mode;
        window = std::make_unique<QWidget>();
        window->resize(w, h);
        grid = new DataGrid(settings, emptyView, window.get(), &clock);
        grid->setGeometry(0, 0, w, h);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        sm = grid->stateManager();
        QObject::connect(sm, &DataGridStateManager::changed, [this] { ++notifications; });
        settle();
        return grid;
    }
    // Runs what the grid deferred: posted tasks and the tasks after the frame, then Qt's events.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            clock.endFrame();
            QCoreApplication::processEvents();
        }
    }
    QRectF rectOf(DataGridStackName name) const
    {
        auto it = grid->partRects().find(name);
        return it == grid->partRects().end() ? QRectF() : it->second;
    }
    DataColumnPtr col(int i) const { return (*settings.columns)[size_t(i)]; }
    DataRowPtr row(int i) const { return sm->rowState().refRows()[i]; }
    // The owner's column of a field, or null.
    DataColumnPtr column(const QString &field) const
    {
        for (const auto &c : *settings.columns)
            if (c->field == field)
                return c;
        return nullptr;
    }
    DataCell *cellAt(int rowIdx, const QString &field) const { return row(rowIdx)->cell(field); }

    void TearDown() override
    {
        window.reset();
        QCoreApplication::processEvents();
    }

    DataGridSettings settings;
    ManualGridScheduler clock;
    std::unique_ptr<QWidget> window;
    DataGrid *grid = nullptr;
    DataGridStateManager *sm = nullptr;
    int notifications = 0;
};
