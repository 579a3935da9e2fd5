/*
 * Offers a firm's warehouses through a MenuButton and reports the chosen one by id. The menu knows
 * only names and indexes, so m_offered has to hold the same entries in the same order as the menu
 * for an index to lead back to the right id. The list starts with the "all" entry alone and is
 * rebuilt from Firm::warehouseList when the menu loads its items or showWarehouse finds its
 * target.
 */
#include "widgets/button/select_stock_menu.h"

#include "model/firm.h"
#include "util/translate.h"
#include "widgets/button/menu_button.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {
QStringList namesOf(const QList<WhseData> &list)
{
    QStringList names;
    names.reserve(list.size());
    for (const WhseData &w : list)
        names.append(w.name);
    return names;
}
} // namespace

// Searches a fresh copy and stores it only on a match, so a failed call changes neither m_offered
// nor the menu. The "all" entry comes first: with warehouses 7 and 9, id 9 gives index 2, and 0
// gives index 0 even if some warehouse has no id.
bool SelectStockMenu::showWarehouse(qint64 whseId)
{
    QList<WhseData> offered = Firm::warehouseList;
    offered.prepend(allStocks());
    const auto at = std::find_if(offered.begin(), offered.end(),
                                 [whseId](const WhseData &w) { return w.id.value_or(0) == whseId; });
    if (at == offered.end())
        return false;
    // Taken before the move below, after which offered no longer holds the list that the iterator
    // points into.
    const int index = int(at - offered.begin());
    m_offered = std::move(offered);
    m_button->setItems(namesOf(m_offered));
    m_button->showEntry(index);
    return true;
}

WhseData SelectStockMenu::allStocks()
{
    WhseData all;
    all.id = 0;
    all.name = tt(QStringLiteral("全部仓库"));
    return all;
}

SelectStockMenu::SelectStockMenu(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    m_offered = {allStocks()};
    setFixedWidth(int(m_params.width));
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(10, 0, 10, 0);

    MenuButton::Params p;
    p.items = namesOf(m_offered);
    p.icon = glyph;
    p.iconSize = 22;
    p.style = ButtonInfoStyle::RIT;
    p.selectedIndex = 0;
    p.showSelected = true;
    p.selectedTextStyle = TextStyle{13, QFont::Normal, currentTheme().components.textColor};
    p.menuTextStyle = TextStyle{13, QFont::Normal, Qt::white};
    p.menuColor = QColor::fromRgba(0xAA000000);
    p.menuShape = CornerRadii::all(10);
    p.padding = QMargins(5, 5, 0, 5);
    p.iconPadding = QMargins(0, 0, 5, 0);
    p.onSelected = [this](int i) {
        if (i >= 0 && i < m_offered.size() && m_params.onSelected)
            m_params.onSelected(m_offered[i].id.value_or(0));
    };
    // m_button is read when the menu asks for its items, not here, so it may still be null at this
    // point.
    p.onLoadItems = [this]() -> QCoro::Task<QStringList> {
        m_offered = Firm::warehouseList;
        m_offered.prepend(allStocks());
        const QStringList names = namesOf(m_offered);
        m_button->setItems(names);
        co_return names;
    };
    m_button = new MenuButton(std::move(p));
    m_button->setObjectName(QStringLiteral("selectStockMenu"));
    box->addWidget(m_button, 0, m_params.alignment);
}
