#include "pages/mall/mall_qr_code_page.h"

#include "model/firm.h"
#include "pages/mall/mall_share.h"
#include "services/image_utils.h"
#include "shop_editor_fixture.h"
#include "widgets/picture_test_support.h"
#include "widgets/button/logo_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/media/load_image.h"

#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

namespace {

const QString kCodePath = QStringLiteral("mina/share/page");
const QString kLogo = QStringLiteral("mall/42/logo.png");
const QColor kLogoColour(0x20, 0xA0, 0x40);

// The promotion code page against the stand-in, which also plays the picture host: every code it
// makes is the stored picture "mall/42/code_<n>.png" (black all over, like a code's modules
// under the white disc), the firm's logo is green, the staff list holds 小王 (7).
class MallQrCodePageTest : public ShopEditorFixture
{
protected:
    void SetUp() override
    {
        ShopEditorFixture::SetUp();
        ImageUtils::clearNetCacheForTest();
        Firm::data.firmId = 42;
        Firm::data.logo = kLogo;
        QImage logo(200, 200, QImage::Format_RGB32);
        logo.fill(kLogoColour);
        server.onPicture(kLogo, logo);
        QImage code(300, 300, QImage::Format_RGB32);
        code.fill(Qt::black);
        for (int i = 1; i <= 6; ++i)
            server.onPicture(QStringLiteral("mall/42/code_%1.png").arg(i), code);
        server.on("POST", kCodePath, [this](const StandinServer::Request &) {
            auto reply = StandinServer::Reply::json(codeAnswer ? *codeAnswer
                                                               : ok(QStringLiteral("mall/42/code_%1.png")
                                                                        .arg(server.requestsTo(kCodePath).size())
                                                                        .toStdString()));
            reply.held = holdCodes;
            return reply;
        });
        server.onJson("GET", "base/owner/list", ok(Json::array({Json{{"id", 7}, {"name", "小王"}}})));
        server.onJson("POST", "base/owner/list", ok(Json::array({Json{{"id", 9}, {"name", "小赵"}}})));
    }

    void TearDown() override
    {
        Firm::data.logo.clear();
        Firm::data.firmId.reset();
        ShopEditorFixture::TearDown();
    }

    MallQrCodePage *openPage() { return openScreen(new MallQrCodePage); }

    // Waits until the page shows the code of the request count with the firm's logo loaded.
    static void waitCode(MallQrCodePage *page, int request)
    {
        EXPECT_EVENTUALLY(!page->codeLoading() && page->codeName() == QStringLiteral("mall/42/code_%1.png").arg(request) &&
                          page->captureArea() && page->captureArea()->findChild<LoadImage *>(QStringLiteral("qrCodeImage")));
        LogoButton *logo = page->captureArea() ? page->captureArea()->findChild<LogoButton *>() : nullptr;
        ASSERT_NE(logo, nullptr);
        EXPECT_EVENTUALLY(logo->logoImage() && !logo->logoImage()->image().isNull());
        settle();
    }

    QList<Json> codeBodies() const { return server.bodiesTo(QStringLiteral("POST"), kCodePath); }

    BottomDataSheet *openSheet(MallQrCodePage *page)
    {
        click(page->ownerRow()->valueArea());
        BottomDataSheet *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<BottomDataSheet>(QString())) && sheet->tiles().size() == 2);
        settle();
        return sheet;
    }
    QWidget *tile(BottomDataSheet *sheet, int index) const
    {
        return sheet ? sheet->tileWidget(index) : nullptr;
    }

    std::optional<Json> codeAnswer;
    bool holdCodes = false;
};

QString shownText(QWidget *w, const QString &name)
{
    for (QLabel *l : w->findChildren<QLabel *>(name))
        if (l->isVisible())
            return l->text();
    return {};
}

} // namespace

// On open the default salesperson's code is asked for: the shop's home path alone, no owner. While
// it is made the page says so; then the code shows with the white disc and the firm's logo.
TEST_F(MallQrCodePageTest, OpeningAsksForTheDefaultCodeAndShowsItWithTheLogo)
{
    holdCodes = true;
    MallQrCodePage *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    settle();
    EXPECT_EQ(shownText(page, QStringLiteral("qrCodeWaitingText")), QStringLiteral("正在生成二维码..."));
    EXPECT_EQ(page->captureArea(), nullptr);
    EXPECT_EQ(page->owner().name, QStringLiteral("默认"));
    EXPECT_EQ(page->ownerRow()->params().value, QStringLiteral("默认"));
    holdCodes = false;
    server.releaseHeld();
    ASSERT_NO_FATAL_FAILURE(waitCode(page, 1));

    ASSERT_EQ(codeBodies().size(), 1);
    EXPECT_EQ(codeBodies()[0], (Json{{"page_path", mallHomePagePath().toStdString()}}));
    EXPECT_FALSE(mallHomePagePath().contains(QStringLiteral("ownerId")));
    EXPECT_TRUE(mallHomePagePath().startsWith(QStringLiteral("pages/home/index?firmId=42&server=")));
    EXPECT_EQ(page->captureArea()->size(), QSize(296, 296));
    LogoButton *logo = page->captureArea()->findChild<LogoButton *>();
    EXPECT_EQ(logo->size(), QSize(128, 128));
    EXPECT_EQ(logo->geometry().center(), page->captureArea()->rect().center());
    EXPECT_EQ(shownText(page, QStringLiteral("qrCodeTitle")), QStringLiteral("商城推广码"));
    EXPECT_TRUE(shownText(page, QStringLiteral("qrCodeNote")).startsWith(QStringLiteral("    这是您微信小程序商城的推广二维码")));
    grabTo(QStringLiteral("h6-qr-code-desktop"));
    root()->resize(390, 760);
    grabTo(QStringLiteral("h6-qr-code-narrow"));
}

// A refused request keeps the page waiting; an answer without a name waits on "Loading..." for a
// picture that never comes. Either way "分享" has nothing to save and says so.
TEST_F(MallQrCodePageTest, WithoutACodeThePageWaitsAndSharingFails)
{
    struct Case
    {
        const char *what;
        Json answer;
        const char *waiting; // the label shown
        const char *text;
    };
    const Case cases[] = {
        {"refused", Json{{"retCode", -1}, {"msg", "生成失败"}}, "qrCodeWaitingText", "正在生成二维码..."},
        {"no name", ok(nullptr), "qrCodeLoading", "Loading..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        ui->toasts.clear();
        codeAnswer = c.answer;
        MallQrCodePage *page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY(codeBodies().size() == 1 && shownText(page, QString::fromLatin1(c.waiting)) ==
                                                          QString::fromUtf8(c.text));
        EXPECT_TRUE(page->codeLoading());
        int saves = 0;
        fileDialogSeam().saveFile = [&saves](QString, QString, QString) -> QCoro::Task<QString> {
            ++saves;
            co_return QString();
        };
        click(visible(QStringLiteral("qrCodeShare")));
        EXPECT_EVENTUALLY(toastShown(QStringLiteral("分享失败: 二维码还未生成")));
        EXPECT_EQ(saves, 0);
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// Every choice in the sheet asks for a new code: another salesperson, the same one again, the add
// dialog cancelled (the current one stays) and a salesperson added there (who becomes the chosen
// one). A chosen salesperson goes with the request as "owner_id" and in the path as "&ownerId=".
TEST_F(MallQrCodePageTest, EveryChoiceInTheSheetAsksForANewCode)
{
    MallQrCodePage *page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(waitCode(page, 1));

    BottomDataSheet *sheet = openSheet(page);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(shownText(sheet, QStringLiteral("sheetTitle")), QStringLiteral("请选择业务员"));
    EXPECT_EQ(sheet->box()->width(), 400);
    EXPECT_TRUE(sheet->tiles()[0].checked) << "the default salesperson is the current one";
    EXPECT_FALSE(sheet->tiles()[1].checked);
    EXPECT_EQ(shownText(tile(sheet, 0), QStringLiteral("qrOwnerNote")),
              QStringLiteral("业绩由顾客注册时对应的业务员确定，和扫码无关"));
    EXPECT_EQ(shownText(tile(sheet, 1), QStringLiteral("qrOwnerNote")), QString());
    const auto query = server.requestsTo(QStringLiteral("base/owner/list")).last().query;
    EXPECT_EQ(query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("30"));
    grabTo(QStringLiteral("h6-qr-code-sheet"));

    struct Step
    {
        const char *what;
        std::optional<std::optional<QString>> typed; // none: a tile is tapped
        int tileIndex;
        qint64 owner;
        const char *name;
    };
    const Step steps[] = {
        {"another salesperson", std::nullopt, 1, 7, "小王"},
        {"the same one again", std::nullopt, 1, 7, "小王"},
        {"the add dialog cancelled", std::optional<QString>(), 0, 7, "小王"},
        {"an empty name", QString(), 0, 7, "小王"},
        {"a salesperson added", QStringLiteral("小赵"), 0, 9, "小赵"},
    };
    int requests = 1;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (&s != &steps[0])
            sheet = openSheet(page);
        ASSERT_NE(sheet, nullptr);
        if (s.typed) {
            ui->answerInput(*s.typed);
            click(visible(QStringLiteral("sheetAddTile")));
        } else {
            click(tile(sheet, s.tileIndex));
        }
        ++requests;
        ASSERT_NO_FATAL_FAILURE(waitCode(page, requests));
        ASSERT_EQ(codeBodies().size(), requests);
        const QString path = mallHomePagePath() + QStringLiteral("&ownerId=%1").arg(s.owner);
        EXPECT_EQ(codeBodies().last(), (Json{{"page_path", path.toStdString()}, {"owner_id", s.owner}}));
        EXPECT_EQ(page->owner().id, s.owner);
        EXPECT_EQ(page->ownerRow()->params().value, QString::fromUtf8(s.name));
    }
    EXPECT_EQ(ui->inputs, (QStringList{QStringLiteral("请输入业务员名称"), QStringLiteral("请输入业务员名称"),
                                       QStringLiteral("请输入业务员名称")}));
    // Only the name typed was saved.
    const QList<Json> saved = server.bodiesTo(QStringLiteral("POST"), QStringLiteral("base/owner/list"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].value("name", std::string()), "小赵");
}

// "分享" renders the code, the white disc and the logo at six times their size and offers the
// PNG as "share_" and six digits; the tips dialog tells where it went.
TEST_F(MallQrCodePageTest, SharingSavesTheCodeWithDiscAndLogoAtSixTimesItsSize)
{
    MallQrCodePage *page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(waitCode(page, 1));
    const QString target = m_dir.filePath(QStringLiteral("saved.png"));
    QString proposed;
    fileDialogSeam().saveFile = [&](QString title, QString name, QString) -> QCoro::Task<QString> {
        EXPECT_EQ(title, QStringLiteral("选择保存文件路径"));
        proposed = name;
        co_return target;
    };
    click(visible(QStringLiteral("qrCodeShare")));
    EXPECT_EVENTUALLY(ui->tips.size() == 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^share_\\d{6}\\.png$")).match(proposed).hasMatch())
        << proposed.toStdString();
    EXPECT_EQ(ui->tips[0], QStringLiteral("导出成功，文件存放到：\n") + target);

    const QImage saved(target, "PNG");
    ASSERT_FALSE(saved.isNull());
    if (const QByteArray dir = qgetenv("ERP_SHOT_DIR"); !dir.isEmpty())
        saved.save(QString::fromUtf8(dir) + QStringLiteral("/h6-qr-code-shared.png"));
    EXPECT_EQ(saved.size(), QSize(6 * 296, 6 * 296));
    const int c = 6 * 296 / 2;
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
               std::abs(a.blue() - b.blue()) < 24;
    };
    // The code's dark modules away from the middle, the disc's white ring between the logo
    // (radius 64) and the disc's edge (radius 67), and the logo's colour in the centre.
    EXPECT_TRUE(near(saved.pixelColor(6 * 20, 6 * 20), Qt::black)) << saved.pixelColor(120, 120).name().toStdString();
    EXPECT_TRUE(near(saved.pixelColor(c + 6 * 65, c), Qt::white)) << saved.pixelColor(c + 390, c).name().toStdString();
    EXPECT_TRUE(near(saved.pixelColor(c, c - 6 * 65), Qt::white));
    EXPECT_TRUE(near(saved.pixelColor(c + 6 * 70, c), Qt::black)) << "outside the disc the code shows again";
    EXPECT_TRUE(near(saved.pixelColor(c, c), kLogoColour)) << saved.pixelColor(c, c).name().toStdString();

    // The logo's rim is smooth at that size: on the diagonal, where a cut of whole screen pixels
    // would step straight from logo to white, some pixels blend the two.
    int blended = 0;
    for (int k = 6 * 40; k < 6 * 50; ++k) {
        const QColor px = saved.pixelColor(c + k, c + k);
        const bool between = px.green() > kLogoColour.green() + 8 && px.green() < 255 - 8 &&
                             px.red() > kLogoColour.red() + 8 && px.red() < 255 - 8;
        blended += between ? 1 : 0;
    }
    EXPECT_GE(blended, 1);
}

// A save that cannot be written (a path under a plain file) says why after "分享失败: " and
// shows no tips; a cancelled save dialog says nothing at all.
TEST_F(MallQrCodePageTest, AShareThatCannotBeWrittenSaysWhy)
{
    MallQrCodePage *page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(waitCode(page, 1));
    QFile plain(m_dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QString target;
    int saves = 0;
    fileDialogSeam().saveFile = [&](QString, QString, QString) -> QCoro::Task<QString> {
        ++saves;
        co_return target;
    };
    click(visible(QStringLiteral("qrCodeShare")));
    EXPECT_EVENTUALLY(saves == 1);
    settle();
    EXPECT_TRUE(ui->toasts.isEmpty()) << "cancelled";

    target = m_dir.filePath(QStringLiteral("plain/x.png"));
    click(visible(QStringLiteral("qrCodeShare")));
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    const QString prefix = QStringLiteral("分享失败: ");
    const QString shown = ui->toasts.last().message;
    EXPECT_TRUE(shown.startsWith(prefix) && shown.size() > prefix.size()) << shown.toStdString();
    EXPECT_EQ(ui->toasts.size(), 1);
    EXPECT_TRUE(ui->tips.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
}

namespace {

// The same page in the phone layout, 390 wide.
class MallQrCodePhoneTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        serveObjectStore(server, m_signKey, {QStringLiteral("cos/"), QStringLiteral("mall/")});
        servePicturesFromStandin();
        // Changing the area points the client at the area's server; the stand-in stays it.
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
        ImageUtils::clearNetCacheForTest();
        Firm::data.firmId = 42;
        QImage code(300, 300, QImage::Format_RGB32);
        code.fill(Qt::black);
        server.onPicture(QStringLiteral("mall/42/phone_code.png"), code);
        server.onJson("POST", "mina/share/page", ok("mall/42/phone_code.png"));
        server.onJson("GET", "base/owner/list", ok(Json::array({Json{{"id", 7}, {"name", "小王"}}})));
    }
    void TearDown() override
    {
        Firm::data.firmId.reset();
        PhoneScreenFixture::TearDown();
    }
};

} // namespace

// The phone page shows the code across its width and picks a salesperson from the bottom sheet.
TEST_F(MallQrCodePhoneTest, TheCodeAndTheSheetFitThePhone)
{
    (void)Routes::inst().to(new MallQrCodePage);
    MallQrCodePage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<MallQrCodePage *>(phoneTop())) != nullptr && !page->codeLoading() &&
                      page->captureArea() && page->captureArea()->isVisible());
    ASSERT_NE(page, nullptr);
    EXPECT_LE(page->captureArea()->mapTo(root(), QPoint(296, 0)).x(), 390);
    saveShot(*root(), QStringLiteral("h6-qr-code-phone"));
    click(page->ownerRow()->valueArea());
    BottomDataSheet *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = visible<BottomDataSheet>(QString())) && sheet->tiles().size() == 2);
    ASSERT_NE(sheet, nullptr);
    if (!qEnvironmentVariableIsEmpty("ERP_SHOT_DIR")) {
        QTest::qWait(500); // only the picture waits for the sheet to finish rising
        saveShot(*root(), QStringLiteral("h6-qr-code-phone-sheet"));
    }
    click(sheet->tileWidget(1));
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("mina/share/page")).size() == 2 && !page->codeLoading());
    EXPECT_EQ(server.bodiesTo(QStringLiteral("POST"), QStringLiteral("mina/share/page")).last().value("owner_id", 0), 7);
    EXPECT_EQ(page->ownerRow()->params().value, QStringLiteral("小王"));
}
