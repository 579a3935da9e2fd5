#include "forms/login/login_dialog_parts.h"

#include "forms/home/main_form.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QWidget>

using namespace Layouting;

QFont loginCodeFont()
{
    QFont f = sysFont(22, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    return f;
}

QWidget *loginLabelledRow(const QString &label, QWidget *field, int labelWidth, bool bold, bool fieldFills)
{
    auto *title = plainLabel(label + tt(QStringLiteral("：")), 14.2, {}, bold ? QFont::Bold : QFont::Normal);
    title->setFixedWidth(labelWidth);
    return fieldFills ? Row{title, flex(1, field)}.emerge() : Row{title, field, Stretch{}}.emerge();
}

void paintLoginDialogPanel(QWidget *widget, const QColor &fill)
{
    const qreal radius = currentTheme().dialog.dialogRadius;
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(widget->rect(), radius, radius);
}

QCoro::Task<std::optional<LoginRules::CodeVerdict>> askCodeVerdict(QString account, QString code, QString use)
{
    if (!LoginRules::codeComplete(code))
        co_return std::nullopt;
    co_return LoginRules::codeVerdictOf(co_await LoginModel::verifySmsCode(account, code, use));
}

void showRowsWhileVerified(const QWidget *dialog, QWidget *rows, bool verified)
{
    if (rows->isVisibleTo(dialog) == verified)
        return;
    rows->setVisible(verified);
    refitDialog(dialog);
}

QString codeSourceText(bool isPhone)
{
    return isPhone ? tt(QStringLiteral("手机短信")) : tt(QStringLiteral("邮箱验证码"));
}

QCoro::Task<void> enterMainWindow(QWidget *dialog, LoginResult answer)
{
    const QPointer<QWidget> self(dialog);
    if (!co_await LoginModel::LoginProcess(std::move(answer)) || !self)
        co_return;
    Routes::inst().removeUntil(new MainForm); // not awaited: the main window stays
    popDialog(dialog);
}
