/*
 * Drives the batch entry form with key presses and mouse clicks and checks what it leaves in the
 * goods line. A test sets the bill type, builds a goods line and opens the form through a
 * coroutine kept by the fixture, which records the returned SKU and then the closing in members
 * the test can poll. Refusals are read from the fake ui's tips, messages of added batches from the
 * toast widgets, and stored data from the goods line itself. The form works on the goods line
 * through a raw pointer, so that line has to outlive the open form.
 */
#include "pages/bill/cart/cart_batch_input.h"

#include "pages/bill/cart/cart_entry_fixture.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "support/test_paths.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/text/super_rich_text.h"

#include <QAbstractButton>

namespace {

class CartBatchInputTest : public CartEntryFixture
{
protected:
    void SetUp() override
    {
        CartEntryFixture::SetUp();
        // The typed-date mask of the firm's "yyyy-MM-dd".
        TimeUtils::init();
    }

    // A goods line of one variant that tracks batches and/or shelf life (30 days).
    std::shared_ptr<CartGoods> batchLine(bool batch, bool shelfLife)
    {
        auto goods = line(1);
        goods->batchState = batch;
        goods->expState = shelfLife;
        // Zero days go with untracked shelf life, so the two values never contradict each other.
        goods->expDays = shelfLife ? 30 : 0;
        return goods;
    }
    // Slot 0 is the spec, 1 the size and 2 the colour. The 11 has to agree with the specId of the
    // stock batches below, which belong to this variant.
    static SkuKey ids() { return {{0, 11}, {1, 0}, {2, 0}}; }
    static SkuNames names() { return {{0, QStringLiteral("规格1")}, {1, QString()}, {2, QString()}}; }

    // Opens the form as the stock-in sheet does; `result` and `closed` follow it.
    QCoro::Task<void> run(CartGoods *goods, GoodsBatch *batch)
    {
        // The result is written before the flag, so a test that has seen closed turn true can read
        // result at once.
        result = co_await CartBatchInput::open(*goods, batch, ids(), names());
        closed = true;
    }
    // Gives null after a recorded failure when no form shows up in time, because a function that
    // returns a value can't use ASSERT. Callers therefore assert on the pointer before they use
    // it.
    CartBatchInput *openForm(CartGoods &goods, GoodsBatch *batch = nullptr)
    {
        task.emplace(run(&goods, batch));
        CartBatchInput *form = nullptr;
        EXPECT_EVENTUALLY((form = findShown<CartBatchInput>()));
        return form;
    }
    // Compares the end of the text, so a label with something in front of it still matches. Asking
    // for 保存 does not pick 保存并继续, which ends differently. A hidden button counts as missing and
    // gives null.
    static QAbstractButton *button(CartBatchInput *form, const QString &text)
    {
        for (auto *b : form->findChildren<QAbstractButton *>())
            if (b->text().endsWith(text) && b->isVisible())
                return b;
        return nullptr;
    }
    // Selects and deletes the old content first, so the text replaces what was there and an empty
    // text leaves the field empty. The ASSERT leaves this helper but not the calling test.
    static void type(TextEditor *editor, const QString &text)
    {
        ASSERT_NE(editor, nullptr);
        editor->focusField();
        QTest::keyClick(editor->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor->field(), Qt::Key_Backspace);
        QTest::keyClicks(editor->field(), text);
    }
    // The placeholder tells a note that is not shown from one that is shown empty.
    static QString dateNote(CartBatchInput *form)
    {
        auto *note = shownChild<SuperRichText>(form, QStringLiteral("batchDateNote"));
        return note ? note->plainText() : QStringLiteral("<none>");
    }
    // Null until something is stored under the key, which the refusal tests use to prove that
    // nothing was saved.
    GoodsSku *sku(CartGoods &goods) const
    {
        SkuKey key = ids();
        return goods.findSku(key);
    }
    void shot(const QString &name) { window->grab().save(artefactPath(name + QStringLiteral(".png"))); }

    // Holds the running coroutine, which writes to the two members below when the form returns.
    // Opening another form replaces it, so the earlier form should have closed by then.
    std::optional<QCoro::Task<void>> task;
    GoodsSku *result = nullptr;
    bool closed = false;
};

// The first pair of flags is the tracking set on the goods, the second the fields expected on the
// form. The name ends up in the test's name and in the screenshot's file name, so it must be
// unique and made of letters and digits.
struct FieldsCase
{
    const char *name;
    bool batch, shelfLife;
    bool code, date;
};

class CartBatchInputFields : public CartBatchInputTest, public ::testing::WithParamInterface<FieldsCase>
{
};

TEST_P(CartBatchInputFields, TrackingDecidesTheFieldsAndWhereTheCursorStarts)
{
    const FieldsCase &c = GetParam();
    bm.typeId = 1;
    auto goods = batchLine(c.batch, c.shelfLife);
    CartBatchInput *form = openForm(*goods);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(shownChild<TextEditor>(form, QStringLiteral("batchCodeEdit")) != nullptr, c.code);
    EXPECT_EQ(shownChild<TextEditor>(form, QStringLiteral("batchDateEdit")) != nullptr, c.date);
    EXPECT_NE(shownChild<TextEditor>(form, QStringLiteral("batchQtyEdit")), nullptr);
    EXPECT_EQ(shownChild<QWidget>(form, QStringLiteral("batchShelfLife")) != nullptr, c.shelfLife);
    // A new batch has no third button: the keyboard's action on the quantity goes on.
    EXPECT_EQ(button(form, QStringLiteral("保存并继续")), nullptr);
    // With both fields present the code comes first, so the date takes the focus only when there
    // is no code field.
    TextEditor *first = c.code ? form->codeEdit() : form->dateEdit();
    EXPECT_EVENTUALLY(first->field()->hasFocus());
    shot(QStringLiteral("cart_batch_input_%1").arg(QString::fromLatin1(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Goods, CartBatchInputFields,
                         ::testing::Values(FieldsCase{"BatchOnly", true, false, true, false},
                                           FieldsCase{"ShelfLifeOnly", false, true, false, true},
                                           FieldsCase{"Both", true, true, true, true}),
                         [](const ::testing::TestParamInfo<FieldsCase> &info) { return std::string(info.param.name); });

TEST_F(CartBatchInputTest, ChecksRefuseAnEmptyCodeAndAnUnreadableDate)
{
    bm.typeId = 1;
    auto goods = batchLine(true, true);
    CartBatchInput *form = openForm(*goods);
    ASSERT_NE(form, nullptr);
    // The quantity is filled in beforehand, so the missing code and not the quantity is what stops
    // the save.
    type(form->qtyEdit(), QStringLiteral("3"));
    QTest::mouseClick(button(form, QStringLiteral("保存")), Qt::LeftButton);
    ASSERT_EQ(ui->tips.size(), 1);
    EXPECT_EQ(ui->tips.last(), QStringLiteral("批号不能为空，不能保存"));

    type(form->codeEdit(), QStringLiteral("A1"));
    // A date cut short, or one that does not exist, is shown as wrong and kept as typed.
    for (const QString &typed : {QStringLiteral("202603"), QStringLiteral("20260230")}) {
        SCOPED_TRACE(typed.toStdString());
        // Tips pile up in the fake ui, so they are cleared for each round to let the count of one
        // speak for this save alone.
        ui->tips.clear();
        type(form->dateEdit(), typed);
        EXPECT_TRUE(form->dateError());
        EXPECT_EQ(dateNote(form), QStringLiteral("日期不正确，请输入类似： 2026-03-04"));
        // The field may format what is typed, so the comparison after the refused save uses the
        // text it showed before and not the raw digits.
        const QString shown = form->dateEdit()->text();
        EXPECT_FALSE(shown.isEmpty());
        QTest::mouseClick(button(form, QStringLiteral("保存")), Qt::LeftButton);
        ASSERT_EQ(ui->tips.size(), 1);
        EXPECT_EQ(ui->tips.last(), QStringLiteral("日期格式不正确，不能保存"));
        EXPECT_EQ(form->dateEdit()->text(), shown);
    }

    // Nothing was stored and the form stays open.
    EXPECT_EQ(sku(*goods), nullptr);
    // Pending events run first. Otherwise a form that was about to close could still look open
    // here.
    QApplication::processEvents();
    EXPECT_FALSE(closed);
    EXPECT_EQ(form->qtyEdit()->text(), QStringLiteral("3"));
}

// February 2026 has 28 days, so 2 February plus 30 days is 4 March, the current day, and that
// already counts as expired. One day later gives 5 March, which carries no mark.
TEST_F(CartBatchInputTest, ExpiryOfTheTypedDateIsMarkedWhenPast)
{
    bm.typeId = 1;
    auto goods = batchLine(false, true);
    CartBatchInput *form = openForm(*goods);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(dateNote(form), QStringLiteral("输入类似： 2026-03-04 "));
    // The clock stands at 4 March 2026 9:30; 30 days of shelf life.
    struct Case
    {
        const char *typed;
        QString note;
    } cases[] = {{"20260202", QStringLiteral("有效期：\n2026-03-04已过期")},
                 {"20260203", QStringLiteral("有效期：\n2026-03-05")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        type(form->dateEdit(), QString::fromLatin1(c.typed));
        EXPECT_FALSE(form->dateError());
        EXPECT_EQ(dateNote(form), c.note);
        if (c.note.endsWith(QStringLiteral("已过期")))
            shot(QStringLiteral("cart_batch_input_expired"));
    }
}

TEST_F(CartBatchInputTest, KeyboardActionAddsBatchesOneAfterAnotherAndExitReportsThem)
{
    bm.typeId = 1;
    auto goods = batchLine(true, false);
    // The stock batches give a typed batch its book stock and cost.
    StockGoodsBatchData stock;
    stock.id = 1;
    stock.code = QStringLiteral("B2");
    stock.qty = 10.0;
    stock.inputQty = 0.0;
    stock.price = 3.5;
    // Ties the stock batch to the variant the form is opened for, spec 11 in ids().
    stock.specId = 11;
    goods->stockBatchList = {stock};
    CartBatchInput *form = openForm(*goods);
    ASSERT_NE(form, nullptr);
    for (const char *code : {"B1", "B2", "B3"}) {
        SCOPED_TRACE(code);
        type(form->codeEdit(), QString::fromLatin1(code));
        // The QByteArray makes this a comparison of characters. Two plain char pointers would be
        // compared by address.
        type(form->qtyEdit(), code == QByteArray("B3") ? QStringLiteral("1.5") : QStringLiteral("2"));
        QTest::keyClick(form->qtyEdit()->field(), Qt::Key_Return);
        // The fields are checked without waiting, so Return has to store the batch and clear the
        // form within the key press. The focus may follow later and is polled.
        EXPECT_EQ(form->codeEdit()->text(), QString());
        EXPECT_EQ(form->qtyEdit()->text(), QString());
        EXPECT_EVENTUALLY(form->codeEdit()->field()->hasFocus());
        // Toasts of earlier rounds may still be up, so the test looks for its message among them
        // and does not expect a single one.
        QStringList toasts;
        for (QWidget *t : ToastHost::toasts())
            toasts << ToastHost::messageOf(t);
        EXPECT_TRUE(toasts.contains(QStringLiteral("已添加批次 ") + QString::fromLatin1(code)))
            << toasts.join(u'|').toStdString();
    }
    QTest::mouseClick(button(form, QStringLiteral("退出")), Qt::LeftButton);
    EXPECT_EVENTUALLY(closed);
    ASSERT_NE(result, nullptr);
    // The form returns the very SKU object held by the goods line, not a copy, with the three
    // batches in the order they were typed.
    EXPECT_EQ(result, sku(*goods));
    ASSERT_EQ(result->batchs.size(), 3);
    QStringList codes;
    for (const auto &b : result->batchs)
        codes << b->code;
    EXPECT_EQ(codes, (QStringList{"B1", "B2", "B3"}));
    // The known batch took its book stock and cost.
    EXPECT_EQ(result->batchs.at(2)->qty, 1.5);
    EXPECT_EQ(result->batchs.at(1)->stockQty, 10);
    EXPECT_EQ(result->batchs.at(1)->billCostPrice, 3.5);
    // B1 is not among the stock batches and keeps a book stock of 0, while B2 took 10 from there.
    EXPECT_EQ(result->batchs.at(0)->stockQty, 0);
    EXPECT_FALSE(result->batchs.at(0)->prodDate.has_value());
}

// Bringing in nothing or less would corrupt the batch's stock; a stock take counts a batch that is
// gone at 0.
TEST_F(CartBatchInputTest, AQuantityOfNothingOrLessIsRefusedAndAStockTakeCountsZero)
{
    const struct
    {
        qint64 billType;
        const char *typed;
        const char *tip; // empty: saved
    } cases[] = {
        {1, "", "数量必须大于0"}, {1, "0", "数量必须大于0"}, {12, "0", "数量必须大于0"}, {10, "0", ""}, {1, "0.5", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.billType) + " " + c.typed);
        bm.typeId = c.billType;
        ui->tips.clear();
        // Both members outlive a round. A flag left true by the round before would end the wait
        // for closing before this form had closed.
        closed = false;
        result = nullptr;
        auto goods = batchLine(true, false);
        CartBatchInput *form = openForm(*goods);
        ASSERT_NE(form, nullptr);
        type(form->codeEdit(), QStringLiteral("Q1"));
        type(form->qtyEdit(), QString::fromUtf8(c.typed));
        QTest::mouseClick(button(form, QStringLiteral("保存")), Qt::LeftButton);
        // An empty tip starts with the terminating zero, which selects the branch for a successful
        // save.
        if (*c.tip) {
            ASSERT_EQ(ui->tips.size(), 1);
            EXPECT_EQ(ui->tips.last(), QString::fromUtf8(c.tip));
            // Nothing was stored, and the form keeps what was typed.
            EXPECT_EQ(sku(*goods), nullptr);
            QApplication::processEvents();
            EXPECT_FALSE(closed);
            EXPECT_EQ(form->codeEdit()->text(), QStringLiteral("Q1"));
            // The refused form is closed before the round ends, because it still refers to this
            // round's goods and could be found in place of the next form.
            QTest::mouseClick(button(form, QStringLiteral("退出")), Qt::LeftButton);
            EXPECT_EVENTUALLY(closed);
        } else {
            EXPECT_TRUE(ui->tips.isEmpty());
            EXPECT_EVENTUALLY(closed);
            ASSERT_NE(sku(*goods), nullptr);
            ASSERT_EQ(sku(*goods)->batchs.size(), 1);
            EXPECT_EQ(sku(*goods)->batchs.first()->qty, strToDouble(QString::fromUtf8(c.typed)));
        }
    }
}

TEST_F(CartBatchInputTest, SameCodeAndDateReplacesTheQuantity)
{
    bm.typeId = 1;
    auto goods = batchLine(true, true);
    SkuKey key = ids();
    GoodsSku *line = goods->findAddSku(key, names());
    // The existing batch is given its date as text with no date value. The form has to recognise
    // it from the code and the eight digits typed below, which the field shows as 2026-03-01.
    line->findAddBatch(QStringLiteral("A1"), std::nullopt, QStringLiteral("2026-03-01"), 2);
    CartBatchInput *form = openForm(*goods);
    ASSERT_NE(form, nullptr);
    type(form->codeEdit(), QStringLiteral("A1"));
    type(form->dateEdit(), QStringLiteral("20260301"));
    EXPECT_EQ(form->dateEdit()->text(), QStringLiteral("2026-03-01"));
    type(form->qtyEdit(), QStringLiteral("5"));
    QTest::mouseClick(button(form, QStringLiteral("保存")), Qt::LeftButton);
    EXPECT_EVENTUALLY(closed);
    EXPECT_EQ(result, line);
    ASSERT_EQ(line->batchs.size(), 1);
    // The typed 5 replaces the 2 and is not added to it, which would give 7. The SKU's own
    // quantity follows its batches.
    EXPECT_EQ(line->batchs.first()->qty, 5);
    EXPECT_EQ(line->qty, 5);
}

TEST_F(CartBatchInputTest, EditingABatchChangesItAndReportsNoNewBatch)
{
    bm.typeId = 12;
    auto goods = batchLine(true, false);
    StockGoodsBatchData stock;
    stock.id = 1;
    stock.code = QStringLiteral("C9");
    stock.qty = 4.0;
    stock.inputQty = 0.0;
    stock.price = 7.25;
    stock.specId = 11;
    goods->stockBatchList = {stock};
    SkuKey key = ids();
    GoodsSku *line = goods->findAddSku(key, names());
    // The batch starts without a code, and the form gets a pointer to it, which is what makes this
    // an edit and not a new entry.
    GoodsBatch *batch = line->findAddBatch(QString(), std::nullopt, QString(), 1);
    CartBatchInput *form = openForm(*goods, batch);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->qtyEdit()->text(), QStringLiteral("1"));
    // A batch without a code may be given one and the next right away.
    ASSERT_NE(button(form, QStringLiteral("保存并继续")), nullptr);
    shot(QStringLiteral("cart_batch_input_edit"));
    type(form->codeEdit(), QStringLiteral("C9"));
    type(form->qtyEdit(), QStringLiteral("6"));
    QTest::mouseClick(button(form, QStringLiteral("保存")), Qt::LeftButton);
    EXPECT_EVENTUALLY(closed);
    // Null here means that no batch was added, although the save went through.
    EXPECT_EQ(result, nullptr);
    ASSERT_EQ(line->batchs.size(), 1);
    // The pointer taken before the edit is still good, since the form changes the batch in place.
    // Its new code C9 matches the stock batch, which brings in book stock 4 and cost 7.25.
    EXPECT_EQ(batch->code, QStringLiteral("C9"));
    EXPECT_EQ(batch->qty, 6);
    EXPECT_EQ(batch->stockQty, 4);
    EXPECT_EQ(batch->billCostPrice, 7.25);
    // A cost adjustment shows the batch's cost as the line's old price.
    EXPECT_EQ(line->price, 7.25);
}

} // namespace
