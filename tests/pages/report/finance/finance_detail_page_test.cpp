/*
 * Checks the ledger of one subject in two settings: over a desktop window, where a recording
 * factory catches the bill a line opens, and in the phone layout, where the bill comes up as a
 * page. Each test sets the ledger's arguments and the server's answers, opens the page by its
 * route and compares the requests sent with the rows shown. Rows are built only near the view, so
 * the helpers that read widgets see just a part of a long list. Tests on long lists therefore
 * number their amounts by line and use the index of the first built row to tell which lines they
 * are looking at.
 */
#include "pages/report/finance/finance_detail_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/sent_request.h"
#include "pages/bill/info/bill_info_page.h"
#include "support/list_row.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/text/total_text.h"

#include <QLabel>
#include <QScrollBar>

namespace {

// One line of the ledger answer. Without a bill id the key is left out altogether, which is how
// the tests make a line that has no bill to open. The date is the same for all lines, so they
// differ by id, type, code and total.
Json ledgerLine(std::optional<qint64> billId, qint64 type, const char *code, double total)
{
    Json j{{"bill_type_id", type}, {"bill_code", code},   {"bill_date", "2026-03-02 10:15:00"},
           {"total", total},       {"shop_name", "总店"}, {"subject_code", "1001"}};
    if (billId)
        j["bill_id"] = *billId;
    return j;
}

// Collects the texts of the labels with this name, row by row. A row without such a label adds
// nothing, so a position in the result matches the row only while every row before it has one.
QStringList texts(FinanceDetailPage *page, const QString &name)
{
    QStringList out;
    for (QWidget *row : page->rowWidgets())
        for (QLabel *l : row->findChildren<QLabel *>(name))
            out << l->text();
    return out;
}

// The signed amounts as shown, "+" included.
QStringList amounts(FinanceDetailPage *page)
{
    // A plus is a label of its own while a minus is part of the amount, so the two are joined
    // here: 50 gives "+50", -12.5 gives "-12.5", and 0 has no sign. Only rows built at the moment
    // are read.
    QStringList out;
    for (QWidget *row : page->rowWidgets())
        for (TotalText *t : row->findChildren<TotalText *>(QStringLiteral("financeDetailTotal")))
            out << (t->plusLabel() ? t->plusLabel()->text() : QString()) + t->amountText();
    return out;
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
        // Records the arguments a bill would be opened with and returns no widget, so the test
        // sees what was asked for without building a bill form.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [this](const BillFormArgs &a) -> QWidget * {
            opened << a;
            return nullptr;
        });
    }

    void TearDown() override
    {
        // The factory outlives the test and its lambda points to this fixture, so it is taken out
        // before the fixture goes.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), {});
        BillScreenFixture::TearDown();
    }

    // Opens the ledger and returns it after its first request has been sent and the load has
    // ended; null if it never came up. The request is checked because a page that is not loading
    // may not have asked yet.
    FinanceDetailPage *open(FinanceDetailPage::Args args)
    {
        Routes::inst().to<FinanceDetailPage>(std::move(args)); // not awaited
        FinanceDetailPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<FinanceDetailPage *>(Routes::inst().navigatorKey()->top())) &&
                          !server.requestsTo(QStringLiteral("report/finance/detail")).isEmpty() && !page->loading);
        return page;
    }

    // Grows by one for each bill opened. Every test gets a new fixture, so it starts out empty.
    QList<BillFormArgs> opened;
};

// The ledger asks for the subject's lines at the institution given, over all time when no period
// is given; each line shows its signed amount, and a tap opens its bill with the lines that have
// one to step through; a line without a bill opens nothing.
TEST_F(FinanceDetailPageTest, LinesShowTheirAmountAndATapOpensTheBill)
{
    // The middle line has neither a bill nor an amount, so it serves three checks: an unsigned
    // "0", a tap that opens nothing, and a gap in the list of bills to step through.
    server.onJson("GET", "report/finance/detail",
                  ok(Json::array({ledgerLine(81, 4, "XS-081", 50), ledgerLine(std::nullopt, 4, "", 0),
                                  ledgerLine(82, 4, "XS-082", -12.5)})));
    // Start and end stay unset, which is what asks for all time.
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
    // Looks at the beginning of each item, so a time sent under any key starting with "start" or
    // "end" is caught.
    for (const QString &item : sent)
        EXPECT_FALSE(item.startsWith(QLatin1String("start")) || item.startsWith(QLatin1String("end")))
            << item.toStdString();
    EXPECT_EQ(amounts(page), (QStringList{"+50", "0", "-12.5"}));
    shot(QStringLiteral("erp-finance-detail-page"));

    // A tap on the line without a bill leaves nothing to wait for; a round of events lets a wrong
    // opening show itself before the check.
    click(page->rowWidgets().at(1));
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    click(page->rowWidgets().at(2));
    EXPECT_EVENTUALLY(opened.size() == 1);
    EXPECT_EQ(opened[0].typeId, 4);
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(82));
    // Must hold before the list is dereferenced on the next line.
    ASSERT_TRUE(opened[0].nextBillList);
    // Pairs of bill id and type in the order of the lines. The tapped bill is among them, and the
    // line without a bill is left out.
    EXPECT_EQ(*opened[0].nextBillList, (BillList{{81, 4}, {82, 4}}));
}

// The ledger in the phone layout, as the account in/out page opens it.
class FinanceDetailPhoneTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        // The lines in these tests carry the types 4 and 14, and the names the rows show are the
        // typeName values set here.
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("销售"));
        Firm::billConfigList[4].typeName = QStringLiteral("销售单");
        Firm::billConfigList[14] = billConfig(14, QStringLiteral("收款"));
        Firm::billConfigList[14].typeName = QStringLiteral("收款单");
    }

    // Same wait as in the desktop fixture, except that the page is looked for on top of the
    // phone's own pages.
    FinanceDetailPage *open(FinanceDetailPage::Args args)
    {
        Routes::inst().to<FinanceDetailPage>(std::move(args)); // not awaited
        FinanceDetailPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<FinanceDetailPage *>(phoneTop())) && !page->loading &&
                          !server.requestsTo(QStringLiteral("report/finance/detail")).isEmpty());
        return page;
    }

    // Arguments for account 1001 over a single day. The name has a space at each end on purpose,
    // as the head is expected to show it trimmed. The total is only what the head displays and
    // need not match the lines.
    static FinanceDetailPage::Args cash(double total)
    {
        FinanceDetailPage::Args args;
        args.line.subjectCode = QStringLiteral("1001");
        args.line.subjectName = QStringLiteral(" 现金 ");
        args.line.total = total;
        args.start = QDateTime(QDate(2026, 3, 4), QTime(0, 0));
        args.end = QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59));
        return args;
    }
};

// Thirty lines fill a page, so the end of the list asks for page 2; an empty page 2 ends the
// paging and nothing more is asked.
TEST_F(FinanceDetailPhoneTest, AFullPageAsksForTheNextWhichEndsIt)
{
    // Page 1 has exactly as many lines as "page_size" asks for, and any other page is empty.
    server.on("GET", "report/finance/detail", [](const StandinServer::Request &r) {
        Json lines = Json::array();
        if (r.query.queryItemValue(QStringLiteral("page")) == u"1")
            for (int i = 0; i < 30; ++i)
                lines.push_back(ledgerLine(100 + i, 4, "XS", 10 + i));
        return StandinServer::Reply::json(ok(lines));
    });
    FinanceDetailPage *page = open(cash(50));
    ASSERT_NE(page, nullptr);
    const QStringList first = sentItems(server.requestsTo(QStringLiteral("report/finance/detail")).first());
    EXPECT_TRUE(first.contains(QStringLiteral("page_size=30"))) << first.join(u'&').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("start_time=2026-03-04 00:00:00.000"))) << first.join(u'&').toStdString();
    EXPECT_EVENTUALLY(page->rowColumn()->count() == 30);
    // A full page cannot tell whether more follows, so the paging stays open after 30 lines of 30.
    EXPECT_FALSE(page->noMore);
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    // Until the rows are laid out the range is 0, and setting the bar to its maximum would not
    // move it.
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/finance/detail")).size() == 2 && !page->loading);
    EXPECT_TRUE(sentItems(server.requestsTo(QStringLiteral("report/finance/detail")).last())
                    .contains(QStringLiteral("page=2")));
    EXPECT_TRUE(page->noMore);
    EXPECT_EQ(page->listData.size(), 30);
    // A scroll bar reports only a change of its value, so it goes to the top first to reach the
    // end a second time. With the paging over, that must not bring a third request.
    bar->setValue(0);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo(QStringLiteral("report/finance/detail")).size(), 2);
}

// A further page adds its own lines after those shown, which stay as they were built; a reload
// starts the list again.
TEST_F(FinanceDetailPhoneTest, AFurtherPageKeepsTheLinesBuiltBefore)
{
    // Each amount is the line's number in the whole list, so a row can be recognised by its text:
    // page 1 gives 1 to 30, and page 2 starts with (2 - 1) * 30 + 0 + 1 = 31 and ends with 35.
    server.on("GET", "report/finance/detail", [](const StandinServer::Request &r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        Json lines = Json::array();
        for (int i = 0; i < (page == 1 ? 30 : 5); ++i)
            lines.push_back(ledgerLine((page - 1) * 30 + i + 1, 4, "XS", (page - 1) * 30 + i + 1));
        return StandinServer::Reply::json(ok(lines));
    });
    FinanceDetailPage *page = open(cash(50));
    ASSERT_NE(page, nullptr);
    const VirtualRows *column = page->rowColumn();
    EXPECT_EVENTUALLY(column->count() == 30 && !page->rowWidgets().isEmpty());
    // Kept from before the scroll, while the list is at its top, so entry i is line i. The
    // comparison below is by widget, not by text, as a rebuilt row would read the same.
    const QList<QWidget *> first = page->rowWidgets();
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY(column->count() == 35 && !page->loading);
    // The lines built before and still near the view are the widgets they were.
    const int from = column->firstBuilt();
    for (int i = from; i < first.size(); ++i)
        EXPECT_EQ(column->widgetAt(i), first.at(i)) << "line " << i << " was built again";
    // The first entry is line "from", so line n stands at n - from: 29 is the last line of page 1,
    // 30 the first of page 2 and 34 the last of all. value() yields an empty string for a line
    // that is not built, which fails the check without a crash.
    const QStringList shown = amounts(page);
    EXPECT_EQ(shown.value(29 - from), QStringLiteral("+30"));
    EXPECT_EQ(shown.value(30 - from), QStringLiteral("+31"));
    EXPECT_EQ(shown.value(34 - from), QStringLiteral("+35"));

    // Runs events until the reload has finished. It asks for page 1 again, so the count falls from
    // 35 back to 30.
    QCoro::waitFor(page->reloadAndWait());
    EXPECT_EVENTUALLY(column->count() == 30 && !page->loading);
    bar->setValue(0);
    EXPECT_EVENTUALLY(column->widgetAt(0) != nullptr);
    EXPECT_EQ(amounts(page).value(0), QStringLiteral("+1"));
}

// A ledger of 300 lines scrolled to its middle shows the lines of that place, in order and edge
// to edge, though only those near the view are built.
TEST_F(FinanceDetailPhoneTest, ALongLedgerScrolledToItsMiddleShowsTheLinesOfThatPlace)
{
    // Ten full pages make the 300 lines. Page 10 is full too, so it takes the empty page 11 to end
    // the paging.
    server.on("GET", "report/finance/detail", [](const StandinServer::Request &r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        Json lines = Json::array();
        for (int i = 0; page <= 10 && i < 30; ++i)
            lines.push_back(ledgerLine((page - 1) * 30 + i + 1, 4, "XS", (page - 1) * 30 + i + 1));
        return StandinServer::Reply::json(ok(lines));
    });
    FinanceDetailPage *page = open(cash(50));
    ASSERT_NE(page, nullptr);
    const VirtualRows *column = page->rowColumn();
    loadEveryPage(page);
    ASSERT_EQ(column->count(), 300);
    showMiddleOf(page);
    const QStringList shown = amounts(page);
    // One amount for each built row; otherwise position k would not stand for the k-th row in the
    // loop below.
    ASSERT_EQ(shown.size(), page->rowWidgets().size());
    for (int k = 0; k < shown.size(); ++k)
        EXPECT_EQ(shown.at(k), QStringLiteral("+%1").arg(column->firstBuilt() + k + 1));
    // Lets pending layout and painting finish before the picture is taken. It is saved for viewing
    // and not compared.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    root()->grab().save(artefactPath(QStringLiteral("finance_detail_phone_long_middle.png")));
}

// The head names the account with its (negative) total; a posting reads "入账" and opens nothing;
// a money bill's name is green; a line with a bill opens the phone bill page with the lines that
// have a bill to step through.
TEST_F(FinanceDetailPhoneTest, LinesShowTheirKindAndOpenTheirBill)
{
    configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("¥"); });
    // The posting loses its type as well as its bill id, so no configured bill name applies to it.
    Json posting = ledgerLine(std::nullopt, 4, "", 5);
    posting.erase("bill_type_id");
    Json receipt = ledgerLine(91, 14, "SK-91", 30);
    // Only the receipt gets a creation time and a comment, and it is the first line, so value(0)
    // below reads its labels.
    receipt["create_time"] = "2026-03-02 11:20:00";
    receipt["comment"] = "月初收款";
    server.onJson("GET", "report/finance/detail",
                  ok(Json::array({receipt, posting, ledgerLine(92, 4, "XS-92", -12.5)})));
    // The head shows the total passed in: the lines add up to 30 + 5 - 12.5 = 22.5, so -200 can
    // only come from the arguments.
    FinanceDetailPage *page = open(cash(-200));
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->rowWidgets().size() == 3);
    EXPECT_EQ(find<QLabel>(QStringLiteral("financeDetailHeadName"))->text(), QStringLiteral("现金"));
    auto *head = find<TotalText>(QStringLiteral("financeDetailHeadTotal"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->amountText(), QStringLiteral("-200"));
    ASSERT_NE(head->currencyLabel(), nullptr);
    EXPECT_EQ(head->currencyLabel()->text(), QStringLiteral("¥"));

    const QStringList names = texts(page, QStringLiteral("financeDetailName"));
    EXPECT_EQ(names, (QStringList{"收款单", "入账", "销售单"}));
    EXPECT_EQ(texts(page, QStringLiteral("financeDetailShop")).value(0), QStringLiteral("机构：总店"));
    // The business date is cut to the day, dropping 10:15:00, and the creation time to the minute,
    // so 11:20:00 reads 11:20.
    EXPECT_EQ(texts(page, QStringLiteral("financeDetailBillDate")).value(0), QStringLiteral("业务日期：2026-03-02"));
    EXPECT_EQ(texts(page, QStringLiteral("financeDetailCreated")).value(0),
              QStringLiteral("制单时间：2026-03-02 11:20"));
    EXPECT_EQ(texts(page, QStringLiteral("financeDetailComment")).value(0), QStringLiteral("月初收款"));
    QLabel *receiptName = page->rowWidgets().at(0)->findChild<QLabel *>(QStringLiteral("financeDetailName"));
    QLabel *saleName = page->rowWidgets().at(2)->findChild<QLabel *>(QStringLiteral("financeDetailName"));
    // Type 14 is the money bill here: its name is coloured and not bold, while that of the sale,
    // type 4, is bold.
    EXPECT_EQ(receiptName->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF59B21E));
    EXPECT_FALSE(receiptName->font().bold());
    EXPECT_TRUE(saleName->font().bold());
    EXPECT_EQ(amounts(page), (QStringList{"+30", "+5", "-12.5"}));
    const auto amountColour = [page](int row) {
        auto *t = page->rowWidgets().at(row)->findChild<TotalText *>(QStringLiteral("financeDetailTotal"));
        return qobject_cast<QLabel *>(t->amountWidget())->palette().color(QPalette::WindowText);
    };
    // The amount's colour goes by its sign: +30 has one colour and -12.5 the other.
    EXPECT_EQ(amountColour(0), QColor::fromRgba(0xFFFB7135));
    EXPECT_EQ(amountColour(2), QColor::fromRgba(0xFF59B21E));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    root()->grab().save(artefactPath(QStringLiteral("finance_detail_page.png")));

    click(page->rowWidgets().at(1));
    QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);
    click(page->rowWidgets().at(2));
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 4);
    EXPECT_EQ(bill->args().billId, std::optional<qint64>(92));
    // Each pair keeps its line's own type, so stepping can pass from a receipt to a sale; the
    // posting between them has no bill and is left out.
    EXPECT_EQ(bill->args().nextBillList, (BillList{{91, 14}, {92, 4}}));
}

// A ledger opened with an empty account code closes at once and asks nothing.
TEST_F(FinanceDetailPhoneTest, AnEmptyCodeClosesThePage)
{
    // Everything but the code is filled in as usual, so the empty code is the only reason for the
    // page to close.
    FinanceDetailPage::Args args = cash(0);
    args.line.subjectCode = QString();
    Routes::inst().to<FinanceDetailPage>(std::move(args)); // not awaited
    EXPECT_EVENTUALLY(qobject_cast<FinanceDetailPage *>(phoneTop()) == nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("report/finance/detail")).isEmpty());
}
