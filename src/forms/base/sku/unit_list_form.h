#pragma once

#include "forms/list_form_base.h"
#include "forms/ticked_ids.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>


// The desktop list of the firm's goods units with their kinds and variants: searched by name, added
// and changed through the unit editor, deleted one by one or the ticked ones at once.
class UnitListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"UnitListForm";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 103;
    static inline const QString kGridKey = QStringLiteral("unit_list_form");
    static constexpr int kPageSize = 50;
    static constexpr int kSearchWidth = 260;
    static constexpr int kSearchHeight = 32;
    static constexpr int kEditorWidth = 560;
    static constexpr int kEditorHeight = 620;

    UnitListForm();
    ~UnitListForm() override;

    static std::vector<DataColumnPtr> listColumns();

    // The ticked rows' ids, in tick order, each once.
    const QList<qint64> &tickedIds() const { return m_ticked.ids(); }

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadRows(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending);
    QCoro::Task<void> addUnit();
    QCoro::Task<void> openRow(DataRowPtr row);
    QCoro::Task<void> deleteOne(DataRowPtr row);
    QCoro::Task<void> batchDelete();
    void clearTicks();
    QList<QWidget *> rowMenu(const DataRowPtr &row);
    void reload();
    void repaint();

    LifeGuard m_life;
    TickedIds m_ticked;
};
