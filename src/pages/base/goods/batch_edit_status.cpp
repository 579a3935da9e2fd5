#include "pages/base/goods/batch_edit_status.h"

#include <QWidget>

BatchEditStatus::BatchEditStatus(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent) {}

BatchEditStatus::~BatchEditStatus() = default;

QWidget *BatchEditStatus::title()
{
    return new QWidget;
}

QWidget *BatchEditStatus::buildBody()
{
    return new QWidget;
}

void BatchEditStatus::onSaveInfo() {}
