#include "platform/frame_reader.h"

#include "support/eventually.h"
#include "support/recorded_frames.h"

#include <gtest/gtest.h>

#include <QVideoSink>

namespace {

struct Recorded
{
    const char *name;
    ZXing::BarcodeFormat format;
    const char *text;
    QSize size; // of the printed code
    double degrees;
    double scale;
    QVideoFrameFormat::PixelFormat layout;
};

class FrameReaderRecordedTest : public ::testing::TestWithParam<Recorded>
{
};

const Recorded kRecorded[] = {
    {"Ean13Upright",
     ZXing::BarcodeFormat::EAN13,
     "6901234567892",
     {300, 120},
     0,
     1.0,
     QVideoFrameFormat::Format_BGRA8888},
    {"UpcATurnedAQuarter",
     ZXing::BarcodeFormat::UPCA,
     "036000291452",
     {300, 120},
     90,
     1.2,
     QVideoFrameFormat::Format_NV12},
    {"Code128UpsideDown",
     ZXing::BarcodeFormat::Code128,
     "B1-2024-XYZ",
     {360, 110},
     180,
     1.0,
     QVideoFrameFormat::Format_YUYV},
    {"Code39Tilted", ZXing::BarcodeFormat::Code39, "ERP-39", {360, 110}, 7, 1.3, QVideoFrameFormat::Format_BGRA8888},
    {"QrTiltedAndSmall",
     ZXing::BarcodeFormat::QRCode,
     "https://erp.example/g/42",
     {200, 200},
     30,
     0.6,
     QVideoFrameFormat::Format_NV12},
    {"QrTurnedBackAndLarge",
     ZXing::BarcodeFormat::QRCode,
     "货品 690123",
     {160, 160},
     270,
     1.8,
     QVideoFrameFormat::Format_YUYV},
};

} // namespace

// Codes the test prints, photographed turned and scaled in the layouts of real cameras, reach the
// page's callback once each, through the reader's sink as a camera's frames do.
TEST_P(FrameReaderRecordedTest, EveryCodeIsRead)
{
    const Recorded &row = GetParam();
    QStringList codes;
    FrameReader reader({.onCode = [&](const QString &code) { codes << code; }}, FrameReader::Params{.readGapMs = 0});
    const QVideoFrame frame =
        frameOf(scene(codeImage(row.format, QString::fromUtf8(row.text), row.size.width(), row.size.height()),
                      row.degrees, row.scale),
                row.layout);
    ASSERT_TRUE(frame.isValid());
    reader.sink()->setVideoFrame(frame);
    EXPECT_EVENTUALLY(!codes.isEmpty());
    EXPECT_EQ(codes, QStringList{QString::fromUtf8(row.text)});
}

INSTANTIATE_TEST_SUITE_P(Codes, FrameReaderRecordedTest, ::testing::ValuesIn(kRecorded),
                         [](const auto &info) { return std::string(info.param.name); });

// A paused reader shows the picture but reads nothing; a read under way when it pauses reports
// nothing either. Resumed, the next frame is read.
TEST(FrameReaderTest, PausedItShowsButReadsNothing)
{
    QStringList codes;
    int shown = 0;
    FrameReader reader(
        {.onCode = [&](const QString &code) { codes << code; }, .onFrame = [&](const QImage &) { ++shown; }},
        FrameReader::Params{.readGapMs = 0, .showGapMs = 0});
    // Each frame a new one, as a camera's are: a sink passes on only a frame it has not shown.
    reader.sink()->setVideoFrame(qrFrame(QStringLiteral("690123")));
    reader.setReading(false); // while the first frame is on the worker
    reader.sink()->setVideoFrame(qrFrame(QStringLiteral("690123")));
    EXPECT_EQ(shown, 2);
    reader.setReading(true);
    reader.sink()->setVideoFrame(qrFrame(QStringLiteral("690123")));
    EXPECT_EVENTUALLY(!codes.isEmpty());
    EXPECT_EQ(codes, QStringList{QStringLiteral("690123")});
}

// Frames read a few a second: one that comes before the gap has passed waits as the latest, and
// only the latest, without being read meanwhile.
TEST(FrameReaderTest, WithinTheGapOnlyTheLatestFrameWaits)
{
    QStringList codes;
    FrameReader reader({.onCode = [&](const QString &code) { codes << code; }},
                       FrameReader::Params{.readGapMs = 3600 * 1000});
    reader.sink()->setVideoFrame(qrFrame(QStringLiteral("first")));
    EXPECT_EVENTUALLY(!codes.isEmpty());
    reader.sink()->setVideoFrame(qrFrame(QStringLiteral("second")));
    reader.sink()->setVideoFrame(qrFrame(QStringLiteral("third")));
    // Nothing is on the worker: its pool is idle once the first answer is in.
    QCoreApplication::processEvents();
    EXPECT_EQ(codes, QStringList{QStringLiteral("first")});
}

TEST(FrameReaderTest, FramesWithoutACodeOrInAnUnknownLayoutGiveNone)
{
    QImage card(200, 200, QImage::Format_RGB32);
    card.fill(Qt::white);
    const QImage empty = scene(card, 0, 1);
    for (const auto layout : {QVideoFrameFormat::Format_BGRA8888, QVideoFrameFormat::Format_NV12})
        EXPECT_TRUE(FrameReader::readCodes(frameOf(empty, layout)).isEmpty());
    QVideoFrame odd(QVideoFrameFormat(QSize(64, 64), QVideoFrameFormat::Format_SamplerExternalOES));
    EXPECT_TRUE(FrameReader::readCodes(odd).isEmpty());
    EXPECT_TRUE(FrameReader::readCodes(QVideoFrame()).isEmpty());
}
