#include "pages/base/goods/goods_share_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "platform/wechat.h"
#include "sys_routes.h"
#include "util/env.h"
#include "widgets/button/menu_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/goods/goods_price_widget.h"
#include "widgets/media/media_picker.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

namespace {

using Reply = StandinServer::Reply;

// The names hold Chinese text and need fromUtf8(); fromLatin1() would turn each of their bytes
// into a character of its own. The types are plain ASCII letters.
PriceLevelData level(qint64 id, const char *type, const char *name)
{
    PriceLevelData l;
    l.id = id;
    l.type = QString::fromLatin1(type);
    l.name = QString::fromUtf8(name);
    return l;
}

// A QR code of text as PNG, with the highest error correction so that a logo over its middle
// leaves it readable.
QByteArray qrPng(const std::string &text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    // The writer's own margin is switched off because the drawing below adds a border itself.
    writer.setMargin(0);
    writer.setEccLevel(8);
    // The text is widened byte by byte, which is right for ASCII only. Asking for size 0 by 0
    // gives the smallest matrix, with one cell per module.
    const ZXing::BitMatrix m = writer.encode(std::wstring(text.begin(), text.end()), 0, 0);
    // One module of white is left on each side and a module is drawn 6 pixels wide. A matrix of 21
    // modules gives (21 + 2) * 6 = 138 pixels.
    const int quiet = 1, scale = 6, size = (m.width() + 2 * quiet) * scale;
    QImage image(size, size, QImage::Format_Grayscale8);
    image.fill(255);
    // A dark module fills a block of 6 by 6 pixels in a single loop: d runs from 0 to 35, d % 6 is
    // the column and d / 6 the row inside the block. The value 8, for example, is column 2 of row
    // 1.
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.get(x, y))
                for (int d = 0; d < scale * scale; ++d)
                    image.setPixel((x + quiet) * scale + d % scale, (y + quiet) * scale + d / scale, qRgb(0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

std::string readQr(const QImage &image)
{
    // The reader is told to expect one byte of brightness per pixel, so the image is converted
    // first. The view only points into this copy, which therefore has to live until the reading is
    // done. QImage pads its rows to four bytes, so the row length is passed along with the width.
    // A picture without a readable code gives an empty text.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    return QString::fromStdWString(
               ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode)).text())
        .toStdString();
}

// Keeps the cards it is handed and then reports failure, like a system without WeChat. One call
// thus shows both the card that was built and the tip for a failed share.
class RecordingWeChat : public WeChat
{
public:
    Result<void> shareText(const WeChatTextShare &) override { return makeError(QStringLiteral("no WeChat")); }
    QCoro::Task<bool> openCustomerServiceChat(QString, QString) override { co_return false; }
    Result<void> shareMiniProgram(const WeChatMiniProgramCard &card) override
    {
        cards << card;
        return makeError(QStringLiteral("no WeChat"));
    }
    QList<WeChatMiniProgramCard> cards;
};

} // namespace

// The share page over a desktop window against the stand-in: the firm has a retail level 1, a
// wholesale level 2 and a purchase level 3; a goods' share price at level L is 10 × L + its id
// (8 for goods 5 at level 2 when `lowPrice` is set), its default price 10, two packagings for
// goods 7. The code request makes scene 77.
class GoodsSharePageTest : public BillScreenFixture
{
protected:
    // The base fixture goes first, since the handlers below are registered on its server.
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        // The purchase level is there to be left out: tests expect the page to offer the first two
        // levels.
        Firm::priceLevelList = {level(1, "R", "零售价"), level(2, "S", "批发价"), level(3, "P", "进货价")};
        Firm::data.firmId = 1;
        Firm::data.ownerId = 2;
        Firm::data.firmName = QStringLiteral("演示商户");
        code = qrPng("https://mina.example.com/share?scene=77&firm=1");
        // The handler captures this and reads lowPrice and holdLevel at each request. A test can
        // therefore set them after SetUp(), as long as it does so before the page asks for its
        // prices.
        server.on("GET", "mina/share/price", [this](const StandinServer::Request &r) {
            // A request without a level id gives 0 here, so its prices are the bare goods ids:
            // goods 5 costs 10 * 0 + 5 = 5.
            const qint64 levelId = r.query.queryItemValue("level_id").toLongLong();
            Json rows = Json::array();
            // The list is decoded fully because its commas may arrive escaped, and then the split
            // would find a single id.
            for (const QString &id : r.query.queryItemValue("id_list", QUrl::FullyDecoded).split(u',', Qt::SkipEmptyParts)) {
                const qint64 goodsId = id.toLongLong();
                const double price = lowPrice && goodsId == 5 ? 8 : 10.0 * levelId + goodsId;
                Json list = Json::array({Json{{"spec_id", 100 + goodsId}, {"spec_name", "个"}, {"price", price},
                                              {"level_price", price}}});
                // Goods 7 also comes by the box at twelve times the piece price: at level 1 a
                // piece is 10 * 1 + 7 = 17 and a box 204.
                if (goodsId == 7)
                    list.push_back(Json{{"spec_id", 200}, {"spec_name", "箱"}, {"price", price * 12},
                                        {"level_price", price * 12}});
                rows.push_back(Json{{"id", goodsId}, {"code", "G"}, {"name", "货品" + id.toStdString()},
                                    {"photo", ""}, {"def_price", 10}, {"price", price},
                                    {"price_list", list}, {"unit_name", "个"}, {"def_spec_id", 100 + goodsId}});
            }
            Reply reply = Reply::json(ok(rows));
            // A held answer stays on the server until releaseHeld() is called, which lets a test
            // have a later request answered first.
            reply.held = holdLevel && levelId == *holdLevel;
            return reply;
        });
        // The picture is sent as base64 text and the scene id as a string; tests expect the page
        // to give it back as the number 77.
        server.on("POST", "mina/share/goods", [this](const StandinServer::Request &) {
            return Reply::json(ok(Json{{"stream", code.toBase64().toStdString()}, {"id", "77"}}));
        });
        server.onJson("POST", "mina/share/save", ok(1));
        server.onJson("POST", "mina/share/page", ok("mall/1/page.png"));
        server.onJson("GET", "other/cos/sign", ok("sign"));
    }

    void TearDown() override
    {
        // The dialog functions that tests install capture local variables by reference, and those
        // are gone by now, so the global seam is emptied before anything else.
        fileDialogSeam() = FileDialogSeam{};
        BillScreenFixture::TearDown();
        Routes::routesList.clear();
    }

    // Waits until the page is on top and returns null if that doesn't happen, so callers check the
    // pointer before they use it. The page is recognised by type alone, so an earlier share page
    // must have been left first.
    GoodsSharePage *open(GoodsSharePage::Args args)
    {
        (void)Routes::inst().to<GoodsSharePage>(std::move(args), {.opaque = false});
        GoodsSharePage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsSharePage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        return page;
    }

    // Opens a new share of the goods and waits for the prices and the code.
    GoodsSharePage *openLoaded(QList<qint64> ids)
    {
        GoodsSharePage *page = open({.idList = ids});
        // A failed EXPECT in open() doesn't stop the test, so a null page is passed on to the
        // caller instead of being used here. The size check counts on the server sending one row
        // for each id.
        if (page)
            EXPECT_EVENTUALLY(page->shareList().size() == ids.size() && page->codePicture().has_value());
        return page;
    }

    static QString queryOf(const StandinServer::Request &r, const char *key)
    {
        return r.query.hasQueryItem(QString::fromLatin1(key)) ? r.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded)
                                                              : QStringLiteral("<none>");
    }

    // The ASSERT leaves this helper only. The calling test goes on, and its next wait or check
    // fails as well.
    void press(const char *name)
    {
        auto *button = visible<QWidget>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        click(button);
    }

    QByteArray code;
    // While unset, no answer is held. Set to a level id, it holds back the price answers for that
    // level.
    std::optional<qint64> holdLevel;
    bool lowPrice = false;
};

// Purchase levels are never offered; a new share asks for the first level's prices and makes a
// code, a reopened scene asks for its own prices and fetches its stored code.
TEST_F(GoodsSharePageTest, TheFirstRequestsOfANewAndAReopenedShare)
{
    GoodsSharePage *page = openLoaded({5});
    ASSERT_NE(page, nullptr);
    // Three levels exist for the firm and two remain, because the one of type P is dropped.
    ASSERT_EQ(page->levelList().size(), 2);
    EXPECT_EQ(page->levelList()[0].name.get(), QStringLiteral("零售价"));
    EXPECT_EQ(page->levelList()[1].name.get(), QStringLiteral("批发价"));
    auto *menu = visible<MenuButton>(QStringLiteral("shareLevelMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->items(), (QStringList{"零售价", "批发价"}));
    EXPECT_EQ(menu->label(), QStringLiteral("零售价"));
    ASSERT_EQ(server.requestsTo("mina/share/price").size(), 1);
    const auto first = server.requestsTo("mina/share/price").front();
    EXPECT_EQ(queryOf(first, "id_list"), QStringLiteral("5"));
    EXPECT_EQ(queryOf(first, "level_id"), QStringLiteral("1"));
    EXPECT_EQ(queryOf(first, "scene_id"), QStringLiteral("<none>"));
    ASSERT_EQ(server.requestsTo("mina/share/goods").size(), 1);
    EXPECT_EQ(queryOf(server.requestsTo("mina/share/goods").front(), "goods_id"), QStringLiteral("5"));
    EXPECT_EQ(page->sceneId(), 77);
    shot(QStringLiteral("goods_share_page"));
    Routes::inst().back();
    // The old page has to be gone before the next one is opened, or open() would find it on top
    // and return it at once.
    EXPECT_EVENTUALLY(qobject_cast<GoodsSharePage *>(Routes::inst().navigatorKey()->top()) == nullptr);

    // Pictures are fetched unsigned, from the stand-in as the picture host.
    server.setGate({});
    servePicturesFromStandin();
    http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
    server.on("GET", "mall/1/old.png", [this](const auto &) { return Reply::raw(code, 200, "image/png"); });
    // Emptied so that the counts below belong to the reopened share alone.
    server.clearRequests();
    page = open({.idList = {5, 7}, .sceneId = 40, .codeImage = QStringLiteral("mall/1/old.png")});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->shareList().size() == 2 && page->codePicture().has_value());
    const auto again = server.requestsTo("mina/share/price");
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(queryOf(again.front(), "id_list"), QStringLiteral("5,7"));
    EXPECT_EQ(queryOf(again.front(), "scene_id"), QStringLiteral("40"));
    EXPECT_EQ(queryOf(again.front(), "level_id"), QStringLiteral("<none>"));
    EXPECT_TRUE(server.requestsTo("mina/share/goods").isEmpty());
    EXPECT_EQ(page->sceneId(), 40);
}

// "分享小程序" on the desktop saves the share, then shows the code of the page that opens it; the
// page names the goods only when one goods was shared.
TEST_F(GoodsSharePageTest, TheMiniProgramPathNamesOneGoodsOnly)
{
    const struct
    {
        const char *name;
        QList<qint64> ids;
        bool withGoods;
    } rows[] = {{"one goods", {5}, true}, {"three goods", {5, 7, 9}, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        ui->routes.clear();
        GoodsSharePage *page = openLoaded(row.ids);
        ASSERT_NE(page, nullptr);
        press("shareMiniProgram");
        EXPECT_EVENTUALLY(ui->routes.size() == 1);
        // The wait above only records a failure, so the size is asserted before the first entry is
        // read.
        ASSERT_EQ(ui->routes.size(), 1);
        EXPECT_EQ(ui->routes[0].name, QStringLiteral("MiniProgramCodeDialog"));
        EXPECT_EQ(ui->routes[0].arguments.toMap().value("caption").toString(),
                  QStringLiteral("请打开手机微信扫码预览商品"));
        ASSERT_EQ(server.requestsTo("mina/share/save").size(), 1);
        const auto pageCode = server.requestsTo("mina/share/page");
        ASSERT_EQ(pageCode.size(), 1);
        const QString path = QString::fromStdString(pageCode[0].bodyJson().value("page_path", std::string()));
        // The path always carries the firm, the server, the owner and the scene. For the goods {5}
        // it ends in "&goodsId=5", while for {5, 7, 9} it stops at the scene id.
        QString expected = QStringLiteral("pages/home/index?firmId=1&server=%1&ownerId=2&sceneId=77")
                               .arg(ServerArea::currArea().server);
        if (row.withGoods)
            expected += QStringLiteral("&goodsId=5");
        EXPECT_EQ(path, expected);
        EXPECT_EQ(page->miniProgramPath(), expected);
        Routes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<GoodsSharePage *>(Routes::inst().navigatorKey()->top()) == nullptr);
    }
}

// 25 goods: the poster shows 20, the save carries every goods and packaging under the chosen
// level, the new code picture is stored once, and the poster is offered as "share_77" (PNG).
TEST_F(GoodsSharePageTest, ALongShareShowsTwentyAndSavesAll)
{
    QList<qint64> ids;
    for (qint64 id = 1; id <= 25; ++id)
        ids << id;
    GoodsSharePage *page = openLoaded(ids);
    ASSERT_NE(page, nullptr);
    // The limit applies to what is drawn; the page still holds the full list, as the save below
    // shows.
    EXPECT_EQ(shown<QWidget>(QStringLiteral("shareGoods")).size(), GoodsSharePage::kPosterGoods);

    QTemporaryDir dir;
    QString proposed;
    const QString file = dir.filePath(QStringLiteral("poster.png"));
    // Answers the save dialog at once with the temporary path and keeps the name that the page
    // proposed.
    fileDialogSeam().saveFile = [&](QString, QString name, QString) -> QCoro::Task<QString> {
        proposed = name;
        co_return file;
    };
    // The poster is shared twice to see that the second save reuses the stored code picture. Each
    // round waits for one more dismissed toast, and the file is removed in between, so a file that
    // exists proves a new export.
    for (int i = 0; i < 2; ++i) {
        press("shareImage");
        EXPECT_EVENTUALLY(QFile::exists(file) && ui->toastsDismissed > i);
        QFile::remove(file);
    }
    EXPECT_TRUE(proposed.startsWith(QStringLiteral("share_77"))) << proposed.toStdString();
    const auto saves = server.requestsTo("mina/share/save");
    ASSERT_EQ(saves.size(), 2);
    const Json body = saves[0].bodyJson();
    EXPECT_EQ(body.value("share_type", 0), 2);
    EXPECT_EQ(body.value("owner_id", 0), 2);
    EXPECT_EQ(body.value("scene_id", 0), 77);
    const Json goods = body.value("goods_list", Json::array());
    ASSERT_EQ(goods.size(), 26u); // goods 7 has two packagings
    // No level was chosen, so the lines carry the id of the first one offered.
    for (const Json &line : goods)
        EXPECT_EQ(line.value("price_level_id", 0), 1);
    const std::string stored = body.value("code_image", std::string());
    EXPECT_TRUE(QString::fromStdString(stored).startsWith(QStringLiteral("mall/1/")));
    EXPECT_EQ(saves[1].bodyJson().value("code_image", std::string()), stored);
    EXPECT_EQ(server.requestsTo("other/cos/sign").size(), 1) << "the code picture is stored with the first save";
}

// The exported poster carries the code the server made, readable with a logo over it.
TEST_F(GoodsSharePageTest, TheExportedPosterCarriesTheCode)
{
    GoodsSharePage *page = openLoaded({5});
    ASSERT_NE(page, nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("poster.png"));
    fileDialogSeam().saveFile = [&](QString, QString, QString) -> QCoro::Task<QString> { co_return file; };
    press("shareImage");
    // The file can exist before the export is over, so the wait also needs the building toast to
    // have been dismissed.
    EXPECT_EVENTUALLY(QFile::exists(file) && ui->toastsDismissed > 0);
    QImage poster;
    ASSERT_TRUE(poster.load(file));
    // The poster is exported at six times its width on screen: a boundary of 400 would give a
    // picture 2400 pixels wide.
    EXPECT_EQ(poster.width(), page->poster().boundary()->width() * 6);
    // This copy outlives the temporary directory, so the poster can be looked at after the run. No
    // check depends on it.
    poster.save(QDir::temp().filePath(QStringLiteral("goods_share_poster.png")));
    // The code is read from the whole exported poster and not from the widget, so this covers both
    // the drawing and the scaling.
    EXPECT_EQ(readQr(poster), "https://mina.example.com/share?scene=77&firm=1");
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("正在构建图片......"));
    EXPECT_EQ(ui->toasts.last().durationMs, 10000);
}

// A poster that cannot be written (a path under a plain file) says why, after the building toast
// has gone, so the reason stays on screen.
TEST_F(GoodsSharePageTest, APosterThatCannotBeWrittenSaysWhy)
{
    GoodsSharePage *page = openLoaded({5});
    ASSERT_NE(page, nullptr);
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // The file is left empty and closed; it only has to exist, so that its name can't also serve
    // as a directory.
    plain.close();
    int saves = 0;
    fileDialogSeam().saveFile = [&](QString, QString, QString) -> QCoro::Task<QString> {
        // Counting the calls shows that the dialog was reached and answered, so the message that
        // follows comes from the writing.
        ++saves;
        co_return dir.filePath(QStringLiteral("plain/poster.png"));
    };
    press("shareImage");
    EXPECT_EVENTUALLY(saves == 1 && ui->toastsDismissed > 0);
    ASSERT_FALSE(ui->toasts.isEmpty());
    // The last toast has to be the reason. If the building message were still last, the reason
    // would have been shown too early or not at all.
    EXPECT_NE(ui->toasts.last().message, QStringLiteral("正在构建图片......"));
    EXPECT_FALSE(ui->toasts.last().message.isEmpty());
    EXPECT_TRUE(ui->tips.isEmpty());
}

// A lower share price shows the default price struck through before it; a higher one shows alone.
TEST_F(GoodsSharePageTest, APriceBelowTheDefaultShowsTheDefaultStruck)
{
    // Goods 5 now costs 8, below its default of 10. Goods 9 keeps the usual price at level 1, 10 *
    // 1 + 9 = 19.
    lowPrice = true;
    GoodsSharePage *page = openLoaded({5, 9});
    ASSERT_NE(page, nullptr);
    const QList<GoodsPriceWidget *> lines = shown<GoodsPriceWidget>(QString());
    ASSERT_EQ(lines.size(), 2);
    // These are asserts because the label is used right after, and a line without a struck price
    // has none.
    ASSERT_NE(lines[0]->originLabel(), nullptr);
    EXPECT_TRUE(lines[0]->originLabel()->text().contains(QStringLiteral("10")));
    EXPECT_TRUE(lines[0]->originLabel()->font().strikeOut());
    EXPECT_TRUE(lines[0]->priceLabel()->text().contains(QStringLiteral("8")));
    EXPECT_EQ(lines[1]->originLabel(), nullptr) << "19 above the default 10";
    shot(QStringLiteral("goods_share_prices"));
    EXPECT_TRUE(lines[1]->priceLabel()->text().contains(QStringLiteral("19")));
}

// A level chosen while the first level's prices are on their way: the late first answer is
// dropped, and the save stores the new level's prices under its id.
TEST_F(GoodsSharePageTest, OnlyTheLatestLevelsPricesFillTheList)
{
    // Set before the page opens, so that its very first price request is the one held back.
    holdLevel = 1;
    GoodsSharePage *page = open({.idList = {5, 9}});
    ASSERT_NE(page, nullptr);
    // The code isn't held and arrives by itself. At this point the page has its code but no prices
    // yet.
    EXPECT_EVENTUALLY(server.heldCount() == 1 && page->codePicture().has_value());
    auto *menu = visible<MenuButton>(QStringLiteral("shareLevelMenu"));
    ASSERT_NE(menu, nullptr);
    click(menu);
    EXPECT_EVENTUALLY(menu->menu() != nullptr);
    ASSERT_NE(menu->menu(), nullptr);
    const QList<QWidget *> entries = menu->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
    ASSERT_EQ(entries.size(), 2);
    click(entries[1]);
    EXPECT_EVENTUALLY(page->shareList().size() == 2);
    ASSERT_EQ(page->shareList().size(), 2);
    // The second entry is level 2, so goods 5 costs 10 * 2 + 5 = 25 and goods 9 costs 29.
    EXPECT_EQ(page->shareList()[0].price, 25);
    EXPECT_EQ(server.releaseHeld(), 1);
    // The late answer needs a few rounds of the event loop to reach the page. Checked straight
    // away, the prices would look right even if that answer were still to overwrite them with 15
    // and 19.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EVENTUALLY(server.requestsTo("mina/share/price").size() == 2);
    EXPECT_EQ(page->shareList()[0].price, 25) << "the first level's late answer is dropped";
    EXPECT_EQ(page->shareList()[1].price, 29);

    EXPECT_TRUE(QCoro::waitFor(page->saveSharePrice()));
    const Json goods = server.requestsTo("mina/share/save").last().bodyJson().value("goods_list", Json::array());
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0].value("price", 0.0), 25);
    EXPECT_EQ(goods[0].value("price_level_id", 0), 2);
}

// Removing keeps at least one goods, and a level change brings the removed goods back.
TEST_F(GoodsSharePageTest, RemovedGoodsComeBackWithALevelChange)
{
    GoodsSharePage *page = openLoaded({5, 9});
    ASSERT_NE(page, nullptr);
    // From 5, 9 the move gives 9, 5. Removing index 1 then drops goods 5, and removing the one
    // that remains has no effect.
    page->moveToEnd(0);
    EXPECT_EQ(page->shareList()[0].id.get(), 9);
    page->removeGoods(1);
    ASSERT_EQ(page->shareList().size(), 1);
    page->removeGoods(0);
    ASSERT_EQ(page->shareList().size(), 1) << "the last goods stays";
    EXPECT_EQ(page->shareList()[0].id.get(), 9);
    page->chooseLevel(1);
    EXPECT_EVENTUALLY(page->shareList().size() == 2);
    // The list is filled again from the goods the page was opened with, in their first order, so 5
    // leads although it had been moved behind 9.
    EXPECT_EQ(page->shareList()[0].id.get(), 5);
}

// Without a code there is no scene to share: the toast, and nothing is saved; the phone layout
// hands a card to WeChat, which these systems lack.
TEST_F(GoodsSharePageTest, SharingWithoutACodeOrWithoutWeChat)
{
    // Takes the place of the handler from SetUp(), so it has to be set before the page opens and
    // asks for its code.
    server.onJson("POST", "mina/share/goods", Json{{"retCode", -1}, {"msg", "失败"}});
    GoodsSharePage *page = open({.idList = {5}});
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->shareList().size() == 1 && toastTexts().contains("分享场景码还未生成或生成失败！暂无法进行分享"));
    // The failed code already raised this toast once. Clearing it makes the next check speak for
    // the attempt to share.
    ui->toasts.clear();
    QCoro::waitFor(page->shareTo(QStringLiteral("miniProg")));
    EXPECT_TRUE(toastTexts().contains("分享场景码还未生成或生成失败！暂无法进行分享"));
    EXPECT_TRUE(server.requestsTo("mina/share/save").isEmpty());
    Routes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<GoodsSharePage *>(Routes::inst().navigatorKey()->top()) == nullptr);

    // Puts the working answer back for the second half, where the code arrives and WeChat is what
    // fails.
    server.on("POST", "mina/share/goods", [this](const StandinServer::Request &) {
        return Reply::json(ok(Json{{"stream", code.toBase64().toStdString()}, {"id", "77"}}));
    });
    RecordingWeChat wechat;
    WeChat::setForTest(&wechat);
    page = openLoaded({5, 9});
    ASSERT_NE(page, nullptr);
    // The page is opened as on a desktop, and just the call to share runs as on a phone. Both the
    // mode and the WeChat replacement are put back before the next ASSERT, which could leave the
    // test.
    ENV::desktopMode = false;
    ui->answerConfirm(true); // no goods has a photo
    QCoro::waitFor(page->shareTo(QStringLiteral("miniProg")));
    ENV::desktopMode = true;
    WeChat::setForTest(nullptr);
    ASSERT_EQ(wechat.cards.size(), 1);
    // The title is made of the firm's name and the number of goods shared, here two.
    EXPECT_EQ(wechat.cards[0].title, QStringLiteral("演示商户向你分享2款货品"));
    // Without a photo among the goods, the card falls back to a general picture.
    EXPECT_TRUE(wechat.cards[0].thumbUrl.contains(QStringLiteral("sys/share/goods_share.jpg")));
    EXPECT_EQ(ui->tips, QStringList{"分享微信失败，请确认微信已安装或已打开"});
}

TEST_F(GoodsSharePageTest, ArgumentsAreRead)
{
    const auto args = GoodsSharePage::Args::fromVariant(
        QVariantMap{{"idList", QVariantList{5, 7}}, {"sceneId", 40}, {"codeImage", "mall/1/a.png"}});
    ASSERT_TRUE(args.ok());
    EXPECT_EQ(args->idList, (QList<qint64>{5, 7}));
    EXPECT_EQ(args->sceneId, 40);
    EXPECT_EQ(args->codeImage, QStringLiteral("mall/1/a.png"));
    // A scene id that isn't a number makes the whole reading fail instead of counting as 0.
    EXPECT_FALSE(GoodsSharePage::Args::fromVariant(QVariantMap{{"idList", QVariantList{5}}, {"sceneId", "x"}}).ok());
}

// The prompt is typed in its dialog and shown in bold; leaving the dialog empties it. A single
// price is typed; the packagings' dialog resets to the level prices, and an emptied field gives 0.
TEST_F(GoodsSharePageTest, ThePromptAndThePricesAreEditedInTheirDialogs)
{
    GoodsSharePage *page = openLoaded({5, 7});
    ASSERT_NE(page, nullptr);
    // The field is looked up at each call, because a dialog brings its own editor. Null means that
    // no such dialog is open, which the waits below rely on.
    const auto field = [this] {
        auto *editor = visible<TextEditor>(QStringLiteral("inputField"));
        return editor ? editor->field() : nullptr;
    };
    press("shareTipsButton");
    EXPECT_EVENTUALLY(field() != nullptr);
    ASSERT_NE(field(), nullptr);
    QTest::keyClicks(field(), QStringLiteral("New"));
    press("inputOk");
    EXPECT_EVENTUALLY(page->tips() == QStringLiteral("New") && visible<QLabel>(QStringLiteral("shareTips")));
    EXPECT_TRUE(visible<QLabel>(QStringLiteral("shareTips"))->font().bold());
    press("shareTipsButton");
    EXPECT_EVENTUALLY(field() != nullptr);
    press("inputCancel");
    EXPECT_EVENTUALLY(page->tips().isEmpty() && !visible<QLabel>(QStringLiteral("shareTips")));

    // Goods 5 has one packaging at 15.
    QList<QWidget *> prices = shown<QWidget>(QStringLiteral("shareGoodsPrice"));
    ASSERT_EQ(prices.size(), 2);
    click(prices[0]);
    EXPECT_EVENTUALLY(field() != nullptr);
    ASSERT_NE(field(), nullptr);
    ASSERT_NE(visible<QLabel>(QStringLiteral("inputTitle")), nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("inputTitle"))->text(), QStringLiteral("请输入新的 零售价"));
    EXPECT_EQ(visible<TextEditor>(QStringLiteral("inputField"))->text(), QStringLiteral("15"));
    // The field opens with the current price, so it is emptied first; otherwise the typed text
    // would be added to "15".
    visible<TextEditor>(QStringLiteral("inputField"))->setText(QString());
    QTest::keyClicks(field(), QStringLiteral("12.5"));
    press("inputOk");
    EXPECT_EVENTUALLY(page->shareList()[0].price == 12.5);
    // With a single packaging, the typed price is stored both for the goods and for that
    // packaging.
    EXPECT_EQ(page->shareList()[0].priceList.get()[0].price.get(), 12.5);

    // Goods 7: 17 a piece and 204 a box; the box's field is emptied, then the piece reset.
    prices = shown<QWidget>(QStringLiteral("shareGoodsPrice"));
    ASSERT_EQ(prices.size(), 2);
    click(prices[1]);
    EXPECT_EVENTUALLY(shown<TextEditor>(QStringLiteral("specPrice")).size() == 2);
    QList<TextEditor *> fields = shown<TextEditor>(QStringLiteral("specPrice"));
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[1]->text(), QStringLiteral("204"));
    fields[0]->setText(QStringLiteral("1"));
    press("specPriceReset");
    EXPECT_EQ(fields[0]->text(), QStringLiteral("17"));
    // The box is emptied after the reset, because the reset gives the level prices back to the
    // fields and would undo it.
    fields[1]->setText(QString());
    press("confirmButton");
    EXPECT_EVENTUALLY(page->shareList()[1].priceList.get()[1].price.get() == 0);
    EXPECT_EQ(page->shareList()[1].priceList.get()[0].price.get(), 17);
    // The default packaging of goods 7 has the id 100 + 7 = 107, the piece, so the box at 0
    // doesn't change the price shown.
    EXPECT_EQ(page->shareList()[1].price, 17) << "the default packaging's price";
}

// A firm with purchase levels only offers no level and sends no level id; a record that lacks
// its keys shows as an unnamed goods without a price, and its save line carries defaults.
TEST_F(GoodsSharePageTest, NoSellingLevelAndRecordsWithoutTheirKeys)
{
    Firm::priceLevelList = {level(3, "P", "进货价")};
    // Replaces the computed prices by a record with nothing but an id.
    server.onJson("GET", "mina/share/price", ok(Json::array({Json{{"id", 5}}})));
    GoodsSharePage *page = openLoaded({5});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->levelList().isEmpty());
    EXPECT_FALSE(page->priceLevel().has_value());
    ASSERT_NE(visible<MenuButton>(QStringLiteral("shareLevelMenu")), nullptr);
    EXPECT_TRUE(visible<MenuButton>(QStringLiteral("shareLevelMenu"))->items().isEmpty());
    const auto sent = server.requestsTo("mina/share/price");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(queryOf(sent[0], "level_id"), QStringLiteral("<none>"));
    EXPECT_EQ(queryOf(sent[0], "scene_id"), QStringLiteral("<none>"));
    const QList<GoodsPriceWidget *> lines = shown<GoodsPriceWidget>(QString());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->priceLabel()->text(), QStringLiteral("未定价"));
    // The save still succeeds and sends its request, although there is no price line to put into
    // it.
    EXPECT_TRUE(QCoro::waitFor(page->saveSharePrice()));
    EXPECT_EQ(server.requestsTo("mina/share/save").last().bodyJson().value("goods_list", Json::array()),
              Json::array()) << "a goods without packagings has no price line";
}
