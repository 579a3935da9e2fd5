#pragma once

#include "pages/base/goods/batch_edit_page.h"

// The batch edit's 价格 page: prices per price level.
class BatchEditPrice : public BatchEditPage
{
    Q_OBJECT
public:
    explicit BatchEditPrice(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditPrice() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
};
