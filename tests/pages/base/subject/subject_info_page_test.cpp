#include "pages/base/subject/subject_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/bill/bill_subject.h"
#include "model/firm.h"
#include "sys_routes.h"
#include "util/qstring_print.h"
#include "widgets/editor/text_editor.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

// The account-subject editor floating over a desktop window, against the stand-in.
class SubjectInfoPageTest : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        std::shared_ptr<SubjectItem> line;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        m_modules = Firm::moduleList;
        server.onJson("GET", "base/subject/shop_init_acnt", ok(Json::array()));
    }

    void TearDown() override
    {
        if (outcome && !outcome->closed)
            Routes::inst().back();
        if (outcome)
            EXPECT_EVENTUALLY(outcome->closed);
        Firm::moduleList = m_modules;
        BillScreenFixture::TearDown();
    }

    // Opens the editor through its opener; the outcome is shared with the awaiting coroutine.
    SubjectInfoPage *open(const QString &parCode)
    {
        outcome = std::make_shared<Outcome>();
        run(parCode, outcome);
        SubjectInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<SubjectInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        if (page)
            EXPECT_EVENTUALLY(page->nameField() != nullptr);
        return page;
    }

    static QCoro::Task<void> run(QString parCode, std::shared_ptr<Outcome> out)
    {
        out->line = co_await SubjectInfoPage::create(std::move(parCode), 500);
        out->closed = true;
    }

    static void type(SubjectInfoPage *page, const QString &text)
    {
        QWidget *field = page->nameField()->field();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
    }

    static void altS() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }

    bool closed() const
    {
        QApplication::processEvents();
        return outcome->closed;
    }

    static constexpr qint64 kModuleId = 607;
    std::shared_ptr<Outcome> outcome;

private:
    ModuleMap m_modules;
};

// An empty name is refused with the kind of subject the parent code holds, and nothing is sent; a
// saved name (sent as typed, blanks and all) closes the editor with the new money line. A new
// subject goes with order 0 and, for a settlement account, the institutions' openings.
TEST_F(SubjectInfoPageTest, ASavedNameAnswersTheLine)
{
    struct Case
    {
        const char *parCode;
        const char *message;
        const char *code;
        const char *body;
    };
    const std::vector<Case> cases{
        {"10", "必须输入结算账户名称!", "1009",
         R"({"par_code":"10","name":"微信 ","sort_id":0,"init_totals":[{"id":1,"total":0.0,"name":"总店"}]})"},
        {"6003", "必须输入收入名称!", "600309", R"({"par_code":"6003","name":"微信 ","sort_id":0,"init_totals":[]})"},
        {"6403", "必须输入费用名称!", "640309", R"({"par_code":"6403","name":"微信 ","sort_id":0,"init_totals":[]})"},
    };
    server.onJson("GET", "base/subject/shop_init_acnt",
                  ok(Json::array({Json{{"id", 1}, {"total", 0}, {"name", "总店"}}})));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parCode);
        server.onJson("POST", "base/subject/list", ok(Json{{"code", c.code}}));
        const int before = int(server.requestsTo("base/subject/list").size());
        ui->toasts.clear();
        SubjectInfoPage *page = open(QString::fromLatin1(c.parCode));
        ASSERT_NE(page, nullptr);
        if (QString::fromLatin1(c.parCode) == QLatin1String("10"))
            EXPECT_EVENTUALLY(page->openingsLoaded());
        type(page, QString());
        altS();
        EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
        EXPECT_EQ(toastTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(closed());
        if (QString::fromLatin1(c.parCode) == QLatin1String("10"))
            shot(QStringLiteral("subject_info_page"));

        type(page, QStringLiteral("微信 "));
        altS();
        EXPECT_EVENTUALLY(outcome->closed);
        ASSERT_EQ(int(server.requestsTo("base/subject/list").size()), before + 1);
        const Json body = server.requestsTo("base/subject/list").last().bodyJson();
        EXPECT_EQ(BillFixture::text(body), QString::fromUtf8(c.body));
        ASSERT_NE(outcome->line, nullptr);
        EXPECT_EQ(outcome->line->code, QString::fromLatin1(c.code));
        EXPECT_EQ(outcome->line->name, QStringLiteral("微信 "));
        EXPECT_EQ(outcome->line->money, 0);
        EXPECT_FALSE(outcome->line->isSelect);
    }
}

// A refused save keeps the editor open with the name typed; an accepted answer without the new
// code gives no line either.
TEST_F(SubjectInfoPageTest, AFailedSaveKeepsTheEditorAndTheName)
{
    struct Case
    {
        const char *name;
        Json answer;
    };
    const std::vector<Case> cases{
        {"refused", Json{{"retCode", -1}, {"msg", "名称重复"}}},
        {"no_code", ok(Json::object())},
    };
    SubjectInfoPage *page = open(QStringLiteral("10"));
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("现金"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = int(server.requestsTo("base/subject/list").size());
        server.onJson("POST", "base/subject/list", c.answer);
        altS();
        EXPECT_EVENTUALLY(int(server.requestsTo("base/subject/list").size()) == before + 1 && !page->saving());
        EXPECT_FALSE(closed());
        EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
        EXPECT_EQ(page->nameField()->text(), QStringLiteral("现金"));
    }
    EXPECT_EQ(toastTexts().value(0), QStringLiteral("名称重复"));
}

// Leaving the editor answers nothing and sends nothing; so does a refusal of the module right.
TEST_F(SubjectInfoPageTest, LeavingAnswersNothing)
{
    SubjectInfoPage *page = open(QStringLiteral("10"));
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("现金"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->line, nullptr);
    EXPECT_TRUE(server.requestsTo("base/subject/list").isEmpty());

    ModuleData module;
    module.id = kModuleId;
    module.name = QStringLiteral("科目");
    module.formNames = QStringLiteral("SubjectInfoPage");
    module.power = false;
    Firm::moduleList.insert(kModuleId, module);
    outcome = std::make_shared<Outcome>();
    run(QStringLiteral("10"), outcome);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->line, nullptr);
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), host);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("你没有权限进入此模块！")});
}

// Opened by name through the program's route table, the editor reads its parent code.
TEST_F(SubjectInfoPageTest, TheRouteTableOpensItWithItsParentCode)
{
    Routes::setRoutes(appRouteTable());
    QWidget *screen = Routes::inst().buildNamed(QStringLiteral("SubjectInfoPage"),
                                                QVariantMap{{QStringLiteral("parCode"), QStringLiteral("6003")}});
    const QPointer<SubjectInfoPage> page = qobject_cast<SubjectInfoPage *>(screen);
    ASSERT_NE(page, nullptr);
    (void)Routes::inst().to(page);
    EXPECT_EVENTUALLY(page->nameField() != nullptr);
    page->nameField()->field()->setFocus();
    altS();
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("必须输入收入名称!")});
    Routes::inst().back();
    QApplication::processEvents();
    Routes::routesList.clear();
}
