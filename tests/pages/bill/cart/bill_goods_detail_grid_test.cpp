#include "pages/bill/cart/bill_goods_detail_grid.h"

#include "model/bill/bill_fixture.h"
#include "pages/bill/cart/bill_goods_card.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// The detail grid inside the goods card of a phone bill: a 420 wide window whose home screen
// holds the card; real dialogs, real taps and long presses through the card.
class BillGoodsDetailGridTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        ENV::desktopMode = false;
        Routes::resetForTest();
        Routes::setRoutes({});
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(420, 760);
        home = new QWidget;
        homeLayout = new QVBoxLayout(home);
        homeLayout->setContentsMargins(0, 0, 0, 0);
        homeLayout->addStretch();
        Routes::inst().removeUntil(home);
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        bm = std::make_unique<BM>();
        bm->typeId = 4;
        bm->customer.id = 5;
        body = std::make_unique<BillBodyProvider>();
        Firm::data.modifySalePrice = true;
        Firm::config->specTypeName = QStringLiteral("规格");
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
    }

    void TearDown() override
    {
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        window->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        ENV::desktopMode = true;
        window.reset();
        bm.reset();
        body.reset();
        BillFixture::TearDown();
        TimeUtils::init();
    }

    // A goods line with one SKU line per (variant, colour, quantity, price), in the bill.
    struct Sku
    {
        qint64 spec;
        QString specName;
        qint64 color;
        QString colorName;
        double qty, price;
    };
    CartGoods &goods(const QList<Sku> &skus)
    {
        auto line = std::make_shared<CartGoods>(bm.get());
        line->id = 7;
        line->name = QStringLiteral("衬衫");
        line->code = QStringLiteral("C01");
        line->unitName = QStringLiteral("件");
        line->whseId = 1;
        line->whseName = QStringLiteral("总仓");
        line->defaultSpecId = skus.isEmpty() ? 0 : skus.first().spec;
        for (const Sku &s : skus) {
            auto sku = std::make_shared<GoodsSku>(line.get());
            sku->skuIds = {{0, s.spec}, {1, 0}, {2, s.color}};
            sku->skuNames = {{0, s.specName}, {1, QString()}, {2, s.colorName}};
            sku->price = sku->cartPrice = s.price;
            sku->setQty(s.qty);
            line->itemList.append(sku);
        }
        line->specCount = 2;
        bm->goodsList.append(line);
        bm->refreshTotal();
        return *line;
    }

    // The card of the bill's first line, in place of the one shown before; gives its grid.
    BillGoodsDetailGrid *show()
    {
        delete card;
        card = nullptr;
        if (bm->goodsList.isEmpty())
            return nullptr;
        card = new BillGoodsCard(bm->goodsList[0], *body, 0, false, *bm);
        card->setLongPressMs(20);
        homeLayout->insertWidget(0, card);
        QApplication::processEvents();
        EXPECT_EVENTUALLY(card->isVisible() && card->width() > 0);
        return grid();
    }
    BillGoodsDetailGrid *grid() const
    {
        return card ? qobject_cast<BillGoodsDetailGrid *>(card->detailGrid()) : nullptr;
    }

    QWidget *top() const { return window.get(); }
    QPoint at(QWidget *w) const { return w->mapTo(top(), w->rect().center()); }

    void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        QTest::mouseClick(top()->windowHandle(), Qt::LeftButton, {}, at(w));
        QApplication::processEvents();
    }

    // A press held until a dialog opens, then released.
    void longPress(QWidget *w, const QString &dialogPart)
    {
        ASSERT_NE(w, nullptr);
        QTest::mousePress(top()->windowHandle(), Qt::LeftButton, {}, at(w));
        EXPECT_EVENTUALLY(visible(dialogPart) != nullptr);
        QTest::mouseRelease(top()->windowHandle(), Qt::LeftButton, {}, at(w));
        QApplication::processEvents();
    }

    template <class T = QWidget> static T *visible(const QString &name)
    {
        T *found = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible() && t->objectName() == name)
                found = t;
        return found;
    }

    // Types into the input dialog open now over its preset and confirms; gives its title and,
    // through the pointers, the preset and the text the field held before confirming.
    QString answerInput(const QString &typed, QString *preset = nullptr, QString *held = nullptr)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        if (!field)
            return {};
        auto *title = visible<QLabel>(QStringLiteral("inputTitle"));
        const QString shown = title ? title->text() : QString();
        if (preset)
            *preset = field->text();
        field->field()->setFocus();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        QTest::keyClicks(field->field(), typed);
        if (held)
            *held = field->text();
        QTest::keyClick(field->field(), Qt::Key_Return);
        EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) == nullptr);
        return shown;
    }

    QStringList texts(const QString &column) const
    {
        QStringList out;
        for (int r = 0; r < grid()->rowCount(); ++r)
            out << grid()->cell(r, column)->text();
        return out;
    }

    QStringList toasts() const
    {
        QStringList out;
        for (QWidget *t : ToastHost::toasts())
            out << ToastHost::messageOf(t);
        return out;
    }

    void shot(const QString &name) const
    {
        QApplication::processEvents();
        window->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<QWidget> window;
    QWidget *home = nullptr;
    QVBoxLayout *homeLayout = nullptr;
    std::unique_ptr<BM> bm;
    std::unique_ptr<BillBodyProvider> body;
    BillGoodsCard *card = nullptr;
};

// Equal variants next to each other read as one merged cell: the name once, no line between; equal
// colours merge the same way; a new variant starts its own cell.
TEST_F(BillGoodsDetailGridTest, EqualSpecAndColourCellsMerge)
{
    goods({{11, "L", 21, "红", 1, 10}, {11, "L", 22, "蓝", 2, 10}, {12, "XL", 22, "蓝", 3, 10}});
    bm->goodsList[0]->colorCount = 2;
    BillGoodsDetailGrid *g = show();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->columns(), (QStringList{"spec", "color", "qty", "price", "total"}));
    EXPECT_EQ(g->title(QStringLiteral("spec"))->text(), "规格");
    EXPECT_EQ(g->title(QStringLiteral("color"))->text(), "颜色");
    EXPECT_EQ(g->title(QStringLiteral("qty"))->text(), "数量");
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(texts(QStringLiteral("spec")), (QStringList{"L", "", "XL"}));
    EXPECT_FALSE(g->cell(0, QStringLiteral("spec"))->bottomLine());
    EXPECT_TRUE(g->cell(1, QStringLiteral("spec"))->bottomLine());
    EXPECT_TRUE(g->cell(2, QStringLiteral("spec"))->bottomLine());
    EXPECT_EQ(texts(QStringLiteral("color")), (QStringList{"红", "蓝", ""}));
    EXPECT_TRUE(g->cell(0, QStringLiteral("color"))->bottomLine());
    EXPECT_FALSE(g->cell(1, QStringLiteral("color"))->bottomLine());
    EXPECT_EQ(texts(QStringLiteral("qty")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(texts(QStringLiteral("total")), (QStringList{"10", "20", "30"}));
    // Normal lines of a draft are written in the primary colour.
    EXPECT_EQ(g->cell(0, QStringLiteral("qty"))->colour(), currentTheme().primary);
    shot(QStringLiteral("bill_goods_detail_grid_colours"));
}

// A multi-packaging variant of rate 12 reads "(12个)" after its name where the bill type shows
// rates; a rate of 1, or the setting off, leaves the name alone.
TEST_F(BillGoodsDetailGridTest, PackagingRateFollowsTheSpecName)
{
    struct Case
    {
        const char *name;
        bool showRate;
        double rate;
        QString text;
    };
    for (const Case &c :
         {Case{"rate12", true, 12, "箱(12个)"}, Case{"rate1", true, 1, "箱"}, Case{"settingOff", false, 12, "箱"}}) {
        SCOPED_TRACE(c.name);
        bm->goodsList.clear();
        BillConfigData cfg = billConfig(4, QStringLiteral("下单,发货"));
        cfg.showRateSpec = c.showRate;
        Firm::billConfigList.insert(4, cfg);
        CartGoods &line = goods({{11, "箱", 0, "", 1, 10}});
        line.unitType = 3;
        line.unitName = QStringLiteral("个");
        line.itemList[0]->unitRate = c.rate;
        BillGoodsDetailGrid *g = show();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->cell(0, QStringLiteral("spec"))->text(), c.text);
    }
}

// Quantity, price and amount typed on a draft's SKU rows; each recomputes the bill and tells the
// body once. A quantity of 0 deletes the SKU line; an exchange-in quantity is stored negative; a
// cost adjustment's price leaves the old price; a gift's price is refused.
TEST_F(BillGoodsDetailGridTest, TypingTheFiguresOfASkuRow)
{
    struct Case
    {
        const char *name;
        qint64 type;
        qint64 state;
        const char *column;
        QString typed, title;
        std::function<void(const CartGoods &)> check;
    };
    const QList<Case> cases = {
        Case{"qty", 4, 0, "qty", "3", "输入数量",
             [](const CartGoods &l) {
                 EXPECT_EQ(l.itemList[0]->qty, 3);
                 EXPECT_EQ(l.bm->sumTotal, 70);
             }},
        Case{"qtyZeroDeletes", 4, 0, "qty", "0", "输入数量",
             [](const CartGoods &l) {
                 ASSERT_EQ(l.itemList.size(), 1);
                 EXPECT_EQ(l.itemList[0]->skuName(0), "XL");
             }},
        Case{"exchangeIn", 4, 2, "qty", "5", "输入数量", [](const CartGoods &l) { EXPECT_EQ(l.itemList[0]->qty, -5); }},
        Case{"stockTakeZeroKept", 10, 0, "qty", "0", "输入数量",
             [](const CartGoods &l) {
                 ASSERT_EQ(l.itemList.size(), 2);
                 EXPECT_EQ(l.itemList[0]->qty, 0);
             }},
        Case{"price", 4, 0, "price", "4", "输入 L 单价",
             [](const CartGoods &l) {
                 EXPECT_EQ(l.itemList[0]->cartPrice, 4);
                 EXPECT_EQ(l.itemList[0]->price, 4);
                 EXPECT_EQ(l.bm->sumTotal, 48);
             }},
        Case{"costAdjustKeepsOldPrice", 12, 0, "price", "4", "输入 L 单价",
             [](const CartGoods &l) {
                 EXPECT_EQ(l.itemList[0]->cartPrice, 4);
                 EXPECT_EQ(l.itemList[0]->price, 10);
             }},
        Case{"amount", 4, 0, "total", "30", "输入金额",
             [](const CartGoods &l) {
                 EXPECT_EQ(l.itemList[0]->cartTotal, 30);
                 EXPECT_EQ(l.itemList[0]->cartPrice, 15);
                 EXPECT_EQ(l.bm->sumTotal, 70);
             }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bm->goodsList.clear();
        bm->typeId = c.type;
        CartGoods &line = goods({{11, "L", 0, "", 2, 10}, {12, "XL", 0, "", 4, 10}});
        line.itemList[0]->cartState = c.state;
        bm->refreshTotal();
        BillGoodsDetailGrid *g = show();
        ASSERT_NE(g, nullptr);
        QSignalSpy told(body.get(), &BillBodyProvider::changed);
        tap(g->cell(0, QString::fromLatin1(c.column)));
        EXPECT_EQ(answerInput(c.typed), c.title);
        EXPECT_EVENTUALLY_EQ(told.count(), 1);
        c.check(line);
    }

    bm->goodsList.clear();
    bm->typeId = 4;
    CartGoods &line = goods({{11, "L", 0, "", 2, 10}, {12, "XL", 0, "", 4, 10}});
    line.itemList[0]->cartState = 1;
    BillGoodsDetailGrid *g = show();
    EXPECT_EQ(g->cell(0, QStringLiteral("price"))->text(), "赠送");
    EXPECT_EQ(g->cell(0, QStringLiteral("price"))->colour(), QColor::fromRgba(0xFF59B21E));
    tap(g->cell(0, QStringLiteral("price")));
    EXPECT_EVENTUALLY(toasts().contains("赠品无需修改"));
    EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);

    // Without the right a sales price is not typed here either.
    Firm::data.modifySalePrice = false;
    ToastHost::dismissAll();
    tap(g->cell(1, QStringLiteral("price")));
    EXPECT_EVENTUALLY(toasts().contains("你没有权限修改单价！"));
    EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);
}

// The secondary unit has its own column and input; a batch row leaves that cell empty.
TEST_F(BillGoodsDetailGridTest, SecondaryUnitQuantity)
{
    CartGoods &line = goods({{11, "L", 0, "", 2, 10}});
    line.unitType = 1;
    line.dualName = QStringLiteral("箱");
    line.itemList[0]->cartState = 2;
    line.itemList[0]->setQty(-2);
    BillGoodsDetailGrid *g = show();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title(QStringLiteral("dual"))->text(), "副单位");
    EXPECT_EQ(g->cell(0, QStringLiteral("dual"))->text(), "0箱");
    tap(g->cell(0, QStringLiteral("dual")));
    EXPECT_EQ(answerInput(QStringLiteral("3")), "输入副单位数量");
    EXPECT_EVENTUALLY_EQ(line.itemList[0]->dualQty, -3.0);
}

// Without the cost right a purchase bill's grid hides prices and amounts and their dialogs open
// empty; a transfer's grid shows its figures.
TEST_F(BillGoodsDetailGridTest, CostMaskByBillType)
{
    Firm::data.viewCostPrice = false;
    for (const qint64 type : {1, 7}) {
        SCOPED_TRACE(type);
        bm->goodsList.clear();
        bm->typeId = type;
        CartGoods &line = goods({{11, "L", 0, "", 2, 10}, {12, "XL", 0, "", 4, 10}});
        BillGoodsDetailGrid *g = show();
        ASSERT_NE(g, nullptr);
        const bool hidden = type == 1;
        EXPECT_EQ(texts(QStringLiteral("price")), hidden ? QStringList({"***", "***"}) : QStringList({"10", "10"}));
        EXPECT_EQ(texts(QStringLiteral("total")), hidden ? QStringList({"***", "***"}) : QStringList({"20", "40"}));
        if (type == 1)
            shot(QStringLiteral("bill_goods_detail_grid_masked"));
        tap(g->cell(0, QStringLiteral("price")));
        QString preset;
        answerInput(QStringLiteral("5"), &preset);
        EXPECT_EQ(preset, hidden ? "" : "10");
        EXPECT_EVENTUALLY_EQ(line.itemList[0]->cartPrice, 5.0);
        g = show();
        tap(g->cell(1, QStringLiteral("total")));
        answerInput(QStringLiteral("8"), &preset);
        EXPECT_EQ(preset, hidden ? "" : "40");
        EXPECT_EVENTUALLY_EQ(line.itemList[1]->cartTotal, 8.0);
    }
}

// A title with a sort key sorts the SKU lines and redraws the grid; the one direction flag flips
// at every sort, whichever column.
TEST_F(BillGoodsDetailGridTest, TitlesSortTheSkuLines)
{
    CartGoods &line = goods({{11, "B", 0, "", 2, 10}, {12, "C", 0, "", 1, 30}, {13, "A", 0, "", 3, 10}});
    BillGoodsDetailGrid *g = show();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title(QStringLiteral("price"))->tappable(), true);
    tap(g->title(QStringLiteral("total")));
    EXPECT_EVENTUALLY_EQ(texts(QStringLiteral("total")), (QStringList{"20", "30", "30"}));
    EXPECT_EQ(texts(QStringLiteral("spec")), (QStringList{"B", "C", "A"}));
    tap(grid()->title(QStringLiteral("total")));
    EXPECT_EVENTUALLY_EQ(texts(QStringLiteral("spec")), (QStringList{"C", "A", "B"}));
    // The flag is the line's: the next sort, by name, runs ascending again.
    tap(grid()->title(QStringLiteral("spec")));
    EXPECT_EVENTUALLY_EQ(texts(QStringLiteral("spec")), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(line.itemList[0]->skuName(0), "A");

    bm->typeId = 10;
    g = show();
    EXPECT_EQ(g->title(QStringLiteral("qty"))->text(), "实盘");
    EXPECT_FALSE(g->title(QStringLiteral("qty"))->tappable());
    EXPECT_EQ(g->title(QStringLiteral("price"))->text(), "盈亏");
    line.itemList[0]->diffQty = -1;
    line.itemList[1]->diffQty = 2;
    line.itemList[2]->diffQty = 0;
    tap(g->title(QStringLiteral("price")));
    EXPECT_EVENTUALLY_EQ(texts(QStringLiteral("price")), (QStringList{"2", "0", "-1"}));
    EXPECT_EQ(grid()->cell(2, QStringLiteral("price"))->colour(), QColor::fromRgba(0xFF59B21E));
    EXPECT_EQ(grid()->cell(0, QStringLiteral("price"))->colour(), QColor::fromRgba(0xFFFB7135));
}

// A long press on a SKU row asks and deletes that SKU line; a declined question changes nothing.
TEST_F(BillGoodsDetailGridTest, LongPressDeletesASkuLine)
{
    CartGoods &line = goods({{11, "L", 21, "红", 2, 10}, {12, "XL", 21, "红", 4, 10}});
    BillGoodsDetailGrid *g = show();
    ASSERT_NE(g, nullptr);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        QSignalSpy told(body.get(), &BillBodyProvider::changed);
        longPress(grid()->cell(1, QStringLiteral("spec")), QStringLiteral("confirmButton"));
        auto *message = visible<SuperRichText>(QStringLiteral("confirmMessage"));
        if (message)
            EXPECT_EQ(message->plainText(), "确认删除【XL/红/】");
        tap(visible(confirm ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton")));
        EXPECT_EVENTUALLY(visible(QStringLiteral("confirmButton")) == nullptr);
        QApplication::processEvents();
        EXPECT_EQ(line.itemList.size(), confirm ? 1 : 2);
        EXPECT_EQ(told.count(), confirm ? 1 : 0);
    }
    EXPECT_EQ(line.itemList[0]->skuName(0), "L");
    EXPECT_EQ(bm->sumTotal, 20);
}

// Batch codes and production dates on a draft: typed on a SKU row they give it a batch, which
// then has its own row; the grid redraws by itself. A blank code takes the batch away again,
// and with it the bill's figures; a long press on a batch row deletes that batch.
TEST_F(BillGoodsDetailGridTest, BatchCodesAndBatchRows)
{
    CartGoods &line = goods({{11, "L", 0, "", 2, 10}, {12, "XL", 0, "", 4, 10}});
    line.batchState = true;
    line.expState = true;
    line.expDays = 30;
    BillGoodsDetailGrid *g = show();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->columns(), (QStringList{"spec", "batch", "expiry", "qty", "price", "total"}));
    EXPECT_EQ(texts(QStringLiteral("batch")), (QStringList{"...", "..."}));
    QSignalSpy told(body.get(), &BillBodyProvider::changed);
    tap(g->cell(0, QStringLiteral("batch")));
    QString preset;
    EXPECT_EQ(answerInput(QStringLiteral("B1"), &preset), "输入批号");
    EXPECT_EQ(preset, "");
    EXPECT_EVENTUALLY_EQ(texts(QStringLiteral("batch")), (QStringList{"B1", "..."}));
    ASSERT_EQ(line.itemList[0]->batchs.size(), 1);
    EXPECT_EQ(line.itemList[0]->batchs[0]->qty, 2);
    EXPECT_EQ(told.count(), 0) << "the grid alone redraws";

    // The batch's production date; the expiry cell shows it plus the shelf life.
    tap(grid()->cell(0, QStringLiteral("expiry")));
    EXPECT_EQ(answerInput(QStringLiteral("20260101")), "输入生产日期");
    EXPECT_EVENTUALLY_EQ(grid()->cell(0, QStringLiteral("expiry"))->text(), "2026-01-31");
    EXPECT_EQ(grid()->cell(0, QStringLiteral("expiry"))->colour(), QColor::fromRgba(0xFFBE73CC)) << "expired";
    // A second batch of the same SKU line: its variant cell merges with the first batch's.
    line.itemList[0]->findAddBatch(QStringLiteral("B2"), std::nullopt, std::nullopt, 1);
    bm->refreshTotal();
    g = show();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(texts(QStringLiteral("spec")), (QStringList{"L", "", "XL"}));
    EXPECT_EQ(texts(QStringLiteral("qty")), (QStringList{"2", "1", "4"}));
    EXPECT_EQ(texts(QStringLiteral("total")), (QStringList{"20", "10", "40"}));
    EXPECT_FALSE(g->cell(0, QStringLiteral("spec"))->bottomLine());
    shot(QStringLiteral("bill_goods_detail_grid_batches"));

    // A batch row's quantity goes to the batch; the SKU line sums its batches.
    tap(g->cell(1, QStringLiteral("qty")));
    EXPECT_EQ(answerInput(QStringLiteral("5")), "输入数量");
    EXPECT_EVENTUALLY_EQ(line.itemList[0]->qty, 7.0);

    // A blank code takes the batch away, and the bill follows.
    g = show();
    told.clear();
    tap(g->cell(1, QStringLiteral("batch")));
    answerInput(QString(), &preset);
    EXPECT_EQ(preset, "B2");
    EXPECT_EVENTUALLY_EQ(told.count(), 1);
    ASSERT_EQ(line.itemList[0]->batchs.size(), 1);
    EXPECT_EQ(line.itemList[0]->qty, 2);
    EXPECT_EQ(bm->sumTotal, 60);

    g = show();
    longPress(g->cell(0, QStringLiteral("qty")), QStringLiteral("confirmButton"));
    auto *message = visible<SuperRichText>(QStringLiteral("confirmMessage"));
    if (message)
        EXPECT_EQ(message->plainText(), "确认删除【L/B1/2026-01-01】");
    tap(visible(QStringLiteral("confirmButton")));
    EXPECT_EVENTUALLY(line.itemList.size() == 1);
    EXPECT_EQ(line.itemList[0]->skuName(0), "XL");
    EXPECT_EQ(bm->sumTotal, 40);
}

// A production date typed under a format that ends in "日" gains its "日"; a text that is no
// date, a day that does not exist among them, is refused in the input, which stays open with the
// text and the format to follow, and changes nothing.
TEST_F(BillGoodsDetailGridTest, ProductionDateUnderTheFirmsFormat)
{
    const QString format = QStringLiteral("yyyy年MM月dd日");
    configScope->change([&](FirmConfigValues &v) { v.dateFormat = format; });
    Firm::config->dateFormat = format;
    TimeUtils::init();
    CartGoods &line = goods({{11, "L", 0, "", 2, 10}, {12, "XL", 0, "", 4, 10}});
    line.expState = true;
    BillGoodsDetailGrid *g = show();
    ASSERT_NE(g, nullptr);

    tap(g->cell(0, QStringLiteral("expiry")));
    EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("inputSubTitle")) != nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("inputSubTitle"))->text(), "格式参照：2026年03月04日");
    QString held;
    answerInput(QStringLiteral("20240305"), nullptr, &held);
    EXPECT_EQ(held, "2024年03月05");
    EXPECT_EVENTUALLY(line.itemList[0]->batchs.size() == 1);
    ASSERT_EQ(line.itemList[0]->batchs.size(), 1);
    const GoodsBatch &batch = *line.itemList[0]->batchs[0];
    ASSERT_TRUE(batch.prodDate.has_value());
    EXPECT_EQ(batch.prodDate->date(), QDate(2024, 3, 5));
    EXPECT_EQ(batch.code, "");
    EXPECT_EQ(batch.qty, 2);
    EXPECT_EVENTUALLY_EQ(grid()->cell(0, QStringLiteral("expiry"))->text(), "2024年03月05日");

    // A date cut short, or the 30th of February, reads as no date, even with its "日".
    tap(grid()->cell(1, QStringLiteral("expiry")));
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
    ASSERT_NE(field, nullptr);
    for (const QString &typed : {QStringLiteral("202403"), QStringLiteral("20240230")}) {
        SCOPED_TRACE(typed.toStdString());
        field->field()->setFocus();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        QTest::keyClicks(field->field(), typed);
        const QString held = field->text();
        QTest::keyClick(field->field(), Qt::Key_Return);
        QLabel *refusal = nullptr;
        EXPECT_EVENTUALLY((refusal = visible<QLabel>(QStringLiteral("inputError"))) != nullptr);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->text(), "输入生产日期格式不合法！请输入类似2026年03月04日的日期格式");
        EXPECT_EQ(visible<TextEditor>(QStringLiteral("inputField")), field) << "the input stays open";
        EXPECT_EQ(field->text(), held) << "with what was typed";
    }
    shot(QStringLiteral("bill_goods_detail_grid_bad_date"));
    tap(visible(QStringLiteral("inputCancel")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) == nullptr);
    EXPECT_TRUE(line.itemList[1]->batchs.isEmpty());
}

// Serial numbers of a SKU line go through the serial page, with the serials in stock of the
// bill's warehouse; the quantity follows their count.
TEST_F(BillGoodsDetailGridTest, SerialNumbersThroughTheSerialPage)
{
    bm->setWarehouse(whse(1, QStringLiteral("总仓")));
    CartGoods &line = goods({{11, "L", 0, "", 0, 10}, {12, "XL", 0, "", 1, 10}});
    line.snState = true;
    server.onJson("GET", "report/stock/goods_sn",
                  Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::array({"SN1", "SN2"})}});
    BillGoodsDetailGrid *g = show();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title(QStringLiteral("sn"))->text(), "序列号");
    QSignalSpy told(body.get(), &BillBodyProvider::changed);
    tap(g->cell(0, QStringLiteral("sn")));
    CartSnInputPage *page = nullptr;
    EXPECT_EVENTUALLY((page = visible<CartSnInputPage>(QStringLiteral("cartSnInputPage"))) != nullptr);
    ASSERT_NE(page, nullptr);
    auto *input = page->findChild<TextEditor *>(QStringLiteral("snInput"));
    ASSERT_NE(input, nullptr);
    for (const char *code : {"SN1", "SN2"}) {
        QTest::keyClicks(input->field(), QString::fromLatin1(code));
        QTest::keyClick(input->field(), Qt::Key_Return);
        QApplication::processEvents();
    }
    tap(page->findChild<ExIconButton *>(QStringLiteral("snClose")));
    EXPECT_EVENTUALLY_EQ(told.count(), 1);
    EXPECT_EQ(line.itemList[0]->qty, 2);
    EXPECT_EQ(line.itemList[0]->snList, (QStringList{"SN1", "SN2"}));
    const auto asked = server.requestsTo(QStringLiteral("report/stock/goods_sn"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("whse_id"), "1");
    EXPECT_EQ(asked[0].query.queryItemValue("spec_id"), "11");
    g = show();
    EXPECT_EQ(g->cell(0, QStringLiteral("sn"))->text(), "SN1, SN2");
}

// A saved bill's grid shows the same cells but its rows ignore taps and long presses; its titles
// still sort.
TEST_F(BillGoodsDetailGridTest, SavedBillGridIsReadOnly)
{
    bm->status = 1;
    CartGoods &line = goods({{11, "B", 0, "", 2, 10}, {12, "A", 0, "", 1, 10}});
    line.snState = true;
    BillGoodsDetailGrid *g = show();
    ASSERT_NE(g, nullptr);
    for (int r = 0; r < g->rowCount(); ++r) {
        EXPECT_FALSE(g->row(r)->holdable());
        for (const QString &column : g->columns())
            EXPECT_FALSE(g->cell(r, column)->tappable()) << column.toStdString();
    }
    EXPECT_NE(g->cell(0, QStringLiteral("qty"))->colour(), currentTheme().primary);
    tap(g->cell(0, QStringLiteral("qty")));
    tap(g->cell(0, QStringLiteral("sn")));
    EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("confirmButton")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("cartSnInputPage")), nullptr);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("report/stock/goods_sn")).isEmpty());

    tap(g->title(QStringLiteral("spec")));
    EXPECT_EVENTUALLY_EQ(texts(QStringLiteral("spec")), (QStringList{"A", "B"}));
}

} // namespace
