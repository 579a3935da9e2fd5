#include "pages/base/goods/select_unit_widget.h"

SelectUnitWidget::SelectUnitWidget(GoodsInfoModel &, GridEditorController &, std::function<std::optional<qint64>()>,
                                   QWidget *parent)
    : QWidget(parent)
{
}

SelectUnitWidget::~SelectUnitWidget() = default;

void SelectUnitWidget::refresh()
{
}
