#include "model/excel_model.h"
#include "sys_routes.h"
#include "util/env.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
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
        layout->addWidget(nav);
        window->resize(400, 300);
        window->show();
        home = new QLabel("home");
        Routes::inst().removeUntil(home);
        m_previous = uiSeam();
        installDialogSeam(window.get());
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
            co_return answer;
        };
    }
    void TearDown() override
    {
        fileDialogSeam() = FileDialogSeam{};
        uiSeam() = m_previous;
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
        EXPECT_EQ(depthWhileAsked, 2);
        EXPECT_EQ(windowWhileAsked, 1);
        EXPECT_EQ(shownWhileAsked, home);
        EXPECT_EQ(nav->depth(), 1);
        EXPECT_EQ(QFile::exists(chosen), c.written);
        if (c.written) {
            QFile f(chosen);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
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
        EXPECT_TRUE(asked[0][2].contains("*.png"));
    }
    // Arguments that are no map open nothing.
    auto bad = uiOpenRoute("saveFileDialog", QVariant(QStringLiteral("x")));
    EXPECT_FALSE(QCoro::waitFor(std::move(bad)).isValid());
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_EQ(toasts, QStringList{QString::fromUtf8("模块没有找到或不支持在此处使用")});
}
