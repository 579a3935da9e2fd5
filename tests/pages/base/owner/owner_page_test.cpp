#include "pages/base/owner/owner_page.h"

#include "pages/base/owner/owner_screen_fixture.h"
#include "util/qstring_print.h"
#include "widgets/editor/text_editor.h"
#include "widgets/switch/f_switch.h"

#include <QLabel>

// The salesman page over a desktop window: the firm's default staff member belongs to
// institution 7; the stand-in keeps a saved salesman as id 9.
class OwnerPageTest : public OwnerScreenFixture
{
protected:
    void SetUp() override
    {
        OwnerScreenFixture::SetUp();
        m_saved = Firm::defaultOwner;
        OwnerData owner;
        owner.id = 1;
        owner.shopId = 7;
        Firm::defaultOwner = owner;
        server.on("POST", "base/owner/list", [](const StandinServer::Request &r) {
            Json saved = r.bodyJson();
            if (saved["id"].is_null())
                saved["id"] = 9;
            return StandinServer::Reply::json(ok(Json::array({saved})));
        });
    }

    void TearDown() override
    {
        OwnerScreenFixture::TearDown();
        Firm::defaultOwner = m_saved;
    }

    OwnerPage *openPage(std::optional<OwnerData> owner)
    {
        return open<OwnerPage>({owner}, [](OwnerPage *p) { return p->nameField() && p->statusSwitch(); });
    }

    void save() { QTest::keyClick(top(), Qt::Key_S, Qt::AltModifier); }

    std::optional<OwnerData> m_saved;
};

// What the page opens with: a record's name, phone and status 1 as enabled, anything else as
// disabled; without a record empty and enabled.
TEST_F(OwnerPageTest, OpensWithTheRecordOrEmptyAndEnabled)
{
    struct Case
    {
        const char *label;
        std::optional<qint64> status;
        bool withRecord;
        bool enabled;
    };
    const Case cases[] = {{"new", std::nullopt, false, true},
                          {"status 1", 1, true, true},
                          {"status 0", 0, true, false},
                          {"no status", std::nullopt, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<OwnerData> owner;
        if (c.withRecord) {
            owner = OwnerData();
            owner->id = 5;
            owner->name = QStringLiteral("老王");
            owner->status = c.status;
        }
        OwnerPage *page = openPage(owner);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->nameField()->text(), c.withRecord ? QStringLiteral("老王") : QString());
        EXPECT_EQ(page->telField()->text(), QString());
        EXPECT_EQ(page->statusSwitch()->value(), c.enabled);
        EXPECT_EQ(page->statusText()->text(), c.enabled ? QStringLiteral("启用") : QStringLiteral("停用"));
        QTest::keyClick(top(), Qt::Key_Escape);
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_FALSE(outcome->result.isValid());
    }
}

// An empty name stays with a toast and sends nothing; a name of spaces goes as typed, with the
// phone, the default staff member's institution and the switch as 0 or 1; the page closes with
// the saved record. A changed salesman keeps his id and his own institution.
TEST_F(OwnerPageTest, ANewSalesmanJoinsTheDefaultInstitutionAStoredOneKeepsHisOwn)
{
    OwnerPage *page = openPage(std::nullopt);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->nameField()->field()->hasFocus());
    shot(QStringLiteral("erp-owner-page"));
    save();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("业务员名称不能为空!")));
    QTest::qWait(50);
    EXPECT_TRUE(sent("POST", "base/owner/list").isEmpty());
    EXPECT_FALSE(outcome->closed);

    typeText(page->nameField()->field(), QStringLiteral("  "));
    page->telField()->field()->setFocus();
    typeText(page->telField()->field(), QStringLiteral("139"));
    click(page->statusSwitch());
    EXPECT_EVENTUALLY(page->statusText()->text() == QStringLiteral("停用"));
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(sent("POST", "base/owner/list").size(), 1);
    EXPECT_EQ(BillFixture::text(sent("POST", "base/owner/list").first().bodyJson()),
              QStringLiteral(R"({"id":null,"name":"  ","tel":"139","shop_id":7,"status":0})"));
    ASSERT_TRUE(outcome->result.canConvert<OwnerData>());
    EXPECT_EQ(outcome->result.value<OwnerData>().id, 9);

    OwnerData owner;
    owner.id = 5;
    owner.name = QStringLiteral("老王");
    owner.tel = QStringLiteral("021");
    owner.status = 0;
    owner.shopId = 3;
    page = openPage(owner);
    ASSERT_NE(page, nullptr);
    click(page->statusSwitch());
    EXPECT_EVENTUALLY(page->statusText()->text() == QStringLiteral("启用"));
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(BillFixture::text(sent("POST", "base/owner/list").last().bodyJson()),
              QStringLiteral(R"({"id":5,"name":"老王","tel":"021","shop_id":3,"status":1})"));
    EXPECT_EQ(outcome->result.value<OwnerData>().id, 5);
}

// A refused save shows the server's message and keeps the page open with what was typed.
TEST_F(OwnerPageTest, ARefusedSaveKeepsThePage)
{
    server.onJson("POST", "base/owner/list", Json{{"retCode", -1}, {"msg", "业务员名称重复"}});
    OwnerPage *page = openPage(std::nullopt);
    ASSERT_NE(page, nullptr);
    typeText(page->nameField()->field(), QStringLiteral("abc"));
    save();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("业务员名称重复")));
    QTest::qWait(50);
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("abc"));
    save();
    EXPECT_EVENTUALLY(toastTexts().count(QStringLiteral("业务员名称重复")) == 2);
    EXPECT_EQ(sent("POST", "base/owner/list").size(), 2);
    EXPECT_FALSE(outcome->closed);
}
