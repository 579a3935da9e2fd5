#include "app/demo_fixture.h"

#include "model/firm.h"
#include "pages/mall/mall_qr_code_page.h"
#include "pages/mall/mall_share.h"
#include "support/eventually.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include <ZXing/ReadBarcode.h>

namespace {

// The demo firm's admin opens the shop's promotion code from the route table: the demo makes the
// code of the shop's home path, stores it, and the picture host serves it.
class DemoMallQrCodeTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }
    void TearDown() override
    {
        fileDialogSeam() = FileDialogSeam{};
        DemoFixture::TearDown();
    }

    QList<Json> codeBodies() const
    {
        return server.bodiesTo(QStringLiteral("POST"), QStringLiteral("mina/share/page"));
    }

    // The code picture is shown, with nothing asked for meanwhile.
    static bool codeShown(MallQrCodePage *page)
    {
        return page && !page->codeLoading() && page->captureArea() &&
               page->captureArea()->findChild<LoadImage *>(QStringLiteral("qrCodeImage"));
    }

    // Whether a press at the centre of w reaches w, nothing lying over it there.
    static bool onTop(QWidget *w)
    {
        if (!w || !w->isVisible())
            return false;
        QWidget *window = w->window();
        QWidget *at = window->childAt(w->mapTo(window, w->rect().center()));
        return at && (at == w || w->isAncestorOf(at));
    }

    // The text a saved picture's code reads as.
    static QString decoded(const QString &file)
    {
        const QImage grey = QImage(file, "PNG").convertToFormat(QImage::Format_Grayscale8);
        if (grey.isNull())
            return {};
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                    int(grey.bytesPerLine()));
        return QString::fromStdWString(
            ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode)).text());
    }
};

} // namespace

// The default code loads at once; a salesperson chosen from the sheet asks for his own code with
// "owner_id", and the picture saved through "分享" is a readable code of his path.
TEST_F(DemoMallQrCodeTest, TheCodeLoadsAndFollowsTheSalespersonChosen)
{
    (void)Routes::inst().toNamed(QStringView(MallQrCodePage::routeName).toString());
    MallQrCodePage *page = nullptr;
    EXPECT_EVENTUALLY(codeShown(page = root->findChild<MallQrCodePage *>()));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(codeBodies().size(), 1);
    EXPECT_EQ(codeBodies()[0], (Json{{"page_path", mallHomePagePath().toStdString()}}));
    EXPECT_TRUE(mallHomePagePath().contains(QStringLiteral("firmId=%1").arg(Firm::data.firmId.value_or(-1))));
    shot(root.get(), QStringLiteral("demo_mall_qr_code"));

    clickThroughWindow(page->ownerRow()->valueArea());
    BottomDataSheet *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = root->findChild<BottomDataSheet *>()) && sheet->isVisible() &&
                      !sheet->paging().loading && sheet->tiles().size() >= 2);
    ASSERT_NE(sheet, nullptr);
    const OwnerData chosen = std::any_cast<OwnerData>(sheet->tiles()[1].data);
    ASSERT_TRUE(chosen.id.has_value());
    // The sheet rises into place before the tile takes a press at its centre.
    EXPECT_EVENTUALLY(onTop(sheet->tileWidget(1)));
    clickThroughWindow(sheet->tileWidget(1));
    EXPECT_EVENTUALLY(codeBodies().size() == 2 && codeShown(page) && page->owner().id == chosen.id);
    const QString path = mallHomePagePath() + QStringLiteral("&ownerId=%1").arg(*chosen.id);
    EXPECT_EQ(codeBodies()[1], (Json{{"page_path", path.toStdString()}, {"owner_id", *chosen.id}}));
    EXPECT_EQ(page->ownerRow()->params().value, chosen.name);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("code.png"));
    fileDialogSeam().saveFile = [file](QString, QString, QString) -> QCoro::Task<QString> { co_return file; };
    clickThroughWindow(page->findChild<QWidget *>(QStringLiteral("qrCodeShare")));
    EXPECT_EVENTUALLY(QFileInfo::exists(file) && topDialogText().contains(file));
    EXPECT_EQ(QImage(file, "PNG").size(), QSize(6 * 296, 6 * 296));
    EXPECT_EQ(decoded(file), path) << "the logo leaves the code readable";
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}
