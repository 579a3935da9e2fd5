#pragma once

#include "forms/home/home_test_support.h"
#include "forms/home/main_form.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "model/login_rules.h"
#include "model/model_fixture.h"
#include "network/server_area.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/prefs.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace logintest {

using hometest::click;
using hometest::dialogText;

// The login dialogs as the login form shows them: the root navigator in a 1260 x 720 window with
// a stand-in for the login form on it, real dialogs and toasts, and the real client against the
// stand-in, which answers every path a test does not register with an empty success.
class LoginDialogTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ENV::desktopMode = true;
        Routes::resetForTest();
        LoginModel::resetForTest();
        LoginRules::newlyRegistered = false;
        for (const char *key : kKeys)
            Prefs::getInstance().remove(QString::fromLatin1(key));
        server.setFallback([](const StandinServer::Request &) {
            return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}});
        });
        server.onJson("GET", "sys/login/version", ok(Json{{"ver", ""}, {"upgrade_type", 0}}));
        server.onJson("GET", "sys/register/available_zone", ok("globle_zone/"));
        // The zone requests move the client to the current area's root: the stand-in's.
        ServerArea::currArea().apiUrl = server.root();

        m_root = std::make_unique<QWidget>();
        m_root->resize(1260, 720);
        auto *layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        m_root->show();
        m_root->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("login")));
    }

    void TearDown() override
    {
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        m_root->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        for (const char *key : kKeys)
            Prefs::getInstance().remove(QString::fromLatin1(key));
        LoginModel::resetForTest();
        LoginRules::newlyRegistered = false;
        Firm::tradeList.clear();
        ModelFixture::TearDown();
    }

    // Opens the form in a scaffold dialog as the login form does; closed and result follow it.
    template <class Form> Form *open(Form *form, ScaffoldDialogArgs args = {})
    {
        closed = false;
        result = QVariant();
        watch(form, std::move(args)); // not awaited
        EXPECT_EVENTUALLY(form->isVisible());
        QApplication::processEvents();
        return form;
    }

    static TextEditor *editor(const QWidget *form, const char *name)
    {
        return form->findChild<TextEditor *>(QString::fromLatin1(name));
    }

    static void type(TextEditor *field, const QString &text)
    {
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->isVisible());
        QTest::keyClicks(field->field(), text);
    }

    static void press(const QWidget *form, const char *name)
    {
        click(form->findChild<QWidget *>(QString::fromLatin1(name)));
    }

    // The open message dialog with one button (showCertainDialog), none when there is none.
    static CertainDialog *openCertain()
    {
        for (DialogRoute *route : DialogRoute::openRoutes())
            if (!route->isClosed())
                if (auto *dialog = route->findChild<CertainDialog *>())
                    return dialog;
        return nullptr;
    }

    // Waits for the one-button message, checks its text and presses its button.
    static void answerCertain(const QString &text)
    {
        EXPECT_EVENTUALLY(openCertain() != nullptr);
        CertainDialog *dialog = openCertain();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("certainMessage"))->text(), text);
        click(dialog->button());
        EXPECT_EVENTUALLY(openCertain() == nullptr);
    }

    // The text of the open tips dialog; empty when none is open.
    static QString tipsText()
    {
        for (DialogRoute *route : DialogRoute::openRoutes())
            if (!route->isClosed())
                if (auto *content = route->findChild<QWidget *>(QStringLiteral("tipsDialog")))
                    return dialogText(content);
        return QString();
    }

    // Presses the button of the open tips dialog.
    static void closeTips()
    {
        for (DialogRoute *route : DialogRoute::openRoutes())
            if (!route->isClosed())
                if (auto *tips = route->findChild<QWidget *>(QStringLiteral("tipsDialog")))
                    click(tips->findChild<DialogButton *>());
        EXPECT_EVENTUALLY(tipsText().isEmpty());
    }

    static QStringList toastMessages()
    {
        QStringList texts;
        for (const QWidget *t : ToastHost::toasts())
            texts << ToastHost::messageOf(t);
        return texts;
    }

    // Answers a code check with the server's verdict code.
    void codeAnswer(qint64 retCode)
    {
        server.onJson("GET", "sys/login/verify_sms_code", Json{{"retCode", retCode}, {"msg", "verdict"}});
    }

    // A login, registration or demo answer that logs in.
    static Json firmAnswer(const QString &account)
    {
        return Json{{"retCode", 1},
                    {"msg", "ok"},
                    {"data",
                     {{"code", account.toStdString()},
                      {"firm_name", "甲公司"},
                      {"token", {{"token", "access"}, {"refresh_token", "refresh"}}}}}};
    }

    // Whether the main window is the only screen left.
    static bool mainFormAlone()
    {
        const RouteNavigator *nav = Routes::inst().navigatorKey();
        return nav->depth() == 1 && qobject_cast<MainForm *>(nav->top()) != nullptr;
    }

    static QList<Json> rememberedAccounts()
    {
        return Prefs::getInstance().getObjectList(QStringLiteral("accountList")).value_or(QList<Json>{});
    }

    // Keeps a picture of the form where the screen tests keep theirs.
    static void shoot(QWidget *form, const QString &name)
    {
        QApplication::processEvents();
        form->window()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    static constexpr const char *kKeys[] = {"accountList", "rememberState", "password",    "serverAreaKey",
                                            "device",      "accessToken",   "refreshToken"};

    bool closed = false;
    QVariant result;
    std::unique_ptr<QWidget> m_root;

private:
    QCoro::Task<void> watch(QWidget *form, ScaffoldDialogArgs args)
    {
        result = co_await showScaffoldDialog(form, std::move(args));
        closed = true;
    }
};

} // namespace logintest
