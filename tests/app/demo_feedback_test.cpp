/*
 * Drives the feedback page with window clicks and typed text, then compares what was entered with
 * what the demo database holds. The fixture logs the admin in before each test and puts the file
 * dialog seam back after it. One test goes through the page, its upload and its submit button; the
 * other posts straight to the API, so it shows the service's own answer without a page in between.
 */
#include "app/demo_fixture.h"

#include "network/api_request.h"
#include "pages/config/feed_back_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/media/select_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

// The demo firm's admin sends feedback from the left menu's entry, with a picture picked from
// the disk; the demo service keeps the comments and its store the picture.
class DemoFeedbackTest : public DemoFixture
{
protected:
    // Compared with the "group" property of the left menu's buttons, so it has to be the number
    // the menu gives that group.
    static constexpr int kSystemGroup = 8;

    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }
    void TearDown() override
    {
        // The picture test leaves a lambda in the seam that answers with its own file. The seam is
        // not a member of the fixture, so it is emptied here before another test can meet that
        // answer.
        fileDialogSeam() = FileDialogSeam{};
        DemoFixture::TearDown();
    }

    QList<Json> kept() { return db().records(QStringLiteral("feedback")); }
};

} // namespace

TEST_F(DemoFeedbackTest, TheCommentsAndThePictureAreKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This has to come before the add button is clicked: it writes the file and also makes the
    // file dialog answer with it.
    const QImage picture =
        offerPicture(dir.filePath(QStringLiteral("shot.png")), QSize(160, 90), QColor(0x33, 0x99, 0x66));
    ASSERT_FALSE(picture.isNull());

    ASSERT_NO_FATAL_FAILURE(pressMenuEntry(kSystemGroup, QStringLiteral("feedBack")));
    FeedBackPage *page = nullptr;
    EXPECT_EVENTUALLY((page = screen<FeedBackPage>()) != nullptr && page->contentField() != nullptr);
    ASSERT_NE(page, nullptr);
    activate(page);
    retype(page->contentField(), QStringLiteral("盘点时希望能按货架排序"), Ascii::AsText);
    retype(page->contactField(), QStringLiteral("13800000001"), Ascii::AsKeys);
    clickThroughWindow(page->pictureSlot()->addButton());
    EXPECT_EVENTUALLY(page->picture().isNotEmpty() && page->pictureSlot()->deleteBadge() != nullptr);
    shot(page->window(), QStringLiteral("demo_feedback_page"));

    // The click goes to the middle of the button in window coordinates, so the button has to be
    // scrolled into the viewport and the scroll carried out first.
    page->scrollController->scrollArea()->ensureWidgetVisible(page->submitButton());
    QApplication::processEvents();
    clickThroughWindow(page->submitButton());
    EXPECT_EVENTUALLY(kept().size() == 1 && screen<FeedBackPage>() == nullptr);
    // Stops the test when nothing was kept, as the next line reads the first record.
    ASSERT_EQ(kept().size(), 1);
    const Json record = kept()[0];
    EXPECT_EQ(record["content"], "盘点时希望能按货架排序");
    EXPECT_EQ(record["link_info"], "13800000001");
    const QString name = QString::fromStdString(record.value("image", std::string()));
    EXPECT_TRUE(name.startsWith(QStringLiteral("sys/feedback/1/"))) << name.toStdString();
    // The page waited for the upload before it sent the name.
    EXPECT_TRUE(QImage::fromData(storedObject(name)).size() == picture.size());
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// The service keeps nothing without a content.
TEST_F(DemoFeedbackTest, FeedbackWithoutAContentIsRefused)
{
    // The body has no content key at all, and the contact is filled in so that it cannot be the
    // reason for the refusal.
    const auto answer = QCoro::waitFor(apiRequest<Json>(Method::POST, QStringLiteral("other/config/feedback"),
                                                        Json::object(), Json{{"image", ""}, {"link_info", "x"}}));
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(kept().isEmpty());
}
