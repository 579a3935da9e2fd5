#include "pages/base/goods/batch_edit_page.h"

#include "model/goods_list_model.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QPointer>

BatchEditPage::BatchEditPage(GoodsListModel &model, QWidget *parent) : InfoPageState(parent), m_model(model) {}

qint64 BatchEditPage::selectedCount() const
{
    return m_model.selectedCount;
}

QList<GoodsListData> BatchEditPage::previewGoods() const
{
    return m_model.selectedGoods.mid(0, kPreviewRows);
}

Json BatchEditPage::idList() const
{
    Json ids = Json::array();
    for (const GoodsListData &goods : m_model.selectedGoods)
        ids.push_back(jsonOf(goods.id.optional()));
    return ids;
}

bool BatchEditPage::editAll() const
{
    return m_model.editAll;
}

QString BatchEditPage::questionText() const
{
    const QString count = QString::number(selectedCount());
    const QString first = selectedCount() < kSlowCount ? ttArgs(QStringLiteral("你选择了%s个货品, "), {count})
                                                       : ttArgs(QStringLiteral("你选择了%s个货品, 可能比较慢, "), {count});
    return ttArgs(QStringLiteral("%s确认进行批量修改吗？"), {first});
}

QCoro::Task<bool> BatchEditPage::saveBatch(QString path, Json body, QString successToast, Failure failure)
{
    QPointer<BatchEditPage> self(this);
    const Alive alive = m_life.watch();
    if (!co_await showConfirmDialog(questionText()) || !self)
        co_return false;
    ToastHandle waiting =
        ToastHost::showWidget(new LoadingDialog, ToastPosition::Center, 1000 * 1000, true, ToastAnimation::Fade);
    Json query = Json::object();
    m_model.buildQueryParams(query);
    const FailureShown shown = failure == Failure::TipsDialog ? FailureShown::ByCaller : FailureShown::ByClient;
    const auto answer = co_await apiRequest<Json>(Method::POST, path, std::move(query), std::move(body),
                                                  {.failure = shown, .limitTimeOut = false});
    // The waiting box goes; a failure toast the client showed meanwhile stays.
    waiting.dismiss();
    if (!alive || !self)
        co_return false;
    if (answer.ok && answer.code.value_or(0) == 0) {
        if (Routes::inst().navigatorKey()->top() == this)
            Routes::inst().back(true);
        Toast::show(successToast);
        co_return true;
    }
    if (answer.ok) {
        // Accepted with a code of its own: the server's word, and the page stays for another try.
        Toast::show(answer.msg.value_or(QString()));
    } else if (failure == Failure::TipsDialog) {
        TipsDialogArgs tips;
        tips.content = tt(QStringLiteral("批量修改失败！")) + QLatin1Char('\n') + answer.msg.value_or(QString());
        co_await showTipsDialog(std::move(tips));
    }
    co_return false;
}
