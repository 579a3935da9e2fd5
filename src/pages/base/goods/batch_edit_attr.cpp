#include "pages/base/goods/batch_edit_attr.h"

#include <QWidget>

BatchEditAttr::BatchEditAttr(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent) {}

BatchEditAttr::~BatchEditAttr() = default;

QWidget *BatchEditAttr::title()
{
    return new QWidget;
}

QWidget *BatchEditAttr::buildBody()
{
    return new QWidget;
}

void BatchEditAttr::onSaveInfo() {}
