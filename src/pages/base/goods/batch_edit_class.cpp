#include "pages/base/goods/batch_edit_class.h"

#include <QWidget>

BatchEditClass::BatchEditClass(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent) {}

BatchEditClass::~BatchEditClass() = default;

QWidget *BatchEditClass::title()
{
    return new QWidget;
}

QWidget *BatchEditClass::buildBody()
{
    return new QWidget;
}

void BatchEditClass::onSaveInfo() {}
