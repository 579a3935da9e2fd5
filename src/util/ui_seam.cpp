#include "util/ui_seam.h"

UiSeam &uiSeam()
{
    static UiSeam seam;
    return seam;
}

void uiToast(const QString &message, int durationMs)
{
    if (uiSeam().toast)
        uiSeam().toast(message, durationMs);
}

void uiToastAtTop(const QString &message, int durationMs)
{
    if (uiSeam().toastAtTop)
        uiSeam().toastAtTop(message, durationMs);
    else
        uiToast(message, durationMs);
}

QCoro::Task<void> uiTips(QString message, UiTipsOptions options)
{
    if (uiSeam().showTips)
        co_await uiSeam().showTips(message, options);
}

QCoro::Task<bool> uiConfirm(QString message, UiConfirmOptions options)
{
    if (!uiSeam().confirm)
        co_return false;
    co_return co_await uiSeam().confirm(message, options);
}

QCoro::Task<bool> uiCertain(QString message)
{
    if (!uiSeam().certain)
        co_return false;
    co_return co_await uiSeam().certain(message);
}

QCoro::Task<std::optional<QString>> uiInput(QString title, UiInputOptions options)
{
    if (!uiSeam().input)
        co_return std::nullopt;
    co_return co_await uiSeam().input(title, options);
}

void uiShowLoading(const QString &message)
{
    if (uiSeam().showLoading)
        uiSeam().showLoading(message);
}

void uiDismissToasts()
{
    if (uiSeam().dismissToasts)
        uiSeam().dismissToasts();
}

QCoro::Task<QVariant> uiOpenRoute(QString name, QVariant arguments)
{
    if (!uiSeam().openRoute)
        co_return QVariant();
    co_return co_await uiSeam().openRoute(name, arguments);
}

void uiShowRoute(const QString &name, const QVariant &arguments)
{
    if (uiSeam().showRoute)
        uiSeam().showRoute(name, arguments);
}

QCoro::Task<std::optional<Json>> uiSelect(UiSelectorOptions options)
{
    if (!uiSeam().select)
        co_return std::nullopt;
    co_return co_await uiSeam().select(options);
}

QCoro::Task<std::optional<int>> uiChoose(QString title, QList<UiChoice> choices)
{
    if (!uiSeam().choose)
        co_return std::nullopt;
    co_return co_await uiSeam().choose(title, choices);
}

QCoro::Task<std::optional<QString>> uiPickFile(QString title, QStringList extensions)
{
    if (!uiSeam().pickFile)
        co_return std::nullopt;
    co_return co_await uiSeam().pickFile(title, extensions);
}

UiProgress::UiProgress(const UiProgressOptions &options)
{
    m_shown = uiSeam().openProgress && uiSeam().openProgress(options);
    m_open = m_shown;
}

UiProgress::~UiProgress()
{
    close();
}

void UiProgress::set(int value, const QString &message)
{
    if (m_open && uiSeam().setProgress)
        uiSeam().setProgress(value, message);
}

void UiProgress::close()
{
    if (m_open && uiSeam().closeProgress)
        uiSeam().closeProgress();
    m_open = false;
}
