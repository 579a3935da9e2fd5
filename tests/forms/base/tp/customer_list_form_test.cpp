#include "tp_list_fixture.h"

#include "forms/base/excel/excel_forms.h"
#include "forms/list_form_toolbar.h"
#include "forms/report/price/price_track_form.h"
#include "forms/report/statement/statement_detail_form.h"
#include "pages/base/customer/batch_edit_customer_page.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/customer/customer_list_filter.h"
#include "util/env.h"
#include "util/json_variant.h"
#include "util/qstring_print.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"

#include <gtest/gtest.h>

namespace {

const QString kCheck = FormGridController::checkField;

// A failed parse marks the test as failed but still returns an empty record, because a fatal
// ASSERT cannot be used in a function that returns a value.
CustomerData customerRecord(const Json &row)
{
    Result<CustomerData> r = CustomerData::fromJson(row);
    EXPECT_TRUE(r.ok());
    return r ? *r : CustomerData{};
}

} // namespace

// Row indexes are zero-based while the ids and names start at 1: index 2 is customer 3, named 客户3.
class CustomerListFormTest : public TpListFixture
{
protected:
    CustomerListForm *openList(size_t rows = 3) { return open<CustomerListForm>(rows); }

    // Returns a fresh list on each call, so a polling check has to call it again; a saved copy
    // would never grow.
    QList<StandinServer::Request> lists() const { return server.requestsTo(QStringLiteral("base/customer/list")); }
};

// With nothing remembered the first page asks for the newest customers and nothing else; the
// toolbar holds its tools in order and the tree starts 260 wide.
TEST_F(CustomerListFormTest, TheFirstRequestAsksForTheNewestCustomersOnly)
{
    CustomerListForm *form = openList();
    // Stops the test on a mismatch, since the next line calls first(), which needs a non-empty
    // list.
    ASSERT_EQ(lists().size(), 1);
    // The whole list is compared, order included, so one extra parameter already fails the check.
    EXPECT_EQ(items(lists().first()), (QStringList{"page=1", "page_size=40", "desc=create_time"}));
    EXPECT_EQ(names(form), (QStringList{"客户1", "客户2", "客户3"}));
    EXPECT_EQ(form->classWidth(), 260);
    EXPECT_EVENTUALLY_EQ(form->labelPanel()->labelWidth(), 260.0);

    // Only direct children count, which leaves out widgets nested inside a tool. Their order is
    // that of the toolbar's child list, not of positions on screen.
    QStringList tools;
    for (QWidget *w : form->toolbar()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(QLatin1String("customerList")))
            tools << w->objectName();
    EXPECT_EQ(tools, (QStringList{"customerListTitle", "customerListSearch", "customerListFilter", "customerListPrint",
                                  "customerListImport", "customerListExcel", "customerListAdd"}));
    shot(m_window.get(), QStringLiteral("customer-list-form"));
}

// A title click cycles descending, ascending, then the remembered option, each from page 1; the
// level and the salesman sort by their ids; the labels column only reorders the loaded rows.
TEST_F(CustomerListFormTest, TitleClicksSortOnTheServerByTheMappedField)
{
    CustomerListForm *form = openList();
    struct Case
    {
        const char *title;
        const char *sent;
    };
    // Three columns with three clicks each make nine requests. For "level_name" they carry
    // desc=level_id, asc=level_id and desc=create_time; that third click puts the sort back, so
    // the next column starts from the same state.
    for (const Case c : {Case{"level_name", "level_id"}, Case{"owner_name", "owner_id"}, Case{"tel", "tel"}}) {
        SCOPED_TRACE(c.title);
        const QStringList expected{QStringLiteral("desc=%1").arg(QLatin1String(c.sent)),
                                   QStringLiteral("asc=%1").arg(QLatin1String(c.sent)),
                                   QStringLiteral("desc=create_time")};
        for (const QString &sort : expected) {
            // Read before the click, because the request may already be logged when the click
            // returns.
            const qsizetype before = lists().size();
            clickTitle(form, DataGridStackName::BodyColumns, QString::fromLatin1(c.title));
            EXPECT_EVENTUALLY_EQ(lists().size(), before + 1);
            waitRows(form, 3);
            const QStringList query = items(lists().last());
            EXPECT_EQ(query.mid(0, 2), (QStringList{"page=1", "page_size=40"}));
            // Everything after the two paging entries must be this one sort, so a leftover asc
            // next to a new desc would fail.
            EXPECT_EQ(query.mid(2), QStringList{sort});
        }
    }

    const qsizetype before = lists().size();
    clickTitle(form, DataGridStackName::BodyColumns, QStringLiteral("labels"));
    EXPECT_EVENTUALLY_EQ(names(form), (QStringList{"客户3", "客户2", "客户1"}));
    // Gives a queued request the chance to go out; without it the unchanged count below would
    // prove little.
    QApplication::processEvents();
    EXPECT_EQ(lists().size(), before) << "the labels sort sends nothing";
}

// A label group filters nothing; one of its labels sends its id; the search goes with both.
TEST_F(CustomerListFormTest, OnlyALabelWithoutChildrenFiltersTheList)
{
    CustomerListForm *form = openList();
    // Tapping the group still sends a request, taking the count from 1 to 2, but the request has
    // no label_id and the form's own label id stays empty.
    tapLabel(form, QStringLiteral("等级"));
    EXPECT_EVENTUALLY_EQ(lists().size(), 2);
    waitRows(form, 3);
    EXPECT_FALSE(lists().last().query.hasQueryItem("label_id"));
    EXPECT_EQ(form->labelId(), std::nullopt);

    tapLabel(form, QStringLiteral("4"));
    EXPECT_EVENTUALLY_EQ(lists().size(), 3);
    waitRows(form, 3);
    EXPECT_EQ(lists().last().query.queryItemValue("label_id"), "4");

    search(form, QStringLiteral("客户2"));
    // Polls the text of the last request instead of a count, so it does not matter how many
    // requests the typing causes.
    EXPECT_EVENTUALLY(lists().last().query.queryItemValue("q") == QStringLiteral("客户2"));
    waitRows(form, 1);
    EXPECT_EQ(lists().last().query.queryItemValue("label_id"), "4");
    EXPECT_EQ(lists().last().query.queryItemValue("page"), "1");
}

// Discount 1 and settle days 0 are empty cells; disabled rows are grey, the others in the
// theme's text colour.
TEST_F(CustomerListFormTest, CellsAndRowColoursFollowTheValues)
{
    // Row 0 keeps the served defaults, row 1 gets values worth showing and row 2 lacks both keys.
    // A missing discount or settle_days must look just like 1 or 0: an empty cell.
    customers[1]["discount"] = 0.856;
    customers[1]["settle_days"] = 30;
    customers[1]["status"] = 0;
    customers[2].erase("discount");
    customers[2].erase("settle_days");
    CustomerListForm *form = openList();
    const auto rows = form->gridCtrl().rows();
    struct Case
    {
        int row;
        const char *discount;
        const char *settle;
        const char *status;
        QRgb color;
    };
    // The callback is fetched once and called directly with row records, so the colours are
    // checked without reading pixels.
    const auto style = form->grid()->stateManager()->gridState().callbacks().onRowTextColorCallback;
    ASSERT_TRUE(style);
    // 0.856 is shown rounded to two decimals as "0.86", and 30 settle days get the unit 天. Status
    // 0 gives both the word 停用 and the grey.
    for (const Case c : {Case{0, "", "", "启用", 0x333333}, Case{1, "0.86", "30天", "停用", 0xA5A5A5},
                         Case{2, "", "", "启用", 0x333333}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(shown(form, rows[size_t(c.row)], "discount"), QString::fromUtf8(c.discount));
        EXPECT_EQ(shown(form, rows[size_t(c.row)], "settle_days"), QString::fromUtf8(c.settle));
        EXPECT_EQ(shown(form, rows[size_t(c.row)], "status"), QString::fromUtf8(c.status));
        const std::optional<DataTextStyle> s = style(*rows[size_t(c.row)]);
        ASSERT_TRUE(s);
        // QColor::rgb() sets the alpha byte to 0xFF; the mask drops it, so 0xFF333333 compares
        // equal to 0x333333.
        EXPECT_EQ(s->color.rgb() & 0xFFFFFF, c.color);
        EXPECT_EQ(s->fontSize, 13);
    }
    // The callback fetched earlier answers with the new colour, so it reads the mode on each call.
    // The disabled row keeps its grey in both modes. The flag is global and has to be set back for
    // the tests that follow.
    ENV::darkMode = true;
    EXPECT_EQ(style(*rows[0])->color.rgb() & 0xFFFFFF, 0xC9C9C9u);
    EXPECT_EQ(style(*rows[1])->color.rgb() & 0xFFFFFF, 0xA5A5A5u);
    ENV::darkMode = false;
}

// Ticks keep their order without duplicates; the header replaces or empties them; a search
// empties them, so a right click afterwards asks about that one customer only, whose deletion
// then reloads the list.
TEST_F(CustomerListFormTest, TickedIdsFollowTheTicksAndEveryReload)
{
    CustomerListForm *form = openList();
    // Row 2 is ticked before row 0, so the ids come as 3, 1: click order, not row order. Ticking
    // row 2 again takes out 3 and leaves 1.
    tick(form, 2);
    tick(form, 0);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), (QList<qint64>{3, 1}));
    tick(form, 2);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), QList<qint64>{1});
    // With only customer 1 ticked, the header click ticks all rows, now in row order; with all of
    // them ticked, the next click clears them.
    clickTitle(form, DataGridStackName::LeftFrozenColumns, kCheck);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), (QList<qint64>{1, 2, 3}));
    clickTitle(form, DataGridStackName::LeftFrozenColumns, kCheck);
    EXPECT_EVENTUALLY(form->tickedIds().isEmpty());

    tick(form, 0);
    tick(form, 1);
    EXPECT_EVENTUALLY_EQ(form->tickedIds().size(), 2);
    // 客户 occurs in all three names, so the same three rows come back and the ticks can only have
    // gone because of the reload.
    search(form, QStringLiteral("客户"));
    EXPECT_EVENTUALLY(lists().last().query.queryItemValue("q") == QStringLiteral("客户"));
    waitRows(form, 3);
    EXPECT_TRUE(form->tickedIds().isEmpty());

    // Nothing is ticked at this point, so the right click ticks row 2 itself and the prompt counts
    // one customer.
    rowMenu(form, 2, "batchDeleteEntry");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除1个客户吗?"))) << topDialogText().toStdString();
    // Taken while the prompt is still open, so the reload after the deletion is the one extra
    // request.
    const qsizetype loads = lists().size();
    confirmTop();
    EXPECT_EVENTUALLY_EQ(sent("DELETE", "base/tp/list").size(), 1);
    EXPECT_EQ(sent("DELETE", "base/tp/list").last().bodyJson(), (Json{{"id_list", Json::array({3})}}));
    EXPECT_EVENTUALLY_EQ(lists().size(), loads + 1);
    waitRows(form, 3);
    EXPECT_TRUE(form->tickedIds().isEmpty());

    // Without the right nothing is sent and the ticks stay.
    Firm::data.modifyTp = false;
    rowMenu(form, 0, "batchDeleteEntry");
    confirmTop();
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, QStringLiteral("你没有权限删除往来单位"));
    // Still the one DELETE from above. The ticked id 1 comes from the right click on row 0.
    EXPECT_EQ(sent("DELETE", "base/tp/list").size(), 1);
    EXPECT_EQ(form->tickedIds(), QList<qint64>{1});
}

TEST_F(CustomerListFormTest, AFailedReloadKeepsTheRowsShown)
{
    // 客 occurs in all three customer names, 户3 only in 客户3.
    expectAFailedReloadKeepsTheRows<CustomerListForm>(QStringLiteral("base/customer/list"), QStringLiteral("客"),
                                                      QStringLiteral("户3"));
}

// The menu's entries in order; each opens its screen for the right-clicked customer.
TEST_F(CustomerListFormTest, RowMenuOpensTheScreensOfTheClickedCustomer)
{
    CustomerListForm *form = openList();
    clickCell(form, 1, QStringLiteral("name"), Qt::RightButton);
    EXPECT_EQ(menuEntries(form), (QStringList{"goodsBillEntry", "moneyBillEntry", "statementEntry", "priceTrackEntry",
                                              "batchEditEntry", "batchDeleteEntry", "mergeEntry"}));
    EXPECT_EQ(form->tickedIds(), QList<qint64>{2}) << "the right click ticks the row";
    // Closes the sheet opened by the right click, so the menus opened below do not meet one that
    // is still up.
    form->gridCtrl().menuSheet.close();

    struct Bill
    {
        const char *entry;
        qint64 type;
    };
    for (const Bill b : {Bill{"goodsBillEntry", 4}, Bill{"moneyBillEntry", 14}}) {
        SCOPED_TRACE(b.entry);
        tabs().select(tabs().indexOfContent(form));
        rowMenu(form, 1, b.entry);
        // back() needs a non-empty list. On the second pass the first bill is still there, and the
        // type check is what tells the new one from it.
        ASSERT_FALSE(bills.empty());
        EXPECT_EQ(bills.back().typeId, b.type);
        EXPECT_EQ(bills.back().tpId, 2);
    }

    // An opened screen becomes the selected tab, so the list's tab is selected again before its
    // cells can be clicked.
    tabs().select(tabs().indexOfContent(form));
    rowMenu(form, 2, "statementEntry");
    auto *statement = qobject_cast<StatementDetailForm *>(tabs().selectedContent());
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->args().data.id, 3);
    EXPECT_EQ(statement->args().data.name, QStringLiteral("客户3"));
    EXPECT_EQ(statement->args().data.type, 1);
    EXPECT_EQ(tabs().tabs().last().title, QStringLiteral("客户3对账明细"));

    tabs().select(tabs().indexOfContent(form));
    rowMenu(form, 0, "priceTrackEntry");
    EXPECT_NE(qobject_cast<PriceTrackForm *>(tabs().selectedContent()), nullptr);
    EXPECT_EQ(QStringView(PriceTrackForm::routeName).toString(), QStringLiteral("PriceTrackForm"));

    tabs().select(tabs().indexOfContent(form));
    pressButton(form, QStringLiteral("customerListImport"));
    auto *import = qobject_cast<ExcelTpForm *>(tabs().selectedContent());
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->pageTitle(), QStringLiteral("客户"));
}

// 批量修改 opens the batch edit with the ticked ids; its true answer empties them and reloads.
TEST_F(CustomerListFormTest, ASavedBatchEditReloadsWithoutTicks)
{
    CustomerListForm *form = openList();
    tick(form, 0);
    rowMenu(form, 2, "batchEditEntry");
    // The check below repeats its whole expression, so the cast and the assignment run until the
    // page is on top. It does not end the test on failure, hence the ASSERT before the pointer is
    // relied on.
    BatchEditCustomerPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<BatchEditCustomerPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    const qsizetype loads = lists().size();
    // Answers in the page's place, as a successful save would, without filling in its fields.
    Routes::inst().back(true);
    EXPECT_EVENTUALLY_EQ(lists().size(), loads + 1);
    waitRows(form, 3);
    EXPECT_TRUE(form->tickedIds().isEmpty());
}

// 合并: without the right nothing is asked; into itself the model refuses; into another
// customer it posts both ids, tells the user and reloads.
TEST_F(CustomerListFormTest, MergeAsksForTheTargetAndPostsBothIds)
{
    CustomerListForm *form = openList();
    Firm::data.modifyTp = false;
    rowMenu(form, 0, "mergeEntry");
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, QStringLiteral("你没有权限删除往来单位"));
    // The missing right stops the merge before the user is asked to choose a target.
    EXPECT_TRUE(seam->selects.isEmpty());
    Firm::data.modifyTp = true;

    // Both answers are set before the click, since the seam hands them out when the form asks.
    // Choosing customer 1 for row 0 makes source and target the same.
    seam->answerSelect(customer(1));
    seam->answerConfirm(true);
    rowMenu(form, 0, "mergeEntry");
    EXPECT_EVENTUALLY_EQ(seam->tips, QStringList{"合并客户相同！无需合并。"});
    EXPECT_TRUE(sent("POST", "base/tp/merge").isEmpty());

    seam->answerSelect(customer(3));
    seam->answerConfirm(true);
    const qsizetype loads = lists().size();
    rowMenu(form, 0, "mergeEntry");
    EXPECT_EVENTUALLY_EQ(sent("POST", "base/tp/merge").size(), 1);
    // The clicked row is the source that disappears; the chosen customer is the target that stays.
    EXPECT_EQ(sent("POST", "base/tp/merge").last().bodyJson(), (Json{{"src_id", 1}, {"dst_id", 3}}));
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("已将【客户1】的资料合并到【客户3】！")))
        << topDialogText().toStdString();
    EXPECT_EVENTUALLY_EQ(lists().size(), loads + 1);
    // Two choices for three menu clicks: the refused first attempt asked for none.
    ASSERT_EQ(seam->selects.size(), 2);
    // The ┋ and ‡ marks are part of the text handed to the seam, so they must match as well.
    EXPECT_EQ(seam->confirms.last(),
              QStringLiteral("确认将┋【客户1】的资料删除？┋\n同时将其资料和业务数据并入到‡【客户3】‡？\n"
                             "此操作不可逆，请谨慎进行！"));
}

// 删 asks about the name and removes that row only, renumbering the rest; the ticks stay.
TEST_F(CustomerListFormTest, DeleteCellRemovesOnlyThatRow)
{
    CustomerListForm *form = openList();
    // Customer 3 moves from index 2 to index 1 when row 0 goes. Its tick survives because ticks
    // are kept by id, not by position.
    tick(form, 2);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), QList<qint64>{3});
    const qsizetype loads = lists().size();
    clickCell(form, 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【客户1】"))) << topDialogText().toStdString();
    confirmTop();
    EXPECT_EVENTUALLY_EQ(names(form), (QStringList{"客户2", "客户3"}));
    EXPECT_EQ(sent("DELETE", "base/tp/list").last().bodyJson(), (Json{{"id_list", Json::array({1})}}));
    // Row numbers start at 1 and close the gap: 客户2 goes from 2 to 1.
    EXPECT_EQ(cell(form->gridCtrl().rows()[0], FormGridController::rowNumberField).toInt(), 1);
    EXPECT_EQ(cell(form->gridCtrl().rows()[1], FormGridController::rowNumberField).toInt(), 2);
    EXPECT_EQ(form->tickedIds(), QList<qint64>{3});
    // An unchanged count shows that the row was taken out of the loaded rows without asking the
    // server again.
    EXPECT_EQ(lists().size(), loads);
}

// "改" opens the editor on the row's customer and writes the saved one back; "新增" starts with
// the selected label and reloads after any answer.
TEST_F(CustomerListFormTest, EditorAnswersUpdateTheRowOrReload)
{
    CustomerListForm *form = openList();
    clickCell(form, 1, QStringLiteral("name"));
    clickCell(form, 1, FormGridController::modifyField);
    CustomerInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CustomerInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // A copy of the served customer 2 with two fields changed; it stands for what the editor
    // returns after saving.
    Json saved = customer(2);
    saved["name"] = "新名字";
    saved["discount"] = 0.9;
    Routes::inst().back(QVariant::fromValue(customerRecord(saved)));
    EXPECT_EVENTUALLY_EQ(names(form), (QStringList{"客户1", "新名字", "客户3"}));
    // 0.9 appears without a trailing zero, although the column rounds to two decimals.
    EXPECT_EQ(shown(form, form->gridCtrl().rows()[1], "discount"), QStringLiteral("0.9"));

    tapLabel(form, QStringLiteral("5"));
    EXPECT_EVENTUALLY(lists().last().query.queryItemValue("label_id") == QStringLiteral("5"));
    waitRows(form, 3);
    // With no label selected, the empty default makes the comparison fail instead of reading an
    // empty optional.
    EXPECT_EQ(form->selectedLabel().value_or(CustomerLabelData{}).name, QStringLiteral("华东"));
    pressButton(form, QStringLiteral("customerListAdd"));
    EXPECT_EVENTUALLY((page = qobject_cast<CustomerInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // Counted after the label's own load has finished, so only the reload caused by the answer can
    // raise it.
    const qsizetype loads = lists().size();
    Routes::inst().back(true);
    EXPECT_EVENTUALLY_EQ(lists().size(), loads + 1);
    EXPECT_EQ(lists().last().query.queryItemValue("page"), "1");
}

// The filter panel edits the list model's own record; a value back reloads, a plain close not.
TEST_F(CustomerListFormTest, TheFilterPanelReloadsWhenItAnswers)
{
    CustomerListForm *form = openList();
    // The plain close comes first: the record already holds the new value then, yet no request may
    // go out. The second pass sends it as min_debt=5.
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered);
        pressButton(form, QStringLiteral("customerListFilter"));
        CustomerListFilter *filter = nullptr;
        EXPECT_EVENTUALLY((filter = m_window->findChild<CustomerListFilter *>()) != nullptr);
        ASSERT_NE(filter, nullptr);
        // Writes straight to the record the panel edits, in place of typing into its field.
        form->model().drawerData.minDebt = QStringLiteral("5");
        const qsizetype loads = lists().size();
        // An invalid QVariant stands for closing without an answer.
        popDialog(filter, answered ? QVariant(true) : QVariant());
        EXPECT_EVENTUALLY(m_window->findChild<CustomerListFilter *>() == nullptr);
        // Destroys widgets still waiting for deleteLater, so findChild on the next pass cannot
        // return the old panel.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (answered) {
            EXPECT_EVENTUALLY_EQ(lists().size(), loads + 1);
            EXPECT_EQ(lists().last().query.queryItemValue("min_debt"), "5");
        } else {
            QApplication::processEvents();
            EXPECT_EQ(lists().size(), loads);
        }
        waitRows(form, 3);
    }
}

// The dragged tree width is where both lists start the next time.
TEST_F(CustomerListFormTest, TheDraggedTreeWidthOpensBothLists)
{
    // The width passes from list to list: 260 + 40 = 300 is stored, the supplier list opens at
    // 300, 300 - 60 = 240 is stored, and the customer list opens again at 240. Each form is closed
    // before the stored value is used.
    CustomerListForm *form = openList();
    // The panel must have finished loading before it is dragged.
    EXPECT_EVENTUALLY(!form->labelPanel()->isLoading());
    dragLabelPanel(form, 40);
    EXPECT_EVENTUALLY_EQ(form->classWidth(), 300.0);
    closeForm(form);
    EXPECT_EQ(Prefs::getInstance().getDouble(TpListForm::kClassWidthKey, 0), 300);

    auto *suppliers = open<SupplierListForm>(3);
    EXPECT_EQ(suppliers->classWidth(), 300);
    EXPECT_EVENTUALLY_EQ(suppliers->labelPanel()->labelWidth(), 300.0);
    dragLabelPanel(suppliers, -60);
    EXPECT_EVENTUALLY_EQ(suppliers->classWidth(), 240.0);
    closeForm(suppliers);
    form = openList();
    EXPECT_EVENTUALLY_EQ(form->labelPanel()->labelWidth(), 240.0);
}
