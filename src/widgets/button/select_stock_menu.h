#pragma once

#include "entity/base/whse_entity.h"

#include <QList>
#include <QWidget>

#include <functional>

class MenuButton;

// A warehouse drop-down: "全部仓库" (id 0) first, then the logged-in firm's warehouses as they are
// when the menu opens. Reports the chosen warehouse's id; 0 stands for every warehouse.
class SelectStockMenu : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::function<void(qint64)> onSelected;
        double width = 120;
        Qt::Alignment alignment = Qt::AlignCenter;
    };

    static constexpr int glyph = 58959;

    explicit SelectStockMenu(Params params, QWidget *parent = nullptr);

    MenuButton *button() const { return m_button; }
    // The warehouses offered now.
    const QList<WhseData> &offered() const { return m_offered; }
    // Shows the firm's warehouse whseId as chosen, without reporting it; false when the firm has
    // no such warehouse (the label stays).
    bool showWarehouse(qint64 whseId);

private:
    static WhseData allStocks();

    Params m_params;
    MenuButton *m_button = nullptr;
    QList<WhseData> m_offered;
};
