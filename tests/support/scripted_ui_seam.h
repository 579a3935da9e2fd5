#pragma once

#include "util/ui_seam.h"

#include <QList>
#include <QString>

#include <optional>

// Installs a UI seam that answers dialogs from queues and records what was shown, for tests of
// code below the widgets. An empty queue answers as a dismissed dialog. The previous seam comes
// back when the script ends.
class ScriptedUiSeam
{
public:
    struct Toast
    {
        QString message;
        int durationMs;
        bool atTop = false;
    };

    ScriptedUiSeam();
    ~ScriptedUiSeam();
    ScriptedUiSeam(const ScriptedUiSeam &) = delete;
    ScriptedUiSeam &operator=(const ScriptedUiSeam &) = delete;

    void answerConfirm(bool answer) { m_confirmAnswers.append(answer); }
    void answerCertain(bool answer) { m_certainAnswers.append(answer); }
    void answerInput(std::optional<QString> answer) { m_inputAnswers.append(std::move(answer)); }
    void answerRoute(QVariant answer) { m_routeAnswers.append(std::move(answer)); }
    void answerSelect(std::optional<Json> answer) { m_selectAnswers.append(std::move(answer)); }
    void answerChoose(std::optional<int> answer) { m_chooseAnswers.append(answer); }
    // The file the next pick answers; none: cancelled.
    void answerPickFile(std::optional<QString> answer) { m_pickAnswers.append(std::move(answer)); }
    // The progress box answers that there is no screen to show it on.
    void refuseProgress() { m_refuseProgress = true; }

    // One event of the progress box: "open", "set" or "close".
    struct ProgressEvent
    {
        QString kind;
        QString message;
        int value = 0; // the maximum for "open"
    };
    struct Choice
    {
        QString title;
        QList<UiChoice> choices;
    };

    struct OpenedRoute
    {
        QString name;
        QVariant arguments;
    };

    QList<Toast> toasts;
    QStringList tips;
    QList<UiTipsOptions> tipsOptions; // beside tips, one per dialog
    QStringList confirms;
    QList<UiConfirmOptions> confirmOptions;
    QStringList certains;
    QStringList inputs;
    QList<UiInputOptions> inputOptions;
    QStringList inputRefusals; // the check's message for each refused entry, in order
    int loadingShown = 0;
    QStringList loadingMessages; // one per waiting box, empty for the loading bill's own
    int toastsDismissed = 0;
    QList<qsizetype> toastsBeforeDismissal; // at each dismissal, how many toasts had been shown
    QList<QStringList> picks;               // the extensions of each file pick
    int toLoginCalls = 0;
    QList<OpenedRoute> routes;
    QList<UiSelectorOptions> selects;
    QList<ProgressEvent> progress;
    QList<UiProgressOptions> progressOptions;
    bool progressOpen = false;
    QList<Choice> chooses;

private:
    UiSeam m_previous;
    QList<bool> m_confirmAnswers;
    QList<bool> m_certainAnswers;
    QList<std::optional<QString>> m_inputAnswers;
    QList<QVariant> m_routeAnswers;
    QList<std::optional<Json>> m_selectAnswers;
    QList<std::optional<int>> m_chooseAnswers;
    QList<std::optional<QString>> m_pickAnswers;
    bool m_refuseProgress = false;
};
