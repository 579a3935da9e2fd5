/*
 * Drives the bottom sheets with clicks and keys: first the sheets that hold one content widget,
 * then the data-list sheet that pages, selects, adds, edits and searches records. A test opens a
 * sheet, keeps its task, acts on widgets found by object name and reads the answer from the task
 * once the sheet has closed. An invalid QVariant or an empty optional means it closed without a
 * choice. The last tests load their records from a test server under a root window of their own,
 * so that requests can be counted and replies held back.
 */
#include "widgets/list/bottom_data_sheet.h"

#include "entity/base/price_level_entity.h"
#include "model/warehouse_model.h"
#include "network/http_fixture.h"

#include "support/eventually.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/sheet_box.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Content with a button that closes its sheet with 42, and a fixed height.
QWidget *answeringContent(int height = 120)
{
    auto *content = new QWidget;
    content->setFixedHeight(height);
    auto *button = new QPushButton(QStringLiteral("选这个"), content);
    button->setObjectName(QStringLiteral("answer"));
    // The content is the connection's context and also what popDialog gets, so the button needs no
    // pointer to the sheet that will hold it.
    QObject::connect(button, &QPushButton::clicked, content, [content] { popDialog(content, 42); });
    return content;
}

// The root must be an ancestor of the widget, as QWidget::mapTo requires.
QRect inRoot(const QWidget *w, const QWidget *root)
{
    return QRect(w->mapTo(root, QPoint(0, 0)), w->size());
}

} // namespace

class BottomSheets : public UiRootFixture
{
};

TEST_F(BottomSheets, BottomWidgetStandsOnTheBottomEdgeAndAnswersWhatItsContentClosesWith)
{
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        DialogEnv::setDesktopMode(desktop);
        // A QCoro task starts running at the call, so the sheet can be looked up before anything
        // waits for the answer.
        auto task = showBottomWidget(answeringContent());
        auto *box = find<SheetBox>("bottomWidgetSheet");
        ASSERT_NE(box, nullptr);
        QApplication::processEvents();
        const QRect r = inRoot(box, root());
        EXPECT_EQ(r.width(), root()->width());
        EXPECT_EQ(r.bottom(), root()->rect().bottom());
        EXPECT_EQ(r.height(), 120);
        EXPECT_EQ(box->color(), currentTheme().general.card);
        if (!desktop)
            shot("bottom_widget");
        QTest::mouseClick(find<QPushButton>("answer"), Qt::LeftButton);
        EXPECT_EQ(finish(task), QVariant(42));

        auto dismissed = showBottomWidget(answeringContent(2000));
        QApplication::processEvents();
        // The second call opened another sheet, so the pointer to the first one has to be
        // replaced.
        box = find<SheetBox>("bottomWidgetSheet");
        ASSERT_NE(box, nullptr);
        // Tall content is held to 85 % of the window.
        EXPECT_EQ(box->height(), int(root()->height() * 0.85));
        tapBarrier();
        EXPECT_FALSE(finish(dismissed).isValid());
    }
}

TEST_F(BottomSheets, ScrollSheetIsATitledPanelOnTheDesktop)
{
    auto *action = new QPushButton(QStringLiteral("保存"));
    action->setObjectName(QStringLiteral("action"));
    BottomScrollSheetArgs args;
    args.title = QStringLiteral("选择仓库");
    args.actions = {action};
    auto task = showBottomScrollSheet(answeringContent(1500), args);
    QApplication::processEvents();
    shot("scroll_sheet_desktop");
    auto *dialog = find<QWidget>("scaffoldDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), 400);
    // The content is 1500 high, but the panel stops at 80 % of the root; the scroll bar's range
    // below shows that the rest is still reachable.
    EXPECT_LE(dialog->height(), int(root()->height() * 0.8));
    EXPECT_EQ(find<QLabel>("scaffoldTitle")->text(), QStringLiteral("选择仓库"));
    EXPECT_TRUE(action->isVisible());
    auto *view = find<MousePanScrollView>("sheetScroll");
    ASSERT_NE(view, nullptr);
    // The content scrolls within the panel, and the wheel moves it by the desktop step.
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
    QTest::mouseClick(find<QWidget>("scaffoldClose"), Qt::LeftButton);
    EXPECT_FALSE(finish(task).isValid());

    BottomScrollSheetArgs fixed;
    fixed.barrierDismissible = false;
    auto held = showBottomScrollSheet(answeringContent(), fixed);
    tapBarrier();
    QApplication::processEvents();
    // Events have run since the tap, so a sheet that had closed would have made the task ready.
    // The click on the answer button then shows that the sheet still works.
    EXPECT_FALSE(held.isReady());
    QTest::mouseClick(find<QPushButton>("answer"), Qt::LeftButton);
    EXPECT_EQ(finish(held), QVariant(42));
}

TEST_F(BottomSheets, ScrollSheetOnThePhoneIsABottomSheetWithAHeaderRow)
{
    DialogEnv::setDesktopMode(false);
    BottomScrollSheetArgs args;
    args.title = QStringLiteral("选择仓库");
    args.padding = QMargins(0, 0, 0, 10);
    args.barrierDismissible = false; // not used on the phone
    auto task = showBottomScrollSheet(answeringContent(1500), args);
    QApplication::processEvents();
    shot("scroll_sheet_phone");
    auto *box = find<SheetBox>("bottomScrollSheet");
    ASSERT_NE(box, nullptr);
    const QRect r = inRoot(box, root());
    EXPECT_EQ(r.width(), root()->width());
    EXPECT_EQ(r.bottom(), root()->rect().bottom());
    // Three quarters of the root's height, rounded down; the remaining content is reached by
    // scrolling.
    EXPECT_EQ(r.height(), int(root()->height() * 0.75));
    EXPECT_EQ(box->color(), currentTheme().general.dialogBackground);
    auto *close = find<ExIconButton>("sheetClose");
    auto *title = find<QLabel>("sheetTitle");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(close->size(), QSize(45, 45));
    EXPECT_EQ(inRoot(close, root()).topLeft(), r.topLeft());
    // Centred between the close button and the 45 px box on the right.
    EXPECT_EQ(inRoot(title, root()).center().x(), r.center().x());
    auto *view = find<MousePanScrollView>("sheetScroll");
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    tapBarrier();
    EXPECT_FALSE(finish(task).isValid());

    auto closed = showBottomScrollSheet(answeringContent(), args);
    QApplication::processEvents();
    QTest::mouseClick(find<ExIconButton>("sheetClose"), Qt::LeftButton);
    EXPECT_FALSE(finish(closed).isValid());

    // Without a title there is no header: the content is the whole sheet.
    auto plain = showBottomScrollSheet(answeringContent());
    QApplication::processEvents();
    EXPECT_EQ(find<ExIconButton>("sheetClose"), nullptr);
    // This call passes no args, so the 10 on top of the content's 120 is the sheet's own default
    // and not the padding set above.
    EXPECT_EQ(find<SheetBox>("bottomScrollSheet")->height(), 120 + 10);
    QTest::mouseClick(find<QPushButton>("answer"), Qt::LeftButton);
    EXPECT_EQ(finish(plain), QVariant(42));
}

// Without a root window every sheet answers as dismissed, drops what it was handed, and the
// ready-made choice reports nothing; typed and JSON records take the same calls.
TEST(BottomSheetsWithoutRoot, AnswerAsDismissed)
{
    // Everything below relies on this. With a root left over from another test a real sheet would
    // open, and nothing here would close it.
    ASSERT_EQ(DialogEnv::root(), nullptr);
    // The QPointer turns null when the widget is deleted, which shows that the call disposed of a
    // widget it could not display.
    QPointer<QWidget> child = new QWidget;
    EXPECT_FALSE(QCoro::waitFor(showBottomWidget(child)).isValid());
    EXPECT_TRUE(child.isNull());
    EXPECT_FALSE(QCoro::waitFor(showBottomScrollSheet(new QWidget)).isValid());

    auto byId = [](const QList<PriceLevelData> &list, const PriceLevelData &r) {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id == r.id)
                return i;
        return -1;
    };
    PriceLevelData level;
    level.id = 3;
    level.name = QStringLiteral("批发价");
    DataListSheetArgs<PriceLevelData> typedArgs;
    typedArgs.dataList = QList<PriceLevelData>{level};
    QPointer<QWidget> empty = new QWidget;
    typedArgs.emptyWidget = empty;
    const auto typed = QCoro::waitFor(showDataListSheet(
        byId, QList<PriceLevelData>{level},
        [](const PriceLevelData &r, int, bool, std::function<void()>) { return new QLabel(r.name); }, SheetStyle{},
        typedArgs));
    EXPECT_FALSE(typed.has_value());
    EXPECT_TRUE(empty.isNull());

    // selectBottomList is called without keeping a task; it reports through its callback, so
    // events are run before the count is read.
    int selected = 0;
    selectBottomList<Json>(
        [](int, int, QString) -> QCoro::Task<std::optional<QList<Json>>> {
            co_return QList<Json>{Json{{"id", 1}}};
        },
        [&](const Json &) { ++selected; }, std::nullopt, QStringLiteral("选择仓库"));
    QApplication::processEvents();
    EXPECT_EQ(selected, 0);
}

// ---- the data-list sheet

namespace {

Json rec(int id)
{
    return Json{{"id", id}, {"name", QStringLiteral("仓库%1").arg(id).toStdString()}};
}

// Both ends are included, so recs(1, 3) gives records 1, 2 and 3.
QList<Json> recs(int from, int to)
{
    QList<Json> out;
    for (int i = from; i <= to; ++i)
        out << rec(i);
    return out;
}

// Only the id counts, so a record that was renamed or built anew still finds its entry. The result
// is -1 when the list has none.
int byId(const QList<Json> &list, const Json &r)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i]["id"] == r["id"])
            return i;
    return -1;
}

// All tiles share this object name, so a label has to be looked up within its own tile.
QWidget *nameLabel(const Json &r, int, bool, std::function<void()>)
{
    auto *label = new QLabel(QString::fromStdString(r.value("name", std::string())));
    label->setObjectName(QStringLiteral("tileName"));
    return label;
}

QList<int> ids(const QList<Json> &list)
{
    QList<int> out;
    for (const Json &r : list)
        out << r["id"].get<int>();
    return out;
}

} // namespace

class DataListSheet : public UiRootFixture
{
protected:
    BottomDataSheet *sheet() const { return find<BottomDataSheet>("bottomDataSheet"); }

    // Style and args are taken by value and moved on from the copies, so a test can open several
    // sheets from the same ones. Running the events here gives records that are at hand their
    // tiles before the caller looks.
    QCoro::Task<std::optional<QList<Json>>> open(SheetStyle style, DataListSheetArgs<Json> args,
                                                 QList<Json> selected = {})
    {
        auto task = showDataListSheet<Json>(byId, std::move(selected), nameLabel, std::move(style), std::move(args));
        QApplication::processEvents();
        return task;
    }

    // A control can exist while hidden, as the header's add button does on a short list, so being
    // found is not enough. A failed assertion ends only this helper, not the test.
    void click(const QString &name) const
    {
        auto *w = find<QWidget>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        ASSERT_TRUE(w->isVisible()) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // The index counts loaded tiles from 0 while the records made by recs() start at 1, so
    // tapTile(3) picks record 4.
    void tapTile(int index) const
    {
        QWidget *tile = sheet()->tileWidget(index);
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() - 8, tile->height() / 2));
    }

    // There is one entry for each loaded tile, so comparing the list checks the number of tiles as
    // well.
    QList<bool> checks() const
    {
        QList<bool> out;
        for (const auto &tile : sheet()->tiles())
            out << tile.checked;
        return out;
    }

    // Presses End in the tile list and waits until the list stands at its end.
    void scrollToEnd() const
    {
        auto *view = find<MousePanScrollView>("sheetList");
        ASSERT_NE(view, nullptr);
        QScrollBar *bar = view->verticalScrollBar();
        // A list that fits its view has no end to scroll to, and the key press would prove nothing
        // about paging.
        ASSERT_GT(bar->maximum(), 0);
        QTest::keyClick(view->scrollArea(), Qt::Key_End);
        // The maximum is read again at each poll, so the target moves along if another page makes
        // the list longer. The events run afterwards let a load begun at the end go on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }));
        QApplication::processEvents();
    }
};

struct PagingCase
{
    const char *name;
    int records;
    bool local;
    // Counts the first page too; it is compared only when a loader supplies the records.
    int pagesAsked;
    // The page number the sheet stands at once paging has ended.
    int nextPage;
};

class DataListSheetPaging : public DataListSheet, public ::testing::WithParamInterface<PagingCase>
{
};

// A full page of 30 is not the last: the end of the list asks page 2, which is empty and ends the
// paging. 29 records are one page and nothing more is asked.
TEST_P(DataListSheetPaging, TheEndOfTheListAsksTheNextPageOnlyAfterAFullOne)
{
    const PagingCase c = GetParam();
    DataListSheetArgs<Json> args;
    QList<int> asked;
    const QList<Json> all = recs(1, c.records);
    if (c.local) {
        args.dataList = all;
    } else {
        // The list of asked pages is captured by reference and must outlive the sheet, while the
        // records are copied into the loader.
        args.dataListBuilder = [&asked, all](int page, int size, QString) -> QCoro::Task<std::optional<QList<Json>>> {
            asked << page;
            // With 30 records page 2 is mid(30, 30), which is empty; with 29 records page 1
            // already comes back short.
            co_return all.mid((page - 1) * size, size);
        };
    }
    auto task = open(SheetStyle{}, args);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->tiles().size(), c.records);
    // Scrolling is done for the short list too, since reaching the end is what could ask for a
    // page too many.
    scrollToEnd();
    EXPECT_TRUE(sheet()->paging().noMore);
    EXPECT_FALSE(sheet()->paging().loading);
    // The number moves on after an empty page as well: 30 records end at 3, after pages 1 and 2,
    // and 29 records at 2.
    EXPECT_EQ(sheet()->paging().pageNum, c.nextPage);
    EXPECT_EQ(sheet()->tiles().size(), c.records);
    auto *footer = find<ListFooter>("sheetFooter");
    // A local list shows no footer text, whereas a loaded one states the total once all pages are
    // in.
    if (c.local) {
        EXPECT_EQ(footer->shownText(), QString());
    } else {
        EXPECT_EQ(asked.size(), c.pagesAsked);
        EXPECT_EQ(footer->shownText(), QStringLiteral("全部共%1条数据").arg(c.records));
    }
    key(Qt::Key_Escape);
    EXPECT_FALSE(finish(task).has_value());
}

INSTANTIATE_TEST_SUITE_P(Pages, DataListSheetPaging,
                         ::testing::Values(PagingCase{"Local30", 30, true, 2, 3}, PagingCase{"Local29", 29, true, 1, 2},
                                           PagingCase{"Loader30", 30, false, 2, 3},
                                           PagingCase{"Loader29", 29, false, 1, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataListSheet, TheHeaderAddButtonShowsFromElevenTiles)
{
    // The two counts on either side of the limit: ten tiles keep the header button hidden, eleven
    // show it. The add tile is there in both cases.
    for (int count : {10, 11}) {
        SCOPED_TRACE(count);
        SheetStyle style;
        style.isAdd = true;
        DataListSheetArgs<Json> args;
        args.dataList = recs(1, count);
        auto task = open(style, args);
        EXPECT_EQ(find<QWidget>("sheetHeaderAdd")->isVisible(), count > 10);
        // The add tile is the grid's last cell.
        EXPECT_EQ(sheet()->cellCount(), count + 1);
        EXPECT_TRUE(find<QWidget>("sheetAddTile")->isVisible());
        click("sheetClose");
        EXPECT_FALSE(finish(task).has_value());
    }
}

struct AnswerCase
{
    const char *name;
    bool desktop;
    QString action; // a control's name, "tile", "outside" or "esc"
    // No value means closed without a choice; an empty list is a real answer, given by the clear
    // button.
    std::optional<QList<int>> answer;
};

class DataListSheetAnswers : public DataListSheet, public ::testing::WithParamInterface<AnswerCase>
{
};

// Single choice: a tile answers its record, "清除" an empty list, and every way of closing without a
// choice answers none.
TEST_P(DataListSheetAnswers, SingleChoiceAnswersExactly)
{
    const AnswerCase c = GetParam();
    DialogEnv::setDesktopMode(c.desktop);
    SheetStyle style;
    style.showClear = true;
    style.title = QStringLiteral("选择仓库");
    DataListSheetArgs<Json> args;
    args.dataList = recs(1, 5);
    auto task = open(style, args, {rec(2)});
    // The selected record 2 is found by its id and ticks the second tile.
    EXPECT_EQ(checks(), (QList<bool>{false, true, false, false, false}));
    // The phone's sheet stands on the bottom edge, the desktop's in the middle.
    const QRect shown(sheet()->box()->mapTo(root(), QPoint()), sheet()->box()->size());
    // Halving both sides forgives a pixel of rounding, so centres at 350 and 351 both count as
    // 175.
    if (c.desktop)
        EXPECT_EQ(shown.center().y() / 2, root()->rect().center().y() / 2);
    else
        EXPECT_EQ(shown.bottom(), root()->rect().bottom());
    EXPECT_EQ(shown.width(), 500);
    if (c.action == "tile") {
        tapTile(3);
    } else if (c.action == "outside") {
        const QRect box(sheet()->box()->mapTo(root(), QPoint()), sheet()->box()->size());
        // The click goes 5 px above the box, so there must be room over it, even for the sheet on
        // the phone.
        ASSERT_GT(box.top(), 10);
        // The point is worked out in root coordinates but handed to the route, so the two must
        // share their origin.
        QTest::mouseClick(topRoute(), Qt::LeftButton, {}, QPoint(box.center().x(), box.top() - 5));
    } else if (c.action == "esc") {
        key(Qt::Key_Escape);
    } else {
        click(c.action);
    }
    const auto answer = finish(task);
    // Once both agree on having a value, a set answer means that the expected list can be read
    // too.
    ASSERT_EQ(answer.has_value(), c.answer.has_value());
    if (answer)
        EXPECT_EQ(ids(*answer), *c.answer);
}

INSTANTIATE_TEST_SUITE_P(Answers, DataListSheetAnswers,
                         ::testing::Values(AnswerCase{"Tile", true, "tile", QList<int>{4}},
                                           AnswerCase{"Clear", true, "sheetClear", QList<int>{}},
                                           AnswerCase{"ClearOnPhone", false, "sheetClear", QList<int>{}},
                                           AnswerCase{"CloseButton", true, "sheetClose", std::nullopt},
                                           AnswerCase{"TapOutside", true, "outside", std::nullopt},
                                           AnswerCase{"TapAboveOnPhone", false, "outside", std::nullopt},
                                           AnswerCase{"Esc", true, "esc", std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataListSheet, SelectAllFirstClearsAnInitialSelectionAndConfirmWalksTheTiles)
{
    SheetStyle style;
    style.multiSelect = true;
    style.crossCount = 2;
    style.title = QStringLiteral("选择属性");
    DataListSheetArgs<Json> args;
    args.dataList = recs(1, 6);
    // Record 40 is selected but on no loaded page: confirming drops it.
    auto task = open(style, args, {rec(2), rec(5), rec(40)});
    shot("data_sheet_multi");
    EXPECT_EQ(checks(), (QList<bool>{false, true, false, false, true, false}));
    // Something is selected, so this press clears, and the next one ticks everything.
    click("sheetSelectAll");
    EXPECT_EQ(checks(), QList<bool>(6, false));
    click("sheetSelectAll");
    EXPECT_EQ(checks(), QList<bool>(6, true));
    // The third press clears again, so the taps below start with no tile ticked.
    click("sheetSelectAll");
    // Taps toggle tiles; the selection changes only at confirm, in tile order.
    tapTile(5);
    tapTile(1);
    tapTile(3);
    tapTile(3);
    tapTile(0);
    // Tile 3 was tapped twice and is off again, which leaves tiles 0, 1 and 5.
    EXPECT_EQ(checks(), (QList<bool>{true, true, false, false, false, true}));
    click("sheetConfirm");
    const auto answer = finish(task);
    ASSERT_TRUE(answer.has_value());
    // The taps came in the order 6, 2, 1; the answer follows the tiles instead.
    EXPECT_EQ(ids(*answer), (QList<int>{1, 2, 6}));

    // With an empty selection the first press checks every tile.
    auto empty = open(style, args);
    click("sheetSelectAll");
    EXPECT_EQ(checks(), QList<bool>(6, true));
    click("sheetConfirm");
    EXPECT_EQ(ids(*finish(empty)), (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(DataListSheet, ALocalListIsChosenWholeAlsoOnPagesNotLoaded)
{
    SheetStyle style;
    style.multiSelect = true;
    DataListSheetArgs<Json> args;
    args.dataList = recs(1, 40); // two pages: 31 to 40 are never loaded here
    // Record 35 is in the local list but has no tile yet, unlike record 40 in the test before,
    // which was in no list at all.
    auto kept = open(style, args, {rec(35), rec(2)});
    EXPECT_EQ(checks().size(), 30);
    tapTile(0);
    click("sheetConfirm");
    // Ticked tiles come first, then the selected record from the page that was not loaded.
    EXPECT_EQ(ids(*finish(kept)), (QList<int>{1, 2, 35}));

    auto all = open(style, args);
    // Only 30 tiles can show a tick, but the answer must hold all 40 records.
    click("sheetSelectAll");
    click("sheetConfirm");
    QList<int> every;
    for (int i = 1; i <= 40; ++i)
        every << i;
    EXPECT_EQ(ids(*finish(all)), every);

    // With a selection present the first press clears it, and that includes record 35, which no
    // tile shows. Confirming then answers an empty list rather than no value.
    auto none = open(style, args, {rec(35), rec(2)});
    click("sheetSelectAll");
    click("sheetConfirm");
    EXPECT_EQ(ids(*finish(none)), QList<int>{});
}

TEST_F(DataListSheet, AddKeepsTheLocalListAndChoosesTheNewRecord)
{
    // Counts up only when a record is really made: the first add gives 100, the one given up uses
    // no number, and the single choice later gets 101.
    int nextId = 100;
    int asked = 0;
    bool giveUp = false;
    DataListSheetArgs<Json> args;
    args.dataList = recs(1, 3);
    // The lambda holds references to the three locals, so changing giveUp between two presses
    // changes what the next add answers.
    args.onAddPressed = [&]() -> QCoro::Task<QList<Json>> {
        ++asked;
        if (giveUp)
            co_return QList<Json>{};
        co_return QList<Json>{rec(nextId++)};
    };
    SheetStyle style;
    style.isAdd = true;
    style.multiSelect = true;
    auto multi = open(style, args, {rec(1)});
    click("sheetAddTile");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet()->tiles().size() == 4; }));
    // The earlier records stay and the new one comes checked, beside the earlier selection.
    EXPECT_EQ(ids(sheet_detail::restore<Json>(sheet()->localList())), (QList<int>{1, 2, 3, 100}));
    EXPECT_EQ(checks(), (QList<bool>{true, false, false, true}));
    // An empty list from the callback stands for a user who gave up: tiles and ticks must stay as
    // they were.
    giveUp = true;
    click("sheetAddTile");
    // Waits for the callback to be entered a second time, since the tile count alone would look
    // the same before and after the press.
    EXPECT_EVENTUALLY_EQ(asked, 2);
    EXPECT_EQ(sheet()->tiles().size(), 4);
    click("sheetConfirm");
    EXPECT_EQ(ids(*finish(multi)), (QList<int>{1, 100}));

    // Single choice: the new record is the answer at once.
    giveUp = false;
    style.multiSelect = false;
    style.addAtBottom = true;
    auto single = open(style, args);
    // Three cells and not four: the add control now sits in the strip below the grid. Record 100
    // from the sheet before is not here either, so that add left args unchanged.
    EXPECT_EQ(sheet()->cellCount(), 3);
    auto *strip = find<QWidget>("sheetAddStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->height(), 60);
    EXPECT_EQ(strip->geometry().bottom(), sheet()->box()->rect().bottom());
    shot("data_sheet_add_strip");
    click("sheetAddTile");
    const auto answer = finish(single);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(ids(*answer), (QList<int>{101}));
}

// The reload after an add shows the tiles ticked before it still ticked.
TEST_F(DataListSheet, TicksSurviveTheReloadAfterAnAdd)
{
    // Loader and add callback share this list by reference, so the reload after an add finds the
    // new record on page 1.
    QList<Json> all = recs(1, 3);
    DataListSheetArgs<Json> args;
    args.dataListBuilder = [&all](int page, int size, QString) -> QCoro::Task<std::optional<QList<Json>>> {
        co_return all.mid((page - 1) * size, size);
    };
    args.onAddPressed = [&all]() -> QCoro::Task<QList<Json>> {
        all << rec(100);
        co_return QList<Json>{rec(100)};
    };
    SheetStyle style;
    style.isAdd = true;
    style.multiSelect = true;
    auto task = open(style, args, {rec(3)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet()->tiles().size() == 3; }));
    // One tap ticks record 1 and the other unticks record 3, so the ticks now differ from the
    // selection the sheet was opened with.
    tapTile(0);
    tapTile(2);
    EXPECT_EQ(checks(), (QList<bool>{true, false, false}));
    click("sheetAddTile");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet()->tiles().size() == 4; }));
    // Record 3 must not come back from the opening selection; record 1 keeps its tick and the new
    // record arrives with one.
    EXPECT_EQ(checks(), (QList<bool>{true, false, false, true}));
    click("sheetConfirm");
    EXPECT_EQ(ids(*finish(task)), (QList<int>{1, 100}));
}

TEST_F(DataListSheet, AnEmptyListShowsItsEmptyWidgetAndKeepsTheAddTileInReach)
{
    auto *empty = new QLabel(QStringLiteral("暂无数据"));
    DataListSheetArgs<Json> args;
    args.dataList = QList<Json>{};
    args.emptyWidget = empty;
    args.onAddPressed = []() -> QCoro::Task<QList<Json>> { co_return QList<Json>{rec(7)}; };
    SheetStyle style;
    auto plain = open(style, args);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(find<QWidget>("sheetList")->isVisible());
    click("sheetClose");
    EXPECT_FALSE(finish(plain).has_value());

    // The first sheet took over the first label, so the second sheet needs one of its own.
    empty = new QLabel(QStringLiteral("暂无数据"));
    args.emptyWidget = empty;
    style.isAdd = true;
    auto adding = open(style, args);
    EXPECT_TRUE(empty->isVisible());
    click("sheetAddTile");
    // Multiple choice is not switched on, so the added record is the answer without a confirm.
    EXPECT_EQ(ids(*finish(adding)), QList<int>{7});
}

TEST_F(DataListSheet, EditPutsTheEditedRecordInItsTile)
{
    DataListSheetArgs<Json> args;
    args.dataList = recs(1, 2);
    // The record arrives as a copy. Returning it changed replaces the one in the tile, and
    // returning no value leaves the tile alone.
    args.onEditPressed = [](Json r) -> QCoro::Task<std::optional<Json>> {
        if (r["id"] == 1)
            co_return std::nullopt; // the user gave up
        r["name"] = "改名仓库";
        co_return r;
    };
    SheetStyle style;
    style.isEdit = true;
    auto task = open(style, args);
    // The tile is looked up at each use, so nothing here depends on a tile widget outliving an
    // edit.
    auto editOf = [&](int i) { return sheet()->tileWidget(i)->findChild<QWidget *>("sheetTileEdit"); };
    QTest::mouseClick(editOf(1), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(sheet()->tileWidget(1)->findChild<QLabel *>("tileName")->text(), QStringLiteral("改名仓库"));
    QTest::mouseClick(editOf(0), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(sheet()->tileWidget(0)->findChild<QLabel *>("tileName")->text(), QStringLiteral("仓库1"));
    // The edit button does not choose; a tap on the tile does.
    EXPECT_FALSE(task.isReady());
    tapTile(1);
    // The answer carries the new name, so the edit reached the record itself and not just its
    // label.
    EXPECT_EQ(QString::fromStdString((*finish(task))[0]["name"].get<std::string>()), QStringLiteral("改名仓库"));
}

// ---- over the stand-in server

namespace {

Json whse(int id, const QString &name)
{
    return Json{{"id", id}, {"name", name.toStdString()}, {"status", 1}};
}

// Adapts the model's list call to the page, size and search text a sheet asks with. An empty text
// is passed on as well; the requests checked below then carry no q.
SheetPageLoader<WhseData> warehouses()
{
    return [](int page, int size, QString q) {
        WarehouseModel::ListArgs args;
        args.page = page;
        args.pageSize = size;
        args.q = q;
        return WarehouseModel::tryLoadList(args);
    };
}

} // namespace

// Brings its own root window because it builds on the HTTP fixture and not on UiRootFixture.
class SheetOverServer : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        m_root = std::make_unique<QWidget>();
        m_root->resize(1000, 700);
        m_root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_root.get()));
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
    }

    void TearDown() override
    {
        // A test that stopped halfway may leave sheets open. They are closed, and their events
        // run, while the root still exists.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        // Cleared before the window is destroyed, so that DialogEnv is never left with a dangling
        // root.
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        HttpFixture::TearDown();
    }

    BottomDataSheet *sheet() const { return m_root->findChild<BottomDataSheet *>("bottomDataSheet"); }

    void click(const QString &name) const
    {
        auto *w = m_root->findChild<QWidget *>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // Writes each request as its parameter names, its page and its decoded search text, for
    // example "page,page_size,q:1:zhu".
    QStringList sentQueries() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo(QStringLiteral("base/warehouse/list")))
            out << queryKeys(r).join(',') + QLatin1Char(':') + r.query.queryItemValue("page") + QLatin1Char(':') +
                       r.query.queryItemValue("q", QUrl::FullyDecoded);
        return out;
    }

    std::unique_ptr<QWidget> m_root;
};

TEST_F(SheetOverServer, SelectBottomListHandsOnTheChosenWarehouseOnce)
{
    server.onJson("GET", "base/warehouse/list", ok(Json::array({whse(1, "主仓"), whse(2, "副仓"), whse(3, "门店仓")})));
    QList<qint64> chosen;
    WhseData current;
    current.id = 2;
    current.name = QStringLiteral("副仓");
    // There is no task to wait for, so the test sees the choice only through this callback.
    selectBottomList<WhseData>(
        warehouses(), [&](const WhseData &w) { chosen << w.id.value_or(-1); }, current, QStringLiteral("选择仓库"));
    // The sheet may not exist at the first polls, so it is checked before its tiles are counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() && sheet()->tiles().size() == 3; }));
    EXPECT_EQ(sentQueries(), QStringList{"page,page_size:1:"});
    // The current warehouse has id 2 and is the second record the server returns.
    EXPECT_TRUE(sheet()->tiles()[1].checked);
    EXPECT_EQ(sheet()->tileWidget(0)->findChild<QLabel *>("sheetName")->text(), QStringLiteral("主仓"));
    EXPECT_EQ(m_root->findChild<QLabel *>("sheetTitle")->text(), QStringLiteral("选择仓库"));
    // The picture is taken only when a directory is set in the environment; no check depends on
    // it.
    if (!qgetenv("ERP_SHOT_DIR").isEmpty()) {
        QApplication::processEvents();
        m_root->grab().save(QString::fromUtf8(qgetenv("ERP_SHOT_DIR")) + "/select_bottom_list.png");
    }
    QWidget *first = sheet()->tileWidget(0);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 8, first->height() / 2));
    EXPECT_EVENTUALLY_EQ(chosen, QList<qint64>{1});

    // Closed without a choice: nothing is handed on.
    selectBottomList<WhseData>(
        warehouses(), [&](const WhseData &w) { chosen << w.id.value_or(-1); }, std::nullopt,
        QStringLiteral("选择仓库"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() && sheet()->tiles().size() == 3; }));
    click("sheetClose");
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    // That nothing happens cannot be waited for, so two rounds of events give a late callback the
    // chance to show itself before the list is compared.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(chosen, QList<qint64>{1});
}

// A search asked for while a page is on its way waits for it; that answer is never shown, and
// page 1 is asked again with the search text.
TEST_F(SheetOverServer, SearchDuringALoadOvertakesItsAnswer)
{
    server.on("GET", "base/warehouse/list", [](const StandinServer::Request &r) {
        const QString q = r.query.queryItemValue("q", QUrl::FullyDecoded);
        auto reply = StandinServer::Reply::json(
            ok(q.isEmpty() ? Json::array({whse(1, "主仓"), whse(2, "副仓")}) : Json::array({whse(1, "主仓")})));
        // Only the request without a search text is held back, so the first load stays open until
        // releaseHeld() while the search is answered at once.
        reply.held = q.isEmpty();
        return reply;
    });
    DataListSheetArgs<WhseData> args;
    args.dataListBuilder = warehouses();
    WhseData byDefault;
    byDefault.id = 0;
    byDefault.name = QStringLiteral("默认");
    args.defaultData = byDefault;
    auto byId = [](const QList<WhseData> &list, const WhseData &w) {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id == w.id)
                return i;
        return -1;
    };
    auto name = [](const WhseData &w, int, bool, std::function<void()>) { return sheet_detail::nameTile(w.name); };
    auto task = showDataListSheet<WhseData>(byId, {}, name, SheetStyle{}, args);
    // A held reply proves that the first request has arrived and that its load is still under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }));
    click("sheetSearch");
    auto *field = m_root->findChild<QWidget *>("inputField");
    ASSERT_NE(field, nullptr);
    // The keys go to whatever has the focus, so this also relies on the search button having put
    // it in the field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zhu"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // The search is remembered but not sent while the first page is outstanding.
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/warehouse/list")).size(), 1);
    // Letting the old reply through ends the first load, and that is what sets off the request
    // with the search text.
    server.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(QStringLiteral("base/warehouse/list")).size() == 2; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet()->paging().loading; }));
    EXPECT_EQ(sentQueries(), (QStringList{"page,page_size:1:", "page,page_size,q:1:zhu"}));
    // The default record leads again after the reload, followed by the search's page only.
    ASSERT_EQ(sheet()->tiles().size(), 2);
    // Had the old answer been shown, the second warehouse would have made a third tile. Tiles keep
    // their record in a std::any, so the cast must name the exact record type.
    EXPECT_EQ(std::any_cast<WhseData>(sheet()->tiles()[0].data).name, QStringLiteral("默认"));
    EXPECT_EQ(std::any_cast<WhseData>(sheet()->tiles()[1].data).id, 1);
    click("sheetClose");
    // A QCoro task cannot be copied, so it is moved into the wait.
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).has_value());
}

// A page that fails stops the loading: later searches ask nothing, and the sheet still closes.
TEST_F(SheetOverServer, AFailedPageStopsAllLoading)
{
    server.onJson("GET", "base/warehouse/list", Json{{"retCode", -1}, {"msg", "服务器维护中"}});
    DataListSheetArgs<WhseData> args;
    args.dataListBuilder = warehouses();
    // The lookup always answers -1, so no record ever counts as selected.
    auto task = showDataListSheet<WhseData>(
        [](const QList<WhseData> &, const WhseData &) { return -1; }, {},
        [](const WhseData &w, int, bool, std::function<void()>) { return sheet_detail::nameTile(w.name); },
        SheetStyle{}, args);
    // The failure is reported once, as a toast with the server's message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 1; }));
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("toast:服务器维护中")));
    // The loading flag stays set after the failure, and this is what holds back all further
    // requests.
    EXPECT_TRUE(sheet()->paging().loading);
    click("sheetSearch");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zhu"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // Unlike a search typed during a running load, this one is not remembered for later, and the
    // request count stays at one.
    EXPECT_FALSE(sheet()->paging().resetWanted());
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/warehouse/list")).size(), 1);
    // Closing must work even though the sheet still counts as loading.
    click("sheetClose");
    EXPECT_FALSE(QCoro::waitFor(std::move(task)).has_value());
}
