#include "pages/base/owner/owner_module_page.h"

#include "pages/base/owner/owner_screen_fixture.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

namespace {

ModuleData module(qint64 id, const char *name, std::optional<const char *> group)
{
    ModuleData m;
    m.id = id;
    m.name = QString::fromUtf8(name);
    m.sourceName = m.name;
    if (group)
        m.typeName = QString::fromUtf8(*group);
    m.namedRoutes = false;
    m.power = true;
    return m;
}

QList<qint64> idsOf(const QList<ModuleData> &modules)
{
    QList<qint64> out;
    for (const ModuleData &m : modules)
        out << m.id.value_or(0);
    return out;
}

} // namespace

// The checklist over the firm's modules: 1–3 in "销售", 4–5 in "采购", 6 without a group; the
// roles "店长" (modules 5, 1 and one the firm lacks) and "空角色" (no module list).
class OwnerModulePageTest : public OwnerScreenFixture
{
protected:
    void SetUp() override
    {
        OwnerScreenFixture::SetUp();
        m_saved = Firm::moduleList;
        Firm::moduleList = ModuleMap();
        for (const ModuleData &m : {module(1, "销售单", "销售"), module(2, "销售订单", "销售"),
                                    module(3, "销售退货", "销售"), module(4, "进货单", "采购"),
                                    module(5, "进货订单", "采购"), module(6, "帮助", std::nullopt)})
            Firm::moduleList.insert(m.id.value_or(0), m);
        server.onJson("GET", "sys/module/role",
                      ok(Json::array({Json{{"id", 1}, {"name", "店长"}, {"module_list", "5,1,99"}},
                                      Json{{"id", 2}, {"name", "空角色"}}})));
    }

    void TearDown() override
    {
        OwnerScreenFixture::TearDown();
        Firm::moduleList = m_saved;
    }

    OwnerModulePage *openPage(QList<qint64> chosen, bool rolesLoaded = true)
    {
        QList<ModuleData> modules;
        for (const qint64 id : chosen)
            modules << *Firm::moduleList.find(id);
        return open<OwnerModulePage>({modules}, [rolesLoaded](OwnerModulePage *p) {
            return (!rolesLoaded || p->rolesLoaded()) && p->moduleButton(1) != nullptr;
        });
    }

    // Whether the button shows its module ticked: the primary bold name and a coloured tick.
    static bool marked(ExIconButton *button)
    {
        const auto *label = qobject_cast<QLabel *>(button->textWidget());
        const QColor primary = currentTheme().primary;
        const bool name = label->palette().color(QPalette::WindowText) == primary && label->font().bold();
        const bool tick = button->glyph() && button->glyphColor() == primary;
        EXPECT_EQ(name, tick) << "the name and the tick disagree";
        return name && tick;
    }

    QList<qint64> markedIds(OwnerModulePage *page)
    {
        QList<qint64> out;
        for (qint64 id = 1; id <= 6; ++id)
            if (marked(page->moduleButton(id)))
                out << id;
        return out;
    }

    QList<qint64> save()
    {
        QTest::keyClick(top(), Qt::Key_S, Qt::AltModifier);
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_TRUE(outcome->result.canConvert<QList<ModuleData>>());
        return idsOf(outcome->result.value<QList<ModuleData>>());
    }

    void tap(OwnerModulePage *page, qint64 id) { click(page->moduleButton(id)); }

    void tapAll(OwnerModulePage *page, int group)
    {
        ExCheckBox *box = page->groupBox(group);
        ASSERT_NE(box, nullptr);
        click(box->box());
    }

    // Opens the role sheet and answers its entries' texts; picks entry when given.
    QStringList roleSheet(OwnerModulePage *page, std::optional<int> entry)
    {
        click(page->roleRow()->valueArea());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr);
        if (!sheet)
            return {};
        QApplication::processEvents();
        QStringList texts;
        for (QWidget *item : sheet->items())
            if (auto *text = item->findChild<SuperRichText *>(QStringLiteral("clickSelectEntryText")))
                texts << text->plainText();
        if (entry) {
            click(sheet->items().value(*entry));
        } else {
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(2, 2));
        }
        EXPECT_EVENTUALLY(visible<ShowListWidget>(QStringLiteral("listSheetPage")) == nullptr);
        return texts;
    }

    ModuleMap m_saved;
};

// The groups follow the module list's order, modules without a group name forming one of their
// own; the opening choice is marked and comes back as it was; a module unticked and ticked again
// goes to the end; leaving answers nothing.
TEST_F(OwnerModulePageTest, TapsKeepTheTickOrderAndLeavingAnswersNothing)
{
    OwnerModulePage *page = openPage({4, 1});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->groups(), (QList<QString>{QStringLiteral("销售"), QStringLiteral("采购"), QString()}));
    QStringList headings;
    for (QLabel *l : shown<QLabel>(QStringLiteral("ownerModuleGroupName")))
        headings << l->text();
    EXPECT_EQ(headings, (QStringList{QStringLiteral("销售"), QStringLiteral("采购"), QString()}));
    EXPECT_EQ(markedIds(page), (QList<qint64>{1, 4}));
    shot(QStringLiteral("erp-owner-module-page"));

    ExIconButton *one = page->moduleButton(1);
    for (qint64 id : {1, 3, 1, 6})
        tap(page, id);
    // The buttons were re-marked, not built again.
    EXPECT_EQ(page->moduleButton(1), one);
    EXPECT_EQ(markedIds(page), (QList<qint64>{1, 3, 4, 6}));
    EXPECT_EQ(save(), (QList<qint64>{4, 3, 1, 6}));

    page = openPage({2});
    ASSERT_NE(page, nullptr);
    tap(page, 5);
    QTest::keyClick(top(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.isValid());
}

// "全选" adds the group's modules after the ticked ones, and unticking it drops every module of
// the group, those ticked at the opening too; the other groups keep theirs, and single taps do
// not move the box.
TEST_F(OwnerModulePageTest, SelectAllOnThenOffDropsTheWholeGroup)
{
    OwnerModulePage *page = openPage({2, 5});
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->groupBox(0)->value());
    tapAll(page, 0);
    EXPECT_TRUE(page->groupBox(0)->value());
    EXPECT_EQ(idsOf(page->ticked()), (QList<qint64>{2, 5, 1, 3}));
    EXPECT_EQ(markedIds(page), (QList<qint64>{1, 2, 3, 5}));
    tap(page, 3);
    EXPECT_TRUE(page->groupBox(0)->value());
    EXPECT_TRUE(page->groupFlag(0));
    tapAll(page, 0);
    EXPECT_FALSE(page->groupBox(0)->value());
    EXPECT_EQ(markedIds(page), (QList<qint64>{5}));

    // The group without a name is a group like the others.
    tapAll(page, 2);
    EXPECT_EQ(save(), (QList<qint64>{5, 6}));
}

// A role replaces every tick with its modules in module-list order (ids the firm lacks are left
// out); choosing the applied role again clears all and applies none, and once more applies it.
// A role without a module list ticks nothing.
TEST_F(OwnerModulePageTest, ARoleFillsTheTicksAndChoosingItAgainClearsThem)
{
    OwnerModulePage *page = openPage({2, 3});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->roleRow()->valueText()->plainText(), QStringLiteral("店长"));
    EXPECT_EQ(roleSheet(page, 0), (QStringList{QStringLiteral("店长"), QStringLiteral("空角色")}));
    EXPECT_EVENTUALLY(page->appliedRole() == std::optional<int>(0));
    EXPECT_EQ(idsOf(page->ticked()), (QList<qint64>{1, 5}));
    EXPECT_EQ(markedIds(page), (QList<qint64>{1, 5}));

    tap(page, 4);
    roleSheet(page, 0);
    EXPECT_EVENTUALLY(page->appliedRole() == std::nullopt);
    EXPECT_TRUE(page->ticked().isEmpty());
    EXPECT_TRUE(markedIds(page).isEmpty());

    roleSheet(page, 0);
    EXPECT_EVENTUALLY(page->appliedRole() == std::optional<int>(0));
    EXPECT_EQ(idsOf(page->ticked()), (QList<qint64>{1, 5}));

    tap(page, 6);
    roleSheet(page, 1);
    EXPECT_EVENTUALLY(page->appliedRole() == std::optional<int>(1));
    EXPECT_EQ(page->roleRow()->valueText()->plainText(), QStringLiteral("空角色"));
    EXPECT_TRUE(markedIds(page).isEmpty());
    EXPECT_TRUE(save().isEmpty());
}

// Without roles the row shows nothing and its sheet offers nothing; ticks stay as they were.
TEST_F(OwnerModulePageTest, NoRolesLeaveAnEmptyRowAndSheet)
{
    server.onJson("GET", "sys/module/role", ok(Json::array()));
    OwnerModulePage *page = openPage({1});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->roleRow()->valueText()->plainText(), QString());
    EXPECT_TRUE(roleSheet(page, std::nullopt).isEmpty());
    EXPECT_EQ(save(), (QList<qint64>{1}));
}
