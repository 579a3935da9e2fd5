#include "pages/config/goods_field_config_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/base_field.h"
#include "util/language.h"
#include "util/qstring_print.h"
#include "util/translate.h"
#include "util/translate_fix.h"
#include "widgets/switch/f_switch.h"

#include <QMouseEvent>

namespace {

// The ids 42 and 7 mark a record as the firm's own: the save test finds them in the sent JSON, and
// the restore test expects 0 in their place. The state is left at its default, which the tests
// take as 1 (shown), so a first toggle gives 0.
BaseFieldConfigData fieldOf(const char *key, const char *title)
{
    BaseFieldConfigData f;
    f.fieldKey = QString::fromUtf8(key);
    f.fieldTitle = QString::fromUtf8(title);
    f.fieldType = QStringLiteral("goods");
    f.firmId = 42;
    f.id = 7;
    return f;
}

// Two overloads, because the firm's list is compared as plain values and the page's as shared
// pointers.
QStringList keysOf(const QList<BaseFieldConfigData> &fields)
{
    QStringList keys;
    for (const auto &f : fields)
        keys << f.fieldKey;
    return keys;
}

QStringList keysOf(const QList<std::shared_ptr<BaseFieldConfigData>> &fields)
{
    QStringList keys;
    for (const auto &f : fields)
        keys << f->fieldKey;
    return keys;
}

// The same keys in the same order as the list in SetUp. Tests use the positions directly, for
// example 3 for 条码 and 5 for 说明, so both lists must change together.
const QStringList kFirmOrder{"主图", "货号", "品名", "条码", "备注", "说明"};

} // namespace

// The field settings floating over a desktop window, against the stand-in.
class GoodsFieldConfigPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Language::resetForTest();
        QCoro::waitFor(Language::init());
        // Chinese, switched to as the user does, so that tt reads the loaded table.
        QCoro::waitFor(Language::changeLan(Language::builtInList().first()));
        // The first three titles differ from their keys, so a check can tell a title from a key:
        // the rename prompt must show 编号, not 货号.
        BaseField::goodsFieldList() = {fieldOf("主图", "图片"), fieldOf("货号", "编号"), fieldOf("品名", "商品名"),
                                       fieldOf("条码", "条码"), fieldOf("备注", "备注"), fieldOf("说明", "说明")};
        // Assigning the list does not set the flags such as showMainImage; they are computed here
        // from the new list.
        BaseField::updateState();
    }
    // The screen goes first, then the static state it was using, which would otherwise carry over
    // into the next test.
    void TearDown() override
    {
        BillScreenFixture::TearDown();
        BaseField::resetForTest();
        Language::resetForTest();
    }

    // Returns null if the page did not come up, so callers assert on it. Every call makes a new
    // result, which keeps the outcome of an earlier page out of the current one.
    GoodsFieldConfigPage *open()
    {
        result = std::make_shared<std::optional<QVariant>>();
        // The pointer is passed as a parameter, not captured: the coroutine keeps its parameters,
        // while the lambda object and its captures are gone when this statement ends, long before
        // the page closes.
        [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<GoodsFieldConfigPage>();
        }(result);
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsFieldConfigPage *>(Routes::inst().navigatorKey()->top())));
        QApplication::processEvents();
        return page;
    }

    QWidget *row(const QString &key) const { return visible<QWidget>(QStringLiteral("fieldRow_") + key); }
    QWidget *part(const QString &key, const char *name) const
    {
        // A missing row gives null like a missing part, so a test can check that a row has no
        // handle.
        QWidget *r = row(key);
        return r ? r->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    }
    void toggle(const QString &key) const { click(part(key, "fieldShown")); }
    static void save(QWidget *page) { QTest::keyClick(page, Qt::Key_S, Qt::AltModifier); }

    // Drags the row of key by one of its parts and drops it where the gap `gap` of the list is
    // (0 above the first row, the number of rows below the last), the pointer moving evenly.
    void drag(const QString &key, const char *grip, int gap) const
    {
        QWidget *by = part(key, grip);
        ASSERT_NE(by, nullptr) << key.toStdString() << " " << grip;
        QWidget *list = visible<QWidget>(QStringLiteral("fieldRows"));
        ASSERT_NE(list, nullptr);
        // Read before the press, so gap counts the rows as they stand with the dragged one still
        // in its place.
        const QList<std::shared_ptr<BaseFieldConfigData>> &fields = page->fields();
        const int y = gap < fields.size() ? row(fields[gap]->fieldKey)->geometry().top()
                                          : row(fields.last()->fieldKey)->geometry().bottom() + 4;
        const QPoint start = by->rect().center();
        // The end point is in the coordinates of the grip and keeps the x of the start, so the
        // pointer moves straight up or down.
        const QPoint end = by->mapFrom(list, QPoint(by->mapTo(list, start).x(), y));
        QTest::mousePress(by, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 5; ++step) {
            // Five moves at 20, 40, 60, 80 and 100 percent of the way, so the last one is already
            // on the drop point before the release.
            const QPointF at = start + QPointF(end - start) * (step / 5.0);
            // A move names no button as its cause but must report the left one as held, or it
            // would be a hover and not a drag.
            QMouseEvent move(QEvent::MouseMove, at, by->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(by, &move);
        }
        QTest::mouseRelease(by, Qt::LeftButton, {}, end);
        // Several rounds, so that work posted by the drop, and work posted by that work, is done
        // before the caller looks.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    GoodsFieldConfigPage *page = nullptr;
    // Empty while the page is open. Afterwards it holds what the page closed with: an invalid
    // QVariant after Escape, true after a save.
    std::shared_ptr<std::optional<QVariant>> result;
};

// The first four rows are bold with a handle; the later ones plain without; every row has its switch.
TEST_F(GoodsFieldConfigPageTest, TheFirstFourRowsAreBoldAndMovable)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(keysOf(page->fields()), kFirmOrder);
    // Compares addresses, not contents: the page edits the very records of the firm's list, which
    // is why renames show there without a save.
    EXPECT_EQ(page->fields()[2].get(), BaseField::goodsFieldList().records()[2].get()) << "the firm's own records";
    for (qsizetype i = 0; i < kFirmOrder.size(); ++i) {
        SCOPED_TRACE(kFirmOrder[i].toStdString());
        auto *title = qobject_cast<QLabel *>(part(kFirmOrder[i], "fieldTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), page->fields()[i]->fieldTitle);
        EXPECT_EQ(title->font().bold(), i < 4);
        EXPECT_EQ(part(kFirmOrder[i], "fieldHandle") != nullptr, i < 4);
        EXPECT_NE(part(kFirmOrder[i], "fieldShown"), nullptr);
    }
    EXPECT_EQ(visible<QLabel>(QStringLiteral("fieldNote"))->text(),
              QStringLiteral("可点击修改货品字段名称，拖拽调整顺序和隐藏等"));
    shot(QStringLiteral("erp-goods-fields-page"));
}

// Drops, with real mouse drags: applied within the first four places, refused beyond; the firm's
// order changes only with a save.
TEST_F(GoodsFieldConfigPageTest, ADragMovesTheFirstFourRowsAmongThemselves)
{
    struct Case
    {
        const char *name;
        const char *key;
        const char *grip;
        int gap;
        QStringList order;
    };
    // Gaps are counted before the row is taken out: 主图 dropped at gap 4 lands at index 3, behind
    // 条码, and 条码 at gap 4 is on its own lower edge and stays. Gap 5 lies beyond the fourth place,
    // so the drop is refused as a whole and not moved back to the nearest allowed place.
    const QList<Case> cases{
        {"main picture to the fourth place", "主图", "fieldTitle", 4, {"货号", "品名", "条码", "主图", "备注", "说明"}},
        {"name to the top by its handle", "品名", "fieldHandle", 0, {"品名", "主图", "货号", "条码", "备注", "说明"}},
        {"code below the remark", "货号", "fieldTitle", 5, kFirmOrder},
        {"barcode onto its own place", "条码", "fieldHandle", 4, kFirmOrder},
        {"the remark is not movable", "备注", "fieldTitle", 0, kFirmOrder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        drag(QString::fromUtf8(c.key), c.grip, c.gap);
        EXPECT_EQ(keysOf(page->fields()), c.order);
        // The title also opens the rename prompt on a tap, so a drag that starts and ends with the
        // same button must not count as one.
        EXPECT_TRUE(ui->inputs.isEmpty()) << "a drag is no tap";
        EXPECT_EQ(keysOf(BaseField::goodsFieldList().toList()), kFirmOrder);
        // Leaving drops the moved order, so each case starts from the firm's. The wait matters:
        // open() takes the page on top, which could still be the old one.
        QTest::keyClick(page, Qt::Key_Escape);
        EXPECT_EVENTUALLY(result->has_value());
    }
}

// A tap on a movable row's title renames the firm's record at once; the later rows and the
// handles do nothing on a tap. A switch writes the state into the firm's record at once.
TEST_F(GoodsFieldConfigPageTest, RenamesAndSwitchesReachTheFirmsRecordsAtOnce)
{
    ASSERT_NE(open(), nullptr);
    ui->answerInput(QStringLiteral("货品编号"));
    click(part(QStringLiteral("货号"), "fieldTitle"));
    // The prompt names the field by its current title, not by its key.
    EXPECT_EVENTUALLY_EQ(ui->inputs, QStringList{"输入替代【编号】的新名称"});
    EXPECT_EVENTUALLY_EQ(BaseField::goodsFieldList()[1].fieldTitle, QStringLiteral("货品编号"));
    // The label is looked up on each try, with a null check, so the test does not depend on the
    // old widget outliving the rename.
    EXPECT_EVENTUALLY(qobject_cast<QLabel *>(part(QStringLiteral("货号"), "fieldTitle")) &&
                      qobject_cast<QLabel *>(part(QStringLiteral("货号"), "fieldTitle"))->text() == u"货品编号");

    click(part(QStringLiteral("备注"), "fieldTitle"));
    click(part(QStringLiteral("品名"), "fieldHandle"));
    QApplication::processEvents();
    // Still the one prompt from the rename above: 备注 lies outside the first four rows, and a
    // handle is for dragging.
    EXPECT_EQ(ui->inputs.size(), 1);

    toggle(QStringLiteral("说明"));
    EXPECT_EQ(BaseField::goodsFieldList()[5].state, 0);
    toggle(QStringLiteral("主图"));
    EXPECT_EQ(BaseField::goodsFieldList()[0].state, 0);
    EXPECT_TRUE(BaseField::showMainImage()) << "the flags follow only a load or a save";

    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(result->has_value());
    // The outer optional is filled because the page closed; the inner value is invalid because
    // nothing was saved.
    EXPECT_FALSE((*result)->isValid());
    EXPECT_EQ(BaseField::goodsFieldList()[1].fieldTitle, QStringLiteral("货品编号")) << "kept after leaving";
}

// A save checks the titles, asks, sends the page's list in order, makes it the firm's, enters
// the titles as typed into the translation table, recomputes the flags and closes with true.
TEST_F(GoodsFieldConfigPageTest, ASavedListBecomesTheFirmsAndItsTitlesTheTranslations)
{
    server.onJson("POST", "other/config/base_field", ok());
    ASSERT_NE(open(), nullptr);
    // 品名 moves from index 2 to 1, ahead of 货号. The body's second entry and codeBeforeName below
    // both rest on this.
    drag(QStringLiteral("品名"), "fieldHandle", 1);
    toggle(QStringLiteral("主图"));

    // The rename takes an empty title; the check comes with the save, which stops with a tip
    // before it asks or sends anything.
    ui->answerInput(QString());
    click(part(QStringLiteral("条码"), "fieldTitle"));
    EXPECT_EVENTUALLY_EQ(ui->inputs.size(), 1);
    QApplication::processEvents();
    save(page);
    EXPECT_EVENTUALLY_EQ(ui->tips, QStringList{QString::fromUtf8("%1的字段名称不能为空").arg(Language::trans(QStringLiteral("条码")))});
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_TRUE(server.requestsTo("other/config/base_field").isEmpty());

    // Two blanks pass the check, as titles are not trimmed, and they are sent and translated
    // unchanged.
    ui->answerInput(QStringLiteral("  "));
    click(part(QStringLiteral("条码"), "fieldTitle"));
    EXPECT_EVENTUALLY_EQ(ui->inputs.size(), 2);
    ui->answerInput(QStringLiteral("商品名称"));
    click(part(QStringLiteral("品名"), "fieldTitle"));
    EXPECT_EVENTUALLY_EQ(ui->inputs.size(), 3);
    QApplication::processEvents();
    ui->answerConfirm(true);
    save(page);
    EXPECT_EVENTUALLY(result->has_value());
    EXPECT_EQ(**result, QVariant(true));
    EXPECT_EQ(ui->confirms, QStringList{"确认保存当前配置吗？"});

    const auto sent = server.requestsTo("other/config/base_field");
    ASSERT_EQ(sent.size(), 1);
    const Json body = sent[0].bodyJson();
    ASSERT_EQ(body.size(), 2u);
    // In alphabetical order field_list would come first, so this also pins the order in which the
    // keys are written.
    EXPECT_EQ(body.begin().key(), "field_type");
    EXPECT_EQ(body["field_type"], "goods");
    ASSERT_EQ(body["field_list"].size(), 6u);
    // Compared as text to fix the order of the keys within a record as well as their values.
    EXPECT_EQ(QString::fromStdString(writeJsonText(body["field_list"][1])),
              QString::fromUtf8("{\"field_key\":\"品名\",\"field_title\":\"商品名称\",\"field_type\":\"goods\","
                                "\"firm_id\":42,\"id\":7,\"state\":1}"));
    EXPECT_EQ(body["field_list"][0]["state"], 0);
    EXPECT_EQ(body["field_list"][3]["field_title"], "  ");

    EXPECT_EQ(keysOf(BaseField::goodsFieldList().toList()), (QStringList{"主图", "品名", "货号", "条码", "备注", "说明"}));
    // False because 品名 now stands before 货号; the flags were recomputed from the saved list.
    EXPECT_FALSE(BaseField::codeBeforeName());
    EXPECT_FALSE(BaseField::showMainImage());
    EXPECT_EQ(tt(QStringLiteral("品名")), QStringLiteral("商品名称"));
    EXPECT_EQ(tt(QStringLiteral("条码")), QStringLiteral("  ")) << "entered as typed";
}

// The restore puts six new built-in records on the page: fixed titles, shown, no ids. From then
// on the page's changes no longer reach the firm's records; nothing is sent until the save.
TEST_F(GoodsFieldConfigPageTest, TheRestoreTakesTheBuiltInFieldsAndNewRecords)
{
    server.onJson("POST", "other/config/base_field", ok());
    ASSERT_NE(open(), nullptr);
    toggle(QStringLiteral("条码"));
    click(visible(QStringLiteral("fieldRestore")));
    QApplication::processEvents();
    // Different addresses show that the page now holds records of its own.
    EXPECT_EVENTUALLY(page->fields()[0] != BaseField::goodsFieldList().records()[0]);
    EXPECT_EQ(keysOf(page->fields()), kFirmOrder);
    for (const auto &f : page->fields()) {
        SCOPED_TRACE(f->fieldKey.toStdString());
        EXPECT_EQ(f->fieldTitle, tFix(f->fieldKey));
        EXPECT_EQ(f->state, 1);
        EXPECT_EQ(f->id, 0);
        EXPECT_EQ(f->firmId, 0);
        EXPECT_EQ(f->fieldType, QStringLiteral("goods"));
    }
    EXPECT_EQ(BaseField::goodsFieldList()[3].state, 0) << "the switch before the restore stays";
    // 备注 goes to 0 on the page alone; the firm's record keeps its 1 until the save below.
    toggle(QStringLiteral("备注"));
    EXPECT_EQ(BaseField::goodsFieldList()[4].state, 1);
    EXPECT_TRUE(server.requestsTo("other/config/base_field").isEmpty());

    ui->answerConfirm(true);
    save(page);
    EXPECT_EVENTUALLY(result->has_value());
    const Json list = server.requestsTo("other/config/base_field").first().bodyJson()["field_list"];
    EXPECT_EQ(list[0]["firm_id"], 0);
    EXPECT_EQ(list[4]["state"], 0);
    EXPECT_EQ(BaseField::goodsFieldList()[4].state, 0);
    // 条码 was switched off before the restore, yet is shown again: the save replaced the firm's
    // records with the restored ones.
    EXPECT_EQ(BaseField::goodsFieldList()[3].state, 1);
}

// A refused save keeps the page open with its list; a load that replaced the firm's list while
// the page was open leaves the page editing its own records, which stay valid.
TEST_F(GoodsFieldConfigPageTest, ARefusedSaveAndALoadMeanwhileLeaveThePageWhole)
{
    server.onJson("POST", "other/config/base_field", Json{{"retCode", -1}, {"msg", "不能保存"}, {"data", nullptr}});
    server.onJson("GET", "other/config/base_field",
                  ok(Json::array({Json{{"field_key", "品名"}, {"field_title", "名称"}, {"field_type", "goods"}},
                                  Json{{"field_key", "货号"}, {"field_title", "货号"}, {"field_type", "goods"}}})));
    ASSERT_NE(open(), nullptr);
    // Loaded with the page already open, so the firm's list shrinks to two new records while the
    // page holds on to its six.
    QCoro::waitFor(BaseField::loadBaseGoodsFieldConfig());
    ASSERT_EQ(BaseField::goodsFieldList().size(), 2);
    EXPECT_FALSE(BaseField::codeBeforeName());

    toggle(QStringLiteral("货号"));
    drag(QStringLiteral("货号"), "fieldTitle", 0);
    EXPECT_EQ(keysOf(page->fields()), (QStringList{"货号", "主图", "品名", "条码", "备注", "说明"}));
    EXPECT_EQ(page->fields()[0]->state, 0);
    // Index 1 of the loaded list is 货号, the field just switched off on the page.
    EXPECT_EQ(BaseField::goodsFieldList()[1].state, 1) << "the loaded record is another one";

    ui->answerConfirm(true);
    save(page);
    // Both methods count on this path: one GET from the load and one POST from the save.
    EXPECT_EVENTUALLY_EQ(server.requestsTo("other/config/base_field").size(), 2);
    EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList{"不能保存"}); // the refusal is in
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_EQ(page->fields().size(), 6);
    EXPECT_EQ(BaseField::goodsFieldList().size(), 2);
}
