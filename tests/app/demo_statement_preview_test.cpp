/*
 * Loads a customer's statement into the preview page, compares the laid-out rows with the loaded
 * bills, and exports the page as a PNG whose size must match the layout. The test and the page
 * share one model object, so the bills the page loads can be read back through the test's own
 * pointer. The file dialog is replaced to send the export into a temporary directory.
 */
#include "app/demo_fixture.h"

#include "model/statement_model.h"
#include "pages/report/statement/statement_preview_page.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The demo firm's admin opens the statement of the customer with the most placed bills: the
// preview reloads it from the demo service and saves it as a picture.
class DemoStatementPreviewTest : public DemoFixture
{
protected:
    void TearDown() override
    {
        // The replaced dialog function is shared beyond this test; without the reset, a later test
        // would be given a path in a directory that is gone.
        fileDialogSeam() = FileDialogSeam{};
        DemoFixture::TearDown();
    }

    template <class T = QWidget> T *visibleIn(QWidget *top, const QString &name) const
    {
        for (T *w : top->findChildren<T *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
};

} // namespace

TEST_F(DemoStatementPreviewTest, AStatementIsLaidOutAndSavedAsAPicture)
{
    startAsAdmin();
    ASSERT_TRUE(mainWindowShown());
    // With no matching bill the scalar converts to 0, which the next assertion catches.
    const qint64 tpId = db().scalar(QStringLiteral("SELECT tp_id FROM bill WHERE status >= 1 AND type_id = 4 AND "
                                                   "tp_id > 0 GROUP BY tp_id ORDER BY COUNT(*) DESC LIMIT 1"))
                            .toLongLong();
    ASSERT_GT(tpId, 0) << "the demo firm has no placed sales bill";

    auto model = std::make_shared<StatementModel>(tpId, QStringLiteral("演示客户"));
    model->moneyTitle = QStringLiteral("收款");
    model->totalTitle = QStringLiteral("销售");
    // The goods rows counted below depend on the model carrying the bills' details.
    model->containDetail = true;
    (void)StatementPreviewPage::open(model);
    StatementPreviewPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<StatementPreviewPage *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      page->loaded());
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(model->billList.isEmpty());
    int goods = 0;
    // A bill contributes at most 99 goods rows: bills with 3 and 120 lines make 102.
    for (const StatementDetailDataBillList &b : model->billList)
        goods += int(qMin<qsizetype>(b.detail.size(), 99));
    ASSERT_NE(page->shownLayout(), nullptr);
    int billRows = 0, goodsRows = 0;
    for (const StatementGridRow &r : page->shownLayout()->rows()) {
        billRows += r.kind == StatementRowKind::Bill;
        goodsRows += r.kind == StatementRowKind::Goods;
    }
    EXPECT_EQ(billRows, model->billList.size());
    EXPECT_EQ(goodsRows, goods);
    EXPECT_GT(goods, 0) << "the demo bills carry their goods lines";
    EXPECT_EQ(page->width(), 480);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    shot(root.get(), QStringLiteral("demo_statement_preview"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.png"));
    // The path lives in the function object held here, so the replacement has to stay set until
    // the export has finished; TearDown clears it afterwards.
    fileDialogSeam().saveFile = [path](QString, QString, QString) -> QCoro::Task<QString> { co_return path; };
    QWidget *share = visibleIn(page, QStringLiteral("previewShare"));
    ASSERT_NE(share, nullptr);
    clickThroughWindow(share);
    // The picture is read only after the success message, as before that the file may be absent or
    // incomplete.
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("导出成功")));
    const QImage read(path, "PNG");
    ASSERT_FALSE(read.isNull());
    const auto l = page->buildLayout();
    // Rounding up comes before the scaling by 6: a width of 480.2 becomes 481 and then 2886
    // pixels, whereas scaling first would give 2882.
    EXPECT_EQ(read.width(), int(std::ceil(l->width())) * 6);
    EXPECT_EQ(read.height(), int(std::ceil(l->height())) * 6);
    read.scaled(read.size() / 4).save(artefactPath(QStringLiteral("demo_statement_preview_image.png")));
    // Only unanswered paths that mention the statement count as a failure here; others are let
    // through.
    EXPECT_FALSE(unansweredPaths().join(u' ').contains(QStringLiteral("statement")));
}
