#include "bill_page_fixture.h"

#include "pages/bill/cart/bill_goods_card.h"
#include "pages/bill/cart/bill_goods_card_parts.h"
#include "pages/bill/cart/bill_select_goods_page.h"
#include "pages/bill/info/bill_card_list.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/normal_money.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/screen/page_parts.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class BillNormalInfoTest : public BillPageFixture
{
protected:
    BillInfoPage *openNew(qint64 type, std::optional<qint64> tpId = std::nullopt)
    {
        BillInfoPage::Args args;
        args.typeId = type;
        args.tpId = tpId;
        return open(std::move(args));
    }

    static BillNormalInfo *sub(BillInfoPage *page) { return qobject_cast<BillNormalInfo *>(page->subPage()); }

    // Fills the bill with lines of distinct goods in one edit, as an import does.
    static void fill(BillInfoPage *page, int count, bool expand = false, int firstId = 1)
    {
        for (int i = 0; i < count; ++i) {
            CartGoods &line = addLine(page->bm(), firstId + i, QStringLiteral("货品%1").arg(firstId + i), 1, 2);
            line.code = QStringLiteral("H%1").arg(firstId + i);
            line.expand = expand;
        }
        page->bm().refreshTotal();
        page->bodyProvider().notifyListeners();
    }

    // The shown widget of the name inside the sub-page (a rebuilt part shows on the next turn).
    static QWidget *shownIn(QWidget *sub, const QString &name)
    {
        QWidget *found = nullptr;
        for (QWidget *w : sub->findChildren<QWidget *>(name))
            if (w->isVisibleTo(sub))
                found = w;
        return found;
    }

    static int viewTopOf(BillNormalInfo *info, QWidget *card)
    {
        return card->mapTo(info->scrollView()->viewport(), QPoint(0, 0)).y();
    }
};

// More than ten distinct goods bring the search and fold buttons; folding hides the cards and
// keeps the summary line.
TEST_F(BillNormalInfoTest, ElevenGoodsShowSearchAndFoldTenDoNot)
{
    for (const int count : {10, 11}) {
        SCOPED_TRACE(count);
        BillInfoPage *page = openNew(4, 55);
        ASSERT_NE(page, nullptr);
        fill(page, count);
        BillNormalInfo *info = sub(page);
        ASSERT_NE(info, nullptr);
        QApplication::processEvents();
        const bool buttons = count > 10;
        EXPECT_EQ(shownIn(info, QStringLiteral("billSectionSearch")) != nullptr, buttons);
        EXPECT_EQ(shownIn(info, QStringLiteral("billSectionFold")) != nullptr, buttons);
        auto *summary = qobject_cast<SuperRichText *>(shownIn(info, QStringLiteral("billSectionSummary")));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->plainText(), QStringLiteral("共 %1 款，数量 %1 ，金额 %2").arg(count).arg(count * 2));
        ASSERT_NE(info->mainCards(), nullptr);
        EXPECT_EQ(info->mainCards()->count(), count);
        if (buttons) {
            keepShot(QStringLiteral("bill_normal_info_eleven_goods"));
            tap(shownIn(info, QStringLiteral("billSectionFold")));
            EXPECT_EVENTUALLY(!info->listExpanded() && info->mainCards() == nullptr);
            EXPECT_EVENTUALLY(shownIn(info, QStringLiteral("billSectionSummary")) != nullptr);
            tap(shownIn(info, QStringLiteral("billSectionFold")));
            EXPECT_EVENTUALLY(info->listExpanded() && info->mainCards() != nullptr);
        }
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// "选货" checks the partner first: a sales bill without customer toasts and opens nothing; with
// one the picking page opens on this bill, and leaving it redraws the bill.
TEST_F(BillNormalInfoTest, SelectGoodsNeedsTheCustomerOfASalesBill)
{
    BillInfoPage *page = openNew(4);
    ASSERT_NE(page, nullptr);
    BillNormalInfo *info = sub(page);
    ASSERT_NE(info, nullptr);
    QWidget *select = nullptr;
    EXPECT_EVENTUALLY((select = shownIn(info, QStringLiteral("billSelectButton"))) != nullptr);
    tap(select);
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("销售单请先选择客户！")));
    EXPECT_EQ(ToastHost::durationOf(ToastHost::toasts().last()), 2000);
    QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);
    tap(shownIn(info, QStringLiteral("billInputButton")));
    QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);
    PageRoutes::inst().back();
    ToastHost::dismissAll();

    page = openNew(4, 55);
    ASSERT_NE(page, nullptr);
    info = sub(page);
    EXPECT_EVENTUALLY((select = shownIn(info, QStringLiteral("billSelectButton"))) != nullptr);
    tap(select);
    BillSelectGoodsPage *picking = nullptr;
    EXPECT_EVENTUALLY((picking = qobject_cast<BillSelectGoodsPage *>(phoneTop())) != nullptr);
    ASSERT_NE(picking, nullptr);
    EXPECT_EQ(picking->args().bm, &page->bm());
    EXPECT_FALSE(picking->args().expand);
    // What the picking page put into the bill shows once it closes.
    addLine(page->bm(), 7, QStringLiteral("新货"), 1, 1);
    page->bm().refreshTotal();
    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(phoneTop() == page && info->mainCards() != nullptr && info->mainCards()->count() == 1);
    EXPECT_EVENTUALLY(info->functionBar() != nullptr);
}

// A bill of 500 lines builds only the cards near the view; scrolling builds the ones that come
// into it.
TEST_F(BillNormalInfoTest, CardsExistOnlyNearTheView)
{
    BillInfoPage *page = openNew(4, 55);
    ASSERT_NE(page, nullptr);
    fill(page, 500);
    BillNormalInfo *info = sub(page);
    EXPECT_EVENTUALLY(info->mainCards() && info->mainCards()->builtCount() > 0);
    BillCardList *cards = info->mainCards();
    EXPECT_EQ(cards->count(), 500);
    EXPECT_LT(cards->builtCount(), 60);
    EXPECT_NE(cards->cardAt(0), nullptr);
    EXPECT_EQ(cards->cardAt(499), nullptr);

    QScrollBar *bar = info->scrollView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY(cards->cardAt(499) != nullptr);
    EXPECT_EQ(cards->cardAt(0), nullptr);
    EXPECT_LT(cards->builtCount(), 60);
    EXPECT_TRUE(info->showTop());
    keepShot(QStringLiteral("bill_normal_info_scrolled"));
    tap(info->backTopButton());
    EXPECT_EVENTUALLY(bar->value() == 0 && !info->showTop());
}

// The search of an assembly bill finds only raw-material lines, and brings the found line's card
// to the top of the view even when finished-goods lines come before it; an unknown text toasts.
TEST_F(BillNormalInfoTest, SearchScrollsToTheFirstMainLine)
{
    BillInfoPage *page = openNew(11);
    ASSERT_NE(page, nullptr);
    fill(page, 5, true, 1000);
    // The finished goods "货品1000".."货品1004" come first; raw materials "货品1".."货品60".
    fill(page, 60, false, 1);
    BillNormalInfo *info = sub(page);
    QWidget *search = nullptr;
    EXPECT_EVENTUALLY((search = shownIn(info, QStringLiteral("billSectionSearch"))) != nullptr);
    ASSERT_NE(info->finishedCards(), nullptr);
    EXPECT_EQ(info->finishedCards()->count(), 5);

    tap(search);
    enterInput(QStringLiteral("货品100"));
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("单据中没有找到 货品100")));
    EXPECT_TRUE(toastInTheMiddle(root()));

    tap(search);
    enterInput(QStringLiteral("H40"));
    BillCardList *cards = info->mainCards();
    ASSERT_NE(cards, nullptr);
    // The view glides to the card in its configured time; at the end the card is at the top.
    EXPECT_EVENTUALLY(info->findScroll() != nullptr);
    QVariantAnimation *glide = info->findScroll();
    ASSERT_NE(glide, nullptr);
    EXPECT_EQ(glide->duration(), BillNormalInfo::kFindScrollMs);
    EXPECT_EQ(BillNormalInfo::kFindScrollMs, 100);
    EXPECT_EQ(glide->startValue().toInt(), 0);
    EXPECT_GT(glide->endValue().toInt(), 0);
    glide->setCurrentTime(glide->duration());
    QApplication::processEvents();
    ASSERT_NE(cards->cardAt(39), nullptr);
    EXPECT_EQ(viewTopOf(info, cards->cardAt(39)), 0);
    EXPECT_EQ(info->scrollView()->verticalScrollBar()->value(), glide->endValue().toInt());
    keepShot(QStringLiteral("bill_normal_info_found"));
}

// A placed bill shows no entry buttons and plain shop and creation time.
TEST_F(BillNormalInfoTest, PlacedBillTakesNoInput)
{
    server.on("GET", "bill/info", [](const StandinServer::Request &) {
        Json answer = readAnswer("sale_bill_info.json");
        answer["data"]["status"] = 1;
        return StandinServer::Reply::json(answer);
    });
    BillInfoPage::Args args;
    args.typeId = 4;
    args.billId = 900;
    BillInfoPage *page = open(std::move(args));
    ASSERT_NE(page, nullptr);
    BillNormalInfo *info = sub(page);
    EXPECT_EVENTUALLY(info->infoBlock() != nullptr && info->infoBlock()->isVisibleTo(info));
    EXPECT_EQ(shownIn(info, QStringLiteral("billEntryRow")), nullptr);
    EXPECT_EQ(shownIn(info, QStringLiteral("billShopButton")), nullptr);
    EXPECT_NE(info->functionBar(), nullptr);
    ASSERT_NE(info->mainCards(), nullptr);
    EXPECT_EQ(info->mainCards()->count(), 3);
    keepShot(QStringLiteral("bill_normal_info_placed"));
}

} // namespace

namespace {

// A quantity typed on a card of the page shows on that card, in the section's summary and in the
// money block; the other cards and every other block of the body stay the widgets they were.
TEST_F(BillNormalInfoTest, AQuantityTypedOnACardShowsOnItAndInTheTotals)
{
    BillInfoPage *page = openNew(4, 55);
    ASSERT_NE(page, nullptr);
    fill(page, 3);
    BillNormalInfo *info = sub(page);
    EXPECT_EVENTUALLY(info->mainCards() && info->mainCards()->cardAt(2) != nullptr);
    BillCardList *cards = info->mainCards();
    const QList<QWidget *> untouched{cards->cardAt(1), cards->cardAt(2)};
    const QStringList kept{QStringLiteral("billSectionSummary"), QStringLiteral("billEntryRow"),
                           QStringLiteral("normalMoney"),        QStringLiteral("normalSend"),
                           QStringLiteral("sendCard"),           QStringLiteral("commentRow")};
    QList<QPointer<QWidget>> before;
    for (const QString &name : kept) {
        before << shownIn(info, name);
        EXPECT_NE(before.last(), nullptr) << name.toStdString();
    }
    auto *money = qobject_cast<NormalMoney *>(shownIn(info, QStringLiteral("normalMoney")));
    ASSERT_TRUE(money && money->dealTotal());
    EXPECT_EQ(money->dealTotal()->amountText(), roundToTotal(6.0));

    QPointer<BillGoodsCard> card = qobject_cast<BillGoodsCard *>(cards->cardAt(0));
    ASSERT_NE(card, nullptr);
    tap(card->qtyPart());
    enterInput(QStringLiteral("7"));
    EXPECT_EVENTUALLY(page->bm().sumQty == 9);
    BillGoodsCard *fresh = nullptr;
    EXPECT_EVENTUALLY((fresh = qobject_cast<BillGoodsCard *>(cards->cardAt(0))) != nullptr && !card && !fresh->stale());
    EXPECT_EQ(info->mainCards(), cards);
    EXPECT_EQ((QList<QWidget *>{cards->cardAt(1), cards->cardAt(2)}), untouched);
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ(shownIn(info, kept[i]), before[i].data()) << kept[i].toStdString();
    auto *summary = qobject_cast<SuperRichText *>(shownIn(info, QStringLiteral("billSectionSummary")));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->plainText().contains(QStringLiteral("数量 9"))) << summary->plainText().toStdString();
    EXPECT_TRUE(summary->plainText().contains(roundToCurrency(18.0))) << summary->plainText().toStdString();
    money = qobject_cast<NormalMoney *>(shownIn(info, QStringLiteral("normalMoney")));
    ASSERT_TRUE(money && money->dealTotal());
    EXPECT_EQ(money->dealTotal()->amountText(), roundToTotal(18.0));
    keepShot(QStringLiteral("bill_normal_info_typed_quantity"));
}

} // namespace

namespace {

// The service fee of an assembly follows its service lines in a card of the page: the finished
// goods' services less the materials', booked on the cash account; typing a quantity on a card
// books it anew, and when the two meet the card goes and the account holds nothing.
TEST_F(BillNormalInfoTest, AnAssemblyBooksItsServiceFeeInACard)
{
    BillInfoPage *page = openNew(11);
    ASSERT_NE(page, nullptr);
    BM &bm = page->bm();
    CartGoods &finished = addLine(bm, 100, QStringLiteral("装配费"), 1, 25);
    finished.type = 1;
    finished.expand = true;
    CartGoods &parts = addLine(bm, 101, QStringLiteral("加工费"), 1, 50);
    parts.type = 1;
    bm.refreshTotal();
    page->bodyProvider().notifyListeners();
    BillNormalInfo *info = sub(page);
    ASSERT_NE(info, nullptr);
    const auto fee = [info] { return shownIn(info, QStringLiteral("BillServiceCashWidget")); };
    const auto label = [&fee] {
        const QWidget *w = fee();
        const auto *l = w ? w->findChild<QLabel *>(QStringLiteral("footerLabel")) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    };
    const auto value = [&fee] {
        const QWidget *w = fee();
        const auto *l = w ? w->findChild<QLabel *>(QStringLiteral("footerValueText")) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    };
    EXPECT_EVENTUALLY(fee() != nullptr);
    ASSERT_FALSE(bm.cash().itemList.isEmpty());
    EXPECT_EQ(label(), QStringLiteral("服务费付款："));
    EXPECT_EQ(value(), QStringLiteral("现金: ") + roundToTotal(25.0));
    EXPECT_DOUBLE_EQ(bm.cash().itemList[0]->money, -25);
    EXPECT_NE(shownIn(info, QStringLiteral("billServiceFee")), nullptr);
    keepShot(QStringLiteral("bill_normal_info_service_fee"));

    struct Step
    {
        const char *qty;
        double booked;
        const char *label;
        QString value;
    };
    for (const Step &s : {Step{"3", 25, "服务费收款：", QStringLiteral("现金: ") + roundToTotal(25.0)},
                          Step{"2", 0, "<none>", QStringLiteral("<none>")}}) {
        SCOPED_TRACE(s.qty);
        ASSERT_NE(info->finishedCards(), nullptr);
        auto *card = qobject_cast<BillGoodsCard *>(info->finishedCards()->cardAt(0));
        ASSERT_NE(card, nullptr);
        tap(card->qtyPart());
        enterInput(QString::fromLatin1(s.qty));
        EXPECT_EVENTUALLY_EQ(bm.cash().itemList[0]->money, s.booked);
        EXPECT_EQ(label(), QString::fromUtf8(s.label));
        EXPECT_EQ(value(), s.value);
    }
    EXPECT_EQ(shownIn(info, QStringLiteral("billServiceFee")), nullptr) << "no empty card is left";
    EXPECT_FALSE(bm.cash().itemList[0]->isSelect);
}

} // namespace
