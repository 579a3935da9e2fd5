#include "pages/bill/cart/bill_goods_card.h"

#include "model/bill/bill_fixture.h"
#include "pages/bill/cart/bill_goods_card_parts.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

struct OpenedPage
{
    QString name;
    QVariantMap arguments;
};

// Cards of one bill in the phone layout: a 420 wide window whose home screen holds the card;
// the pages the card opens by name are recorded; the dialogs are the real ones.
class BillGoodsCardTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        ENV::desktopMode = false;
        Routes::resetForTest();
        QList<RouteEntry> table;
        for (const char *name : {"StockQueryInfoPage", "PriceTrackPage", "BillInfoPage", "GoodsInfoPage"})
            table << RouteEntry{QStringLiteral("/") + QString::fromLatin1(name),
                                [this, name](QWidget *, const QVariant &arguments) -> QWidget * {
                                    opened << OpenedPage{QString::fromLatin1(name), arguments.toMap()};
                                    return new QLabel(QString::fromLatin1(name));
                                }};
        Routes::setRoutes(table);
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(420, 700);
        home = new QWidget;
        homeLayout = new QVBoxLayout(home);
        homeLayout->setContentsMargins(0, 0, 0, 0);
        homeLayout->setSpacing(0);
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
    }

    void TearDown() override
    {
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        window->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        Routes::setRoutes({});
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        ENV::desktopMode = true;
        window.reset();
        bm.reset();
        body.reset();
        BillFixture::TearDown();
    }

    // A line of one SKU (quantity 2 at 3.0) in the bill; set up further by the test.
    CartGoods &goods(double qty = 2, double price = 3)
    {
        CartGoods &line = addLine(*bm, 7, QStringLiteral("毛巾"), qty, price);
        line.code = QStringLiteral("A01");
        line.unitName = QStringLiteral("条");
        line.whseName = QStringLiteral("总仓");
        line.stockQty = 8;
        bm->refreshTotal();
        return line;
    }

    // The card of the bill's line i, in place of the one shown before.
    BillGoodsCard *show(int i = 0, bool expand = false)
    {
        delete card;
        card = new BillGoodsCard(bm->goodsList[i], *body, i, expand, *bm);
        homeLayout->insertWidget(0, card);
        QApplication::processEvents();
        EXPECT_EVENTUALLY(card->isVisible() && card->width() > 0);
        return card;
    }

    QWidget *top() const { return window.get(); }

    QPoint at(QWidget *w) const { return w->mapTo(top(), w->rect().center()); }

    void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(top()->windowHandle(), Qt::LeftButton, {}, at(w));
        QApplication::processEvents();
    }

    // A press held until the card's long press has fired, then released.
    void longPress(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        card->setLongPressMs(20);
        QTest::mousePress(top()->windowHandle(), Qt::LeftButton, {}, at(w));
        EXPECT_EVENTUALLY(visible(QStringLiteral("billGoodsMenu")) != nullptr);
        QTest::mouseRelease(top()->windowHandle(), Qt::LeftButton, {}, at(w));
        QApplication::processEvents();
    }

    // A swipe towards the start across the card, with the button down.
    void swipeLeft(QWidget *w, int distance)
    {
        const QPoint from = at(w);
        QWindow *win = top()->windowHandle();
        QTest::mousePress(win, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(win, from - QPoint(distance * step / 5, 0));
        QTest::mouseRelease(win, Qt::LeftButton, {}, from - QPoint(distance, 0));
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

    // Answers the input dialog open now after typing text over its preset; gives its title.
    QString answerInput(const QString &text, QString *preset = nullptr)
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
        QTest::keyClicks(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
        EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) == nullptr);
        return shown;
    }

    static QString plain(QWidget *w)
    {
        if (auto *rich = qobject_cast<SuperRichText *>(w))
            return rich->plainText();
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text();
        return {};
    }
    QString text(const char *name) const
    {
        for (QWidget *w : card->findChildren<QWidget *>(QString::fromLatin1(name)))
            return plain(w);
        return {};
    }
    // The colour of the marked figure of a rich text.
    static QColor markColour(SuperRichText *rich)
    {
        for (const auto &range : rich->formats())
            if (range.format.hasProperty(QTextFormat::ForegroundBrush) && range.format.fontWeight() == QFont::Bold)
                return range.format.foreground().color();
        return {};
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
    QList<OpenedPage> opened;
};

// The right part by bill type: the difference of a stock take with its sign and colour, the old
// price of a cost adjustment (whose price reads "新价"), and elsewhere the amount, which alone of
// the three reacts to a tap.
TEST_F(BillGoodsCardTest, RightPartFollowsTheBillType)
{
    struct Case
    {
        const char *name;
        qint64 type;
        double diff;
        QString price, right;
        bool amountTap;
        QColor figure;
    };
    const QColor orange = QColor::fromRgba(0xFFFB7135), green = QColor::fromRgba(0xFF59B21E);
    for (const Case &c :
         {Case{"gain", 10, 2, "单价:3", "盘盈 +2", false, orange},
          Case{"loss", 10, -3, "单价:3", "盘亏 -3", false, green},
          Case{"even", 10, 0, "单价:3", "盘盈 0", false, orange},
          Case{"costAdjust", 12, 0, "新价:3", "原价:3", false, {}}, Case{"sale", 4, 0, "单价:3", "", true, {}}}) {
        SCOPED_TRACE(c.name);
        bm->goodsList.clear();
        bm->typeId = c.type;
        CartGoods &line = goods();
        line.diffQty = c.diff;
        show();
        EXPECT_EQ(text("billGoodsCardPriceText"), c.price);
        if (!c.right.isEmpty()) {
            const QString right = c.type == 10 ? text("billGoodsCardStockTake") : text("billGoodsCardOldPrice");
            EXPECT_EQ(right, c.right);
            EXPECT_EQ(card->findChild<TotalText *>(), nullptr) << "no amount";
        } else {
            ASSERT_NE(card->findChild<TotalText *>(), nullptr);
            EXPECT_EQ(card->findChild<TotalText *>()->amountText(), "6");
        }
        EXPECT_EQ(card->rightPart()->tappable(), c.amountTap);
        if (c.figure.isValid())
            EXPECT_EQ(markColour(card->findChild<SuperRichText *>(QStringLiteral("billGoodsCardStockTake"))), c.figure);
        if (c.type == 10 && c.diff == 2)
            shot(QStringLiteral("bill_goods_card_stock_take"));
    }
}

// The quantity typed on a single-SKU line goes to its normal SKU line, 0 included (the line keeps
// its SKU line); the totals follow and the body is told once.
TEST_F(BillGoodsCardTest, TypedQuantityGoesToTheNormalSkuLine)
{
    CartGoods &line = goods();
    BillConfigData cfg = billConfig(4, QStringLiteral("下单,发货"), QStringLiteral("销"));
    Firm::billConfigList.insert(4, cfg);
    for (const auto &[typed, qty, total] : {std::tuple{"5", 5.0, 15.0}, std::tuple{"0", 0.0, 0.0}}) {
        SCOPED_TRACE(typed);
        show();
        QSignalSpy told(body.get(), &BillBodyProvider::changed);
        tap(card->qtyPart());
        QString preset;
        EXPECT_EQ(answerInput(QString::fromLatin1(typed), &preset), "输入数量");
        EXPECT_EVENTUALLY_EQ(told.count(), 1);
        ASSERT_EQ(line.itemList.size(), 1);
        EXPECT_EQ(line.itemList[0]->qty, qty);
        EXPECT_EQ(bm->sumTotal, total);
        EXPECT_EQ(bm->goodsList.size(), 1);
    }
    show();
    EXPECT_EQ(text("billGoodsCardQtyText"), "销:0条");
}

// The price and amount taps by bill type and rights, read at the time of the tap.
TEST_F(BillGoodsCardTest, PriceAndAmountTapsFollowTheTable)
{
    struct Case
    {
        const char *name;
        qint64 type;
        bool finished, rights;
        QString priceTitle, amountTitle, toast;
    };
    for (const Case &c : {Case{"otherIn", 8, false, true, "", "", ""}, Case{"assemblyRaw", 11, false, true, "", "", ""},
                          Case{"assemblyFinished", 11, true, true, "输入 毛巾 单价", "输入 毛巾 金额", ""},
                          Case{"saleNoRight", 4, false, false, "", "", "你没有权限修改单价！"},
                          Case{"purchase", 1, false, true, "输入 毛巾 单价", "输入 毛巾 金额", ""}}) {
        SCOPED_TRACE(c.name);
        bm->goodsList.clear();
        bm->typeId = c.type;
        CartGoods &line = goods();
        line.expand = c.finished;
        show(0, c.finished);
        // The right is read at the tap, not when the card was built.
        Firm::data.modifySalePrice = c.rights;
        ToastHost::dismissAll();
        tap(card->pricePart());
        if (!c.priceTitle.isEmpty()) {
            EXPECT_EQ(answerInput(QStringLiteral("4")), c.priceTitle);
            EXPECT_EVENTUALLY_EQ(line.itemList[0]->cartPrice, 4.0);
        } else {
            QApplication::processEvents();
            EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);
        }
        if (!c.toast.isEmpty())
            EXPECT_EVENTUALLY(toasts().contains(c.toast));
        show(0, c.finished);
        ToastHost::dismissAll();
        tap(card->rightPart());
        if (!c.amountTitle.isEmpty()) {
            EXPECT_EQ(answerInput(QStringLiteral("10")), c.amountTitle);
            EXPECT_EVENTUALLY_EQ(line.cartTotal, 10.0);
        } else {
            QApplication::processEvents();
            EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);
        }
        if (!c.toast.isEmpty())
            EXPECT_EVENTUALLY(toasts().contains("你没有权限修改金额！"));
        Firm::data.modifySalePrice = true;
    }
}

// SKU lines of different unit rates take no price typed for the whole line.
TEST_F(BillGoodsCardTest, PriceOfMixedUnitRatesIsRefused)
{
    CartGoods &line = goods();
    auto box = std::make_shared<GoodsSku>(&line);
    box->skuIds = {{0, 11}, {1, 0}, {2, 0}};
    box->unitRate = 10;
    box->setQty(1);
    line.itemList.append(box);
    show();
    tap(card->pricePart());
    EXPECT_EVENTUALLY(visible(QStringLiteral("tipsDialog")) != nullptr);
    EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);
}

// A saved bill's card is read only: no slide, no head tap or long press, no figure taps, no
// arrow, no divider over the first card; the stock line and "发货" still open their pages.
TEST_F(BillGoodsCardTest, SavedBillCardOnlyOpensPages)
{
    bm->status = 1;
    bm->id = 77;
    CartGoods &line = goods();
    line.diffQty = 2;
    show();
    EXPECT_FALSE(card->slidable());
    EXPECT_EQ(card->topDivider(), nullptr);
    EXPECT_EQ(card->forwardArrow(), nullptr);
    EXPECT_FALSE(card->headPart()->tappable());
    EXPECT_FALSE(card->qtyPart()->tappable());
    EXPECT_FALSE(card->pricePart()->tappable());
    EXPECT_FALSE(card->rightPart()->tappable());
    EXPECT_EQ(text("billGoodsCardStockText"), "") << "multi_stock off: no stock line on a saved bill";
    EXPECT_EQ(text("billGoodsCardExecText"), "发货:2条");
    shot(QStringLiteral("bill_goods_card_saved"));

    swipeLeft(card->headPart(), 150);
    EXPECT_EQ(card->slideOffset(), 0);
    tap(card->headPart());
    tap(card->qtyPart());
    QApplication::processEvents();
    EXPECT_TRUE(ui->routes.isEmpty());
    EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);

    // With the warehouse shown on every bill the stock line is there, without its figure.
    Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("下单,发货")));
    Firm::billConfigList[4].multiStock = true;
    show();
    EXPECT_EQ(text("billGoodsCardStockText"), "总仓");
    tap(card->stockPart());
    EXPECT_EVENTUALLY(opened.size() == 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].name, "StockQueryInfoPage");
    EXPECT_EQ(opened[0].arguments.value("goodsId").toLongLong(), 7);
    EXPECT_EQ(opened[0].arguments.value("whseId").toLongLong(), 0);
    Routes::inst().back();

    server.onJson("GET", "bill/exec_bill", ok(Json::array({Json{{"bill_id", 901}, {"type_id", 4}, {"code", "XS1"}}})));
    show();
    tap(card->execPart());
    EXPECT_EVENTUALLY(opened.size() == 2);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].name, "BillInfoPage");
    EXPECT_EQ(opened[1].arguments.value("typeId").toLongLong(), 4);
    EXPECT_EQ(opened[1].arguments.value("billId").toLongLong(), 901);
    const auto asked = server.requestsTo(QStringLiteral("bill/exec_bill"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("order_id"), "77");
    EXPECT_EQ(asked[0].query.queryItemValue("goods_id"), "7");
}

// Building cards asks nothing of the server; a draft's every card has its divider.
TEST_F(BillGoodsCardTest, DraftCardsAreBuiltWithoutRequests)
{
    goods();
    server.clearRequests();
    show();
    EXPECT_NE(card->topDivider(), nullptr);
    EXPECT_NE(card->forwardArrow(), nullptr);
    EXPECT_TRUE(card->slidable());
    EXPECT_EQ(text("billGoodsCardTitle"), "A01毛巾");
    EXPECT_EQ(text("billGoodsCardStockText"), "总仓余 8 条");
    EXPECT_EQ(card->detailGrid(), nullptr) << "one plain SKU line";
    shot(QStringLiteral("bill_goods_card_draft"));
    QApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
}

// Sliding a draft's card open shows "删除" a quarter of its width wide; it removes the line at
// once and tells the body.
TEST_F(BillGoodsCardTest, SlidingOpenOffersDeletion)
{
    goods();
    show();
    swipeLeft(card->headPart(), 150);
    EXPECT_EQ(card->slideOffset(), card->width() / 4);
    EXPECT_TRUE(card->deleteAction()->isVisible());
    shot(QStringLiteral("bill_goods_card_slid"));
    QSignalSpy told(body.get(), &BillBodyProvider::changed);
    tap(card->deleteAction());
    EXPECT_EVENTUALLY_EQ(told.count(), 1);
    EXPECT_TRUE(bm->goodsList.isEmpty());
}

// The line menu: "清空所有商品" declined leaves the menu open and the bill as it was; confirmed it
// empties the bill; "价格跟踪" opens the price track of the goods for the partner.
TEST_F(BillGoodsCardTest, LineMenuClearsOnlyWhenConfirmed)
{
    goods();
    show();
    longPress(card->headPart());
    ASSERT_NE(visible(QStringLiteral("billGoodsMenu")), nullptr);
    EXPECT_EQ(plain(visible(QStringLiteral("billGoodsMenuTitle"))), "你选择了：A01 毛巾");
    shot(QStringLiteral("bill_goods_card_menu"));
    tap(visible(QStringLiteral("billGoodsMenuClear")));
    QWidget *cancel = nullptr;
    EXPECT_EVENTUALLY((cancel = visible(QStringLiteral("cancelButton"))) != nullptr);
    tap(cancel);
    EXPECT_EVENTUALLY(visible(QStringLiteral("cancelButton")) == nullptr);
    EXPECT_NE(visible(QStringLiteral("billGoodsMenu")), nullptr);
    EXPECT_EQ(bm->goodsList.size(), 1);

    tap(visible(QStringLiteral("billGoodsMenuPrice")));
    EXPECT_EVENTUALLY(opened.size() == 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].name, "PriceTrackPage");
    EXPECT_EQ(opened[0].arguments.value("goodsId").toLongLong(), 7);
    EXPECT_EQ(opened[0].arguments.value("tpId").toLongLong(), 5);
    EXPECT_TRUE(opened[0].arguments.value("openBill").toBool());
    EXPECT_EQ(visible(QStringLiteral("billGoodsMenu")), nullptr);
    Routes::inst().back();
    QApplication::processEvents();

    show();
    longPress(card->headPart());
    QSignalSpy told(body.get(), &BillBodyProvider::changed);
    tap(visible(QStringLiteral("billGoodsMenuClear")));
    QWidget *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = visible(QStringLiteral("confirmButton"))) != nullptr);
    tap(confirm);
    EXPECT_EVENTUALLY(bm->goodsList.isEmpty() && told.count() == 1);
    EXPECT_EVENTUALLY(visible(QStringLiteral("billGoodsMenu")) == nullptr);
}

// A tap on a draft's head opens the entry sheet of the line through the line's own SKU choice,
// then tells the body.
TEST_F(BillGoodsCardTest, HeadTapOpensTheEntrySheet)
{
    server.onJson("GET", "bill/goods/info",
                  ok(Json::array({Json{{"id", 7},
                                       {"name", "毛巾"},
                                       {"default_spec_id", 10},
                                       {"spec", Json::array({Json{{"id", 10}, {"name", "条"}, {"price", 3.0}}})}}})));
    CartGoods &line = goods();
    show();
    QSignalSpy told(body.get(), &BillBodyProvider::changed);
    tap(card->headPart());
    EXPECT_EVENTUALLY_EQ(told.count(), 1);
    ASSERT_EQ(ui->routes.size(), 1);
    EXPECT_EQ(ui->routes[0].name, "CartSheetPage");
    EXPECT_EQ(ui->routes[0].arguments.value<CartSheetArgs>().goods, &line);
}

// A purchase bill's order tag opens the order the line came from as a purchase order.
TEST_F(BillGoodsCardTest, OrderTagOpensTheSourceOrder)
{
    bm->typeId = 1;
    bm->id = 55;
    bm->status = 1;
    CartGoods &line = goods();
    line.type = 3;
    server.onJson("GET", "bill/order_bill", ok(Json{{"id", 321}}));
    show();
    ASSERT_NE(card->orderTag(), nullptr);
    tap(card->orderTag());
    EXPECT_EVENTUALLY(opened.size() == 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].name, "BillInfoPage");
    EXPECT_EQ(opened[0].arguments.value("typeId").toLongLong(), 3);
    EXPECT_EQ(opened[0].arguments.value("billId").toLongLong(), 321);
}

// With costs shown on a sales-family bill: the average cost, and the profit, negated on a return
// while its colour follows amount minus cost; gifts and exchange-ins get their own lines.
TEST_F(BillGoodsCardTest, CostProfitGiftAndExchangeLines)
{
    const QColor green = QColor::fromRgba(0xFF59B21E), red = QColor::fromRgba(0xFFFF3660);
    struct Case
    {
        const char *name;
        qint64 type;
        double cost;
        QString profit;
        QColor colour;
    };
    for (const Case &c : {Case{"sale", 4, 2, "利润：2", green}, Case{"saleLoss", 4, 4, "利润：-2", red},
                          Case{"return", 5, 2, "利润：-2", green}}) {
        SCOPED_TRACE(c.name);
        bm->goodsList.clear();
        bm->typeId = c.type;
        bm->costVisible = true;
        CartGoods &line = goods();
        line.itemList[0]->billCostPrice = c.cost;
        auto gift = std::make_shared<GoodsSku>(&line);
        gift->skuIds = {{0, 10}, {1, 0}, {2, 0}};
        gift->cartState = 1;
        gift->setQty(1);
        auto in = std::make_shared<GoodsSku>(&line);
        in->skuIds = {{0, 10}, {1, 0}, {2, 0}};
        in->cartState = 2;
        in->setQty(-1);
        in->cartPrice = in->price = 3;
        line.itemList << gift << in;
        bm->refreshTotal();
        line.cartTotal = 6; // the amount as loaded, whatever the exchange-in nets out
        line.itemList[2]->billCostPrice = 0;
        show();
        EXPECT_EQ(text("billGoodsCardGift"), "赠送:1条");
        EXPECT_EQ(text("billGoodsCardExchange"), "换入:1条");
        EXPECT_EQ(text("billGoodsCardCost"), "成本均价:" + roundToPrice(line.costPrice()));
        EXPECT_EQ(text("billGoodsCardProfit"), c.profit);
        auto *profit = card->findChild<QLabel *>(QStringLiteral("billGoodsCardProfit"));
        ASSERT_NE(profit, nullptr);
        EXPECT_EQ(profit->palette().color(QPalette::WindowText), c.colour);
        EXPECT_NE(card->detailGrid(), nullptr) << "three SKU lines";
        if (c.type == 4 && c.cost == 2)
            shot(QStringLiteral("bill_goods_card_cost"));
    }
}

// The stock line follows the body's redraws: the figure turns red once the stock is gone.
TEST_F(BillGoodsCardTest, StockLineFollowsTheBody)
{
    CartGoods &line = goods();
    show();
    EXPECT_EQ(markColour(card->stockText()), currentTheme().components.textColor);
    line.stockQty = 0;
    body->notifyListeners();
    EXPECT_EQ(card->stockText()->plainText(), "总仓余 0 条");
    EXPECT_EQ(markColour(card->stockText()), QColor::fromRgba(0xFFFF3660));
}

// A multi-variant line's quantity opens the entry sheet instead of the input, and does not look
// editable; a purchase amount is masked for a user who may not see costs.
TEST_F(BillGoodsCardTest, MultiSpecQuantityOpensTheSheetAndCostsMask)
{
    server.onJson("GET", "bill/goods/info", ok(Json::array({Json{{"id", 7}, {"name", "毛巾"}}})));
    CartGoods &line = goods();
    line.colorCount = 2;
    show();
    EXPECT_NE(markColour(card->findChild<SuperRichText *>(QStringLiteral("billGoodsCardQtyText"))),
              currentTheme().primary);
    tap(card->qtyPart());
    EXPECT_EVENTUALLY(ui->routes.size() == 1);
    EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);

    bm->typeId = 1;
    Firm::data.viewCostPrice = false;
    line.colorCount = 0;
    show();
    ASSERT_NE(card->findChild<TotalText *>(), nullptr);
    EXPECT_EQ(card->findChild<TotalText *>()->amountText(), "***");
    EXPECT_EQ(text("billGoodsCardPriceText"), "单价:***");
}

// Each choice of the line menu closes it and does its one thing.
TEST_F(BillGoodsCardTest, LineMenuChoices)
{
    struct Case
    {
        const char *entry;
        QString page; // empty: the line is deleted
        const char *key;
    };
    for (const Case &c :
         {Case{"billGoodsMenuGoods", "GoodsInfoPage", "goodsId"},
          Case{"billGoodsMenuStock", "StockQueryInfoPage", "whseId"}, Case{"billGoodsMenuDelete", "", ""}}) {
        SCOPED_TRACE(c.entry);
        opened.clear();
        bm->goodsList.clear();
        goods();
        show();
        QSignalSpy told(body.get(), &BillBodyProvider::changed);
        longPress(card->headPart());
        tap(visible(QString::fromLatin1(c.entry)));
        EXPECT_EVENTUALLY(visible(QStringLiteral("billGoodsMenu")) == nullptr);
        if (c.page.isEmpty()) {
            EXPECT_EVENTUALLY(bm->goodsList.isEmpty() && told.count() == 1);
            continue;
        }
        EXPECT_EVENTUALLY(opened.size() == 1);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].name, c.page);
        EXPECT_TRUE(opened[0].arguments.contains(QString::fromLatin1(c.key)));
        EXPECT_EQ(opened[0].arguments.value("goodsId").toLongLong(), 7);
        EXPECT_EQ(bm->goodsList.size(), 1);
        Routes::inst().back();
        QApplication::processEvents();
    }
}

// The body may rebuild the cards while a dialog of one is open: the typed quantity still reaches
// the line; with the bill gone it is dropped without harm.
TEST_F(BillGoodsCardTest, TypingOutlivesTheCard)
{
    for (const bool billGone : {false, true}) {
        SCOPED_TRACE(billGone ? "bill gone" : "card gone");
        bm = std::make_unique<BM>();
        bm->typeId = 4;
        goods();
        const std::shared_ptr<CartGoods> kept = bm->goodsList[0];
        show();
        QSignalSpy told(body.get(), &BillBodyProvider::changed);
        tap(card->qtyPart());
        EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) != nullptr);
        delete card;
        card = nullptr;
        if (billGone)
            bm.reset();
        answerInput(QStringLiteral("4"));
        QApplication::processEvents();
        EXPECT_EQ(told.count(), billGone ? 0 : 1);
        EXPECT_EQ(kept->itemList[0]->qty, billGone ? 2.0 : 4.0);
    }
    bm = std::make_unique<BM>();
}

// The texts of the card that depend on the line alone.
TEST_F(BillGoodsCardTest, LineTexts)
{
    CartGoods &line = goods();
    EXPECT_EQ(BillGoodsCardText::discountText(line), "");
    line.promoteLimitId = 1;
    line.discount = 0.8;
    line.promoteReachId = 2;
    line.round = 1.5;
    EXPECT_EQ(BillGoodsCardText::discountText(line), "限时折扣,折扣:0.8,满减,优惠:1.5");

    line.cartTotal = 10;
    line.itemList[0]->billCostPrice = 4; // cost 8 for 2
    EXPECT_EQ(BillGoodsCardText::profit(line, 4), 2);
    EXPECT_EQ(BillGoodsCardText::profit(line, 5), -2);

    struct Grid
    {
        const char *name;
        std::function<void(CartGoods &)> change;
        bool shown;
    };
    for (const Grid &g :
         {Grid{"plain", [](CartGoods &) {}, false}, Grid{"twoSpecs", [](CartGoods &l) { l.specCount = 2; }, true},
          Grid{"colours", [](CartGoods &l) { l.colorCount = 1; }, true},
          Grid{"batch", [](CartGoods &l) { l.batchState = true; }, true},
          Grid{"unitType1", [](CartGoods &l) { l.unitType = 1; }, true},
          Grid{"unitType3", [](CartGoods &l) { l.unitType = 3; }, false},
          Grid{"gift",
               [](CartGoods &l) {
                   auto sku = std::make_shared<GoodsSku>(&l);
                   sku->cartState = 1;
                   l.itemList.append(sku);
               },
               true}}) {
        SCOPED_TRACE(g.name);
        CartGoods &fresh = addLine(*bm, 8, QStringLiteral("x"), 1, 1);
        g.change(fresh);
        EXPECT_EQ(BillGoodsCardText::showsDetailGrid(fresh), g.shown);
    }
}

// The stock line by warehouse setting, state and bill type.
TEST_F(BillGoodsCardTest, StockLineBySettingAndState)
{
    CartGoods &line = goods();
    line.whseExName = QStringLiteral("分仓");
    struct Case
    {
        const char *name;
        bool multi;
        qint64 status, type;
        bool finished;
        QString text;
    };
    for (const Case &c :
         {Case{"draft", false, 0, 4, false, "总仓余 ┋8┋ 条"}, Case{"saved", false, 1, 4, false, ""},
          Case{"transferDraft", false, 0, 7, false, "总仓余 ┋8┋ 条→ 分仓"},
          Case{"multiSaved", true, 1, 4, false, "总仓"}, Case{"multiTransferSaved", true, 2, 7, false, "总仓 → 分仓"},
          Case{"finishedCard", true, 0, 11, true, "分仓余 ┋8┋ 条"}}) {
        SCOPED_TRACE(c.name);
        BillConfigData cfg = billConfig(c.type, QStringLiteral("a,b"));
        cfg.multiStock = c.multi;
        Firm::billConfigList.insert(c.type, cfg);
        bm->status = c.status;
        bm->typeId = c.type;
        EXPECT_EQ(BillGoodsCardText::stockLine(line, *bm, c.finished), c.text);
    }
    line.type = 1;
    EXPECT_EQ(BillGoodsCardText::stockLine(line, *bm, false), "") << "service goods show a tag instead";
}

} // namespace
