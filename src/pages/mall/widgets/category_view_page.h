#pragma once

#include "entity/mall/mall_category_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "util/deferred_call.h"
#include "widgets/screen/info_page_state.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The editor of a category bar of the shop's home page: which goods class, attribute value or
// system class it shows, under which name, in how many goods columns and rows. Saving offers to
// put the category's goods that are not on the shelves there first.
class CategoryViewPage : public InfoPageState
{
    Q_OBJECT
public:
    CategoryViewPage(MallCategoryEntity category, std::optional<MallHomeData> row);

    // The record the picker changes in place.
    const MallCategoryEntity &category() const { return *m_category; }
    int goodsCols() const { return m_goodsCols; }
    int goodsRows() const { return m_goodsRows; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *stepperRow(const QString &text, int value, int maximum, int &store);
    QCoro::Task<void> rename();
    QCoro::Task<void> pickCategory();
    QCoro::Task<void> saveCategoryInfo();

    std::shared_ptr<MallCategoryEntity> m_category;
    std::optional<qint64> m_homeId;
    int m_goodsCols = 2;
    int m_goodsRows = 1;
    int m_builtWidth = -1;
    bool m_saving = false;
    DeferredCall m_redraw;
};
