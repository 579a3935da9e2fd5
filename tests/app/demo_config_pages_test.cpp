/*
 * Drives the bill type settings and the goods field list through real clicks, typing and a drag,
 * then checks both sides of each save: the record in the demo service's database and the client's
 * own static copy in Firm or BaseField. Each test logs in as admin, waits for the main window,
 * opens its page, edits it, saves with Alt+S and confirms. Much of what follows an input happens
 * later in the event loop, so the tests wait for a visible effect before they read what depends on
 * it.
 */
#include "app/demo_fixture.h"

#include "model/base_field.h"
#include "model/firm.h"
#include "pages/config/bill_config_info_page.h"
#include "pages/config/bill_config_page.h"
#include "pages/config/goods_field_config_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin changes the settings of a bill type and the goods fields through the real
// screens and dialogs; the demo service keeps them and answers them from then on.
class DemoConfigPagesTest : public DemoFixture
{
protected:
    // The field list is static and outlives the fixture, so it is cleared here; otherwise the
    // renamed and reordered fields would still be there for the next test in the same process.
    void TearDown() override
    {
        DemoFixture::TearDown();
        BaseField::resetForTest();
    }

    // Reads the service's table directly, so the result does not depend on what the client holds
    // in memory. The bill type serves as the record's id, and a type without a record gives a null
    // Json.
    Json keptBillConfig(qint64 type)
    {
        QSqlQuery kept =
            db().exec(QStringLiteral("SELECT json FROM record WHERE kind = 'bill_config' AND id = ?"), {type});
        return kept.next() ? Json::parse(kept.value(0).toString().toStdString()) : Json();
    }
};

TEST_F(DemoConfigPagesTest, ABillTypesSettingsAreSavedAndReadBack)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    (void)Routes::inst().toNamed(QStringLiteral("BillConfigPage"));
    BillConfigPage *list = nullptr;
    // The pointer is assigned inside the polled condition, so it is looked up again on each try. A
    // non-null row(3) means that at least four rows are built, not just the empty page.
    EXPECT_EVENTUALLY((list = screen<BillConfigPage>()) != nullptr && list->row(3) != nullptr);
    ASSERT_NE(list, nullptr);
    // The sale type is found by its typeId, not by a fixed position; the index is shared by row()
    // and list(). If no entry has type 4, sale stays -1 and the assertion stops the test before it
    // is used as an index.
    qsizetype sale = -1;
    for (qsizetype i = 0; list->row(i); ++i)
        if (list->list()[i]->typeId == 4)
            sale = i;
    ASSERT_GE(sale, 0);
    EXPECT_EQ(list->row(sale)->params().title, QStringLiteral("销售单"));
    shot(list, QStringLiteral("demo_bill_config_list"));

    clickThroughWindow(list->row(sale)->valueArea());
    BillConfigInfoPage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = qobject_cast<BillConfigInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(editor, nullptr);
    activate(editor);
    clickThroughWindow(editor->row(BillConfigInfoPage::Prefix)->valueArea());
    answerInput(QStringLiteral("SO"));
    clickThroughWindow(editor->row(BillConfigInfoPage::StatusName)->valueArea());
    // Typed with full-width commas on purpose: the checks below expect the names to be stored and
    // reloaded with plain ones.
    answerInput(QString::fromUtf8("待审，已审，已发"));
    FSwitch *multi = editor->featureSwitch(QStringLiteral("multi_stock"))->fswitch();
    QTest::mouseClick(multi, Qt::LeftButton, {}, multi->rect().center());
    EXPECT_EVENTUALLY(Firm::billConfigList[4].multiStock);
    QApplication::processEvents();
    shot(editor, QStringLiteral("demo_bill_config_editor"));

    activate(editor);
    QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
    pressConfirm();
    // The editor leaving the top of the navigator marks the end of the save. The record is read
    // only after that, since an earlier read could still find the old settings.
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() != editor);
    const Json kept = keptBillConfig(4);
    EXPECT_EQ(kept["prefix"], "SO");
    EXPECT_EQ(kept["status_name"], "待审,已审,已发");
    EXPECT_EQ(kept["multi_stock"], true);
    // The configuration read again after the save holds what the service kept.
    EXPECT_EVENTUALLY(Firm::billConfig(4) && Firm::billConfig(4)->prefix == QStringLiteral("SO"));
    EXPECT_EQ(Firm::billConfig(4)->statusName, QStringLiteral("待审,已审,已发"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

TEST_F(DemoConfigPagesTest, TheGoodsFieldsAreRenamedReorderedAndKept)
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());
    // The login load of the fields is not awaited: wait for the demo's list.
    EXPECT_EVENTUALLY(BaseField::goodsFieldList().size() == 7);

    // The outer optional stays empty until the page closes, which tells "still open" apart from a
    // page that returned an empty QVariant.
    auto result = std::make_shared<std::optional<QVariant>>();
    // The pointer is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement, long before the page returns.
    [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to<GoodsFieldConfigPage>();
    }(result);
    GoodsFieldConfigPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsFieldConfigPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(page, nullptr);
    activate(page);
    // Finds the row anew on each call, so the steps after the drag do not hold on to a widget from
    // before the redraw.
    const auto rowOf = [&](const char *key) {
        return shown<QWidget>(page, QStringLiteral("fieldRow_") + QString::fromUtf8(key));
    };
    ASSERT_NE(rowOf("品名"), nullptr);

    // 品名 dragged by its handle above 货号.
    QWidget *handle = shown<QWidget>(rowOf("品名"), "fieldHandle");
    QWidget *rows = shown<QWidget>(page, "fieldRows");
    ASSERT_TRUE(handle && rows);
    const QPoint start = handle->rect().center();
    // The target is 2 pixels below the top of the list, at the x of the handle's centre, turned
    // into the handle's own coordinates. The drag is therefore straight up.
    const QPoint end = handle->mapFrom(rows, QPoint(handle->mapTo(rows, start).x(), 2));
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    // Five moves cover 20, 40, 60, 80 and 100 percent of the way. Each event is built by hand so
    // that it reports the left button as held, as in a real drag.
    for (int step = 1; step <= 5; ++step) {
        const QPointF at = start + QPointF(end - start) * (step / 5.0);
        QMouseEvent move(QEvent::MouseMove, at, handle->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
    EXPECT_EVENTUALLY(page->fields().size() == 7 && page->fields()[0]->fieldKey == QStringLiteral("品名"));
    QApplication::processEvents(); // the redraw

    QWidget *title = shown<QWidget>(rowOf("品名"), "fieldTitle");
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
    answerInput(QStringLiteral("商品名称"));
    FSwitch *brand = shown<FSwitch>(rowOf("品牌"), "fieldShown");
    ASSERT_NE(brand, nullptr);
    // Switches 品牌 off; the saved state of 0 checked below comes from this click.
    QTest::mouseClick(brand, Qt::LeftButton, {}, brand->rect().center());
    QApplication::processEvents();
    shot(page, QStringLiteral("demo_goods_field_config"));

    activate(page);
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    pressConfirm();
    EXPECT_EVENTUALLY(result->has_value());
    EXPECT_EQ(**result, QVariant(true));

    QStringList keys;
    QStringList titles;
    QList<qint64> states;
    // The three lists are filled in step, so one index refers to the same record in each of them.
    for (const Json &record : db().records(QStringLiteral("base_field"))) {
        keys << QString::fromStdString(record["entry"]["field_key"].get<std::string>());
        titles << QString::fromStdString(record["entry"]["field_title"].get<std::string>());
        states << record["entry"]["state"].get<qint64>();
    }
    // The drag moves only 品名, and the rename changes its title but not its key. 品牌 is sixth, which
    // is why its state is read at index 5.
    EXPECT_EQ(keys, (QStringList{"品名", "货号", "条码", "规格", "主图", "品牌", "备注"}));
    EXPECT_EQ(titles.value(0), QStringLiteral("商品名称"));
    EXPECT_EQ(states.value(5), 0);
    EXPECT_FALSE(BaseField::codeBeforeName());
    EXPECT_EQ(tt(QStringLiteral("品名")), QStringLiteral("商品名称"));

    // A fresh load answers the kept list.
    BaseField::resetForTest();
    // Blocks until the load has finished while the event loop keeps running. As the static list
    // was just cleared, the values checked next can come only from this load.
    QCoro::waitFor(BaseField::loadBaseGoodsFieldConfig());
    ASSERT_EQ(BaseField::goodsFieldList().size(), 7);
    EXPECT_EQ(BaseField::goodsFieldList()[0].fieldTitle, QStringLiteral("商品名称"));
    EXPECT_EQ(BaseField::goodsFieldList()[5].state, 0);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
