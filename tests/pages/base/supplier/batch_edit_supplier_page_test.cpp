#include "pages/base/supplier/batch_edit_supplier_page.h"

#include "pages/base/customer/partner_batch_fixture.h"

namespace {

const QString kPath = QStringLiteral("base/supplier/batch_edit");

} // namespace

// The supplier page opened by the supplier list for the ticked suppliers 21 and 22.
class BatchEditSupplierPageTest : public PartnerBatchFixture
{
protected:
    void SetUp() override
    {
        PartnerBatchFixture::SetUp();
        page = open<BatchEditSupplierPage>({.ids = {21, 22}});
        ASSERT_NE(page, nullptr);
    }

    // The base page's "保存" in the app bar.
    QWidget *saveButton() const
    {
        for (auto *b : page->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == QStringLiteral("保存"))
                return b;
        return nullptr;
    }

    BatchEditSupplierPage *page = nullptr;
};

// What the body carries follows what was filled: the ids always, then the comment, the labels and
// the status other than "不变", in that order; a save closes the page with true after the toast.
TEST_F(BatchEditSupplierPageTest, TheBodyCarriesOnlyTheFilledFieldsInOrder)
{
    server.onJson("POST", kPath, Json{{"retCode", -1}, {"msg", "供应商不存在：22"}});
    saveAndWait(saveButton(), kPath);
    EXPECT_EQ(lastBody(kPath), QStringLiteral(R"({"edit_all":false,"id_list":[21,22]})"));
    // The client tells the refusal with the server's message once the answer is in.
    EXPECT_EVENTUALLY(toastTexts() == QStringList{QStringLiteral("供应商不存在：22")});
    settle();
    EXPECT_FALSE(outcome->closed);

    server.onJson("POST", kPath, ok());
    choose(QStringLiteral("batchSplStatus"), 2);
    choose(QStringLiteral("batchSplStatus"), 1);
    retype(QStringLiteral("batchSplComment"), QStringLiteral("月结"));
    answerLabelPage(QStringLiteral("batchSplLabels"), QList<PubSelectItem>{item(8, "厂家"), item(2, "本地")});
    answerLabelPage(QStringLiteral("batchSplLabels"), std::nullopt);
    EXPECT_EQ(chipNames(), (QStringList{QStringLiteral("厂家"), QStringLiteral("本地")}));
    shot(QStringLiteral("erp-batch-edit-supplier"));
    saveAndWait(saveButton(), kPath);
    EXPECT_EQ(lastBody(kPath),
              QStringLiteral(R"({"edit_all":false,"id_list":[21,22],"comment":"月结","label_list":[8,2],"status":1})"));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    // The refusal was told by the client with the server's message.
    EXPECT_EQ(toastTexts(), (QStringList{QStringLiteral("供应商不存在：22"), QStringLiteral("供应商资料批量修改成功！")}));
}

// A user without the right to change partners is told so and nothing is sent; the page stays.
TEST_F(BatchEditSupplierPageTest, WithoutTheRightNothingIsSent)
{
    Firm::data.modifyTp = false;
    click(saveButton());
    settle();
    EXPECT_EQ(startedTo(kPath), 0);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("你没有权限修改往来单位")});
    EXPECT_FALSE(outcome->closed);
}
