/*
 * Drives the money account block and the advertisement block through the test server, from the
 * request a load sends to the page, tab or browser address that a click opens. A test that loads a
 * block registers its JSON answer first, then places the block, waits for the load and reads the
 * widgets back by object name. The fixture fills the global default employee before each test and
 * clears it afterwards, because a card opens its ledger only when that employee has a shop. Other
 * tests need no block and call static functions directly, for the subject colours, the ledger
 * form's arguments and an address that fails to open.
 */
#include "pages/home/block/block_ad.h"
#include "pages/home/block/block_money_account.h"

#include "forms/report/finance/finance_detail_form.h"
#include "model/firm.h"
#include "pages/report/finance/finance_detail_page.h"
#include "sales_block_fixture.h"
#include "support/recording_opener.h"
#include "sys_routes.h"
#include "util/time_utils.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/theme/icon_font.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Each path serves both to register an answer and to find the requests made, so a change here
// moves the two together.
const QString kMoneyPath = QStringLiteral("home/block/money_account");
const QString kAdPath = QStringLiteral("home/block/ad");

// The totals are Json values, so a row can hold whole numbers or fractions. A payment is passed as
// the server sends it, with a minus sign.
Json account(const char *code, const char *name, Json receipt, Json pay)
{
    return Json{{"subject_code", code}, {"subject_name", name}, {"receipt_total", receipt}, {"pay_total", pay}};
}

// Cash, bank (received 500, paid 250), mobile payment, and an account of another kind that moved
// nothing today.
Json fourAccounts()
{
    // The order matters: tests pick cards by index, 1 for the bank and 3 for the idle account.
    return Json::array({account("1001", "现金", 120, -30), account("1002", "银行", 500, -250),
                        account("1003", "微信", 88.5, 0), account("1004", "其他账户", 0, 0)});
}

// Installs itself as the file opener for as long as it lives. The destructor goes back to no test
// opener at all, not to an earlier one, so two of them must not be nested.
class FailingOpener : public FileOpener
{
public:
    FailingOpener() { FileOpener::setForTest(this); }
    ~FailingOpener() override { FileOpener::setForTest(nullptr); }
    // Refuses whatever it is given, which sends the caller down its failure path without starting
    // a browser.
    bool open(const QUrl &) override { return false; }
};

} // namespace

class BlockMoneyAdTest : public PhoneBlockFixture
{
protected:
    void SetUp() override
    {
        PhoneBlockFixture::SetUp();
        // Shop 7 differs from the user's own shop 1 on purpose: the ledger takes both, and equal
        // numbers would hide a mix-up.
        OwnerData owner;
        owner.id = 9;
        owner.shopId = 7;
        Firm::defaultOwner = owner;
    }

    void TearDown() override
    {
        // These are static and outlive the test, so both are emptied here, including the module
        // that only the desktop test adds.
        Firm::defaultOwner.reset();
        Firm::moduleList = ModuleMap();
        PhoneBlockFixture::TearDown();
    }

    // The answer for kMoneyPath must be registered before this call. The width is fixed before the
    // load so that the cards are laid out for it, and the events processed at the end let that
    // layout take effect.
    BlockMoneyAccount *loadedMoney(int width = 390)
    {
        auto *block = place(new BlockMoneyAccount);
        block->setFixedWidth(width);
        QCoro::waitFor(block->loadData());
        QApplication::processEvents();
        return block;
    }

    // Searches anew on each call, so after a reload call it again instead of keeping the earlier
    // pointers. Tests rely on the cards coming in the order of the server's list.
    static QList<QWidget *> cards(BlockMoneyAccount *block)
    {
        return block->findChildren<QWidget *>(QStringLiteral("moneyAccountCard"));
    }

    static QString cardText(QWidget *card, const char *name)
    {
        auto *label = card->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // A missing label gives 0, fully transparent black, which equals none of the colours expected
    // here.
    static QRgb cardTextColour(QWidget *card, const char *name)
    {
        auto *label = card->findChild<QLabel *>(QLatin1String(name));
        return label ? label->palette().color(QPalette::WindowText).rgba() : 0;
    }

};

TEST_F(BlockMoneyAdTest, EachSubjectCodeHasItsGradientAndWatermark)
{
    struct Case
    {
        std::optional<QString> code;
        QRgb from, to;
        int glyph;
    };
    const QList<Case> cases{
        {QStringLiteral("1001"), 0xFFF89B01, 0xFFE67E00, 0xE784},
        {QStringLiteral("1002"), 0xFF64BD39, 0xFF54B425, 0xE63A},
        {QStringLiteral("1003"), 0xFF298EE0, 0xFF1B94D6, 0xE646},
        {QStringLiteral("1004"), 0xFF434341, 0xFF515151, 0xE69E},
        {QStringLiteral("100201"), 0xFF434341, 0xFF515151, 0xE69E}, // exact codes only
        {std::nullopt, 0xFF434341, 0xFF515151, 0xE69E},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.value_or(QStringLiteral("<none>")).toStdString());
        // The first colour starts the gradient and the second ends it. rgba() includes the alpha
        // byte, so both must also be fully opaque.
        const auto [from, to] = BlockMoneyAccount::subjectColors(c.code);
        EXPECT_EQ(from.rgba(), c.from);
        EXPECT_EQ(to.rgba(), c.to);
        EXPECT_EQ(BlockMoneyAccount::subjectGlyph(c.code), c.glyph);
        // A code point can match the table and still be absent from the font, so the font is asked
        // too.
        EXPECT_TRUE(IconFont::has(c.glyph));
    }
}

TEST_F(BlockMoneyAdTest, CardsShowTodaysAmountsThreeToTheStrip)
{
    server.onJson("GET", kMoneyPath, ok(fourAccounts()));
    BlockMoneyAccount *block = loadedMoney();

    // Asked for today, the fixed clock's 4 March.
    const auto requests = server.requestsTo(kMoneyPath);
    ASSERT_EQ(requests.size(), 1);
    // The first 19 characters are exactly "yyyy-MM-dd HH:mm:ss"; whatever follows the seconds is
    // not compared.
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("start_time"), QUrl::FullyDecoded).left(19),
              QStringLiteral("2026-03-04 00:00:00"));
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("end_time"), QUrl::FullyDecoded).left(19),
              QStringLiteral("2026-03-04 23:59:59"));

    const QList<QWidget *> shown = cards(block);
    ASSERT_EQ(shown.size(), 4);
    auto *strip = block->findChild<QScrollArea *>();
    ASSERT_TRUE(strip);
    const int stripWidth = strip->viewport()->width();
    // Whole-number division: a viewport of 370 would give 370 / 3 - 5 = 118, and four such cards
    // need at least 472, more than the strip can show at once.
    EXPECT_EQ(shown[0]->width(), stripWidth / 3 - 5);
    // The fourth card lies beyond the strip's right edge, reached by scrolling sideways.
    EXPECT_EVENTUALLY(strip->horizontalScrollBar()->maximum() > 0);

    QWidget *bank = shown[1];
    EXPECT_EQ(cardText(bank, "moneyAccountReceipt"), QStringLiteral("500.00"));
    EXPECT_EQ(cardText(bank, "moneyAccountPay"), QStringLiteral("250.00")); // without its sign
    EXPECT_EQ(cardTextColour(bank, "moneyAccountPay"), 0xFFFFFFFFu);
    QWidget *idle = shown[3];
    EXPECT_EQ(cardText(idle, "moneyAccountReceipt"), QStringLiteral("0.00"));
    // A zero amount is dimmed: the same white with alpha 0x99, which is 153 of 255 or 60 percent.
    EXPECT_EQ(cardTextColour(idle, "moneyAccountReceipt"), 0x99FFFFFFu);
    EXPECT_EQ(cardTextColour(idle, "moneyAccountPay"), 0x99FFFFFFu);
    settledShot(block, QStringLiteral("money_phone_390"));
}

TEST_F(BlockMoneyAdTest, AReloadAfterMidnightAsksForTheNewDay)
{
    server.onJson("GET", kMoneyPath, ok(fourAccounts()));
    // Ten seconds before midnight for the first load and ten seconds after it for the second. The
    // block stays the same, so the day has to be worked out on each load and not once at
    // construction.
    TimeUtils::setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(23, 59, 50)); });
    BlockMoneyAccount *block = loadedMoney();
    TimeUtils::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(0, 0, 10)); });
    QCoro::waitFor(block->loadData());
    const auto requests = server.requestsTo(kMoneyPath);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].query.queryItemValue(QStringLiteral("start_time"), QUrl::FullyDecoded).left(19),
              QStringLiteral("2026-03-05 00:00:00"));
    // The block's own period moves along too, and that is the period a card hands to its ledger.
    EXPECT_EQ(block->periodEnd(), QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
}

TEST_F(BlockMoneyAdTest, AFailedReloadKeepsTheCardsAndAMissingReceiptShowsNothing)
{
    // The first row has no receipt_total at all, which is not the same as 0: a zero shows as
    // "0.00".
    server.onJson("GET", kMoneyPath,
                  ok(Json::array({Json{{"subject_code", "1001"}, {"pay_total", -5}}, account("1002", "银行", 1, 0)})));
    BlockMoneyAccount *block = loadedMoney();
    ASSERT_EQ(cards(block).size(), 2);
    EXPECT_EQ(cardText(cards(block)[0], "moneyAccountReceipt"), QString());

    // Registering the path again replaces the earlier answer; the retCode of -1 makes the reload
    // fail.
    server.onJson("GET", kMoneyPath, Json{{"retCode", -1}, {"msg", "服务器忙"}});
    QCoro::waitFor(block->loadData());
    QApplication::processEvents();
    EXPECT_EQ(cards(block).size(), 2);
}

TEST_F(BlockMoneyAdTest, PressingACardOpensItsLedgerOnThePhone)
{
    server.onJson("GET", kMoneyPath, ok(fourAccounts()));
    BlockMoneyAccount *block = loadedMoney();
    // Remembered so that "nothing opened" can be checked as the same page still being on top.
    QWidget *before = phoneTop();

    // Nothing moved on the idle account: no ledger.
    click(cards(block)[3]);
    // Gives a page opened by mistake the chance to appear before the comparison.
    QApplication::processEvents();
    EXPECT_EQ(phoneTop(), before);

    click(cards(block)[1]);
    FinanceDetailPage *page = nullptr;
    // The assignment sits inside the condition, so each poll casts the current top page again and
    // the last result stays in page.
    EXPECT_EVENTUALLY((page = qobject_cast<FinanceDetailPage *>(phoneTop())) != nullptr);
    ASSERT_TRUE(page);
    const FinanceDetailPage::Args &args = page->args();
    EXPECT_EQ(args.line.subjectCode, QStringLiteral("1002"));
    EXPECT_EQ(args.line.subjectName, QStringLiteral("银行"));
    EXPECT_EQ(args.line.total, 250.0); // 500 received plus -250 paid, as sent
    EXPECT_EQ(args.line.shopId, 7);    // the default employee's shop
    EXPECT_EQ(args.shopId, 1);         // the user's shop
    // Compared with the block's period and not with the clock, so the ledger covers the same span
    // as the amounts on the cards.
    EXPECT_EQ(args.start, block->periodStart());
    EXPECT_EQ(args.end, block->periodEnd());
}

TEST_F(BlockMoneyAdTest, WithoutTheDefaultEmployeesShopACardOpensNothing)
{
    server.onJson("GET", kMoneyPath, ok(fourAccounts()));
    BlockMoneyAccount *block = loadedMoney();
    QWidget *before = phoneTop();
    // Two ways to have no shop: no default employee, and an employee record left at its defaults.
    for (const std::optional<OwnerData> &owner : {std::optional<OwnerData>(), std::optional<OwnerData>(OwnerData{})}) {
        // Set after the load, while the employee still had shop 7, so the block must look at the
        // employee when clicked and not remember the shop from loading.
        Firm::defaultOwner = owner;
        click(cards(block)[1]);
        QApplication::processEvents();
        EXPECT_EQ(phoneTop(), before);
    }
}

TEST_F(BlockMoneyAdTest, OnTheDesktopTheLedgerOpensAsATab)
{
    // Both desktop switches are set before the block is built and clicked.
    ENV::desktopMode = true;
    DialogEnv::setDesktopMode(true);
    Routes::setRoutes(appRouteTable());
    // A module that lists the ledger form by name and has its power flag on. The id is also the
    // key it is stored under.
    ModuleData ledger;
    ledger.id = 508;
    ledger.name = QStringLiteral("利润表");
    ledger.formNames = QStringLiteral("FinanceForm,FinanceDetailForm");
    ledger.power = true;
    ledger.namedRoutes = false;
    Firm::moduleList.insert(508, ledger);
    server.onJson("GET", kMoneyPath, ok(fourAccounts()));
    // An empty detail list is enough, as only the arguments of the opened form are checked.
    server.onJson("GET", "report/finance/detail", ok(Json::array()));
    BlockMoneyAccount *block = loadedMoney(340);
    settledShot(block, QStringLiteral("money_desktop_340"));

    FormTabController &tabs = FormRoutes::formTabController();
    const int open = tabs.count();
    click(cards(block)[1]);
    FinanceDetailForm *form = nullptr;
    EXPECT_EVENTUALLY((form = qobject_cast<FinanceDetailForm *>(tabs.selectedContent())) != nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(tabs.count(), open + 1);
    // The tab title is the subject's name followed by 明细账, here 银行 and 明细账.
    EXPECT_GE(tabs.indexOfTitle(QStringLiteral("银行明细账")), 0);
    EXPECT_EQ(form->args().line.total, 250.0);
    EXPECT_EQ(form->args().line.shopId, 7);
    EXPECT_EQ(form->args().shopId, 1);
    EXPECT_EQ(form->args().start, block->periodStart());
    EXPECT_EQ(form->args().end, block->periodEnd());
    // The controller comes from a static accessor, so the tab is taken out again and not left for
    // later tests.
    tabs.removeAt(tabs.count() - 1);
}

TEST_F(BlockMoneyAdTest, TheLedgerFormByNameTakesItsRecordAndRefusesOtherKinds)
{
    FinanceTotalData line;
    line.subjectCode = QStringLiteral("1002");
    const QDateTime start(QDate(2026, 3, 4), QTime(0, 0));
    // No "end" is given: a missing entry leaves its field empty and the rest is still read.
    const auto read =
        FinanceDetailForm::Args::fromVariant(QVariantMap{{QStringLiteral("line"), QVariant::fromValue(line)},
                                                         {QStringLiteral("start"), start},
                                                         {QStringLiteral("shopId"), 3}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->line.subjectCode, QStringLiteral("1002"));
    EXPECT_EQ(read->start, start);
    EXPECT_EQ(read->end, std::nullopt);
    EXPECT_EQ(read->shopId, 3);
    // In turn: no value, a string in place of the map, a number as line, a number as start, and
    // the text "3" as shopId. The last could be converted to a number, but the kind itself has to
    // match.
    for (const QVariant &bad :
         {QVariant(), QVariant(QStringLiteral("1002")), QVariant(QVariantMap{{QStringLiteral("line"), 1}}),
          QVariant(QVariantMap{{QStringLiteral("line"), QVariant::fromValue(line)}, {QStringLiteral("start"), 1}}),
          QVariant(QVariantMap{{QStringLiteral("line"), QVariant::fromValue(line)},
                               {QStringLiteral("shopId"), QStringLiteral("3")}})})
        EXPECT_FALSE(FinanceDetailForm::Args::fromVariant(bad)) << bad.toString().toStdString();
}

TEST_F(BlockMoneyAdTest, AdvertisementsShowTheirPartsAndOpenTheirAddressOverHttps)
{
    // The first advertisement has only a title and an address without a scheme; the second has
    // content and a picture, but an empty title and address. Empty texts must make no label.
    server.onJson(
        "GET", kAdPath,
        ok(Json::array(
            {Json{{"title", "新品上架"}, {"open_url", "shop.example.com/new/list?from=app"}},
             Json{{"title", ""}, {"content", "扫码下载手机版"}, {"img_url", "ad/banner.png"}, {"open_url", ""}}})));
    // The stand-in is the picture host too, which signs nothing; the client keeps asking it for
    // the answers.
    server.setGate({});
    servePicturesFromStandin();
    http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
    // One flat colour, so a single pixel can tell whether the picture has arrived and finished
    // fading in.
    QImage banner(1000, 1000, QImage::Format_RGB32);
    banner.fill(QColor(0x5B, 0x7D, 0xC8));
    server.onPicture(QStringLiteral("ad/banner.png"), banner);
    auto *block = place(new BlockAd);
    block->setFixedWidth(390);
    EXPECT_TRUE(block->findChildren<QWidget *>(QStringLiteral("adEntry")).isEmpty());
    QCoro::waitFor(block->loadData());
    QApplication::processEvents();
    const QList<QWidget *> entries = block->findChildren<QWidget *>(QStringLiteral("adEntry"));
    ASSERT_EQ(entries.size(), 2);
    ASSERT_TRUE(entries[0]->findChild<QLabel *>(QStringLiteral("adTitle")));
    EXPECT_EQ(entries[0]->findChild<QLabel *>(QStringLiteral("adTitle"))->text(), QStringLiteral("新品上架"));
    EXPECT_FALSE(entries[0]->findChild<QLabel *>(QStringLiteral("adContent")));
    EXPECT_FALSE(entries[1]->findChild<QLabel *>(QStringLiteral("adTitle")));
    EXPECT_TRUE(entries[1]->findChild<QLabel *>(QStringLiteral("adContent")));
    // The square picture as wide as the card's content, faded in once it has arrived.
    QWidget *picture = entries[1]->findChild<QWidget *>(QStringLiteral("adPicture"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height(), picture->width());
    // While the fade runs, the pixel is still a blend with the background, so this is met only
    // once the picture is opaque.
    EXPECT_EVENTUALLY(picture->grab().toImage().pixelColor(picture->width() / 2, 5) == QColor(0x5B, 0x7D, 0xC8));
    settledShot(block, QStringLiteral("ad_phone_390"));

    RecordingOpener opener;
    // Clicked first, so that the single recorded address below also proves this click opened
    // nothing.
    click(entries[1]); // no address: nothing
    click(entries[0]);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opener.opened[0].host(), QStringLiteral("shop.example.com"));
    EXPECT_EQ(opener.opened[0].path(), QStringLiteral("/new/list"));
    EXPECT_EQ(opener.opened[0].query(), QStringLiteral("from=app"));
}

TEST_F(BlockMoneyAdTest, AnAddressTheBrowserCannotOpenIsToldWithItsText)
{
    FailingOpener opener;
    SysAdData ad;
    ad.openUrl = QStringLiteral("shop.example.com/a");
    BlockAd::openAd(ad);
    // The message repeats the address as the advertisement holds it, without the added https
    // scheme.
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("不能用外部浏览器打开shop.example.com/a")});
}

TEST_F(BlockMoneyAdTest, AFailedAdListShowsNothing)
{
    server.onJson("GET", kAdPath, ok(Json::array({Json{{"title", "甲"}}})));
    auto *block = place(new BlockAd);
    QCoro::waitFor(block->loadData());
    QApplication::processEvents();
    ASSERT_EQ(block->ads().size(), 1);
    server.onJson("GET", kAdPath, Json{{"retCode", -1}, {"msg", "服务器忙"}});
    QCoro::waitFor(block->loadData());
    QApplication::processEvents();
    // Unlike the money block, which keeps its cards, a failed reload empties this list.
    EXPECT_TRUE(block->ads().isEmpty());
    // The list is empty at once, but the entry widgets may need further turns of the event loop to
    // go.
    EXPECT_EVENTUALLY(block->findChildren<QWidget *>(QStringLiteral("adEntry")).isEmpty());
}
