/*
 * Fills in and submits the merchant form, then opens it again for an update. The form is opened by
 * a coroutine that stays suspended until the route returns, while the test goes on driving the
 * page; the route's result arrives through a shared slot. After the submission the test checks
 * that result, the stored record and the uploaded pictures, and finally that the second opening
 * shows the stored data.
 */
#include "app/demo_fixture.h"

#include "pages/mall/mall_license_page.h"
#include "support/eventually.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/item_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/media/select_image.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

// The demo firm's admin hands in the merchant data: the pictures land in the demo's store, the
// record is kept under review and the form shows it again when opened for an update.
class DemoMallLicenseFormTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    MallLicensePage *openForm(bool newSubmission)
    {
        // Each opening gets its own slot, so a result from an earlier one cannot be mistaken for
        // the new one.
        outcome = std::make_shared<std::optional<QVariant>>();
        // A QCoro task starts at once and keeps running after its Task object is dropped, so the
        // page opens although nothing awaits it.
        run(newSubmission, outcome); // not awaited
        MallLicensePage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<MallLicensePage *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                          page->loaded() && page->isVisible());
        QApplication::processEvents();
        return page;
    }
    // The shared pointer is taken by value: the coroutine frame holds its own reference, which
    // keeps the slot alive even if the fixture's member is replaced or destroyed first.
    static QCoro::Task<void> run(bool newSubmission, std::shared_ptr<std::optional<QVariant>> out)
    {
        *out = co_await Routes::inst().to<MallLicensePage>({.newSubmission = newSubmission});
    }

    // The outer optional is empty until the route returns; the QVariant inside is the page's
    // result.
    std::shared_ptr<std::optional<QVariant>> outcome;
};

TEST_F(DemoMallLicenseFormTest, SentDataIsStoredUnderReviewAndShownForAnUpdate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("scan.png"));
    const QImage picture = offerPicture(file, QSize(160, 100), QColor(0x33, 0x66, 0x99));
    ASSERT_FALSE(picture.isNull());

    MallLicensePage *page = openForm(true);
    ASSERT_NE(page, nullptr);
    for (auto p : {MallLicensePage::LicensePicture, MallLicensePage::CardFront, MallLicensePage::CardBack}) {
        // The click goes through the window, so the slot has to be scrolled into view first, and
        // pending events are processed before its button is hit.
        page->scrollController->scrollArea()->ensureWidgetVisible(page->pictureSlot(p));
        QApplication::processEvents();
        clickThroughWindow(page->pictureSlot(p)->addButton());
        EXPECT_EVENTUALLY(page->picture(p).isNotEmpty());
    }
    const std::pair<MallLicensePage::Text, const char *> texts[] = {
        {MallLicensePage::BankCode, "62220001"},       {MallLicensePage::BankName, "Bank"},
        {MallLicensePage::SimpleName, "Shop"},         {MallLicensePage::ServiceNumber, "05711"},
        {MallLicensePage::LinkName, "Wang"},           {MallLicensePage::LinkTel, "13800000000"},
        {MallLicensePage::LinkEmail, "w@example.com"},
    };
    for (const auto &[t, text] : texts)
        typeInto(page, page->field(t)->editor(), QString::fromLatin1(text));
    auto *bottom = page->findChild<ExButton *>(QStringLiteral("licenseBottom"));
    page->scrollController->scrollArea()->ensureWidgetVisible(bottom);
    QApplication::processEvents();
    clickThroughWindow(bottom);
    pressConfirm();
    EXPECT_EVENTUALLY(outcome->has_value());
    // The first star follows the shared pointer, the second opens the optional, leaving the
    // QVariant to compare.
    EXPECT_EQ(**outcome, QVariant(true));

    std::optional<Json> kept;
    EXPECT_EVENTUALLY((kept = db().record(QStringLiteral("firm_license"), 1)).has_value());
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["state"], 0);
    EXPECT_EQ((*kept)["link_email"], "w@example.com");
    // No fourth picture was picked, and the record holds an empty string for it rather than null.
    EXPECT_EQ((*kept)["other_image"], "");
    for (const char *key : {"license_image", "card_image1", "card_image2"}) {
        const QString name = QString::fromStdString((*kept)[key].get<std::string>());
        EXPECT_TRUE(name.startsWith(QStringLiteral("license/"))) << key;
        // Compares decoded dimensions, 160 by 100, not bytes, so the check does not depend on how
        // the picture was encoded. A missing object decodes to a null image of size 0 by 0 and
        // fails.
        EXPECT_EQ(QImage::fromData(storedObject(name)).size(), picture.size()) << key;
    }

    page = openForm(false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->field(MallLicensePage::LinkName)->editor()->text(), QStringLiteral("Wang"));
    // The reopened slot has to carry the stored object's name, tying the form to the upload
    // already made.
    EXPECT_EQ(page->picture(MallLicensePage::LicensePicture).fileKey,
              QString::fromStdString((*kept)["license_image"].get<std::string>()));
    EXPECT_EQ(page->findChild<ExButton *>(QStringLiteral("licenseBottom"))->text(), QStringLiteral("审核中..."));
    // Puts the shared file dialog hook back to its default state, so the picture offered here does
    // not carry over into later tests.
    fileDialogSeam() = FileDialogSeam{};
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
