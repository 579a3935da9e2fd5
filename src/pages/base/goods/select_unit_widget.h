#pragma once

#include "model/goods_info_model.h"
#include "widgets/grid/grid_editor_controller.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ClickItem;
class CornerSlash;
class GridEditor;
class QVBoxLayout;

// The goods' unit and the price matrix of its used packages by price level.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class SelectUnitWidget : public QWidget
{
    Q_OBJECT
public:
    // currentGoodsId: the stored goods the page edits, none for a new goods or a copy (a renamed
    // package of a stored goods is renamed on the server at once).
    explicit SelectUnitWidget(GoodsInfoModel &model, GridEditorController &prices,
                              std::function<std::optional<qint64>()> currentGoodsId, QWidget *parent = nullptr);
    ~SelectUnitWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();

    // What the section shows now (for tests and pictures).
    ClickItem *unitRow() const { return m_unitRow; }
    GridEditor *grid() const { return m_grid; }
    CornerSlash *corner() const { return m_corner; }
    // A picker or a question of the section is open; its other actions wait for it.
    bool busy() const { return m_busy; }

private:
    QCoro::Task<void> _selectUnitDialog();
    QCoro::Task<void> addLevel();
    QCoro::Task<void> editLevel(int column);
    QCoro::Task<void> deleteLevel(int column);
    QCoro::Task<void> addSpecs();
    QCoro::Task<void> editSpec(QString specKey);
    void spreadPrice(const QString &columnKey, int row, const QString &text, GridValues &values,
                     const std::function<void()> &redrawGrid);
    // Rebuilds the matrix from the model; prices typed meanwhile stay where their cell still is.
    void rebuildPrices();
    void unitChanged();

    GoodsInfoModel &m_model;
    GridEditorController &m_prices;
    std::function<std::optional<qint64>()> m_currentGoodsId;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    ClickItem *m_unitRow = nullptr;
    GridEditor *m_grid = nullptr;
    CornerSlash *m_corner = nullptr;
    bool m_busy = false; // a picker or a question of the section is open
};
