/*
 * Opens the list of bill types through the routes and checks its rows against what the server
 * answered and what the firm holds. The page and Firm::billConfigList share the same record
 * objects, so an edit made in the editor shows in the list without a save. Each test sets the GET
 * answer before open(), because the page loads as it opens.
 */
#include "pages/config/bill_config_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "pages/config/bill_config_info_page.h"
#include "util/qstring_print.h"
#include "widgets/editor/click_item.h"

namespace {

// Only four keys are given, so the record is read with the others absent.
Json answered(qint64 type, const char *name, const char *status)
{
    return Json{{"type_id", type}, {"type_name", name}, {"status_name", status}, {"prefix", "P"}};
}

} // namespace

// The list of bill types as a screen over a desktop window, against the stand-in.
class BillConfigPageTest : public BillScreenFixture
{
protected:
    // The route builds the page itself, so it is looked up on top of the navigator. The result is
    // null if it does not appear in time, hence the ASSERT_NE in the callers.
    BillConfigPage *open()
    {
        result = std::make_shared<std::optional<QVariant>>();
        [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<BillConfigPage>();
        }(result);
        BillConfigPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<BillConfigPage *>(Routes::inst().navigatorKey()->top())));
        QApplication::processEvents();
        return page;
    }
    static QStringList rowTitles(const BillConfigPage *page)
    {
        QStringList titles;
        // row() gives null past the last row, which ends the loop.
        for (qsizetype i = 0; page->row(i); ++i)
            titles << page->row(i)->params().title;
        return titles;
    }

    std::shared_ptr<std::optional<QVariant>> result;
};

// The list is read afresh at each opening and shows the server's bill types in the server's
// order, without the opening-balance entry.
TEST_F(BillConfigPageTest, ListsTheAnsweredTypesInTheirOrder)
{
    // The ids 4, 1, 2, 15 are in no sorted order, so a list sorted by type would fail. The type
    // with an empty name still gets its row.
    server.onJson("GET", "other/config/bill",
                  ok(Json::array({answered(4, "销售单", "a,b,c"), answered(1, "进货单", "a,b"),
                                  answered(2, "进货退货单", "a,b"), answered(15, "", "a,b")})));
    BillConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(rowTitles(page), (QStringList{"销售单", "进货单", "进货退货单", ""}));
    EXPECT_EQ(startedTo(QStringLiteral("other/config/bill")), 1);
    ASSERT_EQ(page->list().size(), 4);
    // Compares pointers, not contents: a copy with equal values would fail.
    EXPECT_EQ(page->list()[1], Firm::billConfigList.shared(1)) << "the firm's own records";
    EXPECT_EQ(find<QLabel>(QStringLiteral("billConfigListTitle"))->text(), QStringLiteral("单据列表"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("billConfigNote"))->text(), QStringLiteral("用于配置系统各类单据的相关规则"));
    shot(QStringLiteral("erp-bill-config-page"));
}

// A failed load tells the user and lists what the firm already held.
TEST_F(BillConfigPageTest, AFailedLoadListsWhatWasHeld)
{
    BillConfigData held;
    held.typeId = 7;
    held.typeName = QStringLiteral("调拨单");
    Firm::billConfigList.insert(7, held);
    // The server's message is appended to the toast after a comma.
    server.onJson("GET", "other/config/bill", Json{{"retCode", -1}, {"msg", "超时"}});
    BillConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(rowTitles(page), QStringList{"调拨单"});
    EXPECT_EQ(toastTexts(), QStringList{"单据配置信息加载失败,超时"});
}

// A tap opens the editor on the row's record; closed without a save, the list shows the edited
// name at once.
TEST_F(BillConfigPageTest, ARowOpensItsEditorAndShowsTheEditAfterwards)
{
    server.onJson("GET", "other/config/bill",
                  ok(Json::array({answered(4, "销售单", "a,b,c"), answered(1, "进货单", "a,b")})));
    BillConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    // Rows exist only after the answer has arrived. Row 1 is the second one answered, type 1.
    EXPECT_EVENTUALLY(page->row(1) != nullptr);
    click(page->row(1)->valueArea());
    BillConfigInfoPage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = qobject_cast<BillConfigInfoPage *>(Routes::inst().navigatorKey()->top())));
    ASSERT_NE(editor, nullptr);
    // Equal addresses show that the editor works on the list's own object.
    EXPECT_EQ(&editor->config(), Firm::billConfigList.shared(1).get());
    QApplication::processEvents();
    ui->answerInput(QStringLiteral("采购单"));
    click(editor->row(BillConfigInfoPage::TypeName)->valueArea());
    EXPECT_EVENTUALLY_EQ(ui->inputs.size(), 1);
    QApplication::processEvents();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);
    // The new title comes from the shared record, since the server would still answer "进货单".
    EXPECT_EVENTUALLY_EQ(rowTitles(page), (QStringList{"销售单", "采购单"}));
    for (const auto &request : server.requestsTo("other/config/bill"))
        EXPECT_EQ(request.method, "GET") << "nothing saved";
}
