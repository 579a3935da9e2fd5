// The goods sales and purchase totals of the demo service as the phone pages ask for them: pages
// of a fixed size in the order of a sort choice, the later pages carrying that order on.
#include "demo_accounts_fixture.h"

#include "model/goods_total_model.h"

namespace {

class DemoPhoneTotalsTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
        model.init30DayRange();
    }

    // Every row of the query in pages of two: the first page with the sort choice, the others
    // with the order it left in the model.
    template <class Data> QList<double> quantities(bool purchase, int sortIndex)
    {
        QList<double> out;
        GoodsListQuery first;
        first.sortIndex = sortIndex;
        for (int page = 1; page <= 50; ++page) {
            GoodsListQuery query = first;
            if (page > 1) {
                query = {};
                const QList<Json> &table = purchase ? model.purSortList : model.saleSortList;
                query.gridSortKey = QString::fromStdString(table[model.sortIndex].value("key", std::string()));
                query.gridSortAsc = model.sortAsc;
            }
            std::optional<Data> answer;
            if constexpr (std::is_same_v<Data, GoodsPurListData>)
                answer = QCoro::waitFor(model.getGoodsPurchaseList(page, 2, query));
            else
                answer = QCoro::waitFor(model.getGoodsSaleList(page, 2, query));
            EXPECT_TRUE(answer.has_value());
            if (!answer)
                break;
            EXPECT_LE(answer->ls.size(), 2);
            for (const auto &row : answer->ls)
                out << row.qty.value_or(0);
            if (answer->ls.size() < 2)
                break;
        }
        return out;
    }

    GoodsTotalModel model;
};

} // namespace

TEST_F(DemoPhoneTotalsTest, LaterPagesKeepTheChosenOrder)
{
    for (const bool purchase : {false, true}) {
        SCOPED_TRACE(purchase ? "purchase" : "sales");
        model.sortIndex = 0;
        model.sortAsc = false;
        const QList<double> qty =
            purchase ? quantities<GoodsPurListData>(true, 1) : quantities<GoodsSaleListData>(false, 1);
        ASSERT_GE(qty.size(), 3) << "the demo sells and buys several goods in the last 30 days";
        EXPECT_TRUE(std::is_sorted(qty.begin(), qty.end(), std::greater<double>()));
        EXPECT_EQ(model.sortIndex, 1);
        EXPECT_FALSE(model.sortAsc);
    }
}
