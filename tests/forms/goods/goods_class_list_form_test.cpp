#include "forms/bill/bill_form_fixture.h"

#include "forms/goods/goods_class_list_form.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid_pointer.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kSix = QStringLiteral("      ");

struct Node
{
    QString name;
    qint64 parent = 0;
};

} // namespace

// The class list against a stand-in server that keeps a small tree of classes, in its order, and
// answers the list, add, rename, delete and move-to-top requests from it.
class GoodsClassListFormTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        placeWorkAreaInNavigator();
        m_window->resize(1200, 800);
        Prefs::getInstance().remove(GoodsClassListForm::kGridKey);
        addModule(102, QStringLiteral("GoodsClassListForm"), std::nullopt);
        Firm::config->defaultClassId = 1;
        // 1 默认分类, 2 服装 (3 上衣 with 6 衬衫 and 7 T恤, 4 裤子, 5 裙子), 8 食品.
        for (const auto &[id, name, parent] :
             std::initializer_list<std::tuple<qint64, const char *, qint64>>{{1, "默认分类", 0},
                                                                             {2, "服装", 0},
                                                                             {3, "上衣", 2},
                                                                             {4, "裤子", 2},
                                                                             {5, "裙子", 2},
                                                                             {6, "衬衫", 3},
                                                                             {7, "T恤", 3},
                                                                             {8, "食品", 0}}) {
            tree[id] = Node{QString::fromUtf8(name), parent};
            order.append(id);
        }
        server.on("GET", "base/goods_class/list", [this](const StandinServer::Request &r) {
            const qint64 parent = r.query.queryItemValue("par_id").toLongLong();
            Json out = Json::array();
            for (qint64 id : order)
                if (tree[id].parent == parent)
                    out.push_back(row(id));
            return StandinServer::Reply::json(ok(out));
        });
        server.on("POST", "base/goods_class/list", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            if (refuseAdd)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "已有同名分类"}});
            const qint64 id = nextId++;
            tree[id] = Node{QString::fromStdString(body["name"].get<std::string>()), body["par_id"].get<qint64>()};
            const qsizetype after = body["curr_id"].is_number() ? order.indexOf(body["curr_id"].get<qint64>()) : -1;
            order.insert(after >= 0 ? after + 1 : order.size(), id);
            return StandinServer::Reply::json(ok(Json::array({row(id)})));
        });
        servePut();
        server.on("DELETE", "base/goods_class/list", [this](const StandinServer::Request &r) {
            if (!deleteRefusal.empty())
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", deleteRefusal}});
            const qint64 id = r.bodyJson()["id"].get<qint64>();
            tree.erase(id);
            order.removeAll(id);
            return StandinServer::Reply::json(ok(Json()));
        });
        server.on("POST", "base/goods_class/top", [this](const StandinServer::Request &r) {
            const qint64 id = r.bodyJson()["id"].get<qint64>();
            order.removeAll(id);
            order.prepend(id);
            return StandinServer::Reply::json(ok(Json()));
        });
    }

    void TearDown() override
    {
        BillFormFixture::TearDown();
        Prefs::getInstance().remove(GoodsClassListForm::kGridKey);
    }

    // Renames as asked, or refuses while refuseRename is set.
    void servePut()
    {
        server.on("PUT", "base/goods_class/list", [this](const StandinServer::Request &r) {
            if (refuseRename)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "改名失败"}});
            const Json body = r.bodyJson();
            tree[body["id"].get<qint64>()].name = QString::fromStdString(body["name"].get<std::string>());
            return StandinServer::Reply::json(ok(Json()));
        });
    }

    Json row(qint64 id)
    {
        qint64 sons = 0;
        for (const auto &[other, node] : tree)
            sons += node.parent == id ? 1 : 0;
        return Json{{"id", id},
                    {"name", tree[id].name.toStdString()},
                    {"par_id", tree[id].parent},
                    {"son_count", sons},
                    {"sort_id", order.indexOf(id)}};
    }

    GoodsClassListForm *open(size_t rows = 3)
    {
        auto *form = new GoodsClassListForm;
        FormRoutes::inst().newTab(form, QStringLiteral("GoodsClassListForm"));
        showSelectedTab();
        waitIdle(form, rows);
        return form;
    }

    static void waitIdle(GoodsClassListForm *form, size_t rows)
    {
        EXPECT_EVENTUALLY(form->gridCtrl().isInit && !form->gridCtrl().isLoading() &&
                          form->gridCtrl().rows().size() == rows);
        QApplication::processEvents();
    }

    // The shown tree, a line per row: the row number, the indent made visible and the name.
    static QStringList lines(GoodsClassListForm *form)
    {
        QStringList out;
        for (const DataRowPtr &r : form->gridCtrl().rows()) {
            const auto text = [&](const QString &field) {
                const DataCell *c = r->cell(field);
                return c && !c->value().isNull() ? c->value().toString() : QString();
            };
            out << text(FormGridController::rowNumberField) + QLatin1Char(' ') +
                       text(QStringLiteral("space")).replace(kSix, QStringLiteral(">")) + text(QStringLiteral("name"));
        }
        return out;
    }

    static int rowOf(GoodsClassListForm *form, const QString &name)
    {
        const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (const DataCell *c = rows[i]->cell(QStringLiteral("name")); c && c->value().toString() == name)
                return int(i);
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }

    QPoint cellPoint(GoodsClassListForm *form, const QString &name, const QString &field,
                     const std::function<QPointF(const QRectF &)> &at = {})
    {
        std::optional<QPoint> p;
        EXPECT_EVENTUALLY((p = formGridCellPoint(form->grid(), rowOf(form, name), field, at)).has_value())
            << field.toStdString();
        return p.value_or(QPoint());
    }

    // A single click: one close after a click on the same row would be the grid's double tap.
    void click(QPoint p)
    {
        const qint64 wait = QApplication::doubleClickInterval() + 50 - m_sinceClick.elapsed();
        if (m_sinceClick.isValid() && wait > 0)
            QTest::qWait(int(wait));
        clickInWindow(m_window.get(), p);
        m_sinceClick.start();
    }

    void clickCell(GoodsClassListForm *form, const QString &name, const char *field)
    {
        click(cellPoint(form, name, QString::fromLatin1(field)));
    }

    // The open or closed mark of a class, right after its indent.
    void clickMark(GoodsClassListForm *form, const QString &name, int depth)
    {
        const double indent = QFontMetricsF([] {
                                  QFont f;
                                  f.setPixelSize(13);
                                  return f;
                              }())
                                  .horizontalAdvance(kSix.repeated(depth));
        click(cellPoint(form, name, QStringLiteral("name"),
                        [indent](const QRectF &r) { return QPointF(r.left() + 6 + indent + 12, r.center().y()); }));
    }

    void toggleByMark(GoodsClassListForm *form, const QString &name, int depth, size_t rowsAfter)
    {
        clickMark(form, name, depth);
        waitIdle(form, rowsAfter);
        EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), rowsAfter);
    }

    TextEditor *inputField() const
    {
        DialogRoute *route = topRoute();
        return route ? route->findChild<TextEditor *>(QStringLiteral("inputField")) : nullptr;
    }

    // Types text into the open input dialog and confirms it with Enter.
    void enterName(const QString &text)
    {
        EXPECT_EVENTUALLY(inputField() != nullptr);
        TextEditor *field = inputField();
        ASSERT_NE(field, nullptr);
        auto *line = qobject_cast<QLineEdit *>(field->field());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
    }

    void closeTopDialog()
    {
        DialogRoute *route = topRoute();
        ASSERT_TRUE(route);
        route->close(QVariant());
        EXPECT_EVENTUALLY(topRoute() != route);
    }

    QList<StandinServer::Request> sent(const char *method, const char *path = "base/goods_class/list")
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requestsTo(path))
            if (r.method == QString::fromLatin1(method))
                out << r;
        return out;
    }

    std::map<qint64, Node> tree;
    QList<qint64> order;
    qint64 nextId = 20;
    bool refuseAdd = false;
    bool refuseRename = false;
    std::string deleteRefusal;
    QElapsedTimer m_sinceClick;
};

// The top level comes as one page of 1000; a class's children come in right below it, six blanks
// deeper per level, by its mark or a double click, and closing it takes every row opened below it.
TEST_F(GoodsClassListFormTest, OpeningAClassShowsItsChildrenBelowItAndClosingTakesAllBelow)
{
    GoodsClassListForm *form = open();
    EXPECT_EQ(lines(form), (QStringList{"1 默认分类", "2 服装", "3 食品"}));
    const auto top = sent("GET");
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0].query.queryItemValue("par_id"), "0");
    EXPECT_EQ(top[0].query.queryItemValue("page"), "1");
    EXPECT_EQ(top[0].query.queryItemValue("page_size"), "1000");
    shot(m_window.get(), QStringLiteral("goods_class_list_closed"));

    toggleByMark(form, QStringLiteral("服装"), 0, 6);
    EXPECT_EQ(lines(form), (QStringList{"1 默认分类", "2 服装", "3 >上衣", "4 >裤子", "5 >裙子", "6 食品"}));
    const auto children = sent("GET");
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[1].query.queryItemValue("par_id"), "2");
    EXPECT_FALSE(children[1].query.hasQueryItem("page")) << "children come unpaged";
    EXPECT_TRUE(form->currItem() && form->currItem()->id.get() == 2 && form->currItem()->expand);

    // A double click opens a class with children; the grandchildren are twelve blanks in.
    doubleClickInWindow(m_window.get(), cellPoint(form, QStringLiteral("上衣"), QStringLiteral("name")));
    waitIdle(form, 8);
    EXPECT_EQ(lines(form),
              (QStringList{"1 默认分类", "2 服装", "3 >上衣", "4 >>衬衫", "5 >>T恤", "6 >裤子", "7 >裙子", "8 食品"}));
    shot(m_window.get(), QStringLiteral("goods_class_list_open"));

    // Closing the top class takes its children and the grandchildren opened below them.
    toggleByMark(form, QStringLiteral("服装"), 0, 3);
    EXPECT_EQ(lines(form), (QStringList{"1 默认分类", "2 服装", "3 食品"}));
    EXPECT_EQ(sent("GET").size(), 3) << "closing asks the server nothing";
    EXPECT_TRUE(form->currItem() && form->currItem()->id.get() == 2 && !form->currItem()->expand);

    // A click beside the mark of a class, or on a class without children, toggles nothing.
    clickCell(form, QStringLiteral("默认分类"), "name");
    clickMark(form, QStringLiteral("默认分类"), 0);
    QTest::qWait(50);
    EXPECT_EQ(form->gridCtrl().rows().size(), 3u);
    EXPECT_EQ(sent("GET").size(), 3);
}

// Each name of the continuous input dialog is added: a child of a class without children opens
// it and shows the child the server lists; a sibling goes before the next sibling of its class,
// after all that is open below the class; a refused add toasts and adds no row.
TEST_F(GoodsClassListFormTest, InsertedClassesGoWhereTheTreeSaysAndTheDialogStaysOpen)
{
    GoodsClassListForm *form = open();

    // A child of 食品, which has none: the class opens and shows the child from the server.
    clickCell(form, QStringLiteral("食品"), "column_add_child");
    EXPECT_EVENTUALLY(inputField() != nullptr);
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("请输入分类名称")));
    enterName(QStringLiteral("水果"));
    waitIdle(form, 4);
    EXPECT_EQ(lines(form), (QStringList{"1 默认分类", "2 服装", "3 食品", "4 >水果"}));
    const auto added = sent("POST");
    ASSERT_EQ(added.size(), 1);
    const Json body = added[0].bodyJson();
    EXPECT_EQ(body["par_id"], Json(8));
    EXPECT_TRUE(!body.contains("curr_id") || body["curr_id"].is_null());
    EXPECT_EQ(body["name"], Json("水果"));
    EXPECT_EQ(body["ret_value"], Json(true));
    EXPECT_EQ(sent("GET").back().query.queryItemValue("par_id"), "8");
    EXPECT_TRUE(inputField() != nullptr) << "the dialog stays for the next name";
    EXPECT_TRUE(inputField()->text().isEmpty());

    // A second child of the now open class goes after the first.
    enterName(QStringLiteral("蔬菜"));
    waitIdle(form, 5);
    EXPECT_EQ(lines(form), (QStringList{"1 默认分类", "2 服装", "3 食品", "4 >水果", "5 >蔬菜"}));
    closeTopDialog();

    // A sibling of the open 服装 goes before 食品, below 服装's children.
    toggleByMark(form, QStringLiteral("服装"), 0, 8);
    clickCell(form, QStringLiteral("服装"), "column_add_brother");
    enterName(QStringLiteral("鞋帽"));
    waitIdle(form, 9);
    EXPECT_EQ(lines(form), (QStringList{"1 默认分类", "2 服装", "3 >上衣", "4 >裤子", "5 >裙子", "6 鞋帽", "7 食品",
                                        "8 >水果", "9 >蔬菜"}));
    EXPECT_EQ(sent("POST").back().bodyJson()["curr_id"], Json(2));
    EXPECT_EQ(sent("POST").back().bodyJson()["par_id"], Json(0));
    closeTopDialog();

    // A sibling of the last class of a level, which is open, goes below what is open under it.
    toggleByMark(form, QStringLiteral("上衣"), 1, 11);
    clickCell(form, QStringLiteral("上衣"), "column_add_brother");
    enterName(QStringLiteral("外套"));
    waitIdle(form, 12);
    EXPECT_EQ(lines(form).mid(2, 5), (QStringList{"3 >上衣", "4 >>衬衫", "5 >>T恤", "6 >外套", "7 >裤子"}));
    closeTopDialog();

    // The server refuses: a toast, no row, and the dialog stays for another try.
    refuseAdd = true;
    clickCell(form, QStringLiteral("裙子"), "column_add_brother");
    enterName(QStringLiteral("服装"));
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty() && seam->toasts.last().message == QStringLiteral("分类添加失败！"));
    EXPECT_EQ(form->gridCtrl().rows().size(), 12u);
    EXPECT_TRUE(inputField() != nullptr);
    // An empty name sends nothing.
    const qsizetype posts = sent("POST").size();
    enterName(QString());
    QTest::qWait(50);
    EXPECT_EQ(sent("POST").size(), posts);
    closeTopDialog();

    // Closing 服装 takes the sibling added under it too; the reopened level is the server's.
    refuseAdd = false;
    toggleByMark(form, QStringLiteral("服装"), 0, 6);
    EXPECT_EQ(lines(form), (QStringList{"1 默认分类", "2 服装", "3 鞋帽", "4 食品", "5 >水果", "6 >蔬菜"}));
}

// With no rows at all the toolbar's 新增 adds a top-level class; with rows it adds a sibling of
// the last one.
TEST_F(GoodsClassListFormTest, TheToolbarAddsBesideTheLastRowOrAtTheTopLevel)
{
    std::map<qint64, Node> kept = tree;
    QList<qint64> keptOrder = order;
    tree.clear();
    order.clear();
    GoodsClassListForm *form = open(0);
    auto *button = form->findChild<QWidget *>(QStringLiteral("goodsClassAdd"));
    ASSERT_TRUE(button);
    click(button->mapTo(m_window.get(), button->rect().center()));
    enterName(QStringLiteral("新分类"));
    waitIdle(form, 1);
    EXPECT_EQ(lines(form), (QStringList{"1 新分类"}));
    Json body = sent("POST").back().bodyJson();
    EXPECT_EQ(body["par_id"], Json(0));
    EXPECT_TRUE(!body.contains("curr_id") || body["curr_id"].is_null());
    // The dialog's class stays the one of its opening: the next name is a top-level class too.
    enterName(QStringLiteral("第二"));
    waitIdle(form, 2);
    EXPECT_EQ(lines(form), (QStringList{"1 新分类", "2 第二"}));
    body = sent("POST").back().bodyJson();
    EXPECT_TRUE(!body.contains("curr_id") || body["curr_id"].is_null());
    closeTopDialog();

    // With rows, the button adds a sibling of the last one.
    click(button->mapTo(m_window.get(), button->rect().center()));
    enterName(QStringLiteral("第三"));
    waitIdle(form, 3);
    EXPECT_EQ(lines(form), (QStringList{"1 新分类", "2 第二", "3 第三"}));
    EXPECT_EQ(sent("POST").back().bodyJson()["curr_id"], Json(21));
    closeTopDialog();
    // The rows keep every key of the class: a child of the added class opens it.
    clickCell(form, QStringLiteral("第二"), "column_add_child");
    enterName(QStringLiteral("其下"));
    waitIdle(form, 4);
    EXPECT_EQ(lines(form), (QStringList{"1 新分类", "2 第二", "3 >其下", "4 第三"}));
    closeTopDialog();
    tree = kept;
    order = keptOrder;
}

// A rename shows the old name without selecting it and takes 100 characters, as adding does; a
// longer stored name is offered whole, so a plain OK sends it uncut. An empty name is refused with
// a toast. The row takes the new name only once the server has taken it; a refused rename leaves
// the old name on screen.
TEST_F(GoodsClassListFormTest, RenameTakesAHundredCharactersAndShowsOnlyWhatTheServerTook)
{
    const QString hundred = QString(QStringLiteral("一二三四五六七八九十")).repeated(10);
    const QString stored = QStringLiteral("长") + hundred + QStringLiteral("名");
    tree[5].name = stored; // 102 characters, as another client may have stored
    GoodsClassListForm *form = open();
    clickCell(form, QStringLiteral("食品"), "column_modify");
    EXPECT_EVENTUALLY(inputField() != nullptr);
    EXPECT_EQ(inputField()->text(), QStringLiteral("食品"));
    auto *line = qobject_cast<QLineEdit *>(inputField()->field());
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->hasSelectedText());
    enterName(QString());
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty() && seam->toasts.last().message == QStringLiteral("名称不能为空"));
    EXPECT_EQ(lines(form)[2], QStringLiteral("3 食品"));
    EXPECT_TRUE(sent("PUT").isEmpty());

    // The 101st character cannot be typed; a class without children is renamed by a double click.
    // While the server has not answered, the row keeps its old name.
    StandinServer::Reply held = StandinServer::Reply::json(ok(Json()));
    held.held = true;
    server.on("PUT", "base/goods_class/list", [this, held](const StandinServer::Request &r) {
        const Json body = r.bodyJson();
        tree[body["id"].get<qint64>()].name = QString::fromStdString(body["name"].get<std::string>());
        return held;
    });
    doubleClickInWindow(m_window.get(), cellPoint(form, QStringLiteral("食品"), QStringLiteral("name")));
    enterName(hundred + QStringLiteral("多"));
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    ASSERT_EQ(sent("PUT").size(), 1);
    EXPECT_EQ(sent("PUT")[0].bodyJson(), (Json{{"id", 8}, {"name", hundred.toStdString()}}));
    QTest::qWait(50);
    EXPECT_EQ(lines(form)[2], QStringLiteral("3 食品")) << "not before the server took it";
    server.releaseHeld();
    EXPECT_EVENTUALLY_EQ(lines(form)[2], QStringLiteral("3 ") + hundred);

    // Refused by the server: the old name stays.
    refuseRename = true;
    servePut();
    clickCell(form, QStringLiteral("服装"), "column_modify");
    enterName(QStringLiteral("衣物"));
    EXPECT_EVENTUALLY_EQ(sent("PUT").size(), 2);
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty() && seam->toasts.last().message == QStringLiteral("改名失败"));
    QApplication::processEvents();
    EXPECT_EQ(lines(form)[1], QStringLiteral("2 服装"));

    // A stored name longer than the limit is offered whole, and OK sends it as it is.
    refuseRename = false;
    toggleByMark(form, QStringLiteral("服装"), 0, 6);
    doubleClickInWindow(m_window.get(), cellPoint(form, stored, QStringLiteral("name")));
    EXPECT_EVENTUALLY(inputField() != nullptr);
    EXPECT_EQ(inputField()->text(), stored);
    QTest::keyClick(qobject_cast<QLineEdit *>(inputField()->field()), Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(sent("PUT").size(), 3);
    EXPECT_EQ(sent("PUT")[2].bodyJson(), (Json{{"id", 5}, {"name", stored.toStdString()}}));
}

// Deleting asks once, twice for a class with children; the default class is offered a rename and
// never deleted; a refusal is shown and changes nothing; a delete or a move to the top reloads the
// top level closed.
TEST_F(GoodsClassListFormTest, DeletingAsksAsTheClassNeedsAndMoveToTopReloads)
{
    GoodsClassListForm *form = open();

    // The default class: the question offers a rename, which the answer opens; no delete is sent.
    clickCell(form, QStringLiteral("默认分类"), "column_delete");
    EXPECT_EVENTUALLY(topDialogText().contains(
        QStringLiteral("当前分类是系统配置的默认分类，不能删除，可以修改这个分类的名称，立即修改吗？")));
    confirmTop();
    EXPECT_EVENTUALLY(inputField() != nullptr && inputField()->text() == QStringLiteral("默认分类"));
    closeTopDialog();
    clickCell(form, QStringLiteral("默认分类"), "column_delete");
    cancelTop();
    EXPECT_TRUE(sent("DELETE").isEmpty());

    // A class with children asks twice; a no to the first question stops.
    toggleByMark(form, QStringLiteral("服装"), 0, 6);
    clickCell(form, QStringLiteral("服装"), "column_delete");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("分类含有下级分类，是否一并删除？")));
    cancelTop();
    EXPECT_TRUE(sent("DELETE").isEmpty());

    // Refused: the message in a tips dialog, the open tree unchanged.
    deleteRefusal = "分类下还有货品";
    clickCell(form, QStringLiteral("服装"), "column_delete");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("分类含有下级分类，是否一并删除？")));
    confirmTop();
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除当前分类【服装】？")));
    confirmTop();
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("分类下还有货品")));
    confirmTop();
    ASSERT_EQ(sent("DELETE").size(), 1);
    EXPECT_EQ(sent("DELETE")[0].bodyJson(), (Json{{"id", 2}}));
    EXPECT_EQ(form->gridCtrl().rows().size(), 6u);

    // Accepted: the list reloads, the top level closed.
    deleteRefusal.clear();
    clickCell(form, QStringLiteral("裤子"), "column_delete");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除当前分类【裤子】？")));
    confirmTop();
    waitIdle(form, 3);
    EXPECT_EQ(lines(form), (QStringList{"1 默认分类", "2 服装", "3 食品"}));

    // 置顶 sends the class and its parent, then reloads from the server's new order.
    toggleByMark(form, QStringLiteral("服装"), 0, 5);
    clickCell(form, QStringLiteral("食品"), "column_top");
    EXPECT_EVENTUALLY_EQ(sent("POST", "base/goods_class/top").size(), 1);
    EXPECT_EQ(sent("POST", "base/goods_class/top")[0].bodyJson(), (Json{{"id", 8}, {"par_id", 0}}));
    waitIdle(form, 3);
    EXPECT_EVENTUALLY_EQ(lines(form), (QStringList{"1 食品", "2 默认分类", "3 服装"}));
}
