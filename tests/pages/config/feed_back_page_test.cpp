#include "pages/config/feed_back_page.h"

#include "network/deploy_config.h"
#include "pages/mall/shop_editor_fixture.h"
#include "support/recording_opener.h"
#include "util/qstring_print.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/media/select_image.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

const QString kPath = QStringLiteral("other/config/feedback");
const QString kThanks = QStringLiteral("提交成功！谢谢你的反馈！");
const QString kUploadFailed = QStringLiteral("图片上传失败，请重试");

// The feedback page over a desktop window against the stand-in, which plays the object store too;
// the store refuses uploads while refuseUploads is set.
class FeedBackPageTest : public ShopEditorFixture
{
protected:
    void SetUp() override
    {
        ShopEditorFixture::SetUp();
        server.setFallback([this](const StandinServer::Request &r) {
            if (r.method == "PUT" && r.path.startsWith(QLatin1String("cos/")))
                return StandinServer::Reply::raw({}, refuseUploads ? 403 : 200);
            return StandinServer::Reply::json(Json{{"retCode", -404}, {"msg", "none"}}, 404);
        });
        server.onJson("POST", kPath, Json{{"retCode", 0}, {"msg", "ok"}, {"data", nullptr}});
        m_deploy = DeployConfig::current();
        DeployConfig c = m_deploy;
        c.makerHotline = QStringLiteral("400 100 2000");
        DeployConfig::install(c);
        // Where the page stood when each toast was shown.
        const auto recorded = uiSeam().toast;
        uiSeam().toast = [this, recorded](const QString &message, int ms) {
            pageOnTopAtToast << (top() == m_page.data());
            if (recorded)
                recorded(message, ms);
        };
        m_page = open<FeedBackPage>({}, [](FeedBackPage *p) { return p->contentField() != nullptr; });
        ASSERT_TRUE(m_page);
        settle();
    }

    void TearDown() override
    {
        DeployConfig::install(m_deploy);
        ShopEditorFixture::TearDown();
    }

    FeedBackPage *page() const { return m_page.data(); }

    // Types the text, a line break as Shift+Enter (Enter alone ends the field's input).
    static void type(TextEditor *editor, const QString &text)
    {
        editor->field()->setFocus();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(editor->field(), Qt::Key_Return, Qt::ShiftModifier);
            typeText(editor->field(), lines[i]);
        }
        settle();
    }
    void pick(const QString &file)
    {
        chosen << file;
        click(page()->pictureSlot()->addButton());
        EXPECT_EVENTUALLY(page()->picture().isNotEmpty());
        settle();
    }
    void submit() { click(page()->submitButton()); }
    QList<Json> sends() const { return server.bodiesTo(QStringLiteral("POST"), kPath); }

    bool refuseUploads = false;
    QList<bool> pageOnTopAtToast;

private:
    QPointer<FeedBackPage> m_page;
    DeployConfig m_deploy;
};

} // namespace

// Only a content of no characters at all stops the submission; blanks are content, and every
// field is sent as typed.
TEST_F(FeedBackPageTest, OnlyAnEmptyContentStopsTheSubmission)
{
    submit();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("没有输入反馈内容")));
    settle();
    EXPECT_TRUE(sends().isEmpty());
    EXPECT_TRUE(uploadedNames().isEmpty());
    EXPECT_EQ(top(), page());

    type(page()->contentField(), QStringLiteral("   "));
    submit();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(sends().size(), 1);
    EXPECT_EQ(sends()[0], (Json{{"content", "   "}, {"image", ""}, {"link_info", ""}}));
    EXPECT_TRUE(uploadedNames().isEmpty()) << "without a picture nothing is uploaded";
}

// The picture lands in the store under the feedback folder of the firm, the record names it, and
// the page has gone when the thanks are shown.
TEST_F(FeedBackPageTest, APictureIsUploadedAndNamedAndThePageClosesBeforeTheThanks)
{
    type(page()->contentField(), QStringLiteral("扫码枪偶尔不识别\n请看截图"));
    type(page()->contactField(), QStringLiteral(" 13800000000 "));
    pick(pictureFile(QStringLiteral("shot.png")));
    EXPECT_TRUE(page()->pictureSlot()->deleteBadge() != nullptr);
    grabTo(QStringLiteral("erp-feedback-page"));
    submit();
    EXPECT_EVENTUALLY(outcome->closed && toastTexts().contains(kThanks));
    const QStringList uploaded = uploadedNames();
    ASSERT_EQ(uploaded.size(), 1);
    static const QRegularExpression name(QStringLiteral(
        "^sys/feedback/42/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.(png|jpeg)$"));
    EXPECT_TRUE(name.match(uploaded[0]).hasMatch()) << uploaded[0].toStdString();
    ASSERT_EQ(sends().size(), 1);
    EXPECT_EQ(sends()[0], (Json{{"content", "扫码枪偶尔不识别\n请看截图"},
                                {"image", uploaded[0].toStdString()},
                                {"link_info", " 13800000000 "}}));
    ASSERT_EQ(toastTexts().last(), kThanks);
    EXPECT_FALSE(pageOnTopAtToast.last()) << "the page went back before the thanks";
}

// A picture taken away with the slot's delete button is not uploaded.
TEST_F(FeedBackPageTest, ARemovedPictureUploadsNothing)
{
    type(page()->contentField(), QStringLiteral("ok"));
    pick(pictureFile(QStringLiteral("shot.png")));
    click(page()->pictureSlot()->deleteBadge());
    EXPECT_EQ(question(), QStringLiteral("确认删除图片吗？"));
    answerQuestion(true);
    EXPECT_EVENTUALLY(page()->picture().isEmpty());
    settle();
    submit();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(sends().size(), 1);
    EXPECT_EQ(sends()[0]["image"], "");
    EXPECT_TRUE(uploadedNames().isEmpty());
    EXPECT_TRUE(deletedNames().isEmpty());
}

// A picture the store refused sends nothing: the user hears of it and finds the page as it was,
// and the next tap uploads it again under a new name and sends.
TEST_F(FeedBackPageTest, AFailedUploadSendsNothingAndKeepsThePage)
{
    type(page()->contentField(), QStringLiteral("with a picture"));
    pick(pictureFile(QStringLiteral("shot.png")));
    const ImgData picked = page()->picture();
    refuseUploads = true;
    submit();
    EXPECT_EVENTUALLY(toastTexts().contains(kUploadFailed));
    settle();
    EXPECT_EQ(uploadedNames().size(), 1);
    EXPECT_TRUE(sends().isEmpty());
    EXPECT_FALSE(toastTexts().contains(kThanks));
    EXPECT_EQ(top(), page());
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(page()->contentField()->text(), QStringLiteral("with a picture"));
    EXPECT_EQ(page()->picture(), picked);
    EXPECT_NE(page()->pictureSlot()->picture(), nullptr);

    refuseUploads = false;
    submit();
    EXPECT_EVENTUALLY(outcome->closed);
    const QStringList uploaded = uploadedNames();
    ASSERT_EQ(uploaded.size(), 2);
    EXPECT_NE(uploaded[0], uploaded[1]);
    ASSERT_EQ(sends().size(), 1);
    EXPECT_EQ(sends()[0]["image"], uploaded[1].toStdString());
}

// A refused request leaves the page open with what was typed; the client has shown the refusal.
TEST_F(FeedBackPageTest, ARefusedRequestKeepsThePage)
{
    server.onJson("POST", kPath, Json{{"retCode", -1}, {"msg", "服务繁忙"}, {"data", nullptr}});
    type(page()->contentField(), QStringLiteral("again"));
    type(page()->contactField(), QStringLiteral("wx"));
    submit();
    EXPECT_EVENTUALLY(sends().size() == 1 && page()->submitting() == 0);
    settle();
    EXPECT_EQ(top(), page());
    EXPECT_FALSE(toastTexts().contains(kThanks));
    EXPECT_EQ(page()->contentField()->text(), QStringLiteral("again"));
    EXPECT_EQ(page()->contactField()->text(), QStringLiteral("wx"));
}

// The grey line shows the maker's number and dials it.
TEST_F(FeedBackPageTest, TheLineUnderTheCardDialsTheMakersNumber)
{
    RecordingOpener opener;
    auto *label = page()->dialLine()->findChild<QLabel *>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("你还可以打电话和我们直接联系：400 100 2000"));
    click(page()->dialLine());
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("tel:4001002000")));
}
