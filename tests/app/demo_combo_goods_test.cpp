/*
 * Takes one combo through its life in the demo program: built in an editor page, filled from a
 * selector page on top of it, saved, found in the list and deleted. The pages share one navigator,
 * so top<T>() tells which is in front, and the test moves on when that changes. The list's row
 * count marks the other steps: 2 at the start, 3 after saving, 2 after deleting.
 */
#include "app/demo_fixture.h"

#include "forms/base/combo/combo_goods_list_form.h"
#include "forms/form_grid_clicks.h"
#include "pages/base/combo/combo_goods_info_page.h"
#include "pages/base/combo/combo_goods_select_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

class DemoComboGoodsTest : public DemoFixture
{
protected:
    // A row past the end or a missing cell gives an empty string, so a search by name just finds
    // no match there. rowIdx must not be negative, as only the upper end is checked.
    static QString cellText(ComboGoodsListForm *form, int rowIdx, const char *field)
    {
        const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
        if (rowIdx >= int(rows.size()))
            return QString();
        const DataCell *cell = rows[size_t(rowIdx)]->cell(QString::fromLatin1(field));
        return cell ? cell->value().toString() : QString();
    }

    // Waits until a widget stays put in its window (a floating window slides in when it opens).
    static void settle(QWidget *w)
    {
        // Each poll compares the position with that of the poll before, 30 ms earlier. Offsets of
        // 40, 10, 0 and 0 end the wait at the fourth.
        QPoint last(-1, -1);
        EXPECT_EVENTUALLY([&] {
            const QPoint now = w->mapTo(w->window(), QPoint());
            const bool same = now == last;
            last = now;
            QTest::qWait(30);
            return same;
        }());
    }

    // Null when the front page is of another type, so the same call shows both that a page has
    // opened and that it has closed.
    template <class T> T *top() const { return qobject_cast<T *>(Routes::inst().navigatorKey()->top()); }

    QList<QtyEditor *> selectorQty() const
    {
        QList<QtyEditor *> out;
        // Hidden editors are left out so that the count can match listData; the test takes editor
        // n to belong to entry n.
        for (QtyEditor *q : root->findChildren<QtyEditor *>(QStringLiteral("comboSelectQty")))
            if (q->isVisible())
                out << q;
        return out;
    }
};

// The demo firm's admin opens the combo list from the route table, adds a combo with two of the
// first SKU through the member selector, sees it listed and deletes it again.
TEST_F(DemoComboGoodsTest, ACombosIsAddedThroughTheSelectorAndDeleted)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    (void)Routes::inst().toNamed(QStringLiteral("ComboGoodsListForm"));
    ComboGoodsListForm *form = nullptr;
    // The form is assigned inside the condition, and the && keeps the later parts from running
    // while it is null.
    EXPECT_EVENTUALLY((form = root->findChild<ComboGoodsListForm *>()) != nullptr && form->grid() &&
                      form->gridCtrl().isInit && !form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 2);
    ASSERT_NE(form, nullptr);
    QWidget *window = form->window();
    shot(root.get(), QStringLiteral("demo_combo_goods_list"));

    clickThroughWindow(form->findChild<QWidget *>(QStringLiteral("comboListAdd")));
    ComboGoodsInfoPage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = top<ComboGoodsInfoPage>()) != nullptr);
    ASSERT_NE(editor, nullptr);
    TextEditor *name = editor->findChild<ItemEditor *>(QStringLiteral("comboName"))->editor();
    clickThroughWindow(name->field());
    QTest::keyClicks(name->field(), QStringLiteral("Kit-1"));

    clickThroughWindow(editor->findChild<QWidget *>(QStringLiteral("comboAdd")));
    ComboGoodsSelectPage *select = nullptr;
    // Waits for one visible quantity editor per entry, since the index found below is used on both
    // lists.
    EXPECT_EVENTUALLY((select = top<ComboGoodsSelectPage>()) != nullptr && !select->loading &&
                      !select->listData.isEmpty() && selectorQty().size() == select->listData.size());
    ASSERT_NE(select, nullptr);
    // The list holds the combos too (the service refuses one as a member): the first other goods.
    int at = 0;
    // Type 2 marks a combo. Types 2, 2, 0 would leave at on 2, and a list of combos alone fails
    // the assertion below.
    while (at < select->listData.size() && select->listData.at(at).type == 2)
        ++at;
    ASSERT_LT(at, select->listData.size());
    // A copy, because it is still compared after the selector has closed.
    const GoodsListData first = select->listData.at(at);
    // A click aimed at a page still sliding in could miss its button.
    settle(select);
    for (int i = 1; i <= 2; ++i) {
        // The editors are fetched anew for each use instead of being kept across clicks. The first
        // click must show 1 and the second 2.
        EXPECT_EVENTUALLY(selectorQty().size() == select->listData.size());
        clickThroughWindow(selectorQty().at(at)->plusButton());
        EXPECT_EVENTUALLY(selectorQty().size() == select->listData.size() &&
                          selectorQty().at(at)->shownText() == QString::number(i));
    }
    shot(root.get(), QStringLiteral("demo_combo_goods_select"));
    clickThroughWindow(select->findChild<QWidget *>(QStringLiteral("comboSelectSave")));
    // Saving has to return to the same editor page, not a new one, now with the chosen member as
    // its one line.
    EXPECT_EVENTUALLY(top<ComboGoodsInfoPage>() == editor && editor->lines().size() == 1);
    ASSERT_EQ(editor->lines().size(), 1);
    EXPECT_EQ(editor->lines().first().id.get(), first.id.get());
    EXPECT_EQ(editor->lines().first().qty, 2);
    shot(root.get(), QStringLiteral("demo_combo_goods_editor"));

    // Alt+S saves the combo. The key goes to the focused widget, or to the editor when nothing has
    // the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(top<ComboGoodsInfoPage>() == nullptr && !form->gridCtrl().isLoading() &&
                      form->gridCtrl().rows().size() == 3);
    int row = -1;
    // The new row's place is not assumed, so all three rows are searched by name.
    for (int i = 0; i < 3; ++i)
        if (cellText(form, i, "name") == u"Kit-1")
            row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(cellText(form, row, "combo_names"), first.name);
    // The count is of different members, not pieces: two of one SKU still give 1.
    EXPECT_EQ(cellText(form, row, "combo_count"), QStringLiteral("1"));

    formgrid::clickCell(form->grid(), window, row, FormGridController::delField);
    ConfirmDialog *confirm = nullptr;
    // last() needs a non-empty list, so that is tested first.
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (confirm = DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>()) != nullptr);
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 2);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
