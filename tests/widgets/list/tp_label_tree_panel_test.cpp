#include "widgets/list/tp_label_tree_panel.h"

#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/tree_panel_fixture.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

Json group(const char *type, std::initializer_list<std::pair<int, const char *>> labels)
{
    Json list = Json::array();
    for (const auto &[id, name] : labels)
        list.push_back(Json{{"id", id}, {"name", name}, {"type_name", type}});
    return Json{{"type_name", type}, {"label_list", list}};
}

// "等级" with 大客户 (3) and 小客户 (4); "地区" with 华东 (5).
Json labelGroups()
{
    return Json::array({group("等级", {{3, "大客户"}, {4, "小客户"}}), group("地区", {{5, "华东"}})});
}

// Types each character as a key press and release carrying its text, as an input method does.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// The panel over a shown window, against the stand-in's label service.
class LabelPanel : public TreePanelFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        showRoot(QSize(800, 600));
        server.onJson("GET", "base/customer/label_group", ok(labelGroups()));
        server.on("POST", "base/customer/label", [this](const StandinServer::Request &) {
            return StandinServer::Reply::json(ok(Json{{"id", 100 + ++m_added}}));
        });
        server.onJson("POST", "base/customer/label_type", ok());
        server.onJson("DELETE", "base/customer/label", ok());
        server.onJson("GET", "base/customer/search_label", Json{{"retCode", 0}, {"msg", "ok"}});
    }

    void TearDown() override
    {
        m_panel = nullptr; // goes with the root
        TreePanelFixture::TearDown();
    }

    TpLabelTreePanel *makePanel(double width = 200, double maxWidth = 400)
    {
        TpLabelTreePanel::Params p;
        p.initWidth = width;
        p.maxWidth = maxWidth;
        p.onLabelChanged = [this](const std::optional<TpLabelNode> &n) { told << (n ? n->key : QStringLiteral("-")); };
        p.onWidthChanged = [this](double w) { widths << w; };
        m_panel = new TpLabelTreePanel(p, m_root.get());
        m_panel->setFixedHeight(500);
        m_panel->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_panel->isLoading(); }, 3000));
        return m_panel;
    }

    // The top-level keys with their children's keys, as "type[child,child]".
    QStringList tree() const
    {
        QStringList out;
        for (const TpLabelNodeRef &n : m_panel->nodes()) {
            QStringList kids;
            for (const TpLabelNodeRef &c : n->children)
                kids << c->key + QStringLiteral(":") + c->label;
            out << n->key + QStringLiteral(":") + n->label + QStringLiteral("[") + kids.join(',') + QStringLiteral("]");
        }
        return out;
    }

    // The row of a node as shown now, in the tree's viewport; empty when not shown.
    QRect row(const QString &key) const { return m_panel->rowRect(key); }
    bool shown(const QString &key) const { return !row(key).isEmpty(); }
    QWidget *treeViewport() const { return m_panel->tree()->viewport(); }

    void tap(const QString &key, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect r = row(key);
        ASSERT_FALSE(r.isEmpty()) << "no row " << key.toStdString();
        QTest::mouseClick(treeViewport(), button, {}, QPoint(r.right() - 10, r.center().y()));
    }

    void expand(const QString &type)
    {
        const QRect r = m_panel->tree()->expanderRect(type);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(treeViewport(), Qt::LeftButton, {}, r.center()); // on the expander
    }

    // The entries of the menu a right click on the node opens.
    QStringList menuEntries(const QString &key)
    {
        const auto before = DialogRoute::openRoutes().size();
        tap(key, Qt::RightButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return DialogRoute::openRoutes().size() > before; }, 3000));
        QStringList out;
        for (auto *b : DialogRoute::openRoutes().last()->findChildren<ExIconButton *>())
            if (b->objectName().startsWith(QStringLiteral("labelMenu")))
                out << b->objectName();
        return out;
    }

    void menu(const QString &key, const char *entry)
    {
        menuEntries(key);
        auto *button = DialogRoute::openRoutes().last()->findChild<ExIconButton *>(QString::fromLatin1(entry));
        ASSERT_NE(button, nullptr) << entry;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    QLineEdit *inputLine() const
    {
        TextEditor *field = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto routes = DialogRoute::openRoutes();
                field = routes.isEmpty() ? nullptr : routes.last()->findChild<TextEditor *>("inputField");
                return field != nullptr;
            },
            3000));
        return field ? qobject_cast<QLineEdit *>(field->field()) : nullptr;
    }

    // Types a text into the open input dialog and presses OK.
    void enter(const QString &text)
    {
        QLineEdit *line = inputLine();
        ASSERT_NE(line, nullptr);
        line->setFocus();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Backspace);
        typeText(line, text);
        auto *ok = DialogRoute::openRoutes().last()->findChild<QWidget *>("inputOk");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    }

    // Answers the open question; its text.
    QString answer(bool yes)
    {
        QWidget *button = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto routes = DialogRoute::openRoutes();
                button = routes.isEmpty() ? nullptr
                                          : routes.last()->findChild<QWidget *>(yes ? "confirmButton" : "cancelButton");
                return button != nullptr;
            },
            3000));
        if (!button)
            return {};
        const QString text =
            DialogRoute::openRoutes().last()->findChild<SuperRichText *>("confirmMessage")->plainText();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return text;
    }

    bool waitRequests(const QString &method, const QString &path, int count) const
    {
        return QTest::qWaitFor([&] { return bodies(method, path).size() == count; }, 3000);
    }

    // Waits until no dialog is open any more.
    static bool dialogsClosed()
    {
        return QTest::qWaitFor([] { return DialogRoute::openRoutes().isEmpty(); }, 3000);
    }

    ExIconButton *button(const char *name) const
    {
        return m_panel->findChild<ExIconButton *>(QString::fromLatin1(name));
    }

    void press(const char *name) const
    {
        ExIconButton *b = button(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

    void drag(int dx)
    {
        auto *handle = m_panel->findChild<QWidget *>("labelPanelHandle");
        ASSERT_NE(handle, nullptr);
        const QPoint at = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        const QPointF local(at + QPoint(dx, 0));
        QMouseEvent move(QEvent::MouseMove, local, handle->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(dx, 0));
    }

    TpLabelTreePanel *m_panel = nullptr;
    QStringList told;
    QList<double> widths;
    int m_added = 0;
};

TEST_F(LabelPanel, BuildsTheTypesWithTheirLabelsCollapsed)
{
    makePanel();
    EXPECT_EQ(tree(), (QStringList{"等级:等级[3:大客户,4:小客户]", "地区:地区[5:华东]"}));
    EXPECT_TRUE(shown(QStringLiteral("等级")));
    EXPECT_FALSE(shown(QStringLiteral("3"))) << "collapsed at start";
    expand(QStringLiteral("等级"));
    EXPECT_TRUE(shown(QStringLiteral("3")));
    EXPECT_TRUE(told.isEmpty()) << "the expander is no selection";
    tap(QStringLiteral("3"));
    shot(QStringLiteral("label_panel"));
}

TEST_F(LabelPanel, TheMenuFollowsTheKindOfNode)
{
    makePanel();
    EXPECT_EQ(menuEntries(QStringLiteral("等级")),
              (QStringList{"labelMenuAdd", "labelMenuAddType", "labelMenuRename"}));
    DialogRoute::openRoutes().last()->close();
    ASSERT_TRUE(dialogsClosed());
    expand(QStringLiteral("等级"));
    EXPECT_EQ(menuEntries(QStringLiteral("3")), (QStringList{"labelMenuAdd", "labelMenuDelete", "labelMenuRename"}));
}

TEST_F(LabelPanel, SelectingTellsTheOwnerOnceAndClearingAlways)
{
    makePanel();
    tap(QStringLiteral("等级"));
    tap(QStringLiteral("等级"));
    expand(QStringLiteral("地区"));
    tap(QStringLiteral("5"));
    EXPECT_EQ(m_panel->selectedKey(), QStringLiteral("5"));
    press("labelPanelClear");
    press("labelPanelClear");
    EXPECT_EQ(told, (QStringList{"等级", "5", "-", "-"}));
    EXPECT_TRUE(m_panel->selectedKey().isEmpty());
}

TEST_F(LabelPanel, DeletingAsksAndRemovesATypeLeftEmpty)
{
    struct Case
    {
        const char *name;
        std::optional<Json> usage; // the search_label data; none: not in use
        QList<bool> answers;
        bool deleted;
    };
    const Case cases[] = {
        {"not in use, confirmed", std::nullopt, {true}, true},
        {"not in use, refused", std::nullopt, {false}, false},
        {"used by a supplier, confirmed twice", Json{{"tp_name", "甲厂"}, {"type", 0}}, {true, true}, true},
        {"used by a customer, no to the second question", Json{{"tp_name", "乙"}, {"type", 1}}, {true, false}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.onJson("GET", "base/customer/search_label",
                      c.usage ? ok(*c.usage) : Json{{"retCode", 0}, {"msg", "ok"}});
        server.clearRequests();
        told.clear();
        makePanel();
        tap(QStringLiteral("等级"));
        expand(QStringLiteral("地区"));
        menu(QStringLiteral("5"), "labelMenuDelete");
        QStringList questions;
        for (bool yes : c.answers)
            questions << answer(yes);
        ASSERT_TRUE(dialogsClosed());
        QStringList expected{"确认删除当前属性华东？"};
        if (c.usage)
            expected << QStringLiteral("要删除的属性已经被【%1】等 %2 使用，确认继续删除吗？")
                            .arg(QString::fromStdString((*c.usage)["tp_name"].get<std::string>()),
                                 (*c.usage)["type"] == 0 ? QStringLiteral("供应商") : QStringLiteral("客户"));
        EXPECT_EQ(questions, expected);
        if (c.deleted) {
            ASSERT_TRUE(waitRequests("DELETE", "base/customer/label", 1));
            EXPECT_EQ(bodies("DELETE", "base/customer/label").first(), (Json{{"id", 5}}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->nodes().size() == 1; }, 3000));
            EXPECT_EQ(tree(), (QStringList{"等级:等级[3:大客户,4:小客户]"})) << "the type went with its last label";
        } else {
            if (c.answers.size() == 2)
                EXPECT_EQ(server.requestsTo("base/customer/search_label").size(), 1);
            EXPECT_TRUE(bodies("DELETE", "base/customer/label").isEmpty());
            EXPECT_EQ(tree().size(), 2);
        }
        EXPECT_EQ(m_panel->selectedKey(), QStringLiteral("等级"));
        EXPECT_EQ(told, QStringList{"等级"}) << "a delete does not tell the owner";
        delete m_panel;
    }
}

TEST_F(LabelPanel, AddedLabelsGoUnderTheirTypeAndLongNamesAreNotSent)
{
    makePanel();
    expand(QStringLiteral("等级"));
    // From a label: the label's type; several names from one dialog, each on its own.
    menu(QStringLiteral("3"), "labelMenuAdd");
    enter(QStringLiteral("中客户"));
    ASSERT_TRUE(waitRequests("POST", "base/customer/label", 1));
    enter(QString(51, QLatin1Char('x')));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return events.contains(QStringLiteral("tips:标签文字长度不超过50个字符")); }, 3000));
    enter(QString(50, QLatin1Char('y')));
    ASSERT_TRUE(waitRequests("POST", "base/customer/label", 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->nodes().first()->children.size() == 4; }, 3000));
    DialogRoute::openRoutes().last()->close();
    ASSERT_TRUE(dialogsClosed());
    // From a type: under that type.
    menu(QStringLiteral("地区"), "labelMenuAdd");
    enter(QStringLiteral("华南"));
    ASSERT_TRUE(waitRequests("POST", "base/customer/label", 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->nodes().last()->children.size() == 2; }, 3000));

    const QString fifty(50, QLatin1Char('y'));
    EXPECT_EQ(bodies("POST", "base/customer/label"),
              (QList<Json>{Json{{"id", nullptr}, {"name", "中客户"}, {"type_name", "等级"}},
                           Json{{"id", nullptr}, {"name", fifty.toStdString()}, {"type_name", "等级"}},
                           Json{{"id", nullptr}, {"name", "华南"}, {"type_name", "地区"}}}));
    EXPECT_EQ(tree(),
              (QStringList{"等级:等级[3:大客户,4:小客户,101:中客户,102:" + fifty + "]", "地区:地区[5:华东,103:华南]"}));
    EXPECT_EQ(events.count(QStringLiteral("tips:标签文字长度不超过50个字符")), 2) << "50 warns and is sent";
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(LabelPanel, ANewTypeReloadsTheTreeOpenedAndSelectedAtIt)
{
    makePanel();
    server.onJson("GET", "base/customer/label_group",
                  ok(Json::array({group("等级", {{3, "大客户"}, {4, "小客户"}}), group("地区", {{5, "华东"}}),
                                  group("来源", {{101, "来源"}})})));
    menu(QStringLiteral("等级"), "labelMenuAddType");
    enter(QStringLiteral("来源"));
    ASSERT_TRUE(dialogsClosed()) << "the dialog closes once the type is saved";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->nodes().size() == 3; }, 3000));
    EXPECT_EQ(bodies("POST", "base/customer/label"),
              (QList<Json>{Json{{"id", nullptr}, {"name", "来源"}, {"type_name", "来源"}}}));
    EXPECT_EQ(server.requestsTo("base/customer/label_group").size(), 2);
    EXPECT_EQ(m_panel->selectedKey(), QStringLiteral("来源"));
    EXPECT_TRUE(m_panel->nodes().last()->expanded);
    EXPECT_TRUE(shown(QStringLiteral("101")));
    EXPECT_TRUE(told.isEmpty()) << "the owner is not told";
}

TEST_F(LabelPanel, ARenameShowsTheNewNameAndKeepsTheKey)
{
    server.onJson("POST", "base/customer/label_type", Json{{"retCode", -1}, {"msg", "不行"}});
    makePanel();
    menu(QStringLiteral("等级"), "labelMenuRename");
    QLineEdit *line = inputLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("等级"));
    EXPECT_EQ(line->maxLength(), 20);
    enter(QStringLiteral("级别"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->nodes().first()->label == QStringLiteral("级别"); }, 3000));
    expand(QStringLiteral("等级"));
    menu(QStringLiteral("4"), "labelMenuRename");
    enter(QStringLiteral("普通客户"));
    ASSERT_TRUE(waitRequests("POST", "base/customer/label", 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree().first().contains(QStringLiteral("4:普通客户")); }, 3000));
    EXPECT_EQ(bodies("POST", "base/customer/label_type"),
              (QList<Json>{Json{{"fore_name", "等级"}, {"new_name", "级别"}}}));
    EXPECT_EQ(bodies("POST", "base/customer/label"),
              (QList<Json>{Json{{"id", 4}, {"name", "普通客户"}, {"type_name", "等级"}}}))
        << "the type is still found by its old name";
    EXPECT_EQ(tree().first(), QStringLiteral("等级:级别[3:大客户,4:普通客户]"));
}

TEST_F(LabelPanel, TheWidthFollowsTheDragWithinItsBounds)
{
    makePanel(101, 300);
    auto *tree = m_panel->findChild<QWidget *>("labelTree");
    EXPECT_TRUE(tree->isVisible());
    EXPECT_TRUE(button("labelPanelToggle")->isVisible());
    drag(-1);
    EXPECT_EQ(m_panel->labelWidth(), 100);
    EXPECT_FALSE(m_panel->findChild<QWidget *>("labelTree")->isVisible()) << "at 100 the tree is hidden";
    EXPECT_TRUE(m_panel->findChild<QWidget *>("labelPanelTitle")->isVisible());
    drag(-500);
    drag(1000);
    EXPECT_EQ(widths, (QList<double>{100, 0, 300}));
    EXPECT_EQ(m_panel->width(), 300);
    EXPECT_TRUE(m_panel->findChild<QWidget *>("labelTree")->isVisible());
}

TEST_F(LabelPanel, TheFirstExpandAllPressLeavesTheTreeCollapsed)
{
    makePanel();
    press("labelPanelToggle");
    EXPECT_TRUE(m_panel->toggleFlag());
    EXPECT_EQ(button("labelPanelToggle")->params().icon, 0xE649);
    EXPECT_FALSE(shown(QStringLiteral("3")));
    press("labelPanelToggle");
    EXPECT_EQ(button("labelPanelToggle")->params().icon, 0xE64C);
    EXPECT_TRUE(shown(QStringLiteral("3")));
    EXPECT_TRUE(shown(QStringLiteral("5")));
    EXPECT_TRUE(told.isEmpty());
}

} // namespace
