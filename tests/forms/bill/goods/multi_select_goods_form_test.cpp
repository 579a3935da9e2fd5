#include "forms/bill/goods/multi_select_goods_form.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "support/default_goods_setup.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_column.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_column_title.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/list/class_tree_view.h"
#include "widgets/list/goods_class_tree_panel.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "support/goods_catalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Names the tick column; it finds both a row's tick cell and the checkbox in the title.
const QString kCheck = FormGridController::checkField;

// A goods row of "base/goods/list" with SKU expansion: one SKU of goods id.
Json goodsRow(qint64 id, qint64 specId, const char *spec, double rate = 1)
{
    // Rows with the same id and different spec ids are SKUs of one goods. The code is padded to
    // three digits, so id 7 becomes G007 and a search for "G05" matches G050 to G059 but not G005.
    return Json{{"id", id},
                {"code", QStringLiteral("G%1").arg(id, 3, 10, QChar('0')).toStdString()},
                {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                {"status", 1},
                {"create_time", "2026-03-01 10:00:00"},
                {"photo", ""},
                {"unit_name", "个"},
                {"spec_id", specId},
                {"spec_name", spec},
                {"unit_rate", rate},
                {"color_id", 0},
                {"size_id", 0},
                {"type", 0},
                {"stock_qty", 5}};
}

Json comboRow(qint64 id)
{
    // The record carries no "input_qty": the sets start at zero in the window, and the "qty" of 3
    // is a different number.
    return Json{{"id", id},
                {"code", QStringLiteral("T%1").arg(id, 2, 10, QChar('0')).toStdString()},
                {"name", QStringLiteral("套件%1").arg(id).toStdString()},
                {"status", 1},
                {"create_time", "2026-03-01 10:00:00"},
                {"photo", ""},
                {"combo_count", 2},
                {"combo_names", "矿泉水×1，面包×2"},
                {"qty", 3}};
}

// Holds the server's data and the window's pending answer. Fill goods before open(), which waits
// for as many rows as the first page should have; afterwards either result() takes the answer or
// TearDown backs out of the window.
class MultiSelectGoodsFormTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // Wide enough for every combo column: the window takes 82 % of it.
        root()->resize(1500, 800);
        // Lets the new size take effect before a window measures it: 82 % of 1500 is 1230.
        QApplication::processEvents();
        // Prefs is shared by the whole process: a value stored by an earlier test, such as the
        // status filter, would otherwise shape the first request of the next window.
        for (const QString &key : {MultiSelectGoodsForm::kFilterKey, MultiSelectGoodsForm::kClassWidthKey,
                                   MultiSelectGoodsForm::kGoodsGridKey, MultiSelectGoodsForm::kComboGridKey})
            Prefs::getInstance().remove(key);
        // The catalogue, searched by "q" in the code or the name, one page of "page_size" at a time.
        server.on("GET", "base/goods/list", [this](const StandinServer::Request &r) {
            // The page is computed when the request arrives and the flag is read per request, so
            // setting holdGoods holds back only the answers to later requests, until
            // releaseHeld().
            StandinServer::Reply reply = StandinServer::Reply::json(ok(page(goods, r)));
            reply.held = holdGoods;
            return reply;
        });
        server.on("GET", "base/goods/combo/list",
                  [this](const StandinServer::Request &r) { return StandinServer::Reply::json(ok(page(combos, r))); });
        server.on("GET", "base/goods_class/list",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(classes)); });
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        bm = std::make_unique<BM>();
        bm->typeId = 1;
        WhseData whse;
        // The goods requests must carry this id as "whse_id".
        whse.id = 3;
        whse.name = QStringLiteral("主仓");
        bm->setWarehouse(whse);
    }

    void TearDown() override
    {
        // The window and whatever it opened over itself.
        for (int i = 0; i < 3 && m_result && !m_result->isReady(); ++i) {
            // After a failed assertion an editor may still lie over the window, so going back is
            // repeated, up to three times, and stops as soon as the task is ready.
            Routes::inst().back();
            QApplication::processEvents();
        }
        if (m_result)
            EXPECT_EVENTUALLY(m_result->isReady());
        // The opener was given the bill, so the task that may still use it is destroyed first.
        m_result.reset();
        bm.reset();
        BillScreenFixture::TearDown();
    }

    static Json page(const std::vector<Json> &all, const StandinServer::Request &r)
    {
        return goodsCataloguePage(all, r);
    }

    // Opens the form through its opener and waits for the first page of goods.
    MultiSelectGoodsForm *open()
    {
        // A QCoro task starts at once and runs to its first suspension, so the window is already
        // the navigator's top route on the next line.
        m_result = std::make_unique<QCoro::Task<std::optional<MultiSelectResult>>>(MultiSelectGoodsForm::select(*bm));
        form = qobject_cast<MultiSelectGoodsForm *>(Routes::inst().navigatorKey()->top());
        EXPECT_NE(form, nullptr);
        // The first page holds at most kPageSize rows: 101 goods give 50, three goods give 3. If
        // another widget is on top the cast gives null, and the callers' ASSERT_NE ends the test.
        if (form)
            waitLoaded(form->goodsCtrl(), std::min<int>(int(goods.size()), MultiSelectGoodsForm::kPageSize));
        return form;
    }

    // The row count alone could match while a load is still running, hence the other two
    // conditions. A reload that has not begun yet is not noticed: if the old list already has the
    // wanted number of rows, this returns at once.
    void waitLoaded(FormGridController &ctrl, int rows)
    {
        EXPECT_EVENTUALLY(ctrl.isInit && !ctrl.isLoading() && int(ctrl.rows().size()) == rows);
        // Lets the grid lay out the new rows, whose positions cellAt() reads.
        QApplication::processEvents();
    }

    std::optional<MultiSelectResult> result()
    {
        EXPECT_EVENTUALLY(m_result->isReady());
        // EXPECT_EVENTUALLY records a failure but goes on; without this return waitFor() would
        // block on a window that never closes. The empty answer looks like a window closed without
        // saving, and only the recorded failure tells them apart.
        if (!m_result->isReady())
            return std::nullopt;
        std::optional<MultiSelectResult> r = QCoro::waitFor(std::move(*m_result));
        // The task has been moved from; dropping it leaves TearDown nothing to close and lets a
        // test call open() again.
        m_result.reset();
        return r;
    }
    bool stillOpen() const
    {
        // A close that is already queued must take effect before the task is asked.
        QApplication::processEvents();
        return m_result && !m_result->isReady();
    }

    static DataGrid *gridOf(FormGrid *g) { return g->grid(); }
    // The centre of a shown cell, in the window's coordinates; frozen: looked for among the frozen
    // columns first, where the grid shows them apart.
    QPoint cellAt(FormGrid *g, int rowIdx, const QString &field, bool frozen) const
    {
        // A frozen field falls back to the body when the grid has no frozen part or the cell is
        // not in it. For other fields both entries are the body, and the second pass repeats the
        // first.
        for (DataGridStackName side :
             {frozen ? DataGridStackName::LeftFrozenRows : DataGridStackName::BodyRows, DataGridStackName::BodyRows}) {
            auto *part = static_cast<DataRowsPart *>(gridOf(g)->part(side));
            DataBaseRow *r = part ? part->rowPart(rowIdx) : nullptr;
            if (DataBaseCell *c = r ? r->cellByField(field) : nullptr)
                return part->mapTo(root(), c->rect().center().toPoint());
        }
        ADD_FAILURE() << field.toStdString() << " of row " << rowIdx << " is not shown";
        // The caller goes on and clicks the window's corner, but the failure is already recorded.
        return QPoint();
    }
    void clickAt(QPoint at) const
    {
        // The press goes to the native window, not to a widget, so Qt delivers it to whatever lies
        // at that point, as with a real pointer. Two calls at one point act as a double click.
        QTest::mousePress(root()->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(root()->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // Toggles: a second call on the same row unticks it.
    void tick(int rowIdx) const { clickAt(cellAt(form->goodsGrid(), rowIdx, kCheck, true)); }
    double comboQty(int rowIdx) const
    {
        // Reads the row's data, not the painted text.
        return form->comboCtrl().rows()[size_t(rowIdx)]->cell(QStringLiteral("input_qty"))->value().toDouble();
    }
    // Taps a "减" or "加" cell and waits for the row to show the sets it should then have.
    void comboTap(int rowIdx, const char *field, double sets) const
    {
        // Where the sets should stay as they are, the wait passes at once, so such a call needs a
        // further check of the choice after it.
        clickAt(cellAt(form->comboGrid(), rowIdx, QString::fromLatin1(field), false));
        EXPECT_EVENTUALLY_EQ(comboQty(rowIdx), sets);
    }
    void titleTick() const
    {
        auto *strip =
            dynamic_cast<DataColumnsStrip *>(gridOf(form->goodsGrid())->part(DataGridStackName::LeftFrozenColumns));
        ASSERT_NE(strip, nullptr);
        DataBaseColumn *cell = strip->cellOf(kCheck);
        ASSERT_NE(cell, nullptr);
        // The checkbox is no widget of its own: its place is computed from the title's layout
        // within the strip and then mapped to the window.
        const QRect box = cell->title().geometry(strip->titleRect(kCheck)).checkBox->toAlignedRect();
        clickAt(strip->mapTo(root(), box.center()));
    }
    // Turns the wheel over the goods rows until the grid asks for the next page.
    void scrollToEnd() const
    {
        QWidget *body = gridOf(form->goodsGrid())->part(DataGridStackName::BodyRows);
        ASSERT_NE(body, nullptr);
        // Stops once a load is running, once page() reaches 3 or after 100 turns, so a grid that
        // never asks for more ends in a failed wait and not in an endless loop.
        for (int i = 0; i < 100 && !form->goodsCtrl().isLoading() && form->goodsCtrl().page() < 3; ++i) {
            const QPoint at(body->width() / 2, body->height() / 2);
            // Qt counts 120 for one notch of a common wheel, and negative turns scroll down, so
            // this is three notches towards the end.
            QWheelEvent e(QPointF(at), QPointF(body->mapToGlobal(at)), QPoint(), QPoint(0, -360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(body, &e);
            QApplication::processEvents();
        }
    }
    // The keys go to the widget with the focus, so the same call saves this window or an editor
    // open over it.
    void altS() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }

    ExIconButton *button(const char *name) const { return form->findChild<ExIconButton *>(QString::fromLatin1(name)); }
    QString saveText() const
    {
        // A button whose text widget is no label gives an empty string, so the comparison in the
        // test fails instead of crashing.
        auto *label = qobject_cast<QLabel *>(button("multiSelectSave")->textWidget());
        return label ? label->text() : QString();
    }
    bool saveEnabled() const { return button("multiSelectSave")->clickable(); }
    // Covers every loaded row in list order, in view or not, so its length is also the number of
    // rows loaded.
    std::vector<bool> ticks() const
    {
        std::vector<bool> out;
        for (const DataRowPtr &r : form->goodsCtrl().rows())
            out.push_back(r->checked);
        return out;
    }
    void showCombos()
    {
        click(form->findChild<TextTabBar *>(QStringLiteral("multiSelectTabs"))->tab(1));
        waitLoaded(form->comboCtrl(), std::min<int>(int(combos.size()), MultiSelectGoodsForm::kPageSize));
    }
    void search(const QString &text)
    {
        QWidget *field = form->findChild<SearchEditor *>(QStringLiteral("multiSelectSearch"))->editor()->field();
        field->setFocus();
        typeText(field, text);
    }

    std::vector<Json> goods;
    std::vector<Json> combos;
    Json classes = Json::array();
    bool holdGoods = false;
    std::unique_ptr<BM> bm;
    // Only borrowed: open() sets it from the navigator's top route, and the test that builds the
    // form itself deletes it.
    MultiSelectGoodsForm *form = nullptr;
    // Empty before open() and after result() has taken the answer; stillOpen() and TearDown both
    // read empty as closed.
    std::unique_ptr<QCoro::Task<std::optional<MultiSelectResult>>> m_result;
};

// The choice groups SKUs by goods id while the save button counts SKUs: rows 0 and 1 share id 7,
// so ticking both gives one goods, two SKUs and a 2 on the button.
TEST_F(MultiSelectGoodsFormTest, TwoSkusOfOneGoodsAreOneGoodsWithTwoSkus)
{
    goods = {goodsRow(7, 1, "瓶", 1), goodsRow(7, 2, "箱", 12), goodsRow(8, 1, "个")};
    goods[2]["type"] = 1; // service goods: tagged in the name cell
    ASSERT_NE(open(), nullptr);
    const StandinServer::Request first = server.requestsTo("base/goods/list").first();
    EXPECT_EQ(first.query.queryItemValue("expand_sku"), "true");
    EXPECT_EQ(first.query.queryItemValue("show_attr"), "true");
    EXPECT_EQ(first.query.queryItemValue("whse_id"), "3");
    EXPECT_EQ(first.query.queryItemValue("page_size"), "50");
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(saveText(), QStringLiteral("保存所选（0）"));

    tick(0);
    tick(1);
    EXPECT_EQ(ticks(), (std::vector<bool>{true, true, false}));
    ASSERT_EQ(form->chosenGoods().goods().size(), 1);
    EXPECT_EQ(form->chosenGoods().goods()[0].skuList.size(), 2);
    EXPECT_EQ(saveText(), QStringLiteral("保存所选（2）"));
    EXPECT_TRUE(saveEnabled());
    shot(QStringLiteral("multi_select_goods_form"));

    // Unticking both drops the goods.
    tick(0);
    tick(1);
    EXPECT_TRUE(form->chosenGoods().isEmpty());
    EXPECT_FALSE(saveEnabled());

    // Ticked from the bottom up, so the order of the answer can be told apart from the order of
    // the list.
    tick(1);
    tick(0);
    altS();
    const std::optional<MultiSelectResult> r = result();
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->goods.size(), 1);
    EXPECT_EQ(r->goods[0].id, 7);
    // In the order ticked, each filled from its row.
    ASSERT_EQ(r->goods[0].skuList.size(), 2);
    EXPECT_EQ(r->goods[0].skuList[0], (MultiSku{2, 0, 0, QStringLiteral("箱"), {}, {}, 12}));
    EXPECT_EQ(r->goods[0].skuList[1], (MultiSku{1, 0, 0, QStringLiteral("瓶"), {}, {}, 1}));
    EXPECT_TRUE(r->combo.isEmpty());
    // The window only answers; adding the goods to the bill is left to its caller.
    EXPECT_TRUE(bm->goodsList.isEmpty());
}

// One goods more than the limit is refused with a tip, and the window stays open with its choice
// intact. With one unticked, exactly 100 pass.
TEST_F(MultiSelectGoodsFormTest, AtMostAHundredGoodsGoInOneSave)
{
    for (int id = 1; id <= 101; ++id)
        goods.push_back(goodsRow(id, 1, "个"));
    ASSERT_NE(open(), nullptr);
    // The rows of every page, then the title's tick on all of them.
    form->goodsCtrl().buildGridData(false);
    // Each call appends the next page: 50 rows, then 100, then the single one left of 101.
    waitLoaded(form->goodsCtrl(), 100);
    form->goodsCtrl().buildGridData(false);
    waitLoaded(form->goodsCtrl(), 101);
    titleTick();
    EXPECT_EQ(form->chosenGoods().goods().size(), 101);
    EXPECT_EQ(saveText(), QStringLiteral("保存所选（101）"));

    click(button("multiSelectSave"));
    EXPECT_EVENTUALLY_EQ(ui->tips, QStringList{QStringLiteral("批量添加一次最多100个货品，请分批添加")});
    EXPECT_TRUE(stillOpen());

    // The focus went to the last row's tick; Space unticks it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EVENTUALLY_EQ(form->chosenGoods().goods().size(), 100);
    altS();
    const std::optional<MultiSelectResult> r = result();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->goods.size(), 100);
    // Still the one tip from the refused save: the second save raised none.
    EXPECT_EQ(ui->tips.size(), 1);
}

// The limit counts different combos, while the save button counts sets, so the two numbers differ
// here.
TEST_F(MultiSelectGoodsFormTest, AtMostTenCombosGoInOneSaveAndAddThenSubtractLeavesOneOut)
{
    goods = {goodsRow(1, 1, "个")};
    for (int id = 1; id <= 12; ++id)
        combos.push_back(comboRow(id));
    ASSERT_NE(open(), nullptr);
    showCombos();
    EXPECT_EQ(server.requestsTo("base/goods/combo/list").first().query.queryItemValue("status"), "1");
    shot(QStringLiteral("multi_select_goods_form_combos"));

    // "减" at no sets changes nothing.
    comboTap(0, "dec", 0);
    EXPECT_TRUE(form->chosenCombos().isEmpty());
    for (int i = 0; i < 11; ++i)
        comboTap(i, "add", 1);
    // Ten combos with one set and this one with two make 12 on the button, yet only 11 combos are
    // chosen, one over the limit.
    comboTap(0, "add", 2);
    ASSERT_EQ(form->chosenCombos().size(), 11);
    EXPECT_EQ(saveText(), QStringLiteral("保存所选（12）"));
    altS();
    EXPECT_EVENTUALLY_EQ(ui->tips, QStringList{QStringLiteral("批量添加一次最多10种套件，请分批添加")});
    EXPECT_TRUE(stillOpen());

    // Row 1 back to no sets: it leaves the choice.
    comboTap(1, "dec", 0);
    EXPECT_EQ(form->chosenCombos().size(), 10);
    click(button("multiSelectSave"));
    const std::optional<MultiSelectResult> r = result();
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->combo.size(), 10);
    // A combo whose sets changed moves to the end.
    EXPECT_EQ(r->combo.last().id.get(), 1);
    EXPECT_EQ(r->combo.last().inputQty, 2);
    EXPECT_EQ(r->combo.last().name, QStringLiteral("套件1"));
    QList<qint64> ids;
    for (const GoodsComboData &c : r->combo)
        ids << c.id.get();
    // The adds gave 1 to 11; the second set for combo 1 moved it behind 11, and row 1, which is
    // combo 2, was then taken out.
    EXPECT_EQ(ids, (QList<qint64>{3, 4, 5, 6, 7, 8, 9, 10, 11, 1}));
    EXPECT_TRUE(r->goods.isEmpty());
}

// On bill type 10 the row with a unit rate of 12 is refused, while rows with a rate of 1 are
// taken. The type is set before the window opens.
TEST_F(MultiSelectGoodsFormTest, AStockTakeTakesNoBigPackagesNotEvenByTheTitleTick)
{
    bm->typeId = 10;
    goods = {goodsRow(1, 1, "瓶"), goodsRow(1, 2, "箱", 12), goodsRow(2, 1, "个")};
    ASSERT_NE(open(), nullptr);
    tick(1);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("盘点单不能添加大包装规格")});
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(form->chosenGoods().isEmpty());

    // The title's tick passes over the refused row and still ticks the other two; it adds one
    // toast to the one already there.
    titleTick();
    EXPECT_EQ(toastTexts().size(), 2);
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(form->chosenGoods().skuCount(), 2);
}

// Both ways out must drop the ticked row and answer nothing. They fit in one test because result()
// clears the task before the next open().
TEST_F(MultiSelectGoodsFormTest, ClosingWithoutSavingAnswersNothing)
{
    goods = {goodsRow(1, 1, "个")};
    for (const char *how : {"escape", "close button"}) {
        SCOPED_TRACE(how);
        ASSERT_NE(open(), nullptr);
        tick(0);
        if (QLatin1String(how) == QLatin1String("escape"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            click(button("multiSelectClose"));
        EXPECT_EQ(result(), std::nullopt);
        EXPECT_TRUE(bm->goodsList.isEmpty());
    }
}

// The choice is kept apart from the loaded rows: each load replaces or extends the rows, and their
// ticks are set again from the choice.
TEST_F(MultiSelectGoodsFormTest, TicksComeBackAfterASearchAndOnLaterPages)
{
    for (int id = 1; id <= 60; ++id)
        goods.push_back(goodsRow(id, 1, "个"));
    ASSERT_NE(open(), nullptr);
    tick(2); // G003
    // G050 to G059 only: G055 is ticked there.
    search(QStringLiteral("G05"));
    EXPECT_EVENTUALLY(server.requestsTo("base/goods/list").last().query.queryItemValue("q") == "G05");
    waitLoaded(form->goodsCtrl(), 10);
    EXPECT_EQ(ticks(), std::vector<bool>(10, false));
    tick(5);
    // G003 is not among the ten rows found but is still chosen, next to G055.
    EXPECT_EQ(form->chosenGoods().goods().size(), 2);

    // All goods again: G003 is ticked on the first page, G055 once the second page comes in.
    QWidget *field = form->findChild<SearchEditor *>(QStringLiteral("multiSelectSearch"))->editor()->field();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    waitLoaded(form->goodsCtrl(), 50);
    std::vector<bool> expected(50, false);
    expected[2] = true;
    EXPECT_EQ(ticks(), expected);
    scrollToEnd();
    waitLoaded(form->goodsCtrl(), 60);
    expected.resize(60, false);
    // Index 54 is G055, the fifth row of the second page, which brings in G051 to G060.
    expected[54] = true;
    EXPECT_EQ(ticks(), expected);
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("page"), "2");
}

// A class and a search asked for while a page loads wait for it; its answer is dropped and one
// load with the latest values follows.
TEST_F(MultiSelectGoodsFormTest, ReloadsAskedForDuringALoadRunOnceWithTheLatestValues)
{
    for (int id = 1; id <= 60; ++id)
        goods.push_back(goodsRow(id, 1, "个"));
    classes = Json::array({Json{{"id", 4}, {"name", "饮料"}, {"par_id", 0}, {"son_count", 0}}});
    ASSERT_NE(open(), nullptr);
    // The class row clicked below exists only once the classes are in.
    EXPECT_EVENTUALLY(!form->classPanel()->isLoading());
    tick(2);
    holdGoods = true;
    search(QStringLiteral("G0"));
    // The second request has gone out and its answer is held, so whatever is asked for from here
    // on comes during a load.
    EXPECT_EVENTUALLY_EQ(server.requestsTo("base/goods/list").size(), 2);

    const QRect row = form->classPanel()->tree()->rowRect(QStringLiteral("4"));
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(form->classPanel()->tree()->viewport(), Qt::LeftButton, {},
                      QPoint(row.right() - 20, row.center().y()));
    EXPECT_EQ(form->model().classId, 4);
    QWidget *field = form->findChild<SearchEditor *>(QStringLiteral("multiSelectSearch"))->editor()->field();
    // The click on the class may have moved the focus. End puts the cursor behind "G0", so the
    // typed 0 makes it "G00".
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    typeText(field, QStringLiteral("0"));
    EXPECT_EVENTUALLY_EQ(form->model().searchText, QStringLiteral("G00"));
    // The model has the new class and text already, but no request has gone out for them.
    EXPECT_EQ(server.requestsTo("base/goods/list").size(), 2);

    // The flag is cleared before the release; otherwise the load that follows would be held as
    // well and the wait below would fail.
    holdGoods = false;
    server.releaseHeld();
    // "G00" matches G001 to G009. The rows carry no class, so the class is checked in the request
    // alone.
    waitLoaded(form->goodsCtrl(), 9);
    QApplication::processEvents();
    const QList<StandinServer::Request> asked = server.requestsTo("base/goods/list");
    // The first page, the held search and one load for both changes; a load for each of them would
    // make four.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.last().query.queryItemValue("q"), "G00");
    EXPECT_EQ(asked.last().query.queryItemValue("class_id"), "4");
    EXPECT_EQ(asked.last().query.queryItemValue("page"), "1");
    // Index 2 is G003 again, ticked before either reload.
    EXPECT_EQ(ticks()[2], true);
    EXPECT_EQ(form->chosenGoods().skuCount(), 1);
}

// Saving while a cell is still being edited must take over the typed number first, or the set
// count would be lost.
TEST_F(MultiSelectGoodsFormTest, AQuantityStillBeingTypedIsSaved)
{
    goods = {goodsRow(1, 1, "个")};
    combos = {comboRow(1), comboRow(2)};
    ASSERT_NE(open(), nullptr);
    showCombos();
    clickAt(cellAt(form->comboGrid(), 1, QStringLiteral("input_qty"), false));
    EXPECT_EVENTUALLY(qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr);
    typeText(QApplication::focusWidget(), QStringLiteral("3"));
    // The typed sets count on the button before they are confirmed.
    EXPECT_EVENTUALLY_EQ(saveText(), QStringLiteral("保存所选（3）"));
    // The button counts the typed number, but the choice takes it only when the edit is confirmed,
    // which the click on save does.
    EXPECT_TRUE(form->chosenCombos().isEmpty());
    click(button("multiSelectSave"));
    const std::optional<MultiSelectResult> r = result();
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->combo.size(), 1);
    EXPECT_EQ(r->combo[0].id.get(), 2);
    EXPECT_EQ(r->combo[0].inputQty, 3);
}

// Clearing acts on the tab in view: on the combos it sets the sets back to zero and keeps the
// ticked goods, and on the goods it unticks the rows.
TEST_F(MultiSelectGoodsFormTest, ClearEmptiesOnlyTheShownTabsChoice)
{
    goods = {goodsRow(1, 1, "个"), goodsRow(2, 1, "个")};
    combos = {comboRow(1)};
    ASSERT_NE(open(), nullptr);
    // A double click on a data cell ticks its row.
    const QPoint name = cellAt(form->goodsGrid(), 1, QStringLiteral("name"), false);
    clickAt(name);
    clickAt(name);
    EXPECT_EVENTUALLY_EQ(ticks(), (std::vector<bool>{false, true}));
    tick(0);
    showCombos();
    comboTap(0, "add", 1);
    // Two SKUs and one set: the button adds up both tabs.
    EXPECT_EQ(saveText(), QStringLiteral("保存所选（3）"));

    click(button("multiSelectClear"));
    EXPECT_TRUE(form->chosenCombos().isEmpty());
    EXPECT_EQ(form->comboCtrl().rows()[0]->cell(QStringLiteral("input_qty"))->value().toDouble(), 0);
    EXPECT_EQ(form->chosenGoods().skuCount(), 2);
    click(form->findChild<TextTabBar *>(QStringLiteral("multiSelectTabs"))->tab(0));
    click(button("multiSelectClear"));
    EXPECT_TRUE(form->chosenGoods().isEmpty());
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false}));
    EXPECT_FALSE(saveEnabled());
}

// The filter and the width are stored before the window opens, because its first request must
// already carry the filter.
TEST_F(MultiSelectGoodsFormTest, TheStoredFilterAndClassWidthAreUsedAndTheWidthIsStoredAgain)
{
    goods = {goodsRow(1, 1, "个")};
    GoodsListDrawerData filter;
    filter.minStock = QStringLiteral("5");
    Prefs::getInstance().putObject(MultiSelectGoodsForm::kFilterKey, filter.toJson());
    Prefs::getInstance().putDouble(MultiSelectGoodsForm::kClassWidthKey, 260);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(server.requestsTo("base/goods/list").first().query.queryItemValue("min_stock"), "5");
    EXPECT_EQ(form->model().drawerData, filter);
    EXPECT_EQ(form->classPanel()->classWidth(), 260);

    QWidget *handle = form->classPanel()->findChild<QWidget *>(QStringLiteral("classTreeHandle"));
    ASSERT_NE(handle, nullptr);
    // Takes hold of the handle inside its area and drags it 40 pixels to the right, so the panel
    // grows from 260 to 300.
    const QPoint from = handle->mapTo(root(), QPoint(5, 100));
    QTest::mousePress(root()->windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(root()->windowHandle(), from + QPoint(40, 0));
    QTest::mouseRelease(root()->windowHandle(), Qt::LeftButton, {}, from + QPoint(40, 0));
    EXPECT_EQ(form->classWidth(), 300);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(result(), std::nullopt);
    // The fallback of 0 makes a width that was never stored fail the comparison.
    EXPECT_EVENTUALLY_EQ(Prefs::getInstance().getDouble(MultiSelectGoodsForm::kClassWidthKey, 0), 300);
}

// Builds the form without its opener, to pass in a scheduler of its own; m_result stays empty and
// TearDown has no window to close.
TEST_F(MultiSelectGoodsFormTest, TheGoodsGridTakesTheFocusAfterTheFirstDelay)
{
    goods = {goodsRow(1, 1, "个")};
    QList<int> delays;
    std::function<void()> due;
    MultiSelectGoodsForm::Params params;
    params.width = 900;
    // Records the delay and keeps the function instead of starting a timer, so the test decides
    // when the delay is over and need not wait 800 ms.
    params.schedule = [&](int ms, QObject *, std::function<void()> fn) {
        delays << ms;
        due = std::move(fn);
    };
    form = place(new MultiSelectGoodsForm(*bm, std::move(params)));
    form->setMinimumSize(900, 600);
    waitLoaded(form->goodsCtrl(), 1);
    EXPECT_EQ(delays, QList<int>{MultiSelectGoodsForm::kFirstFocusMs});
    EXPECT_EQ(MultiSelectGoodsForm::kFirstFocusMs, 800);
    // The loaded rows alone do not bring the focus into the grid; only the delayed call does.
    EXPECT_FALSE(form->goodsGrid()->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(due);
    due();
    EXPECT_EVENTUALLY(form->goodsGrid()->isAncestorOf(QApplication::focusWidget()));
    // The scheduler captures locals of this test by reference, so the form must go before they do.
    delete form;
}

// Remembering a filter does three things: it puts the filter into the model, stores the same JSON
// in Prefs and loads again from page 1.
TEST_F(MultiSelectGoodsFormTest, TheFilterButtonStoresTheFilterAndReloads)
{
    goods = {goodsRow(1, 1, "个")};
    server.onJson("GET", "base/attr/package", ok(Json::array()));
    ASSERT_NE(open(), nullptr);
    click(button("multiSelectFilter"));
    EXPECT_EVENTUALLY(visible(QStringLiteral("goodsFilterStatus1")) != nullptr);
    click(visible(QStringLiteral("goodsFilterStatus1")));
    click(visible(QStringLiteral("goodsFilterRemember")));
    // The first load and one reload, however many controls were clicked.
    EXPECT_EVENTUALLY_EQ(server.requestsTo("base/goods/list").size(), 2);
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("status"), "1");
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("page"), "1");
    EXPECT_EQ(form->model().drawerData.status, 1);
    const std::optional<Json> stored = Prefs::getInstance().getObject(MultiSelectGoodsForm::kFilterKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, form->model().drawerData.toJson());

    // The next window starts with it.
    click(button("multiSelectClose"));
    EXPECT_EQ(result(), std::nullopt);
    // The model checked above belonged to the closed window, so this one gets its status from
    // Prefs.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("status"), "1");
}

// The goods editor behind the edit column and the add button, against the stand-in.
class MultiSelectGoodsEditTest : public MultiSelectGoodsFormTest
{
protected:
    void SetUp() override
    {
        MultiSelectGoodsFormTest::SetUp();
        Firm::data.modifyGoods = true;
        setDefaultGoodsUnitAndClass();
        server.onJson("GET", "base/goods/duplicate_check", ok());
        server.onJson("GET", "base/unit/spec_list",
                      ok(Json::array({Json{{"id", 100}, {"name", "个"}, {"unit_rate", 1.0}}})));
        server.onJson("GET", "base/goods/sku/image", ok(Json::array()));
    }
    void TearDown() override
    {
        MultiSelectGoodsFormTest::TearDown();
        // These are static and would outlive the fixture, so the next test would start with them.
        Firm::defaultUnit.reset();
        Firm::defaultGoodsClass.reset();
    }

    // Gives null while the editor or the field is not shown, so a test can poll it until the
    // editor is open.
    TextEditor *field(const QString &key) const
    {
        auto *item = visible<QWidget>(QStringLiteral("goodsField_") + key);
        return item ? item->findChild<TextEditor *>() : nullptr;
    }
    // Replaces the text with keys, as a user would. A missing field ends only this helper; the
    // test itself goes on with the failure recorded.
    void retype(const QString &key, const QString &text) const
    {
        TextEditor *e = field(key);
        ASSERT_NE(e, nullptr) << key.toStdString();
        click(e->field());
        QTest::keyClick(e->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e->field(), Qt::Key_Backspace);
        typeText(e->field(), text);
    }
};

// The saved record holds no package, though the row edited is one SKU of the goods. The row must
// take the new name and keep its own package, 箱.
TEST_F(MultiSelectGoodsEditTest, AnEditedGoodsRowStaysItsSkuAndKeepsItsTick)
{
    goods = {goodsRow(7, 1, "瓶"), goodsRow(7, 2, "箱", 12)};
    Json loaded = goodsRow(7, 1, "瓶");
    loaded["unit_id"] = 10;
    loaded["unit_type"] = 0;
    loaded["spec"] = Json::array({Json{{"id", 100}, {"name", "个"}, {"unit_rate", 1.0}}});
    server.onJson("GET", "base/goods/info", ok(Json::array({loaded})));
    Json saved =
        Json{{"id", 7}, {"status", 1}, {"create_time", "2026-01-01 10:00"}, {"name", "货品7 新"}, {"code", "G007"}};
    server.onJson("PUT", "base/goods/info", ok(saved));
    ASSERT_NE(open(), nullptr);
    tick(1);
    // The edit column acts on the grid's current row position: the name cell first.
    clickAt(cellAt(form->goodsGrid(), 1, QStringLiteral("name"), false));
    clickAt(cellAt(form->goodsGrid(), 1, FormGridController::modifyField, true));
    // Waits for the loaded name and not just for the field, as a late load could overwrite what is
    // typed.
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) &&
                      field(QStringLiteral("品名"))->text() == QStringLiteral("货品7"));
    retype(QStringLiteral("品名"), QStringLiteral("货品7 新"));
    altS();
    EXPECT_EVENTUALLY(form->goodsCtrl().rows()[1]->cell(QStringLiteral("name"))->value() == QStringLiteral("货品7 新"));
    EXPECT_TRUE(stillOpen());
    EXPECT_EQ(form->goodsCtrl().rows()[1]->cell(QStringLiteral("spec_name"))->value(), QStringLiteral("箱"));
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true}));
    // The choice is looked up by the row's SKU: had the edit changed it, this untick would leave
    // the old entry behind.
    tick(1);
    EXPECT_TRUE(form->chosenGoods().isEmpty());
}

// A goods added from the window is chosen without a click: the list gets a second row, at the top
// and ticked.
TEST_F(MultiSelectGoodsEditTest, ANewGoodsIsListedFirstAndTicked)
{
    goods = {goodsRow(1, 1, "个")};
    Json made = goodsRow(55, 100, "个");
    server.on("POST", "base/goods/info", [this, made](const StandinServer::Request &) {
        // Puts the new goods at the front of the catalogue, so a list request sent after the save
        // finds it first. The reply to the save itself names no package.
        goods.insert(goods.begin(), made);
        return StandinServer::Reply::json(ok(Json{
            {"id", 55}, {"status", 1}, {"create_time", "2026-01-01 10:00"}, {"name", "货品55"}, {"code", "G055"}}));
    });
    ASSERT_NE(open(), nullptr);
    click(button("multiSelectAdd"));
    EXPECT_EVENTUALLY(field(QStringLiteral("品名")) != nullptr);
    retype(QStringLiteral("货号"), QStringLiteral("G055"));
    retype(QStringLiteral("品名"), QStringLiteral("货品55"));
    altS();
    EXPECT_EVENTUALLY_EQ(form->goodsCtrl().rows().size(), 2);
    EXPECT_EVENTUALLY_EQ(ticks(), (std::vector<bool>{true, false}));
    ASSERT_EQ(form->chosenGoods().goods().size(), 1);
    EXPECT_EQ(form->chosenGoods().goods()[0].id, 55);
    EXPECT_TRUE(stillOpen());
}

// The sets chosen here belong to the window: an edited combo keeps them and the choice takes
// the saved record.
TEST_F(MultiSelectGoodsEditTest, AnEditedComboKeepsItsSets)
{
    goods = {goodsRow(1, 1, "个")};
    combos = {comboRow(1), comboRow(2)};
    server.onJson("GET", "base/goods/combo/detail",
                  ok(Json::array({Json{{"code", "C1"},
                                       {"id", 1},
                                       {"name", "矿泉水"},
                                       {"qty", 1},
                                       {"spec_id", 100},
                                       {"spec_name", "个"},
                                       {"unit_rate", 1},
                                       {"type", 0}}})));
    // The saved record has a "qty" of 3 and no sets, so the 2 sets seen after the save can only be
    // those tapped in the window.
    Json saved = comboRow(2);
    saved["name"] = "套件2 新";
    server.onJson("POST", "base/goods/combo/info", ok(Json::array({saved})));
    ASSERT_NE(open(), nullptr);
    showCombos();
    comboTap(1, "add", 1);
    comboTap(1, "add", 2);
    clickAt(cellAt(form->comboGrid(), 1, FormGridController::modifyField, true));
    // The editor shows its fields again once the combo's lines are in.
    EXPECT_EVENTUALLY(shown<QLabel>(QStringLiteral("comboSku")).size() == 1);
    // Row 1 is combo 2: the editor was opened for the row clicked.
    EXPECT_EQ(server.requestsTo("base/goods/combo/detail").first().query.queryItemValue("combo_id"), "2");
    ASSERT_NE(visible<QWidget>(QStringLiteral("comboName")), nullptr);
    auto *name = visible<QWidget>(QStringLiteral("comboName"))->findChild<TextEditor *>();
    ASSERT_NE(name, nullptr);
    click(name->field());
    QTest::keyClick(name->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name->field(), Qt::Key_Backspace);
    typeText(name->field(), QStringLiteral("套件2 新"));
    altS();
    EXPECT_EVENTUALLY(form->comboCtrl().rows()[1]->cell(QStringLiteral("name"))->value() == QStringLiteral("套件2 新"));
    EXPECT_EQ(comboQty(1), 2);
    ASSERT_EQ(form->chosenCombos().size(), 1);
    // The choice holds a copy of the record, so it must be renewed as well as the row, or the
    // answer would carry the old name.
    EXPECT_EQ(form->chosenCombos()[0].name, QStringLiteral("套件2 新"));
    EXPECT_EQ(form->chosenCombos()[0].inputQty, 2);
    EXPECT_EQ(saveText(), QStringLiteral("保存所选（2）"));
}

} // namespace
