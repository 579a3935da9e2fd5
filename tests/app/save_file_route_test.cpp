/*
 * Tests the "saveFileDialog" route by itself and under the spreadsheet export, with a real
 * navigator in a small window. The fixture replaces the system's dialog by a function that returns
 * the member answer and notes what it was asked and how the navigator stood at that moment; tips
 * and toasts are collected instead of shown. A test sets answer first, opens the route or runs the
 * export to its end, and then reads the notes. An empty answer plays the cancelled dialog.
 */
#include "model/excel_model.h"
#include "sys_routes.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The spreadsheet export asks where to save through the route "saveFileDialog" of the route
// table; the route asks the system's save dialog and answers its path, none when cancelled.
// On the desktop the route floats over the main window, opened through the real seam.
class SaveFileRouteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ENV::desktopMode = true;
        Routes::resetForTest();
        Routes::setRoutes(appRouteTable());
        nav = Routes::inst().navigatorKey();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the window the navigator's parent, so nav is gone once TearDown has
        // reset the window.
        layout->addWidget(nav);
        window->resize(400, 300);
        window->show();
        home = new QLabel("home");
        // Leaves home as the only route, the depth of 1 that the tests expect to return to.
        Routes::inst().removeUntil(home);
        // Copied before installDialogSeam and the two replacements below change the seam in place.
        m_previous = uiSeam();
        installDialogSeam(window.get());
        // Finishes at once, so an export that awaits its message does not wait for a user.
        uiSeam().showTips = [this](const QString &message, const UiTipsOptions &) -> QCoro::Task<void> {
            tips << message;
            co_return;
        };
        uiSeam().toast = [this](const QString &message, int) { toasts << message; };
        fileDialogSeam().saveFile = [this](QString title, QString proposed, QString filter) -> QCoro::Task<QString> {
            asked << QStringList{title, proposed, filter};
            // The route is the top route while its dialog is open, the screen it covers still shown.
            depthWhileAsked = nav->depth();
            windowWhileAsked = nav->windowCount();
            shownWhileAsked = nav->currentWidget();
            // Read when the dialog is asked, so a test can change it between two rounds.
            co_return answer;
        };
    }
    void TearDown() override
    {
        fileDialogSeam() = FileDialogSeam{};
        uiSeam() = m_previous;
        // The dialogs' root is this window, so the pointer is cleared before the window is
        // destroyed.
        DialogEnv::setRoot(nullptr);
        window.reset();
        Routes::routesList.clear();
        Routes::resetForTest();
    }

    RouteNavigator *nav = nullptr;
    std::unique_ptr<QWidget> window;
    QWidget *home = nullptr;
    QString answer;
    QList<QStringList> asked;
    int depthWhileAsked = 0;
    int windowWhileAsked = 0;
    QWidget *shownWhileAsked = nullptr;
    QStringList tips;
    QStringList toasts;

private:
    UiSeam m_previous;
};

TEST_F(SaveFileRouteTest, ExportAsksTheSaveDialogAndWritesOnlyWhereChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chosen = dir.filePath("out.xlsx");
    struct Case
    {
        const char *name;
        QString answer;
        bool written;
    };
    for (const Case &c : {Case{"chosen", chosen, true}, Case{"cancelled", QString(), false}}) {
        SCOPED_TRACE(c.name);
        // Both rounds use the same path; without this the cancelled one would find the file of the
        // first.
        QFile::remove(chosen);
        asked.clear();
        tips.clear();
        answer = c.answer;
        QList<ExcelRow> rows{{QStringLiteral("名称"), QStringLiteral("数量")}, {QStringLiteral("a"), qint64(3)}};
        QCoro::waitFor(ExcelModel::exportExcelFile(QStringLiteral("grid_"), rows));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0][0], QStringLiteral("选择保存文件路径"));
        EXPECT_EQ(asked[0][1], QStringLiteral("grid_.xlsx"));
        EXPECT_TRUE(asked[0][2].contains("*.xlsx")) << asked[0][2].toStdString();
        // Home and the route make 2, yet the navigator still counts one window and shows home: the
        // route floats above it instead of replacing it.
        EXPECT_EQ(depthWhileAsked, 2);
        EXPECT_EQ(windowWhileAsked, 1);
        EXPECT_EQ(shownWhileAsked, home);
        EXPECT_EQ(nav->depth(), 1);
        EXPECT_EQ(QFile::exists(chosen), c.written);
        if (c.written) {
            QFile f(chosen);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // An xlsx file is a zip archive, and those begin with the letters PK.
            EXPECT_EQ(f.read(2), QByteArray("PK"));
            ASSERT_EQ(tips.size(), 1);
            EXPECT_TRUE(tips[0].startsWith(QStringLiteral("导出成功，文件存放到："))) << tips[0].toStdString();
        } else {
            EXPECT_TRUE(tips.isEmpty());
        }
        EXPECT_TRUE(toasts.isEmpty()) << toasts.join(u'|').toStdString();
    }
}

TEST_F(SaveFileRouteTest, RouteAnswersThePathOrNone)
{
    struct Case
    {
        const char *name;
        QString answer;
        // A cancelled dialog answers an invalid QVariant, not an empty string, so callers can tell
        // it by isValid().
        QVariant expected;
    };
    for (const Case &c : {Case{"path", "/tmp/x.xlsx", QVariant(QStringLiteral("/tmp/x.xlsx"))},
                          Case{"cancel", QString(), QVariant()}}) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        asked.clear();
        auto task = uiOpenRoute("saveFileDialog",
                                QVariantMap{{"title", "T"}, {"fileName", "f.png"}, {"mimeType", "image/png"}});
        const QVariant result = QCoro::waitFor(std::move(task));
        EXPECT_EQ(result, c.expected);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0][0], "T");
        EXPECT_EQ(asked[0][1], "f.png");
        // The route turned the MIME type image/png into a file name pattern.
        EXPECT_TRUE(asked[0][2].contains("*.png"));
    }
    // Arguments that are no map open nothing.
    auto bad = uiOpenRoute("saveFileDialog", QVariant(QStringLiteral("x")));
    EXPECT_FALSE(QCoro::waitFor(std::move(bad)).isValid());
    EXPECT_EQ(nav->depth(), 1);
    // The single entry comes from the bad arguments, so the two rounds before raised no toast.
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("模块没有找到或不支持在此处使用")});
}

// The system's dialog opens in the documents folder, then in the folder last saved into; a name
// that holds its folder keeps it. On the desktop the route floats over the main window and
// paints no picture of what lies under it.
TEST_F(SaveFileRouteTest, TheDialogStartsInTheDocumentsThenTheLastFolderOverACleanBackdrop)
{
    // A folder left by an earlier save would be proposed in place of the documents folder.
    Prefs::getInstance().remove(QStringLiteral("lastSaveFolder"));
    auto *label = qobject_cast<QLabel *>(home);
    ASSERT_NE(label, nullptr);
    // Large black text in the corner makes sure that a picture of the home screen, were it painted
    // by the route, would show more than one colour.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("font-size: 40px; color: black"));
    // The documents folder when there is one, else the home folder: never the working folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // True only when the folder was missing and is created here. Just then is it removed again and
    // the home folder tried; a documents folder that was already there is left alone.
    const bool made = !QFileInfo(documents).isDir() && QDir().mkpath(documents);
    EXPECT_EQ(saveDialogStart(QStringLiteral("grid_.xlsx")), QDir(documents).filePath(QStringLiteral("grid_.xlsx")));
    if (made) {
        QDir().rmdir(documents);
        EXPECT_EQ(saveDialogStart(QStringLiteral("grid_.xlsx")), QDir::home().filePath(QStringLiteral("grid_.xlsx")));
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    answer = dir.filePath(QStringLiteral("a.png"));
    QImage route;
    // Takes the place of the fixture's function to grab the route while it is open, as it is gone
    // when uiOpenRoute has finished. The local route is held by reference and outlives the awaited
    // call.
    fileDialogSeam().saveFile = [this, &route](QString, QString, QString) -> QCoro::Task<QString> {
        if (QWidget *top = nav->top())
            route = top->grab().toImage();
        window->grab().save(artefactPath(QStringLiteral("save-file-route.png")));
        co_return answer;
    };
    const QVariant chosen = QCoro::waitFor(uiOpenRoute(
        "saveFileDialog", QVariantMap{{"title", "T"}, {"fileName", "f.png"}, {"mimeType", "image/png"}}));
    EXPECT_EQ(chosen.toString(), dir.filePath(QStringLiteral("a.png")));
    // Saving to a.png made its folder the remembered one, and the next bare name is placed there.
    EXPECT_EQ(saveDialogStart(QStringLiteral("grid_.xlsx")), QDir(dir.path()).filePath(QStringLiteral("grid_.xlsx")));
    EXPECT_EQ(saveDialogStart(QStringLiteral("/elsewhere/x.xlsx")), QStringLiteral("/elsewhere/x.xlsx"));

    // Null if the dialog was never asked or no route was on top, and then there would be no pixels
    // to compare.
    ASSERT_FALSE(route.isNull());
    const QRgb first = route.pixel(0, 0);
    int others = 0;
    // Counts the pixels that differ from the top left one; a single plain colour gives 0.
    for (int y = 0; y < route.height(); ++y)
        for (int x = 0; x < route.width(); ++x)
            others += route.pixel(x, y) != first;
    EXPECT_EQ(others, 0) << "the route paints one plain backdrop";
    // Preferences outlive the test, and the temporary folder does not.
    Prefs::getInstance().remove(QStringLiteral("lastSaveFolder"));
}
