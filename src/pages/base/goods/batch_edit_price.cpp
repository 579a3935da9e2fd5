#include "pages/base/goods/batch_edit_price.h"

#include <QWidget>

BatchEditPrice::BatchEditPrice(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent) {}

BatchEditPrice::~BatchEditPrice() = default;

QWidget *BatchEditPrice::title()
{
    return new QWidget;
}

QWidget *BatchEditPrice::buildBody()
{
    return new QWidget;
}

void BatchEditPrice::onSaveInfo() {}
