#include "pages/bill/list/bill_batch_merge_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/select_button.h"
#include "widgets/text/super_rich_text.h"

// The page as a floating dialog over a desktop window, answering through its route. Every type
// but 19 is configured, named "单据<type>".
class BillBatchMergePageTest : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        std::optional<qint64> answer;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        for (qint64 type = 1; type <= 18; ++type)
            Firm::billConfigList.insert(type, billConfig(type, QStringLiteral("草稿,下单,发货")));
    }

    BillBatchMergePage *open(QList<qint64> typeIds, int width = 520)
    {
        outcome = std::make_shared<Outcome>();
        run(std::move(typeIds), width, outcome);
        BillBatchMergePage *page = nullptr;
        EXPECT_EVENTUALLY((page = visible<BillBatchMergePage>(QStringLiteral("billBatchMergePage"))) != nullptr);
        QApplication::processEvents();
        return page;
    }

    static QCoro::Task<void> run(QList<qint64> typeIds, int width, std::shared_ptr<Outcome> out)
    {
        out->answer = co_await BillBatchMergePage::show(std::move(typeIds), width);
        out->closed = true;
    }

    // The target buttons shown, in their order: the type and whether it is drawn as chosen.
    QList<std::pair<qint64, bool>> targets() const
    {
        QList<std::pair<qint64, bool>> out;
        auto *box = visible(QStringLiteral("mergeTargets"));
        if (!box)
            return out;
        for (SelectButton *b : box->findChildren<SelectButton *>())
            out.append({b->objectName().mid(int(qstrlen("mergeTarget_"))).toLongLong(),
                        b->shownFill() == SelectButton::fillColor(true)});
        return out;
    }

    std::shared_ptr<Outcome> outcome;
};

// What the page offers for each selection, and what "确定" answers without another choice.
TEST_F(BillBatchMergePageTest, OffersTheTargetsOfTheSelectedKind)
{
    const QList<std::pair<qint64, bool>> goods{{4, false}, {5, false}, {1, false},  {2, false},
                                               {8, false}, {9, false}, {10, false}, {7, false},
                                               {11, false}, {19, false}, {3, false}, {6, false}};
    auto marked = [&goods](qint64 type) {
        QList<std::pair<qint64, bool>> out = goods;
        for (auto &t : out)
            t.second = t.first == type;
        return out;
    };
    struct Case
    {
        const char *name;
        QList<qint64> typeIds;
        QList<std::pair<qint64, bool>> targets;
        QString title;
        qint64 answer;
    };
    const Case cases[] = {
        {"one_sales_bill", {4}, marked(4), QStringLiteral("您已选择了 1 张单据，您希望生成那一种单据?"), 4},
        {"receipts_and_payments", {14, 13}, {{14, true}, {13, false}},
         QStringLiteral("您已选择了 2 张单据，您希望生成那一种单据?"), 14},
        {"expenses", {15, 16, 15}, {{16, false}, {15, true}}, QStringLiteral("您已选择了 3 张单据，您希望生成那一种单据?"), 15},
        // The cost adjustment cannot be a target, so nothing is marked, yet it is the answer.
        {"cost_adjustment_first", {12, 4}, goods, QStringLiteral("您已选择了 2 张单据，您希望生成那一种单据?"), 12},
        {"account_bills_only", {17, 18}, {}, QStringLiteral("您已选择了 2 张单据，您希望生成那一种单据?"), 17},
        {"three_of_one_type", {1, 1, 1}, marked(1), QStringLiteral("您已选择了 3 张单据，您希望生成那一种单据?"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BillBatchMergePage *page = open(c.typeIds);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->errorText().isEmpty());
        auto *title = visible<SuperRichText>(QStringLiteral("mergeTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->plainText(), c.title);
        EXPECT_EQ(targets(), c.targets);
        for (const auto &[type, chosen] : targets()) {
            // Type 19 has no configuration: its button has no label but can still be chosen.
            EXPECT_EQ(visible<SelectButton>(QStringLiteral("mergeTarget_%1").arg(type))->text(),
                      type == 19 ? QString() : QStringLiteral("单据%1").arg(type));
        }
        click(visible(QStringLiteral("mergeConfirm")));
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_EQ(outcome->answer, c.answer);
    }
}

// A tap on a target marks it alone and makes it the answer; "放弃" answers nothing.
TEST_F(BillBatchMergePageTest, ATappedTargetIsTheAnswerAndQuitGivesNone)
{
    open({4, 5});
    click(visible(QStringLiteral("mergeTarget_19")));
    EXPECT_EVENTUALLY(visible<BillBatchMergePage>(QStringLiteral("billBatchMergePage"))->chosenType() == 19);
    shot(QStringLiteral("erp-bill-batch-merge"));
    click(visible(QStringLiteral("mergeConfirm")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->answer, 19);

    open({14});
    click(visible(QStringLiteral("mergeTarget_13")));
    click(visible(QStringLiteral("mergeQuit")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->answer, std::nullopt);
}

// No selection, or bills of two kinds: only the reason and "放弃"; nothing can be chosen.
TEST_F(BillBatchMergePageTest, RefusesNoBillsAndMixedKinds)
{
    struct Case
    {
        const char *name;
        QList<qint64> typeIds;
        QString error;
    };
    const Case cases[] = {
        {"none", {}, QStringLiteral("你没有选择任何单据，无法进行合并转换")},
        {"sales_and_receipt", {4, 14}, QStringLiteral("你选择多张不同种类的单据，无法进行数据合并转换")},
        {"expense_account_and_payment", {15, 17, 13}, QStringLiteral("你选择多张不同种类的单据，无法进行数据合并转换")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.typeIds);
        auto *error = visible<QLabel>(QStringLiteral("mergeError"));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text(), c.error);
        EXPECT_EQ(visible(QStringLiteral("mergeConfirm")), nullptr);
        EXPECT_EQ(visible(QStringLiteral("mergeTitle")), nullptr);
        if (c.typeIds.size() == 2)
            shot(QStringLiteral("erp-bill-batch-merge-error"));
        click(visible(QStringLiteral("mergeQuit")));
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_EQ(outcome->answer, std::nullopt);
    }
}
