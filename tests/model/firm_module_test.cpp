/*
 * Checks how Firm finds the module behind a route and judges the right to enter it, working on a
 * hand-filled module list without a server. The tests depend on the list keeping its insertion
 * order, since the first match decides. ScriptedUiSeam collects the toast that a refusal shows.
 */
#include "model/firm.h"
#include "support/scripted_ui_seam.h"

#include <gtest/gtest.h>

namespace {

ModuleData module(qint64 id, const QString &pages, const QString &forms, bool power, std::optional<Json> arguments = {},
                  std::optional<Json> formArguments = {})
{
    ModuleData m;
    m.id = id;
    m.pageNames = pages;
    m.formNames = forms;
    m.power = power;
    m.arguments = std::move(arguments);
    m.formArguments = std::move(formArguments);
    return m;
}

class FirmModuleTest : public ::testing::Test
{
protected:
    // moduleList is static, so it is emptied before and after a test to keep modules from reaching
    // the next one.
    void SetUp() override { Firm::moduleList = ModuleMap(); }
    void TearDown() override { Firm::moduleList = ModuleMap(); }
    ScriptedUiSeam ui;
};

TEST_F(FirmModuleTest, RightsFollowTheFirstModuleServingTheRoute)
{
    Firm::moduleList.insert(1, module(1, "GoodsListPage", "GoodsBillForm,SaleBillForm", false));
    Firm::moduleList.insert(2, module(2, "", "SaleBillForm", true));

    // A route that no module serves is allowed, and without a toast.
    EXPECT_TRUE(Firm::modulePower("UnknownForm"));
    EXPECT_TRUE(ui.toasts.isEmpty());
    EXPECT_EQ(Firm::findModule("UnknownForm").id, std::nullopt);

    // Both modules list SaleBillForm: the first in order decides, and refuses.
    EXPECT_EQ(Firm::findModule("SaleBillForm").id, 1);
    EXPECT_FALSE(Firm::modulePower("SaleBillForm"));
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, QStringLiteral("你没有权限进入此模块！"));
    // A part of a name is no match.
    EXPECT_TRUE(Firm::modulePower("Goods"));
}

TEST_F(FirmModuleTest, ArgumentsMustBeHeldByTheMatchingMap)
{
    // A module matches when its arguments hold the ones asked for; further keys such as "other" do
    // not matter. Asking for type 4 passes over module 1 with type 5 and gives 2. Type 7 gives
    // none, not even module 3, which has no arguments.
    Firm::moduleList.insert(1, module(1, "BillListPage", "", true, Json{{"type", 5}, {"other", 1}}));
    Firm::moduleList.insert(2, module(2, "BillListPage", "", true, Json{{"type", 4}, {"other", 1}}));
    Firm::moduleList.insert(3, module(3, "BillListPage", "", true));
    Firm::moduleList.insert(4, module(4, "", "BillForm", true, Json{{"type", 4}}, Json{{"type", 9}}));

    EXPECT_EQ(Firm::findModule("BillListPage", Json{{"type", 4}}).id, 2);
    EXPECT_EQ(Firm::findModule("BillListPage", Json{{"type", 7}}).id, std::nullopt);
    EXPECT_EQ(Firm::findModule("BillListPage").id, 1);
    // A route listed only among the forms is tested against the form arguments.
    EXPECT_EQ(Firm::findModule("BillForm", Json{{"type", 9}}).id, 4);
    EXPECT_EQ(Firm::findModule("BillForm", Json{{"type", 4}}).id, std::nullopt);
}

TEST_F(FirmModuleTest, ALaterModuleWithTheSameIdReplacesItInPlace)
{
    Firm::moduleList.insert(1, module(1, "A", "", true));
    Firm::moduleList.insert(2, module(2, "A", "", true));
    // The id is known, so the entry keeps position 0 and gets the new pages; route A is then left
    // to module 2.
    Firm::moduleList.insert(1, module(1, "B", "", true));
    ASSERT_EQ(Firm::moduleList.size(), 2);
    EXPECT_EQ(Firm::moduleList.items()[0].second.pageNames, "B");
    EXPECT_EQ(Firm::findModule("A").id, 2);
}

} // namespace
