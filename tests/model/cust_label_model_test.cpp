/*
 * Runs the label and address calls of the customer models against a scripted server and checks
 * both what they return and the exact requests they send. SetUp registers an accepting answer for
 * the routes in use; a test that needs a refusal registers another answer for the same route,
 * which takes the place of the first. The coroutines are run to their end with QCoro::waitFor, so
 * requests are logged in call order and sent() can be compared as one list. Messages to the user
 * are collected in ui->tips and ui->toasts.
 */
#include "model/cust_address_model.h"
#include "model/cust_label_model.h"
#include "partner_fixture.h"

#include <gtest/gtest.h>

namespace {

class CustLabelModelTest : public PartnerFixture
{
protected:
    void SetUp() override
    {
        PartnerFixture::SetUp();
        server.onJson("GET", "base/customer/label_group",
                      list(Json::array({Json{{"type_name", "等级"},
                                             {"label_list", Json::array({Json{{"id", 3}, {"name", "大客户"}}})}}})));
        server.onJson("POST", "base/customer/label", ok(Json{{"id", 12}}));
        server.onJson("POST", "base/customer/label_type", ok());
        server.onJson("DELETE", "base/customer/label", ok());
        server.onJson("GET", "base/customer/search_label", ok(Json{{"tp_name", "甲"}, {"type", 1}}));
        server.onJson("POST", "base/customer/address", ok(Json{{"address_id", 31}}));
        server.onJson("DELETE", "base/customer/address", ok());
        server.onJson(
            "GET", "base/cloud/address",
            ok(Json{{"address", "一路1号"}, {"names", Json::array({"张三"})}, {"tels", Json::array({"138"})}}));
    }
};

TEST_F(CustLabelModelTest, LabelAndAddressRequests)
{
    const auto groups = QCoro::waitFor(CustLabelModel::loadLabelGroupList());
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].labelList[0].name, QStringLiteral("大客户"));
    // Without an id the call creates a label and its body carries "id":null; the later call with
    // 12 renames, and its body carries "id":12.
    const auto posted = QCoro::waitFor(CustLabelModel::postLabel(QStringLiteral("新"), QStringLiteral("等级")));
    ASSERT_TRUE(posted && posted->data);
    EXPECT_EQ(posted->data->id.get(), 12);
    (void)QCoro::waitFor(CustLabelModel::postLabel(QStringLiteral("改"), QStringLiteral("等级"), 12));
    EXPECT_TRUE(QCoro::waitFor(CustLabelModel::updateTypeName(QStringLiteral("等级"), QStringLiteral("级别"))));
    EXPECT_TRUE(QCoro::waitFor(CustLabelModel::deleteLabel(12)));
    const auto who = QCoro::waitFor(CustLabelModel::searchCustLabel(3));
    ASSERT_TRUE(who);
    EXPECT_EQ((*who)["tp_name"], "甲");

    // No partner means no request: the address list comes back present but empty, and the request
    // list below has no entry for it.
    EXPECT_TRUE(QCoro::waitFor(CustAddressModel::loadAddressList(std::nullopt)).value().isEmpty());
    CustomerAddressData a;
    a.address = "一路1号";
    a.tpId = 7;
    a.linkman = "张三";
    EXPECT_EQ(QCoro::waitFor(CustAddressModel::postAddress(a)), 31);
    EXPECT_TRUE(QCoro::waitFor(CustAddressModel::delAddress(31)));
    const auto parsed = QCoro::waitFor(CustAddressModel::analysisAddress(QStringLiteral("张三 138 一路1号")));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->tels, QStringList{"138"});

    // The whole log is compared, so an extra, missing or reordered request fails too. Address
    // fields that were not set go out as null rather than being left out.
    EXPECT_EQ(sent(), (QStringList{
                          "GET base/customer/label_group",
                          R"(POST base/customer/label {"id":null,"name":"新","type_name":"等级"})",
                          R"(POST base/customer/label {"id":12,"name":"改","type_name":"等级"})",
                          R"(POST base/customer/label_type {"fore_name":"等级","new_name":"级别"})",
                          R"(DELETE base/customer/label {"id":12})",
                          "GET base/customer/search_label label_id=3",
                          R"(POST base/customer/address {"address":{"address":"一路1号","def_address":null,)"
                          R"("firm_id":null,"id":null,"linkman":"张三","shop_name":null,"tel":null,"tp_id":7}})",
                          R"(DELETE base/customer/address {"address_id":31})",
                          "GET base/cloud/address address=张三 138 一路1号",
                      }));
    EXPECT_TRUE(ui->tips.isEmpty());
}

TEST_F(CustLabelModelTest, RefusalsGiveTheEmptyResult)
{
    const Json refused{{"retCode", -1}, {"msg", "不行"}};
    server.onJson("POST", "base/customer/label_type", refused);
    server.onJson("DELETE", "base/customer/label", refused);
    // An accepted answer without data: the search gives nullopt, as a refusal would, but shows no
    // toast.
    server.onJson("GET", "base/customer/search_label", Json{{"retCode", 0}, {"msg", "ok"}});
    server.onJson("GET", "base/cloud/address", refused);
    EXPECT_FALSE(QCoro::waitFor(CustLabelModel::updateTypeName("a", "b")));
    EXPECT_FALSE(QCoro::waitFor(CustLabelModel::deleteLabel(1)));
    EXPECT_EQ(QCoro::waitFor(CustLabelModel::searchCustLabel(1)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(CustAddressModel::analysisAddress("x")), std::nullopt);
    // Four calls but three toasts: label type, label delete and address parser, in that order. The
    // label search adds none.
    ASSERT_EQ(ui->toasts.size(), 3);
    EXPECT_EQ(ui->toasts[1].durationMs, 8000);
    EXPECT_EQ(ui->toasts[2].message, QStringLiteral("不行"));
    EXPECT_EQ(ui->toasts[2].durationMs, 4000); // the parser's own toast

    // A name of 50 characters warns, and is sent all the same.
    (void)QCoro::waitFor(CustLabelModel::postLabel(QString(50, QLatin1Char('x')), QStringLiteral("等级")));
    EXPECT_EQ(ui->tips, QStringList{"标签文字长度不超过50个字符"});
    // requestsTo counts by path whatever the HTTP method, so DELETE and POST are counted together.
    EXPECT_EQ(server.requestsTo("base/customer/label").size(), 2); // the refused delete, then the post
}

TEST_F(CustLabelModelTest, ALabelTextOverFiftyCharactersIsNotSent)
{
    // The two sides of the limit: 50 characters warn and are sent, 51 warn and are held back.
    // Label and type name are measured alike.
    const QString fifty(50, QLatin1Char('x'));
    const QString fiftyOne(51, QLatin1Char('x'));
    struct Case
    {
        const char *name;
        QString label, type;
        bool sent;
    };
    const Case cases[] = {
        {"a name of 51", fiftyOne, QStringLiteral("等级"), false},
        {"a type name of 51", QStringLiteral("新"), fiftyOne, false},
        {"both of 50", fifty, fifty, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Tips pile up across calls. Cleared here, the exact comparison below also proves that two
        // texts of 50 give one tip, not two.
        ui->tips.clear();
        // The request log runs on through the loop, so a case is judged by the growth of the
        // count.
        const auto before = server.requestsTo("base/customer/label").size();
        const auto posted = QCoro::waitFor(CustLabelModel::postLabel(c.label, c.type));
        EXPECT_EQ(ui->tips, QStringList{"标签文字长度不超过50个字符"});
        EXPECT_EQ(server.requestsTo("base/customer/label").size(), before + (c.sent ? 1 : 0));
        EXPECT_EQ(posted.has_value(), c.sent);
    }
}

} // namespace
