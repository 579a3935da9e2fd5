#pragma once

#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "widgets/route/routes.h"

#include <QStringView>

#include <vector>

// The desktop list of the firm's goods attribute types with their choice mode and values. The
// type editor opens from it to add or change a type; since the editor saves each change itself,
// the list reloads after every close of an existing type's editor. A type that goods use goes
// only after a second, forcing question.
class AttrListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AttrListForm";
    using Args = NoRouteArgs;
    static constexpr int kPageSize = 50;
    static constexpr qint64 kModule = 107;
    static constexpr int kAddWidth = 600;
    static inline const QString kGridKey = QStringLiteral("att_list_form");

    AttrListForm();
    ~AttrListForm() override;

    // The grid's columns after the action columns.
    static std::vector<DataColumnPtr> listColumns();

    QCoro::Task<void> addType();
    QCoro::Task<void> openType(DataRowPtr row);
    QCoro::Task<void> deleteType(DataRowPtr row);

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);

    LifeGuard m_life;
};
