#pragma once

#include "entity/mall/mall_selection_entity.h"
#include "entity/other/sys_goods_class_entity.h"
#include "util/deferred_call.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// One row of the class tree.
struct SelectionClassItem
{
    QString name;
    QString suffix; // shown after the name; only system classes have one (their tips)
    int kind = 0;   // 0 goods class, 1 attribute type or value, 2 system class
    qint64 id = 0;  // an attribute type's is its id negated, apart from its values'
    QString indent;
    qint64 parentId = 0; // a class's parent class, a value's type row id, 0 at the top
    qint64 childCount = 0;
    bool expanded = false;

    // A row counts as ticked when the ticked set holds one of the same id and kind.
    bool sameGroup(const SelectionClassItem &o) const { return id == o.id && kind == o.kind; }
};

// The picker of the category page's groups: goods classes, attribute types with their values and
// system classes in three tabs, opened level by level, ticked in any mix. "保存" answers the
// ticked rows in ticking order (QVariant of QList<MallSelectionDataL>); back answers nothing.
class SelectionClassPage : public InfoPageState
{
    Q_OBJECT
public:
    explicit SelectionClassPage(const QList<MallSelectionDataL> &groups);

    int tab() const { return m_tab; }
    const QList<SelectionClassItem> &rows() const { return m_rows; }
    const QList<SelectionClassItem> &ticked() const { return m_ticked; }
    bool isTicked(const SelectionClassItem &row) const;
    // The ticked rows as the design page keeps them.
    QList<MallSelectionDataL> answer() const;

    // The child rows of a parent (0: the top rows) of the kind, from the cache when loaded before.
    QCoro::Task<QList<SelectionClassItem>> loadClassChild(qint64 parentId, int kind);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QWidget *buildRow(int index);
    void selectTab(int index);
    QCoro::Task<void> clearTicks();
    QCoro::Task<void> onExpandClass(int index);
    void deleteChildren(const SelectionClassItem &row);
    QCoro::Task<void> onCheckClass(int index);
    qsizetype indexOf(const SelectionClassItem &row) const;

    int m_tab = 0;
    QList<SelectionClassItem> m_rows;
    QList<SelectionClassItem> m_ticked;
    QList<SelectionClassItem> m_cache;
    SelectionClassItem m_lastTapped;
    QList<SysGoodsClassData> m_sysClasses;
    // Counts the tab changes: rows that arrive after one belong to a list no longer shown.
    int m_generation = 0;
    bool m_asking = false;
    DeferredCall m_redraw;
};
