#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

// One way of adding a picture offered above the QR text: a tap closes the dialog and then runs
// onTap (which starts a picker or a scan without being awaited by the dialog).
struct TemplatePictureAction
{
    QString text;
    QString note; // a short orange line under the button; empty for none
    std::function<void()> onTap;
};

// What the dialog ended with: confirmed is true only for the confirm button with a text that is
// not blank; text is the field's last text in every case, so an editor can offer it again.
struct TemplatePictureChoice
{
    bool confirmed = false;
    QString text;
};

// The dialog in which the template editors add a picture or a QR code: the picture actions, then
// a one-line centred field "输入网址等,保存后生成二维码" starting with text, whose text the
// confirmation turns into a QR code.
QCoro::Task<TemplatePictureChoice> showTemplatePictureDialog(QList<TemplatePictureAction> actions, QString text);
