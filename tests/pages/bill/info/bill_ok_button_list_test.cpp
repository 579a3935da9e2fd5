#include "bill_page_fixture.h"

#include "model/bill/bill_edit.h"
#include "pages/bill/bill_list_page.h"
#include "pages/bill/info/bill_function_bar.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "widgets/button/ex_icon_button.h"

namespace {

class BillOkButtonListTest : public BillPageFixture
{
protected:
    void SetUp() override
    {
        BillPageFixture::SetUp();
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("保存,审核")));
        saveAnswer = okData(Json{{"id", 901}, {"code", "XS-901"}, {"type_id", 4}});
        server.on("POST", "bill/info",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(saveAnswer); });
    }

    // A new bill of the type for customer 55 with two lines, saved from the bar with the button.
    BillInfoPage *saveNew(qint64 type, const char *button = "barDraft", BillInfoPage::Args args = {})
    {
        args.typeId = type;
        args.tpId = 55;
        BillInfoPage *page = open(std::move(args));
        if (!page)
            return nullptr;
        addGoods(page, 100, QStringLiteral("螺丝"));
        addGoods(page, 101, QStringLiteral("螺母"));
        ui->answerConfirm(true);
        QWidget *b = nullptr;
        EXPECT_EVENTUALLY((b = visible(QString::fromLatin1(button))) != nullptr);
        tap(b);
        EXPECT_EVENTUALLY(block() != nullptr);
        return page;
    }

    BillOkButtonList *block() const { return visible<BillOkButtonList>(QStringLiteral("billOkButtonList")); }

    // The shown buttons of the block, top to bottom.
    QStringList buttons() const
    {
        QStringList out;
        if (BillOkButtonList *b = block())
            for (ExIconButton *button : b->findChildren<ExIconButton *>())
                if (button->isVisibleTo(b))
                    out << button->objectName();
        return out;
    }

    void leave()
    {
        ToastHost::dismissAll();
        while (qobject_cast<BillInfoPage *>(phoneTop()) || qobject_cast<BillListPage *>(phoneTop()))
            PageRoutes::inst().back();
        QApplication::processEvents();
    }

    Json saveAnswer;
};

// The number and result head the block; "查看" needs the saved id, "打印" a placed bill or no
// print control, "分享" a sales bill or return; the warnings show under the buttons. The buttons
// share one look, a glyph before the text, and follow one another with no empty place between.
TEST_F(BillOkButtonListTest, ShowsTheResultAndTheNextSteps)
{
    struct Case
    {
        const char *name;
        qint64 type;
        const char *button;
        qint64 printControl;
        QStringList buttons;
        QString tips;
    };
    const QList<Case> cases{
        {"sales draft",
         4,
         "barDraft",
         0,
         {"billOkView", "billOkPrint", "billOkShare", "billOkCentre", "billOkContinue"},
         QStringLiteral("保存成功!")},
        {"sales draft, print control",
         4,
         "barDraft",
         1,
         {"billOkView", "billOkShare", "billOkCentre", "billOkContinue"},
         QStringLiteral("保存成功!")},
        {"placed sale, print control",
         4,
         "barPlace",
         1,
         {"billOkView", "billOkPrint", "billOkShare", "billOkCentre", "billOkContinue"},
         QStringLiteral("审核成功!")},
        {"purchase",
         1,
         "barDraft",
         0,
         {"billOkView", "billOkPrint", "billOkCentre", "billOkContinue"},
         QStringLiteral("保存成功!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Firm::config->printBillControl = c.printControl;
        ASSERT_NE(saveNew(c.type, c.button), nullptr);
        EXPECT_EQ(buttons(), c.buttons);
        EXPECT_EQ(visible<QLabel>(QStringLiteral("billOkCode"))->text(), QStringLiteral("XS-901"));
        EXPECT_EQ(visible<QLabel>(QStringLiteral("billOkTips"))->text(), c.tips);
        EXPECT_EQ(visible(QStringLiteral("billOkWarns")), nullptr);
        QList<ExIconButton *> shown = block()->findChildren<ExIconButton *>();
        std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        for (int i = 0; i < shown.size(); ++i) {
            ExIconButton *b = shown[i];
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_EQ(b->size(), QSize(BillOkButtonList::kButtonWidth, BillOkButtonList::kButtonHeight));
            EXPECT_TRUE(b->params().icon.has_value());
            EXPECT_EQ(b->params().infoStyle, shown.first()->params().infoStyle);
            EXPECT_EQ(b->params().backgroundColor, shown.first()->params().backgroundColor);
            if (i > 0)
                EXPECT_EQ(b->y() - shown[i - 1]->geometry().bottom(), shown[1]->y() - shown[0]->geometry().bottom());
        }
        if (c.printControl == 0)
            keepShot(c.type == 4 ? QStringLiteral("bill_ok_button_list_sale")
                                 : QStringLiteral("bill_ok_button_list_purchase"));
        leave();
    }

    saveAnswer["data"]["warns"] = "货品螺丝库存不足";
    ASSERT_NE(saveNew(4), nullptr);
    QLabel *warns = visible<QLabel>(QStringLiteral("billOkWarns"));
    ASSERT_NE(warns, nullptr);
    EXPECT_EQ(warns->text(), QStringLiteral("提示：货品螺丝库存不足"));
    EXPECT_LE(warns->width(), BillOkButtonList::kWarnsWidth);
    keepShot(QStringLiteral("bill_ok_button_list_warns"));
}

// "查看" loads the saved bill by its id and type and shows it again with its bar; a bill that
// does not load keeps the block, so that it is not taken for a new draft.
TEST_F(BillOkButtonListTest, ViewReloadsTheSavedBill)
{
    bool fail = true;
    server.on("GET", "bill/info", [&fail](const StandinServer::Request &) {
        if (fail)
            return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "单据不存在"}, {"data", nullptr}});
        Json answer = readAnswer("sale_bill_info.json");
        answer["data"]["id"] = 901;
        answer["data"]["code"] = "XS-901";
        return StandinServer::Reply::json(answer);
    });
    BillInfoPage *page = saveNew(4);
    ASSERT_NE(page, nullptr);
    tap(visible(QStringLiteral("billOkView")));
    EXPECT_EVENTUALLY(ui->tips.contains(QStringLiteral("单据加载失败,单据不存在")));
    const auto asked = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].method, QStringLiteral("GET"));
    EXPECT_EQ(asked[1].query.queryItemValue(QStringLiteral("id")), QStringLiteral("901"));
    EXPECT_TRUE(page->bm().isSaved);
    EXPECT_NE(block(), nullptr);

    fail = false;
    tap(visible(QStringLiteral("billOkView")));
    EXPECT_EVENTUALLY(block() == nullptr && page->bm().id == 901);
    EXPECT_FALSE(page->bm().isSaved);
    EXPECT_EQ(page->bm().goodsList.size(), 3);
    auto *info = qobject_cast<BillNormalInfo *>(page->subPage());
    ASSERT_NE(info, nullptr);
    EXPECT_EVENTUALLY(info->functionBar() != nullptr && info->mainCards() != nullptr);
}

// "进入单据中心" puts the bill list in the bill page's place: back from the list leads to where
// the page was opened from.
TEST_F(BillOkButtonListTest, BillCentreTakesThePagesPlace)
{
    ASSERT_NE(saveNew(4), nullptr);
    ASSERT_EQ(PageRoutes::inst().routeNames().size(), 2);
    tap(visible(QStringLiteral("billOkCentre")));
    BillListPage *list = nullptr;
    EXPECT_EVENTUALLY((list = qobject_cast<BillListPage *>(phoneTop())) != nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->args().typeIdList.has_value());
    EXPECT_EQ(PageRoutes::inst().routeNames().size(), 2) << PageRoutes::inst().routeNames().join('|').toStdString();
    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<QLabel *>(phoneTop()) != nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(phoneTop())->text(), QStringLiteral("phone home"));
}

// "继续开单" starts a new draft with the customer, warehouse, staff, shop and date of the saved
// bill, without its lines, its chosen address or its comment.
TEST_F(BillOkButtonListTest, ContinueKeepsTheHeadButNotTheAddressOrComment)
{
    BillInfoPage::Args args;
    args.tpAddrId = 72;
    args.warehouse = whse(2, QStringLiteral("二号仓"));
    OwnerData owner;
    owner.id = 6;
    owner.name = QStringLiteral("王五");
    args.owner = owner;
    args.shopId = 3;
    args.shopName = QStringLiteral("分店");
    BillInfoPage::Args copy = args;
    copy.typeId = 4;
    copy.tpId = 55;
    BillInfoPage *page = open(std::move(copy));
    ASSERT_NE(page, nullptr);
    BM &bm = page->bm();
    ASSERT_EQ(bm.selectAddr.id, std::optional<qint64>(72));
    const QDateTime date(QDate(2026, 2, 20), QTime(0, 0));
    {
        const BillEdit edit(&bm);
        bm.comment = QStringLiteral("下午送");
        bm.billDate = date;
    }
    addGoods(page, 100, QStringLiteral("螺丝"));
    QWidget *draft = nullptr;
    EXPECT_EVENTUALLY((draft = visible(QStringLiteral("barDraft"))) != nullptr);
    tap(draft);
    EXPECT_EVENTUALLY(block() != nullptr);

    tap(visible(QStringLiteral("billOkContinue")));
    EXPECT_EVENTUALLY(block() == nullptr && !bm.isSaved);
    EXPECT_TRUE(bm.goodsList.isEmpty());
    EXPECT_EQ(bm.id, 0);
    EXPECT_EQ(bm.status, 0);
    EXPECT_EQ(bm.customer.id, std::optional<qint64>(55));
    EXPECT_EQ(bm.selectAddr.id, std::optional<qint64>(71));
    EXPECT_TRUE(bm.comment.isEmpty());
    EXPECT_EQ(bm.warehouse().id, std::optional<qint64>(2));
    EXPECT_EQ(bm.owner.id, std::optional<qint64>(6));
    EXPECT_EQ(bm.shopId, 3);
    EXPECT_EQ(bm.shopName, QStringLiteral("分店"));
    EXPECT_EQ(bm.billDate, date);
    auto *info = qobject_cast<BillNormalInfo *>(page->subPage());
    ASSERT_NE(info, nullptr);
    EXPECT_EVENTUALLY(info->headCard() != nullptr && info->headCard()->isVisible());
    EXPECT_EQ(info->functionBar(), nullptr);
    EXPECT_EQ(phoneTop(), page);
}

// "打印" opens the print page of the saved bill; "分享" shows that WeChat could not take the card
// where it is missing, never a success.
TEST_F(BillOkButtonListTest, PrintOpensThePrintPageAndShareShowsAFailure)
{
    BillInfoPage *page = saveNew(4, "barPlace");
    ASSERT_NE(page, nullptr);
    tap(visible(QStringLiteral("billOkShare")));
    QLabel *tips = nullptr;
    EXPECT_EVENTUALLY((tips = visible<QLabel>(QStringLiteral("tipsContent"))) != nullptr);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->text(), QStringLiteral("分享微信失败，请确认微信已安装或已打开"));
    tap(visible(QStringLiteral("tipsButton")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("tipsDialog")) == nullptr);

    tap(visible(QStringLiteral("billOkPrint")));
    EXPECT_EVENTUALLY(phoneTop() != page);
    EXPECT_STREQ(phoneTop()->metaObject()->className(), "PrintBillPage");
}

} // namespace
