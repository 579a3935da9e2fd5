/*
 * Follows a print template from the gallery to the stored record and back. The gallery's route
 * runs in a coroutine that the test does not await; the value it ends with is the id of the saved
 * template. Meanwhile the test opens the editor, adds a row through the print model, sets the name
 * in a dialog and clicks save. Only when the gallery's value has arrived can the template be
 * loaded by its id and compared.
 */
#include "app/demo_fixture.h"

#include "model/firm.h"
#include "model/print_model.h"
#include "print/template/print_edit_template_page.h"
#include "print/template/print_select_template_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// The demo firm's admin starts a blank template from the gallery, adds a row, names it and saves
// it through the real editor; the demo service keeps it, and it reads back with its row.
class DemoPrintTemplateTest : public DemoFixture
{
protected:
    // Null means that there is no navigator or that another kind of screen is on top, so this can
    // be polled while routes change.
    template <class Screen> static Screen *top()
    {
        RouteNavigator *nav = Routes::inst().navigatorKey();
        return nav ? qobject_cast<Screen *>(nav->top()) : nullptr;
    }
};

TEST_F(DemoPrintTemplateTest, ABlankTemplateFromTheGalleryIsSavedWithItsRow)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());
    ASSERT_TRUE(Firm::data.modifyTemplate.optional().value_or(false));

    // The outer optional tells "still open" from "closed with an invalid value". The test and the
    // coroutine share ownership, so a late answer has somewhere to go even if an assertion has
    // ended the test.
    auto closed = std::make_shared<std::optional<QVariant>>();
    // The pointer is a parameter, not a capture: parameters are kept in the coroutine's frame,
    // while the lambda object is gone at the end of this statement.
    [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to<PrintSelectTemplatePage>({.billTypeId = 4});
    }(closed);
    PrintSelectTemplatePage *gallery = nullptr;
    EXPECT_EVENTUALLY((gallery = top<PrintSelectTemplatePage>()) != nullptr && gallery->cards().size() == 3);
    ASSERT_NE(gallery, nullptr);
    shot(root.get(), QStringLiteral("demo_template_gallery"));

    clickThroughWindow(gallery->addButton());
    PrintEditTemplatePage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = top<PrintEditTemplatePage>()) != nullptr && editor->saveAction() &&
                      !editor->tableGroups()->isEmpty());
    ASSERT_NE(editor, nullptr);

    // A row as the text-row editor saves it.
    PrintRow row;
    row.row.rowOrder = 0;
    row.row.firstRowHeight = 0;
    row.row.rowType = QStringLiteral("text");
    row.addField(QStringLiteral("text"), {.value = QStringLiteral("欢迎光临")});
    // The row goes in through the shared model, not through the editor page; the wait for one tile
    // shows that the open editor has taken it up.
    PrintModel::instance().insertTemplateRow(row.cells, row);
    EXPECT_EVENTUALLY_EQ(int(editor->rowTiles().size()), 1);

    clickThroughWindow(editor->nameItem()->valueArea());
    QLineEdit *input = nullptr;
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (input = DialogRoute::openRoutes().last()->findChild<QLineEdit *>()) != nullptr);
    ASSERT_NE(input, nullptr);
    // setText() replaces whatever the field held; Return then ends the entry, and the wait below
    // shows that the name reached the editor.
    input->setText(QStringLiteral("门店小票"));
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EVENTUALLY(editor->templateName() == "门店小票");
    shot(root.get(), QStringLiteral("demo_template_editor"));

    clickThroughWindow(editor->saveAction());
    // This is set when the gallery's route ends, so the wait covers both the save and the closing
    // of the gallery.
    EXPECT_EVENTUALLY(closed->has_value());
    ASSERT_TRUE(closed->has_value());
    bool number = false;
    // A value that is no number would also convert to 0, so the flag is what proves that an id
    // came back.
    const qint64 id = (*closed)->toLongLong(&number);
    ASSERT_TRUE(number);

    const std::optional<PrtTemplateData> kept = QCoro::waitFor(PrintModel::instance().loadTemplateDetail(id));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->name, "门店小票");
    // The test never sets a width, so 80 is what the blank template brought along.
    EXPECT_EQ(kept->pageWidth, 80);
    EXPECT_EQ(kept->billTypeId, "");
    ASSERT_EQ(kept->row.size(), 1);
    ASSERT_EQ(kept->row[0].field.size(), 1);
    EXPECT_EQ(kept->row[0].field[0].value, "欢迎光临");
}

} // namespace
