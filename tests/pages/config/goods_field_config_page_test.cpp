#include "pages/config/goods_field_config_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/base_field.h"
#include "util/language.h"
#include "util/qstring_print.h"
#include "util/translate.h"
#include "widgets/switch/f_switch.h"

namespace {

BaseFieldConfigData fieldOf(const char *key, const char *title)
{
    BaseFieldConfigData f;
    f.fieldKey = QString::fromUtf8(key);
    f.fieldTitle = QString::fromUtf8(title);
    f.fieldType = QStringLiteral("goods");
    f.firmId = 42;
    f.id = 7;
    return f;
}

QStringList keysOf(const QList<BaseFieldConfigData> &fields)
{
    QStringList keys;
    for (const auto &f : fields)
        keys << f.fieldKey;
    return keys;
}

} // namespace

// The field settings floating over a desktop window, against the stand-in.
class GoodsFieldConfigPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Language::resetForTest();
        QCoro::waitFor(Language::init());
        BaseField::goodsFieldList() = {fieldOf("主图", "图片"), fieldOf("货号", "编号"), fieldOf("品名", "商品名称"),
                                       fieldOf("条码", "条码")};
        BaseField::updateState();
    }
    void TearDown() override
    {
        BillScreenFixture::TearDown();
        BaseField::resetForTest();
        Language::resetForTest();
    }

    GoodsFieldConfigPage *open()
    {
        result = std::make_shared<std::optional<QVariant>>();
        [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<GoodsFieldConfigPage>();
        }(result);
        GoodsFieldConfigPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsFieldConfigPage *>(Routes::inst().navigatorKey()->top())));
        QApplication::processEvents();
        return page;
    }

    QWidget *row(const char *key) const
    {
        return visible<QWidget>(QStringLiteral("fieldRow_") + QString::fromUtf8(key));
    }
    void toggle(const char *key) const
    {
        QWidget *r = row(key);
        ASSERT_NE(r, nullptr) << key;
        click(r->findChild<FSwitch *>());
    }
    void moveUp(const char *key) const
    {
        QWidget *r = row(key);
        ASSERT_NE(r, nullptr) << key;
        click(r->findChild<QWidget *>(QStringLiteral("fieldUp")));
    }
    static void save(QWidget *page) { QTest::keyClick(page, Qt::Key_S, Qt::AltModifier); }

    std::shared_ptr<std::optional<QVariant>> result;
};

// A saved order and visibility become the firm's: the list, the titles in the translation table
// and the flags; the page closes with true.
TEST_F(GoodsFieldConfigPageTest, ASavedListBecomesTheFirmsAndClosesWithTrue)
{
    server.onJson("POST", "other/config/base_field", ok());
    GoodsFieldConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    moveUp("品名");
    toggle("主图");
    shot(QStringLiteral("erp-goods-field-config-page"));
    EXPECT_EQ(keysOf(BaseField::goodsFieldList()), (QStringList{"主图", "货号", "品名", "条码"}))
        << "nothing changes before the save";
    ui->answerConfirm(true);
    save(page);
    EXPECT_EVENTUALLY(result->has_value());
    EXPECT_EQ(**result, QVariant(true));
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("确认保存当前配置吗？"));

    const Json sent = server.requestsTo("other/config/base_field").first().bodyJson();
    EXPECT_EQ(sent["field_type"], "goods");
    ASSERT_EQ(sent["field_list"].size(), 4u);
    EXPECT_EQ(sent["field_list"][1], (Json{{"field_key", "品名"},
                                           {"field_title", "商品名称"},
                                           {"field_type", "goods"},
                                           {"firm_id", 42},
                                           {"id", 7},
                                           {"state", 1}}));
    EXPECT_EQ(sent["field_list"][0]["state"], 0);

    EXPECT_EQ(keysOf(BaseField::goodsFieldList()), (QStringList{"主图", "品名", "货号", "条码"}));
    EXPECT_FALSE(BaseField::codeFirst());
    EXPECT_FALSE(BaseField::showMainImage());
    ASSERT_NE(Language::dataTable(), nullptr);
    EXPECT_EQ(Language::trans(QStringLiteral("品名")), QStringLiteral("商品名称"));
}

// A refused save keeps the page open with its list; leaving it changes nothing and answers nothing.
TEST_F(GoodsFieldConfigPageTest, ARefusedSaveOrLeavingChangesNothing)
{
    server.onJson("POST", "other/config/base_field", Json{{"retCode", -1}, {"msg", "不能保存"}, {"data", nullptr}});
    GoodsFieldConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    toggle("条码");
    ui->answerConfirm(true);
    save(page);
    EXPECT_EVENTUALLY(server.requestsTo("other/config/base_field").size() == 1);
    QApplication::processEvents();
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(page->fields()[3].state, 0);
    EXPECT_EQ(BaseField::goodsFieldList()[3].state, 1);

    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(result->has_value());
    EXPECT_FALSE((*result)->isValid());
    EXPECT_EQ(BaseField::goodsFieldList()[3].state, 1);
    EXPECT_TRUE(BaseField::codeFirst());
}
