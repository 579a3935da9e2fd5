/*
 * Works the configuration page through its visible rows and compares the shown text, the page's
 * working copy, the login state and the body posted on saving. Edits gather in work() and are sent
 * when Alt+S is confirmed, while theme mode, colour, default class and price level also take
 * effect without saving. Tests register their server answers before opening a selector, because
 * openSelector uses the real one and waits for its rows. Waiting is done with EXPECT_EVENTUALLY;
 * where nothing may happen, settle() gives a stray reaction the chance to show.
 */
#include "sys_config_fixture.h"

#include "util/qstring_print.h"
#include "util/time_utils.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/list/super_selector.h"
#include "widgets/list/context_menu.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/theme/theme.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>

namespace {

// The rows of a selector's list as it shows them.
QStringList selectorRows(SuperSelector *selector)
{
    QStringList out;
    for (int i = 0; i < selector->list()->rowCount(); ++i)
        out << selector->list()->rowText(i);
    return out;
}

} // namespace

class SysConfigPageTest : public SysConfigFixture
{
protected:
    // Looks the row up anew on each call, so after a pick the selected index is read from the row
    // now shown.
    ClickSelectItem<QString> *choice(const char *name) const
    {
        return visible<ClickSelectItem<QString>>(QString::fromLatin1(name));
    }

    // Opens a selector row and waits for the selector's first page.
    SuperSelector *openSelector(const char *row)
    {
        uiSeam().select = [](const UiSelectorOptions &o) { return SuperSelector::select(o); };
        click(visible<ClickItem>(QString::fromLatin1(row))->valueArea());
        SuperSelector *selector = nullptr;
        EXPECT_EVENTUALLY((selector = qobject_cast<SuperSelector *>(top())) && selector->list()->rowCount() > 0);
        return selector;
    }

    // The list is addressed by row rectangles, not by a widget per row, so the click goes to the
    // viewport at the rectangle's centre.
    void tapRow(SuperSelector *selector, int row) const
    {
        SuperSelectorList *list = selector->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    }
    void tapButton(SuperSelector *selector, int row, int button) const
    {
        SuperSelectorList *list = selector->list();
        // One rectangle for each button in the row, counted from 0; the assertion keeps at()
        // within range.
        const QList<QRect> boxes = list->buttonRects(row);
        ASSERT_GT(boxes.size(), button);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, boxes.at(button).center());
    }
};

// The page shows the login state's settings in its five parts, the samples as the login state
// formats them and the lists of the date and time tables with the matching pattern marked.
TEST_F(SysConfigPageTest, ShowsTheLoginStateSettings)
{
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    shot(page, QStringLiteral("sys_config_desktop"));
    // The texts follow from the canned answer and SetUp: permit_minus_stock 1 reads "允许", utc 8
    // reads "UTC +8小时", and cash code 1001 appears under its account name. The theme mode has no
    // stored preference and so follows the system.
    const struct
    {
        const char *row;
        const char *shown;
    } rows[] = {{"sysThemeMode", "跟随系统"},   {"sysMinusStock", "允许"},      {"sysCostMethod", "加权平均"},
                {"sysBatchFlow", "先进先出"},   {"sysPrintControl", "不控制"},  {"sysCurrency", "¥"},
                {"sysCurrencyStyle", "12345678.56"}, {"sysDateFormat", "yyyy-MM-dd"}, {"sysTimeFormat", "HH:mm"},
                {"sysTimeZone", "UTC +8小时"},  {"sysBillRound", "关闭"},       {"sysRoundType", "四舍五入"},
                {"sysCashAccount", "现金"},     {"sysDefaultCustomer", "零售客户"}, {"sysDefaultSupplier", "默认供应商"},
                {"sysDefaultWarehouse", "总仓"}, {"sysDefaultClass", "默认"},   {"sysDefaultUnit", "个"},
                {"sysPriceLevel", "批发价"}};
    for (const auto &r : rows)
        EXPECT_EQ(valueOf(r.row), QString::fromUtf8(r.shown)) << r.row;
    EXPECT_EQ(visible<QLabel>(QStringLiteral("sysCurrencySample"))->text(), QStringLiteral("示例 ¥1234"));
    EXPECT_EQ(visible<SliderBar>(QStringLiteral("sysFontScale"))->valueText(), QStringLiteral("30"));
    EXPECT_EQ(visible<SliderBar>(QStringLiteral("sysDecimalQty"))->valueText(), QStringLiteral("2"));

    // Samples are indexed by currency_style: 0 has no separators, 1 groups by three digits and 2
    // by four, so 12345678.56 becomes 1234,5678.56.
    EXPECT_EQ(page->styleSamples().size(), 7);
    EXPECT_EQ(page->styleSamples().at(0), QStringLiteral("12345678.56"));
    EXPECT_EQ(page->styleSamples().at(1), QStringLiteral("12,345,678.56"));
    EXPECT_EQ(page->styleSamples().at(2), QStringLiteral("1234,5678.56"));

    ClickSelectItem<QString> *date = choice("sysDateFormat");
    ASSERT_NE(date, nullptr);
    QStringList keys;
    // The selected index counts positions in this table, so the row's items must keep the table's
    // own iteration order.
    for (const auto &[sample, pattern] : TimeUtils::dateFormatMap())
        keys << sample;
    EXPECT_EQ(date->selectParams().items, keys);
    EXPECT_EQ(date->selectParams().selectedIndex, 0);
    EXPECT_EQ(date->params().subtitle, QStringLiteral("示例 ") + formatDate(TimeUtils::now(), QStringLiteral("yyyy-MM-dd")));
    ClickSelectItem<QString> *time = choice("sysTimeFormat");
    ASSERT_NE(time, nullptr);
    // The list offers samples while the row shows the pattern: "23:59" is the entry for "HH:mm".
    EXPECT_EQ(time->selectParams().items.first(), QStringLiteral("23:59"));
    EXPECT_EQ(time->selectParams().selectedIndex, 0);
    // The account list: "无", then the accounts in server order, the matching one marked.
    EXPECT_EQ(choice("sysCashAccount")->selectParams().items,
              (QStringList{QStringLiteral("无"), QStringLiteral("现金"), QStringLiteral("银行存款")}));
    EXPECT_EQ(choice("sysCashAccount")->selectParams().selectedIndex, 1);
}

// The rounding list stands for -3..5: a negative value marks entry 5 - v, and picking entry i
// sets i up to 5, else 5 - i. The samples are made once: a change of the amount decimals leaves
// them as the login state made them.
TEST_F(SysConfigPageTest, BillRoundChoicesAndSamplesMadeOnce)
{
    // Replaces the configuration SetUp loaded; this has to come before openPage so that the page
    // starts from -1.
    Json cfg = sysConfigAnswer();
    cfg["bill_round"] = -1;
    loginConfig(cfg);
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(valueOf("sysBillRound"), QStringLiteral("手动抹零到元"));
    // 5 - (-1) = 6.
    EXPECT_EQ(choice("sysBillRound")->selectParams().selectedIndex, 6);
    // Entry 8 lies past 5 and gives 5 - 8 = -3, the last of the nine entries. Entry 5, picked
    // next, is the boundary and still stands for itself.
    pick("sysBillRound", 8);
    EXPECT_EQ(page->work().billRound, -3);
    EXPECT_EQ(valueOf("sysBillRound"), QStringLiteral("手动抹零到分"));
    pick("sysBillRound", 5);
    EXPECT_EQ(page->work().billRound, 5);
    EXPECT_EQ(choice("sysBillRound")->selectParams().selectedIndex, 5);

    const QStringList samples = page->styleSamples();
    auto *total = visible<SliderBar>(QStringLiteral("sysDecimalTotal"));
    ASSERT_NE(total, nullptr);
    total->slider()->setFocus();
    // One key press is one slider step, taking the amount decimals from 2 to 3.
    QTest::keyClick(total->slider(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(page->work().decimalTotal, 3.0);
    pick("sysCurrencyStyle", 1);
    EXPECT_EQ(page->work().currencyStyle, 1);
    // The samples keep two decimals although the working copy now says three, and the style row
    // shows entry 1 of that same list.
    EXPECT_EQ(page->styleSamples(), samples);
    EXPECT_EQ(valueOf("sysCurrencyStyle"), QStringLiteral("12,345,678.56"));

    // The reply is scripted before the shortcut, so it is there when saving asks for confirmation.
    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(saves().size() == 1);
    EXPECT_EQ(saves().first()["bill_round"], 5);
    EXPECT_EQ(saves().first()["decimal_total"], 3.0);
    EXPECT_EQ(saves().first()["currency_style"], 1);
}

// The symbol position's boxes move the sample; switching the second level off greys and disables
// its name, relabels its box, and the name is still sent.
TEST_F(SysConfigPageTest, SymbolPositionAndSecondLevelSwitch)
{
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    auto *boxes = visible<CheckBoxList>(QStringLiteral("sysCurrencyPositionBoxes"));
    ASSERT_NE(boxes, nullptr);
    // The search is recursive, so the filter keeps just the visible boxes of the list. Their order
    // gives the position value: the box at 1 sets currency_position 1, the symbol after the
    // number.
    QList<QWidget *> items;
    for (QWidget *w : boxes->findChildren<QWidget *>())
        if (w->isVisible() && qobject_cast<ExCheckBox *>(w))
            items << w;
    ASSERT_EQ(items.size(), 2);
    click(items.at(1));
    EXPECT_EVENTUALLY(page->work().currencyPosition == 1);
    // The label is looked up on each try, as the row may be replaced while waiting; the first half
    // guards against a moment without one.
    EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("sysCurrencySample")) &&
                      visible<QLabel>(QStringLiteral("sysCurrencySample"))->text() == QStringLiteral("示例：1234¥"));

    // Level 1 is the colour level, whose switch is color_type_open. Level 0 is the specification,
    // for which the configuration holds a name but no switch.
    auto *second = visible<ExCheckBox>(QStringLiteral("sysSkuOpen1"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(visible<TextEditor>(QStringLiteral("sysSkuName1"))->field()->isEnabled());
    click(second);
    EXPECT_EVENTUALLY(!page->work().colorTypeOpen);
    // The editor is looked up again as well, since the one found before the click may no longer be
    // the one shown.
    EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("sysSkuName1")) &&
                      !visible<TextEditor>(QStringLiteral("sysSkuName1"))->field()->isEnabled());
    const auto labels = visible<ExCheckBox>(QStringLiteral("sysSkuOpen1"))->findChildren<QLabel *>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first()->text(), QStringLiteral("已关闭"));
    // The first level's box cannot be switched off.
    auto *first = visible<ExCheckBox>(QStringLiteral("sysSkuOpen0"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->findChild<CustomCheckBox *>(), nullptr);
    // The click goes to the inner check box itself. The refusal shows as a toast, and the name
    // field of this level is disabled although the level stays on.
    click(first->findChild<CustomCheckBox *>());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("货品必须要有规格SKU，不能取消和修改")));
    EXPECT_FALSE(visible<TextEditor>(QStringLiteral("sysSkuName0"))->field()->isEnabled());
    shot(page, QStringLiteral("sys_config_sku_off"));

    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(saves().size() == 1);
    EXPECT_EQ(saves().first()["color_type_open"], false);
    // Switching the level off changes the flag alone; the name goes out as it was loaded.
    EXPECT_EQ(saves().first()["color_type_name"], "颜色");
    EXPECT_EQ(saves().first()["currency_position"], 1);
}

// Theme mode and colour act at once; the mode already shown calls nothing.
TEST_F(SysConfigPageTest, ThemeModeAndColourActAtOnce)
{
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    // The spy starts once the page is open, so signals from opening it are not counted.
    QSignalSpy changes(root->themeProvider(), &ThemeProvider::changed);
    // Entry 0 follows the system and is already selected because SetUp removed the preference.
    // Absence of a signal cannot be waited for, so settle() runs before the count is checked.
    pick("sysThemeMode", 0);
    settle();
    EXPECT_EQ(changes.count(), 0);
    // Nothing may have been written either; a failed lookup counts as no key.
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("sysThemeMode")).value_or(false));
    // Entry 2 is the dark mode, and the preference stores that same index.
    pick("sysThemeMode", 2);
    EXPECT_EVENTUALLY(changes.count() >= 1);
    EXPECT_EQ(Prefs::getInstance().getInt(QStringLiteral("sysThemeMode")), 2);
    EXPECT_TRUE(ENV::darkMode);
    EXPECT_EVENTUALLY(valueOf("sysThemeMode") == QStringLiteral("暗黑模式"));

    // The mode change may have signalled more than once, so the swatch is measured against the
    // count so far.
    const int before = changes.count();
    click(visible(QStringLiteral("sysThemeSwatch1")));
    EXPECT_EVENTUALLY(changes.count() > before);
    EXPECT_EQ(Prefs::getInstance().getInt(QStringLiteral("sysThemeColor")), 1);
    // fromRgba reads the number as 0xAARRGGBB, so this is an opaque colour.
    EXPECT_EQ(RGB::primary, QColor::fromRgba(0xFF6C8FD4));
    shot(page, QStringLiteral("sys_config_dark"));
    // Leaving without saving keeps both.
    Routes::inst().back();
    // Set by run() once the route has returned, which shows that the page really closed.
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(Prefs::getInstance().getInt(QStringLiteral("sysThemeMode")), 2);
    EXPECT_TRUE(saves().isEmpty());
    // ENV::darkMode outlives the window and TearDown does not touch it, so the test goes back to
    // light itself. The keys are removed after setTheme, so a value stored by that call would go
    // too.
    root->themeProvider()->setTheme(ThemeMode::Light);
    Prefs::getInstance().remove(QStringLiteral("sysThemeMode"));
    Prefs::getInstance().remove(QStringLiteral("sysThemeColor"));
    ThemeEnv::resetDarkValue();
}

// A customer picked on the page joins the customers' recent list, never the suppliers'; the
// selector asks for customers (type 1) thirty at a time.
TEST_F(SysConfigPageTest, APickedCustomerJoinsTheCustomersRecentListOnly)
{
    // The answer is the same whatever the query says, so the type and page size have to be checked
    // on the logged request.
    server.onJson("GET", "base/tp/list",
                  answer(Json::array({Json{{"id", 21}, {"name", "华联超市"}, {"tel", "13900000001"}, {"status", 1}},
                                      Json{{"id", 22}, {"name", "老王"}, {"tel", "13900000002"}, {"status", 1}}})));
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    SuperSelector *selector = openSelector("sysDefaultCustomer");
    ASSERT_NE(selector, nullptr);
    // A row shows the phone number before the name.
    EXPECT_EQ(selectorRows(selector).first(), QStringLiteral("13900000001 华联超市"));
    const auto asked = server.requestsTo(QStringLiteral("base/tp/list"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().query.queryItemValue(QStringLiteral("type")), QStringLiteral("1"));
    EXPECT_EQ(asked.first().query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("30"));
    // Row 1 is the record with id 22; tapping it ends the selector, which leaves the page on top
    // again.
    tapRow(selector, 1);
    EXPECT_EVENTUALLY(top() == page);
    EXPECT_EVENTUALLY(valueOf("sysDefaultCustomer") == QStringLiteral("老王"));
    EXPECT_EQ(page->work().customer, (SysConfigRef{22, QStringLiteral("老王")}));
    // SetUp removed both recent lists, so exactly one entry is expected here and none for
    // suppliers. A key that cannot be read counts as an empty list.
    const auto recent = Prefs::getInstance().getObjectList(QStringLiteral("SearchCustomer")).value_or(QList<Json>());
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent.first()["id"], 22);
    EXPECT_TRUE(Prefs::getInstance().getObjectList(QStringLiteral("SearchSupplier")).value_or(QList<Json>()).isEmpty());

    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(saves().size() == 1);
    EXPECT_EQ(saves().first()["default_cust_id"], 22);
    // Picking a customer must leave the supplier id at its loaded value.
    EXPECT_EQ(saves().first()["default_spl_id"], 8);
}

// The currency rows are buttons: a symbol's button or its name's takes that text; the custom row
// asks for the symbol, and a dismissed question leaves the symbol as it was.
TEST_F(SysConfigPageTest, CurrencyButtonsAndTheCustomSymbol)
{
    server.onJson("GET", "sys/firm/currency/list",
                  answer(Json::array({Json{{"id", 0}, {"code", ""}, {"name", "custom"}},
                                      Json{{"id", 2}, {"code", "$"}, {"name", "美元"}}})));
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    struct Case
    {
        const char *name;
        int row;
        int button;
        // For the custom row, nullopt means the question is dismissed; for the other rows it is
        // not used.
        std::optional<QString> typed; // the answer to "请输入货币符号"
        const char *currency;
    };
    // The cases run in this order on one page and build on each other: the dismissed question
    // expects the "R$" typed in the case before it. In the row "$ | 美元", button 0 is the symbol
    // and button 1 the name.
    const Case cases[] = {{"symbol", 1, 0, std::nullopt, "$"},
                          {"its name", 1, 1, std::nullopt, "美元"},
                          {"custom, typed", 0, 0, QStringLiteral("R$"), "R$"},
                          {"custom, dismissed", 0, 0, std::nullopt, "R$"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SuperSelector *selector = openSelector("sysCurrency");
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selectorRows(selector), (QStringList{QStringLiteral("custom"), QStringLiteral("$ | 美元")}));
        // An answer is queued just for the custom row, because the others ask nothing and would
        // leave it over for a later case.
        if (c.row == 0)
            ui->answerInput(c.typed);
        if (std::string(c.name) == "symbol")
            shot(nullptr, QStringLiteral("sys_config_currency_selector"));
        // Cleared for each case, so the comparison below sees this tap's questions alone and also
        // proves that a ready symbol asks none.
        ui->inputs.clear();
        tapButton(selector, c.row, c.button);
        EXPECT_EVENTUALLY(top() == page);
        EXPECT_EVENTUALLY(valueOf("sysCurrency") == QString::fromUtf8(c.currency));
        EXPECT_EQ(ui->inputs, c.row == 0 ? QStringList{QStringLiteral("请输入货币符号")} : QStringList{});
        EXPECT_EQ(page->work().currency, QString::fromUtf8(c.currency));
    }
    const auto asked = server.requestsTo(QStringLiteral("sys/firm/currency/list"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("100"));
}

// The class sheet: a class becomes the login state's default at once; "全部" changes nothing.
TEST_F(SysConfigPageTest, ClassSheetSetsTheDefaultClassButNotAll)
{
    server.onJson("GET", "base/goods_class/list",
                  answer(Json::array({Json{{"id", 1}, {"name", "服装"}, {"par_id", 0}, {"son_count", 0}},
                                      Json{{"id", 2}, {"name", "食品"}, {"par_id", 0}, {"son_count", 0}}})));
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    const auto tapClass = [this](qint64 id) {
        click(visible<ClickItem>(QStringLiteral("sysDefaultClass"))->valueArea());
        ContextMenu *row = nullptr;
        // The lambda runs afresh on every try, because the rows appear only after the sheet has
        // opened and its classes have arrived. It matches on the level and classId properties, not
        // on the text, and hands the row out through `row`.
        EXPECT_EVENTUALLY([&] {
            for (auto *r : root->findChildren<ContextMenu *>(QStringLiteral("classRow")))
                if (r->isVisible() && r->property("level").toInt() == 0 && r->property("classId").toLongLong() == id)
                    return (row = r) != nullptr;
            return false;
        }());
        ASSERT_NE(row, nullptr);
        // The row's content is the menu's child widget, so that is what gets the click.
        QTest::mouseClick(row->child(), Qt::LeftButton, {}, row->child()->rect().center());
        // The sheet has to be gone before the next call, which opens it again.
        EXPECT_EVENTUALLY(visible<GoodsClassPanel>(QStringLiteral("goodsClassPanel")) == nullptr);
    };
    // Id 0 is the "全部" row. It is tapped first, while the default is still class 5, so an unwanted
    // change would show.
    tapClass(0);
    settle();
    EXPECT_EQ(Firm::defaultGoodsClass->id.get(), 5);
    EXPECT_EQ(valueOf("sysDefaultClass"), QStringLiteral("默认"));
    tapClass(2);
    EXPECT_EVENTUALLY(valueOf("sysDefaultClass") == QStringLiteral("食品"));
    // Firm already holds class 2 although nothing has been saved.
    EXPECT_EQ(Firm::defaultGoodsClass->id.get(), 2);
    EXPECT_EQ(page->work().goodsClass, (SysConfigRef{2, QStringLiteral("食品")}));
    // The price level acts at once too.
    pick("sysPriceLevel", 0);
    // Entry 0 is the level with id 1, replacing the default level 2, again without saving.
    EXPECT_EQ(Firm::defaultPriceLevel->id.get(), 1);
    EXPECT_EQ(valueOf("sysPriceLevel"), QStringLiteral("零售价"));
}

// Inherits the selector helpers and changes only the layout. The desktop tests are not repeated
// for it, since a TEST_F belongs to the one fixture it names.
class SysConfigPhoneTest : public SysConfigPageTest
{
protected:
    bool phoneLayout() const override { return true; }
};

// The phone layout pushes the same page; its time zone selector asks the whole list at once.
TEST_F(SysConfigPhoneTest, OpensAsAPushedPageWithTheTimeZones)
{
    // The second zone has a half-hour offset, which shows that utc is kept as a fraction.
    server.onJson("GET", "sys/firm/time_zone",
                  answer(Json::array({Json{{"id", 1}, {"name", "北京"}, {"code", "Asia/Shanghai"}, {"utc", 8.0}},
                                      Json{{"id", 5}, {"name", "新德里"}, {"code", "Asia/Kolkata"}, {"utc", 5.5}}})));
    SysConfigPage *page = openPage();
    ASSERT_NE(page, nullptr);
    // The home label and the page make a depth of 2, and no separate window is opened for the
    // page.
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 2);
    EXPECT_EQ(Routes::inst().navigatorKey()->windowCount(), 0);
    shot(page, QStringLiteral("sys_config_phone"));
    SuperSelector *selector = openSelector("sysTimeZone");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selectorRows(selector), (QStringList{QStringLiteral("北京，Asia/Shanghai"), QStringLiteral("新德里，Asia/Kolkata")}));
    EXPECT_EQ(server.requestsTo(QStringLiteral("sys/firm/time_zone")).first().query.queryItemValue(QStringLiteral("page_size")),
              QStringLiteral("1000"));
    // Row 1 carries utc 5.5, which the page shows as "+5.5", whereas the loaded 8 is shown without
    // decimals.
    tapRow(selector, 1);
    EXPECT_EVENTUALLY(top() == page);
    EXPECT_EVENTUALLY(valueOf("sysTimeZone") == QStringLiteral("UTC +5.5小时"));
    EXPECT_DOUBLE_EQ(page->work().utc, 5.5);
}
