#include "bill_head_rows_fixture.h"

#include "model/bill/bill_subject.h"
#include "pages/bill/info/bill_expense_info.h"
#include "sys_routes.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

namespace {

// The expense and income body of a bill in a host, with real dialogs.
class BillExpenseInfoTest : public BillHeadRowsFixture
{
protected:
    void SetUp() override
    {
        BillHeadRowsFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        footer = std::make_unique<BillFooterProvider>();
    }

    void TearDown() override
    {
        BillHeadRowsFixture::TearDown();
        footer.reset();
    }

    std::unique_ptr<BillFooterProvider> footer;

    BillExpenseInfo *body16(const QList<double> &amounts, double cash)
    {
        bm->typeId = 16;
        BillConfigData cfg = billConfig(16, QStringLiteral("草稿,已审核"));
        Firm::billConfigList.insert(16, cfg);
        int code = 1;
        for (double a : amounts) {
            auto item = std::make_shared<SubjectItem>();
            item->code = QStringLiteral("60030%1").arg(code);
            item->name = QStringLiteral("收入%1").arg(code++);
            item->money = a;
            bm->expenses().itemList.append(item);
        }
        bm->expenses().refreshMoney();
        bm->cash().sumMoney = cash;
        return place(new BillExpenseInfo(*head, *body, *footer, *bm));
    }

    template <class T = QWidget> T *shown(const QString &name) const
    {
        T *found = nullptr;
        for (T *w : window->findChildren<T *>(name))
            if (w->isVisible())
                found = w;
        return found;
    }

    QString dialogText()
    {
        if (auto *q = shown<SuperRichText>(QStringLiteral("confirmMessage")))
            return q->plainText();
        if (auto *t = shown<QLabel>(QStringLiteral("tipsContent")))
            return t->text();
        return {};
    }
};

TEST_F(BillExpenseInfoTest, ANewBillListsNoZeroLinesButKeepsItsFooter)
{
    BillExpenseInfo *info = body16({0, 0}, 0);
    EXPECT_EQ(info->expTypeName(), QStringLiteral("收入"));
    EXPECT_EQ(info->cashTypeName(), QStringLiteral("收款"));
    QLabel *total = nullptr;
    EXPECT_EVENTUALLY((total = shown<QLabel>(QStringLiteral("expenseTotal"))) != nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->text().contains(roundToTotal(0.0)));
    EXPECT_EQ(shown(QStringLiteral("expenseLine")), nullptr);
    EXPECT_NE(shown(QStringLiteral("expensePlace")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("expenseDelete")), nullptr) << "a new draft cannot be deleted";
    shot(QStringLiteral("expense_body_new"));
}

TEST_F(BillExpenseInfoTest, PlacingAsksByTheSumsAndThePartner)
{
    struct Case
    {
        QList<double> income;
        double cash;
        bool partner;
        QString text;
    };
    const QString step = QStringLiteral("已审核");
    const QList<Case> cases = {
        {QList<double>{100}, 80, true,
         ttArgs(QStringLiteral("%s后，将更新财务收支信息，未核销金额将计入%s往来账款，\n\n确认%s吗?"),
                {step, QStringLiteral("张三"), step})},
        {QList<double>{100}, 80, false,
         ttArgs(QStringLiteral("请输入%s金额。\n\n如果没有选择往来单位，则【%s类型合计】必须和【%s金额】相等"),
                {QStringLiteral("收款"), QString(), QStringLiteral("收款")})},
        {QList<double>{100}, 100, false, ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"), {step, step})},
        // Cents summed in doubles still match the money to the cent.
        {QList<double>{10.10, 20.20}, 30.30, false,
         ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"), {step, step})},
        {QList<double>{0}, 0, true,
         ttArgs(QStringLiteral("请添加与%s金额对应的%s类型再保存"), {QStringLiteral("收款"), QStringLiteral("收入")})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        bm->expenses().itemList.clear();
        bm->customer = c.partner ? partner(5, QStringLiteral("张三")) : TpData{};
        BillExpenseInfo *info = body16(c.income, c.cash);
        QWidget *placeButton = nullptr;
        EXPECT_EVENTUALLY((placeButton = shown(QStringLiteral("expensePlace"))) != nullptr);
        ASSERT_NE(placeButton, nullptr);
        tap(placeButton);
        EXPECT_EVENTUALLY_EQ(dialogText(), c.text);
        QWidget *close = nullptr;
        EXPECT_EVENTUALLY((close = shown(QStringLiteral("cancelButton"))
                                       ? shown(QStringLiteral("cancelButton"))
                                       : shown(QStringLiteral("tipsButton"))) != nullptr);
        tap(close);
        EXPECT_EVENTUALLY(dialogText().isEmpty());
        EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty()) << "nothing is saved";
        delete info;
    }
}

} // namespace
