// The demo service's batch edits of customers and suppliers, through the real client.
#include "demo_accounts_fixture.h"

#include "model/cust_info_model.h"
#include "network/api_request.h"
#include "util/qstring_print.h"

namespace {

class DemoPartnerBatchTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }

    static ApiAnswer<Json> post(const char *path, Json body)
    {
        return QCoro::waitFor(apiRequest<Json>(Method::POST, QString::fromLatin1(path), Json::object(), std::move(body),
                                               {.failure = FailureShown::ByCaller}));
    }

    static CustomerData customer(qint64 id)
    {
        return QCoro::waitFor(CustInfoModel::loadCustomerInfo(id)).value_or(CustomerData{});
    }

    Json kept(qint64 id) { return db().record(QStringLiteral("tp"), id).value_or(Json::object()); }
};

} // namespace

// The customers named change in the fields the body carries and keep the others; a customer not
// named does not change. The body is the customer page's, texts and all.
TEST_F(DemoPartnerBatchTest, CustomersNamedTakeTheFieldsSentAndKeepTheRest)
{
    const CustomerData untouched = customer(4);
    const auto changed = post("base/customer/batch_edit",
                              Json{{"edit_all", false}, {"id_list", {2, 3}}, {"discount", "0.85"},
                                   {"comment", "老客户"}, {"birthday", "05-17"}, {"level_id", 3}, {"owner_id", 2},
                                   {"status", 0}, {"label_list", {8, 5}}, {"settle_days", "15"}});
    ASSERT_TRUE(changed.ok && changed.code == 0) << changed.msg.value_or(QString()).toStdString();
    for (qint64 id : {2, 3}) {
        const CustomerData c = customer(id);
        EXPECT_EQ(c.discount, 0.85) << id;
        EXPECT_EQ(c.comment, QStringLiteral("老客户"));
        EXPECT_EQ(c.birthday, QStringLiteral("05-17"));
        EXPECT_EQ(c.levelId, 3);
        EXPECT_EQ(c.ownerName, QStringLiteral("店员小王"));
        EXPECT_EQ(c.status, 0);
        EXPECT_EQ(c.labels, QStringLiteral("现结,华南"));
        EXPECT_EQ(c.settleDays, 15);
    }
    EXPECT_EQ(customer(4).toJson(), untouched.toJson());

    // The page saved untouched changes the settle days alone.
    const QString name = customer(2).name;
    ASSERT_TRUE(post("base/customer/batch_edit", Json{{"edit_all", false}, {"id_list", {2}}, {"settle_days", "30"}}).ok);
    const CustomerData again = customer(2);
    EXPECT_EQ(again.settleDays, 30);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.labels, QStringLiteral("现结,华南"));
    EXPECT_EQ(again.name, name);
}

// The suppliers named take the comment, labels and status sent; a batch without them keeps them.
TEST_F(DemoPartnerBatchTest, SuppliersNamedTakeCommentLabelsAndStatus)
{
    ASSERT_TRUE(post("base/supplier/batch_edit", Json{{"edit_all", false}, {"id_list", {21, 22}}, {"comment", "月结"},
                                                      {"label_list", {7}}, {"status", 0}})
                    .ok);
    for (qint64 id : {21, 22}) {
        const Json s = kept(id);
        EXPECT_EQ(s.value("comment", std::string()), "月结") << id;
        EXPECT_EQ(s["label_ids"], Json::array({7}));
        EXPECT_EQ(s.value("status", -1), 0);
    }
    ASSERT_TRUE(post("base/supplier/batch_edit", Json{{"edit_all", false}, {"id_list", {21}}, {"status", 1}}).ok);
    EXPECT_EQ(kept(21).value("status", -1), 1);
    EXPECT_EQ(kept(21)["label_ids"], Json::array({7}));
    EXPECT_EQ(kept(21).value("comment", std::string()), "月结");

    // With "edit_all" every supplier changes, and no customer.
    ASSERT_TRUE(post("base/supplier/batch_edit", Json{{"edit_all", true}, {"id_list", Json::array()}, {"status", 0}}).ok);
    qint64 suppliers = 0;
    for (const Json &tp : db().records(QStringLiteral("tp"))) {
        if (tp.value("type", -1) == 0) {
            ++suppliers;
            EXPECT_EQ(tp.value("status", -1), 0) << tp.dump();
        }
    }
    EXPECT_GT(suppliers, 2);
    EXPECT_EQ(kept(2).value("status", -1), 1);
}

// A batch that names a partner of the other kind, an unknown one, an unknown level, employee or
// label, or a bad member is refused whole: nothing changes.
TEST_F(DemoPartnerBatchTest, ARefusedBatchChangesNothing)
{
    const struct
    {
        const char *path;
        Json body;
    } cases[] = {
        {"base/customer/batch_edit", Json{{"edit_all", false}, {"id_list", {2, 21}}, {"comment", "x"}}},
        {"base/customer/batch_edit", Json{{"edit_all", false}, {"id_list", {2, 9999}}, {"comment", "x"}}},
        {"base/customer/batch_edit", Json{{"edit_all", false}, {"id_list", Json::array()}, {"comment", "x"}}},
        {"base/customer/batch_edit", Json{{"edit_all", false}, {"id_list", {2, 3}}, {"level_id", 99}}},
        {"base/customer/batch_edit", Json{{"edit_all", false}, {"id_list", {2, 3}}, {"owner_id", 99}}},
        {"base/customer/batch_edit", Json{{"edit_all", false}, {"id_list", {2, 3}}, {"label_list", {1, 99}}}},
        {"base/customer/batch_edit", Json{{"edit_all", false}, {"id_list", {2}}, {"settle_days", "十天"}}},
        {"base/customer/batch_edit", Json{{"edit_all", false}, {"id_list", {2}}, {"discount", "八五折"}}},
        {"base/supplier/batch_edit", Json{{"edit_all", false}, {"id_list", {21, 2}}, {"status", 0}}},
        {"base/supplier/batch_edit", Json{{"edit_all", false}, {"id_list", {21}}, {"label_list", {99}}}},
    };
    const QString before = dumpTables(db());
    for (const auto &c : cases) {
        const auto answer = post(c.path, c.body);
        EXPECT_FALSE(answer.ok) << c.body.dump();
        EXPECT_FALSE(answer.msg.value_or(QString()).isEmpty()) << c.body.dump();
    }
    EXPECT_EQ(dumpTables(db()), before);
}
