/*
 * Opens the goods class sheet in a shown window, works it by mouse and keyboard, and checks its
 * columns, its requests to a test server and the class it answers. The fixture sets the user's
 * right and the server's replies first, because the sheet loads its tree as it opens. A test then
 * starts showClassSheet, waits for the loaded panel with openPanel, acts through tap and menu, and
 * takes the answer with finish. Rows are found by column (0 to 2) and class id, so the ids in the
 * tree below recur in the expectations. Requests and toasts add up over a test, and later counts
 * include the earlier ones.
 */
#include "widgets/list/goods_class_panel.h"

#include "model/firm.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/context_menu.h"
#include "widgets/list/tree_panel_fixture.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An empty parId leaves the par_id key out, which is not the same as sending 0. B comes without
// the key, A and C with 0, and the tests expect all three in the first column.
Json classRow(qint64 id, const char *name, std::optional<qint64> parId, int sons)
{
    Json row{{"id", id}, {"name", name}, {"son_count", sons}};
    if (parId)
        row["par_id"] = *parId;
    return row;
}

// A: A1 (with A1x) and A2; B: B1; C has no children. B refuses to be deleted.
Json classTree()
{
    // The list is flat, and par_id alone gives the nesting: 111 lies under 11, which lies under 1.
    // Each son_count has to match the rows given here, as 1 has the two sons 11 and 12. The tests
    // rely on 3, 12 and 111 having none.
    return Json::array({classRow(1, "A", 0, 2), classRow(11, "A1", 1, 1), classRow(12, "A2", 1, 0),
                        classRow(111, "A1x", 11, 0), classRow(2, "B", std::nullopt, 1), classRow(21, "B1", 2, 0),
                        classRow(3, "C", 0, 0)});
}

// A class as a caller hands it to showClassSheet, with nothing set beyond id, name and parent.
GoodsClassData record(qint64 id, const char *name, std::optional<qint64> parId = std::nullopt)
{
    GoodsClassData c;
    c.id = id;
    c.name = QString::fromUtf8(name);
    c.parId = parId;
    return c;
}

// The class sheet and its panel over a shown window, against the stand-in's class list.
class ClassSheet : public TreePanelFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        // The user may change goods and their classes.
        Firm::data.modifyGoods = true;
        // The card geometry expected in the layout test is worked out from this size.
        showRoot(QSize(1000, 700));
        server.onJson("GET", "base/goods_class/list", ok(classTree()));
        // Adding answers with the new row under the par_id that was sent, so the panel can place
        // it. The name "dup" is refused, which gives the tests a failing addition without another
        // handler.
        server.on("POST", "base/goods_class/list", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            if (body["name"] == "dup")
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "分类名称重复"}});
            // The counter is raised before use, so the first class added in a test gets 501 and
            // the second 502.
            Json made{{"id", 500 + ++m_added}, {"name", body["name"]}, {"par_id", body["par_id"]}, {"son_count", 0}};
            return StandinServer::Reply::json(ok(Json::array({made})));
        });
        // Deletion fails for B (id 2) and succeeds for any other id.
        server.on("DELETE", "base/goods_class/list", [](const StandinServer::Request &r) {
            if (r.bodyJson()["id"] == 2)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "分类下有商品，不能删除"}});
            return StandinServer::Reply::json(ok());
        });
    }
    void TearDown() override
    {
        // Firm::data is shared by the whole program, so the right granted or withdrawn by one test
        // must not reach the next.
        Firm::data = FirmData{};
        HttpFixture::TearDown();
    }

    QWidget *root() const { return m_root.get(); }

    // Gives null, with a failure recorded, when no loaded panel turns up within 3 seconds. Callers
    // therefore assert on the result before they use it.
    GoodsClassPanel *openPanel() const
    {
        // The panel of the sheet open now, once its classes are in.
        GoodsClassPanel *panel = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (auto *p : m_root->findChildren<GoodsClassPanel *>()) {
                    // A test may open several sheets one after another, and the panel of a closed
                    // one may still be in the widget tree. Its route tells them apart.
                    const DialogRoute *route = DialogRoute::of(p);
                    if (route && !route->isClosed() && !p->isLoading()) {
                        panel = p;
                        return true;
                    }
                }
                return false;
            },
            3000));
        return panel;
    }

    // The row of a class in a column, as shown now.
    static ContextMenu *row(GoodsClassPanel *panel, int level, qint64 id)
    {
        // Rows share one object name and are told apart by their level and classId properties.
        // Hidden rows are passed over, so a null result means that the column does not show the
        // class.
        for (auto *r : panel->findChildren<ContextMenu *>(QStringLiteral("classRow")))
            if (r->isVisible() && r->property("level").toInt() == level && r->property("classId").toLongLong() == id)
                return r;
        return nullptr;
    }

    // The press goes to the middle of the row's child, not to the ContextMenu around it. A failed
    // assertion in here leaves only this helper, and the calling test carries on.
    static void tap(GoodsClassPanel *panel, int level, qint64 id, Qt::MouseButton button = Qt::LeftButton)
    {
        ContextMenu *r = row(panel, level, id);
        ASSERT_NE(r, nullptr) << "no row " << id << " in column " << level;
        QTest::mouseClick(r->child(), button, {}, r->child()->rect().center());
    }

    // Keeps the order of the column, so comparing the result checks the sorting as well as the
    // members.
    static QList<qint64> ids(const QList<GoodsClassData> &classes)
    {
        QList<qint64> out;
        for (const auto &c : classes)
            out << c.id.get();
        return out;
    }

    // The add buttons shown, by column.
    static QList<int> addColumns(GoodsClassPanel *panel)
    {
        QList<int> out;
        // Columns are visited in rising order, so add buttons in the first two give {0, 1}.
        // isVisible is also false for a button whose parent is hidden, so a button that merely
        // exists does not count.
        for (int level = 0; level < 3; ++level) {
            auto *view = panel->findChild<MousePanScrollView *>(QStringLiteral("classColumn%1").arg(level));
            for (auto *add : view->findChildren<ExIconButton *>(QStringLiteral("classAdd")))
                if (add->isVisible())
                    out << level;
        }
        return out;
    }

    // Picks a menu entry of a class row, opened by a right-button press or by a long press.
    void menu(GoodsClassPanel *panel, int level, qint64 id, const char *entry, bool longPress = false)
    {
        if (longPress) {
            ContextMenu *r = row(panel, level, id);
            ASSERT_NE(r, nullptr);
            QWidget *face = r->child();
            // The sheet is itself an open route, so the menu is recognised by the number of routes
            // growing, not by there being one.
            const auto before = DialogRoute::openRoutes().size();
            QTest::mousePress(face, Qt::LeftButton, {}, face->rect().center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return DialogRoute::openRoutes().size() > before; }, 3000));
            // Released only once the menu is open, so the press lasts as long as the long-press
            // time requires.
            QTest::mouseRelease(face, Qt::LeftButton, {}, face->rect().center());
        } else {
            tap(panel, level, id, Qt::RightButton);
        }
        // The open menu's entry, not one of a menu that is still fading out.
        const auto routes = DialogRoute::openRoutes();
        ASSERT_FALSE(routes.isEmpty());
        auto *button = routes.last()->findChild<ExIconButton *>(QString::fromLatin1(entry));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    TextEditor *inputField() const
    {
        TextEditor *field = nullptr;
        // The predicate stores what it finds, so field holds the editor as soon as the wait
        // succeeds and stays null if it times out.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return (field = m_root->findChild<TextEditor *>("inputField")) != nullptr; }, 3000));
        return field;
    }

    QStringList toasts() const
    {
        QStringList out;
        // Events carry their kind before a colon: "toast:改名失败" gives "改名失败", while a "tips:" event
        // is left out. The list grows through the test and is never emptied here.
        for (const QString &e : events)
            if (e.startsWith(QStringLiteral("toast:")))
                out << e.section(':', 1, 1);
        return out;
    }

    // Waits until the total since the test began equals count, not for that many new requests. The
    // method has to be compared too, since loading, adding, renaming and deleting share one path.
    bool waitRequests(const QString &method, const QString &path, int count) const
    {
        return QTest::qWaitFor(
            [&] {
                int n = 0;
                for (const auto &r : server.requestsTo(path))
                    n += r.method == method;
                return n == count;
            },
            3000);
    }

    template <class T> static T finish(QCoro::Task<T> &task)
    {
        // On a timeout the open routes are closed so that the sheet can end. Otherwise the waitFor
        // below would go on waiting for an answer that nobody gives.
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000)) {
            ADD_FAILURE() << "the sheet did not answer";
            for (auto *route : DialogRoute::openRoutes())
                route->close();
        }
        // The task is moved from, so finish can be called once for each sheet.
        return QCoro::waitFor(std::move(task));
    }

    int m_added = 0;
};

TEST_F(ClassSheet, ATapEndsTheChoiceOnlyWhereTheStyleSaysSo)
{
    struct Case
    {
        const char *name;
        ClassSheetStyle style;
        QList<QPair<int, qint64>> taps; // column and class
        // The id answered when the last tap closes the sheet. Empty means that the sheet stays
        // open, and only then are the add columns compared.
        std::optional<qint64> closesWith;
        QList<int> addColumns; // after the taps
    };
    const ClassSheetStyle plain;
    const ClassSheetStyle edit{.isAdd = true, .isEdit = true};
    // In the plain style a tap on a class without children is final at any level, as with 3 and
    // 111. In the edit style such a class may still be given children, so only the third level
    // ends the choice: tapping A and then A2 leaves the sheet open, with an add button in column 2
    // as well.
    const Case cases[] = {
        {"plain: all classes", plain, {{0, 0}}, 0, {}},
        {"plain: a first-level class without children", plain, {{0, 3}}, 3, {}},
        {"plain: a third-level class", plain, {{0, 1}, {1, 11}, {2, 111}}, 111, {}},
        {"plain: a class with children", plain, {{0, 1}}, std::nullopt, {}},
        {"edit: a first-level class without children", edit, {{0, 3}}, std::nullopt, {0, 1}},
        {"edit: a second-level class without children", edit, {{0, 1}, {1, 12}}, std::nullopt, {0, 1, 2}},
        {"edit: a third-level class", edit, {{0, 1}, {1, 11}, {2, 111}}, 111, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto task = showClassSheet(std::nullopt, c.style);
        GoodsClassPanel *panel = openPanel();
        ASSERT_NE(panel, nullptr);
        // "全部" is the entry with id 0. It can be chosen but is no class to edit.
        EXPECT_EQ(ids(panel->column(0)).contains(0), !c.style.isEdit) << "\"全部\" only in the plain style";
        EXPECT_TRUE(addColumns(panel).isEmpty()) << "no add button before a tap";
        for (const auto &[level, id] : c.taps)
            tap(panel, level, id);
        if (c.closesWith) {
            const auto answer = finish(task);
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(answer->id.get(), *c.closesWith);
            if (*c.closesWith == 0)
                EXPECT_EQ(answer->name, QStringLiteral("全部"));
            // The sheet has closed and its task is used up, so the checks for an open sheet are
            // skipped.
            continue;
        }
        EXPECT_FALSE(task.isReady());
        EXPECT_EQ(addColumns(panel), c.addColumns);
        // Holds for one case in the table, the edit style with the single tap on C, so the picture
        // is taken once.
        if (c.style.isEdit && c.taps.size() == 1)
            shot("class_sheet_edit");
        QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetCancel"), Qt::LeftButton);
        EXPECT_EQ(finish(task), std::nullopt);
    }
}

TEST_F(ClassSheet, AnEarlierMarkShowsAgainWhenItsParentIsReopened)
{
    auto task = showClassSheet(std::nullopt, {.isAdd = true, .isEdit = true});
    GoodsClassPanel *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Read before the first tap, so the one request is the load made on opening.
    const auto loads = server.requestsTo(QStringLiteral("base/goods_class/list"));
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads.first().method, QStringLiteral("GET"));
    EXPECT_TRUE(queryKeys(loads.first()).isEmpty()) << "the whole tree, without a parent";
    // Opens A, then A1 below it, moves to B and comes back to A. A1 keeps its mark from the second
    // tap, but its children stay hidden until it is tapped again.
    for (const auto &[level, id] : QList<QPair<int, qint64>>{{0, 1}, {1, 11}, {0, 2}, {0, 1}})
        tap(panel, level, id);
    EXPECT_EQ(ids(panel->column(1)), (QList<qint64>{11, 12}));
    EXPECT_TRUE(panel->column(2).isEmpty());
    EXPECT_TRUE(panel->column(1).first().isSelected);
    // A1 is marked but not the class chosen: its name is marked, with the marked arrow, no check.
    ContextMenu *a1 = row(panel, 1, 11);
    ASSERT_NE(a1, nullptr);
    const auto nameFormats = a1->findChild<SuperRichText *>("className")->formats();
    // A single format means that the name is marked as one piece, not in parts.
    ASSERT_EQ(nameFormats.size(), 1);
    EXPECT_EQ(nameFormats.first().format.foreground().color(), QColor::fromRgba(0xFFFB7135));
    EXPECT_TRUE(nameFormats.first().format.font().bold());
    auto *arrow = a1->findChild<ExIcon *>("classArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->shownColor(), QColor::fromRgba(0xFFFB7135));
    // The check belongs to A, the class chosen last, while B has gone back to the plain arrow.
    EXPECT_NE(row(panel, 0, 1)->findChild<ExIcon *>("classCheck"), nullptr);
    EXPECT_EQ(row(panel, 0, 2)->findChild<ExIcon *>("classArrow")->shownColor(), QColor::fromRgba(0xFFCCCCCC));
    tap(panel, 1, 11);
    EXPECT_EQ(ids(panel->column(2)), QList<qint64>{111});
    QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetCancel"), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::nullopt);
}

TEST_F(ClassSheet, NamesTypedInOneContinuedInputAddClassesUnderTheSameParent)
{
    auto task = showClassSheet(std::nullopt, {.isAdd = true, .isEdit = true});
    GoodsClassPanel *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // C has no children, but in the edit style the tap still opens column 1, where the add button
    // stands.
    tap(panel, 0, 3);
    EXPECT_EQ(row(panel, 0, 3)->findChild<ExIcon *>("classArrow"), nullptr) << "C has no children yet";
    auto *view = panel->findChild<MousePanScrollView *>(QStringLiteral("classColumn1"));
    auto *add = view->findChild<ExIconButton *>(QStringLiteral("classAdd"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    TextEditor *field = inputField();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field->field(), QStringLiteral("C1"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    ASSERT_TRUE(waitRequests("POST", "base/goods_class/list", 1));
    // Typed into the same field, with no clearing in between. That the second request carries "C2"
    // and not "C1C2" shows that the field was emptied after the first.
    QTest::keyClicks(field->field(), QStringLiteral("C2"));
    QTest::mouseClick(m_root->findChild<QWidget *>("inputOk"), Qt::LeftButton);
    // An empty entry sends nothing.
    QTest::mouseClick(m_root->findChild<QWidget *>("inputOk"), Qt::LeftButton);
    ASSERT_TRUE(waitRequests("POST", "base/goods_class/list", 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->column(1).size() == 2; }, 3000));
    const QList<Json> sent = bodies("POST", "base/goods_class/list");
    // Compares the whole body, so a missing or additional key fails the test too.
    EXPECT_EQ(sent[0], (Json{{"par_id", 3}, {"curr_id", nullptr}, {"name", "C1"}, {"ret_value", true}}));
    EXPECT_EQ(sent[1]["name"], "C2");
    EXPECT_EQ(sent[1]["par_id"], 3);
    EXPECT_EQ(ids(panel->column(1)), (QList<qint64>{501, 502}));
    EXPECT_NE(row(panel, 0, 3)->findChild<ExIcon *>("classCheck"), nullptr);
    // A refused name: the server's message, then the toast; nothing is added.
    QTest::keyClicks(field->field(), QStringLiteral("dup"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts() == QStringList{"分类添加失败！"}; }, 3000));
    // The refusal is reported twice: the server's own text arrives as a tips event, the sheet's
    // general message as a toast.
    EXPECT_TRUE(events.contains(QStringLiteral("tips:分类名称重复")));
    EXPECT_EQ(panel->column(1).size(), 2);
    QTest::mouseClick(m_root->findChild<QWidget *>("inputCancel"), Qt::LeftButton);
    // Tapped again, C is no final choice, and now shows its arrow once another class is chosen.
    tap(panel, 0, 1);
    EXPECT_NE(row(panel, 0, 3)->findChild<ExIcon *>("classArrow"), nullptr);
    QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetCancel"), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::nullopt);
}

// A refused rename leaves the old name; a pin changes the column whatever the server answers.
TEST_F(ClassSheet, RenameShowsWhatTheServerTookAndPinChangesTheColumnWhateverItAnswers)
{
    // Both changes are refused by the server, so what the column shows afterwards comes from the
    // panel's own handling.
    server.onJson("PUT", "base/goods_class/list", Json{{"retCode", -1}, {"msg", "改名失败"}});
    server.onJson("POST", "base/goods_class/top", Json{{"retCode", -1}, {"msg", "置顶失败"}});
    auto task = showClassSheet(std::nullopt, {.isAdd = true, .isEdit = true});
    GoodsClassPanel *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tap(panel, 0, 1);

    menu(panel, 1, 12, "classMenuEdit");
    TextEditor *field = inputField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("A2"));
    // End drops any selection and puts the caret behind the old name, so the typed text is
    // appended and gives "A2-b".
    QTest::keyClick(field->field(), Qt::Key_End);
    QTest::keyClicks(field->field(), QStringLiteral("-b"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    ASSERT_TRUE(waitRequests("PUT", "base/goods_class/list", 1));
    EXPECT_EQ(bodies("PUT", "base/goods_class/list").first(), (Json{{"id", 12}, {"name", "A2-b"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts() == QStringList{"改名失败"}; }, 3000));
    // value(1) gives a default class if the column is too short, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(panel->column(1).value(1).name, QStringLiteral("A2"));

    menu(panel, 1, 12, "classMenuTop");
    ASSERT_TRUE(waitRequests("POST", "base/goods_class/top", 1));
    EXPECT_EQ(bodies("POST", "base/goods_class/top").first(), (Json{{"id", 12}, {"par_id", 1}}));
    // The column turns from 11, 12 to 12, 11 although the server answered -1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ids(panel->column(1)) == QList<qint64>{12, 11}; }, 3000));
    EXPECT_EQ(toasts(), (QStringList{"改名失败", "置顶失败"}));

    // A first-level class is pinned under the parent 0; the full list keeps the server's order.
    menu(panel, 0, 3, "classMenuTop");
    ASSERT_TRUE(waitRequests("POST", "base/goods_class/top", 2));
    EXPECT_EQ(bodies("POST", "base/goods_class/top").last(), (Json{{"id", 3}, {"par_id", 0}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ids(panel->column(0)) == QList<qint64>{3, 1, 2}; }, 3000));
    // Tapping A fills column 1 again from the full list, so the pinned order 12, 11 is lost and
    // 11, 12 returns.
    tap(panel, 0, 1);
    EXPECT_EQ(ids(panel->column(1)), (QList<qint64>{11, 12}));

    // An emptied name sends nothing.
    menu(panel, 1, 11, "classMenuEdit");
    field = inputField();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field->field(), Qt::Key_Backspace);
    QTest::keyClick(field->field(), Qt::Key_Return);
    // The fourth toast follows one for the refused rename and two for the refused pins.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts().size() == 4; }, 3000));
    EXPECT_EQ(toasts(), (QStringList{"改名失败", "置顶失败", "置顶失败", "名称不能为空"}));
    // Still the one PUT from the rename to "A2-b".
    EXPECT_EQ(bodies("PUT", "base/goods_class/list").size(), 1);
    QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetCancel"), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::nullopt);
}

// Without the right to change goods a rename, a pin or a deletion sends nothing and the column
// stays as it was; the user is told why.
TEST_F(ClassSheet, WithoutTheGoodsRightTheColumnStaysAsItWas)
{
    // Takes back the right that SetUp granted, before the sheet opens.
    Firm::data.modifyGoods = false;
    auto task = showClassSheet(std::nullopt, {.isAdd = true, .isEdit = true});
    GoodsClassPanel *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tap(panel, 0, 1);

    menu(panel, 1, 12, "classMenuEdit");
    TextEditor *field = inputField();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field->field(), QStringLiteral("-b"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts() == QStringList{"你没有权限修改商品"}; }, 3000));
    EXPECT_EQ(panel->column(1).value(1).name, QStringLiteral("A2"));

    menu(panel, 1, 12, "classMenuTop");
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts().size() == 2; }, 3000));
    EXPECT_EQ(ids(panel->column(1)), (QList<qint64>{11, 12}));

    menu(panel, 0, 3, "classMenuDelete");
    QLabel *why = nullptr;
    // A refused deletion gives its reason in a dialog with a button, where renaming and pinning
    // use a toast.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (why = m_root->findChild<QLabel *>("tipsContent")) != nullptr; }, 3000));
    EXPECT_EQ(why->text(), QStringLiteral("你没有权限修改商品"));
    QTest::mouseClick(m_root->findChild<QWidget *>("tipsButton"), Qt::LeftButton);
    EXPECT_EQ(ids(panel->column(0)), (QList<qint64>{1, 2, 3}));

    // GET is left out because loading the tree uses the same path.
    for (const char *method : {"POST", "PUT", "DELETE"})
        EXPECT_TRUE(bodies(method, "base/goods_class/list").isEmpty()) << method;
    EXPECT_TRUE(bodies("POST", "base/goods_class/top").isEmpty());
    QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetCancel"), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::nullopt);
}

TEST_F(ClassSheet, DeleteRemovesTheClassOrShowsWhyNot)
{
    auto task = showClassSheet(std::nullopt, {.isAdd = true, .isEdit = true});
    GoodsClassPanel *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tap(panel, 0, 3);

    // A long press opens the menu and is no tap: C stays the class chosen.
    menu(panel, 0, 2, "classMenuDelete", true);
    // Asserted first, because the next line reads the value and an empty optional has none.
    ASSERT_TRUE(panel->selectedClass().has_value());
    EXPECT_EQ(panel->selectedClass()->id.get(), 3);
    QLabel *why = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (why = m_root->findChild<QLabel *>("tipsContent")) != nullptr; }, 3000));
    EXPECT_EQ(why->text(), QStringLiteral("分类下有商品，不能删除"));
    EXPECT_EQ(bodies("DELETE", "base/goods_class/list").first(), (Json{{"id", 2}}));
    QTest::mouseClick(m_root->findChild<QWidget *>("tipsButton"), Qt::LeftButton);
    EXPECT_EQ(ids(panel->column(0)), (QList<qint64>{1, 2, 3}));

    menu(panel, 0, 3, "classMenuDelete");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ids(panel->column(0)) == QList<qint64>{1, 2}; }, 3000));
    // C was the class chosen, so deleting it clears the choice as well as the row.
    EXPECT_EQ(panel->selectedClass(), std::nullopt);
    // With the marked class gone, column 1's add button has no parent to add to.
    auto *add = panel->findChild<MousePanScrollView *>(QStringLiteral("classColumn1"))
                    ->findChild<ExIconButton *>(QStringLiteral("classAdd"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    EXPECT_EQ(toasts(), QStringList{"请选择上级分类"});
    // The missing parent is noticed before any name is asked for, so no input opens.
    EXPECT_EQ(m_root->findChild<TextEditor *>("inputField"), nullptr);
    QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetCancel"), Qt::LeftButton);
    EXPECT_EQ(finish(task), std::nullopt);
}

TEST_F(ClassSheet, ConfirmAnswersTheChoiceOrTheClassItOpenedWith)
{
    // Opened with a third-level class: only its first-level ancestor shows marked.
    auto opened = showClassSheet(record(111, "A1x", 11));
    GoodsClassPanel *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // In the plain style "全部" stands at index 0, so A is at index 1.
    EXPECT_TRUE(panel->column(0).value(1).isSelected);
    EXPECT_TRUE(panel->column(1).isEmpty());
    shot("class_sheet_plain");
    // Nothing has been tapped, so confirming gives back the class passed in, 111, and not its
    // marked ancestor A.
    QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetOk"), Qt::LeftButton);
    auto answer = finish(opened);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->id.get(), 111);

    auto none = showClassSheet(std::nullopt, {.isEdit = true});
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetOk"), Qt::LeftButton);
    // With no class passed in and none tapped there is nothing to answer, so the sheet stays open.
    EXPECT_EQ(toasts(), QStringList{"请先选择分类！"});
    EXPECT_FALSE(none.isReady());
    tap(panel, 0, 1);
    // A has children, so the tap alone does not end the choice. The button does, and any level can
    // be answered this way.
    QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetOk"), Qt::LeftButton);
    answer = finish(none);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->id.get(), 1);
}

TEST_F(ClassSheet, LayoutsAndTheWaysOutWithoutAChoice)
{
    auto desktop = showClassSheet(record(1, "A"), {.isEdit = true});
    GoodsClassPanel *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto *card = m_root->findChild<QWidget *>("classSheet");
    // Centred in the 1000 × 700 window: (1000 - 600) / 2 = 200 and (700 - 630) / 2 = 35.
    EXPECT_EQ(card->geometry(), QRect(200, 35, 600, 630));
    EXPECT_EQ(row(panel, 0, 1)->height(), GoodsClassPanel::kRowHeight);
    // A and B are neighbours in the column, so a distance of one row height means no gap between
    // rows.
    EXPECT_EQ(row(panel, 0, 2)->y() - row(panel, 0, 1)->y(), GoodsClassPanel::kRowHeight);
    EXPECT_NE(m_root->findChild<QLabel *>("classSheetHint"), nullptr);
    // A press beside the card does not close it; Esc does, without a choice.
    QTest::mouseClick(DialogRoute::openRoutes().last(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(desktop.isReady());
    // Sent to the widget that has the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(finish(desktop), std::nullopt);

    DialogEnv::setDesktopMode(false);
    auto phone = showClassSheet(record(1, "A"));
    ASSERT_NE(openPanel(), nullptr);
    card = m_root->findChild<QWidget *>("classSheet");
    // Full width and standing on the bottom edge, since 140 + 560 = 700.
    EXPECT_EQ(card->geometry(), QRect(0, 140, 1000, 560));
    // The search covers the whole window, so it also needs the desktop sheet with its hint to be
    // gone.
    EXPECT_EQ(m_root->findChild<QLabel *>("classSheetHint"), nullptr);
    shot("class_sheet_phone");
    auto *dark = m_root->findChild<QWidget *>("classSheetDark");
    ASSERT_NE(dark, nullptr);
    // A point in the strip above the card. Here the press closes the sheet without a choice,
    // unlike the press beside the desktop card.
    QTest::mouseClick(dark, Qt::LeftButton, {}, QPoint(500, 60));
    EXPECT_EQ(finish(phone), std::nullopt);
}

TEST_F(ClassSheet, AFailedLoadLeavesOnlyAllClassesInThePlainStyle)
{
    server.onJson("GET", "base/goods_class/list", Json{{"retCode", -1}, {"msg", "加载失败"}});
    for (const ClassSheetStyle style : {ClassSheetStyle{}, ClassSheetStyle{.isAdd = true, .isEdit = true}}) {
        SCOPED_TRACE(style.isEdit ? "edit" : "plain");
        auto task = showClassSheet(std::nullopt, style);
        // Also shows that a refused load ends the loading state, since openPanel waits for that.
        GoodsClassPanel *panel = openPanel();
        ASSERT_NE(panel, nullptr);
        // "全部" does not come from the server, so it is there even when the load fails.
        EXPECT_EQ(ids(panel->column(0)), style.isEdit ? QList<qint64>{} : QList<qint64>{0});
        EXPECT_TRUE(addColumns(panel).isEmpty());
        QTest::mouseClick(m_root->findChild<ExIconButton *>("classSheetCancel"), Qt::LeftButton);
        EXPECT_EQ(finish(task), std::nullopt);
    }
}

} // namespace
