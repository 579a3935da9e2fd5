#pragma once

#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "widgets/route/routes.h"

#include <QStringView>

#include <vector>

// The firm's combo goods in a form grid, 50 a page in the server's order: adding, changing and
// deleting them through the combo editor, exporting and printing the list. Every change that
// succeeded lists them again from the first page.
class ComboGoodsListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ComboGoodsListForm";
    using Args = NoRouteArgs;
    static constexpr int kPageSize = 50;
    static constexpr qint64 kModule = 109;
    static constexpr int kEditorWidth = 600;
    static inline const QString kGridKey = QStringLiteral("combo_goods_list_form");

    ComboGoodsListForm();
    ~ComboGoodsListForm() override;

    // The grid's columns after the action columns.
    static std::vector<DataColumnPtr> listColumns();

    QCoro::Task<void> addCombo();
    QCoro::Task<void> editCombo(DataRowPtr row);
    QCoro::Task<void> deleteCombo(DataRowPtr row);

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    void reload();

    LifeGuard m_life;
};
