#pragma once

#include "entity/base/owner_entity.h"
#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "widgets/route/routes.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>


// The desktop list of the firm's staff with their kind, institution and rights, searched by name
// and account; adding and changing go through the staff editor, deleting asks first. The rows
// come in the server's order: no column sorts the request.
class OwnerListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OwnerListForm";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 602;
    static constexpr int kPageSize = 40;
    static inline const QString kGridKey = QStringLiteral("owner_list_form");

    explicit OwnerListForm(QWidget *parent = nullptr);
    ~OwnerListForm() override;

    // The grid's columns after the action columns.
    static std::vector<DataColumnPtr> listColumns();
    // A staff member as a row: one without login shows none of the ten action rights.
    static Json rowOf(OwnerData owner);


    QCoro::Task<void> addOwner();
    QCoro::Task<void> editOwner(DataRowPtr row);
    QCoro::Task<void> deleteOwner(DataRowPtr row);

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    void reload();

    LifeGuard m_life;
};
