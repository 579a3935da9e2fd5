#include "pages/home/home_select_module_page.h"
#include "pages/home/module_list_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_module_button.h"
#include "widgets/picture_test_support.h"
#include "widgets/screen/page_parts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>

namespace {

// Builds a module from its id alone: 101 becomes "模块101" with icon "m101.png". Ids below 200 get
// the type "货品" and the rest "进货", so the id also decides the group. A sort id marks a place among
// the often-used ones; without it the module is merely on offer.
ModuleData module(qint64 id, std::optional<qint64> sortId = std::nullopt, bool power = true)
{
    ModuleData m;
    m.id = id;
    m.name = QStringLiteral("模块%1").arg(id);
    m.sourceName = m.name;
    m.power = power;
    m.namedRoutes = true;
    m.icon = QStringLiteral("m%1.png").arg(id);
    m.typeName = id < 200 ? QStringLiteral("货品") : QStringLiteral("进货");
    m.sortId = sortId;
    return m;
}

// The same module as the server would send it, for answers to the list request. Missing values
// turn into 0, an empty text or false.
Json moduleJson(const ModuleData &m)
{
    Json j{{"id", m.id.value_or(0)},
           {"name", m.name.value_or(QString()).toStdString()},
           {"power", m.power.optional().value_or(false)},
           {"named_routes", true},
           {"icon", m.icon.toStdString()},
           {"type_name", m.typeName.value_or(QString()).toStdString()}};
    // The key is left out rather than sent as null when the module has no place among the
    // often-used ones.
    if (m.sortId)
        j["sort_id"] = *m.sortId;
    return j;
}

// Replaces the whole list instead of adding to it. Call it before the page opens, since open()
// passes on just the chosen modules and the others come from here.
void installModules(const QList<ModuleData> &modules)
{
    ModuleMap map;
    for (const ModuleData &m : modules)
        map.insert(m.id.value_or(0), m);
    Firm::moduleList = map;
}

void shotOf(QWidget *w, const QString &name)
{
    // Lets pending layout and paint events run first, so that the picture shows the settled page.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    saveShot(*w, name);
}

// The often-used modules page in the phone layout over the stand-in.
class HomeSelectModulePageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        ManualClock::install();
    }

    void TearDown() override
    {
        // The task of the route goes first, while the screen and the manual clock it was started
        // under still stand.
        m_result.reset();
        ManualClock::uninstall();
        // The list is static and would otherwise carry this test's modules into the next one.
        Firm::moduleList = ModuleMap();
        PhoneScreenFixture::TearDown();
    }

    // Opens the page with the given modules in the strip and waits for a module button. At least
    // one module must therefore be there to show, or the wait fails.
    void open(const QList<ModuleData> &chosen)
    {
        page = new HomeSelectModulePage({.modules = chosen});
        m_result = std::make_unique<QCoro::Task<QVariant>>(PageRoutes::inst().to(page));
        EXPECT_EVENTUALLY(page->isVisible() && !page->findChildren<ExModuleButton *>().isEmpty());
        QApplication::processEvents();
    }

    // The module's button in the strip of chosen ones or in its group.
    ExModuleButton *button(qint64 id, bool inStrip) const
    {
        // A chosen module has two buttons of the same object name, one in the strip and one in its
        // group, so the ancestor tells them apart. Hidden buttons are passed over, and without a
        // strip the answer is null for both places.
        const QWidget *strip = page->findChild<QWidget *>(QStringLiteral("chosenRow"));
        for (auto *b : page->findChildren<ExModuleButton *>(QStringLiteral("module%1").arg(id)))
            if (strip && strip->isAncestorOf(b) == inStrip && b->isVisibleTo(page))
                return b;
        return nullptr;
    }

    void tap(qint64 id, bool inStrip) const
    {
        ExModuleButton *b = button(id, inStrip);
        // A failed assertion leaves just this helper; the test itself runs on.
        ASSERT_NE(b, nullptr) << "no button of module " << id;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

    void tick() const
    {
        const auto buttons = page->appBar()->findChildren<QAbstractButton *>();
        // The button is found by being the only one in the app bar, so a second button there would
        // fail every test that saves.
        ASSERT_EQ(buttons.size(), 1);
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
    }

    // Check this before result(), which otherwise runs the event loop until the page closes.
    bool closed() const { return m_result && m_result->isReady(); }
    // The value the page closed with, once it has.
    QVariant result() { return QCoro::waitFor(std::move(*m_result)); }

    HomeSelectModulePage *page = nullptr;

private:
    // Filled by open(). result() moves the task out, so the value can be fetched once per opened
    // page.
    std::unique_ptr<QCoro::Task<QVariant>> m_result;
};

// Two quick taps both join, in tap order, the second cutting the first flight short.
TEST_F(HomeSelectModulePageTest, QuickTapsJoinInTapOrder)
{
    installModules({module(101), module(102), module(103), module(201, 1)});
    open({module(201, 1)});
    shotOf(root(), QStringLiteral("select_module_open"));
    tap(103, false);
    EXPECT_EQ(page->waiting(), QList<qint64>{103});
    ASSERT_NE(page->flyer(), nullptr);
    EXPECT_TRUE(page->flyer()->isVisible());
    // The first module is still in flight here. This tap lands it at once, so the chosen ids go
    // from 201 to 201, 103 while 101 starts waiting.
    tap(101, false);
    EXPECT_EQ(page->chosenIds(), (QList<qint64>{201, 103}));
    EXPECT_EQ(page->waiting(), QList<qint64>{101});
    EXPECT_EVENTUALLY_EQ(page->chosenIds(), (QList<qint64>{201, 103, 101}));
    EXPECT_TRUE(page->waiting().isEmpty());
    EXPECT_EQ(page->flyer(), nullptr);
    // Chosen ones are grey in their groups and do nothing.
    EXPECT_EVENTUALLY(button(103, true) != nullptr);
    tap(103, false);
    // An accepted tap shows up in waiting() immediately, as after the first tap above, so an empty
    // list right after the click proves that it was ignored.
    EXPECT_TRUE(page->waiting().isEmpty());
    shotOf(root(), QStringLiteral("select_module_chosen"));
}

// At most fifteen: the sixteenth tips and changes nothing, also when the fifteenth is still
// flying.
TEST_F(HomeSelectModulePageTest, ASixteenthTipsAndFifteenStay)
{
    QList<ModuleData> all, chosen;
    // Seventeen modules, 101 to 117, of which the first fourteen are chosen. That leaves 115 to
    // fill the last place and 116 and 117 to be refused.
    for (qint64 id = 101; id <= 117; ++id) {
        all.append(module(id, id <= 114 ? std::optional<qint64>(id) : std::nullopt));
        if (id <= 114)
            chosen.append(all.last());
    }
    installModules(all);
    open(chosen);
    tap(115, false); // the fifteenth, still in flight at the next tap
    // The one in flight counts towards the limit: fourteen chosen and one waiting make fifteen, so
    // 116 is refused although 115 has not landed yet.
    tap(116, false);
    EXPECT_EQ(ui->tips, QStringList{QStringLiteral("这么多功能都要常用？最多选择15个常用哦？点击顶部图标取消后再添加嘛。")});
    EXPECT_EVENTUALLY_EQ(page->chosenIds().size(), 15);
    EXPECT_FALSE(page->chosenIds().contains(116));
    tap(117, false);
    // The tips pile up over the test, so two means one for each refused tap.
    EXPECT_EQ(ui->tips.size(), 2);
    EXPECT_EQ(page->chosenIds().size(), 15);
}

// A module taken out of the strip is gone from the save; a refused save keeps the page and the
// list; a save that goes through reloads the list and closes with true. A module the user may no
// longer open stays chosen but is not offered.
TEST_F(HomeSelectModulePageTest, SaveSendsTheStripAndStaysOpenWhenRefused)
{
    const QList<ModuleData> modules{module(101, 1), module(102, 2, false), module(103)};
    installModules(modules);
    open({modules[0], modules[1]});
    EXPECT_NE(button(102, true), nullptr);
    // Module 102 is built without the power to open it, which keeps it out of its group but not
    // out of the strip.
    EXPECT_EQ(button(102, false), nullptr);
    tap(101, true);
    QApplication::processEvents();
    EXPECT_EQ(button(101, true), nullptr) << "hidden at once";
    // The button hides at the tap, but the id stays in the list until the removal delay has run on
    // the manual clock.
    EXPECT_EQ(page->chosenIds(), (QList<qint64>{101, 102}));
    ManualClock::advance(HomeSelectModulePage::kRemoveDelayMs);
    EXPECT_EQ(page->chosenIds(), (QList<qint64>{102}));

    server.onJson("POST", "sys/module/often", Json{{"retCode", -1}, {"msg", "不行"}});
    tick();
    // The request layer tells of the refusal; the page stays as it was.
    EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList{QStringLiteral("不行")});
    ASSERT_EQ(server.requestsTo(QStringLiteral("sys/module/often")).size(), 1);
    // Just the id left in the strip is sent, and 102 is among the saved ones even though the user
    // may not open it.
    EXPECT_EQ(server.requestsTo(QStringLiteral("sys/module/often")).first().bodyJson(),
              (Json{{"module_id_list", Json::array({102})}}));
    EXPECT_FALSE(closed());
    EXPECT_EQ(phoneTop(), page);
    EXPECT_EQ(page->chosenIds(), (QList<qint64>{102}));
    // The module list is fetched only after a save that went through.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("sys/module/list")).isEmpty());

    server.onJson("POST", "sys/module/often", ok());
    // The new list gives 102 the sort id 1, while it was installed with 2. The check at the end
    // can therefore tell the reloaded list from the old one.
    server.onJson("GET", "sys/module/list",
                  ok(Json::array({moduleJson(module(101)), moduleJson(module(102, 1, false)), moduleJson(module(103))})));
    tick();
    // The refused request is still counted, hence two.
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("sys/module/often")).size(), 2);
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("sys/module/list")).size(), 1);
    EXPECT_EVENTUALLY(closed());
    // Stops the test if the page is still open, because result() would then wait for it.
    ASSERT_TRUE(closed());
    EXPECT_EQ(result(), QVariant(true));
    const ModuleData *saved = Firm::moduleList.find(102);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->sortId, std::optional<qint64>(1));
}

// Leaving by the back way closes the page with an invalid value, where a save gives true. The
// joined module also gets no sort id in Firm::moduleList, so choosing on the page changes the
// page's own list alone.
TEST_F(HomeSelectModulePageTest, BackSavesNothing)
{
    installModules({module(101, 1), module(102)});
    open({module(101, 1)});
    tap(102, false);
    EXPECT_EVENTUALLY_EQ(page->chosenIds().size(), 2);
    page->requestBack();
    EXPECT_EVENTUALLY(closed());
    ASSERT_TRUE(closed());
    EXPECT_FALSE(result().isValid());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("sys/module/often")).isEmpty());
    EXPECT_EQ(Firm::moduleList.find(102)->sortId, std::nullopt);
}

// The groups are the kinds in the order they first occur; a module without an icon is left out of
// its group, which stays even when none of its modules has one.
TEST(HomeSelectModuleGroups, KindsInFirstOrderWithoutIconlessModules)
{
    // Takes a plain module and overrides the two fields the grouping depends on.
    auto of = [](qint64 id, std::optional<QString> kind, QString icon = QStringLiteral("m.png")) {
        ModuleData m = module(id);
        m.typeName = std::move(kind);
        m.icon = std::move(icon);
        return m;
    };
    using Group = std::pair<QString, QList<qint64>>;
    // A missing type name and an empty one count as the same kind: modules 1 and 3 of the "no
    // kind" row share the group with the empty name. An empty module list gives no groups at all.
    const struct
    {
        const char *what;
        QList<ModuleData> modules;
        QList<Group> groups;
    } rows[] = {
        {"A B A", {of(1, "A"), of(2, "B"), of(3, "A")}, {{"A", {1, 3}}, {"B", {2}}}},
        {"no icon", {of(1, "A"), of(2, "A", QString()), of(3, "B", QString())}, {{"A", {1}}, {"B", {}}}},
        {"no kind", {of(1, std::nullopt), of(2, "A"), of(3, QString())}, {{"", {1, 3}}, {"A", {2}}}},
        {"none", {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QList<Group> got;
        // Reduces each group to its name and ids, so that a whole row can be compared at once.
        for (const auto &g : HomeSelectModulePage::groupedModuleList(row.modules)) {
            QList<qint64> ids;
            for (const ModuleData &m : g.list)
                ids << m.id.value_or(0);
            got.append({g.typeName, ids});
        }
        EXPECT_EQ(got, row.groups);
    }
}

// The module list page with the shipped translation tables, as the program starts them.
class ModuleListPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        // Stored names and the language must be set before restart(), which loads the language
        // tables anew.
        Prefs::getInstance().remove(QStringLiteral("moduleNameTrans"));
        Prefs::getInstance().putString(QStringLiteral("currLanguage"), QStringLiteral("zh_CN"));
        restart();
        ModuleData note = module(609);
        note.name = QStringLiteral("功能模块");
        note.typeName = QStringLiteral("系统");
        // The ids 303 and 202 put both modules under "进货", so the four modules make three groups.
        ModuleData sales = module(303);
        sales.name = sales.sourceName = QStringLiteral("销售单");
        ModuleData buys = module(202);
        buys.name = buys.sourceName = QStringLiteral("进货单");
        installModules({module(101), sales, buys, note});
    }

    void TearDown() override
    {
        Language::resetForTest();
        Prefs::getInstance().remove(QStringLiteral("moduleNameTrans"));
        Prefs::getInstance().remove(QStringLiteral("currLanguage"));
        Firm::moduleList = ModuleMap();
        PhoneScreenFixture::TearDown();
    }

    // What a new start does with the language tables.
    static void restart()
    {
        // Drops what the tables hold in memory while the preferences stay, so a name that is still
        // there afterwards must have been stored. Both steps are waited for, and the texts can be
        // asked for right away.
        Language::resetForTest();
        QCoro::waitFor(Language::init());
        QCoro::waitFor(Language::changeLan());
    }

    static LanguageItem item(const QString &code)
    {
        for (const auto &l : Language::lanList())
            if (l.code == code)
                return l;
        // An unknown code gives an empty item rather than a failure.
        return {};
    }

    void open()
    {
        page = new ModuleListPage;
        (void)PageRoutes::inst().to(page); // not awaited
        EXPECT_EVENTUALLY(page->isVisible() && !rows().isEmpty());
    }

    // The rows that can be seen now; hidden ones do not count. Ask again after a rename instead of
    // keeping the list.
    QList<QWidget *> rows() const
    {
        QList<QWidget *> out;
        for (QWidget *w : page->findChildren<QWidget *>(QStringLiteral("moduleListRow")))
            if (w->isVisibleTo(page))
                out.append(w);
        return out;
    }

    QString rowName(qint64 id) const
    {
        for (QWidget *row : rows())
            if (row->property("moduleId").toLongLong() == id)
                return row->findChild<QLabel *>(QStringLiteral("moduleListName"))->text().trimmed();
        // A text no module has, so a missing row fails the comparison with a readable message.
        return QStringLiteral("(none)");
    }

    void rename(qint64 id, const QString &name)
    {
        // The answer has to be ready before the click, which brings up the question for the new
        // name.
        ui->answerInput(name);
        for (QWidget *row : rows())
            if (row->property("moduleId").toLongLong() == id) {
                click(row);
                // The click may change the rows, so the loop does not go on over the list taken
                // before it.
                break;
            }
        QApplication::processEvents();
    }

    void save()
    {
        const auto buttons = page->appBar()->findChildren<QAbstractButton *>();
        ASSERT_EQ(buttons.size(), 1);
        click(buttons.first());
        QApplication::processEvents();
    }

    ModuleListPage *page = nullptr;
};

TEST_F(ModuleListPageTest, ListsGroupsUnderModule609sName)
{
    open();
    EXPECT_EQ(page->groupNames(), (QStringList{QStringLiteral("货品"), QStringLiteral("进货"), QStringLiteral("系统")}));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("moduleListTitle"))->text(), QStringLiteral("功能模块"));
    // Any text but the bare key passes, so the wording of the note is free to change.
    EXPECT_NE(page->findChild<QLabel *>(QStringLiteral("moduleListNote"))->text(), QStringLiteral("mod609"));
    EXPECT_EQ(rows().size(), 4);
    shotOf(root(), QStringLiteral("module_list"));
}

// A rename shows at once and for the rest of the run; without "保存" a restart forgets it.
TEST_F(ModuleListPageTest, ARenameWithoutSaveIsGoneAfterARestart)
{
    open();
    rename(303, QStringLiteral("开单"));
    EXPECT_EQ(ui->inputs, QStringList{QStringLiteral("请输入新的模块名称")});
    EXPECT_EQ(ui->inputOptions.first().maxLength, 50);
    EXPECT_EVENTUALLY_EQ(rowName(303), QStringLiteral("开单"));
    // The new name is found under the old one in the language tables, not just in the row on the
    // page.
    EXPECT_EQ(Language::trans(QStringLiteral("销售单")), QStringLiteral("开单"));
    // Cancelling changes nothing.
    ui->answerInput(std::nullopt);
    rename(202, QString());
    EXPECT_EQ(rowName(202), QStringLiteral("进货单"));

    PageRoutes::inst().back();
    restart();
    EXPECT_EQ(Language::trans(QStringLiteral("销售单")), QStringLiteral("销售单"));
    // If the lookup itself fails it counts as a stored key, so the test cannot pass by accident.
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("moduleNameTrans")).value_or(true));
}

// "保存" stores the names; confirmed, the login screen is all that is left. The stored name
// survives a restart and a switch to English.
TEST_F(ModuleListPageTest, SavedNamesSurviveARestartAndALanguageSwitch)
{
    open();
    rename(303, QStringLiteral("开单"));
    EXPECT_EVENTUALLY_EQ(rowName(303), QStringLiteral("开单"));
    // The first save is declined: the user stays on the page and is not sent to the login, yet the
    // names are already stored. The confirmation decides about the login alone.
    ui->answerConfirm(false);
    save();
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("修改了模块名称，要重新登录才能完全生效，确认继续吗？")});
    EXPECT_EQ(ui->toLoginCalls, 0);
    EXPECT_EQ(phoneTop(), page);
    // The stored table leads from the old name to the new one, without the module id, and holds
    // just the renamed module.
    EXPECT_EQ(Prefs::getInstance().getObject(QStringLiteral("moduleNameTrans")), (Json{{"销售单", "开单"}}));
    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY_EQ(ui->toLoginCalls, 1);

    restart();
    EXPECT_EQ(Language::trans(QStringLiteral("销售单")), QStringLiteral("开单"));
    QCoro::waitFor(Language::changeLan(item(QStringLiteral("en"))));
    EXPECT_EQ(Language::currLan().code, QStringLiteral("en"));
    EXPECT_EQ(Language::trans(QStringLiteral("销售单")), QStringLiteral("开单"));
    // Shows that the switch to English really took place; otherwise the kept name above would
    // prove nothing.
    EXPECT_NE(Language::trans(QStringLiteral("进货单")), QStringLiteral("进货单")) << "the other names are English";
}

} // namespace
