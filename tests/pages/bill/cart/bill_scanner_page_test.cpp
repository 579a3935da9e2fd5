#include "pages/bill/cart/bill_scanner_page.h"

#include "model/bill/cart_model.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "platform/scanner.h"
#include "platform/sound_player.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/media/barcode_scanner_widget.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/bill/cart/phone_cart_page_fixture.h"
#include "support/recorded_frames.h"
#include "support/test_paths.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>

namespace {

class RecordingPlayer : public SoundPlayer
{
public:
    bool play(const QString &filePath) override
    {
        played << QFileInfo(filePath).fileName();
        return true;
    }
    QStringList played;
};

// What the test sees of the camera, kept after the page (and its camera) went.
struct CameraLog
{
    bool exists = false;
    bool running = false;
    bool paused = false;
    int starts = 0;
    ScannerCamera::Callbacks callbacks;
};

// A camera with a picture that reads the codes the test hands it.
class ScriptedCamera : public ScannerCamera
{
public:
    ScriptedCamera(Callbacks callbacks, CameraLog &log) : m_log(log)
    {
        m_log = CameraLog{};
        m_log.exists = true;
        m_log.callbacks = std::move(callbacks);
    }
    ~ScriptedCamera() override { m_log.exists = false; }
    bool hasView() const override { return true; }
    void start() override
    {
        m_log.running = true;
        m_log.paused = false;
        ++m_log.starts;
    }
    void stop() override { m_log.running = false; }
    void pause() override { m_log.paused = true; }
    void resume() override { m_log.paused = false; }

private:
    CameraLog &m_log;
};

Json goods(qint64 id, const QString &barcode, qint64 specCount = 1)
{
    return Json{{"id", id},
                {"default_spec_id", 100 + id},
                {"default_spec_name", ""},
                {"code", ("G" + QString::number(id)).toStdString()},
                {"barcode", barcode.toStdString()},
                {"name", ("货品" + QString::number(id)).toStdString()},
                {"price", 12.5},
                {"stock_qty", 8.0},
                {"unit_name", "件"},
                {"spec_count", specCount}};
}

// The scanner page of a purchase bill with its supplier and warehouse over the stand-in: the
// server knows goods 11 (barcode "B1") and 12 ("B2"), and finds goods 11 also under "B9"; the
// camera is scripted unless a test leaves the system's own (none on this system).
class BillScannerPageTest : public PhoneCartPageFixture
{
protected:
    void SetUp() override
    {
        PhoneCartPageFixture::SetUp();
        SoundPlayer::setForTest(&sounds);
        ScannerCamera::setMakerForTest([this](ScannerCamera::Callbacks callbacks) -> std::unique_ptr<ScannerCamera> {
            return std::make_unique<ScriptedCamera>(std::move(callbacks), camera);
        });
        Routes::setRoutes({routeOf<BillScannerPage>(), routeOf<CartSheetPage>()});
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("草稿,审核")));
        bm.typeId = 1;
        bm.customer.id = 7;
        bm.customer.name = QStringLiteral("供应商甲");
        bm.setWarehouse(whse(1, QStringLiteral("总仓")));
        server.on("GET", "bill/goods/list", [](const StandinServer::Request &r) {
            const QString code = r.query.queryItemValue(QStringLiteral("barcode"));
            Json rows = Json::array();
            if (code == QStringLiteral("B1") || code == QStringLiteral("B9"))
                rows.push_back(goods(11, QStringLiteral("B1")));
            else if (code == QStringLiteral("B2"))
                rows.push_back(goods(12, QStringLiteral("B2")));
            else if (code == QStringLiteral("S3"))
                rows.push_back(goods(13, QStringLiteral("S3"), 2));
            return StandinServer::Reply::json(ok(rows));
        });
        server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            Json g = id == 13 ? goods(13, QStringLiteral("S3"), 2) : goods(id, QStringLiteral("B%1").arg(id - 10));
            if (id == 13)
                g["spec"] = Json::array({Json{{"id", 1}, {"name", "大"}, {"unit_rate", 1.0}},
                                         Json{{"id", 2}, {"name", "小"}, {"unit_rate", 1.0}}});
            return StandinServer::Reply::json(ok(Json::array({g})));
        });
    }

    void TearDown() override
    {
        PhoneCartPageFixture::TearDown();
        ScannerCamera::setMakerForTest({});
        SoundPlayer::setForTest(nullptr);
    }

    BillScannerPage *open()
    {
        BillScannerPage *page = openPage<BillScannerPage>({&bm, false});
        if (page)
            EXPECT_EVENTUALLY(page->saveButton() && page->saveButton()->isVisible());
        return page;
    }

    // The camera reads a code; the test waits until the page has handled it and redrawn.
    void read(BillScannerPage *page, const QString &code)
    {
        ASSERT_TRUE(camera.exists);
        const qsizetype before = sounds.played.size();
        camera.callbacks.onCode(code);
        EXPECT_EVENTUALLY(sounds.played.size() > before);
        waitGoodsData();
        QApplication::processEvents();
        (void)page;
    }

    // The goods data the cart asked for is in, so that no answer is still under way.
    void waitGoodsData()
    {
        EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/goods/info")).size() ==
                          qsizetype(bm.goodsDataList.size()));
    }

    static QtyEditor *editorOf(QWidget *card)
    {
        for (QtyEditor *e : card->findChildren<QtyEditor *>(QStringLiteral("qtyEditor")))
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Each card as "goods name: shown quantity", top first.
    static QStringList shownCards(BillScannerPage *page)
    {
        QStringList out;
        for (QWidget *card : page->cards()) {
            QtyEditor *e = editorOf(card);
            SuperRichText *name = nullptr;
            for (SuperRichText *n : card->findChildren<SuperRichText *>(QStringLiteral("goodsName")))
                if (n->isVisible())
                    name = n;
            out << (name ? name->plainText() : QString()) + QStringLiteral(": ") + (e ? e->shownText() : QString());
        }
        return out;
    }
    QList<StandinServer::Request> listRequests() const { return server.requestsTo(QStringLiteral("bill/goods/list")); }

    RecordingPlayer sounds;
    CameraLog camera;
};

} // namespace

// One code twice: one card of 2 and two "ok.wav"; the second scan asks nothing. The request
// asks one goods of the code and nothing else; the camera holds while a code is handled and
// reads again after its rest.
TEST_F(BillScannerPageTest, SameCodeTwiceGivesOneCardOfTwo)
{
    BillScannerPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(camera.running) << "the camera starts once its view is on screen";
    read(page, QStringLiteral("B1"));
    EXPECT_TRUE(camera.paused);
    EXPECT_EVENTUALLY_EQ(shownCards(page), QStringList{QStringLiteral("G11货品11: 1")});
    EXPECT_EVENTUALLY(!camera.paused);
    ASSERT_EQ(listRequests().size(), 1);
    const QUrlQuery q = listRequests().first().query;
    EXPECT_EQ(q.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("page_size")), QStringLiteral("1"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("barcode")), QStringLiteral("B1"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("whse_id")), QStringLiteral("1"));
    for (const char *key : {"class_id", "sort_type", "sort_asc", "q", "goods_type"})
        EXPECT_FALSE(q.hasQueryItem(QString::fromLatin1(key))) << key;

    read(page, QStringLiteral("B1"));
    EXPECT_EVENTUALLY_EQ(shownCards(page), QStringList{QStringLiteral("G11货品11: 2")});
    EXPECT_EQ(listRequests().size(), 1);
    EXPECT_EQ(sounds.played, (QStringList{QStringLiteral("ok.wav"), QStringLiteral("ok.wav")}));
    EXPECT_EVENTUALLY_EQ(page->totals()->plainText(), QStringLiteral("　数量：2\n　金额：25"));
}

// A code the server finds for a goods already in the cart under another barcode adds to its
// line without a card; a new goods comes in on top.
TEST_F(BillScannerPageTest, GoodsInTheCartUnderAnotherBarcodeGetsNoNewCard)
{
    BillScannerPage *page = open();
    ASSERT_NE(page, nullptr);
    read(page, QStringLiteral("B1"));
    read(page, QStringLiteral("B9"));
    EXPECT_EQ(listRequests().size(), 2);
    EXPECT_EVENTUALLY_EQ(shownCards(page), QStringList{QStringLiteral("G11货品11: 2")});
    read(page, QStringLiteral("B2"));
    EXPECT_EVENTUALLY_EQ(shownCards(page),
                         (QStringList{QStringLiteral("G12货品12: 1"), QStringLiteral("G11货品11: 2")}));
    // The cards have come in.
    for (QWidget *card : page->cards())
        EXPECT_EVENTUALLY(card->maximumHeight() == QWIDGETSIZE_MAX);
    QApplication::processEvents();
    grab(page, QStringLiteral("bill_scanner_page_cards.png"));

    // "保存" hands the cart to the bill.
    tap(page->saveButton());
    EXPECT_EVENTUALLY(pageClosed());
    EXPECT_EQ(closedWith(), QVariant(true));
    EXPECT_EQ(bm.getGoodsSumCartQty(11), 2);
    EXPECT_EQ(bm.getGoodsSumCartQty(12), 1);
}

// "−" at 1 removes the card and the line; "+" and a typed quantity change the line.
TEST_F(BillScannerPageTest, MinusAtOneRemovesTheCard)
{
    BillScannerPage *page = open();
    ASSERT_NE(page, nullptr);
    read(page, QStringLiteral("B1"));
    read(page, QStringLiteral("B2"));
    EXPECT_EVENTUALLY(page->cards().size() == 2 && editorOf(page->cards().at(1)) != nullptr);
    tap(editorOf(page->cards().at(1))->plusButton());
    EXPECT_EVENTUALLY_EQ(shownCards(page),
                         (QStringList{QStringLiteral("G12货品12: 1"), QStringLiteral("G11货品11: 2")}));
    tap(editorOf(page->cards().at(1))->textArea());
    answerInput(QStringLiteral("5"));
    EXPECT_EVENTUALLY_EQ(shownCards(page),
                         (QStringList{QStringLiteral("G12货品12: 1"), QStringLiteral("G11货品11: 5")}));

    tap(editorOf(page->cards().at(0))->minusButton());
    EXPECT_EVENTUALLY_EQ(shownCards(page), QStringList{QStringLiteral("G11货品11: 5")});
    ASSERT_EQ(page->cartModel().goodsList.size(), 1);
    EXPECT_EQ(page->cartModel().goodsList.first()->id, 11);
    Routes::inst().back();
    EXPECT_EVENTUALLY(pageClosed());
    EXPECT_FALSE(closedWith().isValid());
    EXPECT_TRUE(bm.goodsList.isEmpty()) << "backing out drops the cart";
}

// A code of blanks does nothing; a code nobody knows plays "error.wav", asks the cloud library
// and adds nothing.
TEST_F(BillScannerPageTest, BlankAndUnknownCodes)
{
    BillScannerPage *page = open();
    ASSERT_NE(page, nullptr);
    camera.callbacks.onCode(QStringLiteral("   "));
    QApplication::processEvents();
    EXPECT_FALSE(camera.paused);
    EXPECT_TRUE(listRequests().isEmpty());

    read(page, QStringLiteral("X7 "));
    EXPECT_EQ(sounds.played.first(), QStringLiteral("error.wav"));
    EXPECT_EQ(listRequests().first().query.queryItemValue(QStringLiteral("barcode")), QStringLiteral("X7 "));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("无条码【X7 】的货品！")));
    EXPECT_TRUE(page->cards().isEmpty());
    EXPECT_TRUE(page->cartModel().goodsList.isEmpty());
}

// A goods that needs the entry sheet opens it and gets its card; scanned again it gains one of
// its default variant without the sheet.
TEST_F(BillScannerPageTest, GoodsOfSeveralVariantsOpensTheSheet)
{
    BillScannerPage *page = open();
    ASSERT_NE(page, nullptr);
    camera.callbacks.onCode(QStringLiteral("S3"));
    EXPECT_EVENTUALLY(qobject_cast<CartSheetPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);
    EXPECT_EVENTUALLY(page->cards().size() == 1);
    read(page, QStringLiteral("S3"));
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(13), 1);
    EXPECT_EQ(page->cards().size(), 1);
}

// The camera follows the page and the application: started by its view and by the title action,
// stopped in the background and started again in front, released when the page closes.
TEST_F(BillScannerPageTest, CameraFollowsThePageAndTheApplication)
{
    BillScannerPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(camera.running);
    emit qApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_FALSE(camera.running);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(camera.running);
    const int starts = camera.starts;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(camera.starts, starts) << "a window merely getting the focus again is no resume";

    camera.running = false;
    tap(page->cameraButton());
    EXPECT_TRUE(camera.running);
    Routes::inst().back();
    EXPECT_EVENTUALLY(!camera.exists);
    EXPECT_FALSE(camera.running);
}

// Without a camera (this system's own): an empty camera area and an empty list; "保存" closes
// with true and the bill gains nothing.
TEST_F(BillScannerPageTest, WithoutACameraTheAreaStaysEmpty)
{
    ScannerCamera::setMakerForTest({});
    BillScannerPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->scannerView(), nullptr);
    EXPECT_FALSE(page->camera()->hasView());
    EXPECT_TRUE(page->scannerView()->frame().isNull());
    EXPECT_EQ(page->scannerView()->torchSwitch(), nullptr);
    EXPECT_EQ(page->scannerView()->height(), 260);
    EXPECT_TRUE(page->cards().isEmpty());
    EXPECT_EQ(page->totals()->plainText(), QStringLiteral("　数量：0\n　金额：0"));
    QApplication::processEvents();
    window->grab().save(artefactPath(QStringLiteral("bill_scanner_page_no_camera_phone.png")));
    tap(page->saveButton());
    EXPECT_EVENTUALLY(pageClosed());
    EXPECT_EQ(closedWith(), QVariant(true));
    EXPECT_TRUE(bm.goodsList.isEmpty());
}

// The camera's frames through the system's reader: a code in a frame becomes a card with its
// sound while the camera holds; after the rest the next frame's code is read, and one nobody
// knows plays the error sound.
TEST_F(BillScannerPageTest, CodesInTheCamerasFramesBecomeCardsWithTheirSounds)
{
    ReadingCamera::Log reading;
    ScannerCamera::setMakerForTest([&reading](ScannerCamera::Callbacks callbacks) -> std::unique_ptr<ScannerCamera> {
        return std::make_unique<ReadingCamera>(std::move(callbacks), reading);
    });
    BillScannerPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(reading.running);
    reading.camera->feed(
        frameOf(scene(codeImage(ZXing::BarcodeFormat::Code128, QStringLiteral("B1"), 300, 110), 12, 1.2),
                QVideoFrameFormat::Format_NV12));
    EXPECT_EVENTUALLY(!sounds.played.isEmpty());
    EXPECT_TRUE(reading.paused) << "held while the code is handled";
    EXPECT_EVENTUALLY_EQ(shownCards(page), QStringList{QStringLiteral("G11货品11: 1")});
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("ok.wav")});
    EXPECT_FALSE(page->scannerView()->frame().isNull()) << "the picture is shown";

    EXPECT_EVENTUALLY(!reading.paused);
    reading.camera->feed(qrFrame(QStringLiteral("B2")));
    EXPECT_EVENTUALLY_EQ(shownCards(page),
                         (QStringList{QStringLiteral("G12货品12: 1"), QStringLiteral("G11货品11: 1")}));
    EXPECT_EVENTUALLY(!reading.paused);
    reading.camera->feed(
        frameOf(scene(codeImage(ZXing::BarcodeFormat::EAN13, QStringLiteral("6901234567892"), 300, 120), 0, 1),
                QVideoFrameFormat::Format_YUYV));
    EXPECT_EVENTUALLY(sounds.played.size() >= 3);
    EXPECT_EQ(sounds.played.mid(0, 3),
              (QStringList{QStringLiteral("ok.wav"), QStringLiteral("ok.wav"), QStringLiteral("error.wav")}));
    EXPECT_EQ(listRequests().last().query.queryItemValue(QStringLiteral("barcode")), QStringLiteral("6901234567892"));
    EXPECT_EQ(page->cards().size(), 2);
}

namespace {

// The scanner page in the desktop layout: it floats over the main window's host screen.
class BillScannerDesktopTest : public BillScreenFixture
{
protected:
    BM bm;
};

} // namespace

TEST_F(BillScannerDesktopTest, WithoutACameraTheAreaStaysEmpty)
{
    ScannerCamera::setMakerForTest({});
    Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("草稿,审核")));
    bm.typeId = 1;
    auto closed = Routes::inst().to<BillScannerPage>({&bm, false});
    BillScannerPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<BillScannerPage *>(Routes::inst().navigatorKey()->top())) &&
                      page->saveButton() && page->saveButton()->isVisible());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->camera()->hasView());
    EXPECT_TRUE(page->scannerView()->frame().isNull());
    EXPECT_TRUE(page->cards().isEmpty());
    QApplication::processEvents();
    root()->grab().save(artefactPath(QStringLiteral("bill_scanner_page_no_camera_desktop.png")));
    click(page->saveButton());
    EXPECT_EVENTUALLY(closed.isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(closed)), QVariant(true));
    EXPECT_TRUE(bm.goodsList.isEmpty());
}
