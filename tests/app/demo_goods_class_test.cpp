#include "app/demo_fixture.h"

#include "forms/goods/goods_class_list_form.h"
#include "forms/goods/service_goods_list_form.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin keeps the goods classes and looks at the service goods, from the route
// table against the demo service.
class DemoGoodsClassTest : public DemoFixture
{
protected:
    void openProgram()
    {
        ASSERT_TRUE(startProgram());
        logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
        waitForMainWindow();
        ASSERT_TRUE(mainWindowShown());
    }

    template <class Form> Form *openForm(const char *route)
    {
        (void)Routes::inst().toNamed(QString::fromLatin1(route));
        Form *form = nullptr;
        EXPECT_EVENTUALLY((form = root->findChild<Form *>()) != nullptr && form->grid() && form->gridCtrl().isInit &&
                          !form->gridCtrl().isLoading() && !form->gridCtrl().rows().empty());
        return form;
    }

    static QStringList column(const std::vector<DataRowPtr> &rows, const char *field)
    {
        QStringList out;
        for (const DataRowPtr &r : rows) {
            const DataCell *c = r->cell(QString::fromLatin1(field));
            out << (c && !c->value().isNull() ? c->value().toString() : QString());
        }
        return out;
    }

    static int rowOf(GoodsClassListForm *form, const QString &name)
    {
        return int(column(form->gridCtrl().rows(), "name").indexOf(name));
    }

    QPoint point(FormGrid *grid, int row, const QString &field, const std::function<QPointF(const QRectF &)> &at = {})
    {
        std::optional<QPoint> p;
        EXPECT_EVENTUALLY((p = formGridCellPoint(grid, row, field, at)).has_value()) << field.toStdString();
        return p.value_or(QPoint());
    }

    // Clicks apart by more than a double click's interval: the grid reads two quick clicks on a
    // row as a double tap.
    void click(QWidget *window, QPoint p)
    {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        clickInWindow(window, p);
    }

    static ConfirmDialog *confirmShown(const QString &text)
    {
        const auto routes = DialogRoute::openRoutes();
        if (routes.isEmpty())
            return nullptr;
        auto *confirm = routes.last()->findChild<ConfirmDialog *>();
        if (!confirm)
            return nullptr;
        for (const QLabel *l : routes.last()->findChildren<QLabel *>())
            if (l->text().contains(text))
                return confirm;
        for (const SuperRichText *r : routes.last()->findChildren<SuperRichText *>())
            if (r->text().contains(text))
                return confirm;
        return nullptr;
    }

    void answer(const QString &question, bool yes)
    {
        ConfirmDialog *confirm = nullptr;
        EXPECT_EVENTUALLY((confirm = confirmShown(question)) != nullptr) << question.toStdString();
        ASSERT_NE(confirm, nullptr);
        DialogRoute *route = DialogRoute::openRoutes().last();
        QTest::mouseClick(yes ? confirm->confirmButton() : confirm->cancelButton(), Qt::LeftButton);
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty() || DialogRoute::openRoutes().last() != route);
    }
};

// The top level shows closed; a class opens by its mark with its children below it; a child added
// to a class without children opens that class; the default class is offered a rename and never
// deleted; a class with children asks twice and the service's refusal is shown with the tree kept.
TEST_F(DemoGoodsClassTest, TheClassTreeOpensAddsAChildAndDeletesOnlyWhatTheServiceAllows)
{
    openProgram();
    auto *form = openForm<GoodsClassListForm>("GoodsClassListForm");
    ASSERT_NE(form, nullptr);
    QWidget *window = form->window();
    EXPECT_EQ(column(form->gridCtrl().rows(), "name"),
              (QStringList{"默认分类", "服装", "食品饮料", "日用百货", "数码电器"}));

    // 服装 opens by its mark: 上衣 and 裤子 below it, six blanks in.
    click(window, point(form->grid(), rowOf(form, QStringLiteral("服装")), QStringLiteral("name"),
                        [](const QRectF &r) { return QPointF(r.left() + 6 + 12, r.center().y()); }));
    EXPECT_EVENTUALLY_EQ(column(form->gridCtrl().rows(), "name"),
                         (QStringList{"默认分类", "服装", "上衣", "裤子", "食品饮料", "日用百货", "数码电器"}));
    EXPECT_EQ(column(form->gridCtrl().rows(), "space").mid(1, 3), (QStringList{"", "      ", "      "}));

    // A child of 数码电器, which has none: the class opens on the child the service lists.
    click(window, point(form->grid(), rowOf(form, QStringLiteral("数码电器")), QStringLiteral("column_add_child")));
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY(
        !DialogRoute::openRoutes().isEmpty() &&
        (field = DialogRoute::openRoutes().last()->findChild<TextEditor *>(QStringLiteral("inputField"))));
    ASSERT_NE(field, nullptr);
    auto *line = qobject_cast<QLineEdit *>(field->field());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    for (const QChar c : QStringLiteral("手机"))
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EVENTUALLY(column(form->gridCtrl().rows(), "name").endsWith(QStringLiteral("手机")) &&
                      !form->gridCtrl().isLoading());
    EXPECT_EQ(column(form->gridCtrl().rows(), "name").mid(6), (QStringList{"数码电器", "手机"}));
    QSqlQuery stored =
        db().exec(QStringLiteral("SELECT id FROM record WHERE kind = 'goods_class' AND name = ? AND parent = 9"),
                  {QStringLiteral("手机")});
    EXPECT_TRUE(stored.next()) << "the service keeps the class under 数码电器";
    DialogRoute::openRoutes().last()->close(QVariant());
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    shot(root.get(), QStringLiteral("demo_goods_class_list"));

    // The default class: renaming is offered instead; no delete reaches the service.
    const qint64 classes = db().recordCount(QStringLiteral("goods_class"));
    click(window, point(form->grid(), rowOf(form, QStringLiteral("默认分类")), QStringLiteral("column_delete")));
    answer(QStringLiteral("当前分类是系统配置的默认分类，不能删除"), false);
    EXPECT_EQ(db().recordCount(QStringLiteral("goods_class")), classes);

    // 服装 has children: two questions, then the service's refusal in a tips dialog.
    click(window, point(form->grid(), rowOf(form, QStringLiteral("服装")), QStringLiteral("column_delete")));
    answer(QStringLiteral("分类含有下级分类，是否一并删除？"), true);
    answer(QStringLiteral("确认删除当前分类【服装】？"), true);
    QWidget *tips = nullptr;
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (tips = DialogRoute::openRoutes().last()->findChild<QWidget *>(QStringLiteral("tipsButton"))));
    ASSERT_NE(tips, nullptr);
    QTest::mouseClick(tips, Qt::LeftButton);
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    EXPECT_EQ(db().recordCount(QStringLiteral("goods_class")), classes);
    EXPECT_EQ(form->gridCtrl().rows().size(), 8u) << "the tree is kept as it was";
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// The service goods list shows the service goods only, a stopped one as "停用".
TEST_F(DemoGoodsClassTest, TheServiceGoodsListShowsOnlyServiceGoodsStoppedOnesToo)
{
    openProgram();
    QList<qint64> goodsIds;
    for (QSqlQuery all = db().exec(QStringLiteral("SELECT id FROM record WHERE kind = 'goods'")); all.next();)
        goodsIds << all.value(0).toLongLong();
    // The seed has no service goods: two of its goods become services here.
    int made = 0;
    for (const qint64 id : goodsIds) {
        std::optional<Json> g = db().record(QStringLiteral("goods"), id);
        if (made < 2 && g && g->value("type", 0) == 0) {
            (*g)["type"] = 1;
            db().putRecord(QStringLiteral("goods"), *g);
            ++made;
        }
    }
    qint64 stoppedId = 0;
    QStringList services;
    for (const qint64 id : goodsIds) {
        const std::optional<Json> g = db().record(QStringLiteral("goods"), id);
        if (g && g->value("type", 0) == 1) {
            services << QString::fromStdString(g->value("name", std::string()));
            if (!stoppedId) {
                stoppedId = g->value("id", qint64(0));
                Json changed = *g;
                changed["status"] = 0;
                db().putRecord(QStringLiteral("goods"), changed);
            }
        }
    }
    ASSERT_GE(services.size(), 2);
    auto *form = openForm<ServiceGoodsListForm>("ServiceGoodsListForm");
    ASSERT_NE(form, nullptr);
    QStringList shown = column(form->gridCtrl().rows(), "name");
    shown.sort();
    services.sort();
    EXPECT_EQ(shown, services) << "no ordinary goods";
    const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
    const QStringList ids = column(rows, "id");
    const int stopped = int(ids.indexOf(QString::number(stoppedId)));
    ASSERT_GE(stopped, 0);
    DataColumnPtr status;
    for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
        if (c->field == QLatin1String("status"))
            status = c;
    ASSERT_TRUE(status);
    EXPECT_EQ(status->formattedValueForDisplay(rows[size_t(stopped)]->cell(QStringLiteral("status"))),
              QStringLiteral("停用"));
    for (size_t i = 0; i < rows.size(); ++i)
        if (int(i) != stopped)
            EXPECT_EQ(status->formattedValueForDisplay(rows[i]->cell(QStringLiteral("status"))),
                      QStringLiteral("启用"));
    shot(root.get(), QStringLiteral("demo_service_goods_list"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
