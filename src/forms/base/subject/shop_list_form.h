#pragma once

#include "entity/base/shop_list_entity.h"
#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "widgets/route/routes.h"

#include <QStringView>

#include <optional>
#include <vector>

// The desktop list of the firm's institutions (shops and branches): each is named in a one-line
// dialog when added or renamed, and deleted after a question. The server keeps its own rules on
// which institution may go.
class ShopListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ShopListForm";
    using Args = NoRouteArgs;
    // The module the institution list is routed from: its title heads the tool bar.
    static constexpr qint64 kModule = 501;
    static inline const QString kGridKey = QStringLiteral("shop_list_form");
    static constexpr int kPageSize = 50;
    static constexpr int kNameLength = 20;

    ShopListForm();
    ~ShopListForm() override;

    // The grid's columns after the action columns.
    static std::vector<DataColumnPtr> listColumns();

    QCoro::Task<void> addShop();
    QCoro::Task<void> renameShop(DataRowPtr row);
    QCoro::Task<void> deleteShop(DataRowPtr row);

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    // Asks for the institution's name and saves it; the saved institution, none when the dialog
    // was cancelled, the name was empty or the save failed.
    QCoro::Task<std::optional<ShopListData>> postShopInfo(ShopListData shop);

    LifeGuard m_life;
};
