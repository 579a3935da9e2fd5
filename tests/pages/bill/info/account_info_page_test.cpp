/*
 * Drives the account page on the phone page stack: a bill type and lines are put into bm, the page
 * is opened, its fields are read or typed into, and it is left by going back or by its confirm
 * button. The outcome arrives asynchronously through the continuation attached in open(), which
 * fills result and then raises closed, so a test waits for closed before it reads result. The type
 * and the lines have to be in bm before open(), because the prefilled texts depend on both. A test
 * that opens the page more than once resets closed and the lines itself.
 */
#include "pages/bill/info/account_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/bill/bill_subject.h"
#include "model/sent_request.h"
#include "support/test_paths.h"
#include "widgets/editor/text_editor.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// An empty total leaves the key out of the answer altogether, which is a different input from a
// balance of 0.
Json account(const char *code, const char *name, qint64 shopId, std::optional<double> total)
{
    Json a{{"code", code}, {"name", name}, {"sys", false}, {"shop_id", shopId}, {"shop_name", "x"}};
    if (total)
        a["total"] = *total;
    return a;
}

// The editor on the phone page stack over a home page, against stand-in accounts of three shops
// of which the first page of shops holds two.
class AccountInfoPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        server.onJson("GET", "base/subject/account",
                      ok(Json::array({account("1001", "现金", 1, 500.0), account("1002", "银行", 1, 0.0),
                                      account("1001", "现金", 2, std::nullopt), account("1003", "微信", 3, 70.0)})));
        server.onJson("GET", "base/shop/list",
                      ok(Json::array({Json{{"id", 1}, {"name", "总店"}}, Json{{"id", 2}, {"name", "分店"}}})));
    }

    // Pops everything above the root page while the test's members still exist, since the
    // continuation from open() writes to them. The loop also ends when back() refuses, so a page
    // that will not leave cannot hang the run.
    void TearDown() override
    {
        while (PageRoutes::inst().navigatorKey()->depth() > 1 && PageRoutes::inst().back())
            QApplication::processEvents();
        PhoneScreenFixture::TearDown();
    }

    void addLine(const char *code, qint64 shop, double money)
    {
        bm.account().findAddItem(QString::fromLatin1(code), 0, std::nullopt, shop, money);
    }

    // Opens the page; its result, once it closes, lands in result.
    AccountInfoPage *open()
    {
        Routes::inst().to<AccountInfoPage>({&bm}).then([this](const QVariant &v) {
            result = v;
            closed = true;
        });
        AccountInfoPage *page = nullptr;
        // The fields are waited for separately after loaded(). A timeout here only records a
        // failure and goes on, so the returned page can be null and callers assert it first.
        EXPECT_EVENTUALLY((page = qobject_cast<AccountInfoPage *>(phoneTop())) != nullptr && page->loaded());
        EXPECT_EVENTUALLY(page && !page->findChildren<TextEditor *>(QStringLiteral("accountInput")).isEmpty());
        return page;
    }

    static QStringList fieldTexts(AccountInfoPage *page)
    {
        QStringList out;
        for (auto *field : page->findChildren<TextEditor *>(QStringLiteral("accountInput")))
            if (field->isVisible())
                out << field->text();
        return out;
    }

    BM bm;
    QVariant result;
    bool closed = false;
};

TEST_F(AccountInfoPageTest, ExistingLinesPrefillTheFieldsByBillType)
{
    struct Case
    {
        qint64 type;
        double money;
        QString title;
        QString expected;
    };
    // Type 17 shows the new balance, so a line of 300 on the account holding 500 reads 800. Type
    // 18 shows the line's own amount, so -200 stays -200 although the same account has a balance.
    for (const Case &c : {Case{17, 300, QStringLiteral("调账处理"), roundToTotal(800.0)},
                          Case{18, -200, QStringLiteral("转账处理"), roundToTotal(-200.0)}}) {
        SCOPED_TRACE(c.type);
        bm.typeId = c.type;
        // bm is shared by both rounds; without this the line of 300 from the first would still be
        // there in the second.
        bm.account().itemList.clear();
        addLine("1001", 1, c.money);
        AccountInfoPage *page = open();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("accountPageTitle"))->text(), c.title);
        // Three accounts of the two loaded shops; the one of shop 3 stays hidden.
        EXPECT_EQ(fieldTexts(page), (QStringList{c.expected, QString(), QString()}));
        QStringList balances;
        // Labels are collected without a visibility check, so exactly one may exist. Account 1001
        // of shop 1 has 500; a balance of 0 and a missing total both give no label.
        for (auto *label : page->findChildren<QLabel *>(QStringLiteral("accountBalance")))
            balances << label->text();
        EXPECT_EQ(balances, QStringList{QStringLiteral("余额（") + roundToTotal(500.0) + QStringLiteral("）")});
        phoneTop()->grab().save(artefactPath(QStringLiteral("account_info_page_%1.png").arg(c.type)));
        ASSERT_TRUE(PageRoutes::inst().back());
        EXPECT_EVENTUALLY(closed);
        EXPECT_FALSE(result.isValid()) << "leaving by the back way gives no result";
        // Lowered again, or the next round's wait for closed would succeed before its page had
        // been left.
        closed = false;
    }
    const auto sent = server.requestsTo(QStringLiteral("base/subject/account"));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("par_code")), QStringLiteral("10"));
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("40"));
    const auto shops = server.requestsTo(QStringLiteral("base/shop/list"));
    ASSERT_FALSE(shops.isEmpty());
    EXPECT_EQ(shops[0].query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("40"));
}

TEST_F(AccountInfoPageTest, ConfirmReturnsEveryAccountWithWhatWasTyped)
{
    bm.typeId = 18;
    AccountInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    auto fields = page->findChildren<TextEditor *>(QStringLiteral("accountInput"));
    ASSERT_EQ(fields.size(), 3);
    click(fields[1]->field());
    typeText(fields[1]->field(), QStringLiteral("-12.5"));
    EXPECT_EQ(fields[1]->text(), QStringLiteral("-12.5"));
    click(page->findChild<QWidget *>(QStringLiteral("accountConfirm")));
    EXPECT_EVENTUALLY(closed);
    ASSERT_TRUE(result.canConvert<QList<SubjectAccountData>>());
    const auto accounts = result.value<QList<SubjectAccountData>>();
    ASSERT_EQ(accounts.size(), 4) << "the hidden account comes back too";
    QList<double> typed;
    for (const auto &a : accounts)
        typed << a.inputTotal;
    // The result keeps the order of the server's answer, so the second field maps to the second
    // entry. Untouched accounts report 0, and so does the hidden fourth one.
    EXPECT_EQ(typed, (QList<double>{0, -12.5, 0, 0}));
    EXPECT_TRUE(bm.account().itemList.isEmpty()) << "the page changes nothing in the bill";
}

} // namespace
