/*
 * Runs two journeys through the goods list against the demo service: one searches, opens the
 * detail page and deletes, the other stops a goods through the batch sheet. Both first narrow the
 * list to a single row by its code, so row 0 is known to be the goods under test in the later
 * steps. Clicks on cells go to the native window at points cellPoint works out, and the steps wait
 * for the grid or the route stack before going on. Outcomes are checked in the grid and then in
 * the demo database.
 */
#include "app/demo_fixture.h"

#include "forms/goods/goods_list_form.h"
#include "model/base_field.h"
#include "model/goods_info_model.h"
#include "pages/base/goods/batch_edit_status.h"
#include "pages/base/goods/goods_info_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin opens the goods list from the route table, searches it, opens a goods'
// detail page by a double click and deletes a goods; the demo service answers every request.
class DemoGoodsListTest : public DemoFixture
{
protected:
    void TearDown() override
    {
        DemoFixture::TearDown();
        // Runs after the base teardown, so BaseField is reset only when the fixture has finished
        // its own.
        BaseField::resetForTest();
    }

    // The centre of a shown cell, in the coordinates of the grid's window.
    static QPoint cellPoint(GoodsListForm *form, int rowIdx, const QString &field)
    {
        std::optional<QPoint> found;
        // The wait is non-fatal because an ASSERT cannot be used in a function that returns a
        // value; if the cell never shows, the failure is recorded and the caller gets the point
        // 0,0.
        EXPECT_EVENTUALLY((found = formGridCellPoint(form->grid(), rowIdx, field)).has_value()) << field.toStdString();
        return found.value_or(QPoint());
    }

    // Gives an empty text for a row past the end or a missing cell, so it can be polled while the
    // list reloads. rowIdx must not be negative.
    static QString cellText(GoodsListForm *form, int rowIdx, const char *field)
    {
        const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
        if (rowIdx >= int(rows.size()))
            return QString();
        const DataCell *cell = rows[size_t(rowIdx)]->cell(QString::fromLatin1(field));
        return cell ? cell->value().toString() : QString();
    }
};

TEST_F(DemoGoodsListTest, TheListIsSearchedShowsAGoodsAndDeletesOne)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    (void)Routes::inst().toNamed(QStringLiteral("GoodsListForm"), QVariantMap{{QStringLiteral("mall"), 0}});
    GoodsListForm *form = nullptr;
    // The order matters: each part is reached only when the ones before it hold, so a form not yet
    // built or without a grid is never dereferenced.
    EXPECT_EVENTUALLY((form = root->findChild<GoodsListForm *>()) != nullptr && form->grid() &&
                      form->gridCtrl().isInit && !form->gridCtrl().isLoading() && !form->gridCtrl().rows().empty());
    ASSERT_NE(form, nullptr);
    const size_t all = form->gridCtrl().rows().size();
    EXPECT_GT(all, 20u);
    EXPECT_FALSE(cellText(form, 0, "lvl_1").isEmpty()) << "the rows carry the level prices";
    shot(root.get(), QStringLiteral("demo_goods_list"));

    QWidget *search = form->searchEditor()->editor()->field();
    clickThroughWindow(search);
    QTest::keyClicks(search, QStringLiteral("G002"));
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 1 && !form->gridCtrl().isLoading());
    // Fatal, because the lines below read row 0 and click it.
    ASSERT_EQ(form->gridCtrl().rows().size(), 1u);
    EXPECT_EQ(cellText(form, 0, "code"), QStringLiteral("G002"));
    // toLongLong gives 0 for an empty or non-numeric text, so the check above 0 also catches a row
    // without an id.
    const qint64 goodsId = cellText(form, 0, "id").toLongLong();
    ASSERT_GT(goodsId, 0);

    // The detail page opens for the double-clicked goods; leaving it changes nothing.
    const QPoint name = cellPoint(form, 0, QStringLiteral("name"));
    QTest::mouseDClick(form->window()->windowHandle(), Qt::LeftButton, {}, name);
    GoodsInfoPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<GoodsInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      detail->loaded());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->goodsId(), goodsId);
    EXPECT_EQ(detail->model().goodsInfo.code.value_or(QString()), QStringLiteral("G002"));
    shot(root.get(), QStringLiteral("demo_goods_list_detail"));
    Routes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<GoodsInfoPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
    EXPECT_EQ(form->gridCtrl().rows().size(), 1u);

    // A goods without stock is deleted at once after the question.
    db().exec(QStringLiteral("DELETE FROM stock WHERE goods_id = ?"), {goodsId});
    QTest::mouseClick(form->window()->windowHandle(), Qt::LeftButton, {},
                      cellPoint(form, 0, FormGridController::delField));
    ConfirmDialog *confirm = nullptr;
    // isEmpty comes first because last() must not be called on an empty list; the dialog is looked
    // for in the last open route.
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (confirm = DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>()) != nullptr);
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    // The search for G002 still filters the list, so deleting its one match takes the count from 1
    // to 0.
    EXPECT_EVENTUALLY(form->gridCtrl().rows().empty());
    QSqlQuery kept =
        db().exec(QStringLiteral("SELECT id FROM record WHERE kind = 'goods' AND code = ?"), {QStringLiteral("G002")});
    EXPECT_FALSE(kept.next()) << "the service no longer has the goods";
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// The batch edits start from the list: a right click ticks the row, the row menu's "批量修改" opens
// the sheet, "启/停" its status page; the saved change reaches the service and the list reloads
// with the goods stopped.
TEST_F(DemoGoodsListTest, ARightClickedGoodsIsStoppedThroughTheBatchSheet)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    (void)Routes::inst().toNamed(QStringLiteral("GoodsListForm"), QVariantMap{{QStringLiteral("mall"), 0}});
    GoodsListForm *form = nullptr;
    EXPECT_EVENTUALLY((form = root->findChild<GoodsListForm *>()) != nullptr && form->grid() &&
                      form->gridCtrl().isInit && !form->gridCtrl().isLoading() && !form->gridCtrl().rows().empty());
    ASSERT_NE(form, nullptr);
    QWidget *search = form->searchEditor()->editor()->field();
    clickThroughWindow(search);
    QTest::keyClicks(search, QStringLiteral("G003"));
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 1 && !form->gridCtrl().isLoading());
    ASSERT_EQ(form->gridCtrl().rows().size(), 1u);
    const qint64 goodsId = cellText(form, 0, "id").toLongLong();
    // The starting value 1 is checked so that the 0 awaited after the save proves a change.
    EXPECT_EQ(cellText(form, 0, "status"), QStringLiteral("1"));

    QTest::mouseClick(form->window()->windowHandle(), Qt::RightButton, {}, cellPoint(form, 0, QStringLiteral("name")));
    QWidget *entry = nullptr;
    EXPECT_EVENTUALLY((entry = root->findChild<QWidget *>(QStringLiteral("batchEditEntry"))) && entry->isVisible());
    ASSERT_NE(entry, nullptr);
    clickThroughWindow(entry);
    QWidget *status = nullptr;
    EXPECT_EVENTUALLY((status = root->findChild<QWidget *>(QStringLiteral("batchEdit1"))) && status->isVisible());
    ASSERT_NE(status, nullptr);
    clickThroughWindow(status);
    BatchEditStatus *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<BatchEditStatus *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // No status is picked here, so the save uses what the page starts with, and the later checks
    // expect that to be 0. The page takes the key when nothing has focus, as keyClick needs a
    // widget.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_S, Qt::AltModifier);
    ConfirmDialog *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = root->findChild<ConfirmDialog *>(QStringLiteral("confirmDialog"))) &&
                      confirm->isVisible());
    ASSERT_NE(confirm, nullptr);
    clickThroughWindow(confirm->confirmButton());

    // Waits for the whole chain: the page closed, the reload over, the goods still found by the
    // search and its status gone from 1 to 0.
    EXPECT_EVENTUALLY(qobject_cast<BatchEditStatus *>(Routes::inst().navigatorKey()->top()) == nullptr &&
                      !form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 1 &&
                      cellText(form, 0, "status") == QStringLiteral("0"));
    const std::optional<Json> stored = db().record(QStringLiteral("goods"), goodsId);
    ASSERT_TRUE(stored.has_value());
    // The default -1 makes a record without a status fail; with 0 as the default it would pass
    // unnoticed.
    EXPECT_EQ(stored->value("status", Json(-1)), Json(0));
    EXPECT_TRUE(form->model().selectedGoods.isEmpty()) << "a successful batch edit empties the selection";
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
