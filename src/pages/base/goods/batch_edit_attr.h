#pragma once

#include "pages/base/goods/batch_edit_page.h"

// The batch edit's 属性 page: colours, sizes and attribute values.
class BatchEditAttr : public BatchEditPage
{
    Q_OBJECT
public:
    explicit BatchEditAttr(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditAttr() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
};
