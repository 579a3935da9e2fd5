#include "services/cos_fixture.h"
#include "util/env.h"
#include "util/qstring_print.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <array>

namespace {

template <class T> Result<T> wait(QCoro::Task<Result<T>> task)
{
    std::optional<Result<T>> out;
    QCoro::waitFor([&]() -> QCoro::Task<void> { out.emplace(co_await std::move(task)); }());
    return std::move(*out);
}

QByteArray encode(const QImage &img, const char *format, int quality = -1)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format, quality);
    return out;
}

QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A decodable photo padded with trailing bytes to exactly `length` bytes.
QByteArray photoOfLength(qint64 length)
{
    QByteArray bytes = encode(solid(1600, 1200, QColor(200, 120, 40)), "jpeg", 90);
    EXPECT_LT(bytes.size(), length);
    bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}

// The marker segments of a JPEG stream up to the start of scan.
QList<QPair<uchar, QByteArray>> jpegSegments(const QByteArray &jpeg)
{
    QList<QPair<uchar, QByteArray>> out;
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && uchar(jpeg[i]) == 0xFF) {
        const uchar marker = uchar(jpeg[i + 1]);
        const int len = (uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]);
        out.append({marker, jpeg.mid(i + 4, len - 2)});
        if (marker == 0xDA)
            break;
        i += 2 + len;
    }
    return out;
}

// Annex K example tables in natural order.
constexpr std::array<int, 64> kLuma{16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChroma{17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                      24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                      99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Position in natural order of the k-th coefficient in zig-zag order.
constexpr std::array<int, 64> kZigzag{0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                      12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                      35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                      58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

class MediaDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ENV::tempImageDir = m_dir.filePath("media/");
        uiSeam().toast = [this](const QString &m, int) { events << "toast:" + m; };
        uiSeam().dismissToasts = [this] { events << "dismiss"; };
    }
    void TearDown() override { uiSeam() = UiSeam{}; }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
    QStringList events;
};

} // namespace

TEST_F(MediaDir, CompressKeepsOneMebibyteAndReencodesOneByteMore)
{
    const QString kept = write("kept.jpg", photoOfLength(1048576));
    auto r1 = wait(ImageUtils::compressImage(kept));
    ASSERT_TRUE(r1.ok());
    EXPECT_EQ(*r1, kept);
    EXPECT_EQ(events, QStringList{"dismiss"});

    events.clear();
    const QString big = write("big.jpg", photoOfLength(1048577));
    auto r2 = wait(ImageUtils::compressImage(big));
    ASSERT_TRUE(r2.ok()) << r2.error().message.toStdString();
    EXPECT_NE(*r2, big);
    EXPECT_TRUE(r2->startsWith(ENV::tempImageDir));
    EXPECT_TRUE(r2->endsWith(".jpeg"));
    QImageReader reader(*r2);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(1600, 1200));
    EXPECT_EQ(events, QStringList({"toast:正在加载图片...", "dismiss"}));
}

TEST_F(MediaDir, CompressFailsOnUnreadableOrUndecodableFile)
{
    EXPECT_FALSE(wait(ImageUtils::compressImage(m_dir.filePath("none.jpg"))).ok());
    const QString junk = write("junk.jpg", QByteArray(1048577, 'x'));
    EXPECT_FALSE(wait(ImageUtils::compressImage(junk)).ok());
    EXPECT_EQ(events.last(), "dismiss");
}

struct ResizeCase
{
    const char *name;
    QSize in;
    QSize out;
};

void PrintTo(const ResizeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ResizeToJpg : public ::testing::TestWithParam<ResizeCase>
{
};

TEST_P(ResizeToJpg, LimitsTheShorterSide)
{
    const auto r =
        ImageUtils::resizeImageToJpg(encode(solid(GetParam().in.width(), GetParam().in.height(), Qt::red), "png"));
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->has_value());
    const QImage out = QImage::fromData(**r, "jpeg");
    EXPECT_EQ(out.size(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeToJpg,
                         ::testing::Values(ResizeCase{"Landscape", {4000, 3000}, {1920, 1440}},
                                           ResizeCase{"Portrait", {3000, 4000}, {1440, 1920}},
                                           ResizeCase{"NarrowTall", {1200, 5000}, {1200, 5000}},
                                           ResizeCase{"Square", {1441, 1441}, {1440, 1440}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Baseline, 4:2:0, and the standard's example tables unscaled (quality 50).
TEST(ImageUtilsTest, JpegIsBaselineQuality50With420)
{
    QImage img(64, 48, QImage::Format_ARGB32);
    img.fill(QColor(10, 200, 30, 100));
    const auto r = ImageUtils::resizeImageToJpg(encode(img, "png"));
    ASSERT_TRUE(r.ok() && r->has_value());
    const QByteArray jpeg = **r;
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    bool sof0 = false;
    QList<QByteArray> tables;
    for (const auto &[marker, data] : jpegSegments(jpeg)) {
        EXPECT_NE(marker, 0xC2) << "not progressive";
        if (marker == 0xC0) {
            sof0 = true;
            ASSERT_EQ(uchar(data[5]), 3) << "three components: alpha dropped";
            EXPECT_EQ(uchar(data[7]), 0x22);
            EXPECT_EQ(uchar(data[10]), 0x11);
            EXPECT_EQ(uchar(data[13]), 0x11);
        }
        if (marker == 0xDB)
            for (qsizetype i = 0; i + 65 <= data.size(); i += 65)
                tables << data.mid(i, 65);
    }
    EXPECT_TRUE(sof0);
    ASSERT_EQ(tables.size(), 2);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(uchar(tables[0][1 + k]), kLuma[kZigzag[k]]) << k;
        EXPECT_EQ(uchar(tables[1][1 + k]), kChroma[kZigzag[k]]) << k;
    }
}

TEST(ImageUtilsTest, ResizeFailsOnUnreadableHeader)
{
    EXPECT_FALSE(ImageUtils::resizeImageToJpg("not a picture").ok());
}

TEST(ImageUtilsTest, MergeStacksOnBlack)
{
    EXPECT_EQ(ImageUtils::mergeImagesVertically({}).error().message, "Image bytes list cannot be empty");
    EXPECT_FALSE(ImageUtils::mergeImagesVertically({encode(solid(2, 2, Qt::red), "png"), "junk"}).ok());

    const auto r = ImageUtils::mergeImagesVertically(
        {encode(solid(100, 50, Qt::red), "png"), encode(solid(80, 30, Qt::blue), "bmp")});
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->startsWith("\x89PNG"));
    const QImage out = QImage::fromData(*r, "png");
    ASSERT_EQ(out.size(), QSize(100, 80));
    EXPECT_FALSE(out.hasAlphaChannel());
    EXPECT_EQ(out.pixelColor(99, 49), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(0, 50), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(79, 79), QColor(Qt::blue));
    for (int y = 50; y < 80; ++y)
        for (int x = 80; x < 100; ++x)
            ASSERT_EQ(out.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
}

TEST(ImageUtilsTest, ReceiptPictureSizeAndThreshold)
{
    const auto plain = ImageUtils::optimizeForReceiptPrint(encode(solid(1000, 500, Qt::red), "png"), 384);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->size(), QSize(384, 192));
    EXPECT_EQ(plain->pixelColor(100, 100), QColor(Qt::red));
    // A 3 x 7 picture to width 2 is 2 x 4 (4.67 truncated).
    EXPECT_EQ(ImageUtils::optimizeForReceiptPrint(encode(solid(3, 7, Qt::red), "png"), 2)->size(), QSize(2, 4));

    // Red has the luminance 76.245, taken as 76: equal to the threshold is black, above it white.
    const QByteArray red = encode(solid(10, 10, Qt::red), "png");
    EXPECT_EQ(ImageUtils::optimizeForReceiptPrint(red, 5, 76)->pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(ImageUtils::optimizeForReceiptPrint(red, 5, 75)->pixelColor(2, 2), QColor(Qt::white));
    EXPECT_FALSE(ImageUtils::optimizeForReceiptPrint("junk", 5).ok());
}

TEST(ImageUtilsTest, BilinearResizeInterpolates)
{
    QImage src(2, 1, QImage::Format_RGBA8888);
    src.setPixelColor(0, 0, QColor(0, 0, 0));
    src.setPixelColor(1, 0, QColor(200, 100, 40));
    const QImage out = ImageUtils::resizeBilinear(src, 4, 1);
    EXPECT_EQ(out.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(out.pixelColor(1, 0), QColor(50, 25, 10));
    EXPECT_EQ(out.pixelColor(2, 0), QColor(150, 75, 30));
    EXPECT_EQ(out.pixelColor(3, 0), QColor(200, 100, 40));
}

TEST_F(HttpFixture, ImageUrlOfStoredAndFullAddresses)
{
    ServerArea::changeArea(ServerArea::list()[0]);
    EXPECT_EQ(ImageUtils::imageUrl(QString("goods/1/a.png"), "?imageMogr2/format/webp"),
              "https://img-china.test/goods/1/a.png?imageMogr2/format/webp");
    ServerArea::changeArea(ServerArea::list()[1]);
    EXPECT_EQ(ImageUtils::imageUrl(QString("goods/1/a.png"), "?x"), "https://img-sgp.test/goods/1/a.png?x");
    EXPECT_EQ(ImageUtils::imageUrl(QString("https://h.test/p.png?v=1"), "?imageMogr2/thumbnail/240x"),
              "https://h.test/p.png?v=1?imageMogr2/thumbnail/240x");
    EXPECT_EQ(ImageUtils::imageUrl(QString(), "?x"), "");
    EXPECT_EQ(ImageUtils::imageUrl(std::nullopt, "?x"), "");
    EXPECT_EQ(ImageUtils::getImgPath("other/formal", "webp"), "assets/images/other/formal.webp");
}

TEST_F(HttpFixture, NetImageBytesAreCachedPerSuffix)
{
    ImageUtils::clearNetCacheForTest();
    server.setGate({});
    servePicturesFromStandin();
    server.on("GET", "goods/1/a.png", [](const auto &) { return StandinServer::Reply::raw("PIC", 200, "image/png"); });

    EXPECT_EQ(QCoro::waitFor(ImageUtils::getNetImageBytes("goods/1/a.png")), QByteArray("PIC"));
    EXPECT_EQ(QCoro::waitFor(ImageUtils::getNetImageBytes("goods/1/a.png")), QByteArray("PIC"));
    ASSERT_EQ(server.requests().size(), 1) << "the second fetch is served from the cache";
    EXPECT_EQ(server.requests()[0].query.toString(QUrl::FullyDecoded), "imageMogr2/thumbnail/480x");
    EXPECT_FALSE(server.requests()[0].query.hasQueryItem("sign")) << "no API signing";
    EXPECT_TRUE(server.requests()[0].header("Authorization").isEmpty());

    EXPECT_EQ(QCoro::waitFor(ImageUtils::getNetImageBytes("goods/1/a.png", "?w")), QByteArray("PIC"));
    EXPECT_EQ(server.requests().size(), 2) << "another suffix is another entry";

    EXPECT_EQ(QCoro::waitFor(ImageUtils::getNetImageBytes("goods/1/missing.png")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(ImageUtils::getNetImageBytes("goods/1/missing.png")), std::nullopt);
    EXPECT_EQ(server.requests().size(), 4) << "failures are not cached";
    EXPECT_EQ(QCoro::waitFor(ImageUtils::getNetImageBytes("  ")), std::nullopt);
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_TRUE(events.isEmpty()) << "no message is shown";
}
