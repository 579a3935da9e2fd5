/*
 * Creates an operator in the staff editor, checks the stored record key by key, then opens the
 * editor again on the loaded data and expects the same choices. Widgets are found by object name
 * across the top-level windows, because sheets and questions may stand outside the page. Whatever
 * the second half compares with is copied from the first page before saving, since saving closes
 * it. The outcome object tells when an editor has closed and with what result.
 */
#include "app/demo_fixture.h"

#include "model/firm.h"
#include "model/owner_model.h"
#include "pages/base/owner/owner_info_page.h"
#include "pages/base/owner/owner_power_widget.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin adds a login operator with a few rights and scopes in the staff editor;
// the service keeps every key, and the next opening shows the choices again.
class DemoStaffEditorTest : public DemoFixture
{
protected:
    // The last shown widget of the name in any window (the dialogs stand over the main window).
    template <class T = QWidget> static T *shownOn(QWidget *, const QString &name)
    {
        // A later match overwrites an earlier one, so of several visible widgets with the name the
        // last one found is returned. Hidden ones do not count, and null means that none is shown.
        T *found = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            for (T *w : top->findChildren<T *>(name))
                if (w->isVisible())
                    found = w;
        return found;
    }

    // The editor is longer than its view, so the widget is scrolled in first and the pending
    // events are handled before the click, which has to land where the widget then stands.
    static void tap(OwnerInfoPage *page, QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        page->scrollController->scrollArea()->ensureWidgetVisible(w);
        QApplication::processEvents();
        clickThroughWindow(w);
    }

    // Ticks the first tile of the sheet the tile opens, and confirms.
    static void chooseFirst(OwnerInfoPage *page, OwnerPowerWidget::Tile tile)
    {
        tap(page, shownOn(page, OwnerPowerWidget::tileName(tile)));
        BottomDataSheet *sheet = nullptr;
        // Waits for the tiles too, as the sheet can be visible before it has any, and the first
        // tile is clicked next.
        EXPECT_EVENTUALLY((sheet = shownOn<BottomDataSheet>(page, QStringLiteral("bottomDataSheet"))) &&
                          !sheet->tiles().isEmpty());
        ASSERT_NE(sheet, nullptr);
        clickThroughWindow(sheet->tileWidget(0));
        QApplication::processEvents();
        clickThroughWindow(sheet->findChild<QWidget *>(QStringLiteral("sheetConfirm")));
        // Every sheet has the same object name, so without this wait the next call could pick up
        // the one that is still closing.
        EXPECT_EVENTUALLY(shownOn<BottomDataSheet>(page, QStringLiteral("bottomDataSheet")) == nullptr);
    }

    // Compares the whole question, so that when saving asks two in a row, the answer meant for the
    // second cannot go to the first.
    static void confirm(OwnerInfoPage *page, const QString &question)
    {
        SuperRichText *message = nullptr;
        EXPECT_EVENTUALLY((message = shownOn<SuperRichText>(page, QStringLiteral("confirmMessage"))) &&
                          message->plainText() == question);
        // Closing the dialog may delete the label. The QPointer then turns null, whereas the plain
        // pointer would dangle, so the wait accepts a label that is either gone or hidden.
        const QPointer<SuperRichText> asked(message);
        clickThroughWindow(shownOn(page, QStringLiteral("confirmButton")));
        EXPECT_EVENTUALLY(!asked || !asked->isVisible());
    }

    static QString tileText(OwnerInfoPage *page, OwnerPowerWidget::Tile tile)
    {
        QWidget *area = shownOn(page, OwnerPowerWidget::tileName(tile));
        auto *label = area ? area->findChild<QLabel *>(QStringLiteral("ownerPowerText")) : nullptr;
        return label ? label->text() : QString();
    }

    // Reads the JSON straight from the record table, past the client and its models. An unknown
    // name gives a null Json, which the test's is_object check catches before any key is read.
    Json keptByName(const QString &name)
    {
        QSqlQuery q = db().exec(QStringLiteral("SELECT json FROM record WHERE kind = 'owner' AND name = ?"), {name});
        if (!q.next())
            return Json();
        return Json::parse(q.value(0).toString().toStdString());
    }
};

TEST_F(DemoStaffEditorTest, AnOperatorAddedWithRightsAndScopesIsKeptAndShownAgain)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    // The sheet of warehouses needs at least one tile to tick; the check on the label pool below
    // does the same for the customers.
    ASSERT_FALSE(Firm::warehouseList.isEmpty());

    OwnerInfoPage *page = openEditor<OwnerInfoPage>({});
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->state().labelPool.isEmpty()) << "the demo firm has partner labels";
    const QString name = QStringLiteral("端到端员工");
    typeInto(page, page->nameField(), name);
    tap(page, shownOn(page, QStringLiteral("ownerLogin")));
    ASSERT_NE(page->accountField(), nullptr);
    typeInto(page, page->accountField(), QStringLiteral("13900000123"));
    // A new operator starts with these rights ticked, so a tap takes one away: the two tapped here
    // are stored as false, while the untouched modify_goods is stored as true.
    tap(page, shownOn(page, QStringLiteral("ownerRight_delete_bill")));
    tap(page, shownOn(page, QStringLiteral("ownerRight_view_cost_price")));
    chooseFirst(page, OwnerPowerWidget::Tile::Warehouses);
    chooseFirst(page, OwnerPowerWidget::Tile::Customers);
    const QString whseText = tileText(page, OwnerPowerWidget::Tile::Warehouses);
    const QString customerText = tileText(page, OwnerPowerWidget::Tile::Customers);
    shot(page, QStringLiteral("demo_staff_editor_new"));
    // Taken while the page stands: saving closes it.
    const QString labelList =
        page->state().labelPool.size() > 1 ? QString::number(page->state().labelPool.first().id.get()) : QString();

    // The sheets that closed leave the window inactive; the keys need it active.
    page->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
    // The keys go where the focus is, as the keyboard's do.
    ASSERT_TRUE(page->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    // This question comes first because no module was chosen, which is also why module_list is
    // expected to be empty below.
    confirm(page, QStringLiteral("没有给员工设定任何可用模块，确认保存吗？"));
    confirm(page, QStringLiteral("确认保存吗？"));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));

    const Json record = keptByName(name);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["login"], true);
    EXPECT_EQ(record["admin"], false);
    EXPECT_EQ(record["code"], "13900000123");
    EXPECT_EQ(record["delete_bill"], false);
    EXPECT_EQ(record["view_cost_price"], false);
    EXPECT_EQ(record["modify_goods"], true);
    EXPECT_EQ(record["block_list"], "101,102,105,104,103");
    EXPECT_EQ(record["module_list"], "");
    // Ticking the only entry there is amounts to ticking all, and that is kept as an empty list.
    // With warehouses 1 and 2 the expected text is "1"; with warehouse 1 alone it is empty. The
    // label list above follows the same rule.
    const QString whseList = Firm::warehouseList.size() > 1 ? QString::number(*Firm::warehouseList.first().id) : QString();
    EXPECT_EQ(QString::fromStdString(record["whse_list"].get<std::string>()), whseList);
    EXPECT_EQ(QString::fromStdString(record["tp_label_list"].get<std::string>()), labelList);
    // Only the customers' tile was used, so the choice shows up in tp_label_list and this list
    // stays empty.
    EXPECT_EQ(record["spl_label_list"], "");

    // Read back through the client, as the staff list hands it over.
    auto loaded = std::make_shared<QList<OwnerData>>();
    // Both results are shared with the coroutine, so they stay alive even if the test gives up
    // before the answer comes.
    auto done = std::make_shared<bool>(false);
    // Everything is passed as a parameter and nothing is captured: a coroutine copies its
    // parameters into its frame, while captures would die with the temporary lambda at the end of
    // this statement.
    [](QString q, std::shared_ptr<QList<OwnerData>> out, std::shared_ptr<bool> done) -> QCoro::Task<void> {
        *out = co_await OwnerModel::loadList({.q = q});
        *done = true;
    }(name, loaded, done);
    EXPECT_EVENTUALLY(*done);
    ASSERT_EQ(loaded->size(), 1);
    page = openEditor<OwnerInfoPage>({.owner = loaded->first()});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->accountField()->text(), QStringLiteral("13900000123"));
    EXPECT_EQ(tileText(page, OwnerPowerWidget::Tile::Warehouses), whseText);
    EXPECT_EQ(tileText(page, OwnerPowerWidget::Tile::Customers), customerText);
    // One right that was tapped and one that was left alone, so both states are seen to survive
    // saving and loading.
    EXPECT_FALSE(shownOn<OwnerCheckRow>(page, QStringLiteral("ownerRight_delete_bill"))->value());
    EXPECT_TRUE(shownOn<OwnerCheckRow>(page, QStringLiteral("ownerRight_modify_tp"))->value());
    shot(page, QStringLiteral("demo_staff_editor_stored"));
    Routes::inst().back();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
