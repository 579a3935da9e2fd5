#include "tp_list_fixture.h"

#include "forms/report/statement/statement_detail_form.h"
#include "pages/base/supplier/batch_edit_supplier_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "util/qstring_print.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"

#include <gtest/gtest.h>

namespace {

SupplierData supplierRecord(const Json &row)
{
    // A failed parse is recorded without stopping the test, and the empty record returned then
    // lets the caller go on.
    Result<SupplierData> r = SupplierData::fromJson(row);
    EXPECT_TRUE(r.ok());
    return r ? *r : SupplierData{};
}

} // namespace

class SupplierListFormTest : public TpListFixture
{
protected:
    void SetUp() override
    {
        TpListFixture::SetUp();
        // The configured id and the loaded default record both name 102, so the mark in the grid
        // and the refusal to delete fall on the same row.
        Firm::config->defaultSplId = 102;
        TpData byDefault;
        byDefault.id = 102;
        byDefault.name = QStringLiteral("供应商102");
        Firm::defaultSupplier = byDefault;
    }

    void TearDown() override
    {
        // Firm's default supplier is static and outlives the fixture, so it is cleared here or it
        // would carry over into the next test.
        Firm::defaultSupplier.reset();
        TpListFixture::TearDown();
    }

    SupplierListForm *openList(size_t rows = 3) { return open<SupplierListForm>(rows); }

    // Requests so far in the order they came: size() counts loads and last() is the newest search.
    QList<StandinServer::Request> lists() const { return server.requestsTo(QStringLiteral("base/supplier/list")); }

    static QList<int> numbers(TpListForm *form)
    {
        QList<int> out;
        for (const DataRowPtr &row : form->gridCtrl().rows())
            out << cell(row, FormGridController::rowNumberField).toInt();
        return out;
    }
};

// The first page sends an empty "q" and the newest first; the default supplier is marked.
TEST_F(SupplierListFormTest, TheFirstRequestSendsAnEmptySearchAndMarksTheDefault)
{
    SupplierListForm *form = openList();
    ASSERT_EQ(lists().size(), 1);
    EXPECT_EQ(items(lists().first()), (QStringList{"page=1", "page_size=50", "q=", "desc=create_time"}));
    const auto rows = form->gridCtrl().rows();
    // The id column shows a mark in place of the number: blank for 101 at index 0, the tick for
    // 102 at index 1.
    EXPECT_EQ(shown(form, rows[0], "id"), QString());
    EXPECT_EQ(shown(form, rows[1], "id"), QStringLiteral("√"));
    EXPECT_EQ(form->grid()->stateManager()->gridState().callbacks().onRowTextColorCallback(*rows[0]), std::nullopt);

    // Only the name 供应商103 holds "103"; the shared phone 021-1 does not, so one row is left.
    search(form, QStringLiteral("103"));
    EXPECT_EVENTUALLY(lists().last().query.queryItemValue("q") == QStringLiteral("103"));
    waitRows(form, 1);
    shot(m_window.get(), QStringLiteral("supplier-list-form"));
}

// The default supplier's 删 explains itself and sends nothing; another asks and goes.
TEST_F(SupplierListFormTest, AFailedReloadKeepsTheRowsShown)
{
    // The two parts join into 供应商103, which narrows the three suppliers to one.
    expectAFailedReloadKeepsTheRows<SupplierListForm>(QStringLiteral("base/supplier/list"), QStringLiteral("供"),
                                                      QStringLiteral("应商103"));
}

TEST_F(SupplierListFormTest, TheDefaultSupplierCannotBeDeletedFromItsRow)
{
    SupplierListForm *form = openList();
    clickCell(form, 1, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral(
        "系统设置模块中，指定了【供应商102】为默认供应商，不能删除，你可以先调整系统设置中的默认供应商，再删除")))
        << topDialogText().toStdString();
    confirmTop();
    // Events still queued from closing the dialog run first; without this the check for no DELETE
    // could pass just because nothing had happened yet.
    QApplication::processEvents();
    EXPECT_TRUE(sent("DELETE", "base/tp/list").isEmpty());
    EXPECT_EQ(form->gridCtrl().rows().size(), 3u);

    clickCell(form, 2, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除供应商【供应商103】")))
        << topDialogText().toStdString();
    confirmTop();
    EXPECT_EVENTUALLY_EQ(names(form), (QStringList{"供应商101", "供应商102"}));
    EXPECT_EQ(sent("DELETE", "base/tp/list").last().bodyJson(), (Json{{"id_list", Json::array({103})}}));
}

// A supplier added through 新增 becomes row 1 without a reload, the rows below renumbered; an
// edited one is written back into its row.
TEST_F(SupplierListFormTest, AnAddedSupplierIsTheFirstRowWithoutAReload)
{
    SupplierListForm *form = openList();
    pressButton(form, QStringLiteral("supplierListAdd"));
    SupplierInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<SupplierInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    Routes::inst().back(QVariant::fromValue(supplierRecord(supplier(109))));
    EXPECT_EVENTUALLY_EQ(names(form), (QStringList{"供应商109", "供应商101", "供应商102", "供应商103"}));
    EXPECT_EQ(numbers(form), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(lists().size(), 1);

    // The inserted row pushed the others down by one, so index 2 is now 102.
    doubleClick(form, 2);
    EXPECT_EVENTUALLY((page = qobject_cast<SupplierInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    Json saved = supplier(102);
    saved["tel"] = "021-9";
    Routes::inst().back(QVariant::fromValue(supplierRecord(saved)));
    EXPECT_EVENTUALLY_EQ(cell(form->gridCtrl().rows()[2], QStringLiteral("tel")).toString(), QStringLiteral("021-9"));
    EXPECT_EQ(lists().size(), 1);
}

// The row menu of a supplier: purchase and payment bills, the statement of kind 0, and the
// batch edit of the ticked ids, whose save reloads without ticks.
TEST_F(SupplierListFormTest, RowMenuOpensTheSupplierScreens)
{
    SupplierListForm *form = openList();
    clickCell(form, 0, QStringLiteral("name"), Qt::RightButton);
    EXPECT_EQ(menuEntries(form), (QStringList{"goodsBillEntry", "moneyBillEntry", "statementEntry", "priceTrackEntry",
                                              "batchEditEntry", "batchDeleteEntry"}));
    form->gridCtrl().menuSheet.close();
    for (const auto &[entry, type] : {std::pair{"goodsBillEntry", 1}, std::pair{"moneyBillEntry", 13}}) {
        SCOPED_TRACE(entry);
        // An entry opens its screen in a tab, so the list is brought to the front again before its
        // row can be clicked.
        tabs().select(tabs().indexOfContent(form));
        rowMenu(form, 2, entry);
        ASSERT_FALSE(bills.empty());
        EXPECT_EQ(bills.back().typeId, type);
        EXPECT_EQ(bills.back().tpId, 103);
    }
    tabs().select(tabs().indexOfContent(form));
    rowMenu(form, 0, "statementEntry");
    auto *statement = qobject_cast<StatementDetailForm *>(tabs().selectedContent());
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->args().data.type, 0);
    EXPECT_EQ(tabs().tabs().last().title, QStringLiteral("供应商101对账明细"));

    // The right clicks ticked their rows, in their order.
    tabs().select(tabs().indexOfContent(form));
    // Rows 0 and 2 were each right-clicked twice and are still ticked once, so a repeated right
    // click does not untick a row.
    EXPECT_EQ(form->tickedIds(), (QList<qint64>{101, 103}));
    // This takes the tick off 103; the right click on row 1 below then adds 102 to the remaining
    // 101.
    tick(form, 2);
    EXPECT_EVENTUALLY_EQ(form->tickedIds(), QList<qint64>{101});
    rowMenu(form, 1, "batchEditEntry");
    EXPECT_EVENTUALLY(qobject_cast<BatchEditSupplierPage *>(top()) != nullptr);
    EXPECT_EQ(form->tickedIds(), (QList<qint64>{101, 102}));
    // Counted before the page closes, so that the reload caused by the result true shows as
    // exactly one more.
    const qsizetype loads = lists().size();
    Routes::inst().back(true);
    EXPECT_EVENTUALLY_EQ(lists().size(), loads + 1);
    waitRows(form, 3);
    EXPECT_TRUE(form->tickedIds().isEmpty());

    // The reload cleared the ticks, so this right click ticks just one row and the question speaks
    // of 1 supplier.
    rowMenu(form, 1, "batchDeleteEntry");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除1个供应商吗?")))
        << topDialogText().toStdString();
}
