// The tracked prices of the demo service, through the real client's price-track model.
#include "demo_accounts_fixture.h"

#include "model/price_track_model.h"

#include <algorithm>

namespace {

class DemoPriceTrackTest : public DemoAccountsFixture
{
protected:
    // The base fixture comes first because the sign-in needs its service; the price-track requests
    // of the tests then go out as the admin account.
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }

    // Loads page 1 with up to 50 records. Leaving out the goods or the partner leaves that filter
    // off, so detail(std::nullopt) lists the records of all partners and goods.
    static QList<PriceTrackDetailData> detail(std::optional<qint64> goods, std::optional<TpData> tp = std::nullopt)
    {
        return QCoro::waitFor(PriceTrackModel::loadDetailData(goods, 1, 50, std::move(tp)));
    }

    // Builds the partner filter from a record's own columns, so a record can be looked up again by
    // the partner it names.
    static TpData partnerOf(const PriceTrackDetailData &r)
    {
        TpData tp;
        tp.id = r.tpId;
        tp.type = r.tpType;
        tp.name = r.tpName;
        return tp;
    }
};

} // namespace

// The seeded sales and purchases give each partner the last price of each goods: a customer's at
// a sale level, a supplier's at the purchase price ("P"); the goods list names their last prices.
TEST_F(DemoPriceTrackTest, SeededBillsGiveTheLastPrices)
{
    const QList<PriceTrackDetailData> all = detail(std::nullopt);
    ASSERT_FALSE(all.isEmpty());
    // These flags prove that both branches of the loop ran; a list with customers' prices alone
    // would otherwise pass.
    bool sale = false, purchase = false;
    for (const PriceTrackDetailData &r : all) {
        SCOPED_TRACE(r.tpName.value_or(QString()).toStdString());
        ASSERT_FALSE(r.detail.isEmpty());
        EXPECT_FALSE(r.goodsName.value_or(QString()).isEmpty());
        EXPECT_FALSE(r.detail.first().specName.value_or(QString()).isEmpty());
        if (r.tpType == 1) {
            sale = true;
            EXPECT_NE(r.levelType, QStringLiteral("P"));
        } else {
            purchase = true;
            EXPECT_EQ(r.levelType, QStringLiteral("P"));
            EXPECT_EQ(r.levelName, QStringLiteral("进货价"));
        }
    }
    EXPECT_TRUE(sale && purchase);
    // The times are compared as text, which follows time order when they share one fixed-width
    // form with the year first. A missing time counts as empty text and so belongs at the end.
    for (int i = 1; i < all.size(); ++i)
        EXPECT_GE(all[i - 1].updateTime.value_or(QString()), all[i].updateTime.value_or(QString()))
            << "newest change first";

    const QList<PriceTrackListData> goods =
        QCoro::waitFor(PriceTrackModel::loadListData(1, 50, QString("update_time")));
    ASSERT_FALSE(goods.isEmpty());
    // A goods row need not have both prices, so the purchase and the sale price are looked for
    // separately over the whole list.
    EXPECT_TRUE(std::any_of(goods.begin(), goods.end(),
                            [](const PriceTrackListData &g) { return g.purPrice.value_or(0) > 0; }));
    EXPECT_TRUE(std::any_of(goods.begin(), goods.end(),
                            [](const PriceTrackListData &g) { return g.salePrice.value_or(0) > 0; }));

    // One partner's, one goods' and both: each filter narrows the records.
    const PriceTrackDetailData &first = all.first();
    for (const PriceTrackDetailData &r : detail(first.goodsId))
        EXPECT_EQ(r.goodsId, first.goodsId);
    for (const PriceTrackDetailData &r : detail(std::nullopt, partnerOf(first)))
        EXPECT_EQ(r.tpId, first.tpId);
    // With both filters set, the record they were taken from must still be found; an empty answer
    // here would mean that the filters exclude each other.
    EXPECT_FALSE(detail(first.goodsId, partnerOf(first)).isEmpty());
}

// A saved price is what the next load lists, newest first; a deleted one is gone, and deleting it
// again is refused. The bills behind a price sort by price or date, either way.
TEST_F(DemoPriceTrackTest, SavedPricesShowAtTheNextLoadAndDeletedOnesGo)
{
    const QList<PriceTrackDetailData> all = detail(std::nullopt);
    ASSERT_GE(all.size(), 2);
    // The last record is the one changed longest ago. With at least two records it is not already
    // at the front, so finding it first after the save shows that the save renewed its time.
    const PriceTrackDetailData target = all.last();
    const TpData tp = partnerOf(target);
    QList<PriceTrackDetailDataDetail> lines = target.detail;
    // The three figures agree with each other: 12.5 at a discount of 0.9 gives a final price of
    // 11.25.
    lines.first().price = 12.5;
    lines.first().discount = 0.9;
    lines.first().finalPrice = 11.25;
    // The query names the record by partner, partner type, goods and price level; the units and
    // their prices travel in the lines.
    Json query{{"tp_id", jsonOf(tp.id)},
               {"tp_type", jsonOf(tp.type)},
               {"goods_id", jsonOf(target.goodsId)},
               {"level_id", jsonOf(target.levelId)}};
    ASSERT_TRUE(QCoro::waitFor(PriceTrackModel::updateTrackPrice(lines, query)));
    QList<PriceTrackDetailData> now = detail(std::nullopt);
    ASSERT_FALSE(now.isEmpty());
    EXPECT_EQ(now.first().goodsId, target.goodsId) << "the change is the newest";
    EXPECT_EQ(now.first().tpId, target.tpId);
    EXPECT_EQ(now.first().levelId, target.levelId);
    ASSERT_FALSE(now.first().detail.isEmpty());
    EXPECT_EQ(now.first().detail.first().price, 12.5);
    EXPECT_EQ(now.first().detail.first().finalPrice, 11.25);
    // An equal count shows that the save replaced the old price and did not add a second record
    // beside it.
    EXPECT_EQ(now.size(), all.size());

    // A delete names one unit of the goods as well as the level and partner. Other units of the
    // record may therefore remain, and the loop below looks for the level and the unit together.
    const std::optional<qint64> spec = lines.first().specId;
    EXPECT_TRUE(QCoro::waitFor(PriceTrackModel::deleteTrackPrice(target.goodsId, target.levelId, spec, target.tpId)));
    now = detail(target.goodsId, tp);
    for (const PriceTrackDetailData &r : now)
        for (const PriceTrackDetailDataDetail &l : r.detail)
            EXPECT_FALSE(r.levelId == target.levelId && l.specId == spec) << "the deleted price is gone";
    EXPECT_FALSE(QCoro::waitFor(PriceTrackModel::deleteTrackPrice(target.goodsId, target.levelId, spec, target.tpId)));

    // The customer with two sales of the same goods lists both bills.
    std::optional<PriceTrackDetailData> twice;
    // This goes through the list loaded before the save and the delete, and asks for the bills
    // behind each customer record. If several customers have two or more bills, the last one found
    // is used.
    for (const PriceTrackDetailData &r : all)
        if (r.tpType == 1 && QCoro::waitFor(PriceTrackModel::trackBillList(0, r.goodsId, 0, r.tpId)).size() >= 2)
            twice = r;
    ASSERT_TRUE(twice.has_value());
    // Both members are passed on as the numbers 1 and 0: asc gives the direction, byPrice chooses
    // the price over the date.
    struct Sort
    {
        qint64 asc, byPrice;
    };
    // The four pairs cover both directions of both orders; {0, 1}, for example, asks for the
    // highest price first.
    for (const Sort s : {Sort{1, 0}, Sort{0, 0}, Sort{1, 1}, Sort{0, 1}}) {
        SCOPED_TRACE(std::to_string(s.asc) + " " + std::to_string(s.byPrice));
        const QList<PriceTrackBillData> bills =
            QCoro::waitFor(PriceTrackModel::trackBillList(s.asc, twice->goodsId, s.byPrice, twice->tpId));
        ASSERT_GE(bills.size(), 2);
        for (const PriceTrackBillData &b : bills) {
            EXPECT_EQ(b.typeId.get(), 4);
            EXPECT_FALSE(b.specPrice.get().isEmpty());
        }
        // Neighbouring bills are compared, and equal keys pass in either direction, so two sales
        // at the same price do not break the order.
        for (int i = 1; i < bills.size(); ++i) {
            const auto key = [&](const PriceTrackBillData &b) {
                return s.byPrice ? QString::number(b.price.get(), 'f', 4) : b.accountTime.get();
            };
            if (s.asc)
                EXPECT_LE(key(bills[i - 1]), key(bills[i]));
            else
                EXPECT_GE(key(bills[i - 1]), key(bills[i]));
        }
    }
}
