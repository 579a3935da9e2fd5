/*
 * Checks the multi-device block in both layouts: on the desktop a tap opens a dialog with two
 * install codes, on the phone it opens a detail page. Each test builds the block on a fresh column
 * or screen, checks where its picture and link lie, then taps and polls until the target appears,
 * since dialogs and pages open through the event loop. The phone fixture swaps the global deploy
 * configuration and puts it back together with the theme, so the website address in the last test
 * is a known one.
 */
#include "pages/home/block/block_multi_device.h"

#include "forms/bill/common/screen_fixture.h"
#include "network/deploy_config.h"
#include "pages/home/block/block_parts.h"
#include "pages/home/multi_device_detail_page.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/load_image.h"
#include "widgets/picture_test_support.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QClipboard>
#include <QLabel>

namespace {

// A block without a title label gives an empty string, so the comparison fails with a readable
// message and not a crash.
QString titleOf(BlockMultiDevice *block)
{
    auto *title = block->findChild<QLabel *>(QStringLiteral("blockTitle"));
    return title ? title->text() : QString();
}

// A label of that text shown anywhere in the window.
QLabel *shownLabel(QWidget *root, const QString &text)
{
    // findChildren also returns hidden labels, so visibility is checked as well; a closed dialog's
    // label must not count as shown.
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && label->text() == text)
            return label;
    return nullptr;
}

} // namespace

// Adds nothing to its base; it only gives the desktop tests a suite of their own beside the phone
// one.
class BlockMultiDeviceDesktopTest : public BillScreenFixture
{
};

TEST_F(BlockMultiDeviceDesktopTest, ATapOnTheCardOrItsLinkShowsBothInstallCodes)
{
    // Each way of tapping gets a complete pass with a new block, and both must lead to the same
    // dialog.
    for (const char *where : {"card", "link"}) {
        SCOPED_TRACE(where);
        // In a column as wide as the desktop's block column, as its host lays it out.
        auto *column = place(new QWidget);
        column->setFixedSize(360, 400);
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        auto *block = new BlockMultiDevice;
        columnLayout->addWidget(block);
        // The stretch takes the spare height of the 400 pixel column, so the block keeps its
        // natural height.
        columnLayout->addStretch(1);
        QApplication::processEvents();
        EXPECT_EQ(titleOf(block), QStringLiteral("安装手机版"));
        auto *picture = qobject_cast<LoadAssetImage *>(block->picture());
        ASSERT_NE(picture, nullptr);
        // A null image would mean the asset was not loaded; the message then names the path that
        // was tried.
        EXPECT_FALSE(picture->image().isNull()) << picture->assetPath().toStdString();
        EXPECT_EQ(picture->width(), 95);
        // It stands out above the card.
        EXPECT_LT(picture->mapTo(block, QPoint()).y(), block->card()->mapTo(block, QPoint()).y());
        auto *link = block->findChild<QWidget *>(QStringLiteral("multiDeviceLink"));
        EXPECT_GE(link->mapTo(block, QPoint()).y(), picture->geometry().bottom());
        saveShot(*block, QStringLiteral("block_multi_device_desktop"));

        if (QString::fromLatin1(where) == QLatin1String("card"))
            QTest::mouseClick(block->card(), Qt::LeftButton, {}, QPoint(20, block->card()->height() / 2));
        else
            click(block->findChild<ExIconButton *>(QStringLiteral("multiDeviceLink")));
        // The dialog appears only after some turns of the event loop, so its two panels are looked
        // up after this wait.
        EXPECT_EVENTUALLY(shownLabel(root(), QStringLiteral("安装移动端")) != nullptr);
        QWidget *android = visible(QStringLiteral("androidInstall"));
        QWidget *apple = visible(QStringLiteral("appleInstall"));
        ASSERT_NE(android, nullptr);
        ASSERT_NE(apple, nullptr);
        EXPECT_EQ(android->findChild<QLabel *>(QStringLiteral("blockTitle"))->text(), QStringLiteral("安卓版"));
        EXPECT_EQ(apple->findChild<QLabel *>(QStringLiteral("blockTitle"))->text(), QStringLiteral("苹果版"));
        // contains() leaves the host in front of the path open. The query asks the picture service
        // for the WebP form of the PNG.
        EXPECT_TRUE(android->findChild<LoadImage *>()->netUrl().contains(
            QStringLiteral("sys/download/android_app.png?imageMogr2/format/webp")));
        EXPECT_TRUE(apple->findChild<LoadImage *>()->netUrl().contains(
            QStringLiteral("sys/download/apple_app.png?imageMogr2/format/webp")));
        // Side by side, equally wide.
        EXPECT_EQ(android->mapToGlobal(QPoint()).y(), apple->mapToGlobal(QPoint()).y());
        EXPECT_LT(android->mapToGlobal(QPoint()).x(), apple->mapToGlobal(QPoint()).x());
        EXPECT_EQ(android->width(), apple->width());
        saveShot(*root(), QStringLiteral("install_dialog"));
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        // Wait until the dialog is gone, or the second pass could find this one's title and
        // succeed without opening anything.
        EXPECT_EVENTUALLY(shownLabel(root(), QStringLiteral("安装移动端")) == nullptr);
        // Takes the block with it, as the column is its parent.
        delete column;
    }
}

class BlockMultiDevicePhoneTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        root()->resize(390, 844);
        // Keep the current configuration before installing a copy that differs only in the website
        // host; TearDown installs the kept one again.
        m_deploy = DeployConfig::current();
        DeployConfig c = m_deploy;
        c.makerWebsiteHost = QStringLiteral("www.maker.example");
        DeployConfig::install(c);
        // Kept because a test sets light and dark themes, and the theme is global.
        m_theme = currentTheme();
    }
    void TearDown() override
    {
        setCurrentTheme(m_theme);
        DeployConfig::install(m_deploy);
        PhoneScreenFixture::TearDown();
    }

    // The block alone on a phone screen.
    BlockMultiDevice *showBlock()
    {
        // The block is given no fixed size: the 390 pixel window, less the margins of 10 on each
        // side, decides its width.
        auto *screen = new QWidget;
        auto *column = new QVBoxLayout(screen);
        column->setContentsMargins(10, 10, 10, 10);
        auto *block = new BlockMultiDevice;
        column->addWidget(block);
        column->addStretch(1);
        (void)PageRoutes::inst().removeUntil(screen);
        // The routing call above is not awaited, so the events are processed here to bring the
        // screen up before the block is measured.
        QApplication::processEvents();
        return block;
    }

    ThemeData m_theme;
    DeployConfig m_deploy;
};

TEST_F(BlockMultiDevicePhoneTest, ATapOpensTheDetailPageAndTheDarkThemeDimsThePicture)
{
    const struct
    {
        bool dark;
        double opacity;
    } rows[] = {{false, 1.0}, {true, 0.7}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.dark);
        // Set before the block is built, so it is created under the theme of this row.
        setCurrentTheme(ThemeData::build(row.dark, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
        BlockMultiDevice *block = showBlock();
        EXPECT_EQ(titleOf(block), QStringLiteral("多终端使用"));
        // On the phone, picture() is a wrapper with the asset image inside it, whereas on the
        // desktop it is the image itself.
        auto *picture = block->picture()->findChild<LoadAssetImage *>();
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->image().isNull());
        EXPECT_EQ(picture->width(), 140);
        // Read from the block and not from pixels: 1.0 leaves the picture as it is, 0.7 dims it on
        // the dark theme.
        EXPECT_DOUBLE_EQ(block->pictureOpacity(), row.opacity);
        // The link stays clear of the picture.
        auto *link = block->findChild<QWidget *>(QStringLiteral("multiDeviceLink"));
        EXPECT_GE(link->mapTo(block, QPoint()).y(), block->picture()->geometry().bottom());
        saveShot(*block, row.dark ? QStringLiteral("block_multi_device_phone_dark")
                                  : QStringLiteral("block_multi_device_phone"));
        QTest::mouseClick(block->card(), Qt::LeftButton, {}, QPoint(20, block->card()->height() / 2));
        // On the second pass this relies on showBlock having put a new screen on top; the page
        // left from the first pass would satisfy it otherwise.
        EXPECT_EVENTUALLY(qobject_cast<MultiDeviceDetailPage *>(phoneTop()) != nullptr);
    }
}

TEST_F(BlockMultiDevicePhoneTest, TheDetailPageShowsItsPicturesAndTheWebsiteButtonCopiesTheAddress)
{
    // Cleared first, so the address found at the end can only come from the button.
    QApplication::clipboard()->clear();
    Routes::inst().to<MultiDeviceDetailPage>(); // not awaited
    MultiDeviceDetailPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<MultiDeviceDetailPage *>(phoneTop())) != nullptr);
    ASSERT_NE(page, nullptr);
    // The page can be on top before its content is built, so wait for the website button before
    // reading the pictures and paragraphs.
    EXPECT_EVENTUALLY(page->findChild<QWidget *>(QStringLiteral("detailWebsite")) != nullptr);
    saveShot(*root(), QStringLiteral("multi_device_detail_page"));

    QStringList pictures;
    for (LoadImage *image : page->findChildren<LoadImage *>())
        pictures << image->args().path;
    // Comparing the lists checks the order as well; the count after it rules out two empty lists
    // passing as equal.
    EXPECT_EQ(pictures, MultiDeviceDetailPage::pictures());
    EXPECT_EQ(pictures.size(), 5);
    for (LoadImage *image : page->findChildren<LoadImage *>())
        EXPECT_TRUE(image->netUrl().endsWith(QStringLiteral("?imageMogr2/format/webp")));

    // The paragraphs: the part between the marks is bold, the marks are not shown.
    const QList<SuperRichText *> paragraphs = page->findChildren<SuperRichText *>(QStringLiteral("detailParagraph"));
    ASSERT_EQ(paragraphs.size(), 5);
    EXPECT_TRUE(paragraphs[0]->plainText().startsWith(QStringLiteral("    栎川进销存")));
    EXPECT_FALSE(paragraphs[0]->plainText().contains(QStringLiteral("┋")));
    const QList<MarkedSpan> &spans = paragraphs[1]->spans();
    // Guards the index below: the marked text is the second span, after whatever precedes the
    // opening mark.
    ASSERT_GE(spans.size(), 2);
    EXPECT_EQ(spans[1].text, QStringLiteral("1、电脑端配合键盘，更适合做一些数据录入工作"));
    EXPECT_EQ(spans[1].marker, 0);

    auto *host = page->findChild<QLabel *>(QStringLiteral("detailWebsiteHost"));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->text(), QStringLiteral("   www.maker.example   "));
    click(page->findChild<QWidget *>(QStringLiteral("detailWebsite")));
    EXPECT_EVENTUALLY_EQ(QApplication::clipboard()->text(), QStringLiteral("https://www.maker.example/"));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("已复制到粘贴板")));
}
