#include "sys_config_fixture.h"

#include "util/qstring_print.h"
#include "widgets/editor/text_editor.h"
#include "widgets/slider/slider_bar.h"

#include <QLineEdit>
#include <QSlider>

#include <vector>

namespace {

const std::vector<std::string> kSentKeys = {
    "price_level_id",     "minus_stock",     "default_whse_id",  "default_cust_id",   "default_spl_id",
    "default_unit_id",    "default_class_id", "decimal_qty",      "decimal_total",     "decimal_price",
    "decimal_discount",   "batch_goods_flow", "spec_type_name",   "color_type_name",   "size_type_name",
    "dual_unit",          "print_bill_control", "bill_round",     "round_type",        "default_cash_code",
    "color_type_open",    "size_type_open",  "currency",         "currency_style",    "currency_position",
    "utc",                "date_format",     "time_format",      "zero_padding"};

std::vector<std::string> keysOf(const Json &body)
{
    std::vector<std::string> out;
    for (auto it = body.begin(); it != body.end(); ++it)
        out.push_back(it.key());
    return out;
}

} // namespace

class SysConfigSaveTest : public SysConfigFixture
{
protected:
    QLineEdit *skuField(int level) const
    {
        auto *editor = visible<TextEditor>(QStringLiteral("sysSkuName%1").arg(level));
        return editor ? qobject_cast<QLineEdit *>(editor->field()) : nullptr;
    }

    void typeSku(int level, const QString &text) const
    {
        QLineEdit *edit = skuField(level);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(edit, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // Moves the font scale slider by whole steps with the arrow keys.
    void stepFontScale(int steps) const
    {
        // Each step redraws the body: the slider is looked up again every time.
        for (int i = 0; i < std::abs(steps); ++i) {
            auto *bar = visible<SliderBar>(QStringLiteral("sysFontScale"));
            ASSERT_NE(bar, nullptr);
            bar->slider()->setFocus();
            QTest::keyClick(bar->slider(), steps > 0 ? Qt::Key_Right : Qt::Key_Left);
            settle();
        }
    }

    int indexOf(const QString &event) const { return int(events.indexOf(event)); }
};

// An untouched save sends the 29 settings in their order, the counts and the time zone as reals;
// the page closes with true, the configuration is reloaded, and only once it is in does
// "refreshHomePage" go out.
TEST_F(SysConfigSaveTest, AnUntouchedSaveSendsTheRecordClosesReloadsThenRefreshes)
{
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    // What the reload answers differs, to tell whether it was in before the refresh.
    Json reloaded = sysConfigAnswer();
    reloaded["currency"] = "$";
    server.onJson("GET", "other/config/system", answer(reloaded));
    events.clear();
    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(events.contains(QStringLiteral("refreshHomePage")));

    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("确认保存当前配置吗？")});
    ASSERT_EQ(saves().size(), 1);
    const Json body = saves().first();
    EXPECT_EQ(keysOf(body), kSentKeys);
    EXPECT_EQ(body["price_level_id"], 2);
    EXPECT_EQ(body["minus_stock"], 1);
    EXPECT_EQ(body["default_whse_id"], 3);
    EXPECT_EQ(body["default_cust_id"], 6);
    EXPECT_EQ(body["default_spl_id"], 8);
    EXPECT_EQ(body["default_unit_id"], 10);
    EXPECT_EQ(body["default_class_id"], 5);
    EXPECT_EQ(body["spec_type_name"], "规格");
    EXPECT_EQ(body["default_cash_code"], "1001");
    EXPECT_EQ(body["currency"], "¥");
    for (const char *key : {"decimal_qty", "decimal_total", "decimal_price", "decimal_discount", "utc"})
        EXPECT_TRUE(body[key].is_number_float()) << key;
    const QByteArray raw = server.requestsTo(QStringLiteral("other/config/system")).first().body;
    EXPECT_TRUE(raw.contains("\"decimal_qty\":2.0")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("\"utc\":8.0")) << raw.toStdString();

    EXPECT_TRUE(toastTexts().contains(QStringLiteral("系统配置信息保存成功!")));
    EXPECT_TRUE(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    const int post = indexOf(QStringLiteral("POST other/config/system"));
    const int reload = indexOf(QStringLiteral("GET other/config/system"));
    ASSERT_GE(post, 0);
    EXPECT_GT(reload, post);
    EXPECT_GT(indexOf(QStringLiteral("refreshHomePage")), reload);
    EXPECT_EQ(currencyAtRefresh, QStringLiteral("$"));
    EXPECT_EQ(ui->toLoginCalls, 0);
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("fontScaleFactor")).value_or(false));
}

// SKU level names travel trimmed; a name of blanks (or none) stops the save before the question.
TEST_F(SysConfigSaveTest, SkuNamesAreTrimmedAndABlankOneStopsTheSave)
{
    struct Case
    {
        const char *name;
        int level;
        const char *typed;
        const char *sent; // nullptr: refused
    };
    const Case cases[] = {{"padded", 1, " 颜色 ", "颜色"},
                          {"inner blank kept", 2, " 大 码", "大 码"},
                          {"blanks", 1, "   ", nullptr},
                          {"empty", 2, "", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SysConfigPage *page = openPage();
        ASSERT_NE(page, nullptr);
        server.clearRequests();
        ui->confirms.clear();
        ui->toasts.clear();
        typeSku(c.level, QString::fromUtf8(c.typed));
        if (c.sent)
            ui->answerConfirm(true);
        save();
        if (c.sent) {
            EXPECT_EVENTUALLY(outcome->closed);
            ASSERT_EQ(saves().size(), 1);
            EXPECT_EQ(saves().first()[c.level == 1 ? "color_type_name" : "size_type_name"], c.sent);
            EXPECT_EQ(saves().first()["spec_type_name"], "规格");
            EXPECT_EVENTUALLY(events.contains(QStringLiteral("refreshHomePage")));
        } else {
            EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("SKU命名不能为空!")));
            settle();
            EXPECT_TRUE(ui->confirms.isEmpty());
            EXPECT_TRUE(saves().isEmpty());
            EXPECT_EQ(top(), page);
            Routes::inst().back();
            EXPECT_EVENTUALLY(outcome->closed);
        }
        events.clear();
    }
}

// A save that does not happen (declined, refused by the server) changes nothing here: the page
// stays open with its working copy, the previewed scale is neither stored nor applied, and no
// question follows.
TEST_F(SysConfigSaveTest, ADeclinedOrRefusedSaveKeepsThePageAndTheScale)
{
    struct Case
    {
        const char *name;
        bool confirm;
        bool serverRefuses;
    };
    for (const Case &c : {Case{"declined", false, false}, Case{"refused", true, true}}) {
        SCOPED_TRACE(c.name);
        server.onJson("POST", "other/config/system",
                      c.serverRefuses ? Json{{"retCode", -1}, {"msg", "配置保存失败"}, {"data", nullptr}} : answer(nullptr));
        SysConfigPage *page = openPage();
        ASSERT_NE(page, nullptr);
        server.clearRequests();
        ui->confirms.clear();
        stepFontScale(6);
        EXPECT_DOUBLE_EQ(page->work().fontScale, 1.2);
        ui->answerConfirm(c.confirm);
        save();
        EXPECT_EVENTUALLY(ui->confirms.size() == 1 && !page->saving());
        if (c.serverRefuses) {
            EXPECT_EVENTUALLY(saves().size() == 1);
            EXPECT_EVENTUALLY(!page->saving());
        }
        settle();
        EXPECT_EQ(saves().size(), c.serverRefuses ? 1 : 0);
        EXPECT_EQ(ui->confirms.size(), 1);
        EXPECT_EQ(top(), page);
        EXPECT_FALSE(outcome->closed);
        EXPECT_DOUBLE_EQ(ENV::fontScale, 1.0);
        EXPECT_DOUBLE_EQ(page->work().fontScale, 1.2);
        EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("fontScaleFactor")).value_or(false));
        EXPECT_FALSE(toastTexts().contains(QStringLiteral("系统配置信息保存成功!")));
        EXPECT_FALSE(events.contains(QStringLiteral("refreshHomePage")));
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// A changed scale is stored and restarts the tree, which takes the page down mid-save; the steps
// after it still run from what was held outside the page: the time-zone question against the old
// "utc", and, declined, the reload and the refresh. Going back closes nothing of the new tree.
TEST_F(SysConfigSaveTest, AChangedScaleRestartsTheTreeAndTheLaterStepsStillRun)
{
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    const QPointer<SysConfigPage> alive(page);
    const quint64 treeBefore = root->restartWidget()->key();
    auto *titleLabel = page->findChild<QLabel *>(QStringLiteral("sysConfigTitle"));
    ASSERT_NE(titleLabel, nullptr);
    const double titleSize = titleLabel->font().pointSizeF();
    stepFontScale(6);
    // The preview: the body's texts at 1.2, nothing stored and the app-wide scale as it was.
    EXPECT_DOUBLE_EQ(page->work().fontScale, 1.2);
    EXPECT_DOUBLE_EQ(ENV::fontScale, 1.0);
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("fontScaleFactor")).value_or(false));
    auto *title = visible<SliderBar>(QStringLiteral("sysFontScale"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->valueText(), QStringLiteral("36"));
    QLabel *label = nullptr;
    for (QLabel *l : title->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("系统字体缩放"))
            label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->font().pointSizeF(), 14.2 * 1.2 * 0.75, 0.01);
    // The title bar keeps the app-wide scale.
    titleLabel = page->findChild<QLabel *>(QStringLiteral("sysConfigTitle"));
    ASSERT_NE(titleLabel, nullptr);
    EXPECT_DOUBLE_EQ(titleLabel->font().pointSizeF(), titleSize);

    ui->answerSelect(Json{{"id", 5}, {"name", "新德里"}, {"code", "Asia/Kolkata"}, {"utc", 5.5}});
    click(visible<ClickItem>(QStringLiteral("sysTimeZone"))->valueArea());
    EXPECT_EVENTUALLY(valueOf("sysTimeZone") == QStringLiteral("UTC +5.5小时"));

    ui->answerConfirm(true);  // the save
    ui->answerConfirm(false); // the time-zone question
    save();
    EXPECT_EVENTUALLY(events.contains(QStringLiteral("refreshHomePage")));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();

    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().first()["utc"], 5.5);
    EXPECT_DOUBLE_EQ(Prefs::getInstance().getDouble(QStringLiteral("fontScaleFactor"), 0), 1.2);
    EXPECT_DOUBLE_EQ(ENV::fontScale, 1.2);
    EXPECT_NE(root->restartWidget()->key(), treeBefore);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(outcome->closed);
    EXPECT_EQ(ui->confirms, (QStringList{QStringLiteral("确认保存当前配置吗？"),
                                         QStringLiteral("切换了时区，要重新登录才能生效，确认重新登录吗？")}));
    // The new tree's home is the only screen and stays.
    RouteNavigator *nav = Routes::inst().navigatorKey();
    EXPECT_EQ(nav->depth(), 1);
    auto *home = qobject_cast<QLabel *>(nav->top());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->text(), QStringLiteral("home"));
    EXPECT_EQ(ui->toLoginCalls, 0);
}

// After a save, a language switched on the page and a changed time zone each ask to log in again;
// a yes goes to the login screen and reloads nothing, a no ends in the reload and the refresh.
// The language question comes first, and a yes to it asks nothing more.
TEST_F(SysConfigSaveTest, ChangedLanguageOrTimeZoneAsksToLogInAgain)
{
    Language::resetForTest();
    QCoro::waitFor(Language::init());
    std::optional<LanguageItem> english, simplified;
    for (const LanguageItem &lan : Language::lanList()) {
        if (lan.code == QLatin1String("en"))
            english = lan;
        if (lan.code == QLatin1String("zh_CN"))
            simplified = lan;
    }
    ASSERT_TRUE(english && simplified);
    const LanguageItem chinese = *simplified;

    const QString lanQ = QStringLiteral("切换了语言，要重新登录才能完全生效，确认重新登录吗？");
    const QString zoneQ = QStringLiteral("切换了时区，要重新登录才能生效，确认重新登录吗？");
    struct Case
    {
        const char *name;
        bool language;
        bool zone;
        QList<bool> answers; // after the save's own question
        QStringList asked;   // after the save's own question
        bool toLogin;
    };
    const Case cases[] = {
        {"language, yes", true, true, {true}, {lanQ}, true},
        {"language, no", true, false, {false}, {lanQ}, false},
        {"language no, zone yes", true, true, {false, true}, {lanQ, zoneQ}, true},
        {"zone, yes", false, true, {true}, {zoneQ}, true},
        {"zone, no", false, true, {false}, {zoneQ}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QCoro::waitFor(Language::changeLan(chinese));
        SysConfigPage *page = openPage();
        ASSERT_NE(page, nullptr);
        if (c.language)
            QCoro::waitFor(Language::changeLan(*english));
        if (c.zone) {
            ui->answerSelect(Json{{"id", 9}, {"name", "圣保罗"}, {"code", "America/Sao_Paulo"}, {"utc", -3.0}});
            click(visible<ClickItem>(QStringLiteral("sysTimeZone"))->valueArea());
            EXPECT_EVENTUALLY(valueOf("sysTimeZone") == QStringLiteral("UTC -3") + tt(QStringLiteral("小时")));
        }
        ui->confirms.clear();
        ui->toLoginCalls = 0;
        events.clear();
        ui->answerConfirm(true);
        for (bool a : c.answers)
            ui->answerConfirm(a);
        save();
        EXPECT_EVENTUALLY(outcome->closed);
        if (c.toLogin)
            EXPECT_EVENTUALLY(ui->toLoginCalls == 1);
        else
            EXPECT_EVENTUALLY(events.contains(QStringLiteral("refreshHomePage")));
        settle();
        // The questions are in the language in force.
        QStringList asked;
        for (const QString &q : c.asked)
            asked << tt(q);
        EXPECT_EQ(ui->confirms.mid(1), asked);
        EXPECT_EQ(ui->toLoginCalls, c.toLogin ? 1 : 0);
        EXPECT_EQ(events.contains(QStringLiteral("GET other/config/system")), !c.toLogin);
        EXPECT_EQ(events.contains(QStringLiteral("refreshHomePage")), !c.toLogin);
    }
    QCoro::waitFor(Language::changeLan(chinese));
    Language::resetForTest();
}

// The money accounts answering after the page has gone redraw nothing and touch nothing.
TEST_F(SysConfigSaveTest, AccountsArrivingAfterThePageClosedAreDropped)
{
    server.on("GET", "base/subject/list", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(
            Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json{{"ls", Json::array({Json{{"code", "1001"}, {"name", "现金"}}})}}}});
        r.held = true;
        return r;
    });
    outcome = std::make_shared<Outcome>();
    run(outcome); // not awaited
    SysConfigPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<SysConfigPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    EXPECT_EQ(valueOf("sysCashAccount"), QStringLiteral("无"));
    const QPointer<SysConfigPage> alive(page);
    Routes::inst().back();
    EXPECT_EVENTUALLY(outcome->closed);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(server.releaseHeld(), 1);
    EXPECT_EVENTUALLY(events.count(QStringLiteral("GET base/subject/list")) == 1);
    settle();
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
}
