/*
 * Reopens saved bills in the phone layout and compares what the page shows with what the demo
 * service's store holds. Two tests write their bills straight into db() through
 * DemoBills::saveBill, then log in and open them by type and id; the third makes its draft by taps
 * and views it from the same page. Bill codes, the shop and the stock expected on screen are read
 * back from db(), while the money amounts are fixed by the tests. A page fills after its route
 * opens, so each test waits for the loaded state before it reads lines or widgets.
 */
#include "app/demo_phone_cart_fixture.h"

#include "demo/demo_bills.h"
#include "demo/demo_goods.h"
#include "demo/demo_parties.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "pages/bill/cart/bill_goods_card.h"
#include "pages/bill/info/bill_cash_list.h"
#include "pages/bill/info/bill_info_page.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace {

// The user passed to saveBill for bills written without the program, before anyone has logged in.
const DemoUser kMaker{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};

// Counts back from TimeUtils::now() and keeps the time of day, so two calls with the same argument
// can differ by seconds. Checks against these dates compare the day only.
QString daysAgo(int days)
{
    return TimeUtils::now().addDays(-days).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class DemoPhoneReopenTest : public DemoPhoneCartFixture
{
protected:
    // A seeded customer without bills of its own.
    qint64 freshCustomer()
    {
        // Bills of every type and status count here, so the customer returned has nothing open
        // except what a test adds. Call it before placing any copy: afterwards that customer no
        // longer qualifies. It gives 0 when every partner has a bill, which callers must assert
        // against.
        QList<qint64> billed;
        for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
            billed << b.tpId;
        for (const Json &c : DemoParties::partnersOf(db(), 1))
            if (const qint64 id = DemoBills::whole(c, "id"); id > 0 && !billed.contains(id))
                return id;
        return 0;
    }

    // A seeded sale of goods not kept in batches.
    static const DemoBills::Saved *seededSale(const QList<DemoBills::Saved> &bills)
    {
        // The result points into the caller's list, so that list must be a named variable that
        // outlives the pointer; passing a temporary would leave it dangling. It is null when no
        // sale qualifies.
        for (const DemoBills::Saved &b : bills) {
            if (b.typeId != 4 || DemoBills::list(b.doc, "goods").empty())
                continue;
            bool plain = true;
            // One line with batch_state set rules out the whole bill; a line without that key
            // counts as not kept in batches.
            for (const Json &g : DemoBills::list(b.doc, "goods"))
                plain = plain && !g.value("batch_state", false);
            if (plain)
                return &b;
        }
        return nullptr;
    }

    // A placed copy of a seeded sale for the customer, of the type and amount, dated days ago.
    qint64 placedCopy(const DemoBills::Saved &source, qint64 customerId, qint64 type, int days, double finalTotal)
    {
        // Works on a copy of the document with the source's id and codes taken out, so the saved
        // bill gets its own identity and the source stays as seeded. What isn't overwritten below,
        // such as the goods and the shop, carries over.
        Json doc = source.doc;
        for (const char *key : {"id", "code", "bill_code"})
            doc.erase(key);
        doc["type_id"] = type;
        doc["status"] = 1;
        doc["tp_id"] = customerId;
        // No payment entries and no cash leave the full final_total open to be written off. That
        // amount is set by the caller and need not match the sum of the copied goods lines.
        doc["subject"] = Json::array();
        doc["cash_money"] = 0;
        doc["date"] = daysAgo(days).toStdString();
        doc["final_total"] = finalTotal;
        return DemoBills::whole(DemoBills::saveBill(db(), doc, kMaker, true), "id");
    }

    BillInfoPage *openSaved(qint64 type, qint64 id)
    {
        (void)Routes::inst().toNamed(QStringLiteral("BillInfoPage"),
                                     QVariantMap{{QStringLiteral("typeId"), type}, {QStringLiteral("billId"), id}});
        // Being on top is not enough: the page must also report its data loaded and hold the asked
        // id. The wait fails without ending the test, so callers still check the pointer for null.
        BillInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr && page->loaded() &&
                          page->bm().id == id);
        return page;
    }

    // Collects texts in the order findChildren returns them, skipping hidden widgets. A visible
    // widget that is none of the three kinds adds nothing, so the list can be shorter than the
    // number of widgets with that name.
    static QStringList shownTexts(QWidget *under, const QString &name)
    {
        QStringList out;
        for (QWidget *w : under->findChildren<QWidget *>(name)) {
            if (!w->isVisible())
                continue;
            if (auto *l = qobject_cast<QLabel *>(w))
                out << l->text();
            else if (auto *b = qobject_cast<ExButton *>(w))
                out << b->text();
            else if (auto *r = qobject_cast<SuperRichText *>(w))
                out << r->plainText();
        }
        return out;
    }
};

// A placed receipt that wrote 110 off a sale and -5 off a sales return, reopened: each bill shows
// what the receipt wrote off of it, with its sign, its shop, the open total they had for it and
// the days they span, as saved; nothing is spread anew.
TEST_F(DemoPhoneReopenTest, AReopenedReceiptShowsItsSavedWriteOffs)
{
    const qint64 customerId = freshCustomer();
    ASSERT_GT(customerId, 0);
    const QList<DemoBills::Saved> seeded = DemoBills::savedBills(db());
    const DemoBills::Saved *source = seededSale(seeded);
    ASSERT_NE(source, nullptr);
    // The return is saved with a positive 5; its minus sign appears only in the receipt's
    // write-off list. The receipt's cash is therefore 110 - 5 = 105.
    const qint64 sale = placedCopy(*source, customerId, 4, 10, 110);
    const qint64 back = placedCopy(*source, customerId, 5, 3, 5);
    const Json receipt{
        {"type_id", 14},
        {"status", 1},
        {"tp_id", customerId},
        {"date", daysAgo(1).toStdString()},
        {"cash_money", 105},
        {"final_total", 105},
        {"subject", Json::array({Json{{"code", "1001"}, {"name", "现金"}, {"money", 105}}})},
        {"write_off_list", Json::array({Json{{"id", sale}, {"money", 110}}, Json{{"id", back}, {"money", -5}}})}};
    const qint64 receiptId = DemoBills::whole(DemoBills::saveBill(db(), receipt, kMaker, true), "id");
    ASSERT_GT(receiptId, 0);
    // Both copies come from the same source bill, so one shop name serves for both expected codes.
    const QString shop = DemoBills::recordName(db(), QStringLiteral("shop"), DemoBills::savedBill(db(), sale)->shopId);
    ASSERT_FALSE(shop.isEmpty());

    // An ASSERT that fails inside the helper only leaves the helper; this wrapper makes it end the
    // test too.
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    BillInfoPage *page = openSaved(14, receiptId);
    ASSERT_NE(page, nullptr);
    BillCashList *block = nullptr;
    EXPECT_EVENTUALLY((block = findShown<BillCashList>()) != nullptr &&
                      shownTexts(block, QStringLiteral("writeMoney")).size() == 2);
    ASSERT_NE(block, nullptr);
    shot(page->window(), QStringLiteral("demo_phone_reopened_receipt"));

    // The sale comes first and the return second, the order of the receipt's write_off_list.
    EXPECT_EQ(shownTexts(block, QStringLiteral("writeMoney")),
              (QStringList{roundToCurrency(110), roundToCurrency(-5)}));
    const QStringList codes = shownTexts(block, QStringLiteral("openBillCode"));
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0], DemoBills::savedBill(db(), sale)->code + QStringLiteral("（") + shop + QStringLiteral("）"));
    EXPECT_EQ(codes[1], DemoBills::savedBill(db(), back)->code + QStringLiteral("（") + shop + QStringLiteral("）"));
    // Open for this receipt were the sale's 110 and the return's -5; it wrote both off.
    EXPECT_EQ(block->openTotal(), 105);
    EXPECT_EQ(block->writeTotal(), 105);
    EXPECT_EQ(shownTexts(block, QStringLiteral("openSummary")),
              QStringList{QStringLiteral("待核销 2 笔\n") + roundToCurrency(105)});
    EXPECT_EQ(shownTexts(block, QStringLiteral("writeSummary")),
              QStringList{QStringLiteral("2 笔 ") + roundToCurrency(105)});
    // The range runs from the older bill, 10 days back, to the newer one, 3 days back. The
    // receipt's own date, 1 day back, plays no part in it.
    EXPECT_EQ(block->rangeStart().date(), TimeUtils::now().addDays(-10).date());
    EXPECT_EQ(block->rangeEnd().date(), TimeUtils::now().addDays(-3).date());
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// A draft sale reopened: every line shows the stock its warehouse holds now, as the service keeps
// it.
TEST_F(DemoPhoneReopenTest, AReopenedSaleShowsTheStockOfItsLines)
{
    const qint64 customerId = freshCustomer();
    ASSERT_GT(customerId, 0);
    // Two of each of three goods from the main warehouse, kept as a draft.
    Json goods = Json::array();
    for (const QString &name : {QStringLiteral("牙膏"), QStringLiteral("牙刷"), QStringLiteral("毛巾")}) {
        // The optional tells a missing goods record from a found one; should a name occur twice,
        // the last record wins.
        std::optional<Json> record;
        for (const Json &g : db().records(QStringLiteral("goods")))
            if (QString::fromStdString(g.value("name", std::string())) == name)
                record = g;
        ASSERT_TRUE(record.has_value()) << name.toStdString();
        const qint64 spec = DemoBills::whole(*record, "unit_default_spec_id");
        // The amounts must agree at each level: 2 at 5 gives 10 for the item and its line, and
        // three lines give the 30 of the bill.
        Json item{{"qty", 2},         {"price", 5},     {"cart_price", 5}, {"discount", 1},  {"total", 10},
                  {"cart_total", 10}, {"unit_rate", 1}, {"round", 0},      {"spec_id", spec}};
        goods.push_back(Json{{"id", DemoBills::whole(*record, "id")},
                             {"code", record->value("code", std::string())},
                             {"name", name.toStdString()},
                             {"whse_id", 1},
                             {"default_spec_id", spec},
                             {"qty", 2},
                             {"discount", 1},
                             {"total", 10},
                             {"cart_total", 10},
                             {"item_list", Json::array({item})}});
    }
    const Json doc{
        {"type_id", 4}, {"status", 0},      {"tp_id", customerId}, {"whse_id", 1},  {"date", daysAgo(2).toStdString()},
        {"total", 30},  {"cart_total", 30}, {"final_total", 30},   {"goods", goods}};
    const qint64 draft = DemoBills::whole(DemoBills::saveBill(db(), doc, kMaker, true), "id");
    ASSERT_GT(draft, 0);

    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    BillInfoPage *page = openSaved(4, draft);
    ASSERT_NE(page, nullptr);
    const BM &bm = page->bm();
    ASSERT_GE(bm.goodsList.size(), 3);
    QList<BillGoodsCard *> cards;
    // Cards are built after the bill is loaded, so the count has to reach the number of lines
    // before any card is read.
    EXPECT_EVENTUALLY((cards = page->findChildren<BillGoodsCard *>()).size() == bm.goodsList.size());
    shot(page->window(), QStringLiteral("demo_phone_reopened_sale"));
    // Each card is matched to its line by its own index, as the order of findChildren need not be
    // that of the bill.
    for (BillGoodsCard *card : cards) {
        ASSERT_LT(card->index(), bm.goodsList.size());
        const CartGoods &line = *bm.goodsList.at(card->index());
        // Stock is looked up per SKU in the line's warehouse and summed over its items, with 0
        // standing in for an absent SKU part.
        double stock = 0;
        for (const auto &sku : line.itemList)
            stock += db().stockQty(line.id.value_or(0),
                                   DemoGoods::skuId(sku->skuId(2).value_or(0), sku->skuId(1).value_or(0)),
                                   line.whseId.value_or(0));
        SCOPED_TRACE(line.name.toStdString() + " " + std::to_string(stock));
        // Without this check, a lookup that found nothing would agree with a line showing 0 and
        // the test would pass on no stock at all.
        EXPECT_GT(stock, 0);
        EXPECT_EQ(line.stockQty, stock);
        ASSERT_NE(card->stockText(), nullptr);
        EXPECT_EQ(card->stockText()->plainText(),
                  line.whseName + QStringLiteral("余 ") + roundToQty(stock) + QStringLiteral(" ") + line.unitName);
    }
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// A sale kept as a draft and viewed again from the after-save buttons shows the stock of its
// lines as the service holds it, as a draft opened from the list does.
TEST_F(DemoPhoneReopenTest, ADraftViewedAfterItsSaveShowsTheStockOfItsLines)
{
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    BillInfoPage *page = openNewSale();
    ASSERT_NE(page, nullptr);
    BillSelectGoodsPage *picking = pickOne(page, QStringLiteral("矿泉水550ml"));
    ASSERT_NE(picking, nullptr);
    tap(picking->saveButton());
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(top()) == page);
    QWidget *draft = nullptr;
    EXPECT_EVENTUALLY((draft = shownChild<QWidget>(page, QStringLiteral("barDraft"))) != nullptr);
    tap(draft);
    QWidget *view = nullptr;
    EXPECT_EVENTUALLY((view = shownChild<QWidget>(page, QStringLiteral("billOkView"))) != nullptr);
    tap(view);
    // A reference, so the wait below sees the bill change as the page reloads it. The line itself
    // is taken only after that wait, since loading may replace the list's entries.
    const BM &bm = page->bm();
    QList<BillGoodsCard *> cards;
    EXPECT_EVENTUALLY(bm.id > 0 && bm.status == 0 && bm.goodsList.size() == 1 &&
                      (cards = page->findChildren<BillGoodsCard *>()).size() == 1);
    ASSERT_EQ(cards.size(), 1);
    const CartGoods &line = *bm.goodsList.first();
    // No SKU is given here, unlike the per-SKU sum of the test above.
    const double stock = db().stockQty(line.id.value_or(0), std::nullopt, line.whseId.value_or(0));
    EXPECT_GT(stock, 0);
    // The card is found again at each look: the list may build its row anew while it waits.
    const auto stockShown = [page] {
        // An empty text stands for no card, several cards or a card without its stock text yet; it
        // never equals the expected text, so the wait goes on.
        const QList<BillGoodsCard *> now = page->findChildren<BillGoodsCard *>();
        return now.size() == 1 && now.first()->stockText() ? now.first()->stockText()->plainText() : QString();
    };
    EXPECT_EVENTUALLY_EQ(stockShown(), line.whseName + QStringLiteral("余 ") + roundToQty(stock) +
                                           QStringLiteral(" ") + line.unitName);
    shot(page->window(), QStringLiteral("demo_phone_viewed_draft"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
