#include "pages/base/goods/batch_edit_class.h"

#include "util/translate.h"
#include "widgets/card/grey_divider.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <QLabel>

BatchEditClass::BatchEditClass(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent)
{
    setObjectName(QStringLiteral("batchEditClass"));
}

BatchEditClass::~BatchEditClass() = default;

QWidget *BatchEditClass::title()
{
    auto *t = new QLabel(tt(QStringLiteral("批量修改货品分类")));
    t->setAlignment(Qt::AlignCenter);
    t->setObjectName(QStringLiteral("batchEditTitle"));
    return t;
}

QWidget *BatchEditClass::buildBody()
{
    using namespace Layouting;
    GoodsClassPanel::Params pp;
    pp.currentClass = m_class;
    pp.style = ClassSheetStyle{.isAdd = true, .isEdit = true};
    pp.onChange = [this](const GoodsClassData &cls) {
        m_class = cls;
        redrawPreview();
    };
    auto *panel = new GoodsClassPanel(std::move(pp));
    panel->setObjectName(QStringLiteral("batchClassPanel"));
    // The body is built when the page is first shown, inside its window.
    panel->setFixedHeight(qMax(200, int(window()->height() * 0.8)));

    return Column{Margins{0, 0, 0, 15},
                  Row{Margins{10, 5, 10, 5}, panel},
                  new GreyDivider({.padding = QMargins(15, 6, 15, 6), .title = QString()}),
                  Row{Margins{15, 6, 15, 6}, previewLine(ttArgs(QStringLiteral("共修改%s款，部分已选商品效果预览"), {countText()}))},
                  previewBox(),
                  Stretch{}}
        .emerge();
}

QList<QWidget *> BatchEditClass::previewRows()
{
    QList<QWidget *> rows;
    const QList<std::pair<QString, bool>> target{{m_class ? m_class->name : QString(), true}};
    for (const GoodsListData &goods : previewGoods())
        rows << previewRow({{previewText(goods.name), 3}, {previewCell(target), 2}});
    return rows;
}

void BatchEditClass::onSaveInfo()
{
    // The request needs a class: asked for before the question, and nothing is sent.
    if (!m_class) {
        Toast::show(tt(QStringLiteral("请先选择商品分类")));
        return;
    }
    Json body{{"edit_all", editAll()}, {"id_list", idList()}, {"dst_class_id", jsonOf(m_class->id.optional())}};
    saveBatch(QStringLiteral("base/goods/batch_edit_class"), std::move(body), tt(QStringLiteral("商品分类批量修改成功！")));
}
