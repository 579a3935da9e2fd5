#pragma once

#include "pages/base/goods/batch_edit_page.h"

// The batch edit's 品名 page: code, name or comment texts.
class BatchEditName : public BatchEditPage
{
    Q_OBJECT
public:
    explicit BatchEditName(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditName() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
};
