/*
 * Opens the points list of one partner against a scripted server and checks the request's paging,
 * the texts in the rows and what a tap on a row opens. The answer has to be registered before the
 * page opens, because the page loads on opening. A bill form factory that only records its
 * arguments takes the place of the real form, so the tests read the opened bill from there.
 */
#include "pages/base/customer/points_list_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/qstring_print.h"

#include <QLabel>

namespace {

// The server sends what was granted and what is left; the used amount shown in a row is their
// difference. The type_id 4 has to match the bill type configured in SetUp.
Json movement(qint64 id, qint64 billId, const char *code, qint64 granted, qint64 left)
{
    return Json{{"id", id},
                {"bill_id", billId},
                {"bill_code", code},
                {"bill_type_name", "销售单"},
                {"create_points", granted},
                {"points", left},
                {"create_time", "2026-03-02 10:15:00"},
                {"create_type", 1},
                {"type_id", 4}};
}

} // namespace

class PointsListPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("销售"));
        Firm::billConfigList[4].typeName = QStringLiteral("销售单");
        // Returning null builds no form; the recorded arguments are all the test needs.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [this](const BillFormArgs &a) -> QWidget * {
            opened << a;
            return nullptr;
        });
    }

    void TearDown() override
    {
        // The factory holds a pointer to this fixture, so it is taken out of the static registry
        // before the fixture is destroyed.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), {});
        BillScreenFixture::TearDown();
    }

    PointsListPage *open(qint64 tpId)
    {
        Routes::inst().to<PointsListPage>({.tpId = tpId}); // not awaited
        PointsListPage *page = nullptr;
        // The sent request is part of the condition so that a page which has not begun to load is
        // not taken for a loaded one. This works only if no earlier request to the path is still
        // recorded.
        EXPECT_EVENTUALLY((page = qobject_cast<PointsListPage *>(Routes::inst().navigatorKey()->top())) &&
                          !server.requestsTo(QStringLiteral("mall/points/list")).isEmpty() && !page->loading);
        return page;
    }

    static QStringList texts(PointsListPage *page, const QString &name)
    {
        QStringList out;
        for (QWidget *row : page->rowWidgets())
            for (QLabel *l : row->findChildren<QLabel *>(name))
                out << l->text();
        return out;
    }

    QList<BillFormArgs> opened;
};

// Each row shows what its bill granted, what was used of it and what is left; a tap closes the page
// and opens the bill with the loaded rows to step through.
TEST_F(PointsListPageTest, RowsShowGrantUseAndRestAndATapOpensTheBill)
{
    server.onJson("GET", "mall/points/list",
                  ok(Json::array({movement(1, 81, "XS-081", 50, 50), movement(2, 82, "XS-082", 120, 20)})));
    PointsListPage *page = open(7);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->rowWidgets().size() == 2);
    const auto query = server.requestsTo(QStringLiteral("mall/points/list")).first().query;
    EXPECT_EQ(query.queryItemValue(QStringLiteral("tp_id")), QStringLiteral("7"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("20"));
    // Used is granted minus left: 50 - 50 = 0 and 120 - 20 = 100.
    EXPECT_EQ(texts(page, QStringLiteral("pointsGrant")),
              (QStringList{QStringLiteral("送积分：50   已抵扣：0"), QStringLiteral("送积分：120   已抵扣：100")}));
    EXPECT_EQ(texts(page, QStringLiteral("pointsLeft")), (QStringList{QStringLiteral("50"), QStringLiteral("20")}));
    shot(QStringLiteral("erp-points-list-page"));

    click(page->rowWidgets().at(1));
    EXPECT_EVENTUALLY(opened.size() == 1);
    EXPECT_EQ(opened[0].typeId, 4);
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(82));
    // The list to step through holds every loaded row as bill id and type, including the tapped
    // one, in the order shown.
    ASSERT_TRUE(opened[0].nextBillList);
    EXPECT_EQ(*opened[0].nextBillList, (BillList{{81, 4}, {82, 4}}));
    EXPECT_EVENTUALLY(qobject_cast<PointsListPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
}

// No movements, or a failed answer: the base's empty list.
TEST_F(PointsListPageTest, NoMovementsShowTheEmptyList)
{
    for (const Json &answer : {ok(Json::array()), Json{{"retCode", -1}, {"msg", "失败"}}}) {
        SCOPED_TRACE(answer.dump());
        server.onJson("GET", "mall/points/list", answer);
        PointsListPage *page = open(8);
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY(page->emptyPicture() != nullptr);
        EXPECT_TRUE(page->rowWidgets().isEmpty());
        // Leaves the page so that the next round finds its own page on top.
        Routes::inst().back();
        QApplication::processEvents();
        // Without this the next open() would see this round's request and could stop waiting too
        // early.
        server.clearRequests();
    }
}
