#include "forms/bill/bill_form_fixture.h"

#include "forms/bill/bill_list_form.h"

namespace {
Json listRow(qint64 id, const char *code)
{
    return Json{{"id", id}, {"type_id", 17}, {"code", code}, {"type_name", "单据17"}, {"date", "2026-03-01"},
                {"tp_name", ""}, {"final_total", 10.5}};
}
} // namespace

class BillListFormTest : public BillFormFixture
{
};

TEST_F(BillListFormTest, OpensABillWithTheListAndDropsItsRowWhenItIsDeleted)
{
    server.onJson("GET", "bill/list", ok(Json::array({listRow(900, "ZH-1"), listRow(901, "ZH-2"), listRow(902, "ZH-3")})));
    BillListForm::Args args;
    args.typeIdList = {17};
    auto *list = new BillListForm(args);
    FormRoutes::inst().newTab(list, QStringLiteral("BillListForm"));
    ASSERT_EQ(tabs().selectedContent(), list);
    EXPECT_EVENTUALLY_EQ(list->gridCtrl().rows().size(), size_t(3));
    shot(m_window.get(), QStringLiteral("bill_list_form"));
    const auto sent = server.requestsTo("bill/list");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0].query.queryItemValue("type_id_list"), "17");
    EXPECT_EQ(sent[0].query.queryItemValue("page"), "1");

    server.onJson("GET", "bill/info", savedBill(901, "ZH-2"));
    list->openBill(list->gridCtrl().rows()[1]);
    auto *form = dynamic_cast<AccountBillForm *>(tabs().selectedContent());
    ASSERT_TRUE(form);
    waitLoaded(form, 901);
    EXPECT_EQ(form->billList(), (BillList{{900, 17}, {901, 17}, {902, 17}}));

    form->bm().isDeleted = true;
    (void)form->saveBillOkProcess(form->args().billId, form->args().onSavedBill);
    EXPECT_EVENTUALLY_EQ(list->gridCtrl().rows().size(), size_t(2));
    EXPECT_EQ(list->billList(), (BillList{{900, 17}, {902, 17}}));
    EXPECT_EQ(tabs().count(), 1);
}

TEST_F(BillListFormTest, ReadsItsPresetFiltersFromARouteMap)
{
    const auto none = BillListForm::Args::fromVariant(QVariant());
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->billStatus);
    const auto some = BillListForm::Args::fromVariant(QVariantMap{{"billStatus", 1}, {"billSettle", 2}});
    ASSERT_TRUE(some.ok());
    EXPECT_EQ(some->billStatus, 1);
    EXPECT_EQ(some->billSettle, 2);
    EXPECT_FALSE(some->billSource);
    EXPECT_FALSE(BillListForm::Args::fromVariant(QVariantMap{{"billSource", "x"}}).ok());
}
