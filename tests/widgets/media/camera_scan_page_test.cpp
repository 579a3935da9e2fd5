#include "widgets/media/camera_scan_page.h"

#include "platform/media_backend.h"
#include "support/eventually.h"
#include "support/recorded_frames.h"
#include "support/test_paths.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// A phone-sized window for the page to lie over, and cameras that read recorded frames.
class CameraScanPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(390, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        DialogEnv::setRoot(window.get());
        ScannerCamera::setMakerForTest([this](ScannerCamera::Callbacks callbacks) -> std::unique_ptr<ScannerCamera> {
            return std::make_unique<ReadingCamera>(std::move(callbacks), camera, withTorch);
        });
        options.labels = {{QStringLiteral("cancel"), QStringLiteral("放弃")},
                          {QStringLiteral("flash_on"), QStringLiteral("开灯")},
                          {QStringLiteral("flash_off"), QStringLiteral("关灯")}};
    }
    void TearDown() override
    {
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        ScannerCamera::setMakerForTest({});
        DialogEnv::setRoot(nullptr);
        window.reset();
    }

    CameraScanPage *page() const
    {
        const auto routes = DialogRoute::openRoutes();
        return routes.isEmpty() ? nullptr : qobject_cast<CameraScanPage *>(routes.last()->page());
    }

    std::unique_ptr<QWidget> window;
    ReadingCamera::Log camera;
    bool withTorch = false;
    BarcodeScanner::Options options;
    CameraBarcodeScanner scanner;
};

} // namespace

// The page shows the camera's picture and closes with the first code read; the camera goes with it.
TEST_F(CameraScanPageTest, ReadsOneCodeAndCloses)
{
    auto scan = scanner.scan(options);
    ASSERT_NE(page(), nullptr);
    EXPECT_EVENTUALLY(camera.running);
    camera.camera->feed(qrFrame(QStringLiteral("6901234567892")));
    EXPECT_EVENTUALLY(scan.isReady());
    ASSERT_TRUE(scan.isReady());
    const BarcodeScanner::Outcome outcome = QCoro::waitFor(std::move(scan));
    EXPECT_EQ(outcome.rawContent, QStringLiteral("6901234567892"));
    EXPECT_FALSE(outcome.platformError);
    EXPECT_EVENTUALLY(!camera.exists);
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}

TEST_F(CameraScanPageTest, GivingUpAnswersNothing)
{
    auto scan = scanner.scan(options);
    ASSERT_NE(page(), nullptr);
    QTest::mouseClick(page()->cancelButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(scan.isReady());
    const BarcodeScanner::Outcome outcome = QCoro::waitFor(std::move(scan));
    EXPECT_TRUE(outcome.rawContent.isEmpty());
    EXPECT_FALSE(outcome.platformError);
    EXPECT_EVENTUALLY(!camera.exists);
}

// A camera with a light gets its switch over the picture once it runs; the switch says what a
// press does next.
TEST_F(CameraScanPageTest, TheLightSwitchComesWithACameraThatHasALight)
{
    for (const bool torch : {false, true}) {
        SCOPED_TRACE(torch);
        withTorch = torch;
        auto scan = scanner.scan(options);
        ASSERT_NE(page(), nullptr);
        EXPECT_EVENTUALLY(camera.running);
        camera.camera->feed(frameOf(scene(QImage(), 0, 1), QVideoFrameFormat::Format_BGRA8888));
        EXPECT_EVENTUALLY(!page()->view()->frame().isNull());
        if (!torch) {
            EXPECT_EQ(page()->view()->torchSwitch(), nullptr);
        } else {
            auto *light = qobject_cast<ExButton *>(page()->view()->torchSwitch());
            ASSERT_NE(light, nullptr);
            EXPECT_EQ(light->text(), QStringLiteral("开灯"));
            window->grab().save(artefactPath(QStringLiteral("camera_scan_page.png")));
            QTest::mouseClick(light, Qt::LeftButton);
            EXPECT_TRUE(camera.torch);
            EXPECT_EVENTUALLY(qobject_cast<ExButton *>(page()->view()->torchSwitch()) &&
                              qobject_cast<ExButton *>(page()->view()->torchSwitch())->text() ==
                                  QStringLiteral("关灯"));
        }
        QTest::mouseClick(page()->cancelButton(), Qt::LeftButton);
        EXPECT_EVENTUALLY(scan.isReady());
        EXPECT_EVENTUALLY(!camera.exists);
    }
}

// Without a camera (as on this system) the reader answers at once with the failure of a system
// without one, and nothing opens.
TEST_F(CameraScanPageTest, WithoutACameraItAnswersAtOnceWithTheFailure)
{
    ScannerCamera::setMakerForTest({});
    chooseMediaBackend();
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    auto scan = scanner.scan(options);
    ASSERT_TRUE(scan.isReady());
    const BarcodeScanner::Outcome outcome = QCoro::waitFor(std::move(scan));
    EXPECT_TRUE(outcome.rawContent.isEmpty());
    ASSERT_TRUE(outcome.platformError);
    EXPECT_EQ(*outcome.platformError, QStringLiteral("没有找到摄像头"));
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}
