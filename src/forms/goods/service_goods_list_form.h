#pragma once

#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "model/goods_list_model.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class SearchEditor;

// The firm's service goods (goods of type 1) in a paged grid, stopped ones too: search, print,
// export, and adding, changing and deleting them on the service goods page.
class ServiceGoodsListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ServiceGoodsListForm";
    using Args = NoRouteArgs;

    static constexpr int kPageSize = 50;
    static constexpr qint64 kServiceType = 1;
    static inline const QString kGridKey = QStringLiteral("service_goods_list_form");

    explicit ServiceGoodsListForm(QWidget *parent = nullptr);
    ~ServiceGoodsListForm() override;

    GoodsListModel &model() { return m_model; }
    SearchEditor *searchEditor() const { return m_search; }

    static std::vector<DataColumnPtr> listColumns();

    QCoro::Task<void> addGoods();
    QCoro::Task<void> editGoods(DataRowPtr row);
    QCoro::Task<void> deleteGoods(DataRowPtr row);
    // Loads page 1 again.
    void reload();

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending);
    bool isShown(const DataRowPtr &row) const;

    GoodsListModel m_model;
    SearchEditor *m_search = nullptr;
    LifeGuard m_life;
};
