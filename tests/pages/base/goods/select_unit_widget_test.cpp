#include "pages/base/goods/select_unit_widget.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/base/goods/select_spec_page.h"
#include "pages/base/goods/select_unit_page.h"
#include "pages/base/unit/unit_info_page.h"
#include "sys_routes.h"
#include "util/qstring_print.h"
#include "util/state_notify.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/corner_slash.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/text/super_rich_text.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

struct SpecRow
{
    qint64 id;
    const char *name;
    double rate;
    bool used;
};

// A unit whose first package is its default one.
UnitData unitOf(qint64 id, const char *name, qint64 kind, const QList<SpecRow> &specs)
{
    UnitData unit;
    unit.id = id;
    unit.name = QString::fromUtf8(name);
    unit.unitType = kind;
    unit.defaultSpecId = specs.isEmpty() ? 0 : specs.first().id;
    QStringList names;
    for (const SpecRow &s : specs) {
        UnitDataSpecList spec;
        spec.id = s.id;
        spec.name = QString::fromUtf8(s.name);
        spec.unitRate = s.rate;
        spec.select = s.used;
        unit.specList.append(spec);
        names << spec.name;
    }
    unit.specNames = names.join(QLatin1Char(','));
    return unit;
}

// A unit as the list path answers it: no package marked.
Json listed(UnitData unit)
{
    for (UnitDataSpecList &s : unit.specList)
        s.select = false;
    return unit.toJson();
}

PriceLevelData level(qint64 id, const char *type, const char *name, bool sys)
{
    PriceLevelData l;
    l.id = id;
    l.type = QString::fromLatin1(type);
    l.name = QString::fromUtf8(name);
    l.sys = sys;
    return l;
}

QList<qint64> usedIds(const UnitData &unit)
{
    QList<qint64> out;
    for (const UnitDataSpecList &s : unit.specList)
        if (s.select)
            out << s.id.get();
    return out;
}

QStringList rowKeys(const GridEditorController &c)
{
    QStringList out;
    for (int r = 1; r < c.rows.size(); ++r)
        out << c.rows[r].key;
    return out;
}

QStringList columnKeys(const GridEditorController &c)
{
    QStringList out;
    for (int i = 1; i < c.columns.size(); ++i)
        out << c.columns[i].key;
    return out;
}

const UnitData kBox = unitOf(20, "瓶", 3, {{201, "瓶", 1, true}, {202, "盒", 6, true}, {203, "箱", 24, true}});
const UnitData kColours = unitOf(30, "件", 2, {{301, "红", 1, true}, {302, "蓝", 1, false}});
const UnitData kPlain = unitOf(10, "个", 0, {{100, "个", 1, true}});
const UnitData kDual = unitOf(40, "公斤", 1, {{401, "公斤", 1, true}, {402, "斤", 2, false}});

} // namespace

// The section on a desktop window, against the stand-in; the firm has the system levels 1 (sales)
// and 3 (purchase) and the firm's own level 7.
class SelectUnitWidgetTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The user may change goods: a stored goods' packages are written at once.
        Firm::data.modifyGoods = true;
        Firm::priceLevelList = {level(1, "S", "零售价", true), level(3, "P", "进货价", true),
                                level(7, "S", "会员价", false)};
        StateNotify::inst().listen(QStringLiteral("updateInitStockWidget"), &listener,
                                   [this](const QVariant &) { ++stockEvents; });
    }

    void TearDown() override
    {
        StateNotify::inst().cancel(QStringLiteral("updateInitStockWidget"), &listener);
        BillScreenFixture::TearDown();
    }

    SelectUnitWidget *show(const UnitData &unit)
    {
        // The section goes before the model and the matrix it draws from.
        delete widget;
        model = std::make_unique<GoodsInfoModel>();
        model->nameCtrl = QStringLiteral("保温杯");
        model->setSelectUnit(unit);
        prices = std::make_unique<GridEditorController>();
        prices->buildPriceData(*model);
        widget = new SelectUnitWidget(*model, *prices, [this] { return goodsId; });
        widget->setFixedWidth(700);
        place(widget);
        return widget;
    }

    GridEditor *grid() const { return widget->grid(); }

    // Types a price into a cell of the matrix (column from 1, row from 1) as the user does.
    void typePrice(int column, int row, const QString &text) const
    {
        QTest::mouseClick(grid()->body(), Qt::LeftButton, {}, grid()->cellRect(column, row).center());
        ASSERT_NE(grid()->cellEditor(), nullptr);
        QWidget *cell = grid()->cellEditor()->field();
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cell, Qt::Key_Backspace);
        typeText(cell, text);
    }

    double price(const char *spec, const char *level) const
    {
        return prices->values.value(QString::fromLatin1(spec)).value(QString::fromLatin1(level), -1);
    }

    SelectSpecPage *openSpecPicker()
    {
        click(widget->corner()->specButton());
        SelectSpecPage *page = nullptr;
        EXPECT_EVENTUALLY((page = visible<SelectSpecPage>(QStringLiteral("selectSpecPage"))) != nullptr);
        return page;
    }

    SelectUnitPage *openUnitPicker()
    {
        click(widget->unitRow()->titleColumn());
        SelectUnitPage *page = nullptr;
        EXPECT_EVENTUALLY((page = visible<SelectUnitPage>(QStringLiteral("selectUnitPage"))) != nullptr);
        if (page)
            EXPECT_EVENTUALLY(!page->loading());
        return page;
    }

    bool unitPickerOpen() const { return visible<SelectUnitPage>(QStringLiteral("selectUnitPage")) != nullptr; }
    bool specPickerOpen() const { return visible<SelectSpecPage>(QStringLiteral("selectSpecPage")) != nullptr; }

    // Answers the package dialog as the user does: the name typed over, then the check mark.
    void answerSpecDialog(const QString &name)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("specName"))) != nullptr);
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeText(field->field(), name);
        click(visible<QWidget>(QStringLiteral("specConfirm")));
    }

    void answerUnitList(const QList<UnitData> &units)
    {
        Json rows = Json::array();
        for (const UnitData &u : units)
            rows.push_back(listed(u));
        server.onJson("GET", "base/unit/list", ok(rows));
    }

    std::unique_ptr<GoodsInfoModel> model;
    std::unique_ptr<GridEditorController> prices;
    std::optional<qint64> goodsId;
    SelectUnitWidget *widget = nullptr;
    QObject listener;
    int stockEvents = 0;
};

// The unit row names the unit in bold and its kind with its packages; the matrix has one row per
// used package and one column per level.
TEST_F(SelectUnitWidgetTest, ShowsTheUnitAndItsUsedPackagesByLevel)
{
    show(kColours);
    auto *text = widget->unitRow()->findChild<SuperRichText *>(QStringLiteral("goodsUnitText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->plainText(), QStringLiteral("件\n多规格[红,蓝]"));
    EXPECT_EQ(rowKeys(*prices), QStringList{QStringLiteral("301")});
    EXPECT_EQ(columnKeys(*prices), (QStringList{"1", "3", "7"}));
    shot(QStringLiteral("erp-select-unit-widget"));
}

// A main-and-secondary unit gets no more packages here: only the tips, no picker.
TEST_F(SelectUnitWidgetTest, DualUnitAddPackageGivesOnlyTheTips)
{
    show(kDual);
    click(widget->corner()->specButton());
    EXPECT_EVENTUALLY(ui->tips.size() == 1);
    EXPECT_EQ(ui->tips.first(), QStringLiteral("主副单位的双单位，不能添加更多单位。可在【单位规格】模块修改名称。"));
    QApplication::processEvents();
    EXPECT_FALSE(specPickerOpen());
    EXPECT_EQ(stockEvents, 0);
    EXPECT_EQ(usedIds(model->selectUnit()), QList<qint64>{401});
}

// Packages of one base: a price typed in the first row sets every row at that level by its rate,
// at every keystroke; a price typed in another row, or in a unit of another kind, stays alone.
TEST_F(SelectUnitWidgetTest, FirstRowPriceOfPackagesSpreadsByRate)
{
    show(kBox);
    typePrice(1, 1, QStringLiteral("2"));
    EXPECT_EQ(price("201", "1"), 2);
    EXPECT_EQ(price("202", "1"), 12);
    EXPECT_EQ(price("203", "1"), 48);
    EXPECT_EQ(price("201", "7"), 0); // other levels untouched
    typePrice(1, 1, QStringLiteral("25"));
    EXPECT_EQ(price("203", "1"), 600);

    typePrice(1, 2, QStringLiteral("70"));
    EXPECT_EQ(price("201", "1"), 25);
    EXPECT_EQ(price("202", "1"), 70);
    EXPECT_EQ(price("203", "1"), 600);

    show(unitOf(50, "件", 2, {{501, "小", 1, true}, {502, "大", 6, true}}));
    typePrice(1, 1, QStringLiteral("3"));
    EXPECT_EQ(price("501", "1"), 3);
    EXPECT_EQ(price("502", "1"), 0);
}

// Prices typed into the matrix survive its rebuild after a level was added.
TEST_F(SelectUnitWidgetTest, TypedPricesSurviveARebuild)
{
    show(kPlain);
    typePrice(1, 1, QStringLiteral("9.5"));
    ui->answerRoute(QVariantMap{{"name", QStringLiteral("批发价")}, {"track", false}});
    server.onJson("POST", "base/price/level",
                  ok(Json::array({Json{{"id", 9}, {"name", "批发价"}, {"type", "S"}, {"sys", false}}})));
    click(widget->corner()->priceTypeButton());
    EXPECT_EVENTUALLY(columnKeys(*prices).contains(QStringLiteral("9")));
    EXPECT_EQ(price("100", "1"), 9.5);
}

// The package picker: the last used package cannot be given up, nor the default package of a
// unit of packages; in a unit of several packages the default can go while another stays.
TEST_F(SelectUnitWidgetTest, PackagePickerKeepsOneUsedAndTheDefaultOfPackages)
{
    struct Case
    {
        const char *name;
        UnitData unit;
        int chip;
        QString toast;
        QList<qint64> used;
    };
    const QList<Case> cases{
        {"last used", kColours, 0, QStringLiteral("至少要选择一个规格!"), {301}},
        {"default of packages", kBox, 0, QStringLiteral("多包装类型单位必须选择默认规格！"), {201, 202, 203}},
        {"default of several", unitOf(60, "件", 2, {{601, "S", 1, true}, {602, "M", 1, true}}), 0, QString(), {602}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui->toasts.clear();
        show(c.unit);
        SelectSpecPage *page = openSpecPicker();
        ASSERT_NE(page, nullptr);
        click(page->chips()[c.chip]);
        if (!c.toast.isEmpty())
            EXPECT_EVENTUALLY(toastTexts().contains(c.toast));
        else
            EXPECT_EVENTUALLY(usedIds(model->selectUnit()) == c.used);
        EXPECT_EQ(usedIds(model->selectUnit()), c.used);
        click(page->saveButton());
        EXPECT_EVENTUALLY(!specPickerOpen() && !widget->busy());
    }
}

// "放弃" after an unmark puts the mark back: the matrix and the save both keep the package. A
// confirmed unmark drops it from both and tells the opening stock.
TEST_F(SelectUnitWidgetTest, DiscardedPackagePickerLeavesTheMarksAndTheSaveAsBefore)
{
    show(unitOf(30, "件", 2, {{301, "红", 1, true}, {302, "蓝", 1, true}}));
    SelectSpecPage *page = openSpecPicker();
    ASSERT_NE(page, nullptr);
    click(page->chips()[1]);
    EXPECT_EVENTUALLY(usedIds(model->selectUnit()) == QList<qint64>{301});
    shot(QStringLiteral("erp-select-spec-page"));
    click(page->cancelButton());
    EXPECT_EVENTUALLY(usedIds(model->selectUnit()) == (QList<qint64>{301, 302}));
    EXPECT_FALSE(specPickerOpen());
    EXPECT_EQ(rowKeys(*prices), (QStringList{"301", "302"}));
    EXPECT_EQ(stockEvents, 0);

    server.onJson("GET", "base/goods/duplicate_check", ok());
    server.onJson("POST", "base/goods/info", ok(Json{{"id", 77}, {"name", "保温杯"}, {"status", 1}}));
    bool saved = false;
    [](GoodsInfoModel &m, Json body, bool &done) -> QCoro::Task<void> {
        co_await m.saveGoodsInfo(std::nullopt, std::move(body));
        done = true;
    }(*model, prices->bodyJson(), saved);
    EXPECT_EVENTUALLY(saved);
    ASSERT_EQ(server.requestsTo("base/goods/info").size(), 1);
    const Json sent = server.requestsTo("base/goods/info").first().bodyJson()["spec_data_list"];
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["id"], 302);

    page = openSpecPicker();
    ASSERT_NE(page, nullptr);
    click(page->chips()[1]);
    EXPECT_EVENTUALLY(usedIds(model->selectUnit()) == QList<qint64>{301});
    click(page->saveButton());
    EXPECT_EVENTUALLY(rowKeys(*prices) == QStringList{QStringLiteral("301")});
    EXPECT_FALSE(specPickerOpen());
    EXPECT_EQ(stockEvents, 1);
}

// A package added to a plain unit makes it a unit of several packages, used at once; the one
// added stays on the unit unused when the picker is then left without confirming.
TEST_F(SelectUnitWidgetTest, AddedPackageTurnsAPlainUnitIntoSeveral)
{
    show(kPlain);
    SelectSpecPage *page = openSpecPicker();
    ASSERT_NE(page, nullptr);
    // A refusal is shown and changes nothing.
    server.onJson("POST", "base/unit/append_spec",
                  Json{{"retCode", -1}, {"msg", "规格名称或换算率不正确"}, {"data", nullptr}});
    click(page->addButton());
    answerSpecDialog(QStringLiteral("大号"));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("规格名称或换算率不正确")));
    EXPECT_EQ(model->selectUnit().specList.size(), 1);
    EXPECT_EQ(model->selectUnit().unitType.get(), 0);
    EXPECT_EQ(page->chips().size(), 1);

    server.onJson("POST", "base/unit/append_spec", ok(Json{{"id", 105}, {"name", "大号"}, {"unit_rate", 1}}));
    click(page->addButton());
    answerSpecDialog(QStringLiteral("大号"));
    EXPECT_EVENTUALLY(model->selectUnit().specList.size() == 2);
    const Json body = server.requestsTo("base/unit/append_spec").last().bodyJson();
    EXPECT_EQ(body["spec_name"], "大号");
    EXPECT_EQ(body["unit_id"], 10);
    EXPECT_EQ(model->selectUnit().unitType.get(), 2);
    EXPECT_EQ(usedIds(model->selectUnit()), (QList<qint64>{100, 105}));
    click(page->cancelButton());
    EXPECT_EVENTUALLY(usedIds(model->selectUnit()) == QList<qint64>{100});
    EXPECT_EQ(model->selectUnit().specList.size(), 2);

    page = openSpecPicker();
    ASSERT_NE(page, nullptr);
    click(page->chips()[1]);
    EXPECT_EVENTUALLY(usedIds(model->selectUnit()) == (QList<qint64>{100, 105}));
    click(page->saveButton());
    EXPECT_EVENTUALLY(rowKeys(*prices) == (QStringList{"100", "105"}));
    EXPECT_EQ(stockEvents, 1);
}

// A renamed package takes its new name at once; the server hears of it only for a stored goods.
TEST_F(SelectUnitWidgetTest, RenamedPackageIsSentOnlyForAStoredGoods)
{
    server.onJson("PUT", "base/goods/spec", ok());
    for (const std::optional<qint64> id : {std::optional<qint64>(), std::optional<qint64>(31)}) {
        SCOPED_TRACE(id ? "stored" : "new or copy");
        goodsId = id;
        server.clearRequests();
        stockEvents = 0;
        show(kColours);
        QTest::mouseClick(grid()->titleColumn(), Qt::LeftButton, {}, grid()->cellRect(0, 1).center());
        answerSpecDialog(QStringLiteral("深红"));
        EXPECT_EVENTUALLY(model->selectUnit().specList[0].name == QStringLiteral("深红"));
        EXPECT_EQ(prices->rows[1].title, QStringLiteral("深红"));
        EXPECT_EQ(stockEvents, 1);
        if (id) {
            EXPECT_EVENTUALLY(server.requestsTo("base/goods/spec").size() == 1);
            const Json body = server.requestsTo("base/goods/spec").first().bodyJson();
            EXPECT_EQ(body["goods_id"], 31);
            EXPECT_EQ(body["spec_id"], 301);
            EXPECT_EQ(body["spec_name"], "深红");
        } else {
            QTest::qWait(50);
            EXPECT_EQ(startedTo(QStringLiteral("base/goods/spec")), 0);
        }
    }
}

// Levels from the matrix: the corner adds one, a title renames its level, the icon deletes a
// level of the firm's own after a question naming it; system levels carry no icon.
TEST_F(SelectUnitWidgetTest, PriceLevelsAreAddedRenamedAndDeletedFromTheMatrix)
{
    show(kPlain);
    EXPECT_EQ(prices->columns[1].removable, false);
    EXPECT_EQ(prices->columns[3].removable, true);

    server.onJson("POST", "base/price/level",
                  ok(Json::array({Json{{"id", 7}, {"name", "VIP价"}, {"type", "S"}, {"sys", false}}})));
    ui->answerRoute(QVariantMap{{"name", QStringLiteral("VIP价")}, {"track", false}});
    QTest::mouseClick(grid()->body(), Qt::LeftButton, {}, grid()->cellRect(3, 0).center() - QPoint(15, 0));
    EXPECT_EVENTUALLY(prices->columns.size() == 4 && prices->columns[3].title == QStringLiteral("VIP价"));
    EXPECT_EQ(ui->routes.last().name, QStringLiteral("PriceLevelInputDialog"));
    EXPECT_EQ(server.requestsTo("base/price/level").last().bodyJson()["id"], 7);

    // A click on a system level's icon spot is a title tap, never a delete.
    ui->answerRoute(QVariant());
    QTest::mouseClick(grid()->body(), Qt::LeftButton, {}, grid()->cellRect(1, 0).topRight() + QPoint(-8, 8));
    QTest::qWait(20);
    EXPECT_TRUE(ui->confirms.isEmpty());

    server.onJson("DELETE", "base/price/level", ok());
    ui->answerConfirm(true);
    QTest::mouseClick(grid()->body(), Qt::LeftButton, {}, grid()->cellRect(3, 0).topRight() + QPoint(-8, 8));
    EXPECT_EVENTUALLY(columnKeys(*prices) == (QStringList{"1", "3"}));
    ASSERT_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(
        ui->confirms.first(),
        QStringLiteral("请谨慎操作！\n\n删除报价类型后，将删除其他所有商品输入的【VIP价】，并不可恢复，确认继续吗？"));
    EXPECT_FALSE(ui->confirmOptions.first().defOk);
    EXPECT_EQ(server.requestsTo("base/price/level").last().bodyJson()["id"], 7);

    // A refused delete leaves the matrix as it is.
    server.onJson("DELETE", "base/price/level", Json{{"retCode", -1}, {"msg", "不能删除"}, {"data", nullptr}});
    Firm::priceLevelList.append(level(8, "S", "团购价", false));
    show(kPlain);
    ui->answerConfirm(true);
    QTest::mouseClick(grid()->body(), Qt::LeftButton, {}, grid()->cellRect(3, 0).topRight() + QPoint(-8, 8));
    EXPECT_EVENTUALLY(server.requestsTo("base/price/level").size() == 3);
    QTest::qWait(20);
    EXPECT_EQ(columnKeys(*prices), (QStringList{"1", "3", "8"}));
}

// Unit picker: a plain or dual unit is chosen by a tap and closes the picker; a unit of several
// packages needs its packages marked and "保存". Either way the matrix follows and the opening
// stock hears of it.
TEST_F(SelectUnitWidgetTest, UnitPickerTapChoosesPlainUnitsAndSaveTheOthers)
{
    answerUnitList({kPlain, kDual, kBox});
    show(kColours);
    SelectUnitPage *page = openUnitPicker();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->units().size(), 3);
    const auto &query = server.requestsTo("base/unit/list").first().query;
    EXPECT_EQ(query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(query.queryItemValue("page_size"), QStringLiteral("60"));
    EXPECT_EQ(page->footer()->text(), QStringLiteral("全部一共3条记录"));
    click(page->row(1)->findChild<QWidget *>(QStringLiteral("unitRowName")));
    EXPECT_EVENTUALLY(!unitPickerOpen() && !widget->busy());
    EXPECT_EQ(model->selectUnit().id.get(), 40);
    EXPECT_EQ(usedIds(model->selectUnit()), QList<qint64>{401});
    EXPECT_EQ(rowKeys(*prices), QStringList{QStringLiteral("401")});
    EXPECT_EQ(stockEvents, 1);

    page = openUnitPicker();
    ASSERT_NE(page, nullptr);
    click(page->chips(2)[2]); // 箱: the default 瓶 comes with it
    EXPECT_EVENTUALLY(page->chosen().id.get() == 20);
    EXPECT_EQ(usedIds(page->chosen()), (QList<qint64>{201, 203}));
    EXPECT_TRUE(unitPickerOpen());
    EXPECT_EQ(model->selectUnit().id.get(), 40); // untouched until the page answers
    // The default package of a unit of packages stays marked.
    click(page->chips(2)[0]);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("多包装单位必须选择默认规格！")));
    EXPECT_EQ(usedIds(page->chosen()), (QList<qint64>{201, 203}));
    shot(QStringLiteral("erp-select-unit-page"));
    click(page->saveButton());
    EXPECT_EVENTUALLY(!unitPickerOpen() && !widget->busy());
    EXPECT_EQ(model->selectUnit().id.get(), 20);
    EXPECT_EQ(usedIds(model->selectUnit()), (QList<qint64>{201, 203}));
    EXPECT_EQ(rowKeys(*prices), (QStringList{"201", "203"}));
    EXPECT_EQ(stockEvents, 2);
}

// The goods' own unit shows its marks in the list; "保存" with every mark taken off stays.
TEST_F(SelectUnitWidgetTest, UnitPickerShowsTheGoodsMarksAndNeedsOne)
{
    answerUnitList({kPlain, kColours});
    show(unitOf(30, "件", 2, {{301, "红", 1, true}, {302, "蓝", 1, true}}));
    SelectUnitPage *page = openUnitPicker();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->chips(1).size(), 2);
    EXPECT_TRUE(page->chips(1)[0]->property("marked").toBool());
    EXPECT_TRUE(page->chips(1)[1]->property("marked").toBool());
    EXPECT_TRUE(page->row(1)->property("chosen").toBool());
    click(page->chips(1)[0]);
    EXPECT_EVENTUALLY(usedIds(page->chosen()) == QList<qint64>{302});
    click(page->chips(1)[1]);
    EXPECT_EVENTUALLY(usedIds(page->chosen()).isEmpty());
    click(page->saveButton());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("请先在列表中点选所需单位及规格")));
    EXPECT_TRUE(unitPickerOpen());
    click(page->closeButton());
    EXPECT_EVENTUALLY(!unitPickerOpen() && !widget->busy());
    EXPECT_EQ(usedIds(model->selectUnit()), (QList<qint64>{301, 302}));
    EXPECT_EQ(stockEvents, 0);
}

// The list pages by 60 as it is scrolled to its end, and stops after a short page.
TEST_F(SelectUnitWidgetTest, UnitPickerPagesBySixtyOnScroll)
{
    server.on("GET", "base/unit/list", [](const StandinServer::Request &r) {
        const int page = r.query.queryItemValue("page").toInt();
        const int count = page == 1 ? 60 : 5;
        Json rows = Json::array();
        for (int i = 0; i < count; ++i) {
            const qint64 id = 1000 + (page - 1) * 60 + i;
            rows.push_back(listed(unitOf(id, "件", 0, {{id * 10, "件", 1, false}})));
        }
        return StandinServer::Reply::json(ok(rows));
    });
    show(kPlain);
    SelectUnitPage *page = openUnitPicker();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->units().size(), 60);
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    // The Page keys scroll the list on the desktop.
    EXPECT_EVENTUALLY(QApplication::focusWidget() == page->findChild<QWidget *>(QStringLiteral("unitKeys")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->pageStep());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY(page->units().size() == 65);
    EXPECT_EVENTUALLY(!page->loading());
    EXPECT_EQ(server.requestsTo("base/unit/list").last().query.queryItemValue("page"), QStringLiteral("2"));
    EXPECT_EVENTUALLY(page->footer()->text() == QStringLiteral("全部一共65条记录"));
    EXPECT_EVENTUALLY(bar->maximum() > 0 && bar->value() < bar->maximum());
    bar->setValue(bar->maximum());
    QTest::qWait(50);
    EXPECT_EQ(server.requestsTo("base/unit/list").size(), 2);
}

// The search button asks for a text and lists what it finds; the text then shows as a button in
// the header that clears the search.
TEST_F(SelectUnitWidgetTest, UnitPickerSearchesFromTheHeader)
{
    answerUnitList({kPlain, kBox});
    show(kPlain);
    SelectUnitPage *page = openUnitPicker();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->searchTextButton(), nullptr);
    ui->answerInput(QStringLiteral("箱"));
    answerUnitList({kBox});
    click(page->searchButton());
    EXPECT_EVENTUALLY(page->units().size() == 1);
    EXPECT_EQ(ui->inputs.last(), QStringLiteral("请输入查找内容"));
    const auto searched = server.requestsTo("base/unit/list").last().query;
    EXPECT_EQ(searched.queryItemValue("q"), QStringLiteral("箱"));
    EXPECT_EQ(searched.queryItemValue("page"), QStringLiteral("1"));
    ASSERT_NE(page->searchTextButton(), nullptr);
    EXPECT_EQ(qobject_cast<ExButton *>(page->searchTextButton())->text(), QStringLiteral("箱"));

    answerUnitList({kPlain, kBox, kDual});
    click(page->searchTextButton());
    EXPECT_EVENTUALLY(page->units().size() == 3);
    EXPECT_FALSE(server.requestsTo("base/unit/list").last().query.hasQueryItem("q"));
    EXPECT_EQ(page->searchTextButton(), nullptr);
}

// Giving up the unit of a stored goods asks for each package that still has stock; a refusal
// keeps the unit. A new goods asks nothing.
TEST_F(SelectUnitWidgetTest, UnitChangeAsksAboutStockOfAStoredGoodsOnly)
{
    answerUnitList({kPlain, kDual});
    server.onJson("GET", "report/stock/detail", ok(Json::array({Json{{"id", 1}, {"qty", 5}}})));
    show(kColours);
    model->goodsInfo.id = 31;
    model->goodsInfo.name = QStringLiteral("保温杯");
    SelectUnitPage *page = openUnitPicker();
    ASSERT_NE(page, nullptr);
    ui->answerConfirm(false);
    click(page->row(0)->findChild<QWidget *>(QStringLiteral("unitRowName")));
    EXPECT_EVENTUALLY(ui->confirms.size() == 1);
    EXPECT_TRUE(ui->confirms.first().startsWith(QStringLiteral("【保温杯】存在【红】的库存")));
    QTest::qWait(20);
    EXPECT_TRUE(unitPickerOpen());
    EXPECT_EQ(model->selectUnit().id.get(), 30);
    EXPECT_EQ(server.requestsTo("report/stock/detail").first().query.queryItemValue("spec_id"), QStringLiteral("301"));
    click(page->closeButton());
    EXPECT_EVENTUALLY(!unitPickerOpen() && !widget->busy());

    model->goodsInfo.id.reset();
    page = openUnitPicker();
    ASSERT_NE(page, nullptr);
    click(page->row(0)->findChild<QWidget *>(QStringLiteral("unitRowName")));
    EXPECT_EVENTUALLY(!unitPickerOpen() && !widget->busy());
    EXPECT_EQ(model->selectUnit().id.get(), 10);
    EXPECT_EQ(ui->confirms.size(), 1);
    // The first refusal ended the questions; a new goods has no stock to ask about.
    EXPECT_EQ(server.requestsTo("report/stock/detail").size(), 1);
}

// The unit editor a row's edit button opens comes back with the edited unit, which replaces the
// row; the add button's new unit closes the picker with all its packages used.
TEST_F(SelectUnitWidgetTest, UnitPickerEditsAndAddsThroughTheUnitEditor)
{
    answerUnitList({kPlain, kColours});
    show(kPlain);
    SelectUnitPage *page = openUnitPicker();
    ASSERT_NE(page, nullptr);
    UnitData edited = kColours;
    edited.name = QStringLiteral("套");
    ui->answerRoute(QVariant::fromValue(edited));
    click(page->editButton(1));
    EXPECT_EVENTUALLY(page->units()[1].name == QStringLiteral("套"));
    ASSERT_EQ(ui->routes.size(), 1);
    EXPECT_EQ(ui->routes.first().name, QStringLiteral("UnitInfoPage"));
    EXPECT_EQ(ui->routes.first().arguments.toMap().value("action").toString(), QStringLiteral("EDIT"));
    EXPECT_EQ(usedIds(page->units()[1]), QList<qint64>{301});

    const UnitData added = unitOf(70, "双", 2, {{701, "左", 1, false}, {702, "右", 1, false}});
    ui->answerRoute(QVariant::fromValue(added));
    click(page->addButton());
    EXPECT_EVENTUALLY(!unitPickerOpen() && !widget->busy());
    EXPECT_EQ(ui->routes.last().arguments.toMap().value("action").toString(), QStringLiteral("ADD"));
    EXPECT_EQ(model->selectUnit().id.get(), 70);
    EXPECT_EQ(usedIds(model->selectUnit()), (QList<qint64>{701, 702}));
    EXPECT_EQ(stockEvents, 1);
}

// The unit editor as the goods editor opens it: by name with a unit; it saves what was typed and
// closes with the unit the server answers.
class UnitInfoPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Routes::setRoutes(appRouteTable());
    }

    // As a model's named route opens it on the desktop: built by name, shown as a floating window.
    static QCoro::Task<void> run(QVariantMap arguments, std::shared_ptr<QVariant> out, std::shared_ptr<bool> done)
    {
        QWidget *screen = Routes::inst().buildNamed(QStringLiteral("UnitInfoPage"), arguments);
        if (screen)
            *out = co_await Routes::inst().to(screen, {.arguments = arguments});
        *done = true;
    }
};

TEST_F(UnitInfoPageTest, EditedUnitIsPutAndAnswered)
{
    UnitData saved = kBox;
    saved.name = QStringLiteral("支");
    server.onJson("PUT", "base/unit/list", ok(Json::array({saved.toJson()})));
    server.on("GET", "base/unit/goods_use_spec", [](const StandinServer::Request &r) {
        const bool used = r.query.queryItemValue(QStringLiteral("spec_id")) == QStringLiteral("203");
        return StandinServer::Reply::json(ok(Json{{"count", used ? 2 : 0}, {"names", used ? "白酒" : ""}}));
    });
    ui->answerConfirm(true);
    auto out = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    run({{"action", "EDIT"}, {"unit", QVariant::fromValue(kBox)}}, out, done);
    UnitInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = visible<UnitInfoPage>(QStringLiteral("UnitInfoPage"))) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->nameField() != nullptr && page->specRateField(2) != nullptr);
    EXPECT_FALSE(page->specRateField(0)->isEnabled()); // the base package keeps its rate 1
    QTest::keyClick(page->nameField()->field(), Qt::Key_A, Qt::ControlModifier);
    typeText(page->nameField()->field(), QStringLiteral("支"));
    QTest::keyClick(page->specRateField(2)->field(), Qt::Key_A, Qt::ControlModifier);
    typeText(page->specRateField(2)->field(), QStringLiteral("12"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(*done);
    ASSERT_EQ(server.requestsTo("base/unit/list").size(), 1);
    const Json body = server.requestsTo("base/unit/list").first().bodyJson();
    EXPECT_EQ(body["base_unit_id"], 20);
    EXPECT_EQ(body["base_unit_name"], "支");
    EXPECT_EQ(body["unit_type"], 3);
    EXPECT_EQ(body["spec_list"][2]["rate"], 12.0);
    EXPECT_EQ(body["update_goods_spec_id_list"], Json::array({203}));
    ASSERT_EQ(out->metaType(), QMetaType::fromType<UnitData>());
    EXPECT_EQ(out->value<UnitData>().name, QStringLiteral("支"));
}

TEST_F(UnitInfoPageTest, BadArgumentsAreRefused)
{
    EXPECT_FALSE(UnitInfoPage::Args::fromVariant(QVariantMap{{"action", "EDIT"}}).ok());
    EXPECT_FALSE(UnitInfoPage::Args::fromVariant(QVariantMap{{"action", "COPY"}}).ok());
    const auto add = UnitInfoPage::Args::fromVariant(QVariantMap{{"action", "ADD"}, {"unit", QVariant()}});
    ASSERT_TRUE(add.ok());
    EXPECT_FALSE(add->unit.has_value());
}
