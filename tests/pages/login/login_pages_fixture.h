#pragma once

#include "model/login_model.h"
#include "model/model_fixture.h"
#include "network/server_area.h"
#include "support/eventually.h"
#include "support/shown_toasts.h"
#include "sys_routes.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_parts.h"
#include "widgets/screen/screen_state.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The phone layout in a phone-sized window: the navigator with a first screen, real dialogs and
// toasts over it, and the real client against the stand-in (the models' own messages go to the
// scripted seam).
class LoginPagesFixture : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        LoginModel::resetForTest();
        // The login state's loaders that follow an accepted login find nothing here.
        server.setFallback([](const StandinServer::Request &) {
            return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}});
        });
        ServerArea::currArea().apiUrl = server.root();
        ENV::desktopMode = false;
        Routes::resetForTest();
        Routes::setRoutes(appRouteTable());
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        window->resize(375, 667);
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        if (ManualClock::installed())
            ManualClock::uninstall();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        window.reset();
        Routes::resetForTest();
        Routes::routesList.clear();
        DialogEnv::setDesktopMode(true);
        DialogEnv::setRoot(nullptr);
        ENV::desktopMode = true;
        LoginModel::resetForTest();
        ServerArea::resetForTest();
        ModelFixture::TearDown();
    }

    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }
    int depth() const { return Routes::inst().navigatorKey()->depth(); }

    // Opens screen over the first one and lets it show its first frame; the task ends with the
    // value the screen closes with.
    static QCoro::Task<QVariant> open(QWidget *screen)
    {
        auto closed = Routes::inst().to(screen);
        QApplication::processEvents();
        QApplication::processEvents();
        return closed;
    }

    // The title bar's text of a screen.
    static QString titleOf(ScreenState *screen)
    {
        auto *label = screen->appBar() ? qobject_cast<QLabel *>(screen->appBar()->titleWidget()) : nullptr;
        return label ? label->text() : QString();
    }

    bool toastInTheMiddle() const { return ::toastInTheMiddle(window.get()); }

    // The message of the dialog on top (tips or one-button), empty when none is open.
    QString dialogText() const
    {
        for (const char *name : {"tipsContent", "certainMessage"}) {
            const auto labels = window->findChildren<QLabel *>(QString::fromLatin1(name));
            for (const QLabel *l : labels)
                if (l->isVisible())
                    return l->text();
        }
        return QString();
    }

    // Presses the button of the dialog on top.
    void closeDialog() const
    {
        for (const char *name : {"tipsButton", "certainButton"}) {
            for (QWidget *b : window->findChildren<QWidget *>(QString::fromLatin1(name))) {
                if (b->isVisible()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    QApplication::processEvents();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no dialog open";
    }

    // Types text into the field as a user would, replacing what it held.
    static void type(TextEditor *editor, const QString &text)
    {
        QWidget *field = editor->field();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    static void press(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }

    void shot(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        QDir().mkpath(dir);
        window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    int sentTo(const QString &path) const { return int(server.requestsTo(path).size()); }

    std::unique_ptr<QWidget> window;
};
