#include "pages/base/goods/batch_edit_name.h"

#include <QWidget>

BatchEditName::BatchEditName(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent) {}

BatchEditName::~BatchEditName() = default;

QWidget *BatchEditName::title()
{
    return new QWidget;
}

QWidget *BatchEditName::buildBody()
{
    return new QWidget;
}

void BatchEditName::onSaveInfo() {}
