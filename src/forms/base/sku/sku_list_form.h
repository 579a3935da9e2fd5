#pragma once

#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QVariant>

#include <vector>

class ExportExcelButton;
class PrintReportButton;

// The desktop list of the groups of one SKU type (2 colours, 1 sizes): adding and changing a group
// in the group editor, deleting one with all its values, and renaming the type itself for the
// whole firm by a tap on the title.
class SkuListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SkuListForm";
    using Args = TypeIdRouteArgs;
    static constexpr int kPageSize = 50;
    static constexpr int kEditorHeight = 640;
    static inline const QString kGridKey = QStringLiteral("sku_list_form");

    explicit SkuListForm(const Args &args);
    ~SkuListForm() override;

    qint64 typeId() const { return m_args.typeId; }
    const QString &typeName() const { return m_typeName; }
    // 105 for colours, 106 for sizes.
    qint64 moduleId() const;

    // The grid's columns after the action columns, the group column titled after typeName.
    static std::vector<DataColumnPtr> listColumns(const QString &typeName);

    QCoro::Task<void> addGroup();
    QCoro::Task<void> openGroup(DataRowPtr row);
    QCoro::Task<void> deleteGroup(DataRowPtr row);
    QCoro::Task<void> renameType();

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    // The title bar, the export and the print under the type's name as it is now.
    void showTypeName();

    Args m_args;
    QString m_typeName;
    LifeGuard m_life;
};
