/*
 * Runs the statement page of one partner in a phone-sized window against a scripted server, with
 * mouse and key events sent by QTest. A request is answered by the answer function as it stands at
 * that moment and can be kept back through hold, so a test shapes the data before the load that
 * should get it. After open() has seen the first page in, a typical step is a tap, then waitIdle()
 * with the number of requests expected so far, then a look at the last query, the model or the
 * cards. TearDown undoes the settings that outlive a test.
 */
#include "pages/report/statement/statement_detail_page.h"

#include "model/bill/bill_fixture.h"
#include "model/sent_request.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/report/statement/statement_preview_page.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/prefs.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/layout/flex_list.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The defaults stand for a bill with nothing written off and not settled; the card test passes 2
// as settle for a settled one. The detail is empty until a test fills in goods lines.
Json bill(qint64 id, const char *date, qint64 typeId, double total, double cash, double write = 0, int settle = 0)
{
    return Json{{"id", id},
                {"type_id", typeId},
                {"code", "XS" + std::to_string(id)},
                {"date", date},
                {"final_total", total},
                {"cash_money", cash},
                {"write_money", write},
                {"bill_settle", settle},
                {"detail", Json::array()}};
}

// The four sums are fixed and agree with each other, 12.5 + 300 - 120 = 192.5, but they do not
// follow from the bills passed in. A test of the sums therefore needs no matching bills.
Json answerOf(Json bills)
{
    return Json{{"retCode", 0},
                {"msg", "ok"},
                {"data",
                 {{"bill_list", std::move(bills)},
                  {"prev_debt", 12.5},
                  {"curr_total", 300.0},
                  {"curr_money", 120.0},
                  {"curr_debt", 192.5}}}};
}

Json lines(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"code", "G" + std::to_string(i)},
                            {"name", "n"},
                            {"qty", 1.0},
                            {"price", 2.0},
                            {"total", 2.0},
                            {"cash", 0.0}});
    return list;
}

// The page in the phone layout: the navigator of a 420 wide window holds a home screen and opens
// the page over it, against the stand-in statement path; the dialogs below the widgets are
// scripted.
class StatementDetailPageTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        // Simple mode is kept in the preferences, so a value left by an earlier run would change
        // the first query and the debts on the cards.
        Prefs::getInstance().remove(QStringLiteral("statementSimpleMode"));
        ENV::desktopMode = false;
        Routes::resetForTest();
        Routes::setRoutes({routeOf<BillInfoPage>()});
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(420, 800);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
        window->show();
        window->activateWindow();
        // setFocus() in enter() takes effect only in an active window, so no test starts before
        // this one is. A failure here ends SetUp, and googletest then skips the test's body but
        // still runs TearDown.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Both answer and hold are read anew at each request, so a test may change them while the
        // page is open. A held reply stays with the server until releaseHeld().
        server.on("GET", "report/statement/detail", [this](const StandinServer::Request &r) {
            StandinServer::Reply reply = StandinServer::Reply::json(answer(r));
            reply.held = hold;
            return reply;
        });
    }

    void TearDown() override
    {
        // Held replies go out first, so that no load is left waiting while the page is taken down.
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        // The navigator leaves the layout and the routes are reset while the window still exists.
        // Qt deletes a widget's children along with it, so the window goes only after the pages
        // have been dealt with.
        window->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        Routes::setRoutes({});
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        ENV::desktopMode = true;
        window.reset();
        Prefs::getInstance().remove(QStringLiteral("statementSimpleMode"));
        BillFixture::TearDown();
    }

    // Opens the statement of partner 5 of the kind and waits for its first page.
    StatementDetailPage *open(std::optional<qint64> type = 1)
    {
        StatementListData row;
        row.id = 5;
        row.name = QStringLiteral("张三");
        row.type = type;
        row.email = QStringLiteral("zs@example.com");
        (void)Routes::inst().to<StatementDetailPage>({row});
        StatementDetailPage *page = nullptr;
        // Idle alone could be true before the load has started; together with a recorded request
        // it means that the answer is in. A test that opens several pages has to clear the
        // requests in between for this to hold.
        EXPECT_EVENTUALLY((page = qobject_cast<StatementDetailPage *>(Routes::inst().navigatorKey()->top())) &&
                          !requests().isEmpty() && !page->busy());
        return page;
    }

    QList<StandinServer::Request> requests() const
    {
        return server.requestsTo(QStringLiteral("report/statement/detail"));
    }
    // The last statement query, "key=value" items joined by "&", without the signature's.
    QString lastQuery() const { return requests().isEmpty() ? QString() : sentQuery(requests().last()); }

    // A press and release at the centre of w through its window, as the mouse does.
    static void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QWidget *top = w->window();
        // The click goes to the window at the widget's place, so whatever lies on top there
        // receives it: under an open dialog, or scrolled out of view, the widget is missed.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
        QApplication::processEvents();
    }

    // Picks option i of the sort sheet.
    void pickSort(StatementDetailPage *page, int i)
    {
        tap(page->sortButton());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = findShown<ShowListWidget>()) != nullptr && sheet->items().size() == 8);
        ASSERT_NE(sheet, nullptr);
        tap(sheet->items()[i]);
        // The sheet has to be gone, or a tap that follows could land on it instead of the page.
        EXPECT_EVENTUALLY(findShown<ShowListWidget>() == nullptr);
    }

    // Types the text into the input dialog in place of what it holds, and confirms it.
    void enter(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = findShown<TextEditor>()) != nullptr);
        ASSERT_NE(field, nullptr);
        // Select all and Backspace empty the field before typing, so an empty text confirms an
        // empty field and not the search that was there.
        field->field()->setFocus();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        QTest::keyClicks(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
    }

    // The bill cards shown now, in order, and their labels of one name.
    static QList<FlexList *> cards(StatementDetailPage *page)
    {
        // Only the slots built so far are searched, and slotAt() may give null, so bills far below
        // the view can be absent. The tests use this for lists of at most four bills.
        QList<FlexList *> out;
        for (int i = 0; i < page->billView()->builtSlots(); ++i)
            if (QWidget *slot = page->billView()->slotAt(i))
                for (FlexList *card : slot->findChildren<FlexList *>(QStringLiteral("statementBillCard")))
                    out << card;
        return out;
    }
    static QStringList texts(QWidget *w, const char *name)
    {
        QStringList out;
        for (QLabel *l : w->findChildren<QLabel *>(QString::fromLatin1(name)))
            out << l->text();
        return out;
    }

    // The number counts from the fixture's start or the last clearing and includes the load of
    // open(), so it is 2 after one sort. Both conditions matter: right after a tap the page may
    // still be idle from the load before.
    void waitIdle(StatementDetailPage *page, int requestCount)
    {
        EXPECT_EVENTUALLY(requests().size() == requestCount && !page->busy());
    }

    void shot(const QString &name) const
    {
        // Lets pending layout work finish; a picture taken earlier could show the state before the
        // last change.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        window->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    // The default gives the same single bill whatever is asked. A test that needs other data
    // assigns its own function before open(), as the first load already uses it.
    std::function<Json(const StandinServer::Request &)> answer = [](const StandinServer::Request &) {
        return answerOf(Json::array({bill(1, "2024-03-05", 4, 100, 40)}));
    };
    bool hold = false;
    std::unique_ptr<QWidget> window;
};

// The middle sums take the partner kind's words; the first load asks for partner 5 over all time,
// by date, newest first, ungrouped.
TEST_F(StatementDetailPageTest, SumsAreCaptionedByThePartnersKind)
{
    struct Case
    {
        std::optional<qint64> type;
        QString total, money;
    };
    for (const Case &c :
         {Case{1, "本期 应收", "本期 收款"}, Case{0, "本期 应付", "本期 付款"}, Case{std::nullopt, "本期 ", "本期 "}}) {
        SCOPED_TRACE(c.total.toStdString());
        // open() takes any recorded request as the sign of its load, so those of the page before
        // must go.
        server.clearRequests();
        StatementDetailPage *page = open(c.type);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(lastQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&desc=date&group_key=none");
        EXPECT_EQ(page->sumCaption(0)->text(), "上期欠款");
        EXPECT_EQ(page->sumCaption(1)->text(), c.total);
        EXPECT_EQ(page->sumCaption(2)->text(), c.money);
        EXPECT_EQ(page->sumCaption(3)->text(), "累计欠款");
        EXPECT_EQ(page->sumAmount(0)->text(), roundToCurrency(12.5));
        EXPECT_EQ(page->sumAmount(3)->text(), roundToCurrency(192.5));
        EXPECT_EQ(page->model()->email, std::optional<QString>("zs@example.com"));
        Routes::inst().back();
        // The old page has to be off the top before the next round, where open() would otherwise
        // find it and take it for the new one.
        EXPECT_EVENTUALLY(qobject_cast<StatementDetailPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
    }
}

// The same sort option twice turns it round; a grouping option sorts by date under its key. The
// current option's row is orange with its arrow.
TEST_F(StatementDetailPageTest, SortSheetChoicesShapeTheRequest)
{
    StatementDetailPage *page = open();
    ASSERT_NE(page, nullptr);
    // Option 1 sorts by total, descending at first; the second pick of it gives asc=total. The
    // counts 2 and 3 include the load of open().
    pickSort(page, 1);
    waitIdle(page, 2);
    EXPECT_EQ(lastQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&desc=total&group_key=none");
    pickSort(page, 1);
    waitIdle(page, 3);
    EXPECT_EQ(lastQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&asc=total&group_key=none");

    tap(page->sortButton());
    ShowListWidget *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = findShown<ShowListWidget>()) != nullptr && sheet->items().size() == 8);
    ASSERT_NE(sheet, nullptr);
    const auto titleColour = [&](int i) {
        return sheet->items()[i]
            ->findChild<QLabel *>(QStringLiteral("statementSortItemTitle"))
            ->palette()
            .color(QPalette::WindowText);
    };
    EXPECT_EQ(titleColour(1), QColor::fromRgba(0xFFFF9800));
    EXPECT_NE(titleColour(0), QColor::fromRgba(0xFFFF9800));
    EXPECT_EQ(sheet->items()[1]->findChild<ExIconButton *>(QStringLiteral("statementSortItemArrow"))->params().icon,
              0xE7F2)
        << "the current option ascending points up";
    shot(QStringLiteral("statement_detail_page_sort"));
    // Tapped directly because the sheet is already open, while pickSort() would tap the sort
    // button first. Grouping by month drops the ascending total and goes back to the date, newest
    // first.
    tap(sheet->items()[5]);
    waitIdle(page, 4);
    EXPECT_EQ(lastQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&desc=date&group_key=month");
    EXPECT_EQ(page->sortButton()->findChild<QLabel *>(QStringLiteral("statementSortTitle"))->text(), "分期-月");
}

// Grouped by month, each month opens with its header and its bills form one rounded block: the
// first rounded at the top, the last at the bottom, a month of one bill all round.
TEST_F(StatementDetailPageTest, MonthGroupsGetOneHeaderAndOneRoundedBlock)
{
    // The first load, which is not grouped, gets no bills, so the wait for four cards below can be
    // met only by the grouped answer.
    answer = [](const StandinServer::Request &r) {
        if (r.query.queryItemValue(QStringLiteral("group_key")) != u"month")
            return answerOf(Json::array());
        Json list = Json::array();
        for (const auto &[id, date, key] : {std::tuple{1, "2024-03-20", "3"}, std::tuple{2, "2024-03-12", "3"},
                                            std::tuple{3, "2024-03-02", "3"}, std::tuple{4, "2024-02-11", "2"}}) {
            Json b = bill(id, date, 4, 100, 30);
            b["group_key"] = key;
            // The group's sums are repeated on each of its bills. In March they match three bills
            // of 100 and 30, giving 300 - 90 = 210. In February 130 is not the bill's own 30, so a
            // header that added up its bills would show +70 and not the expected -30.
            b["sum_final_total"] = id == 4 ? 100.0 : 300.0;
            b["sum_cash_money"] = id == 4 ? 130.0 : 90.0;
            list.push_back(b);
        }
        return answerOf(list);
    };
    StatementDetailPage *page = open();
    ASSERT_NE(page, nullptr);
    pickSort(page, 5);
    EXPECT_EVENTUALLY(cards(page).size() == 4 && !page->busy());

    const auto headers = page->billView()->findChildren<QWidget *>(QStringLiteral("statementGroupHeader"));
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(texts(headers[0], "statementGroupLabel"), QStringList{"20243月"});
    EXPECT_EQ(texts(headers[0], "statementGroupDebt"), QStringList{"+210"});
    EXPECT_EQ(headers[0]->findChild<SuperRichText *>()->plainText(), "金额：300  收款：90");
    EXPECT_EQ(texts(headers[1], "statementGroupLabel"), QStringList{"20242月"});
    EXPECT_EQ(texts(headers[1], "statementGroupDebt"), QStringList{"-30"});
    EXPECT_EQ(
        headers[1]->findChild<QLabel *>(QStringLiteral("statementGroupDebt"))->palette().color(QPalette::WindowText),
        QColor::fromRgba(0xFF4CAF50));

    const QList<FlexList *> shown = cards(page);
    const QList<CornerRadii> expected{CornerRadii::top(10), CornerRadii{}, CornerRadii::bottom(10),
                                      CornerRadii::all(10)};
    for (int i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i]->params().borderRadius.value_or(CornerRadii{}), expected[i]);
    }
    // The three bills of March have two gaps between them, the single one of February has none.
    EXPECT_EQ(page->billView()->findChildren<QWidget *>(QStringLiteral("statementBillDivider")).size(), 2)
        << "a divider between the bills of one month, none between months";
    shot(QStringLiteral("statement_detail_page_months"));
}

// What a bill card shows in its last three columns: in simple mode the money and the write-off
// together over both words and the debt net of both; a settled goods bill its settlement; a
// settled receipt still its debt.
TEST_F(StatementDetailPageTest, BillCardsShowMoneyWriteOffAndDebtOrTheSettlement)
{
    // Set before open(), so that the page starts in simple mode and its very first query says so.
    Prefs::getInstance().putBool(QStringLiteral("statementSimpleMode"), true);
    answer = [](const StandinServer::Request &) {
        Json receipt = bill(3, "2024-03-03", 14, 0, 60, 0, 2);
        receipt["summary"] = "三月货款";
        receipt["comment"] = "周五送到";
        // Each bill is a case of its own: 1 has 20 written off besides the 30 received, 2 is paid
        // in full and settled, 3 is settled too but has money and no total, and 4 has a negative
        // total and no money.
        return answerOf(Json::array({bill(1, "2024-03-05", 4, 100, 30, 20), bill(2, "2024-03-04", 4, 80, 80, 0, 2),
                                     receipt, bill(4, "2024-02-28", 5, -20, 0)}));
    };
    StatementDetailPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(lastQuery().contains("simple_mode=true")) << lastQuery().toStdString();
    EXPECT_TRUE(page->simpleBox()->value());
    EXPECT_EVENTUALLY(cards(page).size() == 4);
    const QList<FlexList *> shown = cards(page);
    ASSERT_EQ(shown.size(), 4);
    shot(QStringLiteral("statement_detail_page"));

    // The 30 received and the 20 written off show as one 50, which leaves 100 - 50 = 50 as the
    // debt.
    EXPECT_EQ(texts(shown[0], "statementBillMoney"), QStringList{"50"});
    EXPECT_EQ(texts(shown[0], "statementBillMoneyCaption"), (QStringList{"收款", "核销"}));
    EXPECT_EQ(texts(shown[0], "statementBillDebt"), QStringList{"+50"});
    EXPECT_EQ(texts(shown[1], "statementBillDebt"), QStringList{"已结清"});
    EXPECT_EQ(texts(shown[1], "statementBillTotal"), QStringList{"80"});
    // A total of 0 less the 60 received gives -60. The bill carries the same settle value as the
    // one before it, so it is the type that decides whether the settlement is shown.
    EXPECT_EQ(texts(shown[2], "statementBillDebt"), QStringList{"-60"});
    EXPECT_TRUE(texts(shown[2], "statementBillTotal").isEmpty()) << "no amount column for a total of 0";
    EXPECT_EQ(texts(shown[2], "statementBillMoneyCaption"), QStringList{"收款"});
    EXPECT_EQ(texts(shown[2], "statementBillNote"), (QStringList{"周五送到", "三月货款"}));
    EXPECT_EQ(texts(shown[3], "statementBillDebt"), QStringList{"-20"});

    // Unticking simple mode stores it and reloads without it.
    tap(page->simpleBox()->box());
    waitIdle(page, 2);
    EXPECT_FALSE(lastQuery().contains("simple_mode")) << lastQuery().toStdString();
    // The default passed here is true, so only a false that was really stored gives false.
    EXPECT_FALSE(Prefs::getInstance().getBool(QStringLiteral("statementSimpleMode"), true));
    EXPECT_EVENTUALLY(cards(page).size() == 4);
    // Outside simple mode the write-off is no longer taken off: 100 - 30 = 70, where the same bill
    // showed 50 before.
    EXPECT_EQ(texts(cards(page)[0], "statementBillDebt"), QStringList{"+70"});
}

// Ticking "明细" reloads with the goods lines under the loading box and offers "规格": a sales
// order's line with a quantity has no debt, a line without one its total less its cash; a bill of
// 100 lines shows 99 and the note.
TEST_F(StatementDetailPageTest, DetailModeListsGoodsLinesUpToTheNote)
{
    answer = [](const StandinServer::Request &r) {
        // G1 has a quantity of 2 at 10 and must show no debt although nothing was paid on it. G2
        // has neither quantity nor price, and its debt is 5 - 2 = 3.
        Json order = bill(1, "2024-03-05", 6, 25, 0);
        order["detail"] = Json::array({Json{{"code", "G1"},
                                            {"name", "杯"},
                                            {"spec_name", "大"},
                                            {"qty", 2.0},
                                            {"price", 10.0},
                                            {"total", 20.0},
                                            {"cash", 0.0}},
                                       Json{{"code", "G2"}, {"name", "运费"}, {"total", 5.0}, {"cash", 2.0}}});
        Json big = bill(2, "2024-03-04", 4, 200, 0);
        big["detail"] = lines(100);
        // Without has_goods there is one bill only, so two cards show that the list of the reload
        // has arrived.
        return answerOf(r.query.hasQueryItem(QStringLiteral("has_goods"))
                            ? Json::array({order, big})
                            : Json::array({bill(1, "2024-03-05", 6, 25, 0)}));
    };
    StatementDetailPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->specBox()->isVisible());
    const int loadingBefore = ui->loadingShown;
    tap(page->detailBox()->box());
    waitIdle(page, 2);
    EXPECT_TRUE(lastQuery().contains("has_goods=true")) << lastQuery().toStdString();
    EXPECT_EQ(ui->loadingShown, loadingBefore + 1);
    EXPECT_TRUE(page->specBox()->isVisible());
    EXPECT_EVENTUALLY(cards(page).size() == 2);
    QList<FlexList *> shown = cards(page);
    ASSERT_EQ(shown.size(), 2);

    const QList<FlexList *> orderLines = shown[0]->findChildren<FlexList *>(QStringLiteral("statementLine"));
    ASSERT_EQ(orderLines.size(), 2);
    // The answer already carries the variant name 大, yet it stays out until the second box is
    // ticked: the text follows the box and not merely the data.
    EXPECT_EQ(orderLines[0]->findChild<SuperRichText *>(QStringLiteral("statementLineText"))->plainText(), "G1杯");
    EXPECT_EQ(orderLines[0]->findChild<SuperRichText *>(QStringLiteral("statementLineQty"))->plainText(), "2 x 10");
    EXPECT_EQ(texts(orderLines[0], "statementLineDebt"), QStringList{""});
    EXPECT_EQ(orderLines[1]->findChild<SuperRichText *>(QStringLiteral("statementLineQty")), nullptr);
    EXPECT_EQ(texts(orderLines[1], "statementLineCash"), QStringList{"2"});
    EXPECT_EQ(texts(orderLines[1], "statementLineDebt"), QStringList{"3"});
    // The bill has exactly 100 lines, so the cut applies from 100 on and not only above it, and
    // the last line gives way to the note.
    EXPECT_EQ(shown[1]->findChildren<FlexList *>(QStringLiteral("statementLine")).size(), 99);
    EXPECT_EQ(texts(shown[1], "statementLinesCut"), QStringList{"本单明细达到100行,超出部分已省略..."});
    EXPECT_TRUE(page->billView()->findChildren<QWidget *>(QStringLiteral("statementBillDivider")).isEmpty())
        << "bills with their lines stand without dividers";

    // "规格" keeps the goods lines and adds each line's variant name.
    tap(page->specBox()->box());
    waitIdle(page, 3);
    EXPECT_TRUE(lastQuery().contains("has_goods=true&has_spec=true")) << lastQuery().toStdString();
    EXPECT_EQ(ui->loadingShown, loadingBefore + 2);
    EXPECT_EVENTUALLY(cards(page).size() == 2);
    // The cards are looked up again, as those in shown belong to the list before the reload.
    EXPECT_EQ(cards(page)[0]
                  ->findChildren<FlexList *>(QStringLiteral("statementLine"))[0]
                  ->findChild<SuperRichText *>(QStringLiteral("statementLineText"))
                  ->plainText(),
              "G1杯 大");
}

// The search dialog's text becomes the search; an emptied text searches again without "q".
TEST_F(StatementDetailPageTest, SearchSendsItsTextAndClearingItDropsIt)
{
    StatementDetailPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(page->searchButton());
    enter(QStringLiteral("XS1"));
    waitIdle(page, 2);
    EXPECT_EQ(lastQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&q=XS1&desc=date&group_key=none");
    EXPECT_EQ(texts(page->searchButton(), "")[0], "XS1");

    tap(page->searchButton());
    // enter() removes the old XS1 first. The query must then leave q out altogether and not send
    // it without a value.
    enter(QString());
    waitIdle(page, 3);
    EXPECT_EQ(lastQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&desc=date&group_key=none");
}

// A sort picked while a grouped page is on its way is not lost: once that page is in, the list
// loads again in the new order, without the old page's labels or headers.
TEST_F(StatementDetailPageTest, ASortChangedMidLoadEndsSortedAndLabelledAnew)
{
    answer = [](const StandinServer::Request &r) {
        Json b = bill(1, "2024-03-20", 4, 100, 30);
        b["group_key"] = r.query.queryItemValue(QStringLiteral("group_key")) == u"month" ? "3" : "";
        return answerOf(Json::array({b}));
    };
    StatementDetailPage *page = open();
    ASSERT_NE(page, nullptr);
    // Only the month request is meant to be held, so hold goes back to false as soon as the server
    // has it. The load that comes after is then answered at once.
    hold = true;
    pickSort(page, 5);
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    hold = false;
    pickSort(page, 1);
    EXPECT_TRUE(page->busy());
    EXPECT_EQ(requests().size(), 2) << "the model takes no second load while one runs";
    server.releaseHeld();
    waitIdle(page, 3);
    EXPECT_EQ(lastQuery(), "page=1&page_size=20&start_date&end_date&tp_id=5&desc=total&group_key=none");
    ASSERT_EQ(page->model()->billList.size(), 1);
    // A 3 here would mean that the bill of the month request is still in the list. A missing key
    // becomes a question mark, so that it fails the check as well.
    EXPECT_EQ(page->model()->billList[0].groupKey.value_or("?"), "");
    EXPECT_EVENTUALLY(cards(page).size() == 1);
    EXPECT_TRUE(page->billView()->findChildren<QWidget *>(QStringLiteral("statementGroupHeader")).isEmpty());
}

// Scrolling to the end asks for the next page until a short one ends the list.
TEST_F(StatementDetailPageTest, ScrollingToTheEndAppendsTheNextPage)
{
    answer = [](const StandinServer::Request &r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        Json list = Json::array();
        // Twenty bills fill a page and five end the list. The ids are 100 to 119 and then 200 to
        // 204, so no two bills share one.
        for (int i = 0; i < (page == 1 ? 20 : 5); ++i)
            list.push_back(bill(page * 100 + i, "2024-03-05", 4, 10, 0));
        return answerOf(list);
    };
    StatementDetailPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->model()->billList.size(), 20);
    QScrollBar *bar = page->billView()->verticalScrollBar();
    // The bar's range can change while slots are built, so the end is sought again after each
    // round of events. The loop stops at the second request; after twenty tries without one it
    // leaves the failure to waitIdle().
    for (int i = 0; i < 20 && requests().size() < 2; ++i) {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    waitIdle(page, 2);
    EXPECT_TRUE(lastQuery().startsWith("page=2&")) << lastQuery().toStdString();
    EXPECT_EQ(page->model()->billList.size(), 25);
    EXPECT_TRUE(page->model()->noMore);
    EXPECT_EQ(page->billView()->items().size(), 25);
}

// A tap on a card opens its bill with every loaded bill to step through.
TEST_F(StatementDetailPageTest, ABillTapOpensTheBillPage)
{
    answer = [](const StandinServer::Request &) {
        // The two bills differ in type as well as in id, so opening the wrong one or passing on
        // the wrong type would show.
        return answerOf(Json::array({bill(31, "2024-03-05", 4, 100, 40), bill(32, "2024-03-04", 14, 0, 50)}));
    };
    StatementDetailPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(cards(page).size() == 2);
    tap(cards(page)[1]);
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 14);
    EXPECT_EQ(bill->args().billId, std::optional<qint64>(32));
    EXPECT_EQ(bill->args().nextBillList, (BillList{{31, 4}, {32, 14}}));
}

// "分享小程序" tells that WeChat cannot take the card here; "分享excel" writes the statement's
// sheet of all its bills and leaves the page's period and list as they were; "分享对账单" opens
// the preview, and back from it the list starts again.
TEST_F(StatementDetailPageTest, ShareButtonsPassTheStatementOn)
{
    StatementDetailPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->shareButtons().size(), 3);
    EXPECT_EQ(page->shareButtons()[2]->text(), "分享小程序");
    tap(page->shareButtons()[2]);
    EXPECT_EVENTUALLY_EQ(ui->tips, QStringList{"分享微信失败，请确认微信已安装或已打开"});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.xlsx"));
    // The scripted answer for the route that the export opens; it has to be in place before the
    // tap.
    ui->answerRoute(path);
    tap(page->shareButtons()[1]);
    // The file alone is not enough: the page must also be idle again before its period and list
    // are checked below.
    EXPECT_EVENTUALLY(QFile::exists(path) && !page->busy());
    // The export asks for all bills in one page of 9999 through the same path, so its request is
    // now the last one.
    EXPECT_TRUE(lastQuery().startsWith("page=1&page_size=9999&")) << lastQuery().toStdString();
    const auto sheet = readXlsxWithOpenpyxl(path);
    ASSERT_TRUE(sheet);
    ASSERT_GE(sheet->size(), 7u);
    EXPECT_EQ((*sheet)[0][0], std::optional<QString>("张三"));
    // No period is chosen, so the title cannot take its dates from there; both ends equal the date
    // of the only bill.
    EXPECT_EQ((*sheet)[0][1], std::optional<QString>("2024-03-05 ~ 2024-03-05 对账单"));
    EXPECT_EQ((*sheet)[2][1], std::optional<QString>("本期 应收"));
    EXPECT_EQ((*sheet)[6][2], std::optional<QString>("XS1"));
    EXPECT_EQ(page->periodPicker()->timeType(), TimeScopeType::all) << "the period shown stays the chosen one";
    EXPECT_FALSE(page->model()->startDate.has_value());
    // The 9999 of the export must not stay behind, or later loads of the list would ask for pages
    // of that size.
    EXPECT_EQ(page->model()->pageSize, 20);
    EXPECT_EQ(page->model()->billList.size(), 1);

    const int before = int(requests().size());
    tap(page->shareButtons()[0]);
    StatementPreviewPage *preview = nullptr;
    EXPECT_EVENTUALLY((preview = qobject_cast<StatementPreviewPage *>(Routes::inst().navigatorKey()->top())) !=
                      nullptr);
    // The preview loads the first hundred bills into the shared model; back on the page, the list
    // loads again from its first page.
    EXPECT_EVENTUALLY(requests().size() == before + 1 && !page->model()->loading);
    EXPECT_TRUE(lastQuery().startsWith("page=1&page_size=100&")) << lastQuery().toStdString();
    Routes::inst().back();
    // One request was the preview's and the second is the list's own, sent on the return to the
    // page.
    waitIdle(page, before + 2);
    EXPECT_TRUE(lastQuery().startsWith("page=1&")) << lastQuery().toStdString();
    EXPECT_EQ(page->model()->billList.size(), 1);
}

} // namespace
