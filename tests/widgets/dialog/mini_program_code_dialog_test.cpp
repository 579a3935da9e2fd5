#include "widgets/dialog/mini_program_code_dialog.h"

#include "support/eventually.h"
#include "util/ui_seam.h"
#include "widgets/dialog/named_dialog_fixture.h"
#include "widgets/media/load_image.h"
#include "widgets/picture_test_support.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// The dialog opened by name through the real seam over a shown window; its picture comes from
// the stand-in as the picture host.
class MiniProgramCodeDialogTest : public NamedDialogFixture
{
};

} // namespace

// The code fetched from its address fills the 300-wide dialog, the app logo (118 × 118) sits over
// its middle and the caption is bold under it; a tap beside it closes it without an answer.
TEST_F(MiniProgramCodeDialogTest, ShowsTheCodeWithTheLogoAndTheCaption)
{
    // Pictures are fetched unsigned.
    server.setGate({});
    servePicturesFromStandin();
    server.on("GET", "mall/1/page.png",
              [](const auto &) { return StandinServer::Reply::raw(solidPng(280, 280, Qt::black), 200, "image/png"); });
    const QString url = ServerArea::currArea().picRoot() + QStringLiteral("/mall/1/page.png");
    auto task = uiOpenRoute(QStringLiteral("MiniProgramCodeDialog"),
                            QVariantMap{{QStringLiteral("imageUrl"), url},
                                        {QStringLiteral("caption"), QStringLiteral("请打开手机微信扫码预览商品")}});
    EXPECT_EVENTUALLY(find(QStringLiteral("miniProgramCode")) != nullptr);
    QWidget *content = find(QStringLiteral("miniProgramCode"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->width(), 300);

    auto *caption = find<QLabel>(QStringLiteral("miniProgramCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("请打开手机微信扫码预览商品"));
    EXPECT_TRUE(caption->font().bold());

    auto *code = find<LoadImage>(QStringLiteral("miniProgramCodeImage"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->netUrl(), url) << "the address is used as it is";
    EXPECT_EVENTUALLY(!code->image().isNull());
    EXPECT_EQ(server.requestsTo("mall/1/page.png").size(), 1);

    QWidget *logo = find(QStringLiteral("miniProgramLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(118, 118));
    const QPoint logoCentre = logo->mapTo(m_root.get(), logo->rect().center());
    const QPoint codeCentre = code->mapTo(m_root.get(), code->rect().center());
    EXPECT_LE((logoCentre - codeCentre).manhattanLength(), 2);
    EXPECT_TRUE(logo->isVisible());
    // The logo is drawn over the code: the centre pixel of the window is not the code's black.
    QApplication::processEvents();
    const QImage shot = m_root->grab().toImage();
    EXPECT_NE(shot.pixelColor(logoCentre), QColor(Qt::black));
    saveShot(*m_root, QStringLiteral("mini_program_code_dialog"));

    const auto routes = DialogRoute::openRoutes();
    ASSERT_FALSE(routes.isEmpty());
    QTest::mouseClick(routes.last(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EVENTUALLY(task.isReady());
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
}
