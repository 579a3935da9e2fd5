#include "widgets/button/logo_button.h"

#include "model/firm.h"
#include "services/cos_fixture.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"

#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

namespace {

const QString kOldLogo = QStringLiteral("firm/42/old.png");

// The firm's logo through the real client: the stand-in plays the cloud API and the object store,
// and the file dialog answers with a picture the test made.
class LogoButtonTest : public CosFixture
{
protected:
    void SetUp() override
    {
        CosFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The shown logo is fetched from the stand-in, never from a real picture host.
        servePicturesFromStandin();
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
        Firm::data = FirmData{};
        Firm::data.logo = kOldLogo;
        picture = dir.filePath("logo.png");
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(picture, "PNG"));
        fileDialogSeam().openFiles = [this](QString, QString, bool) -> QCoro::Task<QStringList> {
            ++picks;
            co_return QStringList(chosen);
        };
        chosen = {picture};
        server.on("POST", "sys/firm/update", [this](const StandinServer::Request &r) {
            const QString logo = QString::fromStdString(r.bodyJson().value("logo", std::string()));
            sentLogos << logo;
            const bool accept = answers.empty() ? true : answers.front();
            if (!answers.empty())
                answers.pop_front();
            auto reply = StandinServer::Reply::json(accept ? ok() : Json{{"retCode", -1}, {"msg", "不能修改"}});
            reply.held = holdUpdates;
            return reply;
        });
    }

    void TearDown() override
    {
        fileDialogSeam() = FileDialogSeam{};
        Firm::data = FirmData{};
        CosFixture::TearDown();
    }

    // A real tap, then the end of its work.
    void tapAndWait(LogoButton &button)
    {
        QSignalSpy finished(&button, &LogoButton::changeFinished);
        QTest::mouseClick(&button, Qt::LeftButton);
        // A pick that ends at once finishes inside the click.
        if (finished.isEmpty())
            ASSERT_TRUE(finished.wait(5000)) << "the tap's work did not end";
    }

    QStringList deletes() const
    {
        QStringList out;
        for (const auto &r : server.requests())
            if (r.method == "DELETE")
                out << QString::fromUtf8(r.body) + r.query.toString(QUrl::FullyDecoded);
        return out;
    }

    QTemporaryDir dir;
    QString picture;
    QStringList chosen;
    int picks = 0;
    std::deque<bool> answers; // the server's verdicts on the logo updates, in order (none: accept)
    bool holdUpdates = false;
    QStringList sentLogos;
};

} // namespace

TEST_F(LogoButtonTest, CaptionsWithoutALogo)
{
    Firm::data.logo.clear();
    LogoButton editable(80, 80, true);
    EXPECT_EQ(editable.caption(), "点击选择\nlogo");
    EXPECT_EQ(editable.logoImage(), nullptr);
    LogoButton fixed(80, 80, false);
    EXPECT_EQ(fixed.caption(), "logo");
    fixed.show();
    QTest::mouseClick(&fixed, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(picks, 0) << "a logo that cannot be edited ignores taps";
    const QString shots = qEnvironmentVariable("ERP_SHOT_DIR");
    if (!shots.isEmpty())
        editable.grab().save(shots + "/logo_button_empty.png");

    Firm::data.logo = kOldLogo;
    LogoButton shown(80, 60, false);
    ASSERT_NE(shown.logoImage(), nullptr);
    EXPECT_EQ(shown.logoImage()->args().cosStyle, "?imageMogr2/crop/200x200/gravity/center");
    EXPECT_EQ(shown.image().source, ImgSource::net);
    EXPECT_EQ(shown.image().fileKey, kOldLogo);
}

// The caption of a firm without a logo lies whole inside the round edge, at a smaller size where
// the button is small, as in the main window's title bar; a tap there leads where it is told.
TEST_F(LogoButtonTest, TheCaptionLiesWholeInsideTheRoundEdge)
{
    Firm::data.logo.clear();
    const struct
    {
        double width, height;
        bool editable;
        double minSize, maxSize; // of the caption, in pixels
    } rows[] = {{18, 18, false, 6, 10}, {70, 70, true, 11, 11}, {80, 60, false, 11, 11}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << "x" << r.height << (r.editable ? " editable" : ""));
        LogoButton button(r.width, r.height, r.editable);
        const QRectF box(0, 0, r.width, r.height);
        const QList<QRectF> lines = button.captionLines();
        ASSERT_EQ(lines.size(), r.editable ? 2 : 1);
        for (const QRectF &ink : lines) {
            EXPECT_FALSE(ink.isEmpty());
            for (const QPointF &c : {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight()}) {
                const double dx = (c.x() - box.center().x()) / (box.width() / 2);
                const double dy = (c.y() - box.center().y()) / (box.height() / 2);
                EXPECT_LE(dx * dx + dy * dy, 1.0) << "a corner of the caption's ink outside the edge";
            }
        }
        const double size = button.captionFont().pointSizeF() * 96.0 / 72.0;
        EXPECT_GE(size, r.minSize);
        EXPECT_LE(size, r.maxSize);
    }

    LogoButton small(18, 18, false);
    int taps = 0;
    small.setOnTap([&] { ++taps; });
    small.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
    QTest::mouseClick(&small, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(picks, 0);
    // Drawn at four times the screen's resolution, so that the letters can be told apart.
    QPixmap enlarged(72, 72);
    enlarged.setDevicePixelRatio(4);
    enlarged.fill(Qt::darkGray);
    small.render(&enlarged);
    enlarged.save(artefactPath("logo_button_small.png"));
}

TEST_F(LogoButtonTest, SavesThePickedImageAsTheFirmsLogo)
{
    LogoButton button(80, 80, true);
    button.show();
    tapAndWait(button);
    ASSERT_EQ(sentLogos.size(), 1);
    const QString newKey = sentLogos[0];
    EXPECT_TRUE(newKey.startsWith("firm/42/") && newKey.endsWith(".png")) << newKey.toStdString();
    EXPECT_EQ(Firm::data.logo, newKey);
    EXPECT_EQ(button.image().fileKey, newKey);
    EXPECT_FALSE(button.busyCaption());
    ASSERT_EQ(puts().size(), 1);
    EXPECT_EQ(puts()[0].path, "cos/" + newKey);
    // The new object is stored before the firm names it; the old one goes after both.
    QStringList saving = order();
    saving.removeIf([](const QString &r) { return r.startsWith(QLatin1String("GET firm/")); }); // shown logos
    EXPECT_EQ(saving, (QStringList{"GET other/cos/sign_list", "PUT cos", "POST sys/firm/update",
                                   "DELETE other/cos/delete"}));
    ASSERT_EQ(deletes().size(), 1);
    EXPECT_TRUE(deletes()[0].contains(kOldLogo)) << deletes()[0].toStdString();
    ASSERT_NE(button.logoImage(), nullptr);
    EXPECT_EQ(button.logoImage()->args().path, newKey);
}

// Whatever goes wrong, the firm never names a logo the store lacks and the old object stays: a
// failed upload sends no update and says so; a refused update takes the fresh object away again.
TEST_F(LogoButtonTest, FailuresKeepTheOldLogo)
{
    struct Row
    {
        const char *name;
        bool refuseUpdate;
        bool failUpload;
    };
    const Row rows[] = {
        {"the server refuses the new key", true, false},
        {"the upload fails", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        events.clear();
        sentLogos.clear();
        Firm::data.logo = kOldLogo;
        answers = {!row.refuseUpdate};
        dropSignatures = row.failUpload ? 1 : 0;
        LogoButton button(80, 80, true);
        button.show();
        tapAndWait(button);
        EXPECT_EQ(sentLogos.size(), row.failUpload ? 0 : 1);
        EXPECT_EQ(Firm::data.logo, kOldLogo);
        EXPECT_EQ(button.image().fileKey, kOldLogo) << "the next pick replaces the object the firm names";
        EXPECT_EQ(events.contains("tips:图片上传失败，请重试"), row.failUpload) << events.join(" | ").toStdString();
        EXPECT_FALSE(button.busyCaption());
        // Only the fresh object is taken away, never the old one.
        const QStringList gone = deletes();
        ASSERT_EQ(gone.size(), 1) << gone.join(" | ").toStdString();
        EXPECT_FALSE(gone[0].contains(kOldLogo)) << gone[0].toStdString();
        EXPECT_TRUE(gone[0].contains("firm/42/")) << gone[0].toStdString();
    }
    dropSignatures = 0;
}

TEST_F(LogoButtonTest, CancelledOrUnreadablePickChangesNothing)
{
    LogoButton button(80, 80, true);
    button.show();
    chosen.clear();
    tapAndWait(button);
    MediaPicker::setCompressor([](QString) -> QCoro::Task<Result<QString>> { co_return makeError("图片无法读取"); });
    chosen = {picture};
    tapAndWait(button);
    MediaPicker::setCompressor({});
    EXPECT_EQ(picks, 2);
    EXPECT_TRUE(sentLogos.isEmpty());
    EXPECT_EQ(Firm::data.logo, kOldLogo);
    EXPECT_EQ(button.image().fileKey, kOldLogo);
    EXPECT_TRUE(events.contains("toast:图片无法读取:4000")) << events.join(" | ").toStdString();
}

TEST_F(LogoButtonTest, BusyWhileSavingAndASecondTapIsIgnored)
{
    holdUpdates = true;
    LogoButton button(80, 80, true);
    button.show();
    QSignalSpy finished(&button, &LogoButton::changeFinished);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    EXPECT_EQ(button.busyCaption(), QString("请稍后..."));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(picks, 1) << "a tap during the save opens no second pick";
    server.releaseHeld();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(sentLogos.size(), 1);
    EXPECT_FALSE(button.busyCaption());
    EXPECT_EVENTUALLY_EQ(deletes().size(), 1); // the old object's removal ends before the stand-in does
}
