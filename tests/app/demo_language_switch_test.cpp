#include "app/demo_fixture.h"

#include "demo/demo_accounts.h"
#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/goods/goods_list_form.h"
#include "forms/home/home_tab_view.h"
#include "forms/home/main_form.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/bill/order_total_form.h"
#include "forms/report/bill/overall_total_form.h"
#include "forms/report/goods/goods_jxc_analysis_form.h"
#include "forms/report/stock/stock_query_form.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "pages/bill/bill_list_page.h"
#include "pages/config/firm_info_page.h"
#include "pages/config/sys_config_page.h"
#include "support/eventually.h"
#include "util/env.h"
#include "util/json.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/session.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/display/language_select.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"
#include "widgets/list/class_tree_view.h"
#include "widgets/list/goods_class_tree_panel.h"
#include "widgets/list/list_sheet.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/tab_bar/ex_tab.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabBar>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSalesGroup = 2;
constexpr qint64 kSalesModule = 303;
constexpr qint64 kSalesBill = 4;
constexpr int kStockGroup = 3;

bool hasHan(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

bool hasThai(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F; });
}

// The widget, and the program's own widgets it stands in (nearest first), so that a text that
// stayed behind names the part that did not draw it again.
QString describe(const QWidget *w)
{
    QString out = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->objectName() + u'"';
    int owners = 0;
    for (const QWidget *p = w->parentWidget(); p && owners < 3; p = p->parentWidget()) {
        const QString name = QString::fromLatin1(p->metaObject()->className());
        if (name.startsWith(u'Q'))
            continue;
        out += (owners++ ? QStringLiteral(" < ") : QStringLiteral(" in ")) + name;
    }
    return out;
}

// One text the interface shows, and where.
struct ShownText
{
    QString text;
    QString where;
};

QString plainOf(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// Every text the screen shows as its own: captions of labels, buttons and tabs, the placeholders
// of empty fields, and the painted grids' column titles and total label. Data is told apart by
// where it stands and by what it is: the contents of fields (what the user typed or picked) and
// the grids' cells (the bill's lines) are never read, and the names of the records the window
// shows inside its labels (the firm, its shop, the user: `data`) are cut out of each text, since
// no table translates them; what is left is the interface's own wording.
QList<ShownText> interfaceTexts(QWidget *screen, const QStringList &data)
{
    QWidget *window = screen->window();
    QList<ShownText> out;
    const auto add = [&](const QString &text, const QString &where) {
        const QString shown = plainOf(text).trimmed();
        QString t = shown;
        for (const QString &name : data)
            t.remove(name);
        t = t.trimmed();
        if (!t.isEmpty())
            out.push_back({t, t == shown ? where : where + QStringLiteral(" (shown \"%1\")").arg(shown)});
    };
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            add(l->text(), describe(w));
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(b->text(), describe(w));
        else if (auto *e = qobject_cast<QLineEdit *>(w); e && e->text().isEmpty())
            add(e->placeholderText(), describe(w) + QStringLiteral(" placeholder"));
        else if (auto *r = dynamic_cast<SuperRichText *>(w))
            add(r->plainText(), describe(w));
        else if (auto *t = dynamic_cast<ExTab *>(w))
            add(t->text(), describe(w));
        if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                add(bar->tabText(i), describe(w) + QStringLiteral(" tab %1").arg(i));
        if (auto *grid = qobject_cast<FormGrid *>(w); grid && grid->grid()) {
            for (DataGridStackName name : {DataGridStackName::LeftFrozenColumns, DataGridStackName::BodyColumns,
                                           DataGridStackName::RightFrozenColumns}) {
                auto *strip = dynamic_cast<DataColumnsStrip *>(grid->grid()->part(name));
                if (!strip || !strip->isVisible())
                    continue;
                for (const DataColumnPtr &column : strip->columns())
                    add(column->title, describe(w) + QStringLiteral(" column title ") + column->field);
            }
            if (QWidget *total = grid->grid()->part(DataGridStackName::SumTotalText); total && total->isVisible())
                add(grid->grid()->element().sumTotalText(), describe(w) + QStringLiteral(" total label"));
        }
    }
    return out;
}

QList<ShownText> holding(const QList<ShownText> &texts, bool (*has)(const QString &))
{
    QList<ShownText> out;
    for (const ShownText &t : texts)
        if (has(t.text))
            out << t;
    return out;
}

std::string listed(const QList<ShownText> &texts)
{
    QString out;
    for (const ShownText &t : texts)
        out += QStringLiteral("\n  \"%1\" in %2").arg(t.text, t.where);
    return out.toStdString();
}

bool shows(const QList<ShownText> &texts, const QString &text, const QString &where)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const ShownText &t) { return t.text == text && t.where.contains(where); });
}

// What a cell of the grid shows: its renderer's text, else its value as the column writes it.
QString cellShown(GoodsBillForm *form, int rowIdx, const QString &field)
{
    const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
    if (rowIdx < 0 || size_t(rowIdx) >= rows.size())
        return {};
    for (const DataColumnPtr &column : form->goodsCols()) {
        if (column->field != field)
            continue;
        DataCell *cell = rows[rowIdx]->cell(field);
        if (column->renderer)
            return column->renderer({column.get(), rowIdx, rows[rowIdx].get(), cell}).text;
        return column->formattedValueForDisplay(cell);
    }
    return {};
}

class DemoLanguageSwitchTest : public DemoFixture
{
protected:
    // The ticks and switches the reports remember when they close.
    void TearDown() override
    {
        for (const QString &key :
             {BillTotalForm::groupKey(4), OrderTotalForm::groupKey(6), StockAnalysisForm::kGroupKey,
              StockQueryForm::kShowZeroKey, StockQueryForm::kShowSkuKey, StockQueryForm::kShowPackageKey})
            Prefs::getInstance().remove(key);
        DemoFixture::TearDown();
    }

    template <class Form> static Form *selectedForm()
    {
        return dynamic_cast<Form *>(FormRoutes::formTabController().selectedContent());
    }

    // A new sales bill from the left menu, loaded, its grid showing the entry row.
    GoodsBillForm *openNewBill()
    {
        pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(kSalesModule));
        EXPECT_EVENTUALLY(selectedForm<GoodsBillForm>() != nullptr);
        GoodsBillForm *form = selectedForm<GoodsBillForm>();
        if (!form)
            return nullptr;
        EXPECT_EQ(form->bm().typeId, kSalesBill);
        EXPECT_EVENTUALLY(form->gridCtrl().isInit && form->gridCtrl().rows().size() == 1 &&
                          ToastHost::toasts().isEmpty());
        return form;
    }

    static QList<ExIconButton *> languageEntries()
    {
        QList<ExIconButton *> out;
        for (QWidget *window : QApplication::topLevelWidgets())
            for (ExIconButton *b : window->findChildren<ExIconButton *>(QStringLiteral("languageEntry")))
                if (b->isVisible())
                    out << b;
        return out;
    }

    // Chooses the language in the main window's language chooser, as the user does, and waits
    // until the switch has reached the main window.
    void switchTo(const QString &code)
    {
        const QList<LanguageItem> &languages = Language::lanList();
        const auto at =
            std::find_if(languages.begin(), languages.end(), [&](const LanguageItem &l) { return l.code == code; });
        ASSERT_NE(at, languages.end()) << code.toStdString();
        auto *chooser = shown<LanguageSelect>(top(), "languageSelect");
        ASSERT_NE(chooser, nullptr);
        QWidget *window = top()->window();
        LanguageChangeSeen seen(window);
        clickThroughWindow(chooser->button());
        QList<ExIconButton *> entries;
        EXPECT_EVENTUALLY((entries = languageEntries()).size() == languages.size());
        ASSERT_EQ(entries.size(), languages.size());
        clickThroughWindow(entries.at(int(at - languages.begin())));
        EXPECT_EVENTUALLY(Language::currLan().code == code && seen.count > 0 && languageEntries().isEmpty() &&
                          ToastHost::toasts().isEmpty());
        ASSERT_EQ(Language::currLan().code, code);
    }

    // Chooses the language in the settings page's language row, as the user does, and waits until
    // the switch is through.
    void switchInSettings(SysConfigPage *page, const QString &code)
    {
        const QList<LanguageItem> &languages = Language::lanList();
        const auto at =
            std::find_if(languages.begin(), languages.end(), [&](const LanguageItem &l) { return l.code == code; });
        ASSERT_NE(at, languages.end()) << code.toStdString();
        auto *item = shown<ClickItem>(page, "sysLanguage");
        ASSERT_NE(item, nullptr);
        // Scrolled into the window once the page has laid its rows out.
        const auto inView = [&] {
            page->scrollController->scrollArea()->ensureWidgetVisible(item);
            QApplication::processEvents();
            const QRect at(item->valueArea()->mapTo(item->window(), QPoint()), item->valueArea()->size());
            return item->window()->rect().contains(at.center());
        };
        EXPECT_EVENTUALLY(inView());
        clickThroughWindow(item->valueArea());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = shownNamed<ShowListWidget>("listSheetPage")) != nullptr);
        ASSERT_NE(sheet, nullptr);
        clickThroughWindow(sheet->items().at(int(at - languages.begin())));
        EXPECT_EVENTUALLY(Language::currLan().code == code && shownNamed<ShowListWidget>("listSheetPage") == nullptr &&
                          ToastHost::toasts().isEmpty());
        ASSERT_EQ(Language::currLan().code, code);
        // The posted change reaches every window, and the scroll places come back a turn later.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // A turn of the mouse wheel over w: dx and dy in wheel steps, positive towards the end.
    static void turnWheel(QWidget *w, int dx, int dy)
    {
        ASSERT_NE(w, nullptr);
        const QPointF at = QRectF(w->rect()).center();
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(-120 * dx, -120 * dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        QApplication::processEvents();
    }

    // Whether a label under w shows text.
    static bool showsLabel(QWidget *w, const QString &text)
    {
        if (!w)
            return false;
        const QList<QLabel *> labels = w->findChildren<QLabel *>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel *l) { return l->isVisibleTo(w->window()) && l->text() == text; });
    }

    // Counts the language changes a window is told of.
    struct LanguageChangeSeen : QObject
    {
        explicit LanguageChangeSeen(QWidget *window) { window->installEventFilter(this); }
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::LanguageChange;
            return false;
        }
        int count = 0;
    };

    // The title of the work area's first tab, the home tab.
    QString homeTabTitle() const
    {
        auto *main = qobject_cast<MainForm *>(top());
        return main && main->tabView() ? main->tabView()->tabBar()->tabText(0).trimmed() : QString();
    }

    // The names of the records the main window writes into its labels.
    static QStringList dataTexts()
    {
        QStringList out;
        for (const QString &name :
             {QString(Firm::data.firmName), QString(Firm::data.shopName), QString(Firm::data.userName)})
            if (!name.trimmed().isEmpty())
                out << name.trimmed();
        return out;
    }

    // The interface texts of the main window holding characters of has, once the window has had
    // the time to redraw: none, or those it kept.
    QList<ShownText> leftovers(bool (*has)(const QString &))
    {
        QList<ShownText> found;
        (void)QTest::qWaitFor(
            [&] {
                found = holding(interfaceTexts(top(), dataTexts()), has);
                return found.isEmpty();
            },
            5000);
        return found;
    }

    bool billCentreLoaded() const
    {
        auto *centre = selectedForm<BillListForm>();
        return centre && centre->grid() && centre->gridCtrl().isInit && !centre->gridCtrl().isLoading() &&
               !centre->gridCtrl().rows().empty();
    }

    // Shows each tab of the work area but the home tab in turn (the bill centre remade in the new
    // language loads again) and expects none of the window's interface texts to hold characters of
    // has; the last tab is shown again at the end. The home tab's blocks write the demo's goods and
    // accounts into their labels, which no walk can tell from the interface's own texts.
    void expectEveryTabWithout(bool (*has)(const QString &), const char *what)
    {
        FormTabController &tabs = FormRoutes::formTabController();
        for (int i = 1; i < tabs.count(); ++i) {
            tabs.select(i);
            if (dynamic_cast<BillListForm *>(tabs.selectedContent()))
                EXPECT_EVENTUALLY(billCentreLoaded());
            const QList<ShownText> left = leftovers(has);
            EXPECT_TRUE(left.isEmpty()) << "tab " << i << ": " << what << listed(left);
        }
    }

    // The ids of a list's rows, in order.
    template <class Form> static QList<qint64> rowIds(Form *form)
    {
        QList<qint64> out;
        for (const DataRowPtr &row : form->gridCtrl().rows())
            out << gridRowInt(row, QStringLiteral("id")).value_or(0);
        return out;
    }

    template <class Form> static bool loaded(Form *form)
    {
        return form && form->grid() && form->gridCtrl().isInit && !form->gridCtrl().isLoading();
    }

    // Clicks the row of the class key in the tree, as the mouse does.
    static void clickClass(GoodsClassTreePanel *panel, const QString &key)
    {
        const QRect r = panel->tree()->rowRect(key);
        ASSERT_FALSE(r.isEmpty()) << "class " << key.toStdString() << " not shown";
        QTest::mouseClick(panel->tree()->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 20, r.center().y()));
    }

    // Whether the grid shows a warehouse's stock column of the goods list.
    static bool showsStockColumns(GoodsListForm *form)
    {
        DataGridStateManager *g = form->gridCtrl().stateManager;
        if (!g)
            return false;
        const std::vector<DataColumnPtr> shown = g->columnState().columns();
        return std::any_of(shown.begin(), shown.end(),
                           [](const DataColumnPtr &c) { return c->field.startsWith(QLatin1String("stk_")); });
    }

    // Whether the grid shows the column of field.
    static bool showsColumn(ListFormBase *form, const QString &field)
    {
        DataGridStateManager *g = form->gridCtrl().stateManager;
        if (!g)
            return false;
        const std::vector<DataColumnPtr> columns = g->columnState().columns();
        return std::any_of(columns.begin(), columns.end(),
                           [&](const DataColumnPtr &c) { return c->field == field && !c->hide; });
    }

    // The query item of the latest request to path, or none.
    std::optional<QString> lastAsked(const QString &path, const QString &key) const
    {
        const QList<StandinServer::Request> sent = server.requestsTo(path);
        if (sent.isEmpty() || !sent.last().query.hasQueryItem(key))
            return std::nullopt;
        return sent.last().query.queryItemValue(key);
    }

    // Enters the demo's plain goods on the bill's first line by its code, as the user does.
    static void addFirstLine(GoodsBillForm *form)
    {
        typeIntoCell(form->mainGrid(), 0, QStringLiteral("code"), QStringLiteral("G001"));
        EXPECT_EVENTUALLY(form->overlay() && form->overlay()->isVisible() && form->overlayGoodsList().size() == 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 2);
    }

    // Types into the focused cell editor of the grid's cell and ends the entry with Return.
    static void typeIntoCell(FormGrid *grid, int rowIdx, const QString &field, const QString &text)
    {
        clickGridCell(grid, rowIdx, field);
        // Past the double-click time, so that the next click is one of its own.
        ManualClock::advance(400);
        EXPECT_EVENTUALLY(QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget()));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
        QApplication::processEvents();
    }
};

// The admin switches the interface of the main window, with the bill centre and a new sales bill
// open, to Thai in the window's own language chooser and back: each time the menu, the tabs, the
// bill's head, grid and footer and the bill centre are all in the chosen language, and the bill
// keeps its line.
TEST_F(DemoLanguageSwitchTest, MainWindowAndOpenBillFollowTheLanguageThereAndBack)
{
    startAsAdmin();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(Language::currLan().code, QStringLiteral("zh_CN"));
    (void)Routes::inst().toNamed(QStringLiteral("BillListForm"), QVariant());
    EXPECT_EVENTUALLY(billCentreLoaded());
    GoodsBillForm *form = openNewBill();
    ASSERT_NE(form, nullptr);
    addFirstLine(form);
    const QPointer<GoodsBillForm> bill(form);
    // The footer is drawn again once the line's totals are in.
    EXPECT_EVENTUALLY(
        shows(interfaceTexts(top(), dataTexts()), QStringLiteral("收款："), QStringLiteral("footerLabel")));
    shot(root.get(), QStringLiteral("language_switch_zh_CN"));
    // The walk reaches every kind of text it is to judge.
    const QList<ShownText> chinese = interfaceTexts(top(), dataTexts());
    EXPECT_TRUE(shows(chinese, QStringLiteral("首页"), QStringLiteral("tab 0"))) << listed(chinese);
    EXPECT_TRUE(shows(chinese, QStringLiteral("单据中心"), QStringLiteral("tab 1"))) << listed(chinese);
    EXPECT_TRUE(shows(chinese, QStringLiteral("销售单"), QStringLiteral("tab 2"))) << listed(chinese);
    EXPECT_TRUE(shows(chinese, QStringLiteral("数量"), QStringLiteral("column title sku_qty"))) << listed(chinese);
    EXPECT_TRUE(shows(chinese, QStringLiteral("收款："), QStringLiteral("footerLabel"))) << listed(chinese);
    EXPECT_TRUE(shows(chinese, QStringLiteral("销售"), QStringLiteral("QLabel"))) << listed(chinese);

    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("th")));
    // A Han character left is a text no table gave (a raw key) or one not drawn again; the zh_TW
    // table's texts are Han too.
    EXPECT_TRUE(hasThai(tt(QStringLiteral("首页"))));
    EXPECT_EQ(homeTabTitle(), tt(QStringLiteral("首页")));
    expectEveryTabWithout(hasHan, "texts not in Thai:");
    shot(root.get(), QStringLiteral("language_switch_th"));
    // The same form, with the line the user entered.
    ASSERT_EQ(selectedForm<GoodsBillForm>(), bill.data());
    EXPECT_EQ(bill->gridCtrl().rows().size(), 2u);

    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("zh_CN")));
    EXPECT_EQ(homeTabTitle(), QStringLiteral("首页"));
    expectEveryTabWithout(hasThai, "Thai left after the switch back:");
    shot(root.get(), QStringLiteral("language_switch_back"));
    ASSERT_EQ(selectedForm<GoodsBillForm>(), bill.data());
    EXPECT_EQ(bill->gridCtrl().rows().size(), 2u);
}

// The admin searches the bill centre, filters it to placed bills and scrolls it sideways and
// down, then opens the firm centre and switches the interface to English in the settings page
// opened from there. The firm centre beneath the settings follows; the bill centre, made again in
// English, keeps the search, the filter, its rows and its place.
TEST_F(DemoLanguageSwitchTest, FloatingPagesFollowASwitchAndARemadeViewKeepsItsPlace)
{
    QSqlQuery q = db().exec(QStringLiteral("SELECT code FROM bill WHERE status = 1 ORDER BY id LIMIT 1"));
    ASSERT_TRUE(q.next());
    // A beginning several placed bills share.
    const QString searched = q.value(0).toString().left(2);
    ASSERT_EQ(searched.size(), 2);
    startAsAdmin();
    ASSERT_FALSE(HasFailure());
    (void)Routes::inst().toNamed(QStringLiteral("BillListForm"), QVariant());
    EXPECT_EVENTUALLY(billCentreLoaded());
    BillListForm *centre = selectedForm<BillListForm>();
    ASSERT_NE(centre, nullptr);

    TextEditor *search = centre->searchEditor()->editor();
    click(search->field());
    QTest::keyClicks(search->field(), searched);
    ManualClock::advance(SearchEditor::kSearchDelayMs);
    EXPECT_EVENTUALLY(centre->model().searchText == searched && billCentreLoaded());

    click(shown(centre, "billListFilterButton"));
    QWidget *placed = nullptr;
    EXPECT_EVENTUALLY((placed = shownNamed<QWidget>("billFilterStatus1")) != nullptr);
    click(placed);
    QApplication::processEvents();
    click(shownNamed<QWidget>("billFilterApply"));
    // Loaded again with the filter: the latest list request asked for placed bills only.
    const auto filtered = [&] {
        const Json &params = centre->model().params;
        return params.contains("status") && params["status"] == 1;
    };
    EXPECT_EVENTUALLY(shownNamed<QWidget>("billListFilter") == nullptr && filtered() && billCentreLoaded());
    ASSERT_EQ(centre->model().drawerData->status, 1);

    QWidget *body = centre->grid()->grid()->part(DataGridStackName::BodyRows);
    turnWheel(body, 4, 2);
    const FormGrid::Place before = centre->grid()->place();
    EXPECT_GT(before.left, 0);
    const size_t rows = centre->gridCtrl().rows().size();

    QWidget *logo = shownNamed<QWidget>("firmLogo");
    ASSERT_NE(logo, nullptr);
    clickThroughWindow(logo);
    FirmInfoPage *firm = nullptr;
    EXPECT_EVENTUALLY((firm = screen<FirmInfoPage>()) != nullptr && shown(firm, "firmInfoHeading"));
    ASSERT_NE(firm, nullptr);
    activate(firm);
    QWidget *entry = waitShown(firm, QStringLiteral("firmInfoSysConfig"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(showsLabel(firm, QStringLiteral("软件全局\n设置")));
    clickThroughWindow(entry);
    SysConfigPage *settings = nullptr;
    EXPECT_EVENTUALLY((settings = screen<SysConfigPage>()) != nullptr && settings->accountsLoaded());
    ASSERT_NE(settings, nullptr);
    activate(settings);

    ASSERT_NO_FATAL_FAILURE(switchInSettings(settings, QStringLiteral("en")));
    const QString english = tt(QStringLiteral("软件全局\n设置"));
    ASSERT_FALSE(hasHan(english));
    // The settings page and the firm centre beneath it, each the same page, drawn in English.
    ASSERT_EQ(screen<SysConfigPage>(), settings);
    EXPECT_EVENTUALLY(showsLabel(firm, english) && !showsLabel(firm, QStringLiteral("软件全局\n设置")));
    shot(root.get(), QStringLiteral("language_switch_floating_pages"));

    QTest::keyClick(settings, Qt::Key_Escape);
    EXPECT_EVENTUALLY(screen<SysConfigPage>() == nullptr);
    shot(root.get(), QStringLiteral("language_switch_firm_centre"));
    activate(firm);
    QTest::keyClick(firm, Qt::Key_Escape);
    EXPECT_EVENTUALLY(screen<FirmInfoPage>() == nullptr);

    BillListForm *remade = nullptr;
    EXPECT_EVENTUALLY((remade = selectedForm<BillListForm>()) != nullptr && remade != centre && billCentreLoaded() &&
                      remade->gridCtrl().rows().size() == rows);
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->model().params["status"], 1);
    EXPECT_EQ(remade->titleLabel()->text().trimmed(), tt(QStringLiteral("单据中心")));
    EXPECT_EQ(remade->searchEditor()->text(), searched);
    EXPECT_EQ(remade->model().searchText, searched);
    EXPECT_EQ(remade->model().drawerData->status, 1);
    EXPECT_EVENTUALLY(remade->grid()->place().left == before.left && remade->grid()->place().top == before.top);
    EXPECT_EQ(remade->grid()->place().top, before.top);
    EXPECT_EQ(remade->grid()->place().left, before.left);
    shot(root.get(), QStringLiteral("language_switch_bill_centre_kept"));
}

// On the phone, the bill centre scrolled down stays beneath the settings page while the interface
// switches to English there: back on it, it is in English, scrolled where it was, with its bills.
TEST_F(DemoLanguageSwitchTest, PhonePageBeneathTheSettingsFollowsASwitch)
{
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    (void)Routes::inst().toNamed(QStringLiteral("BillListPage"));
    BillListPage *list = nullptr;
    EXPECT_EVENTUALLY((list = qobject_cast<BillListPage *>(top())) != nullptr && !list->busy() &&
                      !list->model().billList.isEmpty());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->listView(), nullptr);
    EXPECT_EVENTUALLY(list->listView()->verticalScrollBar()->maximum() > 0);
    turnWheel(list->listView()->viewport(), 0, 2);
    const int scrolled = list->listView()->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    const qsizetype bills = list->model().billList.size();
    EXPECT_TRUE(showsLabel(list, QStringLiteral("单据中心")));
    const QString sortedBy = list->model().sortList.value(list->model().sortIndex).title;
    ASSERT_TRUE(hasHan(sortedBy)) << sortedBy.toStdString();
    EXPECT_TRUE(showsLabel(list, sortedBy));

    (void)Routes::inst().toNamed(QStringLiteral("SysConfigPage"));
    SysConfigPage *settings = nullptr;
    EXPECT_EVENTUALLY((settings = qobject_cast<SysConfigPage *>(top())) != nullptr && settings->accountsLoaded());
    ASSERT_NE(settings, nullptr);
    ASSERT_NO_FATAL_FAILURE(switchInSettings(settings, QStringLiteral("en")));
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == list);
    const QString english = tt(QStringLiteral("单据中心"));
    ASSERT_FALSE(hasHan(english));
    EXPECT_EVENTUALLY(showsLabel(list, english));
    EXPECT_FALSE(showsLabel(list, QStringLiteral("单据中心")));
    // The sort button's word as well.
    EXPECT_FALSE(showsLabel(list, sortedBy));
    EXPECT_EQ(list->model().sortList.value(list->model().sortIndex).title, tt(sortedBy));
    EXPECT_EQ(list->model().billList.size(), bills);
    EXPECT_EVENTUALLY(list->listView() && list->listView()->verticalScrollBar()->value() == scrolled);
    shot(list->window(), QStringLiteral("language_switch_phone_bill_centre"));
}

// With the firm's number style 3 (a decimal comma, groups of three with a dot), a sales bill
// made in the Thai interface writes its lines and totals in that style, not in a Thai or Chinese
// locale's.
TEST_F(DemoLanguageSwitchTest, ThaiBillWritesNumbersInTheFirmsStyle)
{
    Json config = DemoAccounts::firmConfig(db());
    config["currency_style"] = 3;
    db().exec(QStringLiteral("UPDATE firm SET config = ? WHERE id = ?"),
              {QString::fromStdString(writeJsonText(config)), DemoAccounts::kFirmId});
    startAsAdmin();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(session().config.has_value());
    ASSERT_EQ(session().config->currencyStyle, 3);
    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("th")));
    GoodsBillForm *form = openNewBill();
    ASSERT_NE(form, nullptr);
    FormGrid *grid = form->mainGrid();
    addFirstLine(form);
    // The quantity is typed in the firm's style too.
    typeIntoCell(grid, 0, QStringLiteral("sku_qty"), QStringLiteral("617,25"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EVENTUALLY(form->bm().sumQty == 617.25);
    EXPECT_DOUBLE_EQ(form->bm().finalTotal, 617.25 * 2);

    // 1234.5 as the firm writes it; a Thai or Chinese locale would write "1,234.5".
    const QString total = QStringLiteral("1.234,5");
    EXPECT_EQ(cellShown(form, 0, QStringLiteral("sku_qty")), QStringLiteral("617,25"));
    EXPECT_EQ(cellShown(form, 0, QStringLiteral("sku_cart_total")), total);
    auto *footer = dynamic_cast<DataSumFooter *>(grid->grid()->part(DataGridStackName::Footer));
    ASSERT_NE(footer, nullptr);
    EXPECT_EVENTUALLY(footer->cell(QStringLiteral("sku_cart_total")) &&
                      footer->cell(QStringLiteral("sku_cart_total"))->text() == total);
    ASSERT_NE(footer->cell(QStringLiteral("sku_qty")), nullptr);
    EXPECT_EQ(footer->cell(QStringLiteral("sku_qty"))->text(), QStringLiteral("617,25"));
    SuperRichText *sum = nullptr;
    EXPECT_EVENTUALLY((sum = part<SuperRichText>("billTotalText")) && sum->plainText().contains(total));
    ASSERT_NE(sum, nullptr);
    // The footer's wording is the Thai one around the firm's number.
    EXPECT_TRUE(hasThai(sum->plainText()) && !hasHan(sum->plainText())) << sum->plainText().toStdString();
}

// The admin picks a class in the goods list's tree and ticks "库存分布", picks a warehouse and a
// class in the stock query, and switches the interface to English: both views, made again in
// English, show those choices and ask the service with them, listing the same rows.
TEST_F(DemoLanguageSwitchTest, RemadeViewsKeepTheirClassStockAndWarehouse)
{
    startAsAdmin();
    ASSERT_FALSE(HasFailure());
    (void)Routes::inst().toNamed(QStringLiteral("GoodsListForm"), QVariantMap{{QStringLiteral("mall"), 0}});
    GoodsListForm *goods = nullptr;
    EXPECT_EVENTUALLY((goods = selectedForm<GoodsListForm>()) && loaded(goods) && !goods->gridCtrl().rows().empty() &&
                      goods->classPanel() && !goods->classPanel()->isLoading() &&
                      !goods->classPanel()->tree()->rows().empty());
    ASSERT_NE(goods, nullptr);
    const size_t everyGoods = goods->gridCtrl().rows().size();
    // The first top-level class that holds some of the goods but not all.
    QString key;
    QStringList tops;
    for (const ClassTreeView::Row &row : goods->classPanel()->tree()->rows())
        if (row.depth == 0)
            tops << row.node->key;
    for (const QString &top : std::as_const(tops)) {
        ASSERT_NO_FATAL_FAILURE(clickClass(goods->classPanel(), top));
        EXPECT_EVENTUALLY(goods->model().classId == top.toLongLong() && loaded(goods));
        const size_t n = goods->gridCtrl().rows().size();
        if (n > 0 && n < everyGoods) {
            key = top;
            break;
        }
    }
    ASSERT_FALSE(key.isEmpty()) << "the demo has a class with some of the goods";
    const qint64 classId = key.toLongLong();
    click(goods->stockBox()->box());
    EXPECT_EVENTUALLY(goods->stockShown() && loaded(goods) && showsStockColumns(goods));
    EXPECT_EQ(lastAsked(QStringLiteral("base/goods/list"), QStringLiteral("class_id")), key);
    const QList<qint64> classGoods = rowIds(goods);

    pressMenuEntry(kStockGroup, QStringLiteral("module_%1").arg(StockQueryForm::kModule));
    StockQueryForm *stock = nullptr;
    EXPECT_EVENTUALLY((stock = selectedForm<StockQueryForm>()) && loaded(stock) && stock->classPanel() &&
                      !stock->classPanel()->isLoading());
    ASSERT_NE(stock, nullptr);
    ASSERT_FALSE(Firm::warehouseList.isEmpty());
    const WhseData whse = Firm::warehouseList.first();
    clickThroughWindow(stock->whseMenu()->button());
    QWidget *menu = nullptr;
    EXPECT_EVENTUALLY((menu = stock->whseMenu()->button()->menu()) && menu->isVisible());
    ASSERT_NE(menu, nullptr);
    const QList<QWidget *> entries = menu->findChildren<QWidget *>(QStringLiteral("menuEntry"));
    ASSERT_EQ(entries.size(), Firm::warehouseList.size() + 1);
    clickThroughWindow(entries.at(1)); // after "全部仓库"
    EXPECT_EVENTUALLY(stock->whseId() == *whse.id && loaded(stock));
    ASSERT_NO_FATAL_FAILURE(clickClass(stock->classPanel(), key));
    EXPECT_EVENTUALLY(stock->classId() == classId && loaded(stock));
    EXPECT_EQ(lastAsked(QStringLiteral("report/stock/list"), QStringLiteral("whse_id")), QString::number(*whse.id));
    EXPECT_EQ(lastAsked(QStringLiteral("report/stock/list"), QStringLiteral("class_id")), key);
    const QList<qint64> stockRows = rowIds(stock);
    FormTabController &tabs = FormRoutes::formTabController();
    const int goodsTab = tabs.indexOfContent(goods);
    const int stockTab = tabs.indexOfContent(stock);
    const qsizetype goodsAsked = server.requestsTo(QStringLiteral("base/goods/list")).size();
    const qsizetype stockAsked = server.requestsTo(QStringLiteral("report/stock/list")).size();

    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("en")));

    tabs.select(goodsTab);
    GoodsListForm *remade = nullptr;
    EXPECT_EVENTUALLY((remade = selectedForm<GoodsListForm>()) && remade != goods && loaded(remade) &&
                      server.requestsTo(QStringLiteral("base/goods/list")).size() > goodsAsked);
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->model().classId, classId);
    EXPECT_EQ(remade->classPanel()->selectedKey(), key);
    EXPECT_TRUE(remade->stockShown());
    EXPECT_TRUE(remade->stockBox()->value());
    EXPECT_TRUE(showsStockColumns(remade));
    EXPECT_EQ(lastAsked(QStringLiteral("base/goods/list"), QStringLiteral("class_id")), key);
    EXPECT_EQ(lastAsked(QStringLiteral("base/goods/list"), QStringLiteral("show_stock")), QStringLiteral("true"));
    EXPECT_EQ(rowIds(remade), classGoods);
    shot(root.get(), QStringLiteral("language_switch_goods_list_kept"));

    tabs.select(stockTab);
    StockQueryForm *remadeStock = nullptr;
    EXPECT_EVENTUALLY((remadeStock = selectedForm<StockQueryForm>()) && remadeStock != stock && loaded(remadeStock) &&
                      server.requestsTo(QStringLiteral("report/stock/list")).size() > stockAsked);
    ASSERT_NE(remadeStock, nullptr);
    EXPECT_EQ(remadeStock->whseId(), *whse.id);
    EXPECT_EQ(remadeStock->whseMenu()->button()->label(), std::optional<QString>(whse.name));
    EXPECT_EQ(remadeStock->classId(), classId);
    EXPECT_EQ(remadeStock->classPanel()->selectedKey(), key);
    EXPECT_EQ(lastAsked(QStringLiteral("report/stock/list"), QStringLiteral("whse_id")), QString::number(*whse.id));
    EXPECT_EQ(lastAsked(QStringLiteral("report/stock/list"), QStringLiteral("class_id")), key);
    EXPECT_EQ(rowIds(remadeStock), stockRows);
    // The footer's total is asked for with them too: the rows' stock summed.
    double listed = 0;
    for (const DataRowPtr &row : remadeStock->gridCtrl().rows())
        listed += gridRowValue(row, QStringLiteral("stock_qty")).toDouble();
    EXPECT_GT(listed, 0);
    auto *footer = dynamic_cast<DataSumFooter *>(remadeStock->grid()->grid()->part(DataGridStackName::Footer));
    ASSERT_NE(footer, nullptr);
    EXPECT_EVENTUALLY(footer->cell(QStringLiteral("stock_qty")) &&
                      std::abs(footer->cell(QStringLiteral("stock_qty"))->total() - listed) < 1e-6);
    shot(root.get(), QStringLiteral("language_switch_stock_query_kept"));
}

// A row of boxes of a report form.
using BoxRow = CheckBoxList *(*)(ReportFormBase *);

template <class Form> CheckBoxList *groupBoxesOf(ReportFormBase *form)
{
    auto *f = dynamic_cast<Form *>(form);
    return f ? f->groupBoxes() : nullptr;
}

CheckBoxList *dimensionsOf(ReportFormBase *form)
{
    auto *f = dynamic_cast<OverallTotalForm *>(form);
    return f ? f->dimensionList() : nullptr;
}

CheckBoxList *targetsOf(ReportFormBase *form)
{
    auto *f = dynamic_cast<OverallTotalForm *>(form);
    return f ? f->targetList() : nullptr;
}

ExCheckBox *firstAttrTypeOf(ReportFormBase *form)
{
    auto *f = dynamic_cast<OverallTotalForm *>(form);
    return f ? f->attrBoxes().value(0) : nullptr;
}

// The admin ticks groupings in each grouped report (in the business overview also an attribute
// type and a target) and switches the interface to English: each report, made again in English,
// shows the same ticks and their columns, asks the service with them and lists as many rows.
TEST_F(DemoLanguageSwitchTest, RemadeGroupedReportsKeepTheirTicks)
{
    struct Tick
    {
        BoxRow row;
        int index;
    };
    struct Report
    {
        QString route;
        QVariant args;
        QString path; // of its pages
        QList<Tick> ticks;
        ExCheckBox *(*lone)(ReportFormBase *);    // a box of its own ticked after them, or none
        QList<std::pair<QString, QString>> asked; // the page's query items the ticks set
        QStringList columns;                      // that the ticks show
    };
    startAsAdmin();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(Firm::attrTypeList.isEmpty());
    const QString attrType = QString::number(Firm::attrTypeList.first().id.value_or(0));
    const QString yes = QStringLiteral("true");
    const QVariant none;
    const QList<Report> reports{
        {QStringLiteral("BillTotalForm"),
         QVariantMap{{QStringLiteral("typeId"), 4}},
         QStringLiteral("report/center/bill"),
         {{&groupBoxesOf<BillTotalForm>, BillTotalForm::byPartner}},
         nullptr,
         {{QStringLiteral("grp_tp"), yes}},
         {QStringLiteral("tp_name")}},
        {QStringLiteral("OrderTotalForm"),
         QVariantMap{{QStringLiteral("typeId"), 6}},
         QStringLiteral("report/order/total"),
         {{&groupBoxesOf<OrderTotalForm>, OrderTotalForm::byPartner}},
         nullptr,
         {{QStringLiteral("grp_date"), yes}, {QStringLiteral("grp_tp"), yes}},
         {QStringLiteral("date"), QStringLiteral("tp_name")}},
        {QStringLiteral("StockAnalysisForm"),
         none,
         QStringLiteral("report/goods_jxc/analysis"),
         {{&groupBoxesOf<StockAnalysisForm>, StockAnalysisForm::byWhse}},
         nullptr,
         {{QStringLiteral("grp_whse"), yes}},
         {QStringLiteral("whse_name")}},
        {QStringLiteral("OverallTotalForm"),
         none,
         QStringLiteral("report/center/overall"),
         {{&dimensionsOf, 4}, {&targetsOf, 0}}, // the staff; the purchases
         &firstAttrTypeOf,
         {{QStringLiteral("grp_date"), yes},
          {QStringLiteral("grp_owner"), yes},
          {QStringLiteral("grp_attr_type_id"), attrType},
          {QStringLiteral("show_pur"), yes}},
         {QStringLiteral("owner_name"), QStringLiteral("attr_name"), QStringLiteral("pur_qty")}},
    };
    FormTabController &tabs = FormRoutes::formTabController();
    struct Opened
    {
        ReportFormBase *form = nullptr;
        int tab = -1;
        QList<QList<int>> ticked; // per row of boxes
        size_t rows = 0;
        qsizetype asked = 0;
    };
    QList<Opened> opened;
    for (const Report &r : reports) {
        SCOPED_TRACE(r.route.toStdString());
        (void)Routes::inst().toNamed(r.route, r.args);
        ReportFormBase *form = nullptr;
        EXPECT_EVENTUALLY((form = selectedForm<ReportFormBase>()) &&
                          QString::fromLatin1(form->metaObject()->className()) == r.route && loaded(form));
        ASSERT_NE(form, nullptr);
        Opened o{.form = form, .tab = tabs.indexOfContent(form)};
        for (const Tick &t : r.ticks) {
            CheckBoxList *row = t.row(form);
            ASSERT_NE(row, nullptr);
            clickThroughWindow(row->item(t.index));
            EXPECT_EVENTUALLY(row->selectedIndexes().contains(t.index) && loaded(form));
        }
        if (r.lone) {
            ExCheckBox *box = r.lone(form);
            ASSERT_NE(box, nullptr);
            clickThroughWindow(box);
            EXPECT_EVENTUALLY(box->value() && loaded(form));
        }
        for (const auto &[key, value] : r.asked)
            EXPECT_EQ(lastAsked(r.path, key), value) << key.toStdString();
        for (const Tick &t : r.ticks)
            o.ticked << t.row(form)->selectedIndexes();
        o.rows = form->gridCtrl().rows().size();
        o.asked = server.requestsTo(r.path).size();
        opened << o;
    }

    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("en")));

    for (qsizetype i = 0; i < reports.size(); ++i) {
        const Report &r = reports[i];
        const Opened &o = opened[i];
        SCOPED_TRACE(r.route.toStdString());
        tabs.select(o.tab);
        ReportFormBase *remade = nullptr;
        EXPECT_EVENTUALLY((remade = selectedForm<ReportFormBase>()) && remade != o.form && loaded(remade) &&
                          server.requestsTo(r.path).size() > o.asked);
        ASSERT_NE(remade, nullptr);
        for (qsizetype t = 0; t < r.ticks.size(); ++t) {
            CheckBoxList *row = r.ticks[t].row(remade);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->selectedIndexes(), o.ticked[t]);
            for (const int index : o.ticked[t])
                EXPECT_TRUE(row->item(index)->value()) << index;
        }
        if (r.lone)
            EXPECT_TRUE(r.lone(remade) && r.lone(remade)->value());
        for (const auto &[key, value] : r.asked)
            EXPECT_EQ(lastAsked(r.path, key), value) << key.toStdString();
        for (const QString &field : r.columns)
            EXPECT_TRUE(showsColumn(remade, field)) << field.toStdString();
        EXPECT_EQ(remade->gridCtrl().rows().size(), o.rows);
    }
    tabs.select(opened.first().tab);
    EXPECT_EVENTUALLY(loaded(selectedForm<ReportFormBase>()));
    shot(root.get(), QStringLiteral("language_switch_bill_total_kept"));
    tabs.select(opened.last().tab);
    EXPECT_EVENTUALLY(loaded(selectedForm<ReportFormBase>()));
    shot(root.get(), QStringLiteral("language_switch_overall_total_kept"));
}

// The admin ticks the stock query's four switches and switches the interface to English: the
// query, made again in English, shows them ticked, with the SKU, package and warehouse columns,
// asks the service with them and lists the same rows.
TEST_F(DemoLanguageSwitchTest, RemadeStockQueryKeepsItsSwitches)
{
    startAsAdmin();
    ASSERT_FALSE(HasFailure());
    pressMenuEntry(kStockGroup, QStringLiteral("module_%1").arg(StockQueryForm::kModule));
    StockQueryForm *stock = nullptr;
    EXPECT_EVENTUALLY((stock = selectedForm<StockQueryForm>()) && loaded(stock));
    ASSERT_NE(stock, nullptr);
    const QString path = QStringLiteral("report/stock/list");
    const std::pair<StockQueryForm::Switch, QString> switches[] = {
        {StockQueryForm::swZero, QStringLiteral("show_zero")},
        {StockQueryForm::swSku, QStringLiteral("show_sku")},
        {StockQueryForm::swWhse, QStringLiteral("show_whse")},
        {StockQueryForm::swPackage, QStringLiteral("show_package")}};
    for (const auto &[sw, key] : switches) {
        ASSERT_FALSE(stock->switchOn(sw)) << key.toStdString();
        click(stock->switchBox(sw)->box());
        EXPECT_EVENTUALLY(stock->switchOn(sw) && loaded(stock) && lastAsked(path, key) == QStringLiteral("true"));
    }
    ASSERT_FALSE(stock->whseColumns().empty());
    const QString whseField = stock->whseColumns().front()->field;
    EXPECT_TRUE(showsColumn(stock, whseField));
    const QList<qint64> rows = rowIds(stock);
    ASSERT_FALSE(rows.isEmpty());
    FormTabController &tabs = FormRoutes::formTabController();
    const int tab = tabs.indexOfContent(stock);
    const qsizetype asked = server.requestsTo(path).size();

    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("en")));

    tabs.select(tab);
    StockQueryForm *remade = nullptr;
    EXPECT_EVENTUALLY((remade = selectedForm<StockQueryForm>()) && remade != stock && loaded(remade) &&
                      server.requestsTo(path).size() > asked);
    ASSERT_NE(remade, nullptr);
    for (const auto &[sw, key] : switches) {
        EXPECT_TRUE(remade->switchOn(sw)) << key.toStdString();
        EXPECT_TRUE(remade->switchBox(sw)->value()) << key.toStdString();
        EXPECT_EQ(lastAsked(path, key), QStringLiteral("true")) << key.toStdString();
    }
    for (const QString &field : {QStringLiteral("spec_name"), QStringLiteral("multi_rate_str"), whseField})
        EXPECT_TRUE(showsColumn(remade, field)) << field.toStdString();
    EXPECT_EQ(rowIds(remade), rows);
    shot(root.get(), QStringLiteral("language_switch_stock_switches_kept"));
}

} // namespace
