#include "pages/base/attribute/attr_info_page.h"

#include "model/firm.h"
#include "pages/route_screen_fixture.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "widgets/card/grey_divider.h"
#include "widgets/editor/text_editor.h"
#include "widgets/switch/f_switch.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <memory>

// The attribute type editor over a desktop window against the stand-in, which keeps the values
// of one type (id 7) as the real server does: pages in their order, new values with ids from 500.
class AttrInfoPageTest : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        Firm::attrTypeList.clear();
        server.on("POST", "base/attr/type", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            if (refuseType)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "属性类型已存在"}});
            return StandinServer::Reply::json(ok(Json{{"id", body["type_id"].is_null() ? Json(7) : body["type_id"]}}));
        });
        server.on("GET", "base/attr/list", [this](const StandinServer::Request &r) {
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            const int size = r.query.queryItemValue(QStringLiteral("page_size")).toInt();
            Json rows = Json::array();
            for (int i = (page - 1) * size; i < std::min<int>(page * size, int(values.size())); ++i)
                rows.push_back(values[size_t(i)]);
            return StandinServer::Reply::json(ok(rows));
        });
        server.on("POST", "base/attr/list", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            if (body["name"] == "重复")
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "【重复】已存在"}});
            const qint64 id = 500 + qint64(values.size());
            values.push_back(value(id, body["name"].get<std::string>()));
            return StandinServer::Reply::json(ok(Json{{"id", id}}));
        });
        server.on("PUT", "base/attr/list", [](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            if (body["name"] == "重复")
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "【重复】已存在"}});
            return StandinServer::Reply::json(ok(Json{{"id", body["id"]}}));
        });
        server.onJson("DELETE", "base/attr/list", ok());
        server.onJson("POST", "base/attr/top", ok());
    }

    void TearDown() override
    {
        if (ManualClock::installed())
            ManualClock::uninstall();
        RouteScreenFixture::TearDown();
        Firm::attrTypeList.clear();
    }

    static Json value(qint64 id, const std::string &name)
    {
        return Json{{"id", id}, {"name", name}, {"sort_id", id}, {"sys", false}, {"type_id", 7}, {"std", false}};
    }

    void seedValues(int count)
    {
        values.clear();
        for (int i = 1; i <= count; ++i)
            values.push_back(value(i, "值" + std::to_string(i)));
    }

    static AttrTypeData savedType(const char *name = "季节")
    {
        AttrTypeData t;
        t.id = 7;
        t.name = QString::fromUtf8(name);
        return t;
    }

    AttrInfoPage *open(InfoAction action, AttrTypeData type = {})
    {
        return RouteScreenFixture::open<AttrInfoPage>(
            {.action = action, .type = std::move(type)},
            [](AttrInfoPage *page) { return page->nameButton() && !page->loading(); });
    }

    // The input dialog open now: its title, after waiting for it.
    QString inputTitle()
    {
        EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) != nullptr);
        auto *title = visible<QLabel>(QStringLiteral("inputTitle"));
        return title ? title->text() : QString();
    }

    void cancelInput()
    {
        click(visible(QStringLiteral("inputCancel")));
        EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) == nullptr);
    }

    static QStringList cellTexts(AttrInfoPage *page)
    {
        QStringList out;
        for (ExButton *cell : page->valueCells())
            out << cell->text();
        return out;
    }

    ExButton *cellOf(AttrInfoPage *page, const QString &name)
    {
        for (ExButton *cell : page->valueCells())
            if (cell->text() == name)
                return cell;
        return nullptr;
    }

    // Holds the cell down for a long press and picks an entry of the sheet it opens.
    void sheetAction(AttrInfoPage *page, const QString &cellName, const char *entry)
    {
        ExButton *cell = cellOf(page, cellName);
        ASSERT_NE(cell, nullptr);
        ManualClock::install();
        QTest::mousePress(cell, Qt::LeftButton, {}, cell->rect().center());
        ManualClock::advance(ExIconButton::kLongPressMs);
        QTest::mouseRelease(cell, Qt::LeftButton, {}, cell->rect().center());
        ManualClock::uninstall();
        EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("attrValueChosen")) != nullptr);
        ASSERT_NE(visible<QLabel>(QStringLiteral("attrValueChosen")), nullptr);
        EXPECT_EQ(visible<QLabel>(QStringLiteral("attrValueChosen"))->text(), QStringLiteral("你选择了：") + cellName);
        shot(QStringLiteral("erp-attr-value-sheet"));
        click(visible(QString::fromLatin1(entry)));
        EXPECT_EVENTUALLY(visible(QStringLiteral("attrValueChosen")) == nullptr);
    }

    std::vector<Json> values;
    bool refuseType = false;
};

// A new type asks its name at once; without one the page offers only the name button. Named
// 品牌 it shows the switch, the band and an empty grid with the add cell; the switch is sent as
// turned, and "保存" answers true.
TEST_F(AttrInfoPageTest, ANewTypeIsNamedFirstAndThenShowsItsValues)
{
    AttrInfoPage *page = open(InfoAction::ADD);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(inputTitle(), QStringLiteral("请输入类型名称"));
    cancelInput();
    EXPECT_EQ(page->multiSwitch(), nullptr);
    EXPECT_EQ(page->valuesView(), nullptr);
    EXPECT_EQ(visible(QStringLiteral("attrValuesBand")), nullptr);
    EXPECT_TRUE(page->nameButton()->isVisible());
    EXPECT_TRUE(page->nameButton()->text().isEmpty());
    EXPECT_TRUE(sent("POST", "base/attr/type").isEmpty());
    EXPECT_TRUE(sent("GET", "base/attr/list").isEmpty()) << "a new type has no values to load";

    click(page->nameButton());
    EXPECT_EQ(inputTitle(), QStringLiteral("请输入类型名称"));
    enter(QStringLiteral("品牌"));
    EXPECT_EVENTUALLY(page->multiSwitch() != nullptr);
    ASSERT_NE(page->nameButton(), nullptr);
    EXPECT_EQ(page->nameButton()->text(), QStringLiteral("品牌"));
    ASSERT_EQ(sent("POST", "base/attr/type").size(), 1);
    EXPECT_EQ(sent("POST", "base/attr/type")[0].bodyJson(),
              (Json{{"type_id", nullptr}, {"type_name", "品牌"}, {"multi", false}}));
    EXPECT_EQ(page->type().id, 7);
    EXPECT_NE(visible<GreyDivider>(QStringLiteral("attrValuesBand")), nullptr);
    EXPECT_EQ(visible<GreyDivider>(QStringLiteral("attrValuesBand"))->titleLabel()->text(),
              QStringLiteral("属性明细：点击修改，长按删除"));
    EXPECT_TRUE(page->valueCells().isEmpty());
    ASSERT_NE(page->addCell(), nullptr);
    EXPECT_TRUE(page->addCell()->isVisible());
    EXPECT_FALSE(page->multiSwitch()->fswitch()->value());
    ASSERT_EQ(Firm::attrTypeList.size(), 1);
    EXPECT_EQ(Firm::attrTypeList[0].name, QStringLiteral("品牌"));
    shot(QStringLiteral("erp-attr-info-page-new"));

    click(page->multiSwitch()->fswitch());
    EXPECT_EVENTUALLY(sent("POST", "base/attr/type").size() == 2);
    EXPECT_EQ(sent("POST", "base/attr/type")[1].bodyJson(),
              (Json{{"type_id", 7}, {"type_name", "品牌"}, {"multi", true}}));
    EXPECT_TRUE(page->type().multi);

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
}

// A refused naming leaves the type unsaved: its name shows, the switch sends nothing and adding
// values sends nothing, until a later naming is taken. Back answers nothing.
TEST_F(AttrInfoPageTest, ARefusedNamingKeepsTheTypeUnsaved)
{
    refuseType = true;
    AttrInfoPage *page = open(InfoAction::ADD);
    ASSERT_NE(page, nullptr);
    inputTitle();
    enter(QStringLiteral("品牌"));
    EXPECT_EVENTUALLY(page->multiSwitch() != nullptr);
    EXPECT_FALSE(page->type().id.has_value());
    EXPECT_EQ(page->nameButton()->text(), QStringLiteral("品牌"));
    click(page->multiSwitch()->fswitch());
    EXPECT_TRUE(page->type().multi);
    click(page->addCell()->findChild<ExIconButton *>());
    EXPECT_EQ(inputTitle(), QStringLiteral("请输入品牌名称"));
    enter(QStringLiteral("产地A"));
    cancelInput();
    QApplication::processEvents();
    EXPECT_EQ(sent("POST", "base/attr/type").size(), 1) << "the switch of an unsaved type sends nothing";
    EXPECT_TRUE(sent("POST", "base/attr/list").isEmpty());

    // Taken now, with the choice made meanwhile.
    refuseType = false;
    click(page->nameButton());
    EXPECT_EQ(visible<TextEditor>(QStringLiteral("inputField"))->text(), QStringLiteral("品牌"));
    enter(QStringLiteral("品牌"));
    EXPECT_EVENTUALLY(page->type().id == 7);
    EXPECT_EQ(sent("POST", "base/attr/type").last().bodyJson(),
              (Json{{"type_id", nullptr}, {"type_name", "品牌"}, {"multi", true}}));
    ASSERT_NE(page->multiSwitch(), nullptr);
    EXPECT_TRUE(page->multiSwitch()->fswitch()->value());

    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.isValid());
}

// One dialog takes several values, each sent and shown as it is confirmed; a refusal is told and
// adds nothing. "新增" stands in the title bar only above 10 values.
TEST_F(AttrInfoPageTest, ValuesAreAddedInOneDialogAndTheTitleOffersAddingAboveTen)
{
    seedValues(9);
    AttrInfoPage *page = open(InfoAction::EDIT, savedType("产地"));
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->valueCells().size(), 9);
    ASSERT_NE(page->titleAddButton(), nullptr);
    EXPECT_FALSE(page->titleAddButton()->isVisible());

    click(page->addCell()->findChild<ExIconButton *>());
    EXPECT_EQ(inputTitle(), QStringLiteral("请输入产地名称"));
    struct Step
    {
        const char *name;
        int cells;
        bool titleAdd;
    };
    // The 10th value leaves the title as it is; the 11th brings "新增"; a refused one adds nothing.
    for (const Step &s : {Step{"产地A", 10, false}, Step{"产地B", 11, true}, Step{"重复", 11, true},
                          Step{"产地C", 12, true}}) {
        SCOPED_TRACE(s.name);
        const qsizetype before = sent("POST", "base/attr/list").size();
        enter(QString::fromUtf8(s.name));
        EXPECT_EVENTUALLY(sent("POST", "base/attr/list").size() == before + 1);
        EXPECT_EVENTUALLY_EQ(page->valueCells().size(), s.cells);
        EXPECT_EQ(page->titleAddButton()->isVisible(), s.titleAdd);
        ASSERT_NE(visible<TextEditor>(QStringLiteral("inputField")), nullptr) << "the dialog stays for the next value";
        EXPECT_TRUE(visible<TextEditor>(QStringLiteral("inputField"))->text().isEmpty());
    }
    cancelInput();
    const auto posts = sent("POST", "base/attr/list");
    ASSERT_EQ(posts.size(), 4);
    EXPECT_EQ(posts[0].bodyJson(), (Json{{"id", nullptr}, {"name", "产地A"}, {"type_id", 7}}));
    EXPECT_EQ(cellTexts(page).mid(9), (QStringList{QStringLiteral("产地A"), QStringLiteral("产地B"),
                                                   QStringLiteral("产地C")}));
    EXPECT_EQ(page->values().last().id.get(), 511);
    // Two columns of cells five times as wide as high, 10 apart.
    const QRect first = page->valueCells()[0]->geometry();
    const QRect second = page->valueCells()[1]->geometry();
    EXPECT_NEAR(double(first.width()) / first.height(), 5.0, 0.15);
    EXPECT_EQ(second.left() - first.right() - 1, 10);
    EXPECT_EQ(page->valueCells()[2]->geometry().top() - first.bottom() - 1, 10);
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("【重复】已存在"))) << toastTexts().join(u',').toStdString();
    shot(QStringLiteral("erp-attr-info-page-values"));

    // The title's "新增" opens the same dialog.
    click(page->titleAddButton());
    EXPECT_EQ(inputTitle(), QStringLiteral("请输入产地名称"));
    cancelInput();
}

// The grid scrolls by drag, wheel and Page keys. 250 values come as 100, 100 and 50 as the grid
// reaches its end (by the Page key and by the scroll bar), one page at a time; after the short page nothing more is asked.
TEST_F(AttrInfoPageTest, ValuesLoadPageByPageAtTheEndOfTheGrid)
{
    seedValues(250);
    AttrInfoPage *page = open(InfoAction::EDIT, savedType());
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->valueCells().size(), 100);
    auto pagesAsked = [this] {
        QStringList out;
        for (const auto &r : sent("GET", "base/attr/list"))
            out << r.query.queryItemValue(QStringLiteral("page")) + u'/' +
                       r.query.queryItemValue(QStringLiteral("page_size")) + u'/' +
                       r.query.queryItemValue(QStringLiteral("type_id"));
        return out;
    };
    EXPECT_EQ(pagesAsked(), QStringList{QStringLiteral("1/100/7")});
    QScrollBar *bar = page->valuesView()->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);

    // A slow drag over the cells pans the grid and renames nothing.
    ExButton *cell = page->valueCells().value(10);
    ASSERT_NE(cell, nullptr);
    // Points on the screen: the cell moves up under the pointer as the grid pans.
    const QPoint from = cell->mapToGlobal(cell->rect().center());
    const auto drag = [cell](QEvent::Type type, QPoint global, quint64 at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, cell->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        e.setTimestamp(at);
        QApplication::sendEvent(cell, &e);
    };
    drag(QEvent::MouseButtonPress, from, 1000, Qt::LeftButton);
    for (int step = 1; step <= 15; ++step)
        drag(QEvent::MouseMove, from - QPoint(0, step * 10), 1000 + quint64(step) * 100, Qt::LeftButton);
    drag(QEvent::MouseButtonRelease, from - QPoint(0, 150), 3000, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_NEAR(bar->value(), 150, 12);
    EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);

    // The wheel moves the grid by its step and its last notch reaches the end, where the next
    // page loads.
    QWidget *viewport = page->valuesView()->viewport();
    const QPoint at = viewport->rect().center();
    const int dragged = bar->value();
    const auto turnWheel = [&] {
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QApplication::processEvents();
    };
    turnWheel();
    EXPECT_EQ(bar->value(), dragged + 50);
    // The grid has the focus, so the keys go to it.
    EXPECT_EQ(QApplication::focusWidget(), page->valuesView()->scrollArea());
    for (int i = 0; i < 400 && sent("GET", "base/attr/list").size() < 2; ++i)
        turnWheel();
    EXPECT_EVENTUALLY_EQ(page->valueCells().size(), 200);
    EXPECT_EQ(pagesAsked(), (QStringList{QStringLiteral("1/100/7"), QStringLiteral("2/100/7")}));
    EXPECT_EQ(cellTexts(page).value(100), QStringLiteral("值101"));

    EXPECT_EVENTUALLY(bar->maximum() > bar->value());
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY_EQ(page->valueCells().size(), 250);
    EXPECT_TRUE(page->noMorePages());
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(pagesAsked().size(), 3);
    EXPECT_EQ(cellTexts(page).last(), QStringLiteral("值250"));
}

// A tap renames a value (a refused name keeps the old one); the long press sheet moves a value to
// the top, deletes one without a question, or goes back doing nothing.
TEST_F(AttrInfoPageTest, ValuesAreRenamedMovedAndDeleted)
{
    values = {value(1, "春季"), value(2, "夏季"), value(3, "秋季"), value(4, "冬季")};
    AttrInfoPage *page = open(InfoAction::EDIT, savedType());
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->valueCells().size(), 4);

    click(cellOf(page, QStringLiteral("夏季")));
    EXPECT_EQ(inputTitle(), QStringLiteral("请输入季节名称"));
    EXPECT_EQ(visible<TextEditor>(QStringLiteral("inputField"))->text(), QStringLiteral("夏季"));
    enter(QStringLiteral("盛夏"));
    EXPECT_EVENTUALLY(cellTexts(page) == (QStringList{QStringLiteral("春季"), QStringLiteral("盛夏"),
                                                      QStringLiteral("秋季"), QStringLiteral("冬季")}));
    EXPECT_EQ(sent("PUT", "base/attr/list").value(0).bodyJson(), (Json{{"id", 2}, {"name", "盛夏"}, {"type_id", 7}}));
    click(cellOf(page, QStringLiteral("秋季")));
    inputTitle();
    enter(QStringLiteral("重复"));
    EXPECT_EVENTUALLY(sent("PUT", "base/attr/list").size() == 2);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("【重复】已存在")));
    EXPECT_EQ(cellTexts(page).value(2), QStringLiteral("秋季"));

    sheetAction(page, QStringLiteral("冬季"), "attrValueTop");
    EXPECT_EVENTUALLY(cellTexts(page).value(0) == QStringLiteral("冬季"));
    EXPECT_EVENTUALLY(sent("POST", "base/attr/top").size() == 1);
    EXPECT_EQ(sent("POST", "base/attr/top")[0].bodyJson(), (Json{{"id", 4}, {"type_id", 7}}));

    sheetAction(page, QStringLiteral("春季"), "attrValueDelete");
    EXPECT_EVENTUALLY(cellTexts(page) == (QStringList{QStringLiteral("冬季"), QStringLiteral("盛夏"),
                                                      QStringLiteral("秋季")}));
    ASSERT_EQ(sent("DELETE", "base/attr/list").size(), 1);
    EXPECT_EQ(sent("DELETE", "base/attr/list")[0].bodyJson(), (Json{{"id", 1}}));
    EXPECT_EQ(visible(QStringLiteral("confirmMessage")), nullptr) << "a value goes without a question";

    // A refused delete keeps the value.
    server.onJson("DELETE", "base/attr/list", Json{{"retCode", -1}, {"msg", "删除失败"}});
    sheetAction(page, QStringLiteral("秋季"), "attrValueDelete");
    EXPECT_EVENTUALLY(sent("DELETE", "base/attr/list").size() == 2);
    QApplication::processEvents();
    EXPECT_EQ(page->valueCells().size(), 3);

    sheetAction(page, QStringLiteral("盛夏"), "attrValueBack");
    QApplication::processEvents();
    EXPECT_EQ(sent("DELETE", "base/attr/list").size(), 2);
    EXPECT_EQ(sent("POST", "base/attr/top").size(), 1);
    EXPECT_EQ(page->valueCells().size(), 3);
}
