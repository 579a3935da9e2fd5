/*
 * Opens the three goods deletion dialogs by name and checks their texts, their marked message and
 * the answer of each way out. The first two tests run over tables of cases, opening one dialog per
 * case with the same arguments and ending it through finish() before the next opens. The last test
 * starts from GoodsListModel::deleteGoods instead: the test server's refusal brings up the dialog,
 * a click answers it, and the requests that follow show what the model made of that answer.
 */
#include "widgets/dialog/goods_delete_dialogs.h"

#include "model/firm.h"
#include "model/goods_list_model.h"
#include "util/qstring_print.h"
#include "util/ui_seam.h"
#include "widgets/dialog/named_dialog_fixture.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// The names the dialogs are opened by; the tests also compare against them to pick out the case of
// one dialog.
const QString kFail = QStringLiteral("GoodsDeleteFailDialog");
const QString kWarn = QStringLiteral("GoodsDeleteWarnDialog");
const QString kSkuFail = QStringLiteral("DeleteFailDialog");

// The dialogs opened by name through the real seam over a shown window; the model's requests go
// to the stand-in.
class GoodsDeleteDialogsTest : public NamedDialogFixture
{
protected:
    void SetUp() override
    {
        NamedDialogFixture::SetUp();
        // Firm::data is shared by all the tests in the process, so the flag is kept here and put
        // back in TearDown, after the base has closed the dialogs.
        m_modifyGoods = Firm::data.modifyGoods;
        Firm::data.modifyGoods = true;
    }

    void TearDown() override
    {
        NamedDialogFixture::TearDown();
        Firm::data.modifyGoods = m_modifyGoods;
    }

    // Gives an empty string for a missing button or one without a label, so the caller's
    // comparison fails with a readable message instead of crashing.
    static QString labelOf(QWidget *button)
    {
        auto *label = button ? button->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }

    void click(QWidget *w) const
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    void tapBarrier() const
    {
        // The last open route is the topmost one. The point (3, 3) in its corner lies beside the
        // dialog and so hits the barrier.
        const auto routes = DialogRoute::openRoutes();
        ASSERT_FALSE(routes.isEmpty());
        QTest::mouseClick(routes.last(), Qt::LeftButton, {}, QPoint(3, 3));
    }

    static QVariant finish(QCoro::Task<QVariant> &task)
    {
        // If no answer comes within three seconds, the failure is recorded and the open routes are
        // closed, so that their tasks can end and waitFor does not hang the run. The task is moved
        // out, so it can be finished only once.
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000)) {
            ADD_FAILURE() << "the dialog did not answer";
            for (auto *route : DialogRoute::openRoutes())
                route->close();
        }
        return QCoro::waitFor(std::move(task));
    }

    // The style of the run of text at position.
    static QTextCharFormat formatAt(const SuperRichText *text, int position)
    {
        // A range covers start up to, but not including, start + length. Text that no range covers
        // gets a default format.
        for (const QTextLayout::FormatRange &r : text->formats())
            if (position >= r.start && position < r.start + r.length)
                return r.format;
        return {};
    }

    // Takes its type from the field itself, so saving and restoring involve no conversion.
    decltype(Firm::data.modifyGoods) m_modifyGoods;
};

// The pair of ┋ encloses the marked part and is not shown. The four characters 货品已被 come before
// it, so in the shown text the mark starts at position 4.
const QVariantMap kArguments{{QStringLiteral("msg"), QStringLiteral("货品已被┋销售单XS-001┋使用，不能删除")},
                             {QStringLiteral("code"), QStringLiteral("XS-001")}};

// Each dialog shows its title, the message with its marked part drawn in the dialog's colour,
// and the bill's number on the button that opens it.
TEST_F(GoodsDeleteDialogsTest, TheMessageIsMarkedAndTheBillNumberLabelsItsButton)
{
    struct Case
    {
        QString dialog;
        // The title, the message and the close button are looked up as this prefix followed by
        // Title, Msg and Close.
        QString prefix; // of the object names
        QString title;
        QString viewButton;
        QString viewText;
        QColor mark;
        qreal markSize;
    };
    // The expected colours come from the theme in use, so changing a theme colour does not break
    // the test.
    const DialogStyle &s = currentTheme().dialog;
    const Case cases[] = {
        {kFail, QStringLiteral("goodsDeleteFail"), QStringLiteral("删除失败"), QStringLiteral("goodsDeleteFailView"),
         QStringLiteral("查看单据 XS-001"), s.failMark, 14.2},
        {kWarn, QStringLiteral("goodsDeleteWarn"), QStringLiteral("警示"), QStringLiteral("goodsDeleteWarnView"),
         QStringLiteral("查看草稿 XS-001"), s.warnMark, 15.6},
        {kSkuFail, QStringLiteral("deleteFail"), QStringLiteral("删除失败"), QStringLiteral("deleteFailView"),
         QStringLiteral("查看单据"), s.failMark, 14.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog.toStdString());
        auto task = uiOpenRoute(c.dialog, kArguments);
        QApplication::processEvents();
        ASSERT_NE(find<QLabel>(c.prefix + QStringLiteral("Title")), nullptr);
        EXPECT_EQ(find<QLabel>(c.prefix + QStringLiteral("Title"))->text(), c.title);
        EXPECT_TRUE(find<QLabel>(c.prefix + QStringLiteral("Title"))->font().bold());
        auto *msg = find<SuperRichText>(c.prefix + QStringLiteral("Msg"));
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->plainText(), QStringLiteral("货品已被销售单XS-001使用，不能删除"));
        // Position 5 is the second character of the marked 销售单XS-001; position 0, used below, lies
        // in the plain text before it.
        const QTextCharFormat marked = formatAt(msg, 5);
        EXPECT_EQ(marked.foreground().color(), c.mark);
        EXPECT_EQ(marked.fontWeight(), QFont::Bold);
        // Comparing whole fonts also pins the size, 14.2 or 15.6, which the weight alone would
        // not.
        EXPECT_EQ(marked.font(), sysFont(c.markSize, QFont::Bold));
        const QTextCharFormat plain = formatAt(msg, 0);
        EXPECT_NE(plain.foreground().color(), c.mark);
        EXPECT_NE(plain.fontWeight(), QFont::Bold);
        // The kSkuFail button reads just 查看单据, although that dialog is given the same code as the
        // others.
        EXPECT_EQ(labelOf(find(c.viewButton)), c.viewText);
        saveShot(*m_root, c.prefix);
        click(find(c.prefix + QStringLiteral("Close")));
        // Closing gives an invalid QVariant, which callers can tell from every named choice.
        EXPECT_FALSE(finish(task).isValid());
    }
}

// Each button answers its choice; the first dialog also closes on a tap beside it, the second
// does not.
TEST_F(GoodsDeleteDialogsTest, EachWayOutAnswersItsChoice)
{
    struct Case
    {
        QString dialog;
        const char *button; // none: a tap beside the dialog
        QVariant answer;
    };
    // kSkuFail closes on a tap beside it as kFail does, hence its own row without a button. kWarn
    // has no such row, because its tap is tried in the loop and must leave it open.
    const Case cases[] = {
        {kFail, "goodsDeleteFailStop", QStringLiteral("stop")},
        {kFail, "goodsDeleteFailView", QStringLiteral("view")},
        {kFail, "goodsDeleteFailClose", QVariant()},
        {kFail, nullptr, QVariant()},
        {kWarn, "goodsDeleteWarnView", QStringLiteral("view")},
        {kWarn, "goodsDeleteWarnForce", QStringLiteral("force")},
        {kWarn, "goodsDeleteWarnAbandon", QStringLiteral("abandon")},
        {kWarn, "goodsDeleteWarnClose", QVariant()},
        {kSkuFail, "deleteFailView", QStringLiteral("view")},
        {kSkuFail, "deleteFailClose", QVariant()},
        {kSkuFail, nullptr, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog.toStdString() + " " + (c.button ? c.button : "barrier"));
        auto task = uiOpenRoute(c.dialog, kArguments);
        QApplication::processEvents();
        // The tap comes before the row's own button, so the same pass also shows that the dialog
        // still works after it.
        if (c.dialog == kWarn) {
            tapBarrier();
            QApplication::processEvents();
            EXPECT_FALSE(task.isReady());
        }
        if (c.button)
            click(find(QString::fromLatin1(c.button)));
        else
            tapBarrier();
        EXPECT_EQ(finish(task), c.answer);
        // Lets the closed dialog's queued events run before the next case opens its own.
        QApplication::processEvents();
    }
}

// Through the goods model: stopping instead of deleting, and deleting a draft's goods anyway.
TEST_F(GoodsDeleteDialogsTest, TheModelActsOnWhatTheRealDialogsAnswer)
{
    const Json failData{{"msg", "货品已被┋销售单XS-001┋使用"}, {"bill_id", 9}, {"type_id", 1}, {"code", "XS-001"},
                        {"ids", "4,5"}};
    // The code −1 with these data makes the model open the fail dialog; −2, further down, leads to
    // the warning instead.
    server.onJson("DELETE", "base/goods/list", Json{{"retCode", -1}, {"msg", "不能删除"}, {"data", failData}});
    server.onJson("PUT", "base/goods/status", ok());
    auto stopping = GoodsListModel::deleteGoods({4, 5});
    // The dialog appears only once the server's reply has arrived, so one round of events would
    // not be enough.
    EXPECT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("goodsDeleteFailStop")) != nullptr; }, 3000));
    click(find(QStringLiteral("goodsDeleteFailStop")));
    // Only a finished task goes on to waitFor; otherwise the test stops here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopping.isReady(); }, 3000));
    EXPECT_EQ(QCoro::waitFor(std::move(stopping)), int(GoodsListModel::Stopped));
    const auto stops = server.requestsTo(QStringLiteral("base/goods/status"));
    ASSERT_EQ(stops.size(), 1);
    // Stopping sends both goods in one request, their ids joined by a comma.
    EXPECT_TRUE(stops[0].queryItems.contains({QStringLiteral("id_list"), QStringLiteral("4,5")}));

    // Without this the DELETE of the first half would be counted among the two expected below.
    server.clearRequests();
    int deletes = 0;
    // The first DELETE is refused with a warning and any later one succeeds, so forcing can be
    // seen as a second request. The counter is held by reference, so the requests have to be over
    // before the test body ends.
    server.on("DELETE", "base/goods/list", [&deletes](const StandinServer::Request &) {
        const Json warn{{"msg", "货品在┋草稿┋中"}, {"bill_id", 9}, {"type_id", 1}, {"code", "CG-002"}};
        return StandinServer::Reply::json(++deletes == 1 ? Json{{"retCode", -2}, {"msg", "草稿"}, {"data", warn}}
                                                         : Json{{"retCode", 0}, {"msg", "ok"}});
    });
    auto forcing = GoodsListModel::deleteGoods({4});
    EXPECT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("goodsDeleteWarnForce")) != nullptr; }, 3000));
    click(find(QStringLiteral("goodsDeleteWarnForce")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return forcing.isReady(); }, 3000));
    EXPECT_EQ(QCoro::waitFor(std::move(forcing)), int(GoodsListModel::Deleted));
    const auto sent = server.requestsTo(QStringLiteral("base/goods/list"));
    ASSERT_EQ(sent.size(), 2);
    // The first attempt must not force; only the user's choice in the warning sets the flag for
    // the repeat.
    EXPECT_EQ(sent[0].bodyJson()["force_delete"], false);
    EXPECT_EQ(sent[1].bodyJson()["force_delete"], true);
}

} // namespace
