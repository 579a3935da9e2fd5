// Every dashboard block that shows data, when its answer failed: a notice over the block instead
// of figures that never came, and a tap on it loads again.
#include "pages/home/block/block_customer_birthday.h"
#include "pages/home/block/block_customer_debt.h"
#include "pages/home/block/block_customer_trend.h"
#include "pages/home/block/block_goods_exp_warn.h"
#include "pages/home/block/block_goods_rank.h"
#include "pages/home/block/block_goods_stock_warn.h"
#include "pages/home/block/block_money_account.h"
#include "pages/home/block/block_my_performance.h"
#include "pages/home/block/block_owner_sale.h"
#include "pages/home/block/block_sale.h"
#include "pages/home/block/block_sale_trend.h"
#include "pages/home/block/block_stock_ratio.h"
#include "pages/home/block/sales_block_fixture.h"

#include <functional>

namespace {

// One row of the table the suite runs over: a block, the endpoint its figures come from, and the
// data that endpoint sends in the good and in the unreadable answer.
struct FailingBlock
{
    // Also becomes the end of the generated test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char *name;
    // A factory and not a widget: the table is built before main, when no QApplication exists yet,
    // and the test needs a fresh block for each failed answer.
    std::function<HomeBlockState *()> make;
    const char *path;
    Json answered;                                     // an accepted answer's data
    Json unreadable = Json::array({Json::array({1})}); // data whose record cannot be read
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const FailingBlock &b, std::ostream *os)
{
    *os << b.name;
}

template <class Block> std::function<HomeBlockState *()> maker()
{
    return [] { return new Block; };
}

// Blocks that read a list use the default unreadable data. Sale, StockWarn and MyPerformance read
// an object, so each brings an object with a field of the wrong kind.
const FailingBlock kBlocks[] = {
    {"Sale", maker<BlockSale>(), "home/block/sale", Json{{"count", 3}, {"total", 50.0}}, Json{{"count", {{"n", 3}}}}},
    {"GoodsRank", maker<BlockGoodsRank>(), "home/block/goods_rank", Json::array()},
    {"SaleTrend", maker<BlockSaleTrend>(), "home/block/sale_trend", Json::array()},
    {"OwnerSale", maker<BlockOwnerSale>(), "report/performance/list", Json::array()},
    {"StockRatio", maker<BlockStockRatio>(), "home/block/stock_ratio", Json::array()},
    {"StockWarn", maker<BlockGoodsStockWarn>(), "home/block/goods_stock_warn",
     Json{{"upper_list", Json::array()}, {"lower_list", Json::array()}}, Json{{"upper_list", "x"}}},
    {"ExpiryWarn", maker<BlockGoodsExpWarn>(), "home/block/goods_exp_warn", Json::array()},
    {"CustomerDebt", maker<BlockCustomerDebt>(), "home/block/customer_debt", Json::array()},
    {"CustomerTrend", maker<BlockCustomerTrend>(), "home/block/cust_trend", Json::array()},
    {"CustomerBirthday", maker<BlockCustomerBirthday>(), "home/block/customer_birthday", Json::array()},
    {"MoneyAccount", maker<BlockMoneyAccount>(), "home/block/money_account", Json::array()},
    {"MyPerformance", maker<BlockMyPerformance>(), "home/block/my_performance", Json{{"sum_total", 12.0}},
     Json{{"sum_total", Json::array()}}},
};

class BlockFailureTest : public SalesBlockFixture, public ::testing::WithParamInterface<FailingBlock>
{
protected:
    void SetUp() override
    {
        SalesBlockFixture::SetUp();
        // What a block asks beside its own answer (levels, other tabs) is answered empty.
        server.setFallback(
            [](const StandinServer::Request &) { return StandinServer::Reply::json(Json{{"retCode", 0}, {"data", Json::array()}}); });
    }
};

TEST_P(BlockFailureTest, AFailedAnswerCoversTheBlockAndATapLoadsAgain)
{
    const FailingBlock &b = GetParam();
    const QString path = QString::fromLatin1(b.path);
    // Refused, and then unreadable: neither may show figures as if they were real.
    for (const Json &failed : {Json{{"retCode", -1}, {"msg", "服务繁忙"}}, Json{{"retCode", 0}, {"data", b.unreadable}}}) {
        SCOPED_TRACE(failed.dump());
        server.onJson("GET", path, failed);
        auto block = std::unique_ptr<HomeBlockState>(b.make());
        // The page takes the block over here, and the block is then looked up again inside the
        // page.
        QWidget *page = phoneColumn(block.release());
        auto *state = page->findChild<HomeBlockState *>();
        page->resize(360, 600);
        page->show();
        (void)state->loadData();
        // The load above is started without waiting for it, so its failure is polled for.
        EXPECT_EVENTUALLY(state->loadFailed());
        auto *cover = state->findChild<QWidget *>(QStringLiteral("homeBlockFailed"));
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(cover->isVisible());
        EXPECT_EQ(cover->geometry(), state->rect());
        // Only the refusal carries a msg, so each block is pictured once and not twice.
        if (failed.contains("msg"))
            settledShot(page, QStringLiteral("home_block_failed_%1").arg(QString::fromLatin1(b.name)));

        // The good answer has to be in place before the tap, because the tap asks the same path
        // again.
        server.onJson("GET", path, Json{{"retCode", 0}, {"msg", "ok"}, {"data", b.answered}});
        QTest::mouseClick(cover, Qt::LeftButton);
        EXPECT_EVENTUALLY(!state->loadFailed());
        EXPECT_FALSE(cover->isVisible());
        // Takes the block with it, so the next round's lookups start from a new page.
        delete page;
    }
}

INSTANTIATE_TEST_SUITE_P(Dashboard, BlockFailureTest, ::testing::ValuesIn(kBlocks),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
