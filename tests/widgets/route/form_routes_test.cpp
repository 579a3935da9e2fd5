#include "model/firm.h"
#include "support/eventually.h"
#include "support/scripted_ui_seam.h"
#include "util/env.h"
#include "util/ui_seam.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/dialog/named_dialogs.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"
#include "widgets/ui_root_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace {

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A tab's form that counts what its tab tells it; a form loads once its tab is added.
class CountingForm : public QLabel, public TabForm
{
    Q_OBJECT
public:
    explicit CountingForm(const QString &text) : QLabel(text) {}
    void tabAdded() override
    {
        ++added;
        ++everAdded;
    }
    void tabRemoved() override { ++removed; }
    bool remadeForLanguage() const override { return remade; }
    int added = 0;
    int removed = 0;
    bool remade = true;
    // Over every form, those deleted since too.
    static inline int everAdded = 0;
};

ModuleData module(qint64 id, const QString &name, const QString &forms, bool power,
                  std::optional<Json> formArguments = std::nullopt)
{
    ModuleData m;
    m.id = id;
    m.name = name;
    m.formNames = forms;
    m.power = power;
    m.formArguments = std::move(formArguments);
    return m;
}

// What a bill form factory was asked to build, and the form it built.
struct BuiltBill
{
    QString route;
    BillFormArgs args;
    QPointer<CountingForm> form;
};

const QString kGoods = QStringLiteral("商品");
const QString kCustomers = QStringLiteral("客户");
const QString kHome = QStringLiteral("首页");
const QString kRefused = QString::fromUtf8("你没有权限进入此模块！");

// The real dialogs and toasts for one test; the seam before comes back at its end.
struct RealSeam
{
    explicit RealSeam(QWidget *root) { installDialogSeam(root); }
    ~RealSeam() { uiSeam() = kept; }
    UiSeam kept = uiSeam();
};

} // namespace

// The desktop navigation over a shown main window whose work area holds the home tab; the
// module list has a goods and a customer module, and a staff module the user may not open.
class FormRoutesTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        ENV::desktopMode = true;
        hostNavigator(QStringLiteral("main"));
        ui = std::make_unique<ScriptedUiSeam>();
        Firm::moduleList = ModuleMap();
        Firm::moduleList.insert(101, module(101, kGoods, QStringLiteral("GoodsListForm"), true));
        Firm::moduleList.insert(301, module(301, kCustomers, QStringLiteral("CustomerListForm"), true));
        Firm::moduleList.insert(601, module(601, QStringLiteral("职员"), QStringLiteral("StaffListForm"), false));
        for (const char *name : {"GoodsListForm", "CustomerListForm", "StaffListForm", "UnlistedForm"}) {
            const QString route = QString::fromLatin1(name);
            Routes::routesList.insert(QLatin1Char('/') + route, [this, route](QWidget *, const QVariant &) {
                auto *form = new CountingForm(route);
                built << form;
                return form;
            });
        }
        auto tabs = std::make_unique<FormTabController>();
        homeForm = new QLabel(kHome);
        tabs->add(homeForm, kHome, false);
        FormRoutes::setFormTabController(std::move(tabs));
    }

    void TearDown() override
    {
        for (const char *route : {"GoodsBillForm", "MoneyBillForm", "ExpenseBillForm", "AccountBillForm"})
            FormRoutes::setBillFormFactory(QString::fromLatin1(route), {});
        Routes::routesList.clear();
        Firm::moduleList = ModuleMap();
        Firm::billConfigList.clear();
        ui.reset();
        UiRootFixture::TearDown();
        ENV::desktopMode = true;
    }

    static FormTabController &tabs() { return FormRoutes::formTabController(); }

    static QStringList titles()
    {
        QStringList out;
        for (const FormTab &tab : tabs().tabs())
            out << tab.title;
        return out;
    }

    static void openNamed(const QString &name)
    {
        auto task = FormRoutes::inst().toNamed(name);
        EXPECT_TRUE(task.isReady()) << "toNamed answers at once";
        QCoro::waitFor(std::move(task));
    }

    // Every bill family's factory records what it was asked and builds a counting form.
    void installBillFactories()
    {
        for (const char *name : {"GoodsBillForm", "MoneyBillForm", "ExpenseBillForm", "AccountBillForm"}) {
            const QString route = QString::fromLatin1(name);
            FormRoutes::setBillFormFactory(route, [this, route](const BillFormArgs &args) {
                auto *form = new CountingForm(route);
                bills.push_back({route, args, form});
                return form;
            });
        }
    }

    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }

    std::unique_ptr<ScriptedUiSeam> ui;
    QList<QPointer<CountingForm>> built;
    std::vector<BuiltBill> bills;
    QLabel *homeForm = nullptr;
};

// Opening a module whose tab is open closes the old tab and appends a freshly built one, selected;
// the other tabs keep their order.
TEST_F(FormRoutesTest, ToNamedTwiceKeepsOneFreshTabLastAndSelected)
{
    openNamed(QStringLiteral("GoodsListForm"));
    openNamed(QStringLiteral("CustomerListForm"));
    ASSERT_EQ(titles(), QStringList({kHome, kGoods, kCustomers}));
    EXPECT_EQ(tabs().selectedIndex(), 2);
    const QPointer<CountingForm> first = built[0];
    const quint64 firstKey = tabs().tabs()[1].key;

    openNamed(QStringLiteral("GoodsListForm"));
    EXPECT_EQ(titles(), QStringList({kHome, kCustomers, kGoods}));
    EXPECT_EQ(tabs().selectedIndex(), 2);
    ASSERT_EQ(built.size(), 3);
    EXPECT_EQ(tabs().selectedContent(), built[2].data());
    EXPECT_NE(tabs().tabs()[2].key, firstKey);
    EXPECT_EQ(built[2]->added, 1);
    flushDeletes();
    EXPECT_TRUE(first.isNull()) << "the old tab's form is discarded";
    EXPECT_TRUE(toastTexts().isEmpty());
}

// The route's builder runs before the rights check; a refused or unlisted module's form is
// discarded without its tab being added, so it never starts loading.
TEST_F(FormRoutesTest, RefusedOrUnlistedFormsAreBuiltThenDiscardedUnloaded)
{
    struct Case
    {
        const char *route;
        QStringList toasts;
    };
    for (const Case &c : {Case{"StaffListForm", {kRefused}}, Case{"UnlistedForm", {}}}) {
        SCOPED_TRACE(c.route);
        built.clear();
        ui->toasts.clear();
        const int addedBefore = CountingForm::everAdded;
        openNamed(QString::fromLatin1(c.route));
        ASSERT_EQ(built.size(), 1) << "built before the check";
        EXPECT_EQ(CountingForm::everAdded, addedBefore);
        EXPECT_EQ(titles(), QStringList{kHome});
        EXPECT_EQ(toastTexts(), c.toasts);
        flushDeletes();
        EXPECT_TRUE(built[0].isNull());
    }

    // The same for a form the caller built.
    ui->toasts.clear();
    QPointer<CountingForm> form = new CountingForm(QStringLiteral("staff"));
    FormRoutes::inst().newTab(form, QStringLiteral("StaffListForm"));
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(titles(), QStringList{kHome});
    EXPECT_EQ(toastTexts(), QStringList{kRefused});

    // An unknown route says so.
    ui->toasts.clear();
    openNamed(QStringLiteral("NoSuchForm"));
    EXPECT_EQ(toastTexts(), QStringList{QString::fromUtf8("模块没有找到或不支持在此处使用")});
}

// toTab selects the open tab of the module and keeps its form; the form passed in goes unused.
TEST_F(FormRoutesTest, ToTabOnlySelectsAnOpenModule)
{
    auto *goods = new CountingForm(QStringLiteral("goods"));
    FormRoutes::inst().toTab(goods, QStringLiteral("GoodsListForm"));
    EXPECT_EQ(titles(), QStringList({kHome, kGoods}));
    EXPECT_EQ(tabs().selectedContent(), goods);
    FormRoutes::inst().toTab(new CountingForm(QStringLiteral("customers")), QStringLiteral("CustomerListForm"));
    EXPECT_EQ(tabs().selectedIndex(), 2);

    QPointer<CountingForm> unused = new CountingForm(QStringLiteral("goods again"));
    FormRoutes::inst().toTab(unused, QStringLiteral("GoodsListForm"));
    EXPECT_EQ(titles(), QStringList({kHome, kGoods, kCustomers}));
    EXPECT_EQ(tabs().selectedIndex(), 1);
    EXPECT_EQ(tabs().selectedContent(), goods);
    EXPECT_EQ(goods->added, 1);
    EXPECT_EQ(goods->removed, 0);
    flushDeletes();
    EXPECT_TRUE(unused.isNull());
}

// newTab looks for no open tab: two calls give two tabs, titled with the module's name unless a
// title is given.
TEST_F(FormRoutesTest, NewTabTwiceGivesTwoTabs)
{
    auto *a = new CountingForm(QStringLiteral("a"));
    auto *b = new CountingForm(QStringLiteral("b"));
    FormRoutes::inst().newTab(a, QStringLiteral("GoodsListForm"));
    FormRoutes::inst().newTab(b, QStringLiteral("GoodsListForm"));
    EXPECT_EQ(titles(), QStringList({kHome, kGoods, kGoods}));
    EXPECT_EQ(tabs().selectedContent(), b);
    EXPECT_EQ(a->added, 1);
    EXPECT_EQ(b->added, 1);
    FormRoutes::inst().newTab(new CountingForm(QStringLiteral("c")), QStringLiteral("GoodsListForm"), QVariant(),
                              QStringLiteral("商品详情"));
    EXPECT_EQ(titles().last(), QStringLiteral("商品详情"));
    EXPECT_EQ(tabs().selectedIndex(), 3);
}

// After a language switch every tab takes its title anew, and a view that may be remade is made
// again in its own tab (same key, same place, still selected); a form given made, or one holding
// what the user entered, stays as it is.
TEST_F(FormRoutesTest, LanguageSwitchRemakesViewsAndRetitlesTabs)
{
    openNamed(QStringLiteral("GoodsListForm"));
    auto *kept = new CountingForm(QStringLiteral("kept"));
    FormRoutes::inst().newTab(kept, QStringLiteral("CustomerListForm"));
    CountingForm *entry = nullptr;
    FormRoutes::inst().newTab(
        [&entry] {
            entry = new CountingForm(QStringLiteral("entry"));
            entry->remade = false;
            return entry;
        },
        QStringLiteral("CustomerListForm"), QVariant(), [] { return QStringLiteral("%1 detail").arg(kCustomers); });
    tabs().select(1);
    const QPointer<CountingForm> oldGoods = built.last();
    const quint64 goodsKey = tabs().tabs()[1].key;

    // The switch translates the module names anew before the tabs follow it.
    Firm::moduleList.insert(101, module(101, QStringLiteral("Goods"), QStringLiteral("GoodsListForm"), true));
    Firm::moduleList.insert(301, module(301, QStringLiteral("Customers"), QStringLiteral("CustomerListForm"), true));
    tabs().followLanguage();

    EXPECT_EQ(titles(), QStringList({kHome, QStringLiteral("Goods"), QStringLiteral("Customers"),
                                     QStringLiteral("%1 detail").arg(kCustomers)}));
    EXPECT_EQ(tabs().tabs()[1].key, goodsKey);
    EXPECT_EQ(tabs().selectedIndex(), 1);
    ASSERT_EQ(built.size(), 2);
    EXPECT_EQ(tabs().selectedContent(), built.last().data());
    EXPECT_EQ(built.last()->added, 1) << "the new form loads";
    EXPECT_EQ(oldGoods->removed, 1);
    EXPECT_EQ(tabs().tabs()[2].content, kept);
    EXPECT_EQ(tabs().tabs()[3].content, entry);
    EXPECT_EQ(entry->removed, 0);
    EXPECT_EQ(tabs().tabs()[0].content, homeForm);
    flushDeletes();
    EXPECT_TRUE(oldGoods.isNull());
}

// closeTab removes the selected tab, whatever its flag, and selects its left neighbour.
TEST_F(FormRoutesTest, CloseTabSelectsTheLeftNeighbour)
{
    struct Case
    {
        const char *name;
        int extraTabs;
        std::optional<int> select;
        QStringList left;
        std::optional<int> selected;
    };
    const Case cases[] = {
        {"second", 1, 1, {kHome}, 0},
        {"third", 2, 2, {kHome, kGoods}, 1},
        {"first", 2, 0, {kGoods, kGoods}, 0},
        {"only", 0, 0, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = std::make_unique<FormTabController>();
        fresh->add(new QLabel(kHome), kHome, false);
        FormRoutes::setFormTabController(std::move(fresh));
        for (int i = 0; i < c.extraTabs; ++i)
            FormRoutes::inst().newTab(new CountingForm(QString::number(i)), QStringLiteral("GoodsListForm"));
        if (c.select)
            tabs().select(*c.select);
        FormRoutes::inst().closeTab();
        EXPECT_EQ(titles(), c.left);
        EXPECT_EQ(tabs().selectedIndex(), c.selected);
    }
}

// Closing another tab than the selected one keeps the selected tab selected, wherever it moved;
// a tab already gone closes nothing; the selected tab's form closes as closeTab does.
TEST_F(FormRoutesTest, CloseTabOfKeepsTheSelectedTab)
{
    auto *a = new CountingForm(QStringLiteral("a"));
    auto *b = new CountingForm(QStringLiteral("b"));
    auto *c = new CountingForm(QStringLiteral("c"));
    FormRoutes::inst().newTab(a, QStringLiteral("GoodsListForm"), QVariant(), QStringLiteral("A"));
    FormRoutes::inst().newTab(b, QStringLiteral("GoodsListForm"), QVariant(), QStringLiteral("B"));
    FormRoutes::inst().newTab(c, QStringLiteral("GoodsListForm"), QVariant(), QStringLiteral("C"));
    tabs().select(2);

    FormRoutes::inst().closeTabOf(a);
    EXPECT_EQ(titles(), QStringList({kHome, QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(tabs().selectedIndex(), 1);
    EXPECT_EQ(tabs().selectedContent(), b);
    EXPECT_EQ(a->removed, 1);

    // a lives until the deferred deletion, its tab gone: closing it again closes nothing.
    FormRoutes::inst().closeTabOf(a);
    EXPECT_EQ(titles(), QStringList({kHome, QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(tabs().selectedContent(), b);

    FormRoutes::inst().closeTabOf(b);
    EXPECT_EQ(titles(), QStringList({kHome, QStringLiteral("C")}));
    EXPECT_EQ(tabs().selectedIndex(), 0);
}

namespace shop {
// A screen in a namespace: its right is asked under the plain class name.
class CustomerInfoPage : public QLabel
{
    Q_OBJECT
public:
    CustomerInfoPage() : QLabel(QStringLiteral("客户资料")) {}
};
} // namespace shop

// `to` asks the right of the module that lists the screen's plain class name; a refusal deletes
// the screen and opens no window.
TEST_F(FormRoutesTest, ToAsksTheRightUnderThePlainClassName)
{
    Firm::moduleList.insert(302, module(302, QStringLiteral("客户资料"), QStringLiteral("CustomerInfoPage"), false));
    QPointer<QWidget> refused = new shop::CustomerInfoPage;
    auto task = Routes::inst().to(refused);
    ASSERT_TRUE(task.isReady());
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
    EXPECT_TRUE(refused.isNull());
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{kRefused});

    Firm::moduleList.insert(302, module(302, QStringLiteral("客户资料"), QStringLiteral("CustomerInfoPage"), true));
    auto *allowed = new shop::CustomerInfoPage;
    auto opened = Routes::inst().to(allowed);
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), allowed);
    EXPECT_EQ(Routes::inst().navigatorKey()->routeNames().last(), QStringLiteral("/CustomerInfoPage"));
    ASSERT_EQ(DialogRoute::openRoutes().size(), 1);
    EXPECT_TRUE(DialogRoute::openRoutes().first()->isAncestorOf(allowed));
    Routes::inst().back(42);
    EXPECT_EQ(QCoro::waitFor(std::move(opened)), QVariant(42));
}

// ---- bill forms by bill type

namespace {
struct BillCase
{
    const char *name;
    qint64 type;
    const char *route; // "" when nothing opens
    bool partner;      // whether tpId reaches the form
};
void PrintTo(const BillCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class GoBillFormTest : public FormRoutesTest, public ::testing::WithParamInterface<BillCase>
{
protected:
    void SetUp() override
    {
        FormRoutesTest::SetUp();
        installBillFactories();
        for (const qint64 type : {4, 13, 15, 17}) {
            BillConfigData config;
            config.typeId = type;
            config.typeName = QStringLiteral("单据%1").arg(type);
            Firm::billConfigList.insert(type, config);
        }
        // Each bill type is a module of its own form, found by the type.
        const std::pair<qint64, const char *> modules[] = {
            {4, "GoodsBillForm"}, {13, "MoneyBillForm"}, {15, "ExpenseBillForm"}, {17, "AccountBillForm"}};
        for (const auto &[type, form] : modules)
            Firm::moduleList.insert(1000 + type, module(1000 + type, QStringLiteral("模块%1").arg(type),
                                                        QString::fromLatin1(form), true, Json{{"typeId", type}}));
    }
};

// The form of the type's family opens in a new tab titled with the type's name, with the bill, the
// list and, for goods and money bills, the partner; type 0 and a type of no family open nothing.
TEST_P(GoBillFormTest, OpensTheFamilysFormInANewTab)
{
    const BillCase &c = GetParam();
    int saved = -1;
    const BillList next{BillListItem{.id = 7, .typeId = c.type}};
    FormRoutes::inst().goBillForm(
        c.type, {.billId = 77, .nextBillList = next, .onSavedBill = OnSavedBill([&](int code) { saved = code; }),
                 .tpId = 5});
    QApplication::processEvents();
    if (!*c.route) {
        EXPECT_TRUE(bills.empty());
        EXPECT_EQ(titles(), QStringList{kHome});
        EXPECT_TRUE(ToastHost::toasts().isEmpty()) << "no loading notice stays";
        return;
    }
    // The notice stays until the form has loaded its bill.
    ASSERT_EQ(ToastHost::toasts().size(), 1);
    EXPECT_NE(ToastHost::toasts().first()->findChild<LoadingDialog *>(), nullptr);
    ASSERT_EQ(bills.size(), 1u);
    const BuiltBill &bill = bills.front();
    EXPECT_EQ(bill.route, QString::fromLatin1(c.route));
    EXPECT_EQ(bill.args.typeId, c.type);
    EXPECT_EQ(bill.args.billId, 77);
    EXPECT_EQ(bill.args.tpId, c.partner ? std::optional<qint64>(5) : std::nullopt);
    ASSERT_TRUE(bill.args.nextBillList);
    EXPECT_EQ(bill.args.nextBillList->size(), 1);
    bill.args.onSavedBill(2);
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(titles(), QStringList({kHome, QStringLiteral("单据%1").arg(c.type)}));
    EXPECT_EQ(tabs().selectedContent(), bill.form.data());
    EXPECT_EQ(bill.form->added, 1);

    // Every call opens another tab, even for the same bill.
    FormRoutes::inst().goBillForm(c.type, {.billId = 77});
    EXPECT_EQ(tabs().count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Types, GoBillFormTest,
                         ::testing::Values(BillCase{"none", 0, "", false},
                                           BillCase{"goods", 4, "GoodsBillForm", true},
                                           BillCase{"money", 13, "MoneyBillForm", true},
                                           BillCase{"expense", 15, "ExpenseBillForm", false},
                                           BillCase{"account", 17, "AccountBillForm", false},
                                           BillCase{"noFamily", 21, "", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// With the real toasts: type 0 shows nothing at all; a refused type shows the rights message, and
// the loading notice shown first goes while that message stays.
TEST_F(FormRoutesTest, RefusedBillTypeLeavesOnlyTheRightsMessage)
{
    ui.reset();
    RealSeam seam(root());
    QStringList messages;
    uiSeam().toast = [&messages](const QString &message, int durationMs) {
        messages << message;
        ToastOptions options;
        options.durationMs = durationMs;
        Toast::show(message, options);
    };
    installBillFactories();
    Firm::moduleList.insert(1014, module(1014, QStringLiteral("付款单"), QStringLiteral("MoneyBillForm"), false,
                                         Json{{"typeId", 14}}));

    FormRoutes::inst().goBillForm(0);
    QApplication::processEvents();
    EXPECT_TRUE(ToastHost::toasts().isEmpty());

    const int addedBefore = CountingForm::everAdded;
    FormRoutes::inst().goBillForm(14, {.billId = 3});
    QApplication::processEvents();
    ASSERT_EQ(bills.size(), 1u);
    EXPECT_TRUE(bills.front().form.isNull()) << "the refused form is discarded";
    EXPECT_EQ(CountingForm::everAdded, addedBefore) << "and never told of a tab";
    EXPECT_EQ(titles(), QStringList{kHome});
    EXPECT_EQ(messages, QStringList{kRefused});
    const auto shown = ToastHost::toasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->findChild<LoadingDialog *>(), nullptr) << "the loading notice is gone";
    shot(QStringLiteral("refused_bill_type"));
}

// A model asks for "BillForm" with a bill: it opens in a new tab of its form, and the model's
// wait ends at once.
TEST_F(FormRoutesTest, NamedBillFormOpensTheBillInATab)
{
    ui.reset();
    RealSeam seam(root());
    installNamedDialogs();
    installBillFactories();
    BillConfigData config;
    config.typeName = QStringLiteral("收款单");
    Firm::billConfigList.insert(13, config);
    Firm::moduleList.insert(1013, module(1013, QStringLiteral("收款单"), QStringLiteral("MoneyBillForm"), true,
                                         Json{{"typeId", 13}}));

    auto task = uiOpenRoute(QStringLiteral("BillForm"),
                            QVariantMap{{QStringLiteral("typeId"), 13}, {QStringLiteral("billId"), 88}});
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).isValid());
    ASSERT_EQ(bills.size(), 1u);
    EXPECT_EQ(bills.front().route, QStringLiteral("MoneyBillForm"));
    EXPECT_EQ(bills.front().args.billId, 88);
    EXPECT_EQ(bills.front().args.tpId, std::nullopt);
    EXPECT_EQ(titles(), QStringList({kHome, QStringLiteral("收款单")}));
    DialogRegistry::remove(QStringLiteral("BillForm"));
    DialogRegistry::remove(QStringLiteral("PriceLevelInputDialog"));
}

#include "form_routes_test.moc"
