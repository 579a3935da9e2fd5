#include "model/tp_model.h"
#include "network/write_exchange.h"
#include "partner_fixture.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QTest>

namespace {

class TpModelTest : public PartnerFixture
{
protected:
    void SetUp() override
    {
        PartnerFixture::SetUp();
        const Json tp = Json::array({Json{{"id", 5}, {"name", "甲"}, {"type", 1}}});
        server.onJson("GET", "base/tp/list", list(tp));
        server.onJson("GET", "base/tp/top", list(tp));
        server.onJson("PUT", "base/tp/top", ok());
        server.onJson("DELETE", "base/tp/top", ok(3));
        server.onJson("POST", "base/tp/list", ok(Json{{"id", 77}}));
        server.onJson("PUT", "base/tp/list", ok());
        server.onJson("POST", "base/tp/merge", ok());
        server.onJson("GET", "mina/apply/search", ok(Json{{"id", 5}, {"name", "甲"}}));
        server.onJson("GET", "mall/points/total", ok(Json{{"total_points", 120}}));
        server.onJson("GET", "report/account/bill",
                      list(Json::array({Json{{"id", 11}, {"type_id", 2}, {"final_total", 30.5}}})));
        server.onJson("GET", "report/account/total", ok(Json{{"bill_count", 2}, {"debt", 12.5}}));
    }
};

TEST_F(TpModelTest, EachOperationSendsItsRequest)
{
    auto tp = QCoro::waitFor(TpModel::loadTp(5));
    ASSERT_TRUE(tp);
    EXPECT_EQ(tp->name, QStringLiteral("甲"));
    EXPECT_EQ(QCoro::waitFor(TpModel::loadPageList(1, 20, {}, {1})).size(), 1);
    (void)QCoro::waitFor(TpModel::loadPageList(2, 10, QStringLiteral("李"), {0, 1}));
    (void)QCoro::waitFor(TpModel::loadPageList(1, 10, {}, {}));
    (void)QCoro::waitFor(TpModel::loadTopList());
    (void)QCoro::waitFor(TpModel::loadTopList(0));
    EXPECT_TRUE(QCoro::waitFor(TpModel::setTopTp(5)));
    EXPECT_EQ(QCoro::waitFor(TpModel::removeTopTp(5)), 3);
    EXPECT_EQ(QCoro::waitFor(TpModel::addTp(QStringLiteral("新客户"))), 77);
    EXPECT_TRUE(QCoro::waitFor(TpModel::updateTp(QStringLiteral("a@b.cn"), 5)));
    EXPECT_TRUE(QCoro::waitFor(TpModel::mergeTp(5, 6)));
    auto bound = QCoro::waitFor(TpModel::searchBindTp(QStringLiteral("138")));
    ASSERT_TRUE(bound);
    EXPECT_EQ((*bound)["id"], 5);
    EXPECT_EQ(QCoro::waitFor(TpModel::getPoints(5)), 120);
    const auto bills = QCoro::waitFor(TpModel::loadAccountBill(5, 1, std::nullopt, std::nullopt));
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills[0].finalTotal, 30.5);
    (void)QCoro::waitFor(TpModel::loadAccountBill(5, 0, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)),
                                                  QDateTime(QDate(2024, 2, 1), QTime(0, 0))));
    const auto total = QCoro::waitFor(TpModel::loadAccountTotal(5));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->debt, 12.5);
    EXPECT_EQ(total->acntCount, 0);
    (void)QCoro::waitFor(TpModel::loadAccountTotal(5, QList<qint64>{13, 14}));

    EXPECT_EQ(sent(), (QStringList{
                          "GET base/tp/list page=1&page_size=1&id=5",
                          "GET base/tp/list page=1&page_size=20&q=&type_list=1",
                          "GET base/tp/list page=2&page_size=10&q=李&type_list=0,1",
                          "GET base/tp/list page=1&page_size=10&q=&type_list=[]",
                          "GET base/tp/top type=",
                          "GET base/tp/top type=0",
                          "PUT base/tp/top id=5",
                          "DELETE base/tp/top id=5",
                          R"(POST base/tp/list {"name":"新客户","tel":"","tp_type":1,"level_id":1})",
                          R"(PUT base/tp/list {"id":5,"name":null,"tel":null,"email":"a@b.cn"})",
                          R"(POST base/tp/merge {"src_id":5,"dst_id":6})",
                          "GET mina/apply/search tel=138",
                          "GET mall/points/total tp_id=5",
                          "GET report/account/bill tp_id=5&cash_or_pay=1",
                          "GET report/account/bill tp_id=5&cash_or_pay=0&start_time=2024-02-01 00:00:00.000&"
                          "end_time=2024-02-29 23:59:59.000",
                          "GET report/account/total tp_id=5",
                          "GET report/account/total tp_id=5&type_id_list=13,14",
                      }));
    EXPECT_TRUE(ui->toasts.isEmpty());
}

TEST_F(TpModelTest, AbsentOrFailedAnswersGiveTheEmptyResult)
{
    server.onJson("GET", "mall/points/total", ok(Json::object()));
    server.onJson("GET", "mina/apply/search", ok(Json::array()));
    server.onJson("DELETE", "base/tp/top", ok("3"));
    server.onJson("GET", "base/tp/list", list(Json::array()));
    server.onJson("GET", "report/account/total", Json{{"retCode", -2}, {"msg", "无权"}});
    EXPECT_EQ(QCoro::waitFor(TpModel::getPoints(5)), 0);
    EXPECT_EQ(QCoro::waitFor(TpModel::searchBindTp("1")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(TpModel::removeTopTp(5)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(TpModel::loadTp(5)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(TpModel::loadAccountTotal(5)), std::nullopt);
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, QStringLiteral("无权"));
    server.onJson("GET", "mall/points/total", Json{{"retCode", -2}, {"msg", "无权"}});
    EXPECT_EQ(QCoro::waitFor(TpModel::getPoints(5)), 0);
}

TEST_F(TpModelTest, EmailIsAskedForAndStoredWithoutWaiting)
{
    ui->answerConfirm(false);
    EXPECT_EQ(QCoro::waitFor(TpModel::updateTpEmail(5, QStringLiteral("甲"))), QString());
    ui->answerConfirm(true);
    ui->answerInput(QString());
    EXPECT_EQ(QCoro::waitFor(TpModel::updateTpEmail(5, QStringLiteral("甲"))), QString());
    EXPECT_TRUE(server.requests().isEmpty());

    ui->answerConfirm(true);
    ui->answerInput(QStringLiteral("jia@example.cn"));
    EXPECT_EQ(QCoro::waitFor(TpModel::updateTpEmail(5, QStringLiteral("甲"))), QStringLiteral("jia@example.cn"));
    ASSERT_TRUE(waitForRequests(1));
    // The write runs on without being awaited: its answer is read before the stand-in goes, or
    // the connection closed under it would be toasted into a later test.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return HttpUtils::instance().findChildren<WriteExchange *>().isEmpty(); }, 5000));
    EXPECT_TRUE(ui->toasts.isEmpty());
    EXPECT_EQ(sent(), QStringList{R"(PUT base/tp/list {"id":5,"name":null,"tel":null,"email":"jia@example.cn"})"});
    EXPECT_EQ(ui->confirms.first(), QStringLiteral("甲资料没有填写电子邮箱，是否立即输入？"));
    ASSERT_EQ(ui->inputs.size(), 2);
    EXPECT_EQ(ui->inputs[0], QStringLiteral("请输入客户电子邮箱"));
    EXPECT_EQ(ui->inputOptions[0].maxLength, 100);
}

TEST_F(TpModelTest, MergeChoosesTheTargetAndAsks)
{
    // Closed without a row: no question.
    EXPECT_EQ(QCoro::waitFor(TpModel::mergeTpSelect(QStringLiteral("甲"))), std::nullopt);
    EXPECT_TRUE(ui->confirms.isEmpty());
    ASSERT_EQ(ui->selects.size(), 1);
    const UiSelectorOptions &o = ui->selects[0];
    EXPECT_EQ(o.title, QStringLiteral("客户资料"));
    EXPECT_EQ(o.apiPath, QStringLiteral("base/customer/list"));
    EXPECT_EQ(o.pageSize, 20);
    EXPECT_EQ(o.stateKey, QStringLiteral("status"));
    EXPECT_TRUE(o.autoLoad);
    EXPECT_FALSE(o.multiple);
    EXPECT_TRUE(o.showRecent);
    EXPECT_EQ(o.recentKey, QStringLiteral("SearchCustomer"));
    EXPECT_EQ(o.maxRecent, 9);
    EXPECT_TRUE(o.itemBuilder);

    const Json row{{"id", 6}, {"name", "乙"}, {"tel", "139"}};
    ui->answerSelect(row);
    ui->answerConfirm(false); // "放弃"
    EXPECT_EQ(QCoro::waitFor(TpModel::mergeTpSelect(QStringLiteral("甲"))), std::nullopt);
    ui->answerSelect(row);
    ui->answerConfirm(true);
    EXPECT_EQ(QCoro::waitFor(TpModel::mergeTpSelect(QStringLiteral("甲"))), row);
    ASSERT_EQ(ui->confirms.size(), 2);
    EXPECT_EQ(ui->confirms[1], QStringLiteral("确认将┋【甲】的资料删除？┋\n同时将其资料和业务数据并入到‡【乙】‡？\n"
                                              "此操作不可逆，请谨慎进行！"));
    EXPECT_EQ(ui->confirmOptions[1].confirmTitle, QStringLiteral("确定"));
    EXPECT_EQ(ui->confirmOptions[1].cancelTitle, QStringLiteral("放弃"));
    EXPECT_EQ(ui->confirmOptions[1].title, QStringLiteral("客户资料合并"));
    ASSERT_EQ(ui->confirmOptions[1].marks.size(), 2);
    EXPECT_EQ(ui->confirmOptions[1].marks[0].marker, QStringLiteral("┋"));
    EXPECT_EQ(ui->confirmOptions[1].marks[0].argb, 0xFFFF719Fu);
    EXPECT_EQ(ui->confirmOptions[1].marks[1].marker, QStringLiteral("‡"));
    EXPECT_EQ(ui->confirmOptions[1].marks[1].argb, 0xFFEEA300u);

    EXPECT_FALSE(QCoro::waitFor(TpModel::mergeTp(6, 6)));
    EXPECT_EQ(ui->tips, QStringList{"合并客户相同！无需合并。"});
    EXPECT_TRUE(server.requests().isEmpty());

    // The right is checked before anything else: neither the same-partner tips nor a request.
    Firm::data.modifyTp = false;
    for (const auto &[src, dst] : {std::pair{5, 6}, std::pair{6, 6}}) {
        EXPECT_FALSE(QCoro::waitFor(TpModel::mergeTp(src, dst)));
        ASSERT_FALSE(ui->toasts.isEmpty());
        EXPECT_EQ(ui->toasts.last().message, QStringLiteral("你没有权限删除往来单位"));
    }
    EXPECT_EQ(ui->toasts.size(), 2);
    EXPECT_EQ(ui->tips.size(), 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TpModelTest, MergeRowMarksTheSearchAndShowsOnlyADebt)
{
    const UiSelectorRow plain = TpModel::mergeRow(Json{{"name", "张三"}, {"tel", "13900"}}, QString());
    EXPECT_EQ(plain.text, QStringLiteral("‡电话：‡13900\n‡客户：‡张三"));
    EXPECT_EQ(plain.trailing, QString());

    const UiSelectorRow hit =
        TpModel::mergeRow(Json{{"name", "张三139"}, {"tel", "13900139"}, {"debt", 12.5}}, QStringLiteral("139"));
    EXPECT_EQ(hit.text, QStringLiteral("‡电话：‡┋139┋00┋139┋\n‡客户：‡张三┋139┋"));
    EXPECT_EQ(hit.trailing, QStringLiteral("欠款：12.5"));

    EXPECT_EQ(TpModel::mergeRow(Json{{"debt", 0}}, QStringLiteral("x")).trailing, QString());
    EXPECT_EQ(TpModel::mergeRow(Json{{"debt", 0}}, QStringLiteral("x")).text, QStringLiteral("‡电话：‡\n‡客户：‡"));
}

} // namespace
