#pragma once

#include "model/login_model.h"
#include "model/login_rules.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// What the login dialogs share: the verification code's large spaced digits, the labelled rows,
// the rounded panel they are drawn on, the code check and the way into the main window.
QFont loginCodeFont();
// label + "：" in a column labelWidth wide, then the field; fieldFills stretches the field over the
// rest of the row, else the row ends in free space.
QWidget *loginLabelledRow(const QString &label, QWidget *field, int labelWidth, bool bold, bool fieldFills);
// Fills the widget's rectangle with the dialogs' rounded corners; for paintEvent.
void paintLoginDialogPanel(QWidget *widget, const QColor &fill);
// The server's verdict on the account's verification code for the use ("login", "register",
// "reset_password"), asked once the code has all its characters; none before that.
QCoro::Task<std::optional<LoginRules::CodeVerdict>> askCodeVerdict(QString account, QString code, QString use);
// Shows the dialog's rows that wait for an accepted code while it is accepted, and fits the dialog
// to them when that changes.
void showRowsWhileVerified(const QWidget *dialog, QWidget *rows, bool verified);
// Where the user finds the code: "手机短信" or "邮箱验证码", translated.
QString codeSourceText(bool isPhone);
// Lets the login state take the answer; once it is in, the main window replaces every screen and
// the dialog closes. A refused answer has been told and keeps the dialog.
QCoro::Task<void> enterMainWindow(QWidget *dialog, LoginResult answer);
