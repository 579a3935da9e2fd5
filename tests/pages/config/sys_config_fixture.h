/*
 * Brings up the system configuration page in a real root window over canned server answers, so
 * that a test can work its rows and read back what was sent. SetUp puts a known login state into
 * Firm before the window starts; openPage then pushes the page and leaves the route's result in
 * `outcome`. The helpers find widgets by object name under `root` and skip hidden ones. Requests
 * and home page refreshes go into one list, which keeps their relative order. TearDown closes
 * dialogs and the window first and then resets static state that would otherwise reach the next
 * test.
 */
#pragma once

#include "model/bill/bill_fixture.h"
#include "model/firm.h"
#include "pages/config/sys_config_page.h"
#include "support/default_goods_setup.h"
#include "support/eventually.h"
#include "sys_routes.h"
#include "util/env.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/list_sheet.h"
#include "widgets/restart_widget.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <memory>

// The configuration the login state holds when the page opens, as the server answers it: every
// key of the page, the SKU names, two decimals, the yuan symbol before the number and UTC+8.
inline Json sysConfigAnswer()
{
    // The default ids have to agree with the objects SetUp puts into Firm: customer 6, supplier 8,
    // warehouse 3 and price level 2. Cash code 1001 is likewise one of the accounts in the canned
    // subject list.
    return Json{{"batch_goods_flow", 0},       {"birthday_ahead", 7},        {"color_type_name", "颜色"},
                {"decimal_discount", 2},       {"decimal_end_zero", false},  {"decimal_price", 2},
                {"decimal_qty", 2},            {"decimal_total", 2},         {"default_class_id", 5},
                {"default_owner_id", 1},       {"default_price_level_id", 2}, {"default_spl_id", 8},
                {"default_cust_id", 6},        {"default_unit_id", 10},      {"default_whse_id", 3},
                {"firm_id", 42},               {"open_send_flow", false},    {"permit_minus_stock", 1},
                {"size_type_name", "尺码"},    {"spec_type_name", "规格"},   {"open_batch", false},
                {"open_sn", false},            {"zero_price_tips", 0},       {"dual_unit", false},
                {"print_bill_control", 0},     {"bill_round", 0},            {"round_type", 0},
                {"default_cash_code", "1001"}, {"color_type_open", true},    {"size_type_open", true},
                {"currency", "¥"},             {"currency_style", 0},        {"currency_position", 0},
                {"utc", 8},                    {"date_format", "yyyy-MM-dd"}, {"time_format", "HH:mm"},
                {"zero_padding", false}};
}

// A homepage stand-in that counts as shown, for the event bus.
class SysConfigHome : public QObject, public MountedState
{
public:
    bool isMounted() const override { return true; }
};

// The configuration page over a real root window (MyApp: its RestartWidget and root navigator)
// against the stand-in. Every request started and every "refreshHomePage" is logged in `events`
// in order; the dialogs are scripted (`ui`), the sheets and selectors are real.
class SysConfigFixture : public BillFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so everything added here lives
        // within its lifetime.
        BillFixture::SetUp();
        // phoneLayout() is virtual and read here rather than in a constructor, so a derived
        // fixture's override decides the layout.
        ENV::desktopMode = !phoneLayout();
        ENV::fontScale = 1.0;
        // A stored theme, font or recent list would change what the page shows. The four Search
        // keys are removed only here, the other four in TearDown as well.
        for (const char *k : {"fontScaleFactor", "sysThemeMode", "sysThemeColor", "userSysFont", "SearchCustomer",
                              "SearchSupplier", "SearchCustomer_searchStr", "SearchSupplier_searchStr"})
            Prefs::getInstance().remove(QString::fromLatin1(k));
        Routes::resetForTest();
        loginConfig(sysConfigAnswer());
        Firm::data.firmId = 42;
        Firm::priceLevelList = {firmPriceLevel(42, 1, "零售价", "S"), firmPriceLevel(42, 2, "批发价", "S")};
        // Entry 1 is the level with id 2, the one default_price_level_id names.
        Firm::defaultPriceLevel = Firm::priceLevelList.at(1);
        setDefaultGoodsUnitAndClass();
        Firm::defaultCustomer = TpData::fromJson(Json{{"id", 6}, {"name", "零售客户"}}).value();
        Firm::defaultSupplier = TpData::fromJson(Json{{"id", 8}, {"name", "默认供应商"}}).value();
        Firm::defaultWarehouse = WhseData::fromJson(Json{{"id", 3}, {"name", "总仓"}}).value();

        server.onJson("GET", "base/subject/list",
                      answer(Json{{"par_code", "10"},
                                  {"ls", Json::array({Json{{"code", "1001"}, {"name", "现金"}},
                                                      Json{{"code", "1002"}, {"name", "银行存款"}}})}}));
        // Saving and loading share this path and differ only in method, which is why saves()
        // filters on POST. The GET answer is fixed: a reload after saving yields the initial
        // configuration, not the posted one.
        server.onJson("POST", "other/config/system", answer(nullptr));
        server.onJson("GET", "other/config/system", answer(sysConfigAnswer()));
        server.onJson("GET", "sys/firm/info", answer(Json::object()));
        server.onJson("GET", "other/config/default_bill_info", answer(Json::object()));
        server.onJson("GET", "other/config/default_goods_info", answer(Json::object()));
        server.onJson("GET", "sys/module/list", answer(Json::array()));
        // The observer captures the fixture, so TearDown has to remove it before the fixture goes.
        // Every method other than POST is logged as GET.
        http().setRequestObserver([this](Method m, const QString &path) {
            events << (m == Method::POST ? QStringLiteral("POST ") : QStringLiteral("GET ")) + path;
        });
        // The currency is copied at the moment of the refresh, which shows whether Firm::cfg()
        // already held the new value when the home page was told. `&home` is also the key TearDown
        // cancels with.
        StateNotify::inst().listen(QStringLiteral("refreshHomePage"), &home, [this](const QVariant &) {
            events << QStringLiteral("refreshHomePage");
            currencyAtRefresh = Firm::cfg().currency;
        });

        root = std::make_unique<MyApp>();
        if (phoneLayout())
            root->resize(kPhoneWindowSize);
        else
            root->resize(1000, 760);
        // The label is the bottom route, so something remains when the configuration page is
        // popped.
        root->start([] { return new QLabel(QStringLiteral("home")); });
        DialogEnv::setRoot(root.get());
        DialogEnv::setDesktopMode(!phoneLayout());
        root->show();
        root->activateWindow();
        // Keyboard focus needs an active window. If this fails, the test body is skipped but
        // TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
    }

    void TearDown() override
    {
        http().setRequestObserver({});
        StateNotify::inst().cancel(QStringLiteral("refreshHomePage"), &home);
        ToastHost::dismissAll();
        // Dialogs a test left open are closed while their root still exists; the event round after
        // the loop lets their endings run before the window is destroyed.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        root.reset();
        Routes::resetForTest();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        for (const char *k : {"fontScaleFactor", "sysThemeMode", "sysThemeColor", "userSysFont"})
            Prefs::getInstance().remove(QString::fromLatin1(k));
        ENV::fontScale = 1.0;
        ENV::desktopMode = true;
        DialogEnv::setDesktopMode(true);
        Firm::defaultPriceLevel.reset();
        Firm::defaultCustomer.reset();
        Firm::defaultSupplier.reset();
        Firm::defaultWarehouse.reset();
        Firm::defaultUnit.reset();
        Firm::defaultGoodsClass.reset();
        BillFixture::TearDown();
    }

    virtual bool phoneLayout() const { return false; }

    static Json answer(Json data) { return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}}; }

    // The login state's configuration as if it had been loaded from this answer.
    static void loginConfig(const Json &config)
    {
        // A configuration that does not parse fails here, before the result is dereferenced.
        Result<FirmDataConfig> read = FirmDataConfig::fromJson(config);
        ASSERT_TRUE(bool(read));
        Firm::config = *read;
        Firm::publishSession();
        // As after every configuration load: the date and time tables.
        TimeUtils::init();
    }

    // Opens the page as the title bar's settings icon does, and waits until its accounts are in.
    SysConfigPage *openPage()
    {
        // Each opening gets a fresh Outcome, so an earlier page's result cannot be taken for this
        // one's.
        outcome = std::make_shared<Outcome>();
        run(outcome); // not awaited
        SysConfigPage *page = nullptr;
        // The cast stays null until the page is the top route. After a timeout null may be
        // returned, so callers assert on the pointer.
        EXPECT_EVENTUALLY((page = qobject_cast<SysConfigPage *>(top())) && page->accountsLoaded());
        return page;
    }

    struct Outcome
    {
        bool closed = false;
        QVariant result;
    };
    // The pointer is taken by value: the coroutine frame then owns a share and can still write
    // when openPage has long returned.
    static QCoro::Task<void> run(std::shared_ptr<Outcome> out)
    {
        out->result = co_await Routes::inst().to<SysConfigPage>();
        // Set last, so whoever waits for `closed` finds `result` already filled.
        out->closed = true;
    }

    static QWidget *top() { return Routes::inst().navigatorKey()->top(); }

    // Several widgets may share a name. The last visible one in findChildren order wins, and null
    // means none is visible.
    template <class T = QWidget> T *visible(const QString &name) const
    {
        T *last = nullptr;
        for (T *w : root->findChildren<T *>(name))
            if (w->isVisible())
                last = w;
        return last;
    }

    QString valueOf(const char *name) const
    {
        auto *item = visible<ClickItem>(QString::fromLatin1(name));
        return item && item->valueText() ? item->valueText()->plainText() : QStringLiteral("<none>");
    }

    static void click(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Opens the chooser row's list and picks the entry at index.
    void pick(const char *name, int index)
    {
        // `index` is the position in the list, not the value stored: in the rounding list entry 8
        // means -3.
        auto *item = visible<ClickItem>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        click(item->valueArea());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr);
        ASSERT_NE(sheet, nullptr);
        click(sheet->items().at(index));
        // Waits until the sheet is gone, otherwise the next pick could find the old one.
        EXPECT_EVENTUALLY(visible<ShowListWidget>(QStringLiteral("listSheetPage")) == nullptr);
        // The row hears of the choice once the sheet's route has ended, a turn later.
        settle();
    }

    // Alt+S goes to the top route, so the page must not be covered by a selector or sheet. The
    // tests script the confirmation before calling this.
    void save() const { QTest::keyClick(top(), Qt::Key_S, Qt::AltModifier); }
    QList<Json> saves() const { return server.bodiesTo(QStringLiteral("POST"), QStringLiteral("other/config/system")); }

    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }

    // Handling one event may queue another, hence several rounds. No time is waited, so slower
    // results belong in EXPECT_EVENTUALLY.
    void settle() const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // Saves the window and, given a page, its whole scroll content including what lies outside the
    // viewport. Write results are not checked, so pictures do not decide a test.
    void shot(SysConfigPage *page, const QString &name) const
    {
        settle();
        QDir().mkpath(QStringLiteral("/tmp/hC"));
        root->grab().save(QStringLiteral("/tmp/hC/") + name + QStringLiteral(".png"));
        if (page)
            page->scrollController->scrollArea()->widget()->grab().save(QStringLiteral("/tmp/hC/") + name +
                                                                        QStringLiteral("_body.png"));
    }

    std::unique_ptr<MyApp> root;
    // Starts non-null, so `closed` can be read even before openPage.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    SysConfigHome home;
    QStringList events;
    QString currencyAtRefresh;
};
