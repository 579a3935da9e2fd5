#pragma once

#include "entity/mall/mall_category_entity.h"
#include "util/deferred_call.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// The picker of the category a category bar shows: three tabs (goods classes, goods attributes,
// system classes), each a tree loaded level by level as the user opens its items. It works on
// the editor's own record: every choice and tab change is written into it at once, and "保存"
// answers it (QVariant of MallCategoryEntity) once a category is chosen.
class SelectCateGoryPage : public InfoPageState
{
    Q_OBJECT
public:
    // One row of the flat list on screen.
    struct CategoryItem
    {
        QString name;
        qint64 id = 0; // an attribute type's is the negative of its own id, apart from its values
        QString indent;
        qint64 parentId = 0;
        qint64 childCount = 0; // above 0: the item opens
        bool opened = false;
    };

    explicit SelectCateGoryPage(std::shared_ptr<MallCategoryEntity> record);

    const QList<CategoryItem> &items() const { return m_items; }
    const MallCategoryEntity &record() const { return *m_record; }

    // The items of one level of the record's category type (parent 0: the top level).
    QCoro::Task<QList<CategoryItem>> loadCategoryChild(qint64 parentId);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QWidget *buildRow(int index);
    void selectTab(int index);
    QCoro::Task<void> onSelectCategory(int index);

    std::shared_ptr<MallCategoryEntity> m_record;
    QList<CategoryItem> m_items;
    // Counts the tab changes: a level that arrives after one belongs to rows no longer shown.
    int m_generation = 0;
    DeferredCall m_redraw;
};
