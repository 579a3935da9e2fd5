/*
 * Builds the form for changing several suppliers at once and turns its entries into a request
 * body. The editors start from the comment, status and labels kept in the base page's members and
 * write back to them, so saveBody() reads those members and never the widgets. Whatever was left
 * empty or unchosen stays out of the body.
 */
#include "pages/base/supplier/batch_edit_supplier_page.h"

#include "util/translate.h"
#include "widgets/card/card_panel.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>

BatchEditSupplierPage::BatchEditSupplierPage(const Args &args) : BatchEditTpPage(args)
{
    setObjectName(QStringLiteral("BatchEditSupplierPage"));
}

QWidget *BatchEditSupplierPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("批量修改供应商资料")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *BatchEditSupplierPage::buildBody()
{
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;
    const TextStyle titleStyle{13.6, QFont::Normal, st.text};

    ItemEditor::Params ep;
    ep.title = plainLabel(tt(QStringLiteral("备注")), titleStyle.size, st.text);
    ep.hint = tt(QStringLiteral("请输入"));
    // Starts from the kept text, so a body built again shows what was typed before.
    ep.iniValue = m_comment;
    ep.padding = QMargins(0, 6, 0, 6);
    ep.onChanged = [this](const QString &text) { m_comment = text; };
    auto *comment = new ItemEditor(std::move(ep));
    comment->setObjectName(QStringLiteral("batchSplComment"));

    QWidget *status = statusChoice(tt(QStringLiteral("状态")), titleStyle, QStringLiteral("batchSplStatus"));

    ClickItem::Params lp;
    lp.title = tt(QStringLiteral("属性"));
    lp.titleStyle = titleStyle;
    lp.onTap = [this] { pickLabels(tt(QStringLiteral("供应商属性"))); };
    auto *labels = new ClickItem(std::move(lp));
    labels->setObjectName(QStringLiteral("batchSplLabels"));

    auto *card = new CardContainer({.children = {comment, status, labels, BatchEditTp::labelChips(m_labels)},
                                    .axis = FlexAxis::column,
                                    .crossAxisAlignment = CrossAxisAlignment::stretch,
                                    .margin = QMargins(10, 10, 10, 10),
                                    .padding = QMargins(15, 5, 15, 12)});
    // The stretch takes the spare height, so the card stays at the top.
    return Column{card, Stretch{}}.emerge();
}

Json BatchEditSupplierPage::saveBody() const
{
    // The keys below join the common part only for what was set: with just a status chosen,
    // neither "comment" nor "label_list" is added.
    Json body = bodyHead();
    if (!m_comment.isEmpty())
        body["comment"] = jsonOf(m_comment);
    if (!m_labels.isEmpty())
        body["label_list"] = BatchEditTp::labelIds(m_labels);
    // Tests whether there is a status, not its number, so a status of 0 would be sent too.
    if (const auto status = BatchEditTp::statusOfChoice(m_status))
        body["status"] = *status;
    return body;
}

void BatchEditSupplierPage::onSaveInfo()
{
    saveBatch(QStringLiteral("base/supplier/batch_edit"), tt(QStringLiteral("供应商资料批量修改成功！"))); // not awaited
}
