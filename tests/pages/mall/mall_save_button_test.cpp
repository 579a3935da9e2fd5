#include "pages/mall/mall_save_button.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/mall/widgets/category_view_page.h"
#include "pages/mall/widgets/coupon_view_page.h"
#include "pages/mall/widgets/limit_view_page.h"
#include "pages/mall/widgets/reach_view_page.h"
#include "pages/mall/widgets/select_category_page.h"
#include "pages/mall/widgets/special_view_page.h"
#include "support/test_paths.h"
#include "widgets/card/ex_icon.h"

#include <QLabel>

#include <functional>
#include <memory>

namespace {

// The shop's widget editors in the phone layout: each app bar carries "保存" with the tick glyph,
// and a tap on it is the editor's save.
class MallSaveButtonTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        server.onJson("POST", "mall/coupon/widget_info", Json{{"retCode", 0}, {"msg", "ok"}});
        server.onJson("GET", "base/goods_class/list", ok(Json::array()));
    }
};

TEST_F(MallSaveButtonTest, EachEditorSavesThroughTheTickButton)
{
    struct Editor
    {
        const char *name;
        std::function<QWidget *()> make;
        const char *button;
        const char *told; // the toast of a save with nothing chosen yet; none: it saves and closes
    };
    const Editor editors[] = {
        {"coupon", [] { return new CouponViewPage(MallCouponEntity{}, std::nullopt); }, "couponSave", nullptr},
        {"category", [] { return new CategoryViewPage(MallCategoryEntity{}, std::nullopt); }, "categorySave",
         "请选择一个分类"},
        {"category_picker", [] { return new SelectCateGoryPage(std::make_shared<MallCategoryEntity>()); },
         "categoryPickerSave", "必须选择一个分类"},
        {"limit", [] { return new LimitViewPage(MallLimitEntity{}, std::nullopt); }, "promoteViewSave",
         "请先选择促销方案"},
        {"reach", [] { return new ReachViewPage(MallReachEntity{}, std::nullopt); }, "promoteViewSave",
         "请先选择促销方案"},
        {"special", [] { return new SpecialViewPage(MallSpecialEntity{}, std::nullopt); }, "promoteViewSave",
         "请先选择促销方案"},
    };
    for (const Editor &e : editors) {
        SCOPED_TRACE(e.name);
        ui->toasts.clear();
        QWidget *editor = e.make();
        Routes::inst().to(editor); // not awaited
        // The editor's own: the one it leaves behind is gone only later.
        const auto saveOf = [editor, &e] { return editor->findChild<AddIconButton *>(QString::fromLatin1(e.button)); };
        EXPECT_EVENTUALLY(phoneTop() == editor && saveOf() != nullptr && saveOf()->isVisible());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        AddIconButton *save = saveOf();
        ASSERT_NE(save, nullptr);
        ASSERT_NE(save->glyph(), nullptr);
        EXPECT_EQ(save->glyph()->codePoint(), 58906);
        auto *label = qobject_cast<QLabel *>(save->textWidget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("保存"));
        root()->grab().save(artefactPath(QStringLiteral("mall_save_%1.png").arg(QString::fromLatin1(e.name))));
        click(save);
        if (e.told) {
            EXPECT_EVENTUALLY(toastTexts().contains(QString::fromUtf8(e.told)));
            EXPECT_EQ(phoneTop(), editor);
            Routes::inst().back();
        }
        EXPECT_EVENTUALLY(phoneTop() != editor);
    }
    // Only the coupon editor had what it needs to send.
    EXPECT_EQ(server.bodiesTo(QStringLiteral("POST"), QStringLiteral("mall/coupon/widget_info")).size(), 1);
}

} // namespace
