#include "app/demo_fixture.h"

#include "support/read_only_file.h"
#include "util/prefs.h"
#include "widgets/dialog/dialog_route.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>

namespace {

class DemoReadOnlyPrefsTest : public DemoFixture
{
protected:
    void TearDown() override
    {
        makeWritable(m_file);
        Prefs::setNoticeHandler({});
        Prefs::resetForTest();
        DemoFixture::TearDown();
    }

    // The open tips dialogs that show the message.
    static int dialogsSaying(const QString &message)
    {
        int n = 0;
        for (DialogRoute *route : DialogRoute::openRoutes())
            if (!route->isClosed())
                if (auto *content = route->findChild<QLabel *>(QStringLiteral("tipsContent")); content && content->text() == message)
                    ++n;
        return n;
    }

    QString m_file;
};

} // namespace

// The program starts on a settings file it cannot write: the user is told so once, with the file's
// path, in the ordinary tips dialog; the login and the main window work on the values of this run.
TEST_F(DemoReadOnlyPrefsTest, AReadOnlySettingsFileIsToldOnceAndTheProgramWorks)
{
    // A start writes this choice when it is missing: the first write of the run.
    Prefs::getInstance().remove(QStringLiteral("userSysFont"));
    m_file = Prefs::getInstance().filePath();
    ASSERT_TRUE(QFileInfo::exists(m_file));
    const QString why = makeReadOnly(m_file);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QByteArray before = [this] {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Prefs::resetForTest();

    ASSERT_TRUE(startProgram());
    const QString told = QStringLiteral("设置和未保存的单据无法写入 %1，请检查该文件的权限和磁盘空间")
                             .arg(QDir::toNativeSeparators(m_file));
    EXPECT_EVENTUALLY_EQ(dialogsSaying(told), 1);
    shot(root.get(), QStringLiteral("read_only_settings_notice"));
    QAbstractButton *ok = nullptr;
    for (DialogRoute *route : DialogRoute::openRoutes())
        if (!route->isClosed())
            if (auto *b = route->findChild<QAbstractButton *>(QStringLiteral("tipsButton")))
                ok = b;
    ASSERT_NE(ok, nullptr);
    click(ok);
    EXPECT_EVENTUALLY_EQ(dialogsSaying(told), 0);

    // Every later write fails too (the login's tokens among them), and nothing more is said.
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());
    EXPECT_TRUE(Prefs::getInstance().getBool(QStringLiteral("userSysFont")));
    for (int i = 0; i < 20; ++i)
        QTest::qWait(5);
    EXPECT_EQ(dialogsSaying(told), 0);
    QFile f(m_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "the file is left as it was";
}
