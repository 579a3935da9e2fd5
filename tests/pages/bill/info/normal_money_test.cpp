/*
 * Checks the money block of a bill and the two partner shortcuts, first in a bare host and finally
 * on the whole bill page. A test configures the type, fills the bill with known amounts, places
 * the widget and taps it; the answer of a dialog or page then has to reach the bill, the widget
 * and the change notifiers. `bodyTold` and `footerTold` count those notifications, so a test can
 * tell one redraw from none or two. Opened pages are ended with `Routes::inst().back`, with a
 * result for a confirmation and without one for a plain return. Settings, rights and the module
 * list are shared state, so each test sets the ones it relies on before the tap.
 */
#include "bill_head_rows_fixture.h"
#include "bill_page_fixture.h"

#include "entity/bill/bill_import_entity.h"
#include "model/bill/bill_subject.h"
#include "pages/bill/import_bill_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/info/expenses_info_page.h"
#include "pages/bill/info/normal_money.h"
#include "pages/bill/info/rebuy_button.h"
#include "sys_routes.h"
#include "widgets/bill/cash_or_pay_button.h"
#include "widgets/bill/total_round_widget.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/flex_list.h"
#include "widgets/text/total_text.h"

#include <QLineEdit>
#include <QPointer>

namespace {

// The money block and the partner buttons of a phone bill in a host of their own, as the page
// places them, with the program's route table and real dialogs against the stand-in.
class NormalMoneyTest : public BillHeadRowsFixture
{
protected:
    void SetUp() override
    {
        BillHeadRowsFixture::SetUp();
        // The shortcuts and the fees line open pages by route, so the program's route table has to
        // be in place before a test taps them.
        Routes::setRoutes(appRouteTable());
        footer = std::make_unique<BillFooterProvider>();
        // The connection has no receiver object and lasts as long as the footer, which `TearDown`
        // destroys while the fixture is still alive.
        QObject::connect(footer.get(), &ChangeNotifier::changed, [this] { ++footerTold; });
        // An imported line takes its goods' record.
        server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
            // The reply is built around the id asked for: id 5 comes back as "G5", with unit 7 at
            // a price of 10. That unit matches the one `imported` puts into its lines.
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            return StandinServer::Reply::json(ok(Json::array({Json{
                {"id", id},
                {"name", "G" + std::to_string(id)},
                {"default_spec_id", 7},
                {"default_spec_name", "个"},
                {"price", 10.0},
                {"spec", Json::array({Json{{"id", 7}, {"name", "个"}, {"price", 10.0}, {"unit_rate", 1.0}}})}}})));
        });
    }

    // The module list is global and is emptied here, so a refused module does not reach the next
    // test. The footer goes last because rebuy buttons are given its raw pointer.
    void TearDown() override
    {
        Firm::moduleList = ModuleMap();
        BillHeadRowsFixture::TearDown();
        footer.reset();
    }

    // A type with the money flags (and the partner summary, where the partner buttons stand).
    static void configure(qint64 type, bool discount = true, bool expenses = true)
    {
        BillConfigData cfg = billConfig(type, QStringLiteral("草稿,已审核,已发货"));
        cfg.showDiscount = discount;
        cfg.showExpenses = expenses;
        cfg.showDebt = true;
        Firm::billConfigList.insert(type, cfg);
    }

    // A bill of the type with one line of 2 × 5.
    void bill(qint64 type, qint64 status = 0)
    {
        // Every test that uses this bill starts from a total of 2 × 5 = 10. Totals are refreshed
        // at the end because the line is added directly. It fills whatever `bm` points to, so a
        // loop needs a fresh bill first or the lines add up.
        bm->typeId = type;
        bm->status = status;
        addLine(*bm, 1, QStringLiteral("货品"), 2, 5);
        bm->refreshTotal();
    }

    // Ties the block to the current bill and to the body notifier. Like any widget built on `*bm`,
    // it has to be deleted before `bm` is replaced.
    NormalMoney *money() { return place(new NormalMoney(*bm, *body)); }

    // The last shown widget of the name in the window (a dialog's or a redrawn block's).
    template <class T = QWidget> T *shownPart(const char *name) const
    {
        // Going on after the first match matters while a redraw is under way, when the old and the
        // new widget may both exist under one name; the last visible one wins.
        T *found = nullptr;
        for (T *w : window->findChildren<T *>(QString::fromLatin1(name)))
            if (w->isVisible())
                found = w;
        return found;
    }

    // Types the rate into the shown discount dialog and saves it.
    void saveDiscountRate(const QString &rate)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = shownPart<TextEditor>("discountRate")) != nullptr);
        // These ASSERTs leave only the helper, so after a failure the caller continues and fails
        // at its own checks.
        ASSERT_NE(field, nullptr);
        auto *line = qobject_cast<QLineEdit *>(field->field());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        // With the old rate selected, the first typed character replaces it; without this the new
        // digits would be added to the old ones.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, rate);
        tap(shownPart<SaveAndCancel>("discountButtons")->saveButton());
    }

    // Gives the messages in the order they were shown. The list behind it grows through a test, so
    // a loop clears it before each pass.
    QStringList toasts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }

    // One imported bill with one line at price 10, so a quantity of 3 is worth 30. The quantity is
    // set on both the row and its detail.
    static BillImportData imported(qint64 goodsId, double qty)
    {
        BillImportDataRowDetail detail;
        detail.specId = 7;
        detail.specName = QStringLiteral("个");
        detail.orderQty = qty;
        detail.price = 10;
        BillImportDataRow row;
        // Keeps the row's id apart from the goods id: goods 5 gets row 50, so a bill line with id
        // 5 shows that the goods id was taken.
        row.id = goodsId * 10;
        row.goodsId = goodsId;
        row.goodsName = QStringLiteral("G%1").arg(goodsId);
        row.defaultSpecId = 7;
        row.orderQty = qty;
        row.detail.append(detail);
        BillImportData out;
        out.id = 300;
        out.typeId = 6;
        out.row.append(row);
        return out;
    }

    std::unique_ptr<BillFooterProvider> footer;
    int footerTold = 0;
};

// One bill serves all four cases; the settings change and a new block is built for each. The card
// of single lines, with the goods total at its head, needs at least one flag, while the deal
// amount stands without any.
TEST_F(NormalMoneyTest, TheTypesFlagsChooseTheLinesAndTheDealAmountAlwaysShows)
{
    struct Case
    {
        const char *name;
        bool discount;
        bool expenses;
    };
    const QList<Case> cases = {
        {"neither", false, false},
        {"discount only", true, false},
        {"fees only", false, true},
        {"both", true, true},
    };
    bill(4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        configure(4, c.discount, c.expenses);
        NormalMoney *block = money();
        EXPECT_EQ(block->goodsTotal() != nullptr, c.discount || c.expenses);
        EXPECT_EQ(block->discountLine() != nullptr, c.discount);
        EXPECT_EQ(block->expensesLine() != nullptr, c.expenses);
        ASSERT_NE(block->dealTotal(), nullptr);
        // This title ends in an ASCII colon, the goods total's below in a full-width one. The
        // comparison is exact, so the two must not be made alike in the test by themselves.
        EXPECT_EQ(block->dealTotal()->titleLabel()->text(), QStringLiteral("成交金额:"));
        EXPECT_EQ(block->dealTotal()->amountText(), roundToTotal(10.0));
        auto *card = block->findChild<FlexList *>(QStringLiteral("moneyCard"));
        EXPECT_EQ(card != nullptr, c.discount || c.expenses);
        if (card) {
            EXPECT_EQ(block->goodsTotal()->titleLabel()->text(), QStringLiteral("货品总额："));
            EXPECT_EQ(block->goodsTotal()->amountText(), roundToTotal(10.0));
            // The discount line is followed by a divider, whatever comes after it.
            const QList<QWidget *> children = card->params().children;
            // With fees on, the fees line is the last child. With the discount alone, the divider
            // after it stays last.
            EXPECT_EQ(children.last()->objectName(),
                      c.expenses ? QStringLiteral("moneyExpensesLine") : QStringLiteral("moneyDivider"));
        }
        delete block;
    }
}

// The right hides amounts on types 1 and 2 alone: the same missing right leaves a sales bill
// readable. Both totals are checked, since one open figure would give away the other.
TEST_F(NormalMoneyTest, PurchaseAmountsNeedTheCostRight)
{
    struct Case
    {
        const char *name;
        qint64 type;
        bool costRight;
        bool masked;
    };
    const QList<Case> cases = {
        {"purchase without the right", 1, false, true},
        {"purchase return without the right", 2, false, true},
        {"purchase with the right", 1, true, false},
        {"sales without the right", 4, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.type);
        bm = std::make_unique<BM>();
        bill(c.type);
        // Set before the block is built, which is when its amounts are first drawn.
        Firm::data.viewCostPrice = c.costRight;
        NormalMoney *block = money();
        const QString shown = c.masked ? QStringLiteral("***") : roundToTotal(10.0);
        EXPECT_EQ(block->goodsTotal()->amountText(), shown);
        EXPECT_EQ(block->dealTotal()->amountText(), shown);
        if (c.name == std::string("purchase without the right"))
            shot(QStringLiteral("normal_money_purchase_without_cost_right"));
        delete block;
    }
}

// A sales bill needs the sales-price right before its discount dialog opens; a sales return and a
// purchase do not, and the dialog's answer goes into the bill and the block.
TEST_F(NormalMoneyTest, TheDiscountNeedsTheSalesPriceRightOnSalesBillsOnly)
{
    Firm::data.modifySalePrice = false;
    // Without the right, type 4 is the refused case, while 5 and 1 go through the dialog to the
    // end.
    for (qint64 type : {4, 5, 1}) {
        SCOPED_TRACE(type);
        configure(type);
        bm = std::make_unique<BM>();
        bill(type);
        ui->toasts.clear();
        const int told = bodyTold;
        // The owner lives inside the loop body, so both the `continue` and the normal end delete
        // the block before the next pass replaces its bill.
        const std::unique_ptr<NormalMoney> block(money());
        tap(block->discountLine());
        if (type == 4) {
            EXPECT_EVENTUALLY_EQ(toasts(), QStringList{QStringLiteral("你没有权限修改单价折扣！")});
            EXPECT_EQ(shownPart("discountRate"), nullptr) << "no dialog opens";
            EXPECT_EQ(bodyTold, told);
            continue;
        }
        saveDiscountRate(QStringLiteral("0.8"));
        EXPECT_EVENTUALLY_EQ(bm->discount, 0.8);
        // The line is worth 10, and a rate of 0.8 leaves 8.
        EXPECT_DOUBLE_EQ(bm->finalTotal, 8);
        // Exactly one notification: none would leave other parts of the page on the old total, and
        // two would redraw them twice.
        EXPECT_EQ(bodyTold, told + 1);
        EXPECT_TRUE(toasts().isEmpty());
        // The block follows the body notifier.
        EXPECT_EQ(block->dealTotal()->amountText(), roundToTotal(8.0));
        // The dialog closes through the event loop; waiting here keeps it out of the next pass,
        // which looks for the same names.
        EXPECT_EVENTUALLY(shownPart("discountButtons") == nullptr);
    }
}

TEST_F(NormalMoneyTest, ADismissedDiscountDialogChangesNothing)
{
    // The right is granted so that the dialog opens on a sales bill and there is something to
    // dismiss.
    Firm::data.modifySalePrice = true;
    configure(4);
    bill(4);
    money();
    tap(shownPart("moneyDiscountLine"));
    SaveAndCancel *buttons = nullptr;
    EXPECT_EVENTUALLY((buttons = shownPart<SaveAndCancel>("discountButtons")) != nullptr);
    ASSERT_NE(buttons, nullptr);
    tap(buttons->cancelButton());
    EXPECT_EVENTUALLY(shownPart("discountButtons") == nullptr);
    // A rate of 1 means no discount, so the total stays at the full 10.
    EXPECT_EQ(bm->discount, 1);
    EXPECT_DOUBLE_EQ(bm->finalTotal, 10);
    EXPECT_EQ(bodyTold, 0);
}

TEST_F(NormalMoneyTest, APlacedBillHasNoRoundingAndItsLinesIgnoreTaps)
{
    Firm::data.modifySalePrice = true;
    configure(4);
    configure(1);
    bill(4);
    {
        // The inner scope ends the block's life before `bm` is replaced below.
        const std::unique_ptr<NormalMoney> sales(money());
        EXPECT_NE(sales->roundWidget(), nullptr) << "a sales draft has the rounding control";
    }
    bm = std::make_unique<BM>();
    bill(1);
    {
        const std::unique_ptr<NormalMoney> purchase(money());
        EXPECT_EQ(purchase->roundWidget(), nullptr) << "a purchase has none";
    }

    bm = std::make_unique<BM>();
    // Status 1 is what makes this bill placed; type and settings are those of the sales draft
    // above, so the difference comes from the status.
    bill(4, 1);
    NormalMoney *block = money();
    EXPECT_EQ(block->roundWidget(), nullptr);
    tap(block->discountLine());
    tap(block->expensesLine());
    QApplication::processEvents();
    EXPECT_EQ(shownPart("discountButtons"), nullptr);
    EXPECT_EQ(top(), host);
    // The right was granted, and no message appears either: the taps are ignored, not refused.
    EXPECT_TRUE(toasts().isEmpty());
}

// The fee is put in the list without a refresh, so `sumMoney` stays 0 until something recomputes
// it. That makes the difference visible: a plain return leaves 0, a confirmed one gives 12.
TEST_F(NormalMoneyTest, TheFeesPageOpensOnTheBillAndOnlyItsConfirmationRecomputes)
{
    configure(4);
    bill(4);
    auto fee = std::make_shared<SubjectItem>();
    fee->code = QStringLiteral("640301");
    fee->name = QStringLiteral("运费");
    fee->money = 12;
    bm->expenses().itemList.append(fee);
    money();

    tap(shownPart("moneyExpensesLine"));
    ExpensesInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<ExpensesInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // The page must work on this very bill and not on a copy, as its edits are expected back in
    // `bm`.
    EXPECT_EQ(page->args().bm, bm.get());
    EXPECT_TRUE(page->args().goodsBill);
    // Going back without a value stands for leaving the page unconfirmed; further down
    // `QVariant(true)` is the confirmation.
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == host);
    QApplication::processEvents();
    EXPECT_EQ(bm->expenses().sumMoney, 0) << "left without a result";
    EXPECT_EQ(bodyTold, 0);

    tap(shownPart("moneyExpensesLine"));
    EXPECT_EVENTUALLY(qobject_cast<ExpensesInfoPage *>(top()) != nullptr);
    Routes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY_EQ(bm->expenses().sumMoney, 12.0);
    EXPECT_EQ(bodyTold, 1);
    EXPECT_FALSE(bm->expenses().tips.isEmpty());
    QLabel *tips = nullptr;
    EXPECT_EVENTUALLY((tips = shownPart<QLabel>("moneyLineTips")) != nullptr);
    EXPECT_EQ(tips->text(), bm->expenses().tips);
}

TEST_F(NormalMoneyTest, TheRoundingControlRecomputesAndTellsTheBody)
{
    // The settings are copied, changed and assigned as a whole, so the other values stay as the
    // fixture set them.
    FirmDataConfig cfg = *Firm::config;
    cfg.billRound = -1; // rounded by hand to whole units
    Firm::config = cfg;
    configure(4);
    bm->typeId = 4;
    addLine(*bm, 1, QStringLiteral("货品"), 1, 10.4);
    bm->refreshTotal();
    // Confirms that the total is still unrounded before the tap; otherwise the 10 expected later
    // would say nothing about the button.
    ASSERT_DOUBLE_EQ(bm->finalTotal, 10.4);
    NormalMoney *block = money();
    ASSERT_NE(block->roundWidget(), nullptr);
    ASSERT_NE(block->roundWidget()->button(), nullptr);
    tap(block->roundWidget()->button());
    EXPECT_EVENTUALLY_EQ(bodyTold, 1);
    EXPECT_DOUBLE_EQ(bm->finalTotal, 10);
    EXPECT_EQ(block->dealTotal()->amountText(), roundToTotal(10.0));
}

TEST_F(NormalMoneyTest, ASalesDraftWithDiscountAndFeesLooksRight)
{
    configure(4);
    bill(4);
    bm->setBillDiscount(0.9);
    auto fee = std::make_shared<SubjectItem>();
    fee->code = QStringLiteral("640301");
    fee->name = QStringLiteral("运费");
    fee->money = 3;
    bm->expenses().itemList.append(fee);
    // The fee was appended directly, so the fees' own sum is brought up to date first and the
    // bill's totals after it.
    bm->expenses().refreshMoney();
    bm->refreshTotal();
    bm->promoteTips = QStringLiteral("满100减10");
    ASSERT_FALSE(bm->discountTips.isEmpty());
    NormalMoney *block = money();
    // The line shows the discount's tips and the promotion's tips in this order, joined without a
    // separator.
    EXPECT_EQ(block->discountLine()->findChild<QLabel *>(QStringLiteral("moneyLineTips"))->text(),
              bm->discountTips + QStringLiteral("满100减10"));
    EXPECT_EQ(block->discountLine()->findChild<QLabel *>(QStringLiteral("moneyLineAmount"))->text(),
              roundToTotal(bm->discountTotal));
    EXPECT_EQ(block->expensesLine()->findChild<QLabel *>(QStringLiteral("moneyLineAmount"))->text(), roundToTotal(3.0));
    shot(QStringLiteral("normal_money_sales_draft"));
}

// --- partner buttons -----------------------------------------------------------------------------

TEST_F(NormalMoneyTest, TheShortcutOpensANewMoneyBillForThePartner)
{
    struct Case
    {
        qint64 type;
        qint64 status;
        qint64 target;
        const char *caption;
    };
    // Sales bills and sales returns lead to a money bill of type 14, purchases and their returns
    // to type 13. The caption changes with the target.
    const QList<Case> cases = {
        {4, 1, 14, "去收款"},
        {5, 2, 14, "去收款"},
        {1, 1, 13, "去付款"},
        {2, 2, 13, "去付款"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        configure(c.type);
        bm = std::make_unique<BM>();
        bm->typeId = c.type;
        bm->status = c.status;
        bm->customer = partner(7, QStringLiteral("王五"));
        // The two heads are unrelated pointer types to the conditional operator, so one is cast to
        // `QWidget *` and the other converts. The customer head listens on the body notifier, the
        // supplier head on the head notifier.
        QWidget *row = BT::isSaleBill(c.type) ? static_cast<QWidget *>(new BillHeadCustomer(*bm, *body))
                                              : new BillHeadSupplier(*bm, *head);
        place(row);
        auto *face = row->findChild<ExButton *>(QStringLiteral("cashOrPayButtonFace"));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(), QString::fromUtf8(c.caption));
        // These bills are placed, and the rebuy button belongs to drafts, so the two buttons do
        // not stand together.
        EXPECT_EQ(row->findChild<QWidget *>(QStringLiteral("rebuyButton")), nullptr);
        tap(face);
        BillInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->args().typeId, c.target);
        EXPECT_EQ(page->args().tpId, 7);
        // No bill id means that the page starts a new bill; only type and partner are handed over.
        EXPECT_FALSE(page->args().billId.has_value());
        EXPECT_TRUE(page->args().nextBillList.isEmpty());
        // Its first load ends before it goes.
        EXPECT_EVENTUALLY(page->loaded());
        settle();
        // Clears the opened page off the navigation stack and puts an empty host there. `host` and
        // `column` have to be renewed together, because the next pass places its head in them.
        Routes::inst().removeUntil(host = new QWidget);
        column = new QVBoxLayout(host);
        column->addStretch(1);
        QApplication::processEvents();
    }
}

// The navigation judges the receipt module by the money bill's type alone.
TEST_F(NormalMoneyTest, TheShortcutOpensNothingWhenTheReceiptModuleIsRefused)
{
    ModuleData receipt;
    receipt.id = 14;
    receipt.pageNames = QStringLiteral("BillInfoPage");
    // The module is tied to the money bill through these arguments: the shortcut of a type 4 bill
    // opens type 14, which matches and is refused since `power` is false.
    receipt.arguments = Json{{"typeId", 14}};
    receipt.power = false;
    receipt.namedRoutes = true;
    Firm::moduleList.insert(14, receipt);
    configure(4);
    bm->typeId = 4;
    bm->status = 1;
    bm->customer = partner(7, QStringLiteral("王五"));
    auto *row = place(new BillHeadCustomer(*bm, *body));
    tap(row->findChild<ExButton *>(QStringLiteral("cashOrPayButtonFace")));
    EXPECT_EVENTUALLY_EQ(toasts(), QStringList{QStringLiteral("你没有权限进入此模块！")});
    QApplication::processEvents();
    // The message alone would not prove the refusal, so the host is also checked to be still on
    // top.
    EXPECT_EQ(top(), host);
}

TEST_F(NormalMoneyTest, RebuyStandsOnTradeDraftsWithAPartnerOnly)
{
    struct Case
    {
        qint64 type;
        bool partnered;
        bool shown;
    };
    // Trade types 4, 5, 1 and 2 offer the button. Types 6 and 3 do not even with a partner, and
    // type 4 does not without one.
    const QList<Case> cases = {{4, true, true},  {5, true, true},  {1, true, true},  {2, true, true},
                               {6, true, false}, {3, true, false}, {4, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 partner %2").arg(c.type).arg(c.partnered).toStdString());
        bm = std::make_unique<BM>();
        bm->typeId = c.type;
        if (c.partnered)
            bm->customer = partner(7, QStringLiteral("王五"));
        // The static rule and the placed head are checked against the same expectation, so the two
        // cannot drift apart.
        EXPECT_EQ(RebuyButton::offered(*bm), c.shown);
        configure(c.type);
        QWidget *row = BT::isSaleBill(c.type) ? static_cast<QWidget *>(new BillHeadCustomer(*bm, *body))
                                              : new BillHeadSupplier(*bm, *head);
        place(row);
        auto *button = row->findChild<RebuyButton *>(QStringLiteral("rebuyButton"));
        // An absent button and a hidden one both count as not shown.
        EXPECT_EQ(button != nullptr && button->isVisible(), c.shown);
        EXPECT_EQ(row->findChild<QWidget *>(QStringLiteral("cashOrPayButton")), nullptr);
        delete row;
    }
}

// The first visit closes without a result and must change nothing, which gives the second visit
// clean counters: one notification each for body and footer.
TEST_F(NormalMoneyTest, RebuyCopiesThePickedLinesAndTellsBodyAndFooter)
{
    configure(4);
    bm->typeId = 4;
    bm->customer = partner(7, QStringLiteral("王五"));
    auto *button = place(new RebuyButton(*bm, head.get(), body.get(), footer.get()));

    tap(button->button());
    ImportBillPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<ImportBillPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == host);
    QApplication::processEvents();
    EXPECT_TRUE(bm->goodsList.isEmpty()) << "closed without a result";
    EXPECT_EQ(bodyTold, 0);
    EXPECT_EQ(footerTold, 0);

    tap(button->button());
    EXPECT_EVENTUALLY(qobject_cast<ImportBillPage *>(top()) != nullptr);
    // The page's result is a list of bills, here one with goods 5, quantity 3 and price 10, which
    // gives the 30 checked below.
    Routes::inst().back(QVariant::fromValue(QList<BillImportData>{imported(5, 3)}));
    // Lines are filled in after the goods' record has been fetched, so the test waits for the
    // footer to be told and reads the rest afterwards.
    EXPECT_EVENTUALLY_EQ(footerTold, 1);
    EXPECT_EQ(bodyTold, 1);
    ASSERT_EQ(bm->goodsList.size(), 1);
    EXPECT_EQ(bm->goodsList[0]->id, 5);
    EXPECT_DOUBLE_EQ(bm->sumTotal, 30) << "the totals are recomputed";
}

// The copy belongs to the bill and outlives the button that started it; the notifications depend
// on the button and stop with it.
TEST_F(NormalMoneyTest, ARebuyButtonGoneMeanwhileCopiesTheLinesButTellsNoOne)
{
    configure(4);
    bm->typeId = 4;
    bm->customer = partner(7, QStringLiteral("王五"));
    QPointer<RebuyButton> button = place(new RebuyButton(*bm, head.get(), body.get(), footer.get()));
    tap(button->button());
    EXPECT_EVENTUALLY(qobject_cast<ImportBillPage *>(top()) != nullptr);
    // Deleted while the import page is still open, so the result comes back to a button that no
    // longer exists.
    delete button;
    Routes::inst().back(QVariant::fromValue(QList<BillImportData>{imported(5, 3)}));
    EXPECT_EVENTUALLY_EQ(bm->goodsList.size(), 1);
    // Lets outstanding work run out before the counters are read, so a late notification would
    // still be counted.
    settle();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(bm->sumTotal, 30);
    EXPECT_EQ(bodyTold, 0);
    EXPECT_EQ(footerTold, 0);
}

TEST_F(NormalMoneyTest, RebuyFollowsTheHeadNotifier)
{
    bm->typeId = 4;
    // The button sits in a holder because showing the holder leaves a button that hid itself
    // hidden; its visibility is then its own decision.
    auto *holder = new QWidget;
    auto *button = new RebuyButton(*bm, head.get(), body.get(), footer.get(), holder);
    (new QHBoxLayout(holder))->addWidget(button);
    place(holder);
    EXPECT_FALSE(button->isVisible());
    bm->customer = partner(7, QStringLiteral("王五"));
    // Setting the customer on the bill tells no one by itself; the button looks at the bill again
    // when the head notifier fires, and it does so at once, without an event loop turn.
    head->notifyListeners();
    EXPECT_TRUE(button->isVisible());
}

// --- on the phone bill page ----------------------------------------------------------------------

class NormalMoneyOnPageTest : public BillPageFixture
{
protected:
    // Searches below the given widget instead of the whole window, so a test can look inside one
    // page or one block. The last visible match wins, and null means none is shown.
    QWidget *shownIn(QWidget *in, const char *name) const
    {
        QWidget *found = nullptr;
        for (QWidget *w : in->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (w->isVisible())
                found = w;
        return found;
    }
};

// The page rebuilds its column on the body notifier: the block drawn anew shows the discounted
// bill, and the one it replaced is left alone.
TEST_F(NormalMoneyOnPageTest, ADiscountOnThePageRedrawsItsMoneyBlock)
{
    Firm::data.modifySalePrice = true;
    BillInfoPage::Args args;
    args.typeId = 4;
    args.tpId = 55;
    BillInfoPage *page = open(std::move(args));
    ASSERT_NE(page, nullptr);
    // Taken before goods are added, so the block found later is known to come from the added line.
    EXPECT_EQ(shownIn(page, "normalMoney"), nullptr) << "a draft without lines has no money block";
    addGoods(page, 1, QStringLiteral("货品甲"));
    QWidget *block = nullptr;
    EXPECT_EVENTUALLY((block = shownIn(page, "normalMoney")) != nullptr);
    ASSERT_NE(block, nullptr);
    tap(shownIn(block, "moneyDiscountLine"));
    TextEditor *rate = nullptr;
    EXPECT_EVENTUALLY((rate = visible<TextEditor>(QStringLiteral("discountRate"))) != nullptr);
    ASSERT_NE(rate, nullptr);
    auto *line = qobject_cast<QLineEdit *>(rate->field());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, QStringLiteral("0.5"));
    tap(visible<SaveAndCancel>(QStringLiteral("discountButtons"))->saveButton());
    // The rate of 0.5 brings the bill to 5.0. From here on `block` may point to a widget the page
    // has replaced and must not be used.
    EXPECT_EVENTUALLY_EQ(page->bm().finalTotal, 5.0);
    NormalMoney *drawn = nullptr;
    // Each poll looks the block up anew, and the amount is part of the condition because the old
    // block may still be the visible one at first.
    EXPECT_EVENTUALLY((drawn = qobject_cast<NormalMoney *>(shownIn(page, "normalMoney"))) != nullptr &&
                      drawn->dealTotal()->amountText() == roundToTotal(5.0));
    keepShot(QStringLiteral("normal_money_on_page"));
}

} // namespace
