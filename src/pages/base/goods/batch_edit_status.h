#pragma once

#include "pages/base/goods/batch_edit_page.h"

// The batch edit's 启/停 page: in use or stopped.
class BatchEditStatus : public BatchEditPage
{
    Q_OBJECT
public:
    explicit BatchEditStatus(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditStatus() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
};
