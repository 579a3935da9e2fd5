/*
 * Opens the selection dialogs and the drawer as coroutines, works them with simulated clicks, keys
 * and drags, and then awaits the answer through finish. Most results are optionals, so the cases
 * keep apart a dialog that was given up, which answers none, and one confirmed with nothing
 * chosen, which answers an empty list. The dialogs read their choices from static lists of Firm;
 * the fixtures that replace these save them in SetUp and restore them in TearDown. The drawer
 * cases run on the route navigator instead of the shared root fixture and carry their answer in a
 * QVariant.
 */
#include "widgets/dialog/select_dialogs.h"

#include "model/firm.h"
#include "support/picture_colours.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

BillConfigData billType(qint64 id, const QString &name, const QString &className)
{
    BillConfigData c;
    c.typeId = id;
    c.typeName = name;
    c.className = className;
    return c;
}

// ---- bill type chips

class SelectBillTypes : public UiRootFixture
{
protected:
    // The list is static and shared by the whole test program, so it is saved before being
    // replaced. Every key equals the typeId of its entry. Type 0 is in the list to show that it
    // gets no chip.
    void SetUp() override
    {
        UiRootFixture::SetUp();
        m_saved = Firm::billConfigList;
        Firm::billConfigList = {{0, billType(0, QStringLiteral("期初"), QStringLiteral("其他"))},
                                {1, billType(1, QStringLiteral("采购单"), QStringLiteral("采购"))},
                                {2, billType(2, QStringLiteral("采购退货单"), QStringLiteral("采购"))},
                                {4, billType(4, QStringLiteral("销售单"), QStringLiteral("销售"))},
                                {5, billType(5, QStringLiteral("销售退货单"), QStringLiteral("销售"))}};
    }
    void TearDown() override
    {
        // The widgets go first and the list is restored afterwards, so no dialog that is still
        // open sees its types change.
        UiRootFixture::TearDown();
        Firm::billConfigList = m_saved;
    }

    ExButton *chip(qint64 typeId) const { return find<ExButton>(QStringLiteral("billTypeChip%1").arg(typeId)); }
    // A failed assertion here leaves this helper but not the test that called it, so later steps
    // still run after a missing chip.
    void tapChip(qint64 typeId) const
    {
        ExButton *c = chip(typeId);
        ASSERT_NE(c, nullptr) << typeId;
        QTest::mouseClick(c, Qt::LeftButton);
        QApplication::processEvents();
    }
    void press(bool save) const
    {
        auto *buttons = find<SaveAndCancel>("billTypeButtons");
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(save ? buttons->saveButton() : buttons->cancelButton(), Qt::LeftButton);
    }

private:
    BillConfigMap m_saved;
};

TEST_F(SelectBillTypes, KeptTypesComeFirstThenTheTappedOnesInTapOrder)
{
    const QList<qint64> callers{5, 2, 4};
    auto task = showSelectBillTypeDialog(callers);
    QApplication::processEvents();
    shot("select_bill_type");
    EXPECT_EQ(find<QWidget>("customDialog")->width(), 520);
    EXPECT_EQ(chip(0), nullptr);
    ASSERT_TRUE(chip(1) && chip(2) && chip(4) && chip(5));
    EXPECT_EQ(chip(1)->text(), QStringLiteral("采购单"));
    EXPECT_EQ(chip(1)->width(), 90);
    // Starting from 5, 2, 4, the first tap on 2 removes it and leaves 5, 4. Tapping 1 and then 2
    // again appends them, giving 5, 4, 1, 2, and the tap on 4 takes it out. The answer is 5, 1, 2:
    // a type chosen anew goes to the end and does not get its old place back.
    tapChip(2);
    tapChip(1);
    tapChip(2);
    EXPECT_TRUE(chip(2)->property("chosen").toBool());
    EXPECT_TRUE(chip(1)->property("chosen").toBool());
    tapChip(4);
    EXPECT_FALSE(chip(4)->property("chosen").toBool());
    press(true);
    const auto answer = finish(task);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (QList<qint64>{5, 1, 2}));
    // The dialog works on its own copy; the caller's list still has the types and the order it was
    // opened with.
    EXPECT_EQ(callers, (QList<qint64>{5, 2, 4}));
}

TEST_F(SelectBillTypes, NothingChosenAndSaveIsAnEmptyListWhileGivingUpIsNone)
{
    auto saved = showSelectBillTypeDialog({});
    press(true);
    const auto empty = finish(saved);
    // has_value is checked apart from the content, because an empty list is a real answer here and
    // must not be taken for giving up.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());

    // The dialog opens with type 1 chosen, so an answer of none shows that the choice it began
    // with is not handed back either.
    auto cancelled = showSelectBillTypeDialog({1});
    press(false);
    EXPECT_EQ(finish(cancelled), std::nullopt);

    auto dismissed = showSelectBillTypeDialog({1});
    tapBarrier();
    EXPECT_EQ(finish(dismissed), std::nullopt);
}

// ---- bill types by class

class BillTypeSheet : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        m_saved = Firm::billConfigList;
        // Types 0 and 20 are not ones a bill is made of: type 20 stands beside an offered type
        // of its class, while the class of type 0 offers none and shows no group at all.
        Firm::billConfigList = {{0, billType(0, QStringLiteral("期初余额"), QStringLiteral("期初"))},
                                {1, billType(1, QStringLiteral("采购单"), QStringLiteral("采购"))},
                                {2, billType(2, QStringLiteral("采购退货单"), QStringLiteral("采购"))},
                                {4, billType(4, QStringLiteral("销售单"), QStringLiteral("销售"))},
                                {5, billType(5, QStringLiteral("销售退货单"), QStringLiteral("销售"))},
                                {8, billType(8, QStringLiteral("调拨单"), QStringLiteral("库存"))},
                                {20, billType(20, QStringLiteral("拆装单"), QStringLiteral("库存"))}};
    }
    void TearDown() override
    {
        UiRootFixture::TearDown();
        Firm::billConfigList = m_saved;
    }

    QList<QWidget *> headers() const
    {
        // findChildren follows the object tree and not the screen, so the headers are sorted by
        // their height. The positions are mapped to the root because y values are comparable only
        // within one coordinate system.
        QList<QWidget *> found = root()->findChildren<QWidget *>(QStringLiteral("billClassHeader"));
        std::sort(found.begin(), found.end(), [this](QWidget *a, QWidget *b) {
            return a->mapTo(root(), QPoint()).y() < b->mapTo(root(), QPoint()).y();
        });
        return found;
    }
    QWidget *header(const QString &className) const
    {
        // The match is on the className property that the header carries. Null comes back when no
        // header has that class, and the caller has to check it.
        for (QWidget *h : headers())
            if (h->property("className").toString() == className)
                return h;
        return nullptr;
    }

private:
    BillConfigMap m_saved;
};

using TypeAnswer = std::optional<QList<std::optional<qint64>>>;

TEST_F(BillTypeSheet, ATypeOrAClassHeaderAnswersItsTypeIds)
{
    DialogEnv::setDesktopMode(false);
    struct Case
    {
        const char *tap; // a type id or a class name
        // The list holds optionals: an entry without a value, as for the header of all types,
        // means no limit to a type. That differs from the outer optional of TypeAnswer, which is
        // empty when the sheet was dismissed.
        QList<std::optional<qint64>> answer;
    };
    const QList<Case> cases{{"4", {4}},
                            {"采购", {1, 2}},
                            {"全部类型", {std::nullopt}},
                            // A whole class counts every type of it, offered or not.
                            {"库存", {8, 20}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tap);
        auto task = showBillTypeDialog();
        QApplication::processEvents();
        // One picture is enough, so it is taken in the first case only, before the tap closes the
        // sheet.
        if (QString(c.tap) == QStringLiteral("4"))
            shot("bill_type_sheet");
        QStringList order;
        for (QWidget *h : headers())
            order << h->property("className").toString();
        // Four headers stand for five classes in the list plus the one for all types, less two:
        // the class of type 0 has no group, and the two stock types share one. The order follows
        // the type ids.
        EXPECT_EQ(order, (QStringList{"全部类型", "采购", "销售", "库存"}));
        // Type 20 has no button of its own, although the header of its class answers it along with
        // 8.
        EXPECT_EQ(find<QWidget>("billTypeButton20"), nullptr);
        bool isType = false;
        // The conversion decides what is tapped: for 4 it succeeds and the type's button is looked
        // up, while for a class name it fails, isType becomes false and the header is used.
        const qint64 typeId = QString(c.tap).toLongLong(&isType);
        QWidget *target =
            isType ? find<QWidget>(QStringLiteral("billTypeButton%1").arg(typeId)) : header(QString::fromUtf8(c.tap));
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
        const TypeAnswer answer = finish(task);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.answer);
    }

    auto dismissed = showBillTypeDialog();
    tapBarrier();
    EXPECT_EQ(finish(dismissed), std::nullopt);
}

TEST_F(BillTypeSheet, WithoutClassChoiceOnlyTypesAnswerAndNoAllHeaderShows)
{
    auto task = showBillTypeDialog({.selectClass = false});
    QApplication::processEvents();
    // Without class choice the class names are plain labels under another object name, so there is
    // no header left to tap.
    EXPECT_TRUE(headers().isEmpty());
    QStringList names;
    for (QLabel *l : root()->findChildren<QLabel *>(QStringLiteral("billClassName")))
        names << l->text();
    // Sorting makes the check independent of the tree order. QString compares by code unit, so 库
    // (U+5E93) comes before 采 (U+91C7) and 销 (U+9500), which is the order expected below.
    names.sort();
    EXPECT_EQ(names, (QStringList{"库存", "采购", "销售"})) << "no heading for the opening balances";
    for (QLabel *l : root()->findChildren<QLabel *>())
        EXPECT_NE(l->text(), QStringLiteral("全部类型"));
    QTest::mouseClick(find<QWidget>("billTypeButton5"), Qt::LeftButton);
    const TypeAnswer answer = finish(task);
    ASSERT_TRUE(answer);
    // A single type still arrives as a list, here with one entry.
    EXPECT_EQ(*answer, (QList<std::optional<qint64>>{5}));
}

// ---- home blocks

BlockData homeBlock(qint64 id, const QString &title, qint64 index, std::optional<qint64> sortId = std::nullopt)
{
    // index sets the row's place in the dialog, whatever the order in the firm's list. sortId
    // tells whether the row is ticked: a value means ticked, nullopt means not.
    BlockData b;
    b.id = id;
    b.title = title;
    b.index = index;
    b.sortId = sortId;
    return b;
}

class TopBlocks : public UiRootFixture
{
protected:
    // The list is only saved here; each case fills in its own blocks before it opens the dialog.
    void SetUp() override
    {
        UiRootFixture::SetUp();
        m_saved = Firm::blockList;
    }
    void TearDown() override
    {
        UiRootFixture::TearDown();
        Firm::blockList = m_saved;
    }

    // The rows top to bottom.
    QList<QWidget *> rows() const
    {
        // Sorted by height on the screen, since a drag changes where a row stands while the object
        // tree need not follow.
        QList<QWidget *> found = root()->findChildren<QWidget *>(QStringLiteral("blockRow"));
        std::sort(found.begin(), found.end(), [this](QWidget *a, QWidget *b) {
            return a->mapTo(root(), QPoint()).y() < b->mapTo(root(), QPoint()).y();
        });
        return found;
    }
    QStringList titles() const
    {
        QStringList t;
        // The title is read from the first label found in the row, so a label placed ahead of it
        // in the row would change what is read here.
        for (QWidget *row : rows())
            t << row->findChild<QLabel *>()->text();
        return t;
    }
    void tapRow(int position) const
    {
        // The position counts the rows as they stand now, from 0. Beyond the last row value()
        // gives null, and the assertion stops the tap.
        QWidget *row = rows().value(position);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    }
    // Drags the handle of the row at `from` and drops it at the height `dropY` of the list.
    void drag(int from, int dropY) const
    {
        // The row is used before anything is checked, so from has to be the position of a row that
        // is shown.
        QWidget *handle = rows().value(from)->findChild<QWidget *>(QStringLiteral("blockHandle"));
        ASSERT_NE(handle, nullptr);
        QWidget *list = find<QWidget>("blockList");
        const QPoint start = handle->rect().center();
        // Mouse events take positions in the handle's own coordinates, while dropY is given in
        // those of the list. Mapping the start to the list, replacing its y and mapping back keeps
        // x unchanged, so the drag runs straight up or down.
        const QPoint end = handle->mapFrom(list, QPoint(handle->mapTo(list, start).x(), dropY));
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step) {
            // Four moves divide the way evenly: over 80 pixels they stand 20, 40, 60 and 80 from
            // the start, so the last one is at the drop point. The events are built by hand to
            // state that the left button is held, without which a move is no drag.
            const QPointF at = start + (end - start) * (step / 4.0);
            QMouseEvent move(QEvent::MouseMove, at, handle->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
        QApplication::processEvents();
    }
    // The height in the list of the boundary between the rows at `above` and `above` + 1.
    int gapBelow(int above) const
    {
        // The row's own height as y is its lower edge, which is also the boundary to the next row.
        // The row has to exist, since it is not checked.
        QWidget *row = rows().value(above);
        return row->mapTo(find<QWidget>("blockList"), QPoint(0, row->height())).y();
    }
    void confirm() const { QTest::mouseClick(find<QWidget>("blockConfirm"), Qt::LeftButton); }

private:
    QList<BlockData> m_saved;
};

TEST_F(TopBlocks, TickingTheFirstAndThirdOfFourGivesThemSortIdsZeroAndTwo)
{
    Firm::blockList = {homeBlock(11, "销售", 2), homeBlock(12, "采购", 0), homeBlock(13, "库存", 3),
                       homeBlock(14, "资金", 1)};
    auto task = showTopBlockDialog();
    QApplication::processEvents();
    EXPECT_EQ(find<QLabel>("scaffoldTitle")->text(), QStringLiteral("组件选择"));
    EXPECT_EQ(titles(), (QStringList{"采购", "资金", "销售", "库存"}));
    // By index the rows are 12, 14, 11, 13. Rows 0 and 2 get ticked, while row 1 is ticked and
    // unticked again. The sort ids are the places in the whole list, so block 11 gets 2 and not 1,
    // although it is the second of the ticked ones.
    tapRow(0);
    tapRow(2);
    tapRow(1);
    tapRow(1);
    shot("top_blocks");
    EXPECT_TRUE(rows()[0]->property("shown").toBool());
    EXPECT_FALSE(rows()[1]->property("shown").toBool());
    confirm();
    const auto answer = finish(task);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 2);
    EXPECT_EQ((*answer)[0].id, 12);
    EXPECT_EQ((*answer)[0].sortId, 0);
    EXPECT_EQ((*answer)[1].id, 11);
    EXPECT_EQ((*answer)[1].sortId, 2);
    // The records are the firm's own.
    EXPECT_EQ(Firm::blockList[1].sortId, 0);
    EXPECT_EQ(Firm::blockList[0].sortId, 2);
}

TEST_F(TopBlocks, ADragMovesTheRowIntoTheGapItIsDroppedIn)
{
    struct Case
    {
        const char *name;
        int from;
        int gap; // the gap dropped in: 0 above the first row, n below row n - 1
        QStringList order;
    };
    // Gaps are counted with the dragged row still in place. Dropping A from row 0 into gap 3 lands
    // it below C: once A is out, B and C move up and A takes row 2, giving B, C, A, D. The gaps on
    // both sides of a row, 2 and 3 for row 2, therefore leave the order alone.
    const QList<Case> cases{
        {"down past two rows", 0, 3, {"B", "C", "A", "D"}}, {"to the end", 1, 4, {"A", "C", "D", "B"}},
        {"up to the top", 3, 0, {"D", "A", "B", "C"}},      {"onto its own place", 2, 2, {"A", "B", "C", "D"}},
        {"just below itself", 2, 3, {"A", "B", "C", "D"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All four start ticked with ids 5 to 8, values that no place in the list has. The ids 0
        // to 3 checked in the answer must therefore come from the new order.
        Firm::blockList = {homeBlock(1, "A", 0, 5), homeBlock(2, "B", 1, 6), homeBlock(3, "C", 2, 7),
                           homeBlock(4, "D", 3, 8)};
        auto task = showTopBlockDialog();
        QApplication::processEvents();
        // The drop is kept 2 pixels off the boundary. With rows 40 high, gap 3 means 120 + 2 =
        // 122, while gap 4 means 160 - 2 = 158, since a drop further down would leave the list.
        // Gap 0 has no row above it and takes 2 from the top.
        const int dropY = c.gap == 0 ? 2 : gapBelow(c.gap - 1) - (c.gap == 4 ? 2 : -2);
        drag(c.from, dropY);
        // The order is read before confirming, so the move must already show in the rows.
        EXPECT_EQ(titles(), c.order);
        // A press on the handle never ticks its row.
        for (QWidget *row : rows())
            EXPECT_TRUE(row->property("shown").toBool());
        confirm();
        const auto answer = finish(task);
        ASSERT_TRUE(answer);
        QStringList answered;
        for (qsizetype i = 0; i < answer->size(); ++i) {
            answered << (*answer)[i].title.value_or(QString());
            EXPECT_EQ((*answer)[i].sortId, i);
        }
        EXPECT_EQ(answered, c.order);
    }
}

TEST_F(TopBlocks, TicksStayOnTheFirmsRecordsWhenClosedWithoutConfirming)
{
    Firm::blockList = {homeBlock(1, "A", 0, 0), homeBlock(2, "B", 1)};
    auto task = showTopBlockDialog();
    QApplication::processEvents();
    // This tap removes the tick that A came with, and the next one ticks B.
    tapRow(0);
    tapRow(1);
    tapBarrier();
    EXPECT_EQ(finish(task), std::nullopt);
    EXPECT_EQ(Firm::blockList[0].sortId, std::nullopt);
    // B stands in row 1 but holds 0 here. The place as sort id, as in the cases above, is given on
    // confirming, which did not happen.
    EXPECT_EQ(Firm::blockList[1].sortId, 0);

    auto none = showTopBlockDialog();
    QApplication::processEvents();
    // B opens ticked because the record kept the tick from before; this tap takes it away, so
    // nothing is left to answer.
    tapRow(1);
    confirm();
    const auto empty = finish(none);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

// ---- pack size input

enum class Confirm
{
    // The two ways differ for an empty name when no rate is asked for: the button answers 1 in its
    // place, Enter leaves it empty.
    Button,
    Enter,
};

struct SpecCase
{
    const char *name;
    // Type 3 shows a field for the rate unless defSpec is set; the other type used in these cases,
    // 2, has none.
    int unitType;
    bool defSpec;
    const char *typedName; // replaces the shown name; nullptr keeps it
    const char *typedRate; // nullptr keeps it
    Confirm confirm;
    SpecInputAnswer answer;
};

// GoogleTest finds this overload by its name and uses it to print the parameter, so a failure
// shows the case's name and not its raw bytes.
void PrintTo(const SpecCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpecInput : public UiRootFixture, public ::testing::WithParamInterface<SpecCase>
{
};

TEST_P(SpecInput, AnswersTheNameAndRate)
{
    const SpecCase &c = GetParam();
    auto task = showSpecInputDialog(QStringLiteral("瓶"), QStringLiteral("箱"), 6, c.unitType, {.defSpec = c.defSpec});
    QApplication::processEvents();
    QApplication::processEvents();
    auto *name = find<TextEditor>("specName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("箱"));
    EXPECT_TRUE(name->field()->hasFocus());
    const bool rateMode = c.unitType == 3 && !c.defSpec;
    auto *rate = find<TextEditor>("specRate");
    // Outside rate mode the field does not exist at all, so rate is null in the steps below.
    EXPECT_EQ(rate != nullptr, rateMode);
    if (c.typedName) {
        // The name is selected at opening: typing replaces it; an empty text clears it.
        key(Qt::Key_Backspace);
        // The keys go to whichever widget has the focus, so the typing also proves that the dialog
        // put the focus where it belongs.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typedName));
    }
    if (rate && c.typedRate) {
        // In rate mode Enter in the name does not confirm. The task must still be waiting
        // afterwards, with the focus in the rate field.
        key(Qt::Key_Return); // moves on to the rate
        QApplication::processEvents();
        ASSERT_TRUE(rate->field()->hasFocus());
        EXPECT_FALSE(task.isReady());
        // The old rate is selected and removed first; otherwise 12 would be added to the 6 that is
        // already there.
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typedRate));
    }
    if (c.confirm == Confirm::Enter)
        key(Qt::Key_Return);
    else
        QTest::mouseClick(find<ExIconButton>("specConfirm"), Qt::LeftButton);
    const auto answer = finish(task);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.answer);
}

// The dialog is opened with a rate of 6, so the cases that type no rate answer 6. The names given
// by the lambda become part of the test names and must therefore be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpecInput,
    ::testing::Values(
        SpecCase{"RateModeEmptyNameBecomesOne", 3, false, "", "12", Confirm::Button, {"1", 12}},
        SpecCase{"RateModeTrimsTheName", 3, false, " box ", "2.5", Confirm::Button, {"box", 2.5}},
        SpecCase{"EnterOutsideRateModeKeepsAnEmptyName", 2, false, "", nullptr, Confirm::Enter, {"", 6}},
        SpecCase{"ButtonOutsideRateModeFillsTheEmptyName", 2, false, "", nullptr, Confirm::Button, {"1", 6}},
        SpecCase{"DefaultSpecOfPackagesHasNoRate", 3, true, "500ml", nullptr, Confirm::Enter, {"500ml", 6}}),
    [](const auto &info) { return std::string(info.param.name); });

class SpecInputChecks : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        m_savedToast = uiSeam().toast;
        // The hook captures this fixture, so TearDown has to put the saved one back before the
        // object is gone.
        uiSeam().toast = [this](const QString &message, int) { toasts << message; };
    }
    void TearDown() override
    {
        uiSeam().toast = m_savedToast;
        UiRootFixture::TearDown();
    }

    QStringList toasts;

private:
    std::function<void(const QString &, int)> m_savedToast;
};

TEST_F(SpecInputChecks, ABlankRateKeepsTheDialogAndClosingAnswersNone)
{
    auto task = showSpecInputDialog(QStringLiteral("瓶"), QString(), 12, 3);
    QApplication::processEvents();
    shot("spec_input");
    auto *rate = find<TextEditor>("specRate");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->text(), QStringLiteral("12"));
    // The click moves the focus to the rate, so that the keys below clear that field and not the
    // name.
    QTest::mouseClick(rate->field(), Qt::LeftButton);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    EXPECT_EQ(rate->text(), QString());
    QTest::mouseClick(find<ExIconButton>("specConfirm"), Qt::LeftButton);
    QApplication::processEvents();
    // The refusal shows in two ways: the task goes on waiting and exactly one message has come up.
    // The dialog can still be closed afterwards, which answers none.
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("换算倍数不能为空！")});
    QTest::mouseClick(find<ExIconButton>("specClose"), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::nullopt);
}

// ---- drawer

class Drawer : public ::testing::Test
{
protected:
    // The routes are reset before the navigator is fetched, so nothing from an earlier test lies
    // on its stack. If the window does not appear, the assertion ends SetUp and the test body is
    // not run.
    void SetUp() override
    {
        ENV::desktopMode = false;
        Routes::resetForTest();
        m_nav = Routes::inst().navigatorKey();
        m_nav->resize(400, 600);
        m_nav->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_nav));
        // The screen beneath, white, so that the barrier over it can be told.
        m_beneath = new QLabel(QStringLiteral("列表"));
        m_beneath->setAlignment(Qt::AlignCenter);
        m_beneath->setAutoFillBackground(true);
        QPalette pal = m_beneath->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_beneath->setPalette(pal);
        // The label becomes the bottom route. The depth is 1 with it alone, 2 with the drawer
        // open, and 1 again after going back.
        Routes::inst().removeUntil(m_beneath);
    }
    void TearDown() override
    {
        Routes::resetForTest();
        ENV::desktopMode = true;
    }

    template <class T> static T finish(QCoro::Task<T> &task)
    {
        // The wait is limited to 3 seconds, so an unanswered drawer is reported as a failure by
        // name. The task is moved out on return and cannot be awaited a second time.
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000))
            ADD_FAILURE() << "the drawer did not answer";
        return QCoro::waitFor(std::move(task));
    }

    RouteNavigator *m_nav = nullptr;
    QLabel *m_beneath = nullptr;
};

// The screen beneath stays in view under the barrier, black at 54 %, which the strip leaves
// uncovered; the drawer's content takes its taps and a tap on the strip goes back with nothing.
TEST_F(Drawer, ItsContentGetsTapsOverTheDimmedScreenAndTheLeftStripGoesBackWithNothing)
{
    auto *content = new QWidget;
    auto *button = new QPushButton(QStringLiteral("筛选"), content);
    auto *lay = new QVBoxLayout(content);
    lay->addWidget(button);
    lay->addStretch();
    int taps = 0;
    QObject::connect(button, &QPushButton::clicked, button, [&taps] { ++taps; });
    auto task = showDrawerDialog(content);
    QApplication::processEvents();
    ASSERT_EQ(m_nav->depth(), 2);
    QWidget *page = m_nav->top();
    // The window is 400 wide and the strip takes 60 on the left, which leaves 340 for the content.
    EXPECT_EQ(content->mapTo(page, QPoint(0, 0)).x(), 60);
    EXPECT_EQ(content->width(), 400 - 60);
    EXPECT_TRUE(m_beneath->isVisible()) << "the screen beneath stays shown";
    const QImage shown = m_nav->window()->grab().toImage();
    shown.save(artefactPath(QStringLiteral("drawer.png")));
    // An alpha of 0x8A is 138 of 255, about 0.54, so white under the black barrier comes out as a
    // grey near 117. All 36000 pixels of the strip have to be within 2 of it.
    const QColor dimmed = over(QColor::fromRgba(0x8A000000), Qt::white);
    EXPECT_EQ(pixelsNear(shown, QRect(0, 0, 60, 600), dimmed, 2), 60 * 600) << "the strip: white under the barrier";

    QTest::mouseClick(button, Qt::LeftButton);
    // A press on the drawer beside its controls closes nothing.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(200, 500));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(m_nav->depth(), 2);

    // At x = 30 the press falls on the strip, which ends at 60; the one before it at x = 200 was
    // on the drawer. An invalid QVariant is the answer for going back with nothing.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(30, 300));
    EXPECT_FALSE(finish(task).isValid());
    EXPECT_EQ(m_nav->depth(), 1);
}

TEST_F(Drawer, AnswersWhatItsContentGoesBackWith)
{
    auto *content = new QPushButton(QStringLiteral("确定"));
    // The value passed to back() travels through the route and becomes the answer of the waiting
    // task, so the content needs no link to whoever opened the drawer.
    QObject::connect(content, &QPushButton::clicked, content, [] { Routes::inst().back(QStringLiteral("本月")); });
    auto task = showDrawerDialog(content);
    QApplication::processEvents();
    QTest::mouseClick(content, Qt::LeftButton);
    EXPECT_EQ(finish(task), QVariant(QStringLiteral("本月")));
}

} // namespace
