#include "pages/base/goods/batch_edit_trade_state.h"

#include <QWidget>

BatchEditTradeState::BatchEditTradeState(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent) {}

BatchEditTradeState::~BatchEditTradeState() = default;

QWidget *BatchEditTradeState::title()
{
    return new QWidget;
}

QWidget *BatchEditTradeState::buildBody()
{
    return new QWidget;
}

void BatchEditTradeState::onSaveInfo() {}
