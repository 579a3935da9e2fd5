/*
 * Checks that the merchant's payment data reads as null until it is first sent, then comes back
 * with the firm and a state of 0 added, and that a refused send leaves it alone. The test sends
 * form() once, compares the kept record with it, then posts copies that each have one bad value
 * and compares the refusal text. The order matters, since the last check looks for the data of the
 * first send.
 */
#include "demo/demo_admin_fixture.h"

#include <gtest/gtest.h>

namespace {

// The merchant payment data path of the demo service through the real client, signed in to
// firm 1.
class DemoMallLicenseTest : public DemoAdminFixture
{
protected:
    std::optional<Json> send(Method method, std::optional<Json> body = std::nullopt)
    {
        return DemoAdminFixture::send(method, QStringLiteral("sys/firm/license"), std::move(body));
    }

    // A body that the service accepts. Pictures lie in the folder of firm 1, "license/1/";
    // other_image and branch_name show which texts may be empty.
    static Json form()
    {
        return Json{{"type", 1},
                    {"license_image", "license/1/a.jpg"},
                    {"other_image", ""},
                    {"card_image1", "license/1/b.png"},
                    {"card_image2", "license/1/c.png"},
                    {"bank_code", "6222"},
                    {"bank_name", "杭州银行"},
                    {"branch_name", ""},
                    {"link_name", "王五"},
                    {"link_tel", "13800000000"},
                    {"link_email", "w@example.com"},
                    {"service_number", "0571-1"},
                    {"simple_name", "小店"}};
    }
};

TEST_F(DemoMallLicenseTest, NothingUntilSentThenTheSentDataUnderReview)
{
    EXPECT_EQ(send(Method::GET), Json());

    ASSERT_TRUE(send(Method::POST, form())) << lastMessage.toStdString();
    Json expected = form();
    expected["firm_id"] = 1;
    expected["state"] = 0;
    const std::optional<Json> kept = send(Method::GET);
    ASSERT_TRUE(kept);
    // Equal sizes rule out extra keys, and the loop then names the key that differs.
    EXPECT_EQ(kept->size(), expected.size());
    for (const auto &[key, value] : expected.items())
        EXPECT_EQ((*kept)[key], value) << key;

    // A refused send keeps what was sent before.
    struct Case
    {
        const char *name;
        const char *key;
        Json value; // null: the key left out
        const char *refusal;
    };
    // Each row breaks one rule. An optional picture may be empty, but once given it must lie in
    // the firm's own folder, and a text of blanks counts as missing.
    const Case cases[] = {
        {"kind outside the two", "type", 2, "参数错误：type"},
        {"no licence", "license_image", "", "参数错误：license_image"},
        {"another firm's picture", "card_image1", "license/2/b.png", "参数错误：card_image1"},
        {"a picture outside the folder", "other_image", "mall/1/x.png", "参数错误：other_image"},
        {"blank account", "bank_code", "  ", "参数错误：bank_code"},
        {"missing e-mail", "link_email", nullptr, "参数错误：link_email"},
        {"number for a text", "simple_name", 5, "参数错误：simple_name"},
    };
    for (const Case &c : cases) {
        Json body = form();
        // Null only marks the key to leave out; in this table it never stands for a null that is
        // sent.
        if (c.value.is_null())
            body.erase(c.key);
        else
            body[c.key] = c.value;
        EXPECT_FALSE(send(Method::POST, body)) << c.name;
        EXPECT_EQ(lastMessage, QString::fromUtf8(c.refusal)) << c.name;
    }
    // Had the blank account been stored, this would read as two spaces.
    EXPECT_EQ(send(Method::GET)->value("bank_code", ""), "6222");
}

} // namespace
