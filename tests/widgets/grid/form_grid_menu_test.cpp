/*
 * Drives the grid's right-click menu with mouse input and checks what its entries do to columns,
 * filters and loading. A right click on a cell checks its row, makes the cell current and opens a
 * panel; entries are then found in it by object name and tapped by their text. Pages are filled
 * before show(), which asks for the first one, and waitLoaded() comes before a click, as
 * cellCentre() needs the row on screen.
 */
#include "form_grid_fixture.h"

#include "widgets/button/ex_button.h"
#include "widgets/grid/data_grid/helper/filter_helper.h"

#include <QLabel>
#include <QRegularExpression>

class FormGridMenuTest : public FormGridFixture
{
protected:
    // A closed menu has no panel and gives an empty list. The form's own widget carries another
    // object name, so it is not listed.
    QList<ExButton *> entries() const
    {
        QWidget *panel = controller().menuSheet.panel();
        return panel ? panel->findChildren<ExButton *>(QStringLiteral("formGridMenuEntry")) : QList<ExButton *>();
    }
    QStringList entryTexts() const
    {
        QStringList texts;
        for (ExButton *b : entries())
            texts << b->text();
        return texts;
    }
    ExButton *entry(const QString &text) const
    {
        for (ExButton *b : entries())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    void rightClick(int rowIdx, const QString &field)
    {
        click(body(), cellCentre(body(), rowIdx, field), Qt::RightButton);
    }
    void tap(ExButton *b)
    {
        // A failed ASSERT leaves just this helper, so the calling test runs on and may report
        // further failures.
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        settle();
    }
};

TEST_F(FormGridMenuTest, EntriesFollowTheModeAndTheFilterRowAndEndWithTheFormsOwn)
{
    struct Case
    {
        const char *name;
        DataGridMode mode;
        QStringList expected;
    };
    const QStringList common{"列配置", "隐藏列", "导出excel", "复合筛选"};
    for (const Case &c : {Case{"normal", DataGridMode::Normal, common},
                          Case{"select", DataGridMode::Select, QStringList{"刷新数据"} + common}}) {
        SCOPED_TRACE(c.name);
        pages[1] = records(3, 1);
        FormGrid::Params p = params();
        p.mode = c.mode;
        // The builder holds a reference to this variable, which ends with the pass; resetGrid()
        // below removes the grid and its controller before that.
        DataRowPtr builtFor;
        p.rightMenuBuilder = [&](const DataRowPtr &r) {
            builtFor = r;
            auto *own = new QLabel(QStringLiteral("本单明细"));
            own->setObjectName("ownEntry");
            return QList<QWidget *>{own};
        };
        show(p);
        waitLoaded();
        rightClick(1, "name");
        EXPECT_EQ(entryTexts(), c.expected);
        EXPECT_EQ(builtFor, row(1));
        QWidget *panel = controller().menuSheet.panel();
        ASSERT_NE(panel, nullptr);
        auto *own = panel->findChild<QLabel *>("ownEntry");
        auto *divider = panel->findChild<QWidget *>("formGridMenuDivider");
        ASSERT_TRUE(own && divider);
        // Positions are taken in the panel's coordinates, with y growing downwards: last built-in
        // entry, divider, then the form's own widget.
        EXPECT_GT(own->mapTo(panel, QPoint()).y(), divider->mapTo(panel, QPoint()).y());
        EXPECT_GT(divider->mapTo(panel, QPoint()).y(), entries().last()->mapTo(panel, QPoint()).y());
        if (c.mode == DataGridMode::Normal) {
            (void)QTest::qWaitFor([this] { return !controller().menuSheet.growAnimation(); }, 2000);
            saveShot(*window, "form_grid_menu");
        }
        controller().menuSheet.close();
        resetGrid();
    }
}

TEST_F(FormGridMenuTest, ARightClickChecksTheRowAndMakesTheClickedCellCurrent)
{
    pages[1] = records(3, 1);
    std::vector<DataGridOnRowCheckedEvent> checked;
    FormGrid::Params p = params();
    p.onRowChecked = [&](const DataGridOnRowCheckedEvent &e) { checked.push_back(e); };
    show(p);
    waitLoaded();
    ASSERT_FALSE(row(2)->checked);
    rightClick(2, "qty");
    EXPECT_TRUE(row(2)->checked);
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].row, row(2));
    ASSERT_TRUE(sm()->cellState().currentCellPosition());
    EXPECT_EQ(sm()->cellState().currentCellPosition()->rowIdx, 2);
    EXPECT_EQ(sm()->cellState().currentCell(), row(2)->cell("qty"));
    EXPECT_NE(controller().menuSheet.panel(), nullptr);

    // A row already checked stays so and is not reported again.
    controller().menuSheet.close();
    rightClick(2, "name");
    EXPECT_TRUE(row(2)->checked);
    EXPECT_EQ(checked.size(), 1u);
    EXPECT_EQ(sm()->cellState().currentCell(), row(2)->cell("name"));
}

// The filter row goes on with the tips and off without them; every filter goes either way.
TEST_F(FormGridMenuTest, TheFilterEntrySwitchesTheFilterRowAndClearsTheFilters)
{
    pages[1] = records(3, 1);
    show(params());
    waitLoaded();
    const QString tips = QStringLiteral(
        "tips:网格顶部的复合赛选仅对当前网格数据进行筛选，如果数据较多，请上拉网格加载更多数据后，再进行复合筛选");
    // The passes build on each other: the first turns the filter row on, which is the state the
    // second needs to find "关闭筛选".
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        // Without this the tips from the first pass would still be listed in the second, which
        // expects none.
        events.clear();
        // "r00" matches r001 to r003, so a filter is active while row 0 is still there to click.
        sm()->filteringRowState().setFilterWithFilterRows(
            {FilterHelper::createFilterRow(QStringLiteral("name"), DataFilterKind::Contains, QStringLiteral("r00"))});
        ASSERT_TRUE(sm()->filteringRowState().hasFilter());
        rightClick(0, "name");
        const QString text = shown ? QStringLiteral("关闭筛选") : QStringLiteral("复合筛选");
        tap(entry(text));
        EXPECT_EQ(controller().menuSheet.panel(), nullptr);
        EXPECT_EQ(sm()->layoutState().showColumnFilter(), !shown);
        EXPECT_TRUE(sm()->filteringRowState().filterRows().empty());
        EXPECT_EQ(events.contains(tips), !shown) << events.join('|').toStdString();
    }
}

TEST_F(FormGridMenuTest, HideColumnHidesTheCurrentColumnOrRefusesAFixedOne)
{
    pages[1] = records(3, 1);
    FormGrid::Params p = params();
    (*p.columns)[2]->fixedConfig = true; // "cost"
    auto columns = p.columns;
    show(p);
    waitLoaded();

    rightClick(0, "cost");
    tap(entry("隐藏列"));
    EXPECT_EQ(controller().menuSheet.panel(), nullptr);
    // "cost" was at 2 before show(). The row-number column now stands in front in this shared
    // vector, so "cost" is at 3 and "qty" at 2.
    EXPECT_FALSE((*columns)[3]->hide);
    EXPECT_TRUE(events.contains(QStringLiteral("toast:成本列为系统固定列，不能隐藏显示:4000")))
        << events.join('|').toStdString();

    events.clear();
    rightClick(0, "qty");
    tap(entry("隐藏列"));
    EXPECT_TRUE((*columns)[2]->hide);
    EXPECT_TRUE(events.contains(QStringLiteral("toast:数量列已经隐藏, 可在左上角点击齿轮图标重新添加:5000")))
        << events.join('|').toStdString();

    // Without a current cell nothing is hidden and the menu stays open.
    controller().menuSheet.close();
    // Opens the menu without a row or cell by calling the handler directly. A current cell may
    // remain from the earlier clicks, so it is cleared before the tap.
    controller().onRightClickGrid(
        DataGridOnRowSecondaryTapEvent{nullptr, nullptr, window->mapToGlobal(QPointF(50, 300))});
    sm()->cellState().clearCurrentCell();
    tap(entry("隐藏列"));
    EXPECT_NE(controller().menuSheet.panel(), nullptr);
}

// "刷新数据" loads page 1 again and shows the top; "导出excel" exports under the name "grid".
TEST_F(FormGridMenuTest, RefreshStartsAgainAtTheTopAndExportNamesTheFileGrid)
{
    // Page 1 is full at 50 records, so scrolling to the end asks for page 2, whose 5 bring the
    // count to 55.
    pages[1] = records(50, 1);
    pages[2] = records(5, 51);
    FormGrid::Params p = params(50);
    p.mode = DataGridMode::Select;
    show(p);
    waitLoaded();
    scrollToEnd();
    waitLoaded();
    ASSERT_EQ(sm()->shownRowCount(), 55);
    ASSERT_GT(sm()->scrollState().scroll()->verticalOffset(), 0);
    QString fileName;
    // Takes the place of route opening: it notes the export's file name and finishes at once with
    // an empty result.
    uiSeam().openRoute = [&](const QString &, const QVariant &arguments) -> QCoro::Task<QVariant> {
        fileName = arguments.toMap().value("fileName").toString();
        co_return QVariant();
    };
    rightClick(45, "name");
    tap(entry("导出excel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileName.isEmpty(); }, 5000));
    EXPECT_TRUE(QRegularExpression("^grid_[0-9a-f-]{36}\\.xlsx$").match(fileName).hasMatch()) << fileName.toStdString();
    // Pages 1 and 2 are already in the list; emptying it makes the count below that of the refresh
    // alone.
    calls.clear();
    rightClick(44, "name");
    tap(entry("刷新数据"));
    waitLoaded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].page, 1);
    // 50 and not 105: the refreshed page replaces the loaded rows instead of being appended to
    // them.
    EXPECT_EQ(sm()->shownRowCount(), 50);
    EXPECT_EQ(sm()->scrollState().scroll()->verticalOffset(), 0);
    EXPECT_EQ(value(0, FormGridController::rowNumberField).toInt(), 1);
}
