// The combo paths of the demo service, through the real client's goods models and HTTP stack.
#include "demo_accounts_fixture.h"

#include "entity/base/goods_combo_entity.h"
#include "model/goods_info_model.h"
#include "model/goods_list_model.h"
#include "network/api_request.h"

namespace {

class DemoGoodsComboTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }

    static std::optional<GoodsComboData> save(Json body)
    {
        const auto answer = QCoro::waitFor(apiRequest<GoodsComboEntity>(
            Method::POST, QStringLiteral("base/goods/combo/info"), Json::object(), std::move(body)));
        const QList<GoodsComboData> records = dataList(answer);
        if (!answer.ok || records.isEmpty())
            return std::nullopt;
        return records.first();
    }

    static std::optional<GoodsComboData> listed(qint64 id)
    {
        for (const GoodsComboData &c : QCoro::waitFor(GoodsListModel::loadComboGoodsList(1, 50)))
            if (c.id.get() == id)
                return c;
        return std::nullopt;
    }
};

} // namespace

// The lines of a stored combo, written back as the editor writes them, save unchanged; a save
// with other lines replaces them and the list row follows.
TEST_F(DemoGoodsComboTest, SavingAComboReplacesItsLines)
{
    const QList<ComboGoodsDetailData> parts = QCoro::waitFor(GoodsInfoModel::loadComboDetail(60));
    ASSERT_EQ(parts.size(), 2);
    Json detail = Json::array();
    for (const ComboGoodsDetailData &p : parts)
        detail.push_back(p.toJson());
    const std::optional<GoodsComboData> same =
        save(Json{{"id", 60}, {"name", "衬衫套装"}, {"code", "G060"}, {"comment", ""}, {"status", 1}, {"photo", ""},
                  {"detail", detail}});
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(QCoro::waitFor(GoodsInfoModel::loadComboDetail(60)), parts);

    Json one = parts.first().toJson();
    one["qty"] = 4;
    const std::optional<GoodsComboData> changed =
        save(Json{{"id", 60}, {"name", "单件衬衫"}, {"code", "G060"}, {"comment", "改"}, {"status", 0},
                  {"photo", "goods/1/kit.png"}, {"detail", Json::array({one})}});
    ASSERT_TRUE(changed.has_value());
    const QList<ComboGoodsDetailData> now = QCoro::waitFor(GoodsInfoModel::loadComboDetail(60));
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now.first().qty, 4);
    const std::optional<GoodsComboData> row = listed(60);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, u"单件衬衫");
    EXPECT_EQ(row->status, 0);
    EXPECT_EQ(row->photo, u"goods/1/kit.png");
    EXPECT_EQ(row->comboCount, 1);
    EXPECT_EQ(row->qty, 4);
}

// The list pages by "page" and "page_size"; deleting takes a combo and its lines, and refuses
// an ordinary goods.
TEST_F(DemoGoodsComboTest, ListPagesAndDeleteTakesOnlyCombos)
{
    const QList<GoodsComboData> second = QCoro::waitFor(GoodsListModel::loadComboGoodsList(2, 1));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.first().id.get(), 60);

    struct Case
    {
        qint64 id;
        bool deleted;
    };
    for (const Case &c : {Case{1, false}, Case{59, true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(QCoro::waitFor(GoodsListModel::deleteComboGoods(c.id)), c.deleted);
    }
    EXPECT_FALSE(listed(59).has_value());
    EXPECT_TRUE(listed(60).has_value());
    EXPECT_TRUE(QCoro::waitFor(GoodsInfoModel::loadComboDetail(59)).isEmpty());
    EXPECT_TRUE(m_db->record(QStringLiteral("goods"), 1).has_value());
}
