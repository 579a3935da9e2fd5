#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

class ExIconButton;
class QLabel;
class SeamTimer;
class TextEditor;

// Closes the firm's account for good. The user proves to hold the firm's main account with a
// code sent to it, gives a reason and confirms; then every screen goes and the login screen is
// left alone, whatever the server answered.
class CancelRegisterPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CancelRegisterPage";
    using Args = NoRouteArgs;
    static constexpr int kTickMs = 1000;
    // The code purpose the server checks the codes of this page under.
    static inline const QString kCodeType = QStringLiteral("restore");

    explicit CancelRegisterPage(QWidget *parent = nullptr);

    const QString &mainCode() const { return m_mainCode; }
    int countdown() const { return m_countdown; }
    bool codeSent() const { return m_codeSent; }
    bool codeAccepted() const { return m_codeAccepted; }
    bool counting() const;

    TextEditor *codeField() const { return m_code; }
    TextEditor *reasonField() const { return m_reason; }
    ExIconButton *codeButton() const { return m_codeButton; }
    ExIconButton *cancelButton() const { return m_cancelButton; }
    // The code button's caption as shown.
    QString codeButtonText() const;

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    QCoro::Task<void> requestCode();
    QCoro::Task<void> checkCode(QString text);
    QCoro::Task<void> cancelAccount();
    void tick();
    // Brings the account line, the code button, the code field and the cancel button up to date.
    void refresh();

    QString m_mainCode;
    int m_countdown = 0;
    bool m_codeSent = false;
    bool m_codeAccepted = false;
    bool m_requesting = false; // a code is being asked for
    bool m_cancelling = false; // from the tap on "注销" until the login screen takes over
    SeamTimer *m_ticker = nullptr;

    QLabel *m_account = nullptr;
    ExIconButton *m_codeButton = nullptr;
    TextEditor *m_code = nullptr;
    TextEditor *m_reason = nullptr;
    ExIconButton *m_cancelButton = nullptr;
};
