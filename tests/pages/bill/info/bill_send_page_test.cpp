#include "bill_page_fixture.h"

#include "model/bill/bill_edit.h"
#include "pages/bill/info/bill_head_selectors.h"
#include "pages/bill/info/bill_send_page.h"
#include "pages/bill/info/normal_send.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"

#include <QMouseEvent>

#include <functional>
#include <memory>

namespace {

// Opens the shipping view as the action bar does and keeps what it closes with. A view left open
// by a test closes at the program's end, after the test: the result lives as long as the task.
QCoro::Task<void> openView(BM *bm, std::shared_ptr<std::optional<QVariant>> closedWith)
{
    const QVariant result = co_await BillSendPage::open(*bm);
    *closedWith = result;
}

class BillSendPageTest : public BillPageFixture
{
protected:
    void SetUp() override
    {
        BillPageFixture::SetUp();
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("存草稿,审核,入库")));
        server.onJson("POST", "bill/goods/list", ok(Json::array()));
    }

    // A new bill with one line on the phone bill page.
    BillInfoPage *openDraft(qint64 type)
    {
        BillInfoPage::Args args;
        args.typeId = type;
        args.tpId = 55;
        BillInfoPage *page = open(std::move(args));
        if (page)
            addGoods(page, 100, QStringLiteral("螺丝"));
        return page;
    }

    BillSendPage *openOver(BillInfoPage *page)
    {
        // The bill is drawn as the user sees it before the view opens over it.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        openView(&page->bm(), m_closedWith); // not awaited
        BillSendPage *view = nullptr;
        EXPECT_EVENTUALLY((view = qobject_cast<BillSendPage *>(phoneTop())) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return view;
    }

    // A finger pulling w down by dy from its centre, in even steps on the screen while the sheet
    // under it moves along.
    static void pull(QWidget *w, int dy)
    {
        const QPoint start = w->mapToGlobal(w->rect().center());
        QTest::mousePress(w, Qt::LeftButton, {}, w->mapFromGlobal(start));
        for (int step = 10; step < dy + 10; step += 10) {
            const QPoint at = start + QPoint(0, std::min(step, dy));
            QMouseEvent move(QEvent::MouseMove, QPointF(w->mapFromGlobal(at)), QPointF(at), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w, &move);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(start + QPoint(0, dy)));
    }

    std::shared_ptr<std::optional<QVariant>> m_closedWith = std::make_shared<std::optional<QVariant>>();
    std::optional<QVariant> &closedWith = *m_closedWith;
};

// The bar follows the bill type and the print setting: print unless a draft may not be printed,
// the draft button with the type's first step name, the ship button on sales bills only; the
// first two buttons take a quarter of the width less 20 each and are 36 high.
TEST_F(BillSendPageTest, BarFollowsTheTypeAndThePrintSetting)
{
    struct Row
    {
        const char *name;
        qint64 type;
        qint64 printControl;
        bool print;
        QString draft;
        bool ship;
    };
    const Row rows[] = {
        {"sales", 4, 0, true, QStringLiteral("保存"), true},
        {"sales_print_controlled", 4, 1, false, QStringLiteral("保存"), true},
        {"purchase", 1, 0, true, QStringLiteral("存草稿"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Firm::config->printBillControl = row.printControl;
        BillInfoPage *page = openDraft(row.type);
        ASSERT_NE(page, nullptr);
        BillSendPage *view = openOver(page);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->printButton() != nullptr, row.print);
        ASSERT_NE(view->draftButton(), nullptr);
        EXPECT_EQ(view->draftButton()->text(), row.draft);
        EXPECT_EQ(view->shipButton() != nullptr, row.ship);
        if (row.ship)
            EXPECT_EQ(view->shipButton()->text(), QStringLiteral("发货"));
        const int quarter = (view->width() - 20) / 4;
        EXPECT_EQ(view->draftButton()->width(), quarter);
        EXPECT_EQ(view->draftButton()->height(), 36);
        if (row.print)
            EXPECT_EQ(view->printButton()->width(), quarter);
        // The sheet stands at the bottom, never above 85 % of the height, under the dimmed page.
        EXPECT_EQ(view->sheet()->geometry().bottom(), view->height() - 1);
        EXPECT_LE(view->sheet()->height(), int(view->height() * 0.85));
        EXPECT_EQ(view->barrier()->geometry().bottom() + 1, view->sheet()->y());
        ASSERT_NE(view->sendBlock(), nullptr);
        EXPECT_EQ(view->sendBlock()->addressRow() != nullptr, row.type == 4);
        if (row.type == 4 && row.printControl == 0)
            keepShot(QStringLiteral("bill_send_page_sales"));
        if (row.type == 1)
            keepShot(QStringLiteral("bill_send_page_purchase"));
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() == page);
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// The view lies over the live bill page, which stays on show under the dimmed barrier. Tapping
// that barrier above the sheet, pulling any part of the sheet down (its grip, its list, its bar,
// whose button then does not act) or the system's back closes the view without a result; a
// short pull keeps it.
TEST_F(BillSendPageTest, DimmedAreaAndAPullCloseWithoutAResult)
{
    BillInfoPage *page = openDraft(4);
    ASSERT_NE(page, nullptr);
    BillSendPage *view = openOver(page);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(view->isVisible());
    tap(view->barrier());
    EXPECT_EVENTUALLY(closedWith.has_value());
    EXPECT_FALSE(closedWith->isValid());
    EXPECT_EQ(phoneTop(), page);

    closedWith.reset();
    view = openOver(page);
    ASSERT_NE(view, nullptr);
    pull(view->handle(), 20);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(phoneTop(), view);
    EXPECT_EQ(view->sheet()->geometry().bottom(), view->height() - 1);
    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(closedWith.has_value());

    struct Part
    {
        const char *name;
        std::function<QWidget *(BillSendPage *)> of;
    };
    const Part parts[] = {
        {"grip", [](BillSendPage *v) { return v->handle(); }},
        {"list", [](BillSendPage *v) -> QWidget * { return v->sendBlock()->courierRow(); }},
        {"bar", [](BillSendPage *v) -> QWidget * { return v->draftButton(); }},
    };
    for (const Part &part : parts) {
        SCOPED_TRACE(part.name);
        closedWith.reset();
        view = openOver(page);
        ASSERT_NE(view, nullptr);
        QWidget *w = part.of(view);
        ASSERT_NE(w, nullptr);
        pull(w, BillSendPage::kPullToClose + 20);
        EXPECT_EVENTUALLY(closedWith.has_value());
        EXPECT_FALSE(closedWith->isValid());
        EXPECT_EQ(phoneTop(), page);
    }

    // So does the system's back.
    closedWith.reset();
    view = openOver(page);
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_Back);
    EXPECT_EVENTUALLY(closedWith.has_value());
    EXPECT_FALSE(closedWith->isValid());
    EXPECT_EQ(phoneTop(), page);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());
    EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr) << "the pulled list row took no tap";
}

// A page opened from the view ("打印" here) shows over it, with the view's layer out of its way;
// once that page has gone, the view is back over the bill page as it was.
TEST_F(BillSendPageTest, APageOpenedFromTheViewShowsOverItAndTheViewComesBack)
{
    BillInfoPage *page = openDraft(4);
    ASSERT_NE(page, nullptr);
    BillSendPage *view = openOver(page);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->printButton(), nullptr);
    tap(view->printButton());
    EXPECT_EVENTUALLY(phoneTop() != view);
    QWidget *print = phoneTop();
    EXPECT_STREQ(print->metaObject()->className(), "PrintBillPage");
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(view->isVisible());
    keepShot(QStringLiteral("bill_send_page_print_over"));

    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(phoneTop() == view && view->isVisible());
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(closedWith.has_value());
    tap(view->barrier());
    EXPECT_EVENTUALLY(closedWith.has_value());
    EXPECT_EQ(phoneTop(), page);
}

// The draft button saves with status 0: a refused save keeps the view open, an accepted one
// closes it with 0.
TEST_F(BillSendPageTest, DraftSaveClosesWithZeroAndARefusedOneStays)
{
    bool refuse = true;
    server.on("POST", "bill/info", [&refuse](const StandinServer::Request &) {
        if (refuse)
            return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "编号重复"}, {"data", nullptr}});
        return StandinServer::Reply::json(
            Json{{"retCode", 0}, {"msg", "ok"}, {"data", {{"id", 901}, {"code", "XS-901"}, {"type_id", 4}}}});
    });
    BillInfoPage *page = openDraft(4);
    ASSERT_NE(page, nullptr);
    BillSendPage *view = openOver(page);
    ASSERT_NE(view, nullptr);
    tap(view->draftButton());
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    // The save has ended once it has said why it failed.
    EXPECT_EVENTUALLY(ui->tips.contains(QStringLiteral("单据保存失败！\n编号重复")));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("编号重复")));
    EXPECT_EQ(phoneTop(), view);
    EXPECT_FALSE(closedWith.has_value());

    refuse = false;
    tap(view->draftButton());

    EXPECT_EVENTUALLY(closedWith.has_value());
    EXPECT_EQ(*closedWith, QVariant(0));
    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().bodyJson()["status"], 0);
    EXPECT_EQ(phoneTop(), page);
}

// Shipping checks the bill, saves it with status 2, reloads the customer's account and closes
// with 2.
TEST_F(BillSendPageTest, ShipSavesWithStatusTwoAndClosesWithTwo)
{
    server.onJson("POST", "bill/info", ok(Json{{"id", 902}, {"code", "XS-902"}, {"type_id", 4}}));
    BillInfoPage *page = openDraft(4);
    ASSERT_NE(page, nullptr);
    BillSendPage *view = openOver(page);
    ASSERT_NE(view, nullptr);
    const qsizetype accounts = server.requestsTo(QStringLiteral("report/account/total")).size();
    // The bill is not paid yet: the save asks, and the user goes on.
    ui->answerConfirm(true);
    tap(view->shipButton());
    EXPECT_EVENTUALLY(closedWith.has_value());
    EXPECT_EQ(*closedWith, QVariant(2));
    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().bodyJson()["status"], 2);
    EXPECT_EQ(server.requestsTo(QStringLiteral("report/account/total")).size(), accounts + 1);
}

} // namespace

namespace {

// Over a bill that is no longer a draft the view's blocks show and take no taps, though a placed
// sales bill's delivery block would take them on the bill page; its bar prints at every status.
TEST_F(BillSendPageTest, ContentOfAPlacedBillTakesNoInput)
{
    Firm::config->printBillControl = 1;
    BillInfoPage *page = openDraft(4);
    ASSERT_NE(page, nullptr);
    {
        const BillEdit edit(&page->bm());
        page->bm().status = 1;
    }
    BillSendPage *view = openOver(page);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->sendBlock(), nullptr);
    EXPECT_TRUE(view->sendBlock()->editable());
    EXPECT_NE(view->printButton(), nullptr);
    // Through the window, so that the press reaches whatever stands at that point.
    QWidget *row = view->sendBlock()->courierRow();
    QTest::mouseClick(root()->windowHandle(), Qt::LeftButton, {}, row->mapTo(root(), row->rect().center()));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);
    EXPECT_EQ(phoneTop(), view);
    EXPECT_FALSE(closedWith.has_value());
}

} // namespace
