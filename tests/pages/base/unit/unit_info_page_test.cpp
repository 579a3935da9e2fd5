#include "pages/base/unit/unit_info_page.h"

#include "pages/route_screen_fixture.h"
#include "util/qstring_print.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/drag_sort_column.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

struct Spec
{
    qint64 id;
    const char *name;
    double rate;
};

UnitData unitOf(qint64 id, const char *name, qint64 kind, const QList<Spec> &specs, qint64 defaultSpec = 0)
{
    UnitData unit;
    unit.id = id;
    unit.name = QString::fromUtf8(name);
    unit.unitType = kind;
    unit.defaultSpecId = defaultSpec ? defaultSpec : (specs.isEmpty() ? 0 : specs.first().id);
    QStringList names;
    for (const Spec &s : specs) {
        UnitDataSpecList spec;
        spec.id = s.id;
        spec.name = QString::fromUtf8(s.name);
        spec.unitRate = s.rate;
        unit.specList.append(spec);
        names << spec.name;
    }
    unit.specNames = names.join(QLatin1Char(','));
    return unit;
}

QStringList rowNames(const UnitInfoPage *page)
{
    QStringList out;
    for (const UnitInfoPage::SpecRow &r : page->specRows())
        out << r.name;
    return out;
}

} // namespace

// The editor as the unit list and the goods editor open it: a floating window over the desktop,
// talking to the stand-in through the real client. The stand-in saves whatever it is sent and
// answers the unit back with ids from 900.
class UnitEditorTest : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        for (const char *method : {"POST", "PUT"})
            server.on(method, "base/unit/list", [](const StandinServer::Request &r) {
                const Json body = r.bodyJson();
                Json specs = Json::array();
                qint64 next = 900;
                for (const Json &s : body["spec_list"])
                    specs.push_back(
                        Json{{"id", s["id"].is_number_integer() && s["id"].get<qint64>() > 0 ? s["id"].get<qint64>()
                                                                                             : ++next},
                             {"name", s["name"]},
                             {"unit_rate", s["rate"]}});
                Json unit{{"id", body["base_unit_id"].is_number_integer() ? body["base_unit_id"].get<qint64>() : 77},
                          {"name", body["base_unit_name"]},
                          {"unit_type", body["unit_type"]},
                          {"default_spec_id", specs[0]["id"]},
                          {"dual_name", body["dual_name"]},
                          {"spec_list", specs}};
                return StandinServer::Reply::json(ok(Json::array({unit})));
            });
    }

    UnitInfoPage *open(InfoAction action, std::optional<UnitData> unit)
    {
        UnitInfoPage *page = RouteScreenFixture::open<UnitInfoPage>(
            {.action = action, .unit = std::move(unit)},
            [](UnitInfoPage *p) { return p->nameField() && p->isVisible(); }, {.height = 640, .width = 560});
        QApplication::processEvents();
        return page;
    }

    static void type(TextEditor *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        field->focusField();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeText(field->field(), text);
    }

    static void chooseKind(UnitInfoPage *page, qint64 kind)
    {
        click(page->kindButton(kind));
        EXPECT_EVENTUALLY(page->unitType() == kind && page->kindButton(kind) &&
                          page->kindButton(kind)->property("current").toBool());
        QApplication::processEvents();
    }

    // Adds rows through the dashed box until the list has n.
    static void growTo(UnitInfoPage *page, int n)
    {
        while (page->specRows().size() < n) {
            const auto before = page->specRows().size();
            click(page->addRowButton());
            EXPECT_EVENTUALLY(page->specRows().size() == before + 1 && page->specNameField(int(before)));
        }
        QApplication::processEvents();
    }

    static void fillRows(UnitInfoPage *page, const QList<std::pair<const char *, const char *>> &rows)
    {
        growTo(page, int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            type(page->specNameField(i), QString::fromUtf8(rows[i].first));
            if (rows[i].second && page->specRateField(i) && page->specRateField(i)->isEnabled())
                type(page->specRateField(i), QString::fromUtf8(rows[i].second));
        }
    }

    void save(UnitInfoPage *page)
    {
        const QPointer<UnitInfoPage> alive(page);
        QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
        // A save that went through closes the page.
        EXPECT_EVENTUALLY(!alive || !alive->saving());
        QApplication::processEvents();
    }

    QList<Json> saves() const
    {
        QList<Json> out;
        for (const auto &r : server.requestsTo("base/unit/list"))
            out << r.bodyJson();
        return out;
    }

    // Drags row `from` of the page's list by its handle and drops it in gap `gap`.
    static void drag(UnitInfoPage *page, int from, int gap)
    {
        QWidget *handle = page->specHandle(from);
        ASSERT_NE(handle, nullptr);
        auto *list = page->findChild<DragSortColumn *>(QStringLiteral("unitSpecList"));
        ASSERT_NE(list, nullptr);
        const int n = list->rowCount();
        const QRect target = list->row(std::min(gap, n - 1))->geometry();
        const QPoint inList(target.center().x(), gap < n ? target.top() + 1 : target.bottom() - 1);
        const QPoint global = list->mapToGlobal(inList);
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        const QPointF local = handle->mapFromGlobal(global);
        QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, local.toPoint());
        QApplication::processEvents();
    }
};

// A new plain unit names its one variant after itself as it is typed; the variant name may still be
// changed, and the save sends that one variant with rate 1 and id 0, then closes with the saved unit.
TEST_F(UnitEditorTest, ANewPlainUnitSavesItsOneVariant)
{
    UnitInfoPage *page = open(InfoAction::ADD, std::nullopt);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->nameField()->field()->hasFocus());
    typeText(page->nameField()->field(), QStringLiteral("包"));
    ASSERT_NE(page->specNameField(0), nullptr);
    EXPECT_EQ(page->specNameField(0)->text(), QStringLiteral("包"));
    EXPECT_EQ(page->descriptionLabel()->text(), QStringLiteral("单位就是规格，有且只有一个规格"));
    shot(QStringLiteral("erp-unit-editor-plain"));

    save(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    const Json body = saves().first();
    EXPECT_EQ(server.requestsTo("base/unit/list").first().method, QStringLiteral("POST"));
    EXPECT_EQ(body["base_unit_name"], "包");
    EXPECT_EQ(body["unit_type"], 0);
    EXPECT_EQ(body["dual_name"], "");
    EXPECT_EQ(body["spec_list"], Json::array({Json{{"id", 0}, {"name", "包"}, {"rate", 1}}}));
    ASSERT_EQ(outcome->result.metaType(), QMetaType::fromType<UnitData>());
    EXPECT_EQ(outcome->result.value<UnitData>().name, QStringLiteral("包"));

    // The variant's own name wins over the unit's.
    page = open(InfoAction::ADD, std::nullopt);
    ASSERT_NE(page, nullptr);
    typeText(page->nameField()->field(), QStringLiteral("包"));
    type(page->specNameField(0), QStringLiteral("小包"));
    save(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 2);
    EXPECT_EQ(saves().last()["spec_list"][0]["name"], "小包");
}

// Each kind shows its own band and panel; switching a new unit to packages makes the unit's name
// the base package with rate 1, whose rate cannot be typed.
TEST_F(UnitEditorTest, EachKindShowsItsBandAndPanel)
{
    UnitInfoPage *page = open(InfoAction::ADD, std::nullopt);
    ASSERT_NE(page, nullptr);
    typeText(page->nameField()->field(), QStringLiteral("包"));
    struct Case
    {
        qint64 kind;
        const char *band;
        bool dual;
        bool rates;
        const char *shot;
    };
    const Case cases[] = {
        {1,
         "货品可同时按两种单位出入库及查询，无固定换算比，例如（根，公斤），（米，匹）\n注意：系统设置需要开启主副单位"
         "才能生效。",
         true, false, "erp-unit-editor-dual"},
        {2, "同一货品可划分不同规格及其价格，例如尺寸300mm, 600mm, 800mm；容量10ml, 20ml, 50ml等", false, false,
         "erp-unit-editor-specs"},
        {3, "货品有不同包装规格，其他规格是基本单位的固定倍数，如某食品最小规格是包，大规格【1盒=20包】，【1件=120包】",
         false, true, "erp-unit-editor-packages"},
        {0, "单位就是规格，有且只有一个规格", false, false, "erp-unit-editor-plain-again"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        chooseKind(page, c.kind);
        EXPECT_EQ(page->descriptionLabel()->text(), QString::fromUtf8(c.band));
        EXPECT_EQ(page->dualField() != nullptr, c.dual);
        EXPECT_EQ(page->specRateField(0) != nullptr, c.rates);
        for (qint64 k = 0; k < 4; ++k)
            EXPECT_EQ(page->kindButton(k)->property("current").toBool(), k == c.kind);
        if (c.kind == 3) {
            EXPECT_EQ(page->specNameField(0)->text(), QStringLiteral("包"));
            EXPECT_EQ(page->specRateField(0)->text(), QStringLiteral("1"));
            EXPECT_FALSE(page->specRateField(0)->isEnabled());
            EXPECT_TRUE(page->specRateField(1)->isEnabled());
            // A unit not saved yet shows its typed name beside the rates.
            EXPECT_EQ(page->specBaseLabel(1)->text(), QStringLiteral("包"));
        }
        shot(QString::fromLatin1(c.shot));
    }
    // Tapping the current kind changes nothing.
    QWidget *button = page->kindButton(0);
    click(button);
    QApplication::processEvents();
    EXPECT_EQ(page->kindButton(0), button);
}

// The package checks in order, each stopping the save with its toast and sending nothing.
TEST_F(UnitEditorTest, PackageChecksStopTheSave)
{
    struct Case
    {
        const char *name;
        const char *base;
        QList<std::pair<const char *, const char *>> rows;
        const char *toast;
    };
    const Case cases[] = {
        {"a zero multiple", "包", {{"包", nullptr}, {"盒", "20"}, {"件", "0"}}, "换算倍数不能为空！"},
        {"an empty multiple", "包", {{"包", nullptr}, {"盒", ""}}, "换算倍数不能为空！"},
        {"two base packages", "包", {{"包", nullptr}, {"盒", "1"}}, "多包装必须有且只有一个规格换算比为1"},
        {"a nameless package", "包", {{"包", nullptr}, {"  ", "20"}}, "规格名称不能为空！"},
        {"no base unit", "", {{"", nullptr}, {"盒", "20"}}, "基本单位不能为空！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UnitInfoPage *page = open(InfoAction::ADD, std::nullopt);
        ASSERT_NE(page, nullptr);
        typeText(page->nameField()->field(), QString::fromUtf8(c.base));
        chooseKind(page, 3);
        fillRows(page, c.rows);
        ui->toasts.clear();
        save(page);
        EXPECT_EQ(toastTexts(), QStringList{QString::fromUtf8(c.toast)});
        EXPECT_TRUE(saves().isEmpty());
        EXPECT_FALSE(outcome->closed);
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// A loaded package unit whose base package is third goes out with it first, sort 1, and the
// page shows the new order; rates go as numbers.
TEST_F(UnitEditorTest, TheBasePackageGoesFirst)
{
    server.onJson("GET", "base/unit/goods_use_spec", ok(Json{{"count", 0}, {"names", ""}}));
    UnitInfoPage *page =
        open(InfoAction::EDIT, unitOf(20, "包", 3, {{201, "件", 20}, {202, "盒", 5}, {203, "包", 1}}, 203));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->specRateField(0)->text(), QStringLiteral("20"));
    save(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    const Json specs = saves().first()["spec_list"];
    ASSERT_EQ(specs.size(), 3u);
    EXPECT_EQ(specs[0], (Json{{"id", 203}, {"name", "包"}, {"rate", 1.0}, {"sort_id", 1}}));
    EXPECT_EQ(specs[1], (Json{{"id", 201}, {"name", "件"}, {"rate", 20.0}, {"sort_id", 2}}));
    EXPECT_EQ(specs[2]["sort_id"], 3);
    EXPECT_EQ(saves().first()["base_unit_id"], 20);
    EXPECT_EQ(server.requestsTo("base/unit/list").first().method, QStringLiteral("PUT"));
}

// Several variants: blank rows leave the page and the save; the others go in order with rate 1.0;
// two rows of one name stop with the dialog naming it.
TEST_F(UnitEditorTest, SeveralVariantsDropBlankRowsAndRefuseDuplicates)
{
    UnitInfoPage *page = open(InfoAction::ADD, std::nullopt);
    ASSERT_NE(page, nullptr);
    typeText(page->nameField()->field(), QStringLiteral("件"));
    chooseKind(page, 2);
    fillRows(page, {{"600mm", nullptr}, {"", nullptr}, {"600mm", nullptr}});
    save(page);
    EXPECT_EQ(ui->tips, QStringList{QStringLiteral("600mm出现了重名，无法保存")});
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_EQ(rowNames(page), (QStringList{"600mm", "600mm"}));

    EXPECT_EVENTUALLY(page->specNameField(0) != nullptr);
    type(page->specNameField(0), QStringLiteral("300mm"));
    growTo(page, 3);
    type(page->specNameField(1), QString());
    type(page->specNameField(2), QStringLiteral("600mm"));
    EXPECT_EQ(rowNames(page), (QStringList{"300mm", "", "600mm"}));
    save(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().first()["spec_list"],
              (Json::array({Json{{"id", nullptr}, {"name", "300mm"}, {"rate", 1.0}, {"sort_id", 1}},
                            Json{{"id", nullptr}, {"name", "600mm"}, {"rate", 1.0}, {"sort_id", 2}}})));
}

// Enter in the last variant's name adds a row and moves there; in a package's rate it adds one only
// from the last two rows.
TEST_F(UnitEditorTest, NextActionGrowsTheLists)
{
    UnitInfoPage *page = open(InfoAction::ADD, std::nullopt);
    ASSERT_NE(page, nullptr);
    typeText(page->nameField()->field(), QStringLiteral("件"));
    chooseKind(page, 2);
    type(page->specNameField(0), QStringLiteral("红"));
    QTest::keyClick(page->specNameField(0)->field(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(page->specRows().size(), 2); // not the last row
    EXPECT_TRUE(page->specNameField(1)->field()->hasFocus());
    QTest::keyClick(page->specNameField(1)->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(page->specRows().size() == 3 && page->specNameField(2) &&
                      page->specNameField(2)->field()->hasFocus());

    chooseKind(page, 3);
    growTo(page, 4);
    type(page->specRateField(1), QStringLiteral("2"));
    QTest::keyClick(page->specRateField(1)->field(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(page->specRows().size(), 4); // row 1 of 4 is not among the last two
    type(page->specRateField(2), QStringLiteral("6"));
    QTest::keyClick(page->specRateField(2)->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(page->specRows().size() == 5);
    // The rate takes a non-negative number of at most six characters and four decimals.
    type(page->specRateField(3), QStringLiteral("-1.234567"));
    EXPECT_EQ(page->specRateField(3)->text(), QStringLiteral("1.2345"));
}

// A row dragged from a to b lands at b, or b - 1 when it came from above; the base package
// neither moves nor is passed.
TEST_F(UnitEditorTest, DraggedRowsLandByTheDropRule)
{
    struct Case
    {
        qint64 kind;
        int from;
        int gap;
        QStringList after;
    };
    const Case cases[] = {
        {2, 0, 3, {"B", "C", "A", "D"}}, {2, 3, 0, {"D", "A", "B", "C"}}, {2, 1, 4, {"A", "C", "D", "B"}},
        {2, 1, 1, {"A", "B", "C", "D"}}, {2, 1, 2, {"A", "B", "C", "D"}}, {3, 0, 3, {"A", "B", "C", "D"}},
        {3, 3, 0, {"A", "B", "C", "D"}}, {3, 3, 1, {"A", "D", "B", "C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1 from %2 to %3").arg(c.kind).arg(c.from).arg(c.gap).toStdString());
        UnitData unit = unitOf(5, "A", c.kind, {{1, "A", 1}, {2, "B", 2}, {3, "C", 3}, {4, "D", 4}});
        UnitInfoPage *page = open(InfoAction::EDIT, unit);
        ASSERT_NE(page, nullptr);
        drag(page, c.from, c.gap);
        QApplication::processEvents();
        EXPECT_EVENTUALLY_EQ(rowNames(page), c.after);
        EXPECT_EQ(page->specNameField(0)->text(), c.after[0]);
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// Several variants delete without asking down to one row; packages keep their base package and the
// unit's default variant, and ask before any other goes.
TEST_F(UnitEditorTest, DeletesKeepWhatTheUnitNeeds)
{
    UnitInfoPage *page = open(InfoAction::EDIT, unitOf(5, "件", 2, {{1, "红", 1}, {2, "蓝", 1}}));
    ASSERT_NE(page, nullptr);
    click(page->specDeleteButton(0));
    EXPECT_EVENTUALLY_EQ(rowNames(page), QStringList{"蓝"});
    click(page->specDeleteButton(0));
    QApplication::processEvents();
    EXPECT_EQ(rowNames(page), QStringList{"蓝"});
    EXPECT_TRUE(ui->confirms.isEmpty());
    Routes::inst().back();
    EXPECT_EVENTUALLY(outcome->closed);

    page = open(InfoAction::EDIT, unitOf(6, "包", 3, {{11, "包", 1}, {12, "盒", 20}, {13, "件", 120}}, 12));
    ASSERT_NE(page, nullptr);
    for (int row : {0, 1}) {
        ui->toasts.clear();
        click(page->specDeleteButton(row));
        EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList{QStringLiteral("默认规格不能删除")});
    }
    ui->answerConfirm(false);
    click(page->specDeleteButton(2));
    EXPECT_EVENTUALLY(ui->confirms.size() == 1);
    EXPECT_EQ(rowNames(page), (QStringList{"包", "盒", "件"}));
    ui->answerConfirm(true);
    click(page->specDeleteButton(2));
    EXPECT_EVENTUALLY_EQ(rowNames(page), (QStringList{"包", "盒"}));
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("确认删除此行规格吗？"));
}

// Lowering the kind of a unit in use asks first; raising it asks nothing; a question the server
// cannot answer lets the save go on.
TEST_F(UnitEditorTest, OnlyALoweredKindAsksAboutLosingGoodsData)
{
    struct Case
    {
        const char *name;
        qint64 from;
        qint64 to;
        bool served;
        bool answer;
        int asked;
        int saved;
    };
    const Case cases[] = {
        {"lowered, declined", 3, 0, true, false, 1, 0},
        {"lowered, confirmed", 3, 0, true, true, 1, 1},
        {"raised", 0, 2, true, false, 0, 1},
        {"lowered, no answer", 3, 2, false, false, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        ui->confirms.clear();
        if (c.served)
            server.onJson("GET", "base/unit/goods_use_unit", ok(Json{{"count", 3}, {"names", "毛巾"}}));
        else
            server.onJson("GET", "base/unit/goods_use_unit", Json{{"retCode", -1}, {"msg", "查询失败"}});
        server.onJson("GET", "base/unit/goods_use_spec", ok(Json{{"count", 0}, {"names", ""}}));
        UnitInfoPage *page = open(InfoAction::EDIT, unitOf(8, "条", c.from, {{81, "条", 1}}));
        ASSERT_NE(page, nullptr);
        chooseKind(page, c.to);
        if (c.to == 2)
            type(page->specNameField(0), QStringLiteral("长条"));
        ui->answerConfirm(c.answer);
        save(page);
        EXPECT_EQ(ui->confirms.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(ui->confirms.first(), QStringLiteral("有【毛巾】等【3】个货品引用了此单位，修改单位类型，可能导致"
                                                           "货品的规格及价格信息丢失，确认继续吗？"));
            EXPECT_TRUE(ui->confirmOptions.last().leftAligned);
        }
        EXPECT_EQ(int(server.requestsTo("base/unit/goods_use_unit").size()), c.from > c.to ? 1 : 0);
        EXPECT_EQ(int(saves().size()), c.saved);
        if (!c.saved) {
            Routes::inst().back();
        }
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// A changed variant used by goods asks once whether the goods follow, "否" by default: either answer
// saves, "是" with the variant in the update list.
TEST_F(UnitEditorTest, AChangedVariantInUseAsksOnce)
{
    server.on("GET", "base/unit/goods_use_spec", [](const StandinServer::Request &r) {
        const bool used = r.query.queryItemValue(QStringLiteral("spec_id")) == QStringLiteral("301");
        return StandinServer::Reply::json(ok(Json{{"count", used ? 5 : 0}, {"names", used ? "T恤" : ""}}));
    });
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        server.clearRequests();
        ui->confirms.clear();
        UnitInfoPage *page = open(InfoAction::EDIT, unitOf(30, "件", 2, {{301, "红", 1}, {302, "蓝", 1}}));
        ASSERT_NE(page, nullptr);
        type(page->specNameField(0), QStringLiteral("粉"));
        type(page->specNameField(1), QStringLiteral("青"));
        ui->answerConfirm(yes);
        save(page);
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_EQ(ui->confirms,
                  QStringList{QStringLiteral(
                      "有【T恤】等【5】个货品引用了【红】，是否将这些货品的【规格名称】或【换算比】比都进行修改？")});
        ASSERT_FALSE(ui->confirmOptions.isEmpty());
        EXPECT_EQ(ui->confirmOptions.last().cancelTitle, QStringLiteral("否"));
        EXPECT_EQ(ui->confirmOptions.last().confirmTitle, QStringLiteral("是"));
        EXPECT_FALSE(ui->confirmOptions.last().defOk);
        EXPECT_EQ(server.requestsTo("base/unit/goods_use_spec").size(), 2);
        ASSERT_EQ(saves().size(), 1);
        EXPECT_EQ(saves().first()["update_goods_spec_id_list"], yes ? Json::array({301}) : Json::array());
    }
}

// The second unit's name is asked for and sent; the one variant bears the base unit's name.
TEST_F(UnitEditorTest, ASecondUnitIsNeededAndSent)
{
    UnitInfoPage *page = open(InfoAction::ADD, std::nullopt);
    ASSERT_NE(page, nullptr);
    typeText(page->nameField()->field(), QStringLiteral("公斤"));
    chooseKind(page, 1);
    save(page);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("副单位不能为空！")});
    EXPECT_TRUE(saves().isEmpty());
    type(page->dualField(), QStringLiteral("条"));
    save(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().first()["dual_name"], "条");
    EXPECT_EQ(saves().first()["spec_list"], Json::array({Json{{"id", 0}, {"name", "公斤"}, {"rate", 1}}}));
}
