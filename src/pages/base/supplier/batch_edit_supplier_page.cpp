#include "pages/base/supplier/batch_edit_supplier_page.h"

#include "pages/base/customer/batch_edit_customer_page.h"
#include "util/translate.h"
#include "widgets/card/card_panel.h"
#include "widgets/check/check_box_list.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>

Result<BatchEditSupplierPage::Args> BatchEditSupplierPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("opened typed only")};
}

BatchEditSupplierPage::BatchEditSupplierPage(const Args &args) : m_args(args)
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
    ep.iniValue = m_comment;
    ep.padding = QMargins(0, 6, 0, 6);
    ep.onChanged = [this](const QString &text) { m_comment = text; };
    auto *comment = new ItemEditor(std::move(ep));
    comment->setObjectName(QStringLiteral("batchSplComment"));

    CheckBoxList::Params cp;
    cp.items = BatchEditTp::statusChoices();
    cp.initialIndex = m_status;
    cp.title = plainLabel(tt(QStringLiteral("状态")), titleStyle.size, st.text);
    cp.titleWidth = 100;
    cp.height = 44;
    cp.textStyle = titleStyle;
    cp.onChanged = [this](const QList<int> &chosen) {
        if (!chosen.isEmpty())
            m_status = chosen.first();
    };
    auto *status = new CheckBoxList(std::move(cp));
    status->setObjectName(QStringLiteral("batchSplStatus"));

    ClickItem::Params lp;
    lp.title = tt(QStringLiteral("属性"));
    lp.titleStyle = titleStyle;
    lp.onTap = [this] { pickLabels(); };
    auto *labels = new ClickItem(std::move(lp));
    labels->setObjectName(QStringLiteral("batchSplLabels"));

    auto *card = new CardContainer({.children = {comment, status, labels, BatchEditTp::labelChips(m_labels)},
                                    .axis = FlexAxis::column,
                                    .crossAxisAlignment = CrossAxisAlignment::stretch,
                                    .margin = QMargins(10, 10, 10, 10),
                                    .padding = QMargins(15, 5, 15, 12)});
    return Column{card, Stretch{}}.emerge();
}

Json BatchEditSupplierPage::saveBody() const
{
    Json body{{"edit_all", m_args.editAll}, {"id_list", jsonOf(m_args.ids)}};
    if (!m_comment.isEmpty())
        body["comment"] = jsonOf(m_comment);
    if (!m_labels.isEmpty())
        body["label_list"] = BatchEditTp::labelIds(m_labels);
    if (const auto status = BatchEditTp::statusOfChoice(m_status))
        body["status"] = *status;
    return body;
}

void BatchEditSupplierPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> BatchEditSupplierPage::save()
{
    // The same change asked twice while the first is on its way is sent once.
    if (m_saving || !BatchEditTp::mayModifyTp())
        co_return;
    m_saving = true;
    const QPointer<BatchEditSupplierPage> self(this);
    const bool saved = co_await BatchEditTp::sendBatch(QStringLiteral("base/supplier/batch_edit"), saveBody(),
                                                       tt(QStringLiteral("供应商资料批量修改成功！")));
    if (!self)
        co_return;
    m_saving = false;
    if (saved)
        Routes::inst().back(true);
}

QCoro::Task<void> BatchEditSupplierPage::pickLabels()
{
    const QPointer<BatchEditSupplierPage> self(this);
    auto picked = co_await BatchEditTp::pickLabels(tt(QStringLiteral("供应商属性")), m_labels);
    if (!self || !picked)
        co_return;
    m_labels = std::move(*picked);
    rebuild();
}
