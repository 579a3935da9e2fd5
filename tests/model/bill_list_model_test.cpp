#include "model_fixture.h"

#include "model/bill_list_model.h"

namespace {

class BillListModelTest : public ModelFixture
{
};

struct DeleteCase
{
    const char *name;
    bool right;
    Json answer;
    bool deleted;
    bool sent;
    QStringList toasts;
};

TEST_F(BillListModelTest, DeleteBillNeedsTheRightAndTellsTheOutcome)
{
    const DeleteCase cases[] = {
        {"WithoutTheRight", false, ok(), false, false, {QStringLiteral("你没有权限删除单据")}},
        {"Deleted", true, ok(), true, true, {QStringLiteral("单据删除成功！")}},
        {"Refused",
         true,
         Json{{"retCode", -1}, {"msg", "单据已被引用"}},
         false,
         true,
         {QStringLiteral("单据已被引用")}},
    };
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        seam->toasts.clear();
        Firm::data.deleteBill = c.right;
        server.onJson("DELETE", "bill/info", c.answer);

        EXPECT_EQ(QCoro::waitFor(BillListModel::deleteBill(700)), c.deleted);
        const auto sent = server.requestsTo("bill/info");
        ASSERT_EQ(sent.size(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(sent[0].method, QStringLiteral("DELETE"));
            EXPECT_EQ(sent[0].bodyJson(), (Json{{"id", 700}}));
        }
        EXPECT_EQ(toastTexts(), c.toasts);
    }
}

} // namespace
