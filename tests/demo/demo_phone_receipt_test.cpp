// A saved receipt of the demo firm as the phone bill page loads it through the real client.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_bills.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"

namespace {

class DemoPhoneReceiptTest : public DemoAdminFixture
{
};

// A receipt that writes part of an open sale off comes back with its account line and the
// settled sale, whose written-off amount the money block shows; a sale has no write-off list.
TEST_F(DemoPhoneReceiptTest, SavedReceiptLoadsItsAccountsAndWriteOffs)
{
    std::optional<DemoBills::Saved> sale;
    for (const DemoBills::Saved &b : DemoBills::savedBills(*db))
        if (b.typeId == 4 && b.status > 0 && b.tpId > 0 && b.finalTotal > b.cashMoney + 5) {
            sale = b;
            break;
        }
    ASSERT_TRUE(sale.has_value()) << "the seed holds a placed sale with money owed";
    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    const Json receipt{{"type_id", 14},
                       {"status", 0},
                       {"tp_id", sale->tpId},
                       {"cash_money", 5},
                       {"final_total", 5},
                       {"subject", Json::array({Json{{"code", "1001"}, {"name", "现金"}, {"money", 5}}})},
                       {"write_off_list", Json::array({Json{{"id", sale->id}, {"money", 5}}})}};
    const qint64 receiptId = DemoBills::saveBill(*db, receipt, admin, true)["id"].get<qint64>();

    BM bm;
    ASSERT_TRUE(QCoro::waitFor(bm.loadBillInfo(receiptId, 14)));
    EXPECT_EQ(bm.typeId, 14);
    EXPECT_EQ(bm.customer.id, sale->tpId);
    ASSERT_EQ(bm.writeOffList.size(), 1);
    EXPECT_EQ(bm.writeOffList[0].writeBillId, sale->id);
    EXPECT_EQ(bm.writeOffList[0].typeId.optional(), 4);
    EXPECT_EQ(bm.writeOffList[0].code, sale->code);
    EXPECT_DOUBLE_EQ(bm.writeOffList[0].writeMoney, 5);

    BM saleBill;
    ASSERT_TRUE(QCoro::waitFor(saleBill.loadBillInfo(sale->id, 4)));
    EXPECT_TRUE(saleBill.writeOffList.isEmpty());
}

} // namespace
