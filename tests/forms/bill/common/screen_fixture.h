#pragma once

#include "model/bill/bill_fixture.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "sys_routes.h"
#include "util/env.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A bill in a desktop window: the navigator holds a host screen as its only screen (put in without
// a rights check), so that the widgets under test are shown and clicked there; the screens they
// open float over it, on the same layer as the dialogs. The real client talks to the stand-in; every request the
// client starts is recorded by path, so that a request never started can be told at once.
class BillScreenFixture : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        ENV::desktopMode = true;
        Routes::resetForTest();
        m_root = std::make_unique<QWidget>();
        m_root->resize(1000, 700);
        auto *layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        host = new QWidget;
        hostLayout = new QVBoxLayout(host);
        hostLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        Routes::inst().removeUntil(host);
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
        m_root->show();
        m_root->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        http().setRequestObserver([this](Method, const QString &path) { started << path; });
    }

    void TearDown() override
    {
        http().setRequestObserver({});
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        m_root->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        BillFixture::TearDown();
    }

    QWidget *root() const { return m_root.get(); }

    template <class T> T *find(const QString &name) const { return m_root->findChild<T *>(name); }

    // The visible widgets of a name, in creation order (a rebuilt row leaves its old ones hidden).
    template <class T> QList<T *> shown(const QString &name) const
    {
        QList<T *> out;
        for (T *w : m_root->findChildren<T *>(name))
            if (w->isVisible())
                out << w;
        return out;
    }

    // The last shown widget of a name (a closed dialog's widgets may linger until deleted).
    template <class T = QWidget> T *visible(const QString &name) const
    {
        const QList<T *> all = shown<T>(name);
        return all.isEmpty() ? nullptr : all.last();
    }

    // The text of the confirmation asked, once it is shown.
    QString question() const
    {
        SuperRichText *text = nullptr;
        EXPECT_EVENTUALLY((text = visible<SuperRichText>(QStringLiteral("confirmMessage"))) != nullptr);
        return text ? text->plainText() : QString();
    }

    // Answers the confirmation shown.
    void answerQuestion(bool confirm) const
    {
        QWidget *button = nullptr;
        const QString name = confirm ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton");
        EXPECT_EVENTUALLY((button = visible(name)) != nullptr);
        click(button);
    }

    // Places a widget on the host screen and shows it.
    template <class W> W *place(W *w)
    {
        hostLayout->addWidget(w);
        QApplication::processEvents();
        return w;
    }

    int startedTo(const QString &path) const { return int(started.count(path)); }

    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }

    // Saves a picture of the window once the widgets shown last are laid out.
    void shot(const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        m_root->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    // Types text into the widget as key presses; a character beyond ASCII comes as the text of a
    // key press, as an input method hands it over.
    static void typeText(QWidget *w, const QString &text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(w, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    static void click(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    BillFooterProvider footer;
    QWidget *host = nullptr;
    QVBoxLayout *hostLayout = nullptr;
    QStringList started;

private:
    std::unique_ptr<QWidget> m_root;
};

// The phone layout in a phone-sized window against the stand-in: the phone's page stack fills the
// window over a home page, the route table is the program's, dialogs and drawers are real.
class PhoneScreenFixture : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        ENV::desktopMode = false;
        DialogEnv::setDesktopMode(false);
        Routes::setRoutes(appRouteTable());
        root()->resize(390, 760);
        RouteNavigator *pages = PageRoutes::inst().navigatorKey();
        pages->setParent(root());
        pages->setGeometry(root()->rect());
        pages->show();
        pages->raise();
        PageRoutes::inst().removeUntil(new QLabel(QStringLiteral("phone home"))); // not awaited
        QApplication::processEvents();
    }

    void TearDown() override
    {
        ENV::desktopMode = true;
        DialogEnv::setDesktopMode(true);
        BillScreenFixture::TearDown();
    }

    static QWidget *phoneTop() { return PageRoutes::inst().navigatorKey()->top(); }
};
