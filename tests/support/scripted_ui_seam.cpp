/*
 * Swaps the handlers of the global UI seam for lambdas that write each call into the object's
 * public lists and take replies from its private queues. The constructor copies the current seam
 * before it changes the handlers and the destructor writes that copy back, so nested scripts must
 * end in the reverse order of their creation. The lambdas hold a bare this pointer, so they are
 * usable just while the object lives.
 */
#include "support/scripted_ui_seam.h"

namespace {

QCoro::Task<void> done()
{
    co_return;
}

// The by-value parameter is kept in the coroutine frame, so the caller's temporary may die before
// the task is read.
template <class T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

} // namespace

ScriptedUiSeam::ScriptedUiSeam() : m_previous(uiSeam())
{
    UiSeam &seam = uiSeam();
    seam.toast = [this](const QString &message, int durationMs) { toasts.append({message, durationMs}); };
    seam.toastAtTop = [this](const QString &message, int durationMs) {
        toasts.append({message, durationMs, true});
    };
    seam.showTips = [this](const QString &message, const UiTipsOptions &options) {
        tips.append(message);
        tipsOptions.append(options);
        return done();
    };
    seam.toLogin = [this] { ++toLoginCalls; };
    seam.confirm = [this](const QString &message, const UiConfirmOptions &options) {
        confirms.append(message);
        confirmOptions.append(options);
        // The queue is read when the dialog is asked for, so a test may add answers right up to
        // that moment.
        return ready(m_confirmAnswers.isEmpty() ? false : m_confirmAnswers.takeFirst());
    };
    seam.certain = [this](const QString &message) {
        certains.append(message);
        return ready(m_certainAnswers.isEmpty() ? false : m_certainAnswers.takeFirst());
    };
    // A refused entry keeps the input open: the next scripted answer is the user's next try.
    seam.input = [this](const QString &title, const UiInputOptions &options) {
        inputs.append(title);
        inputOptions.append(options);
        while (!m_inputAnswers.isEmpty()) {
            std::optional<QString> answer = m_inputAnswers.takeFirst();
            // An empty reason means accepted. A nullopt answer skips the check, so a scripted
            // cancel ends the dialog at once.
            const QString why = answer && options.check ? options.check(*answer) : QString();
            if (why.isEmpty())
                return ready(std::move(answer));
            inputRefusals.append(why);
        }
        return ready(std::optional<QString>());
    };
    seam.showLoading = [this](const QString &message) {
        ++loadingShown;
        loadingMessages.append(message);
    };
    seam.dismissToasts = [this] {
        ++toastsDismissed;
        // toasts is not cleared here, so the count is a running total: two toasts, a dismissal,
        // one more toast and a dismissal record 2 and 3.
        toastsBeforeDismissal.append(toasts.size());
    };
    seam.openRoute = [this](const QString &name, const QVariant &arguments) {
        routes.append({name, arguments});
        return ready(m_routeAnswers.isEmpty() ? QVariant() : m_routeAnswers.takeFirst());
    };
    seam.select = [this](const UiSelectorOptions &options) {
        selects.append(options);
        return ready(m_selectAnswers.isEmpty() ? std::optional<Json>() : m_selectAnswers.takeFirst());
    };
    seam.openProgress = [this](const UiProgressOptions &options) {
        // A refused opening leaves progress, progressOptions and progressOpen untouched.
        if (m_refuseProgress)
            return false;
        progress.append({QStringLiteral("open"), options.message, options.maximum});
        progressOptions.append(options);
        progressOpen = true;
        return true;
    };
    seam.setProgress = [this](int value, const QString &message) {
        progress.append({QStringLiteral("set"), message, value});
    };
    seam.closeProgress = [this] {
        progress.append({QStringLiteral("close"), QString(), 0});
        progressOpen = false;
    };
    seam.choose = [this](const QString &title, const QList<UiChoice> &choices) {
        chooses.append({title, choices});
        return ready(m_chooseAnswers.isEmpty() ? std::optional<int>() : m_chooseAnswers.takeFirst());
    };
    seam.pickFile = [this](const QString &, const QStringList &extensions) {
        picks.append(extensions);
        return ready(m_pickAnswers.isEmpty() ? std::optional<QString>() : m_pickAnswers.takeFirst());
    };
}

ScriptedUiSeam::~ScriptedUiSeam()
{
    uiSeam() = m_previous;
}
