/*
 * Sets one status, stopped or in use, on the chosen goods. The check box list writes the choice to
 * m_status and redraws the preview, which sets each goods' present status beside the target;
 * saving sends m_status through the base's saveBatch().
 */
#include "pages/base/goods/batch_edit_status.h"

#include "util/translate.h"
#include "widgets/card/grey_divider.h"
#include "widgets/check/check_box_list.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QLabel>

BatchEditStatus::BatchEditStatus(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent)
{
    setObjectName(QStringLiteral("batchEditStatus"));
}

BatchEditStatus::~BatchEditStatus() = default;

QString BatchEditStatus::statusLabel(qint64 status)
{
    if (status == 0)
        return tt(QStringLiteral("停用"));
    if (status == 1)
        return tt(QStringLiteral("启用"));
    // Any other status gets an empty text, which previewRows() relies on for goods without a
    // status.
    return {};
}

QWidget *BatchEditStatus::title()
{
    auto *t = new QLabel(tt(QStringLiteral("批量修改货品状态")));
    t->setAlignment(Qt::AlignCenter);
    t->setObjectName(QStringLiteral("batchEditTitle"));
    return t;
}

QWidget *BatchEditStatus::buildBody()
{
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;

    CheckBoxList::Params cp;
    // The item's position is the status code itself: index 0 is stopped, 1 is in use. Reordering
    // the items would swap the statuses that are sent.
    cp.items = {statusLabel(0), statusLabel(1)};
    cp.initialIndex = m_status;
    cp.title = plainLabel(tt(QStringLiteral("修改目标")), 13.6, st.text);
    cp.titleWidth = 90;
    cp.height = 40;
    cp.textStyle = TextStyle{13.6, QFont::Normal, st.text};
    cp.onChanged = [this](const QList<int> &chosen) {
        // An emptied choice keeps the last status, so m_status stays 0 or 1 and first() is not
        // called on an empty list.
        if (chosen.isEmpty())
            return;
        m_status = chosen.first();
        redrawPreview();
    };
    auto *targets = new CheckBoxList(std::move(cp));
    targets->setObjectName(QStringLiteral("batchStatusTarget"));

    QLabel *hint = plainLabel(tt(QStringLiteral("提示：已经做单且未结存的货品，不能直接删除，只能停用")), 12, st.secondaryText);
    hint->setWordWrap(true);

    return Column{Margins{0, 0, 0, 15},
                  Row{Margins{15, 5, 15, 5}, targets},
                  Row{Margins{15, 0, 15, 10}, hint},
                  new GreyDivider({.padding = QMargins(15, 6, 15, 6), .title = QString()}),
                  Row{Margins{15, 6, 15, 6}, previewLine(ttArgs(QStringLiteral("共修改%s款，部分已选货品效果预览"), {countText()}))},
                  previewBox(),
                  Stretch{}}
        .emerge();
}

// Draws name, present status and target at 6:1:1. It reads the list model's own goods, so no
// request is needed, and goes no further than previewGoods() does.
QList<QWidget *> BatchEditStatus::previewRows()
{
    QList<QWidget *> rows;
    // The target is the same for all rows, so its single highlighted run is made once, while each
    // row gets a cell widget of its own.
    const QList<std::pair<QString, bool>> target{{statusLabel(m_status), true}};
    for (const GoodsListData &goods : previewGoods())
        rows << previewRow({{previewText(goods.code + goods.name), 6},
                            {previewText(statusLabel(goods.status.optional().value_or(-1))), 1},
                            {previewCell(target), 1}});
    return rows;
}

void BatchEditStatus::onSaveInfo()
{
    // The target goes out for the whole selection, including goods that already have that status.
    Json body{{"edit_all", editAll()}, {"id_list", idList()}, {"dst_status", m_status}};
    saveBatch(QStringLiteral("base/goods/batch_edit_status"), std::move(body),
              tt(QStringLiteral("货品状态批量修改成功！")));
}
