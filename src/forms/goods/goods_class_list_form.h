#pragma once

#include "entity/base/goods_class_entity.h"
#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "widgets/route/routes.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The firm's tree of goods classes in a flat grid: the top level a page at a time, a class's
// children fetched when it is opened and put right below it one indent deeper, taken out again
// when it is closed. Each row inserts a sibling or a child, renames, deletes or moves its class to
// the top of its level. The open state lives in the rows only; any reload shows the top level
// closed again.
class GoodsClassListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsClassListForm";
    using Args = NoRouteArgs;

    static constexpr int kPageSize = 1000;
    static inline const QString kGridKey = QStringLiteral("goods_class_list_form");
    // One level of indent in a row's "space".
    static inline const QString kIndent = QStringLiteral("      ");

    explicit GoodsClassListForm(QWidget *parent = nullptr);
    ~GoodsClassListForm() override;

    // The class last opened or closed.
    const std::optional<GoodsClassData> &currItem() const { return m_currItem; }

    // Opens a closed class at row (its children from the server) or closes an open one with all
    // the rows opened below it.
    QCoro::Task<void> toggle(DataRowPtr row);
    // Asks for names and adds each as a sibling (child false) or a child of the row's class; no
    // row: a sibling of the last row, or a top-level class when there are none.
    QCoro::Task<void> insertClass(DataRowPtr row, bool child);
    QCoro::Task<void> rename(DataRowPtr row);
    QCoro::Task<void> deleteClass(DataRowPtr row);
    QCoro::Task<void> moveToTop(DataRowPtr row);
    // Loads the top level again, every class closed.
    void reload();
    // Marks the class of parent open and puts its children, as the server listed them, right
    // below it one indent deeper.
    void showChildren(const DataRowPtr &parent, const QList<GoodsClassData> &children);

private:
    void setUpGrid(FormGrid::Params &p) override;
    void buildColumns();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    void onCellTap(const DataGridOnCellTapEvent &event);
    void onDoubleTap(const DataRowPtr &row);
    // Adds one named class beside or below base (none: a top-level class).
    QCoro::Task<void> addNamed(std::optional<GoodsClassData> base, bool child, QString name);
    // Takes the rows shown below the class out of the index, deepest last, into out.
    void takeShownBelow(qint64 id, std::vector<DataRowPtr> &out);
    int indexOfRow(const DataRowPtr &row) const;
    int indexOfId(qint64 id) const;
    void repaint();

    std::optional<GoodsClassData> m_currItem;
    // The rows shown as children of each open class, by the class's id: closing a class takes
    // exactly these and theirs, without looking through the other rows.
    QHash<qint64, std::vector<DataRowPtr>> m_shownChildren;
    LifeGuard m_life;
};
