#pragma once

#include "widgets/toast/toast.h"

class ScreenState;

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The firm's main account, typed by the user before an operation that deletes or replaces the
// firm's data on the server.
struct MainAccountTyped
{
    QString account;     // as typed: no blank trimmed, case kept
    ToastHandle loading; // the loading notice, still shown, when one was asked for
};

// Opens the input dialog (empty, the prompt as its title, a number keyboard that filters
// nothing, so that an e-mail address can be typed too), then reads the main account from the
// server and compares it with the typed text exactly; a main account that cannot be read counts
// as an empty one. With withLoading the loading notice stands from the reading on and is left to
// the caller when the account matched. Answers none when the dialog was cancelled or left empty,
// and none after "账号输入不正确" when the account differs.
QCoro::Task<std::optional<MainAccountTyped>> askMainAccount(QString prompt, bool withLoading);

// After the firm's data was replaced on the server: the configuration the client holds is read
// again in any case, under the progress box while the page is shown.
QCoro::Task<void> reloadReplacedFirm(QPointer<ScreenState> page);
