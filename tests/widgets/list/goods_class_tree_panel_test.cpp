#include "widgets/list/goods_class_tree_panel.h"

#include "model/firm.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/tree_panel_fixture.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

Json classRow(qint64 id, const char *name, std::optional<qint64> parId)
{
    Json row{{"id", id}, {"name", name}, {"son_count", 0}};
    // Without a parent the key is left out altogether, not sent as 0 or null, so B tests a row
    // that has no par_id.
    if (parId)
        row["par_id"] = *parId;
    return row;
}

// A: A1 (with A1x) and A2; B (no parent given) with B1; C; O names a parent that is not there.
Json classTree()
{
    // Eight rows. O's parent 99 has no row, so O is in the loaded list but has no place in the
    // tree.
    return Json::array({classRow(1, "A", 0), classRow(11, "A1", 1), classRow(12, "A2", 1), classRow(111, "A1x", 11),
                        classRow(2, "B", std::nullopt), classRow(21, "B1", 2), classRow(9, "O", 99),
                        classRow(3, "C", 0)});
}

QString queryValue(const StandinServer::Request &r, const char *key)
{
    // A missing key and an empty value both give an empty string; the list handler takes either as
    // a request for the whole list.
    for (const auto &[k, v] : r.queryItems)
        if (k == QLatin1String(key))
            return v;
    return {};
}

// Keeps the server's classes and all that the panel reports. Since m_classes belongs to the test's
// own fixture object, changes to it do not reach the next test.
class ClassTreePanel : public TreePanelFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        // The user may change goods and their classes.
        Firm::data.modifyGoods = true;
        showRoot(QSize(900, 600));
        new QHBoxLayout(m_root.get());
        m_root->layout()->setContentsMargins(0, 0, 0, 0);
        // The whole list, or one class by its id.
        server.on("GET", "base/goods_class/list", [this](const StandinServer::Request &r) {
            const QString id = queryValue(r, "id");
            if (id.isEmpty())
                return StandinServer::Reply::json(ok(m_classes));
            // The lookup goes through m_classes as it is now, so a test can make a class vanish by
            // replacing the list. An unknown id is no error: it gets a successful reply with an
            // empty array.
            for (const Json &c : m_classes)
                if (QString::number(c["id"].get<qint64>()) == id)
                    return StandinServer::Reply::json(ok(Json::array({c})));
            return StandinServer::Reply::json(ok(Json::array()));
        });
        server.on("POST", "base/goods_class/list", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            // The counter rises before it is added, so the first class made is 501, the next 502.
            // The tests rely on these ids as row keys.
            Json made{{"id", 500 + ++m_added}, {"name", body["name"]}, {"par_id", body["par_id"]}};
            m_classes.push_back(made);
            return StandinServer::Reply::json(ok(Json::array({made})));
        });
        // A rename fails by default; the rename test puts a successful answer in its place for its
        // second half.
        server.onJson("PUT", "base/goods_class/list", Json{{"retCode", -1}, {"msg", "改名失败"}});
        // Only class 2 is refused. An accepted delete leaves m_classes alone, so a reload would
        // bring the class back; when it disappears from the tree, the panel has removed it by
        // itself.
        server.on("DELETE", "base/goods_class/list", [](const StandinServer::Request &r) {
            if (r.bodyJson()["id"] == 2)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "分类下有商品，不能删除"}});
            return StandinServer::Reply::json(ok());
        });
    }
    void TearDown() override
    {
        // Firm::data is global, so the right granted in SetUp must be reset or it would carry over
        // into later tests.
        Firm::data = FirmData{};
        HttpFixture::TearDown();
    }

    // Both callbacks are set here and replace any in params, so tests read told and widths instead
    // of passing their own.
    GoodsClassTreePanel *makePanel(GoodsClassTreePanel::Params params)
    {
        params.onClassChanged = [this](qint64 id) { told << id; };
        params.onWidthChanged = [this](double w) { widths << w; };
        auto *panel = new GoodsClassTreePanel(std::move(params));
        m_root->layout()->addWidget(panel);
        // The stretch takes up the rest of the row, so the panel stays at the left with its own
        // width. The cast relies on the QHBoxLayout made in SetUp.
        static_cast<QHBoxLayout *>(m_root->layout())->addStretch(1);
        // A failed load also ends the loading state, so this wait works for the test with a
        // refused GET too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isLoading(); }, 3000));
        QApplication::processEvents();
        return panel;
    }

    GoodsClassTreePanel *editPanel() { return makePanel({.initWidth = 260, .maxWidth = 500, .canEdit = true}); }

    static QStringList shownKeys(const GoodsClassTreePanel *panel)
    {
        // Only rows on display are listed, with one dash a level: with A open, A1 reads "-11".
        // Classes under a collapsed one are missing here, while labels() walks the whole tree.
        QStringList out;
        for (const auto &row : panel->tree()->rows())
            out << QString(row.depth, '-') + row.node->key;
        return out;
    }

    static QStringList labels(const std::vector<ClassTreeNode> &nodes)
    {
        // Children follow their parent as one bracketed item: A with A1 and A2, where A1 holds
        // A1x, gives "A" and "(A1 (A1x) A2)".
        QStringList out;
        for (const auto &n : nodes) {
            out << n.label;
            if (!n.children.empty())
                out << "(" + labels(n.children).join(' ') + ")";
        }
        return out;
    }

    static void click(GoodsClassTreePanel *panel, const char *key, Qt::MouseButton button = Qt::LeftButton)
    {
        // An empty rect means the row is not displayed, so a class below the top level needs its
        // parents expanded first. The click goes 20 pixels in from the right end of the row.
        const QRect r = panel->tree()->rowRect(QString::fromLatin1(key));
        ASSERT_FALSE(r.isEmpty()) << "row " << key << " not shown";
        QTest::mouseClick(panel->tree()->viewport(), button, {}, QPoint(r.right() - 20, r.center().y()));
    }

    static void expand(GoodsClassTreePanel *panel, const char *key)
    {
        // This clicks the expander, so it toggles: on a class already open it closes it.
        const QRect r = panel->tree()->expanderRect(QString::fromLatin1(key));
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(panel->tree()->viewport(), Qt::LeftButton, {}, r.center());
    }

    static void press(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Picks an entry of a class's right-click menu.
    void menu(GoodsClassTreePanel *panel, const char *key, const char *entry)
    {
        // The count is compared with the one before, as another dialog may still be open. The menu
        // is then the last route, and press() fails if it lacks the entry.
        const auto before = DialogRoute::openRoutes().size();
        click(panel, key, Qt::RightButton);
        ASSERT_EQ(DialogRoute::openRoutes().size(), before + 1) << "no menu";
        auto *button = DialogRoute::openRoutes().last()->findChild<ExIconButton *>(QString::fromLatin1(entry));
        press(button);
    }

    TextEditor *inputField() const
    {
        // The field of the dialog open now, not of one still fading out.
        TextEditor *field = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // A closed dialog can remain in the widget tree while it fades, and its field has
                // the same object name. Typing into that one would be lost, so only a field whose
                // route is not closed counts.
                for (auto *f : m_root->findChildren<TextEditor *>("inputField")) {
                    const DialogRoute *route = DialogRoute::of(f);
                    if (route && !route->isClosed())
                        field = f;
                }
                return field != nullptr;
            },
            3000));
        return field;
    }

    void type(const QString &text, bool ok = true)
    {
        // The text goes in after whatever the field already holds. With ok false it is typed but
        // not confirmed.
        TextEditor *field = inputField();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field->field(), text);
        if (ok)
            QTest::keyClick(field->field(), Qt::Key_Return);
    }

    bool toasted(const char *text) const
    {
        // The closing colon is part of the match, so a toast whose text merely begins with the
        // given one does not count.
        for (const QString &e : events)
            if (e.startsWith(QStringLiteral("toast:") + QString::fromUtf8(text) + ':'))
                return true;
        return false;
    }

    int requestCount(const QString &method) const
    {
        int n = 0;
        for (const auto &r : server.requestsTo(QStringLiteral("base/goods_class/list")))
            n += r.method == method;
        return n;
    }

    QList<Json> bodies(const QString &method) const
    {
        // The class name is needed: this one-argument version hides the one of the base class.
        return TreePanelFixture::bodies(method, QStringLiteral("base/goods_class/list"));
    }

    // The server's side of the data, which POST extends and tests may replace.
    Json m_classes = classTree();
    int m_added = 0;
    // Ids in the order the owner heard them, with 0 standing for a cleared selection.
    QList<qint64> told;
    QList<double> widths;
};

TEST_F(ClassTreePanel, BuildsTheWholeListCollapsedAndLeavesOutClassesWithoutAParent)
{
    GoodsClassTreePanel *panel = makePanel({.initWidth = 260, .maxWidth = 500});
    const auto loads = server.requestsTo(QStringLiteral("base/goods_class/list"));
    ASSERT_EQ(loads.size(), 1);
    EXPECT_TRUE(queryKeys(loads.first()).isEmpty()) << "all classes, without a parent";
    // B has no parent given and stands at the top level, while O, whose parent is missing, is left
    // out.
    EXPECT_EQ(labels(panel->tree()->nodes()), (QStringList{"A", "(A1 (A1x) A2)", "B", "(B1)", "C"}));
    EXPECT_EQ(shownKeys(panel), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(panel->classList().size(), 8) << "the list is kept as loaded";

    // The tree of a list whose parents come after their children, and of one that loops.
    QList<GoodsClassData> late;
    // Each pair is an id and its parent. 11 comes before its parent 1 and still ends up under it.
    // 5 and 6 name each other, so neither can be reached from the top level and both drop out.
    for (const auto &[id, par] : QList<QPair<qint64, qint64>>{{11, 1}, {1, 0}, {111, 11}, {5, 6}, {6, 5}}) {
        GoodsClassData c;
        c.id = id;
        c.name = QString::number(id);
        c.parId = par;
        late << c;
    }
    EXPECT_EQ(labels(GoodsClassTreePanel::buildTree(late)), (QStringList{"1", "(11 (111))"}));
}

TEST_F(ClassTreePanel, TheOwnerHearsEveryNewSelectionAndZeroWhenItIsCleared)
{
    GoodsClassTreePanel *panel = makePanel({.initWidth = 260, .maxWidth = 500});
    auto *clear = panel->findChild<ExIconButton *>("classTreeClear");
    press(clear);
    EXPECT_EQ(told, QList<qint64>{0}) << "cleared with nothing selected";
    click(panel, "1");
    click(panel, "1");
    EXPECT_EQ(told, (QList<qint64>{0, 1})) << "the selected class again tells nothing";
    EXPECT_EQ(panel->selectedKey(), QStringLiteral("1"));
    // Done after a selection, so that an expander click that selected or cleared anything would
    // show in told further down.
    expand(panel, "1");
    EXPECT_EQ(shownKeys(panel), (QStringList{"1", "-11", "-12", "2", "3"})) << "the expander opens without selecting";
    click(panel, "12");
    shot("class_tree_selected");
    press(clear);
    EXPECT_EQ(told, (QList<qint64>{0, 1, 12, 0}));
    EXPECT_TRUE(panel->selectedKey().isEmpty());
    // Clearing the selection left A open, so this click on its expander closes it again.
    expand(panel, "1");
    EXPECT_EQ(shownKeys(panel), (QStringList{"1", "2", "3"}));
}

TEST_F(ClassTreePanel, TheFirstToggleLeavesTheTreeCollapsedTheSecondExpandsIt)
{
    GoodsClassTreePanel *panel = makePanel({.initWidth = 260, .maxWidth = 500});
    auto *toggle = panel->findChild<ExIconButton *>("classTreeToggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->glyph()->codePoint(), 0xE64C);
    EXPECT_EQ(toggle->params().tooltip, QStringLiteral("展开/收缩全部分类"));
    // A selection is made first, to prove at the end that toggling keeps it and tells the owner
    // nothing more.
    click(panel, "2");
    // The first press applies "collapse all" to a tree that already is collapsed: the rows stay
    // and only the icon changes. The second press expands every level at once, down to A1x.
    press(toggle);
    EXPECT_EQ(shownKeys(panel), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(toggle->glyph()->codePoint(), 0xE649);
    press(toggle);
    EXPECT_EQ(shownKeys(panel), (QStringList{"1", "-11", "--111", "-12", "2", "-21", "3"}));
    EXPECT_EQ(toggle->glyph()->codePoint(), 0xE64C);
    shot("class_tree_expanded");
    press(toggle);
    EXPECT_EQ(shownKeys(panel), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(told, QList<qint64>{2}) << "the toggle does not touch the selection";
    EXPECT_EQ(panel->selectedKey(), QStringLiteral("2"));
}

TEST_F(ClassTreePanel, TheWheelAndThePageKeysScrollTheTree)
{
    // Low enough that the seven rows of the expanded tree do not fit; the collapsed tree has only
    // three.
    m_root->resize(900, 150);
    GoodsClassTreePanel *panel = makePanel({.initWidth = 260, .maxWidth = 500});
    auto *toggle = panel->findChild<ExIconButton *>("classTreeToggle");
    // Two presses are needed, since the first only collapses.
    press(toggle);
    press(toggle);
    QScrollBar *bar = panel->tree()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWidget *viewport = panel->tree()->viewport();
    const QPointF at(50, 20);
    // An angle delta of -120 is one notch of a common wheel, towards the end of the list. The
    // pixel delta is left empty, as for a plain mouse.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 3000));
    viewport->setFocus();
    QTest::keyClick(viewport, Qt::Key_PageUp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == 0; }, 3000));
    // The rows move with the scroll: a click lands on the row drawn under the pointer.
    QTest::keyClick(viewport, Qt::Key_PageDown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, 3000));
    // C is the last row, so the click hits it only if rowRect() takes the scroll position into
    // account.
    click(panel, "3");
    EXPECT_EQ(told, QList<qint64>{3});
}

TEST_F(ClassTreePanel, NarrowPanelsShowOnlyTheTitleAndDragsStayWithinTheLimits)
{
    // The two sides of the limit: at 100 only the title shows, at 101 the buttons and the tree do
    // too. The box has the full width asked for in both cases.
    for (const double width : {100.0, 101.0}) {
        SCOPED_TRACE(width);
        GoodsClassTreePanel *panel = makePanel({.initWidth = width, .maxWidth = 500});
        const bool shown = width > 100;
        EXPECT_TRUE(panel->findChild<QLabel *>("classTreeTitle")->isVisible());
        EXPECT_EQ(panel->findChild<QLabel *>("classTreeTitle")->text(), QStringLiteral("分类"));
        EXPECT_EQ(panel->findChild<QWidget *>("classTreeToggle")->isVisible(), shown);
        EXPECT_EQ(panel->findChild<QWidget *>("classTreeClear")->isVisible(), shown);
        EXPECT_EQ(panel->tree()->isVisible(), shown);
        EXPECT_EQ(panel->findChild<QWidget *>("classTreeBox")->width(), int(width));
        // Removed before the next panel is made, so that two never share the layout.
        delete panel;
    }

    GoodsClassTreePanel *panel = makePanel({.initWidth = 200, .maxWidth = 450});
    QWidget *handle = panel->findChild<QWidget *>("classTreeHandle");
    ASSERT_NE(handle, nullptr);
    // Each drag is one step: the distance is added, then the width is held within 0 and the maximum.
    struct Step
    {
        int dx;
        double width;
    };
    // From 200: 200 - 30 = 170; 170 - 400 is below zero and gives 0; 0 + 120 = 120, counted from
    // the held width and not from -230; 120 + 900 = 1020 is cut to 450.
    for (const Step s : {Step{-30, 170}, Step{-400, 0}, Step{120, 120}, Step{900, 450}}) {
        SCOPED_TRACE(s.dx);
        const QPoint from(5, 100);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from + QPoint(s.dx, 0));
        // Released where the move ended, so it adds no distance: widths gets one entry a drag, as
        // the check of the whole list below confirms.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(s.dx, 0));
        EXPECT_EQ(panel->classWidth(), s.width);
        EXPECT_EQ(widths.last(), s.width);
        EXPECT_EQ(panel->findChild<QWidget *>("classTreeBox")->width(), int(s.width));
        // The tree hides at 0 and comes back at 120, so the handle has to stay usable even when
        // the box has no width left.
        EXPECT_EQ(panel->tree()->isVisible(), s.width > 100);
    }
    EXPECT_EQ(widths, (QList<double>{170, 0, 120, 450}));
}

TEST_F(ClassTreePanel, RenameStopsAtTwentyCharactersAndShowsTheNameOnceTheServerTookIt)
{
    GoodsClassTreePanel *panel = editPanel();
    EXPECT_EQ(panel->tree()->hint(), QStringLiteral("鼠标右键增删改"));
    // Opened now because A2, renamed further down, must be on display for its menu.
    expand(panel, "1");
    click(panel, "1", Qt::RightButton);
    ASSERT_EQ(DialogRoute::openRoutes().size(), 1);
    QStringList entries;
    for (auto *b : DialogRoute::openRoutes().last()->findChildren<ExIconButton *>())
        entries << static_cast<QLabel *>(b->textWidget())->text();
    EXPECT_EQ(entries, (QStringList{"新增子类", "添加同级分类", "删除分类", "修改名称"}));
    shot("class_tree_menu");
    press(DialogRoute::openRoutes().last()->findChild<ExIconButton *>("classMenuRename"));
    // One route left means the menu has gone and only the name dialog remains.
    ASSERT_TRUE(QTest::qWaitFor([&] { return DialogRoute::openRoutes().size() == 1; }, 3000)) << "the menu closed";

    TextEditor *field = inputField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("A"));
    shot("class_tree_rename");
    EXPECT_EQ(m_root->findChild<QLabel *>("inputTitle")->text(), QStringLiteral("请输入分类名称"));
    // The field starts with "A" and 25 letters are typed, 26 in all; it keeps the first 20, which
    // end at "t".
    QTest::keyClicks(field->field(), QStringLiteral("bcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(field->text(), QStringLiteral("Abcdefghijklmnopqrst"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    // Refused: the old name stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasted("改名失败"); }, 3000)) << events.join('|').toStdString();
    EXPECT_EQ(bodies("PUT"), (QList<Json>{Json{{"id", 1}, {"name", "Abcdefghijklmnopqrst"}}}));
    // The label is changed only after the server agrees, so a refusal needs nothing undone.
    EXPECT_EQ(panel->tree()->find("1")->label, QStringLiteral("A"));
    // Taken: the new name shows.
    server.onJson("PUT", "base/goods_class/list", Json{{"retCode", 0}, {"msg", "ok"}});
    menu(panel, "1", "classMenuRename");
    field = inputField();
    ASSERT_NE(field, nullptr);
    // Typed after the old name "A", which makes "A2". Class 12 has that label as well, so the
    // check goes by key.
    QTest::keyClicks(field->field(), QStringLiteral("2"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->tree()->find("1")->label == QStringLiteral("A2"); }, 3000));

    // Cancelled, or OK with the text emptied: nothing is sent, nothing changes.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "empty");
        menu(panel, "12", "classMenuRename");
        field = inputField();
        ASSERT_NE(field, nullptr);
        if (cancel) {
            press(m_root->findChild<QWidget *>("inputCancel"));
        } else {
            // Emptying the prefilled name takes two steps: select all, then delete. Return on the
            // empty field closes the dialog like a cancel.
            QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field->field(), Qt::Key_Backspace);
            QTest::keyClick(field->field(), Qt::Key_Return);
        }
        // The old field must be gone before the next round opens its own dialog.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_root->findChild<TextEditor *>("inputField") == nullptr; }, 3000));
        EXPECT_EQ(panel->tree()->find("12")->label, QStringLiteral("A2"));
    }
    // The two are the refused and the accepted rename; the cancelled and the empty one sent
    // nothing.
    EXPECT_EQ(requestCount("PUT"), 2);
}

TEST_F(ClassTreePanel, DeleteRemovesTheSubtreeOrShowsWhyNotAndLeavesTheSelection)
{
    GoodsClassTreePanel *panel = editPanel();
    // A is selected so that its deletion later on hits the selected class.
    click(panel, "1");
    // Refused: the server's text in a tips dialog, the tree as it was.
    menu(panel, "2", "classMenuDelete");
    QWidget *question = nullptr;
    // The predicate stores what it finds, so the button can be pressed as soon as the wait ends.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (question = m_root->findChild<QWidget *>("confirmButton")) != nullptr; }, 3000));
    EXPECT_EQ(m_root->findChild<SuperRichText *>("confirmMessage")->text(), QStringLiteral("确认删除当前分类B？"));
    press(question);
    QLabel *why = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (why = m_root->findChild<QLabel *>("tipsContent")) != nullptr; }, 3000));
    EXPECT_EQ(why->text(), QStringLiteral("分类下有商品，不能删除"));
    EXPECT_EQ(bodies("DELETE"), (QList<Json>{Json{{"id", 2}}}));
    press(m_root->findChild<QWidget *>("tipsButton"));
    EXPECT_EQ(labels(panel->tree()->nodes()), (QStringList{"A", "(A1 (A1x) A2)", "B", "(B1)", "C"}));

    // Accepted, on the selected class: it goes with its descendants; the owner hears nothing.
    menu(panel, "1", "classMenuDelete");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (question = m_root->findChild<QWidget *>("confirmButton")) != nullptr; }, 3000));
    press(question);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->tree()->find("1") == nullptr; }, 3000));
    EXPECT_EQ(labels(panel->tree()->nodes()), (QStringList{"B", "(B1)", "C"}));
    EXPECT_EQ(panel->tree()->find("111"), nullptr);
    // The key of the deleted class stays selected although no row has it any more; the owner's
    // last word is still the click on A.
    EXPECT_EQ(panel->selectedKey(), QStringLiteral("1"));
    EXPECT_EQ(told, QList<qint64>{1});
}

TEST_F(ClassTreePanel, ChildrenStandInTheOrderTypedSiblingsOfADeeperClassNewestFirst)
{
    GoodsClassTreePanel *panel = editPanel();
    expand(panel, "1");
    menu(panel, "11", "classMenuAddChild");
    TextEditor *field = inputField();
    ASSERT_NE(field, nullptr);
    // Up to 100 characters can be typed when adding.
    QTest::keyClicks(field->field(), QString(105, 'x'));
    EXPECT_EQ(field->text().size(), 100);
    // The long text is removed without Return, so it is never sent.
    QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field->field(), Qt::Key_Backspace);
    // Each name is sent once the one before is in, so the server numbers them in the order typed.
    type(QStringLiteral("K1"));
    // A1x and K1 make two. The dialog stays open with its field empty again, which is why K2 can
    // be typed straight away and arrives as "K2", not "K1K2".
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->tree()->find("11")->children.size() == 2; }, 3000));
    type(QStringLiteral("K2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->tree()->find("11")->children.size() == 3; }, 3000));
    // A child is sent with the clicked class as par_id and no curr_id. A sibling, below, carries
    // the clicked class as curr_id and that class's parent as par_id.
    EXPECT_EQ(bodies("POST").value(0),
              (Json{{"par_id", 11}, {"curr_id", nullptr}, {"name", "K1"}, {"ret_value", true}}));
    press(m_root->findChild<QWidget *>("inputCancel"));

    menu(panel, "11", "classMenuAddSibling");
    type(QStringLiteral("S1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->tree()->find("1")->children.size() == 3; }, 3000));
    type(QStringLiteral("S2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->tree()->find("1")->children.size() == 4; }, 3000));
    press(m_root->findChild<QWidget *>("inputCancel"));
    // Children are added at the end, so K1 stands before K2. Siblings go in right after the
    // clicked A1, so the later S2 pushes S1 down.
    EXPECT_EQ(labels(panel->tree()->nodes()), (QStringList{"A", "(A1 (A1x K1 K2) S2 S1 A2)", "B", "(B1)", "C"}));
    EXPECT_EQ(bodies("POST").value(2), (Json{{"par_id", 1}, {"curr_id", 11}, {"name", "S1"}, {"ret_value", true}}));
    // The ids follow the order of the POSTs: K1 is 501, K2 502, S1 503 and S2 504. A1 was never
    // expanded, so K1 and K2 are in the tree but not among the rows.
    EXPECT_EQ(shownKeys(panel), (QStringList{"1", "-11", "-504", "-503", "-12", "2", "3"}))
        << "nothing collapsed, new classes shown under the open class";
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/goods_class/list")).first().method, QStringLiteral("GET"));
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(ClassTreePanel, ASiblingOfATopLevelClassRebuildsTheTreeCollapsed)
{
    GoodsClassTreePanel *panel = editPanel();
    click(panel, "2");
    // A is opened so that the collapse caused by the reload can be seen.
    expand(panel, "1");
    menu(panel, "3", "classMenuAddSibling");
    type(QStringLiteral("D"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->tree()->find("501") != nullptr; }, 3000));
    press(m_root->findChild<QWidget *>("inputCancel"));
    EXPECT_EQ(bodies("POST").value(0), (Json{{"par_id", 0}, {"curr_id", 3}, {"name", "D"}, {"ret_value", true}}));
    // D comes last because the server appended it to its list. The selection is kept by key
    // through the reload, and the owner is not told of it again.
    EXPECT_EQ(shownKeys(panel), (QStringList{"1", "2", "3", "501"})) << "reloaded, all collapsed";
    EXPECT_EQ(panel->selectedKey(), QStringLiteral("2"));
    EXPECT_EQ(told, QList<qint64>{2});

    // A class the server no longer has: the toast, nothing added.
    m_classes = Json::array({classRow(1, "A", 0)});
    menu(panel, "2", "classMenuAddSibling");
    type(QStringLiteral("E"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasted("分类新增失败"); }, 3000)) << events.join('|').toStdString();
    EXPECT_EQ(requestCount("POST"), 1);
}

// The menu of a long press opens at the finger, wherever on the row it pressed.
TEST_F(ClassTreePanel, ALongPressOpensTheMenuAtTheFingerAndIsNoTap)
{
    GoodsClassTreePanel *panel = editPanel();
    const QRect r = panel->tree()->rowRect(QStringLiteral("3"));
    QWidget *viewport = panel->tree()->viewport();
    // Off the middle of the row on purpose: a menu placed at the row's corner or centre would miss
    // this point.
    const QPoint finger(r.left() + 30, r.top() + 4);
    QTest::mousePress(viewport, Qt::LeftButton, {}, finger);
    // The button stays down until the menu is there. The release comes after it and must not turn
    // into a tap, so told and the selection stay empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return DialogRoute::openRoutes().size() == 1; }, 3000));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, finger);
    EXPECT_NE(DialogRoute::openRoutes().last()->findChild<ExIconButton *>("classMenuRename"), nullptr);
    QWidget *box = DialogRoute::openRoutes().last()->findChild<QWidget *>(QStringLiteral("contextMenu"));
    ASSERT_NE(box, nullptr);
    // Lets pending layout and move events run before the position of the menu is read.
    QApplication::processEvents();
    EXPECT_EQ(box->mapToGlobal(QPoint()), viewport->mapToGlobal(finger));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(panel->selectedKey().isEmpty());
    box->window()->grab().save(artefactPath(QStringLiteral("class_tree_long_press_menu.png")));
}

TEST_F(ClassTreePanel, WithoutEditingNoMenuOpensAndAFailedLoadShowsOnlyTheHeader)
{
    GoodsClassTreePanel *panel = makePanel({.initWidth = 260, .maxWidth = 500});
    EXPECT_TRUE(panel->tree()->hint().isEmpty());
    // The panel is made without canEdit, so the right granted in SetUp is not enough by itself to
    // get a menu.
    click(panel, "1", Qt::RightButton);
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    EXPECT_TRUE(told.isEmpty()) << "a right click selects nothing";
    delete panel;

    // Replaces the handler set in SetUp, so the next panel's load is refused.
    server.onJson("GET", "base/goods_class/list", Json{{"retCode", -1}, {"msg", "加载失败"}});
    // An editable panel this time: even then a failed load hides the tree, while the buttons of
    // the header remain.
    panel = editPanel();
    EXPECT_TRUE(panel->tree()->nodes().empty());
    EXPECT_FALSE(panel->tree()->isVisible());
    EXPECT_TRUE(panel->findChild<QWidget *>("classTreeToggle")->isVisible());
}

} // namespace
