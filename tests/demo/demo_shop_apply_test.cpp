// The demo service's shop visitors: their applications listed by state, admitted, bound and
// refused through the real client over HTTP to the service on 127.0.0.1.

#include "demo_partner_fixture.h"
#include "demo/demo_parties.h"
#include "entity/base/customer_apply_entity.h"
#include "model/cust_info_model.h"
#include "model/tp_model.h"
#include "network/api_request.h"

#include <gtest/gtest.h>

namespace {

const QString kToken = QStringLiteral("apply-test-token");

// Adds two views of the same data to the partner fixture: the applications as the client reads
// them over HTTP, and the customers counted straight from the database. Comparing the two shows
// whether a request really registered somebody.
class DemoShopApplyTest : public DemoPartnerFixture
{
protected:
    DemoShopApplyTest() : DemoPartnerFixture(kToken) {}

    // Asks for page 1 with a page size of 20 and no page after it, so the helpers built on this
    // see one page per state. A failed answer marks the test as failed without ending it.
    QList<CustomerApplyData> listed(qint64 reply)
    {
        const auto answer = QCoro::waitFor(apiRequest<CustomerApplyEntity>(
            Method::GET, QStringLiteral("mina/apply/list"), Json{{"page", 1}, {"page_size", 20}, {"reply", reply}}));
        EXPECT_TRUE(answer.ok);
        return dataList(answer);
    }

    // An unset nickname becomes an empty text, so the "" expected among the rows of state 1 stands
    // for either.
    static QStringList nicks(const QList<CustomerApplyData> &rows)
    {
        QStringList out;
        for (const CustomerApplyData &r : rows)
            out << r.nickName.value_or(QString());
        return out;
    }

    // The list request takes one state at a time, so the states 1, 2 and 3 are asked in turn and
    // the first match is returned. An application in none of them gives nullopt.
    std::optional<CustomerApplyData> byOpenId(const QString &openId)
    {
        for (const qint64 reply : {1, 2, 3})
            for (const CustomerApplyData &a : listed(reply))
                if (a.openId == openId)
                    return a;
        return std::nullopt;
    }

    // Hands the outcome back unjudged, so that accepted and refused requests can share it.
    Outcome put(const char *path, Json body) { return call(Method::PUT, QString::fromLatin1(path), {}, std::move(body)); }

    qint64 customers() { return qint64(DemoParties::partnersOf(*db, DemoParties::kCustomerSide).size()); }
};

// The seeded applications by state, the latest first; the search finds the customer that already
// has a phone, and nothing for a phone no customer has.
TEST_F(DemoShopApplyTest, ApplicationsAreListedByStateAndThePhoneSearchFindsCustomers)
{
    EXPECT_EQ(nicks(listed(1)), (QStringList{"路人", "阿花", "", "小林"}));
    EXPECT_EQ(nicks(listed(3)), QStringList{"老周"});
    const QList<CustomerApplyData> admitted = listed(2);
    // Ends the test on a wrong count, because first() below needs a row.
    ASSERT_EQ(admitted.size(), 1);
    EXPECT_EQ(admitted.first().tpId, 14);
    EXPECT_EQ(admitted.first().tpName, QStringLiteral("陈静"));
    // One left no phone at all, one an empty phone.
    EXPECT_FALSE(listed(1).first().tel.has_value());
    // An optional equals a text only when it holds one, so this row must have a phone that is
    // present and empty, while the row before must have none.
    EXPECT_EQ(listed(1).at(1).tel, QString());

    const std::optional<Json> found = QCoro::waitFor(TpModel::searchBindTp(QStringLiteral("13912345601")));
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)["id"], 10);
    EXPECT_EQ((*found)["name"], "张伟");
    const std::optional<Json> none = QCoro::waitFor(TpModel::searchBindTp(QStringLiteral("13700000001")));
    // Accepts both forms of a miss: no record at all, or a record without an id.
    EXPECT_TRUE(!none || !none->contains("id"));
}

// Admitting registers a customer of the level sent, which the application then names; refusing
// (also a refused one again) keeps it unregistered; binding names the existing customer. Bad
// requests are refused and change nothing.
TEST_F(DemoShopApplyTest, AdmitRefuseAndBindChangeTheApplications)
{
    const qint64 before = customers();
    ASSERT_TRUE(put("mina/apply/reply", Json{{"open_id", "wx-open-1"}, {"reply", 2}, {"level_id", 2}}).success);
    EXPECT_EQ(customers(), before + 1);
    const std::optional<CustomerApplyData> admitted = byOpenId(QStringLiteral("wx-open-1"));
    // The id is dereferenced to load the customer, so both the application and its id must be
    // there first.
    ASSERT_TRUE(admitted && admitted->tpId);
    EXPECT_EQ(admitted->reply, 2);
    const std::optional<CustomerData> customer = QCoro::waitFor(CustInfoModel::loadCustomerInfo(*admitted->tpId));
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->name, QStringLiteral("小林"));
    EXPECT_EQ(customer->tel, QStringLiteral("13700000001"));
    EXPECT_EQ(customer->levelId, 2);

    // The visitor wx-open-5 comes twice on purpose: the second pass refuses an application that is
    // already refused.
    for (const char *openId : {"wx-open-5", "wx-open-5", "wx-open-3"}) {
        SCOPED_TRACE(openId);
        ASSERT_TRUE(put("mina/apply/reply", Json{{"open_id", openId}, {"reply", 3}, {"level_id", 1}}).success);
        const std::optional<CustomerApplyData> refused = byOpenId(QString::fromLatin1(openId));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->reply, 3);
        // An absent partner id and 0 are taken alike as not registered.
        EXPECT_EQ(refused->tpId.value_or(0), 0);
    }
    EXPECT_EQ(customers(), before + 1);

    ASSERT_TRUE(put("mina/apply/bind", Json{{"open_id", "wx-open-2"}, {"tp_id", 10}}).success);
    const std::optional<CustomerApplyData> bound = byOpenId(QStringLiteral("wx-open-2"));
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->reply, 2);
    // Customer 10 is the one the phone search finds in the test above; the unchanged count below
    // shows that binding registers nobody new.
    EXPECT_EQ(bound->tpId, 10);
    EXPECT_EQ(bound->tpName, QStringLiteral("张伟"));
    EXPECT_EQ(customers(), before + 1);

    struct Bad
    {
        const char *name;
        const char *path;
        Json body;
    };
    const QList<Bad> bad = {
        {"unknown visitor", "mina/apply/reply", Json{{"open_id", "nobody"}, {"reply", 2}}},
        {"no visitor", "mina/apply/reply", Json{{"reply", 2}}},
        {"state 1", "mina/apply/reply", Json{{"open_id", "wx-open-4"}, {"reply", 1}}},
        {"registered already", "mina/apply/reply", Json{{"open_id", "wx-open-6"}, {"reply", 3}}},
        {"bound to a supplier", "mina/apply/bind", Json{{"open_id", "wx-open-4"}, {"tp_id", 21}}},
        {"bound to nobody", "mina/apply/bind", Json{{"open_id", "wx-open-4"}, {"tp_id", 999}}},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        const Outcome o = put(b.path, b.body);
        EXPECT_TRUE(o.failed);
        // An absent code counts as 0 and fails this check, so a refusal has to carry a negative
        // code.
        EXPECT_LT(o.code.value_or(0), 0);
    }
    EXPECT_EQ(customers(), before + 1);
    // Three of the bad requests name wx-open-4, one reply and two bindings, so its state tells
    // whether one of them got through.
    EXPECT_EQ(byOpenId(QStringLiteral("wx-open-4"))->reply, 1);
}

} // namespace
