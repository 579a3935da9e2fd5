/*
 * Checks the phone ledger of one finance subject against a canned server answer. The fixture swaps
 * the route factory of GoodsBillForm for one that records its arguments and builds nothing, so a
 * test can see which bill a tap would open. The answer has to be registered before the page opens;
 * after that the test reads the query sent, the amounts in the rows and the recorded arguments.
 */
#include "pages/report/finance_detail_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/sent_request.h"
#include "util/qstring_print.h"

#include <QLabel>

namespace {

// Without a billId the bill_id key is left out altogether rather than sent as null.
Json ledgerLine(std::optional<qint64> billId, qint64 type, const char *code, double total)
{
    Json j{{"bill_type_id", type}, {"bill_code", code},      {"bill_date", "2026-03-02 10:15:00"},
           {"total", total},      {"shop_name", "总店"},     {"subject_code", "1001"}};
    if (billId)
        j["bill_id"] = *billId;
    return j;
}

} // namespace

// The phone ledger of one subject against the stand-in, over a desktop window.
class FinanceDetailPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("销售"));
        Firm::billConfigList[4].typeName = QStringLiteral("销售单");
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [this](const BillFormArgs &a) -> QWidget * {
            opened << a;
            return nullptr;
        });
    }

    void TearDown() override
    {
        // The factory set in SetUp captures this, so it is replaced before the fixture goes away.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), {});
        BillScreenFixture::TearDown();
    }

    FinanceDetailPage *open(FinanceDetailPage::Args args)
    {
        Routes::inst().to<FinanceDetailPage>(std::move(args)); // not awaited
        FinanceDetailPage *page = nullptr;
        // The request is part of the condition so that the wait cannot end on a page that has not
        // asked yet. If the wait runs out, page may still be null, which is why the caller asserts
        // on it.
        EXPECT_EVENTUALLY((page = qobject_cast<FinanceDetailPage *>(Routes::inst().navigatorKey()->top())) &&
                          !server.requestsTo(QStringLiteral("report/finance/detail")).isEmpty() && !page->loading);
        return page;
    }

    // The texts follow the order of rowWidgets(), so they can be compared line by line.
    static QStringList texts(FinanceDetailPage *page, const QString &name)
    {
        QStringList out;
        for (QWidget *row : page->rowWidgets())
            for (QLabel *l : row->findChildren<QLabel *>(name))
                out << l->text();
        return out;
    }

    QList<BillFormArgs> opened;
};

// The ledger asks for the subject's lines at the institution given, over all time when no period
// is given; each line shows its signed amount, and a tap opens its bill with the lines that have
// one to step through; a line without a bill opens nothing.
TEST_F(FinanceDetailPageTest, LinesShowTheirAmountAndATapOpensTheBill)
{
    server.onJson("GET", "report/finance/detail",
                  ok(Json::array({ledgerLine(81, 4, "XS-081", 50), ledgerLine(std::nullopt, 4, "", 0),
                                  ledgerLine(82, 4, "XS-082", -12.5)})));
    FinanceDetailPage::Args args;
    args.line.subjectCode = QStringLiteral("1001");
    args.line.subjectName = QStringLiteral("现金");
    args.shopId = 2;
    FinanceDetailPage *page = open(args);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->rowWidgets().size() == 3);
    const QStringList sent = sentItems(server.requestsTo(QStringLiteral("report/finance/detail")).first());
    EXPECT_TRUE(sent.contains(QStringLiteral("subject_code=1001"))) << sent.join(u'&').toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("shop_id=2"))) << sent.join(u'&').toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("page=1"))) << sent.join(u'&').toStdString();
    for (const QString &item : sent)
        EXPECT_FALSE(item.startsWith(QLatin1String("start")) || item.startsWith(QLatin1String("end")))
            << item.toStdString();
    EXPECT_EQ(texts(page, QStringLiteral("financeDetailTotal")), (QStringList{"+50", "0", "-12.5"}));
    shot(QStringLiteral("erp-finance-detail-page"));

    // Row 1 is the line without bill_id. Pending events are run first, so an opening queued by the
    // click would be recorded before the check.
    click(page->rowWidgets().at(1));
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    click(page->rowWidgets().at(2));
    EXPECT_EVENTUALLY(opened.size() == 1);
    EXPECT_EQ(opened[0].typeId, 4);
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(82));
    ASSERT_TRUE(opened[0].nextBillList);
    // Three lines give two entries, each a bill id with its type: the line without a bill is
    // skipped.
    EXPECT_EQ(*opened[0].nextBillList, (BillList{{81, 4}, {82, 4}}));
}
