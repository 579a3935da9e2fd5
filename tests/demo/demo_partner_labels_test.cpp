// Who uses a label, the address recogniser and the customers' points, through the real client's
// models and HTTP stack against the demo service.
#include "demo_accounts_fixture.h"

#include "demo/demo_bills.h"
#include "model/cust_address_model.h"
#include "model/cust_label_model.h"
#include "model/mall_model.h"
#include "network/api_request.h"

#include <cmath>

namespace {

class DemoPartnerLabelsTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }

    // The whole-number amounts of a customer's bills of one type, oldest first.
    QList<qint64> amounts(qint64 tpId, qint64 typeId)
    {
        QList<qint64> out;
        for (const DemoBills::Saved &b : DemoBills::savedBills(*m_db))
            if (b.tpId == tpId && b.typeId == typeId)
                out << qint64(std::floor(std::abs(b.finalTotal)));
        return out;
    }
};

} // namespace

// A label names the first partner carrying it and its kind; an unused one gives no data; an
// unknown one is refused.
TEST_F(DemoPartnerLabelsTest, ALabelNamesThePartnerUsingIt)
{
    const std::optional<Json> customer = QCoro::waitFor(CustLabelModel::searchCustLabel(3));
    ASSERT_TRUE(customer);
    EXPECT_EQ((*customer)["tp_name"], Json("上海华联超市"));
    EXPECT_EQ((*customer)["type"], Json(1));
    // A label nobody carries gives no data.
    const auto added = QCoro::waitFor(CustLabelModel::postLabel(QStringLiteral("西南"), QStringLiteral("区域")));
    ASSERT_TRUE(added && added->data);
    EXPECT_FALSE(QCoro::waitFor(CustLabelModel::searchCustLabel(added->data->id.get())));

    // A supplier carrying a label of its own is named with type 0.
    const auto own = QCoro::waitFor(CustLabelModel::postLabel(QStringLiteral("厂家"), QStringLiteral("供货类型")));
    ASSERT_TRUE(own && own->data);
    Json tp = *m_db->record(QStringLiteral("tp"), 22);
    tp["label_ids"] = Json::array({own->data->id.get()});
    m_db->putRecord(QStringLiteral("tp"), tp, "name", "tel", "type");
    const std::optional<Json> supplier = QCoro::waitFor(CustLabelModel::searchCustLabel(own->data->id.get()));
    ASSERT_TRUE(supplier);
    EXPECT_EQ((*supplier)["tp_name"], Json("广州白云服装厂"));
    EXPECT_EQ((*supplier)["type"], Json(0));

    const auto unknown = QCoro::waitFor(
        apiRequest<Json>(Method::GET, QStringLiteral("base/customer/search_label"), Json{{"label_id", 999}}));
    EXPECT_FALSE(unknown.ok);
}

// The recogniser finds phone numbers anywhere, short words as names and keeps the rest as the
// address; an empty text is refused.
TEST_F(DemoPartnerLabelsTest, AddressTextsAreSplitIntoNamesPhonesAndAddress)
{
    struct Case
    {
        const char *name;
        const char *text;
        QStringList names, tels;
        const char *address;
    };
    const Case cases[] = {
        {"plain",
         "张三 13800001111 上海市黄浦区南京东路 318 号",
         {"张三"},
         {"13800001111"},
         "上海市黄浦区南京东路 318 号"},
        {"fields",
         "收货人：李四，电话：021-63581234，地址：杭州市西湖区文三路90号",
         {"李四"},
         {"021-63581234"},
         "杭州市西湖区文三路90号"},
        {"two people",
         "王丽、陈静 13912345601 13912345605\n南京市鼓楼区湖南路16号",
         {"王丽", "陈静"},
         {"13912345601", "13912345605"},
         "南京市鼓楼区湖南路16号"},
        {"address only", "深圳市福田区华强北路1002号", {}, {}, "深圳市福田区华强北路1002号"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AnalysisAddressData> found =
            QCoro::waitFor(CustAddressModel::analysisAddress(QString::fromUtf8(c.text)));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->names.value_or(QStringList()), c.names);
        EXPECT_EQ(found->tels.value_or(QStringList()), c.tels);
        EXPECT_EQ(found->address.value_or(QString()), QString::fromUtf8(c.address));
    }
    EXPECT_FALSE(QCoro::waitFor(CustAddressModel::analysisAddress(QStringLiteral("  "))));
}

// Each sales bill grants its amount in points, newest first; returns take points back from the
// oldest grant; a customer without sales has none; a supplier is refused.
TEST_F(DemoPartnerLabelsTest, PointsFollowSalesAndReturns)
{
    const QList<qint64> sales = amounts(1, 4);
    ASSERT_EQ(sales.size(), 2);
    const QList<PointsListData> walkIn = QCoro::waitFor(MallModel::getPointsList(1, 20, 1));
    ASSERT_EQ(walkIn.size(), 2);
    EXPECT_EQ(walkIn[0].createPoints.get(), sales[1]);
    EXPECT_EQ(walkIn[1].createPoints.get(), sales[0]);
    for (const PointsListData &p : walkIn) {
        EXPECT_EQ(p.points.get(), p.createPoints.get()) << "no returns: nothing used";
        EXPECT_EQ(p.typeId.get(), 4);
        EXPECT_FALSE(p.billCode.get().isEmpty());
    }
    EXPECT_EQ(QCoro::waitFor(MallModel::getPointsList(2, 1, 1)).size(), 1) << "pages of one";

    const QList<qint64> returned = amounts(2, 5);
    ASSERT_EQ(returned.size(), 1);
    ASSERT_GT(returned[0], 0);
    const QList<PointsListData> chain = QCoro::waitFor(MallModel::getPointsList(1, 20, 2));
    ASSERT_EQ(chain.size(), 1);
    EXPECT_EQ(chain[0].createPoints.get(), amounts(2, 4).value(0));
    EXPECT_EQ(chain[0].createPoints.get() - chain[0].points.get(), returned[0]);

    EXPECT_TRUE(QCoro::waitFor(MallModel::getPointsList(1, 20, 10)).isEmpty());
    const auto supplier = QCoro::waitFor(apiRequest<Json>(Method::GET, QStringLiteral("mall/points/list"),
                                                          Json{{"page", 1}, {"page_size", 20}, {"tp_id", 21}}));
    EXPECT_FALSE(supplier.ok);
}
