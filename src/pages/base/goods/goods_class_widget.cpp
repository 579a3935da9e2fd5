/*
 * Shows the goods' class as one clickable row and lets the user change it in a sheet. The
 * constructor builds the row, and refresh() copies the class name from the model into it. A click
 * starts chooseClass(), which stores the answer in the model and then refreshes.
 */
#include "pages/base/goods/goods_class_widget.h"

#include "util/translate.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/theme/theme.h"

#include <QPointer>

using namespace Layouting;

GoodsClassWidget::GoodsClassWidget(GoodsInfoModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("goodsClassWidget"));
    ClickItem::Params p;
    p.title = tt(QStringLiteral("分类"));
    p.titleWidth = 80;
    p.height = ClickItem::kDefaultHeight;
    p.padding = QMargins(20, 0, 0, 0);
    p.valueStyle = TST::smallPrimaryBold();
    p.onTap = [this] {
        chooseClass(); // not awaited
    };
    m_row = new ClickItem(std::move(p));
    m_row->setObjectName(QStringLiteral("goodsClassRow"));
    m_row->setAutoFillBackground(true);
    QPalette pal = m_row->palette();
    pal.setColor(QPalette::Window, currentTheme().general.card);
    m_row->setPalette(pal);
    Column{m_row}.attachTo(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes last, as refresh() writes into m_row.
    refresh();
}

GoodsClassWidget::~GoodsClassWidget() = default;

void GoodsClassWidget::refresh()
{
    m_row->setValue(m_model.goodsClass().name);
}

// A sheet closed without a choice leaves both the model and the row as they were.
QCoro::Task<void> GoodsClassWidget::chooseClass()
{
    const QPointer<GoodsClassWidget> self(this);
    ClassSheetStyle style;
    style.isAdd = true;
    style.isEdit = true;
    const std::optional<GoodsClassData> chosen = co_await showClassSheet(m_model.goodsClass(), style);
    // The page may have rebuilt its body (and the model with it) while the sheet was open.
    if (!self || !chosen)
        co_return;
    m_model.setGoodsClass(*chosen);
    // The row shows a text set earlier and does not follow the model, so it has to be written
    // again.
    refresh();
}
