#pragma once

#include "entity/base/goods_class_entity.h"
#include "pages/base/goods/batch_edit_page.h"

#include <optional>

// The batch edit's 分类 page: the goods class.
class BatchEditClass : public BatchEditPage
{
    Q_OBJECT
public:
    explicit BatchEditClass(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditClass() override;

    const std::optional<GoodsClassData> &chosenClass() const { return m_class; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    QList<QWidget *> previewRows() override;

private:
    std::optional<GoodsClassData> m_class;
};
