#pragma once

#include "model/goods_info_model.h"
#include "widgets/grid/grid_editor_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ExIconButton;
class GridEditor;
class ItemEditor;
class QLabel;
class QVBoxLayout;

// The goods' opening stock: one field, or a matrix of warehouses by SKU.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class InitGoodsStockWidget : public QWidget
{
    Q_OBJECT
public:
    // Published (without argument) by the unit and SKU sections after each change of the goods'
    // SKUs; the section then rebuilds its matrix and counts it as changed.
    static constexpr QStringView kUpdateEvent = u"updateInitStockWidget";

    explicit InitGoodsStockWidget(GoodsInfoModel &model, GridEditorController &stock, QWidget *parent = nullptr);
    ~InitGoodsStockWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();

    // One field when the firm has at most one warehouse and the goods at most one used package,
    // one colour and one size; else the total and the matrix.
    bool singleMode() const { return m_single; }
    // Every row's quantities times its package's rate, as of the last redraw.
    double total() const { return m_total; }
    bool expanded() const { return m_expanded; }
    // Opens or closes the matrix, as the button beside the total does.
    void setExpanded(bool expanded);

    // The sum of the matrix: each quantity times the rate of its row's package (1 when the row
    // names no package of the unit).
    static double stockTotal(const GridEditorController &stock, const UnitData &unit);

    // What is shown now; nullptr when not.
    ItemEditor *qtyField() const;
    QLabel *totalLabel() const;
    ExIconButton *toggleButton() const;
    GridEditor *grid() const;

private:
    void onUpdateEvent();
    // Works out the mode and the total and makes the parts again.
    void redraw();
    // The total again, for a change inside the grid, which stays.
    void updateTotal();
    void buildParts();
    void buildGrid();
    void showTotal();
    void singleChanged(const QString &text);
    void cellChanged(const QString &columnKey, const QString &rowKey, const QString &text);
    bool hasWarehouse() const;

    GoodsInfoModel &m_model;
    GridEditorController &m_stock;
    bool m_single = true;
    bool m_expanded = false;
    double m_total = 0;
    QString m_text; // of the single field

    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_parts;
    QPointer<ItemEditor> m_field;
    QPointer<QLabel> m_totalText;
    QPointer<QLabel> m_unitText;
    QPointer<ExIconButton> m_toggle;
    QPointer<GridEditor> m_grid;
};
