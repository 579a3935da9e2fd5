/*
 * Drives the shop list end to end: a shop is added, renamed and deleted through real clicks and
 * the input dialog, and the outcome is checked both in the grid and in the records of db(). The
 * helpers split the work: two act on the topmost dialog, one reads the grid and one the store. The
 * steps build on each other, because the rename and the delete use the row the add created and the
 * id read from the store right after it.
 */
#include "app/demo_fixture.h"

#include "forms/base/subject/shop_list_form.h"
#include "support/eventually.h"
#include "support/shown_toasts.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The demo firm's admin keeps the institutions: the list opened from the route table, named
// through the real input dialog, the demo service keeping and refusing what it is asked.
class DemoShopsTest : public DemoFixture
{
protected:
    ShopListForm *openShops()
    {
        return DemoFixture::openList<ShopListForm>(QStringView(ShopListForm::routeName).toString());
    }

    // Takes the last open route, which is the topmost dialog. The pointer is assigned inside the
    // awaited condition, so it comes from the very poll that succeeded; if the wait runs out it
    // stays null, and the callers assert on that.
    static QLineEdit *inputLine()
    {
        QLineEdit *line = nullptr;
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                          (line = DialogRoute::openRoutes().last()->findChild<QLineEdit *>()) != nullptr);
        return line;
    }

    // Waits until no dialog at all is open, so a button that leaves its dialog standing fails here
    // and not in a later step. The ASSERT ends only this helper, not the calling test.
    static void pressInput(const char *button)
    {
        ASSERT_FALSE(DialogRoute::openRoutes().isEmpty());
        clickThroughWindow(DialogRoute::openRoutes().last()->findChild<QWidget *>(QString::fromLatin1(button)));
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    }

    // Keeps the grid's row order, so comparing the result with a list checks the order of the
    // shops too.
    static QStringList names(ShopListForm *form)
    {
        QStringList out;
        for (const DataRowPtr &row : form->gridCtrl().rows())
            out << row->cell(QStringLiteral("name"))->value().toString();
        return out;
    }

    // Reads the store and not the grid, so it shows what the service kept. A record without a name
    // counts as having an empty one, and the first match wins.
    std::optional<Json> shopNamed(const QString &name)
    {
        for (const Json &s : db().records(QStringLiteral("shop")))
            if (QString::fromStdString(s.value("name", std::string())) == name)
                return s;
        return std::nullopt;
    }
};

TEST_F(DemoShopsTest, AnInstitutionIsAddedRenamedAndDeleted)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    ShopListForm *form = openShops();
    ASSERT_NE(form, nullptr);
    // One shop to begin with is what makes the row numbers below hold: the added shop lands in row
    // 1, the system's own stays in row 0.
    EXPECT_EQ(names(form), QStringList{QStringLiteral("总店")});
    auto *title = form->findChild<QWidget *>(QStringLiteral("shopListTitle"));
    ASSERT_NE(title, nullptr);
    QStringList titleTexts;
    for (const QLabel *label : title->findChildren<QLabel *>())
        titleTexts << label->text();
    EXPECT_TRUE(titleTexts.contains(QStringLiteral("机构"))) << titleTexts.join(u'|').toStdString();

    // An empty name is refused before anything is sent.
    clickThroughWindow(form->findChild<QWidget *>(QStringLiteral("shopListAdd")));
    ASSERT_NE(inputLine(), nullptr);
    pressInput("inputOk");
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("名称不能为空!"))) << shownToasts().join(u',').toStdString();
    EXPECT_EQ(db().records(QStringLiteral("shop")).size(), 1);

    clickThroughWindow(form->findChild<QWidget *>(QStringLiteral("shopListAdd")));
    QLineEdit *line = inputLine();
    ASSERT_NE(line, nullptr);
    typeAsInputMethod(line, QStringLiteral("东区分店"));
    QTest::qWait(400); // the dialog fades in
    shot(root.get(), QStringLiteral("demo_shop_name_dialog"));
    pressInput("inputOk");
    EXPECT_EVENTUALLY(names(form) == (QStringList{QStringLiteral("总店"), QStringLiteral("东区分店")}));
    const std::optional<Json> added = shopNamed(QStringLiteral("东区分店"));
    ASSERT_TRUE(added.has_value());
    // The id survives the rename, so the same record can be found under its new name and later be
    // shown to be gone.
    const qint64 id = (*added)["id"].get<qint64>();

    // The last argument makes it a double click, which opens the same input dialog with the row's
    // present name filled in.
    clickGridCell(form->grid(), 1, QStringLiteral("name"), Qt::LeftButton, true);
    line = inputLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("东区分店"));
    typeAsInputMethod(line, QStringLiteral("东城店"), true);
    pressInput("inputOk");
    EXPECT_EVENTUALLY(names(form) == (QStringList{QStringLiteral("总店"), QStringLiteral("东城店")}));
    EXPECT_EQ(db().record(QStringLiteral("shop"), id).value_or(Json())["name"], "东城店");
    shot(root.get(), QStringLiteral("demo_shop_list"));

    // The system's institution is asked about like any other; the service refuses it.
    clickGridCell(form->grid(), 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【总店】"))) << topDialogText().toStdString();
    pressConfirm();
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("系统机构【总店】不能删除")))
        << shownToasts().join(u',').toStdString();
    // Both rows are still there, so row 1 is still the renamed shop for the next click.
    EXPECT_EQ(form->gridCtrl().rows().size(), 2u);

    clickGridCell(form->grid(), 1, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【东城店】"))) << topDialogText().toStdString();
    pressConfirm();
    EXPECT_EVENTUALLY(names(form) == QStringList{QStringLiteral("总店")});
    EXPECT_FALSE(db().record(QStringLiteral("shop"), id).has_value());
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
