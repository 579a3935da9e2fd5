#pragma once

#include "pages/base/goods/batch_edit_page.h"

// The batch edit's 分类 page: the goods class.
class BatchEditClass : public BatchEditPage
{
    Q_OBJECT
public:
    explicit BatchEditClass(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditClass() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
};
