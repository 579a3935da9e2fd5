#include "pages/report/statement/statement_preview_page.h"

#include "util/env.h"
#include "util/translate.h"
#include "widgets/route/routes.h"

StatementPreviewPage::StatementPreviewPage(std::shared_ptr<StatementModel> model, QWidget *parent)
    : PendingScreen(tt(QStringLiteral("分享对账单")), parent), m_model(std::move(model))
{
}

QCoro::Task<void> StatementPreviewPage::open(std::shared_ptr<StatementModel> model)
{
    ToOptions options;
    if (ENV::desktopMode)
        options.width = 480;
    co_await Routes::inst().to(new StatementPreviewPage(std::move(model)), options);
}
