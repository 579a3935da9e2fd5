#include "pages/config/main_account_check.h"

#include "model/firm.h"
#include "model/login_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/screen/screen_state.h"

namespace {
// The loading notice stands until the work it covers ends; the work has no time limit.
constexpr int kLoadingMs = 1000 * 1000;
} // namespace

QCoro::Task<std::optional<MainAccountTyped>> askMainAccount(QString prompt, bool withLoading)
{
    UiInputOptions options;
    options.keyboard = UiInputOptions::Keyboard::Number;
    const std::optional<QString> typed = co_await uiInput(std::move(prompt), std::move(options));
    if (!typed || typed->isEmpty())
        co_return std::nullopt;

    MainAccountTyped out;
    out.account = *typed;
    if (withLoading)
        out.loading =
            ToastHost::showWidget(new LoadingDialog, ToastPosition::Center, kLoadingMs, true, ToastAnimation::Fade);
    // A failed reading has shown the client's message; it then matches nothing typed.
    const QString mainAccount = (co_await LoginModel::getMainCode()).value_or(QString());
    if (out.account != mainAccount) {
        out.loading.dismiss();
        uiToast(tt(QStringLiteral("账号输入不正确")));
        co_return std::nullopt;
    }
    co_return out;
}

QCoro::Task<void> reloadReplacedFirm(QPointer<ScreenState> page)
{
    const bool shown = page && page->isMounted();
    if (shown)
        SimpleProgressDialog::showProgress(page.data());
    co_await Firm::initConfigData();
    if (shown)
        SimpleProgressDialog::dismiss(page.data());
}
