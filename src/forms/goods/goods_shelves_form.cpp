#include "forms/goods/goods_shelves_form.h"

#include "model/goods_list_model.h"

GoodsShelvesForm::GoodsShelvesForm(GoodsListModel &model, QWidget *parent) : QWidget(parent), m_model(model) {}

GoodsShelvesForm::~GoodsShelvesForm() = default;

QCoro::Task<std::optional<bool>> GoodsShelvesForm::show(GoodsListModel &model)
{
    Q_UNUSED(model);
    co_return std::nullopt;
}
