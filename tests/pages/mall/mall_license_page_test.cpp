#include "pages/mall/mall_license_page.h"

#include "network/deploy_config.h"
#include "shop_editor_fixture.h"
#include "support/recording_opener.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/field_card.h"
#include "widgets/check/check_box_list.h"
#include "widgets/editor/item_editor.h"
#include "widgets/media/load_image.h"
#include "widgets/media/select_image.h"

#include <QLabel>
#include <QScrollBar>

namespace {

const QString kPath = QStringLiteral("sys/firm/license");
const QString kOldLicence = QStringLiteral("license/42/old-licence.jpg");
const QString kOldFront = QStringLiteral("license/42/old-front.png");
const QString kOldBack = QStringLiteral("license/42/old-back.png");

using Page = MallLicensePage;

class MallLicensePageTest : public ShopEditorFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below already use its server and signing
        // key.
        ShopEditorFixture::SetUp();
        // The merchant pictures are served by the picture host as well; the store refuses
        // uploads while refuseUploads is set.
        serveObjectStore(server, m_signKey, {QStringLiteral("cos/"), QStringLiteral("license/")});
        // The lambda reads refuseUploads on each request, so a test can flip the flag between two
        // presses without registering anything again. Requests other than a PUT below cos/ that
        // end up here get a 404 with a JSON body.
        server.setFallback([this](const StandinServer::Request &r) {
            if (r.method == "PUT" && r.path.startsWith(QLatin1String("cos/")))
                return StandinServer::Reply::raw({}, refuseUploads ? 403 : 200);
            return StandinServer::Reply::json(Json{{"retCode", -404}, {"msg", "none"}}, 404);
        });
        // install() is static, so its values outlive a single test. The current ones are kept here
        // before the change and put back in TearDown.
        m_deploy = DeployConfig::current();
        DeployConfig c = m_deploy;
        // The blanks are deliberate input: the help text has to dial tel:4001002000, without them.
        c.makerHotline = QStringLiteral("400 100 2000");
        c.merchantPlatformUrl = QStringLiteral("https://pay.example.com/merchant/");
        DeployConfig::install(c);
        for (const QString &name : {kOldLicence, kOldFront, kOldBack})
            storedPicture(name);
        // Sends are accepted unless a test calls answerSend again with something else.
        answerSend(Json{{"retCode", 0}, {"msg", "ok"}, {"data", nullptr}});
    }

    void TearDown() override
    {
        // Restored before the base fixture is taken down, in reverse order of SetUp.
        DeployConfig::install(m_deploy);
        ShopEditorFixture::TearDown();
    }

    // Tests call this between presses to turn a refusal into an acceptance; the new answer has to
    // be in place before the press that sends.
    void answerSend(Json answer) { server.onJson("POST", kPath, std::move(answer)); }
    // Wraps the record in the success envelope. Call it before openPage(false), because the page
    // asks for the record while opening.
    void serveRecord(Json data) { server.onJson("GET", kPath, Json{{"retCode", 0}, {"msg", "ok"}, {"data", data}}); }
    // A complete record for firm 42. State 0 gives an editable form whose bottom button reads as
    // under review, state 1 a read-only one. The further permit is empty, and the branch name is
    // present although the form has no row for it, so a test can see that it survives a send.
    static Json storedRecord(int state)
    {
        return Json{{"bank_code", "6222 0001"},
                    {"bank_name", "杭州银行西湖支行"},
                    {"branch_name", "西湖支行"},
                    {"card_image1", kOldFront.toStdString()},
                    {"card_image2", kOldBack.toStdString()},
                    {"firm_id", 42},
                    {"license_image", kOldLicence.toStdString()},
                    {"link_email", "w@example.com"},
                    {"link_name", "王五"},
                    {"link_tel", "13800000000"},
                    {"other_image", ""},
                    {"service_number", "0571-1"},
                    {"simple_name", "澄汇"},
                    {"state", state},
                    {"type", 0}};
    }

    // Returns once loaded() holds and pending work has settled, so callers may read fields and
    // pictures at once.
    Page *openPage(bool newSubmission)
    {
        Page *page = open<Page>({.newSubmission = newSubmission}, [](Page *p) { return p->loaded(); });
        settle();
        return page;
    }
    // The page as the phone shows it, for a look.
    void phoneShot(const QString &name)
    {
        root()->resize(390, 1400);
        grabTo(name);
    }

    // Replaces the text through key events: select all, delete, then type. A second call on the
    // same field therefore starts from empty, as when the bank number is first given as three
    // blanks and then as a real value.
    void type(Page *page, Page::Text t, const QString &text)
    {
        QWidget *field = page->field(t)->editor()->field();
        click(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
        settle();
    }
    // Works on a slot that shows its add button, so the replacement test empties the loaded
    // licence with remove() first.
    void pick(Page *page, Page::Picture p, const QString &file)
    {
        // Queued before the click, since the click is what asks for a file.
        chosen << file;
        click(page->pictureSlot(p)->addButton());
        // A slot loaded from the record is not empty either; checking the source as well makes
        // sure the local file has arrived.
        EXPECT_EVENTUALLY(page->picture(p).source == ImgSource::file && page->picture(p).isNotEmpty());
        settle();
    }
    // Needs a visible delete badge and answers the question that follows with yes. The slot then
    // counts as empty, yet the page still remembers the stored name, which it needs later to
    // delete the replaced picture.
    void remove(Page *page, Page::Picture p)
    {
        click(page->pictureSlot(p)->deleteBadge());
        answerQuestion(true);
        EXPECT_EVENTUALLY(page->picture(p).isEmpty());
        settle();
    }
    // The bottom button (sends without the update question).
    void pressBottom() { click(visible(QStringLiteral("licenseBottom"))); }
    // Bodies in order of arrival, collected at the time of the call; call it again after a wait
    // rather than keeping an old list.
    QList<Json> sends() const { return server.bodiesTo(QStringLiteral("POST"), kPath); }
    // Gives an empty string when the row has no label, so a comparison fails instead of
    // dereferencing null.
    static QString rowTitleOf(ItemEditor *editor)
    {
        QLabel *title = editor->titleBox()->findChild<QLabel *>();
        return title ? title->text() : QString();
    }

    // A click where the user would click: the window finds the widget under the pointer.
    static void clickAt(QWidget *w)
    {
        // A null widget ends this helper only; the calling test goes on with the failure recorded.
        // The click goes to the native window rather than straight to the widget, so a widget that
        // is covered or lets the mouse through does not receive it. The read-only test depends on
        // that difference.
        ASSERT_NE(w, nullptr);
        QWidget *window = w->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window, w->rect().center()));
    }

    // The test framework builds a new fixture for each test, so every test starts with a store
    // that accepts.
    bool refuseUploads = false;
    DeployConfig m_deploy;
};

TEST_F(MallLicensePageTest, FirstSubmissionChecksInOrderUploadsAndSendsTheKeysTrimmed)
{
    RecordingOpener opener;
    auto *page = openPage(true);
    EXPECT_TRUE(sent("GET", "sys/firm/license").isEmpty()) << "an empty form loads nothing";
    EXPECT_EQ(visible<ExButton>(QStringLiteral("licenseBottom"))->text(), QStringLiteral("提交开通在线支付"));
    ASSERT_NE(visible(QStringLiteral("licenseAction")), nullptr);
    phoneShot(QStringLiteral("license_page_new"));

    // Each step supplies what the check before it asked for; blanks count as empty.
    struct Step
    {
        // Run inside the loop, not when the table is built, so each picture or text is supplied
        // just before its own press.
        std::function<void()> supply;
        const char *toast;
    };
    // Row by row, the toast names the next thing missing. With the three pictures in place the
    // bank number is asked for; three blanks bring the same toast again; " 6222 0001 " moves on to
    // the bank name. Some values carry outer blanks on purpose, to be seen trimmed in the sent
    // body.
    const Step steps[] = {
        {[] {}, "请上传营业执照图片"},
        {[&] { pick(page, Page::LicensePicture, pictureFile(QStringLiteral("licence.png"))); },
         "请上传身份证头像面图片"},
        {[&] { pick(page, Page::CardFront, pictureFile(QStringLiteral("front.png"))); }, "请上传身份证国徽面图片"},
        {[&] { pick(page, Page::CardBack, pictureFile(QStringLiteral("back.png"))); }, "银行卡号必须填写"},
        {[&] { type(page, Page::BankCode, QStringLiteral("   ")); }, "银行卡号必须填写"},
        {[&] { type(page, Page::BankCode, QStringLiteral(" 6222 0001 ")); }, "基本开户行必须填写"},
        {[&] { type(page, Page::BankName, QStringLiteral("bank ")); }, "客服电话必须填写"},
        {[&] { type(page, Page::ServiceNumber, QStringLiteral(" 0571-1")); }, "商户简称必须填写"},
        {[&] { type(page, Page::SimpleName, QStringLiteral("shop")); }, "联系人姓名必须填写"},
        {[&] { type(page, Page::LinkName, QStringLiteral("Wang")); }, "联系人手机号必须填写"},
        {[&] { type(page, Page::LinkTel, QStringLiteral("13800000000")); }, "联系人邮箱必须填写"},
    };
    for (const Step &step : steps) {
        step.supply();
        // Without clearing, the blank bank number would pass on the toast left by the step before
        // it, which has the same text.
        ui->toasts.clear();
        pressBottom();
        EXPECT_EVENTUALLY(toastTexts().contains(QString::fromUtf8(step.toast))) << step.toast;
    }
    // The question belongs after the checks: eleven presses on an incomplete form must not have
    // raised it.
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_TRUE(uploadedNames().isEmpty()) << "nothing is uploaded before every check passed";
    // The last missing value. No press follows yet, because the next one would reach the question.
    type(page, Page::LinkEmail, QStringLiteral(" w@example.com "));

    // "其他" relabels the account row and keeps what was typed into it.
    EXPECT_EQ(rowTitleOf(page->field(Page::BankCode)), QStringLiteral("公司对公账号"));
    click(page->kindList()->label(1));
    EXPECT_EVENTUALLY(page->kind() == 1);
    settle();
    EXPECT_EQ(rowTitleOf(page->field(Page::BankCode)), QStringLiteral("法人银行卡号"));
    // Switching the kind leaves even the outer blanks in the editor; trimming shows up later, in
    // the body, as "6222 0001".
    EXPECT_EQ(page->field(Page::BankCode)->editor()->text(), QStringLiteral(" 6222 0001 "));

    // The help text dials the service's hotline.
    click(visible(QStringLiteral("licenseHelp")));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("tel:4001002000")));

    // A no to the question sends nothing.
    ui->answerConfirm(false);
    pressBottom();
    EXPECT_EVENTUALLY(ui->confirms.size() == 1);
    // Gives a wrongly started upload time to show before the check that there is none.
    settle();
    EXPECT_EQ(ui->confirms[0], QStringLiteral("请确认你的资料准确无误，进行提交吗？"));
    EXPECT_TRUE(uploadedNames().isEmpty());

    ui->answerConfirm(true);
    QTest::keyClick(top(), Qt::Key_S, Qt::AltModifier); // the header action, without a question on a first submission
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    // One question from the refused press and one from Alt+S. An update question on the header
    // action would have made it three.
    EXPECT_EQ(ui->confirms.size(), 2);
    ASSERT_EQ(sends().size(), 1);
    const Json body = sends()[0];
    const QStringList uploaded = uploadedNames();
    // Fatal on purpose, as the expected body below indexes three names. They come in upload order:
    // licence, card front, card back.
    ASSERT_EQ(uploaded.size(), 3) << "no further permit, no upload for it";
    for (const QString &name : uploaded) {
        // The name is the firm's folder, a random version 4 UUID in lower case and the extension
        // of the picked file: the group starting with 4 is the version, the one starting with 8,
        // 9, a or b the variant.
        static const QRegularExpression re(
            QStringLiteral("^license/42/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.png$"));
        EXPECT_TRUE(re.match(name).hasMatch()) << name.toStdString();
    }
    const Json expected{{"type", 1},
                        {"license_image", uploaded[0].toStdString()},
                        {"other_image", ""},
                        {"card_image1", uploaded[1].toStdString()},
                        {"card_image2", uploaded[2].toStdString()},
                        {"bank_code", "6222 0001"},
                        {"bank_name", "bank"},
                        {"branch_name", ""},
                        {"link_name", "Wang"},
                        {"link_tel", "13800000000"},
                        {"link_email", "w@example.com"},
                        {"service_number", "0571-1"},
                        {"simple_name", "shop"}};
    // Comparing the whole text also catches a missing or additional key and a wrong type, such as
    // "1" in place of 1.
    EXPECT_EQ(body.dump(), expected.dump());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("资料提交成功！")));
}

// Two sends of an untouched form: the first by the header action and refused, the second by the
// bottom button and accepted. Both must reuse the stored picture names without uploading or
// deleting.
TEST_F(MallLicensePageTest, UpdateKeepsUnchangedPicturesAndARefusalLeavesTheFormAsItIs)
{
    serveRecord(storedRecord(0));
    auto *page = openPage(false);
    EXPECT_EQ(page->field(Page::BankName)->editor()->text(), QStringLiteral("杭州银行西湖支行"));
    EXPECT_EQ(page->field(Page::LinkEmail)->editor()->text(), QStringLiteral("w@example.com"));
    EXPECT_EQ(page->field(Page::BranchName), nullptr) << "the branch has no row";
    EXPECT_EQ(page->picture(Page::LicensePicture).fileKey, kOldLicence);
    EXPECT_TRUE(page->picture(Page::OtherPicture).isEmpty());
    EXPECT_EQ(visible<ExButton>(QStringLiteral("licenseBottom"))->text(), QStringLiteral("审核中..."));

    // The header action asks first; the server refuses: the form stays and nothing is deleted.
    answerSend(Json{{"retCode", -1}, {"msg", "资料有误"}});
    // Two answers, because the header action on an existing record asks twice: first about the
    // update, then about the submission.
    ui->answerConfirm(true);
    ui->answerConfirm(true);
    click(visible(QStringLiteral("licenseAction")));
    EXPECT_EVENTUALLY(sends().size() == 1);
    // The request is counted when it arrives; settling lets the refusal reach the page before the
    // form is checked to be still open.
    settle();
    EXPECT_EQ(ui->confirms, QStringList({QStringLiteral("更新资料需要及时通知客服进行处理，确认继续吗？"),
                                         QStringLiteral("请确认你的资料准确无误，进行提交吗？")}));
    EXPECT_FALSE(outcome->closed);
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("资料有误")));
    const Json body = sends()[0];
    EXPECT_EQ(body["license_image"], kOldLicence.toStdString());
    EXPECT_EQ(body["card_image1"], kOldFront.toStdString());
    EXPECT_EQ(body["card_image2"], kOldBack.toStdString());
    EXPECT_EQ(body["other_image"], "");
    EXPECT_EQ(body["branch_name"], "西湖支行") << "kept from the loaded record";
    EXPECT_EQ(body["type"], 0);
    EXPECT_TRUE(uploadedNames().isEmpty());

    // The bottom button sends again without the update question; unchanged pictures delete nothing.
    answerSend(Json{{"retCode", 0}, {"msg", "ok"}, {"data", nullptr}});
    ui->answerConfirm(true);
    pressBottom();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    // Two questions from the header action plus one from the bottom button.
    EXPECT_EQ(ui->confirms.size(), 3);
    EXPECT_EQ(sends().size(), 2);
    EXPECT_TRUE(uploadedNames().isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());
}

// Presses send three times over one replaced and one added picture: the store refuses, then the
// record is refused, then both succeed. An old picture may go only once a record that no longer
// names it has been accepted.
TEST_F(MallLicensePageTest, AReplacedPictureIsSentOnlyOnceStoredAndTheOldOneGoesAfterTheSend)
{
    serveRecord(storedRecord(0));
    auto *page = openPage(false);
    // remove() clicks the badge without checking it, so it has to exist first.
    EXPECT_EVENTUALLY(page->pictureSlot(Page::LicensePicture)->deleteBadge() != nullptr);
    remove(page, Page::LicensePicture);
    pick(page, Page::LicensePicture, pictureFile(QStringLiteral("new-licence.png"), Qt::blue));
    pick(page, Page::OtherPicture, pictureFile(QStringLiteral("permit.png"), Qt::green));

    // The store refuses: the licence's toast, nothing sent, nothing deleted.
    refuseUploads = true;
    // One answer is enough for the bottom button. The question comes before the uploads, so it is
    // asked again on every press below.
    ui->answerConfirm(true);
    pressBottom();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("营业执照图片上传失败！")));
    settle();
    EXPECT_TRUE(sends().isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/cos/delete")).isEmpty());
    EXPECT_EQ(page->picture(Page::LicensePicture).fileKey, kOldLicence) << "the form keeps the old name to replace";

    // Stored, but the record is refused: the fresh pictures are taken away again, the old one stays.
    refuseUploads = false;
    answerSend(Json{{"retCode", -1}, {"msg", "资料有误"}});
    ui->answerConfirm(true);
    pressBottom();
    // Waiting for sending() to end as well matters because the deletions are checked right after,
    // without a wait of their own.
    EXPECT_EVENTUALLY(sends().size() == 1 && !page->sending());
    ASSERT_EQ(sends().size(), 1);
    const QStringList refused{QString::fromStdString(sends()[0]["license_image"].get<std::string>()),
                              QString::fromStdString(sends()[0]["other_image"].get<std::string>())};
    // Compares the last two names, since the list may still hold names from the round the store
    // refused. The order is licence, then permit.
    EXPECT_EQ(uploadedNames().mid(uploadedNames().size() - 2), refused);
    EXPECT_EQ(deletedNames(), refused);
    EXPECT_FALSE(outcome->closed);

    answerSend(Json{{"retCode", 0}, {"msg", "ok"}, {"data", nullptr}});
    ui->answerConfirm(true);
    pressBottom();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    ASSERT_EQ(sends().size(), 2);
    const Json body = sends()[1];
    const QString licence = QString::fromStdString(body["license_image"].get<std::string>());
    const QString permit = QString::fromStdString(body["other_image"].get<std::string>());
    EXPECT_TRUE(licence.startsWith(QLatin1String("license/42/")) && licence != kOldLicence) << licence.toStdString();
    EXPECT_TRUE(permit.startsWith(QLatin1String("license/42/"))) << permit.toStdString();
    EXPECT_EQ(body["card_image1"], kOldFront.toStdString());
    const QStringList uploaded = uploadedNames();
    ASSERT_GE(uploaded.size(), 2);
    EXPECT_EQ(uploaded.mid(uploaded.size() - 2), QStringList({licence, permit}));
    // The refused pair went in one request and the old licence goes in a second, so two requests
    // carry three names. The wait is needed because the page may close before the last deletion
    // arrives.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("other/cos/delete")).size() == 2);
    // The card pictures are not in the list, as they were unchanged, and the permit had no earlier
    // picture to remove.
    EXPECT_EQ(deletedNames(), refused + QStringList{kOldLicence});
}

// State 1 makes the page read-only: no header action, no help text, and a bottom button that opens
// the configured platform address instead of sending.
TEST_F(MallLicensePageTest, ApprovedDataIsShownOnlyAndOpensTheMerchantPlatform)
{
    RecordingOpener opener;
    serveRecord(storedRecord(1));
    auto *page = openPage(false);
    ASSERT_TRUE(page->readOnly());
    EXPECT_EQ(visible(QStringLiteral("licenseAction")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("licenseHelp")), nullptr);
    ASSERT_NE(visible(QStringLiteral("licenseApproved")), nullptr);
    EXPECT_EQ(page->cards().size(), 4);
    // The picture arrives after the record, so the screenshot waits for a real image.
    EXPECT_EVENTUALLY(page->pictureSlot(Page::LicensePicture)->picture() &&
                      !page->pictureSlot(Page::LicensePicture)->picture()->image().isNull());
    phoneShot(QStringLiteral("license_page_approved"));

    // Taps reach neither the choice nor the fields nor the pictures; Alt+S sends nothing.
    const qsizetype routes = DialogRoute::openRoutes().size();
    clickAt(page->kindList()->label(1));
    QWidget *field = page->field(Page::LinkName)->editor()->field();
    clickAt(field);
    clickAt(page->pictureSlot(Page::LicensePicture)->findChild<QWidget *>(QStringLiteral("selectImagePicture")));
    settle();
    EXPECT_EQ(page->kind(), 0);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(DialogRoute::openRoutes().size(), routes) << "no full-screen view either";
    EXPECT_EQ(page->pictureSlot(Page::LicensePicture)->deleteBadge(), nullptr);
    QTest::keyClick(top(), Qt::Key_S, Qt::AltModifier);
    settle();
    // Alt+S on an editable form would ask first, so an empty list shows that the key is stopped
    // before the question.
    EXPECT_TRUE(ui->confirms.isEmpty());

    auto *bottom = visible<ExButton>(QStringLiteral("licenseBottom"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->text(), QStringLiteral("登录微信支付商户平台"));
    // Makes sure the address found after the click comes from the bottom button and not from one
    // of the taps above.
    ASSERT_TRUE(opener.opened.isEmpty());
    click(bottom);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("https://pay.example.com/merchant/")));
    EXPECT_TRUE(sends().isEmpty());
    EXPECT_FALSE(outcome->closed);
}

} // namespace

namespace {

// The form in the phone layout, for a look at both states.
class MallLicensePhoneTest : public PhoneScreenFixture
{
protected:
    // Scrolls to the end first, so the shot shows the part below the first screen.
    void shotBottom(MallLicensePage *page, const QString &name)
    {
        QScrollBar *bar = page->scrollController->verticalScrollBar();
        bar->setValue(bar->maximum());
        saveShot(*root(), name);
    }
    MallLicensePage *openPhone(bool newSubmission)
    {
        auto *page = new MallLicensePage({.newSubmission = newSubmission});
        Routes::inst().to(page); // not awaited
        // Comparing with the top page matters on the second call, when an earlier page has already
        // been opened.
        EXPECT_EVENTUALLY(phoneTop() == page && page->isVisible() && page->loaded());
        // A few extra rounds of the event loop let queued layout and paint work finish before a
        // screenshot.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }
};

// Opens the new form first and the approved record second, taking one shot of the top and one of
// the end for each.
TEST_F(MallLicensePhoneTest, FillsThePhoneWidthInBothStates)
{
    // This fixture does not share the SetUp above, so the store and the pictures are set up here.
    serveObjectStore(server, m_signKey, {QStringLiteral("cos/"), QStringLiteral("license/")});
    servePicturesFromStandin();
    // Changing the area points the client at the area's server; the stand-in stays it.
    http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
    // One plain picture serves all three filled slots of the record below.
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    server.onPicture(kOldLicence, picture);
    auto *page = openPhone(true);
    EXPECT_EQ(page->width(), 390);
    saveShot(*root(), QStringLiteral("license_phone_new"));
    shotBottom(page, QStringLiteral("license_phone_new_end"));

    // Written out here because storedRecord() belongs to the other fixture. It leaves out
    // branch_name, so the page also has to load a record without that key.
    Json record{{"bank_code", "6222 0001"},
                {"bank_name", "杭州银行"},
                {"card_image1", kOldLicence.toStdString()},
                {"card_image2", kOldLicence.toStdString()},
                {"license_image", kOldLicence.toStdString()},
                {"link_email", "w@example.com"},
                {"link_name", "王五"},
                {"link_tel", "13800000000"},
                {"other_image", ""},
                {"service_number", "0571-1"},
                {"simple_name", "澄汇"},
                {"state", 1},
                {"type", 1}};
    // Registered after the new form was opened, which loads no record, and before the second page,
    // which does.
    server.onJson("GET", kPath, Json{{"retCode", 0}, {"msg", "ok"}, {"data", record}});
    page = openPhone(false);
    EXPECT_TRUE(page->readOnly());
    // Waits for the licence picture, so the shot does not show its slot still loading.
    EXPECT_EVENTUALLY(page->pictureSlot(MallLicensePage::LicensePicture)->picture() &&
                      !page->pictureSlot(MallLicensePage::LicensePicture)->picture()->image().isNull());
    saveShot(*root(), QStringLiteral("license_phone_approved"));
    shotBottom(page, QStringLiteral("license_phone_approved_end"));
}

} // namespace
