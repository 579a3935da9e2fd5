/*
 * Drives the goods list's delete, shelving and pinning calls against a scripted server and a
 * scripted UI, and checks the result, the requests sent and what the user sees. A test first
 * registers the server's answers and the dialog's choice, then runs the coroutine to its end with
 * QCoro::waitFor, then reads the recorded requests, routes and toasts. These records grow through
 * a whole test, so checks after a second call look at the last entry or at a total.
 */
#include "model/goods_list_model.h"
#include "model/goods_model_fixture.h"
#include "util/env.h"
#include "util/time_utils.h"

#include <QVariantMap>

namespace {

// The code picks the branch in deleteGoods: -2 leads to the warning dialog, -1 to the failure
// dialog, -3 to neither. The bill fields in data feed the dialog and the bill page opened from it.
Json refusal(qint64 code)
{
    return Json{{"retCode", code},
                {"msg", "refused"},
                {"data",
                 {{"msg", "商品已被┋采购单┋使用"}, {"bill_id", 900}, {"type_id", 1}, {"code", "CG-001"}, {"ids", "11,12"}}}};
}

class GoodsListActionsTest : public GoodsModelFixture
{
protected:
    // The desktop flag and the clock are global and outlive a test, so they are put back here even
    // for tests that leave them alone.
    void TearDown() override
    {
        ENV::desktopMode = true;
        TimeUtils::setClock({});
        GoodsModelFixture::TearDown();
    }

    // Picks requests by path, not by method, so it suits tests that send nothing but deletions to
    // this path. The bodies keep the order of sending.
    QList<Json> deleteBodies() const
    {
        QList<Json> out;
        for (const auto &r : server.requestsTo("base/goods/list"))
            out << r.bodyJson();
        return out;
    }
};

TEST_F(GoodsListActionsTest, WithoutTheRightNothingIsSent)
{
    // The fixture grants this right. Without it the call must stop before the waiting box and
    // before the first request.
    Firm::data.modifyGoods = false;
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::deleteGoods({11})), 0);
    EXPECT_EQ(toastTexts(), QStringList{"你没有权限删除商品"});
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(ui->loadingShown, 0);
}

TEST_F(GoodsListActionsTest, AnAcceptedDeletionSaysSo)
{
    server.onJson("DELETE", "base/goods/list", ok());
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::deleteGoods({11, 12})), 1);
    // The inner parentheses keep the macro from splitting its arguments at the commas within the
    // braces.
    EXPECT_EQ(deleteBodies(), QList<Json>{(Json{{"id_list", {11, 12}}, {"force_delete", false}})});
    EXPECT_TRUE(queryOf(only("base/goods/list")).empty());
    EXPECT_EQ(ui->loadingMessages, QStringList{"正在删除商品，请稍后"});
    EXPECT_EQ(toastTexts(), QStringList{"商品删除成功"});
}

struct WarnCase
{
    const char *name;
    QVariant choice;   // what the warning dialog closes with
    int outcome;
    int requests;      // deletions sent
    bool billOpened;
};

class GoodsDeleteWarnTest : public GoodsListActionsTest, public ::testing::WithParamInterface<WarnCase>
{
};

TEST_P(GoodsDeleteWarnTest, OnlyForcingSendsTheSameIdsAgain)
{
    const WarnCase &c = GetParam();
    // The first deletion is refused with -2 and later ones are accepted, so a forced repeat can
    // succeed. The handler holds pass by reference and may run only while this test body does.
    int pass = 0;
    server.on("DELETE", "base/goods/list", [&pass](const StandinServer::Request &) {
        return StandinServer::Reply::json(++pass == 1 ? refusal(-2) : ok());
    });
    // Set before the call, because waitFor does not return until the dialog has been answered.
    ui->answerRoute(c.choice);
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::deleteGoods({11, 12})), c.outcome);

    const auto bodies = deleteBodies();
    // A fatal check, since the lines below index into bodies.
    ASSERT_EQ(bodies.size(), c.requests);
    EXPECT_EQ(bodies[0], (Json{{"id_list", {11, 12}}, {"force_delete", false}}));
    if (c.requests == 2) {
        EXPECT_EQ(bodies[1], (Json{{"id_list", {11, 12}}, {"force_delete", true}}));
    }

    ASSERT_GE(ui->routes.size(), 1);
    EXPECT_EQ(ui->routes[0].name, QStringLiteral("GoodsDeleteWarnDialog"));
    const QVariantMap args = ui->routes[0].arguments.toMap();
    EXPECT_EQ(args.value("msg").toString(), QStringLiteral("商品已被┋采购单┋使用"));
    EXPECT_EQ(args.value("code").toString(), QStringLiteral("CG-001"));
    // The dialog is route 0; a bill opened from it comes after it as route 1.
    EXPECT_EQ(ui->routes.size(), c.billOpened ? 2 : 1);
    if (c.billOpened) {
        EXPECT_EQ(ui->routes[1].name, QStringLiteral("BillForm"));
        EXPECT_EQ(ui->routes[1].arguments.toMap(), (QVariantMap{{"typeId", 1}, {"billId", 900}}));
    }
}

// The last argument names each test after its case, so names must be unique and fit for a test
// name. An empty QVariant is a dialog closed without a choice, which ends like "abandon": result 0
// and one request.
INSTANTIATE_TEST_SUITE_P(Choices, GoodsDeleteWarnTest,
                         ::testing::Values(WarnCase{"force", QStringLiteral("force"), 1, 2, false},
                                           WarnCase{"abandon", QStringLiteral("abandon"), 0, 1, false},
                                           WarnCase{"closed", QVariant(), 0, 1, false},
                                           WarnCase{"viewDraft", QStringLiteral("view"), 0, 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsListActionsTest, RefusedWithBillsTheUserMayStopTheGoodsInstead)
{
    server.onJson("DELETE", "base/goods/list", refusal(-1));
    server.onJson("PUT", "base/goods/status", ok());

    ui->answerRoute(QStringLiteral("stop"));
    // 2 means stopped instead of deleted, apart from 1 for deleted and 0 for nothing done.
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::deleteGoods({11, 12})), 2);
    EXPECT_EQ(ui->routes.at(0).name, QStringLiteral("GoodsDeleteFailDialog"));
    // Stopping sends the ids in the query, joined as "11,12", where a deletion sends them as an
    // array in the body.
    EXPECT_EQ(queryOf(only("base/goods/status")), (Json{{"id_list", "11,12"}, {"status", "0"}}));
    EXPECT_EQ(deleteBodies().size(), 1);

    // Looking at the bill, in the phone layout, or closing: nothing deleted, nothing stopped.
    ENV::desktopMode = false;
    ui->answerRoute(QStringLiteral("view"));
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::deleteGoods({11, 12})), 0);
    EXPECT_EQ(ui->routes.last().name, QStringLiteral("BillInfoPage"));
    // No choice is set before this call, so this is the closing case.
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::deleteGoods({11, 12})), 0);
    // Still the one request from the "stop" round above.
    EXPECT_EQ(server.requestsTo("base/goods/status").size(), 1);
}

TEST_F(GoodsListActionsTest, OtherRefusalsEndQuietly)
{
    server.onJson("DELETE", "base/goods/list", refusal(-3));
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::deleteGoods({11})), 0);
    // The code -2 alone does not open the warning dialog: without data there is no bill to show.
    server.onJson("DELETE", "base/goods/list", Json{{"retCode", -2}, {"msg", "refused"}});
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::deleteGoods({11})), 0);
    EXPECT_TRUE(ui->routes.isEmpty());
    EXPECT_TRUE(ui->toasts.isEmpty());
    EXPECT_TRUE(ui->tips.isEmpty());
    // The waiting box goes when nothing takes its place.
    EXPECT_EQ(ui->toastsDismissed, 2);
}

TEST_F(GoodsListActionsTest, BatchShelvingSendsTheSelectionAndUpdatesItAfterAcceptance)
{
    // A fixed clock lets shelvesTime be compared exactly below.
    TimeUtils::setClock([] { return QDateTime(QDate(2026, 5, 4), QTime(9, 30)); });
    server.onJson("POST", "base/goods/batch_edit_mall", ok());
    GoodsListModel model;
    // Stands in for the query a list load leaves behind; batchEditShelves sends it along in the
    // URL, next to the ids in the body.
    model.query = Json{{"page", 1}, {"page_size", 20}, {"desc", "create_time"}};
    GoodsListData a, b;
    a.id = 1;
    b.id = 2;
    model.selectedGoods = {a, b};

    EXPECT_TRUE(QCoro::waitFor(model.batchEditShelves(true, QStringLiteral("3,5"), 2.0)));
    const auto sent = only("base/goods/batch_edit_mall");
    EXPECT_EQ(sent.bodyJson(), (Json{{"edit_all", false},
                                     {"id_list", {1, 2}},
                                     {"dst_shelves", true},
                                     {"dst_moq", 2.0},
                                     {"shelves_tp", "3,5"}}));
    EXPECT_EQ(queryOf(sent), (Json{{"page", "1"}, {"page_size", "20"}, {"desc", "create_time"}}));
    // The selected records are changed in place, so the list can show the new state without
    // loading again.
    for (const GoodsListData &row : model.selectedGoods) {
        EXPECT_TRUE(row.onShelves);
        EXPECT_EQ(row.moq, 2.0);
        EXPECT_EQ(row.shelvesTime, timeToDateTime(QDateTime(QDate(2026, 5, 4), QTime(9, 30))));
    }

    // With no price types or minimum quantity given, their keys are left out of the body
    // altogether.
    EXPECT_TRUE(QCoro::waitFor(model.batchEditShelves(false)));
    EXPECT_EQ(server.requestsTo("base/goods/batch_edit_mall").last().bodyJson(),
              (Json{{"edit_all", false}, {"id_list", {1, 2}}, {"dst_shelves", false}}));

    // The rows are off the shelves from the call before. If the model changed them ahead of the
    // answer, the first one would now read as on.
    server.onJson("POST", "base/goods/batch_edit_mall", Json{{"retCode", -1}, {"msg", "no"}});
    EXPECT_FALSE(QCoro::waitFor(model.batchEditShelves(true)));
    EXPECT_FALSE(model.selectedGoods[0].onShelves);
}

TEST_F(GoodsListActionsTest, DirectShelvingNeedsCodeZero)
{
    // A positive code is no success either: the result is false and no success toast appears.
    server.onJson("POST", "mall/shelves/goods", Json{{"retCode", 1}, {"msg", "partly"}});
    EXPECT_FALSE(QCoro::waitFor(GoodsListModel::batchShelves({4, 5}, 1.5, QString())));
    EXPECT_TRUE(ui->toasts.isEmpty());
    // Must come before the second call, because only() expects exactly one request to the path.
    EXPECT_EQ(only("mall/shelves/goods").bodyJson(), (Json{{"moq", 1.5}, {"tp_list", ""}, {"goods_id_list", {4, 5}}}));

    server.onJson("POST", "mall/shelves/goods", ok());
    EXPECT_TRUE(QCoro::waitFor(GoodsListModel::batchShelves({4}, 1, QStringLiteral("3"))));
    EXPECT_EQ(toastTexts(), QStringList{"货品上架成功！"});
}

TEST_F(GoodsListActionsTest, PinningAndUnpinning)
{
    server.onJson("PUT", "base/goods/top", ok());
    // The number in data becomes the result of removeTopGoods.
    server.onJson("DELETE", "base/goods/remove_top", ok(Json(3)));
    EXPECT_TRUE(QCoro::waitFor(GoodsListModel::setTopGoods(9)));
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::removeTopGoods(9)), 3);
    EXPECT_EQ(queryOf(only("base/goods/remove_top")), (Json{{"id", "9"}}));
    server.onJson("DELETE", "base/goods/remove_top", Json{{"retCode", -1}, {"msg", "no"}});
    // A refusal gives nullopt, so it cannot be taken for a number from the server. The toast list
    // then holds just the server's message, which shows that the two accepted calls said nothing.
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::removeTopGoods(9)), std::nullopt);
    EXPECT_EQ(toastTexts(), QStringList{"no"});
}

} // namespace
