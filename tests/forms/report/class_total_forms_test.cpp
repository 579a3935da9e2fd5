#include "forms/report/goods/goods_total_class_form.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/stock/stock_class_form.h"
#include "forms/report/stock/stock_query_info_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_form_fixture.h"
#include "print/print_report_form.h"
#include "util/seam_timer.h"
#include "util/time_utils.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_title_bar.h"
#include "widgets/theme/icon_font.h"

#include <qcoro/qcorotask.h>

#include <QLabel>

#include <gtest/gtest.h>

namespace {

Json classRow(qint64 id, qint64 parent, const char *name, double qty, double total, qint64 count = 2)
{
    return Json{{"cls", true},       {"id", id},         {"par_id", parent}, {"name", name},   {"code", ""},
                {"photo", ""},       {"unit_name", ""},  {"count", count},   {"qty", qty},     {"dual_qty", 0},
                {"price", qty != 0 ? total / qty : 0}, {"total", total}, {"profit", total / 4}};
}

Json goodsRow(qint64 id, qint64 parent, const char *code, const char *name, double qty, double total)
{
    return Json{{"cls", false},      {"id", id},          {"par_id", parent},    {"name", name},   {"code", code},
                {"photo", std::string("goods/") + code}, {"unit_name", "件"},  {"count", 1},     {"qty", qty},
                {"dual_qty", 1},     {"price", qty != 0 ? total / qty : 0}, {"total", total}, {"profit", total / 4}};
}

// The class tree both reports walk: the top holds 服装 (2) and 食品 (5) and a goods whose id is 5
// as well; 服装 holds 上衣 (3) and a goods; 上衣 holds two goods, 食品 one.
Json level(qint64 classId)
{
    switch (classId) {
    case 0:
        return Json::array({classRow(2, 0, "服装", 30, 3000), classRow(5, 0, "食品", 10, 100),
                            goodsRow(5, 0, "G5", "杂货", 2, 20)});
    case 2:
        return Json::array({classRow(3, 2, "上衣", 20, 2000), goodsRow(7, 2, "G7", "围巾", 10, 1000)});
    case 3:
        return Json::array({goodsRow(8, 3, "G8", "衬衫", 12, 1200), goodsRow(9, 3, "G9", "T恤", 8, 800)});
    case 5:
        return Json::array({goodsRow(10, 5, "G10", "饼干", 10, 100)});
    default:
        return Json::array();
    }
}

WhseData whse(qint64 id, const char *name)
{
    WhseData w;
    w.id = id;
    w.name = QString::fromUtf8(name);
    return w;
}

} // namespace

// Both class reports as tabs of the work area against the stand-in, each level answered from the
// tree above by its "class_id".
class ClassTotalFormsTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        placeList(1400, StockTotalClassForm::kGridKey);
        Prefs::getInstance().remove(GoodsTotalClassForm::kGridKey);
        Prefs::getInstance().remove(GoodsTotalClassForm::kFilterKey);
        addModule(StockTotalClassForm::kModule, QStringLiteral("StockTotalClassForm,StockQueryInfoForm"), std::nullopt);
        addModule(GoodsTotalClassForm::kPurchaseModule, QStringLiteral("GoodsTotalClassForm,GoodsTotalInfoForm"),
                  Json{{"totalType", "进货"}});
        addModule(GoodsTotalClassForm::kSalesModule, QStringLiteral("GoodsTotalClassForm,GoodsTotalInfoForm"),
                  Json{{"totalType", "销售"}});
        setRights(true, true);
        for (const char *path : {"report/stock/class", "report/goods_pur/class"})
            server.on("GET", path, [this](const StandinServer::Request &r) {
                const qint64 classId = r.query.queryItemValue(QStringLiteral("class_id")).toLongLong();
                return StandinServer::Reply::json(ok(top && classId == 0 ? *top : level(classId)));
            });
        server.onJson("GET", "report/stock/info", ok(Json::object()));
    }

    void TearDown() override
    {
        if (ManualClock::installed())
            ManualClock::uninstall();
        Firm::warehouseList.clear();
        ReportFormFixture::TearDown();
        Prefs::getInstance().remove(GoodsTotalClassForm::kGridKey);
        Prefs::getInstance().remove(GoodsTotalClassForm::kFilterKey);
    }

    static void setRights(bool cost, bool dualUnit)
    {
        Firm::data.viewCostPrice = cost;
        FirmDataConfig cfg = *Firm::config;
        cfg.dualUnit = dualUnit;
        Firm::config = cfg;
    }

    StockTotalClassForm *openStock()
    {
        setReportPath(QStringLiteral("report/stock/class"));
        return openTab<StockTotalClassForm>(QStringLiteral("StockTotalClassForm"), 3);
    }

    GoodsTotalClassForm *openGoods(const char *totalType)
    {
        setReportPath(QStringLiteral("report/goods_pur/class"));
        auto *form = new GoodsTotalClassForm({.totalType = QString::fromUtf8(totalType)});
        FormRoutes::inst().newTab(form, QStringLiteral("GoodsTotalClassForm"),
                                  QVariantMap{{QStringLiteral("totalType"), form->totalType()}});
        EXPECT_EQ(tabs().selectedContent(), form);
        waitRows(form, 3);
        return form;
    }

    // Waits until the form asked for the level and shows its rows.
    template <class Form> void waitLevel(Form *form, qint64 classId, qsizetype asks)
    {
        EXPECT_EVENTUALLY(pages().size() == asks && !form->gridCtrl().isLoading());
        ASSERT_EQ(pages().size(), asks);
        EXPECT_EQ(value(pages().back(), "class_id"), QString::number(classId));
        EXPECT_EQ(value(pages().back(), "page"), QStringLiteral("1"));
        waitRows(form, level(classId).size());
    }

    template <class Form> void doubleClick(Form *form, int row)
    {
        formgrid::doubleClickCell(form->grid(), m_window.get(), row, QStringLiteral("name"));
        QApplication::processEvents();
    }

    // Presses the key where the keyboard's focus is: in the grid.
    template <class Form> void pressKey(Form *form, Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && form->grid()->isAncestorOf(focus)) << "the grid has the focus";
        QTest::keyClick(focus, key);
        QApplication::processEvents();
    }

    // The row and column of the current cell, {-1, ""} without one.
    template <class Form> static std::pair<int, QString> current(Form *form)
    {
        CellState &cs = form->gridCtrl().stateManager->cellState();
        if (!cs.currentCell() || !cs.currentColumn())
            return {-1, QString()};
        return {cs.currentRowIdx().value_or(-1), cs.currentColumn()->field};
    }

    template <class Form> bool gridHasFocus(Form *form) const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && form->grid()->isAncestorOf(focus);
    }

    template <class Form> static QStringList fields(Form *form)
    {
        QStringList out;
        for (const DataColumnPtr &c : form->tabCols())
            out << c->field;
        return out;
    }

    // The shown up button of the first column's title (a title built again retires the old one).
    static ExIconButton *upButton(QWidget *form)
    {
        for (ExIconButton *b : form->findChildren<ExIconButton *>(QStringLiteral("stockClassUp")))
            if (b->isVisible())
                return b;
        return nullptr;
    }

    template <class Form> static QString moduleTitle(Form *form)
    {
        return form->toolbar()->titleBar()->titleLabel()->text();
    }

    std::optional<Json> top;
};

// The stock report opens at the top with zero stock on and every warehouse: a class row shows its
// picture and name, a goods row its photo and its code before its name; the footer sums the
// loaded rows; the first column is fixed, unsorted, unprinted and holds the up button.
TEST_F(ClassTotalFormsTest, StockReportListsTheTopLevelWithPicturesAndLoadedTotals)
{
    StockTotalClassForm *form = openStock();
    ASSERT_EQ(pages().size(), 1);
    const StandinServer::Request first = pages().front();
    for (const char *item : {"page=1", "page_size=1000", "class_id=0", "show_zero=true"})
        EXPECT_TRUE(items(first).contains(QString::fromLatin1(item))) << item << " in " << sentQuery(first).toStdString();
    EXPECT_FALSE(has(first, "whse_id")) << "all warehouses send none";
    EXPECT_FALSE(has(first, "q"));
    EXPECT_FALSE(has(first, "start_time")) << "no period";
    EXPECT_EQ(moduleTitle(form), QStringLiteral("模块418"));
    EXPECT_TRUE(form->zeroBox()->value());
    EXPECT_EQ(form->whseMenu()->width(), StockTotalClassForm::kWhseMenuWidth);
    EXPECT_EQ(form->searchEditor()->width(), 200);

    EXPECT_EQ(fields(form), (QStringList{"cls", "name", "count", "qty", "unit_name", "dual_qty", "price", "total"}));
    expectCells(form, {{0, "name", "服装"}, {1, "name", "食品"}, {2, "name", "G5杂货"}, {0, "qty", "30"},
                       {2, "count", "1"}, {0, "dual_qty", ""}, {2, "unit_name", "件"}});
    EXPECT_EQ(footer(form, "qty"), QStringLiteral("42"));
    EXPECT_EQ(footer(form, "count"), QStringLiteral("5"));
    EXPECT_EQ(footer(form, "total"), QStringLiteral("3120"));

    const DataColumnPtr cls = column(form, QStringLiteral("cls"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->width, 29);
    EXPECT_EQ(cls->minWidth, 29);
    EXPECT_TRUE(cls->fixedConfig);
    EXPECT_FALSE(cls->print || cls->enableSorting || cls->enableColumnDrag || cls->enableDropToResize ||
                 cls->enableEditingMode || cls->enableRowChecked);
    for (const DataColumnPtr &c : form->tabCols())
        EXPECT_FALSE(c->trueSort) << c->field.toStdString();

    // Class rows paint the class picture; goods rows carry their photo, cropped as the picture host
    // crops it, at 20 by 20.
    EXPECT_TRUE(view(form, 0, "cls").paint);
    EXPECT_FALSE(view(form, 2, "cls").paint);
    EXPECT_TRUE(view(form, 2, "cls").text.isEmpty());
    EXPECT_FALSE(QImage(Utils::assetFilePath(ReportClassDrill::kClassPicture)).isNull()) << "the class picture ships";
    QList<LoadImage *> photos;
    EXPECT_EVENTUALLY((photos = form->grid()->findChildren<LoadImage *>()).size() == 1);
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(photos[0]->args().path, QStringLiteral("goods/G5"));
    EXPECT_EQ(photos[0]->args().cosStyle, QStringLiteral("?imageMogr2/crop/50x50/gravity/center"));
    EXPECT_EQ(photos[0]->size(), QSize(20, 20));

    ExIconButton *up = upButton(form);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->params().icon, std::optional<int>(ReportClassDrill::kUpGlyph));
    EXPECT_EQ(up->params().iconSize, 15);
    EXPECT_TRUE(IconFont::has(ReportClassDrill::kUpGlyph)) << "the up glyph shows, not the missing-glyph mark";
    artefactShot(m_window.get(), QStringLiteral("stock_class_form"));
}

// Down two levels and up once: each level is asked from page 1; going down makes a cell current in
// the focused grid, going up lists the first level again and 200 ms after its load selects the
// class left in its "品名" cell. At the top Escape asks nothing, and the key always goes on to the
// grid's own handling.
TEST_F(ClassTotalFormsTest, DownTwoLevelsAndUpOneSelectsTheClassLeft)
{
    StockTotalClassForm *form = openStock();
    ManualClock::install();
    doubleClick(form, 0);
    waitLevel(form, 2, 2);
    EXPECT_EQ(form->drill().parId(), 2);
    EXPECT_EVENTUALLY(current(form).first == 0 && gridHasFocus(form));

    doubleClick(form, 0);
    waitLevel(form, 3, 3);
    EXPECT_EQ(form->drill().path(),
              (QList<ReportClassDrill::Step>{{.parId = 0, .classId = 2}, {.parId = 2, .classId = 3}}));
    EXPECT_EVENTUALLY(gridHasFocus(form));

    // A goods row is no level: its double click opens the goods, the level stays.
    const int before = tabs().count();
    doubleClick(form, 1);
    ASSERT_EQ(tabs().count(), before + 1);
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("T恤 库存详情"));
    auto *detail = qobject_cast<StockQueryInfoForm *>(tabs().selectedContent());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().goodsId, 9);
    EXPECT_EQ(detail->args().whseId, 0);
    FormRoutes::inst().closeTabOf(detail);
    tabs().select(tabs().indexOfContent(form));
    QApplication::processEvents();
    EXPECT_EQ(pages().size(), 3);

    clickCell(form, 1, QStringLiteral("qty"));
    pressKey(form, Qt::Key_Escape);
    waitLevel(form, 2, 4);
    EXPECT_EQ(form->drill().parId(), 2);
    EXPECT_EQ(form->drill().path(), (QList<ReportClassDrill::Step>{{.parId = 0, .classId = 2}}));
    ManualClock::advance(ReportClassDrill::kSelectDelayMs - 1);
    QApplication::processEvents();
    EXPECT_NE(current(form), (std::pair<int, QString>{0, QStringLiteral("name")})) << "not before 200 ms";
    ManualClock::advance(1);
    QApplication::processEvents();
    EXPECT_EQ(current(form), (std::pair<int, QString>{0, QStringLiteral("name")})) << "上衣 in its 品名 cell";
    EXPECT_EQ(gridRowText(form->gridCtrl().rows()[0], QStringLiteral("name")), QStringLiteral("上衣"));
    EXPECT_TRUE(gridHasFocus(form));

    pressKey(form, Qt::Key_Escape);
    waitLevel(form, 0, 5);
    ManualClock::advance(ReportClassDrill::kSelectDelayMs);
    QApplication::processEvents();
    EXPECT_EQ(current(form), (std::pair<int, QString>{0, QStringLiteral("name")})) << "服装";
    EXPECT_TRUE(form->drill().path().isEmpty());

    // At the top nothing is asked; the grid's own key handling still moves on after Escape.
    pressKey(form, Qt::Key_Escape);
    pressKey(form, Qt::Key_Down);
    EXPECT_EVENTUALLY(current(form).first == 1);
    ManualClock::advance(ReportClassDrill::kSelectDelayMs);
    QApplication::processEvents();
    EXPECT_EQ(pages().size(), 5);
    EXPECT_EQ(current(form).first, 1);
    const auto &ask = form->gridCtrl().stateManager->gridState().callbacks().onKeyPressed;
    ASSERT_TRUE(ask);
    DataKeyManagerEvent escape;
    escape.key = Qt::Key_Escape;
    EXPECT_TRUE(QCoro::waitFor(ask(escape))) << "the handler never keeps Escape from the grid";
}

// The title button and the row menu's "返回上一层" go up as Escape does (the menu closes first).
// Going up takes only a class row with the id left, never a goods row of the same number; a class
// that is no longer listed leaves the selection alone.
TEST_F(ClassTotalFormsTest, EveryWayUpSelectsOnlyTheClassRowLeft)
{
    // The goods 5 comes first, before the class 5.
    top = Json::array({goodsRow(5, 0, "G5", "杂货", 2, 20), classRow(2, 0, "服装", 30, 3000),
                       classRow(5, 0, "食品", 10, 100)});
    StockTotalClassForm *form = openStock();
    ManualClock::install();
    enum Way
    {
        title,
        menu,
        escape
    };
    struct Case
    {
        const char *name;
        Way way;
        int enter; // the top row gone into
    };
    qsizetype asks = 1;
    for (const Case &c : {Case{"title button", title, 2}, Case{"row menu", menu, 1}, Case{"escape", escape, 2}}) {
        SCOPED_TRACE(c.name);
        doubleClick(form, c.enter);
        const qint64 entered = c.enter == 1 ? 2 : 5;
        EXPECT_EVENTUALLY(pages().size() == asks + 1 && !form->gridCtrl().isLoading());
        ++asks;
        EXPECT_EQ(value(pages().back(), "class_id"), QString::number(entered));
        waitRows(form, level(entered).size());
        switch (c.way) {
        case title:
            clickCentre(upButton(form));
            break;
        case menu:
            rowMenu(form, 0, "stockClassMenuUp");
            EXPECT_EVENTUALLY(!form->gridCtrl().menuSheet.panel()) << "the menu closed";
            break;
        case escape:
            pressKey(form, Qt::Key_Escape);
            break;
        }
        EXPECT_EVENTUALLY(pages().size() == asks + 1 && !form->gridCtrl().isLoading());
        ++asks;
        EXPECT_EQ(value(pages().back(), "class_id"), QStringLiteral("0"));
        waitRows(form, 3);
        ManualClock::advance(ReportClassDrill::kSelectDelayMs);
        QApplication::processEvents();
        EXPECT_EQ(current(form), (std::pair<int, QString>{c.enter, QStringLiteral("name")}));
    }

    // 服装 went meanwhile: the selection stays where it was.
    doubleClick(form, 1);
    EXPECT_EVENTUALLY(pages().size() == asks + 1 && !form->gridCtrl().isLoading());
    ++asks;
    waitRows(form, 2);
    top = Json::array({goodsRow(5, 0, "G5", "杂货", 2, 20), classRow(5, 0, "食品", 10, 100)});
    clickCell(form, 1, QStringLiteral("qty"));
    pressKey(form, Qt::Key_Escape);
    EXPECT_EVENTUALLY(pages().size() == asks + 1 && !form->gridCtrl().isLoading());
    waitRows(form, 2);
    const std::pair<int, QString> before = current(form);
    ManualClock::advance(ReportClassDrill::kSelectDelayMs);
    QApplication::processEvents();
    EXPECT_EQ(current(form), before);
}

// The zero-stock box, the warehouse and the search reload the level listed: the path stays. Zero
// stock off sends "show_zero" false; all warehouses again sends no "whse_id".
TEST_F(ClassTotalFormsTest, StockControlsKeepTheLevel)
{
    Firm::warehouseList = {whse(3, "总仓"), whse(5, "门店")};
    StockTotalClassForm *form = openStock();
    doubleClick(form, 0);
    waitLevel(form, 2, 2);
    MenuButton *menu = form->whseMenu()->button();
    const auto chooseWhse = [&](int index) {
        QTest::mouseClick(menu, Qt::LeftButton);
        EXPECT_EVENTUALLY(menu->menu() && menu->menu()->isVisible());
        const auto entries = menu->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
        ASSERT_LT(index, entries.size());
        QTest::mouseClick(entries[index], Qt::LeftButton);
    };
    struct Step
    {
        const char *name;
        std::function<void()> act;
        const char *showZero;
        const char *whseId; // none: not sent
        const char *q;      // none: not sent
    };
    const Step steps[] = {
        {"zero off", [&] { QTest::mouseClick(form->zeroBox()->box(), Qt::LeftButton); }, "false", nullptr, nullptr},
        {"a warehouse", [&] { chooseWhse(2); }, "false", "5", nullptr},
        {"a search", [&] { search(form, QStringLiteral("衬")); }, "false", "5", "衬"},
        {"all warehouses", [&] { chooseWhse(0); }, "false", nullptr, "衬"},
        {"zero on", [&] { QTest::mouseClick(form->zeroBox()->box(), Qt::LeftButton); }, "true", nullptr, "衬"},
    };
    qsizetype asks = 2;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        waitLevel(form, 2, ++asks);
        const StandinServer::Request r = pages().back();
        EXPECT_EQ(value(r, "show_zero"), QString::fromLatin1(s.showZero));
        EXPECT_EQ(has(r, "whse_id"), s.whseId != nullptr);
        if (s.whseId)
            EXPECT_EQ(value(r, "whse_id"), QString::fromLatin1(s.whseId));
        EXPECT_EQ(has(r, "q"), s.q != nullptr);
        if (s.q)
            EXPECT_EQ(value(r, "q"), QString::fromUtf8(s.q));
        EXPECT_EQ(form->drill().path(), (QList<ReportClassDrill::Step>{{.parId = 0, .classId = 2}}));
    }

    // A goods opens its stock in the warehouse chosen.
    chooseWhse(1);
    waitLevel(form, 2, ++asks);
    doubleClick(form, 1);
    auto *detail = qobject_cast<StockQueryInfoForm *>(tabs().selectedContent());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().goodsId, 7);
    EXPECT_EQ(detail->args().whseId, 3);
}

// The purchase report asks its kind unchanged with the period and a level; the sales one the
// same path with "销售". Both read the one remembered filter and keep one layout; the period, the
// search and the filter reload the level listed.
TEST_F(ClassTotalFormsTest, GoodsReportAsksItsKindAndKeepsTheLevel)
{
    ReportDrawerData remembered;
    remembered.comment = QStringLiteral("备注");
    Prefs::getInstance().putObject(GoodsTotalClassForm::kFilterKey, remembered.toJson());
    server.onJson("GET", "base/attr/package", ok(Json::array()));
    server.onJson("GET", "base/customer/label_group", ok(Json::array()));
    struct Kind
    {
        const char *totalType;
        const char *module;
    };
    for (const Kind &k : {Kind{"进货", "模块210"}, Kind{"销售", "模块316"}}) {
        SCOPED_TRACE(k.totalType);
        server.clearRequests();
        GoodsTotalClassForm *form = openGoods(k.totalType);
        ASSERT_EQ(pages().size(), 1);
        const StandinServer::Request first = pages().front();
        for (const char *item : {"page=1", "page_size=1000", "class_id=0"})
            EXPECT_TRUE(items(first).contains(QString::fromLatin1(item))) << item;
        EXPECT_EQ(value(first, "total_type"), QString::fromUtf8(k.totalType));
        EXPECT_EQ(value(first, "comment"), QStringLiteral("备注")) << "the remembered filter, one for both kinds";
        EXPECT_TRUE(has(first, "start_time") && has(first, "end_time"));
        EXPECT_FALSE(has(first, "q"));
        EXPECT_EQ(moduleTitle(form), QString::fromUtf8(k.module));
        artefactShot(m_window.get(), QStringLiteral("goods_total_class_form_") + QString::fromUtf8(k.module).right(3));
        EXPECT_EQ(form->filterKey(), QStringLiteral("goodsTotalClassFilter"));
        EXPECT_EQ(form->gridCtrl().saveConfigKey, QStringLiteral("goods_class_list_form"));
        auto *excel = form->findChild<ExportExcelButton *>(QStringLiteral("goodsTotalClassExcel"));
        ASSERT_NE(excel, nullptr);
        EXPECT_EQ(excel->title(), QString::fromUtf8(k.totalType) + QStringLiteral(" 分类统计"));
        // The last 30 days, whatever the filter kept.
        const QDateTime now = TimeUtils::now();
        EXPECT_EQ(form->filter().begDate, QDateTime(now.addSecs(-2592000).date(), QTime(0, 0)));
        EXPECT_EQ(form->filter().endDate, QDateTime(now.date(), QTime(23, 59, 59)));

        doubleClick(form, 0);
        waitLevel(form, 2, 2);
        struct Step
        {
            const char *name;
            std::function<void()> act;
        };
        const Step steps[] = {
            {"period",
             [&] {
                 if (ExButton *entry = periodEntry(form->periodCombo(), QStringLiteral("本月")))
                     QTest::mouseClick(entry, Qt::LeftButton);
             }},
            {"search", [&] { search(form, QStringLiteral("衬")); }},
            {"filter",
             [&] {
                 pressButton(form, QStringLiteral("goodsTotalClassFilter"));
                 QWidget *apply = nullptr;
                 EXPECT_EVENTUALLY((apply = m_window->findChild<QWidget *>(QStringLiteral("reportFilterApply"))) &&
                                   apply->isVisible());
                 if (apply)
                     QTest::mouseClick(apply, Qt::LeftButton, {}, apply->rect().center());
             }},
        };
        qsizetype asks = 2;
        for (const Step &s : steps) {
            SCOPED_TRACE(s.name);
            s.act();
            waitLevel(form, 2, ++asks);
            EXPECT_EQ(value(pages().back(), "total_type"), QString::fromUtf8(k.totalType));
            EXPECT_EQ(form->drill().path(), (QList<ReportClassDrill::Step>{{.parId = 0, .classId = 2}}));
        }
        EXPECT_EQ(value(pages().back(), "q"), QStringLiteral("衬"));
        const QDate today = TimeUtils::now().date();
        EXPECT_EQ(form->filter().begDate, QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)));
        FormRoutes::inst().closeTabOf(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A goods row opens its purchase or sales detail on this report's model, titled with the name
// and the kind; a class row opens nothing but its level.
TEST_F(ClassTotalFormsTest, AGoodsRowOpensItsDetailOnTheReportsModel)
{
    GoodsTotalClassForm *form = openGoods("进货");
    const int before = tabs().count();
    doubleClick(form, 2);
    ASSERT_EQ(tabs().count(), before + 1);
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("杂货进货 详情"));
    auto *detail = qobject_cast<GoodsTotalInfoForm *>(tabs().selectedContent());
    ASSERT_NE(detail, nullptr);
    const GoodsTotalInfoForm::Args &args = detail->args();
    EXPECT_EQ(args.totalType, QStringLiteral("进货"));
    EXPECT_EQ(args.goodsId, 5);
    EXPECT_EQ(args.name, std::optional<QString>(QStringLiteral("杂货")));
    EXPECT_EQ(args.code, std::optional<QString>(QStringLiteral("G5")));
    EXPECT_EQ(args.photo, std::optional<QString>(QStringLiteral("goods/G5")));
    EXPECT_EQ(args.model, form->model()) << "the detail shares the report's model";
    EXPECT_EQ(pages().size(), 1);
}

// Without the cost right the purchase report masks its price and amount, the sales report its
// profit, the stock report its price and amount: "***" on screen and on paper, marked hideCost
// and without a total. Quantities and counts are never masked; the profit is not shown on
// purchases; the dual quantity only with the firm's dual unit.
TEST_F(ClassTotalFormsTest, CostRightDecidesTheMaskedColumns)
{
    struct Case
    {
        const char *name;
        const char *totalType; // none: the stock report
        bool cost;
        QStringList masked;
    };
    const Case cases[] = {
        {"purchase", "进货", false, {"price", "total", "profit"}},
        {"sales", "销售", false, {"profit"}},
        {"stock", nullptr, false, {"price", "total"}},
        {"sales with the right", "销售", true, {}},
        {"stock with the right", nullptr, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setRights(c.cost, !c.totalType);
        QWidget *form = nullptr;
        FormGridController *ctrl = nullptr;
        std::vector<DataColumnPtr> cols;
        if (c.totalType) {
            GoodsTotalClassForm *goods = openGoods(c.totalType);
            form = goods;
            ctrl = &goods->gridCtrl();
            cols = goods->tabCols();
            EXPECT_EQ(column(goods, QStringLiteral("profit"))->hide, QString::fromUtf8(c.totalType) == u"进货");
            EXPECT_TRUE(column(goods, QStringLiteral("dual_qty"))->hide) << "no dual unit";
            EXPECT_EQ(cell(goods, 0, "qty"), QStringLiteral("30"));
            EXPECT_EQ(cell(goods, 0, "count"), QStringLiteral("2"));
        } else {
            StockTotalClassForm *stock = openStock();
            form = stock;
            ctrl = &stock->gridCtrl();
            cols = stock->tabCols();
            EXPECT_EQ(cell(stock, 0, "qty"), QStringLiteral("30"));
            EXPECT_EQ(footer(stock, "qty"), QStringLiteral("42"));
        }
        const ReportTable printed = PrintReportForm::tableOf(*ctrl, std::nullopt);
        for (const DataColumnPtr &col : cols) {
            SCOPED_TRACE(col->field.toStdString());
            const bool masked = c.masked.contains(col->field);
            EXPECT_EQ(col->hideCost, masked);
            if (masked)
                EXPECT_FALSE(col->showTotal);
            if (masked && !col->hide) {
                EXPECT_EQ(formgrid::shownText(*ctrl, ctrl->rows()[0], col->field), QStringLiteral("***"));
                const int at = int(printed.titles.indexOf(col->title));
                if (at >= 0)
                    EXPECT_EQ(printed.textRows.first().value(at), QStringLiteral("***"));
            }
        }
        if (c.cost && c.totalType)
            EXPECT_TRUE(column(static_cast<GoodsTotalClassForm *>(form), QStringLiteral("profit"))->showTotal);
        FormRoutes::inst().closeTabOf(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        server.clearRequests();
    }
}

// A level that lists nothing (the search or the zero-stock box emptied it) has no cell for Escape
// and no row for the menu: the title button still goes up.
TEST_F(ClassTotalFormsTest, AnEmptyLevelGoesUpByTheTitleButton)
{
    top = Json::array({classRow(6, 0, "空", 0, 0)});
    setReportPath(QStringLiteral("report/stock/class"));
    StockTotalClassForm *form = openTab<StockTotalClassForm>(QStringLiteral("StockTotalClassForm"), 1);
    doubleClick(form, 0);
    EXPECT_EVENTUALLY(pages().size() == 2 && !form->gridCtrl().isLoading());
    EXPECT_TRUE(form->gridCtrl().rows().empty());
    clickCentre(upButton(form));
    EXPECT_EVENTUALLY(pages().size() == 3 && !form->gridCtrl().isLoading());
    EXPECT_EQ(value(pages().back(), "class_id"), QStringLiteral("0"));
    EXPECT_EQ(form->drill().parId(), 0);
    waitRows(form, 1);
}
