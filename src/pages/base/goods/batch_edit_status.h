#pragma once

#include "pages/base/goods/batch_edit_page.h"

// The batch edit's 启/停 page: in use or stopped.
class BatchEditStatus : public BatchEditPage
{
    Q_OBJECT
public:
    explicit BatchEditStatus(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditStatus() override;

    // 0 "停用", 1 "启用".
    int targetStatus() const { return m_status; }
    // "停用" for 0, "启用" for 1, empty for any other status.
    static QString statusLabel(qint64 status);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    QList<QWidget *> previewRows() override;

private:
    int m_status = 0;
};
