// Goods labels: 1,000 label cards (eight texts, a barcode and a QR code each) built and painted
// for the first time, against QPainter drawing the same elements bare into the same picture.
// The codes are generated before either is timed (counted in neither): the renderer keeps what it
// generated, the bare drawing is handed the codes ready made. Deleting the cards is not timed.
//
// The second pair: the TSC job of 200 label designs of 100 x 150 mm built from their captures (as
// the desktop form builds it: each capture turned into the printer's dots, then its bitmap and
// print commands), against turning those captures into dots alone. The captures are taken once,
// untimed, at one device pixel per pixel rather than the form's six: a sharper capture only makes
// the decoding that both sides share dearer, so this is the stricter measure of what the job
// itself adds (and 200 captures at six times take minutes). The form's pauses are in neither.
#include "offscreen_bench_main.h"
#include "print_bench_data.h"

#include "model/print_label_model.h"
#include "print/label_preview.h"
#include "print/print_qr.h"
#include "print/tsc_command.h"
#include "services/image_utils.h"
#include "util/font_util.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <qcoro/qcorotask.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kLabels = 1000;
constexpr double kScale = 200 / 25.4; // the desktop form's cards

LabelTemplateDataFields element(const char *type, const char *entity, qint64 x, qint64 y, double width = 1,
                                double height = 1, const char *title = "")
{
    LabelTemplateDataFields f;
    f.type = QString::fromUtf8(type);
    f.entity = QString::fromUtf8(entity);
    f.x = x;
    f.y = y;
    f.width = width;
    f.height = height;
    f.title = QString::fromUtf8(title);
    return f;
}

// The firm's standard 40 x 30 label: eight texts, a barcode under them and a QR code beside it.
LabelTemplateData labelTemplate()
{
    LabelTemplateData t;
    t.width = 40;
    t.height = 30;
    t.gap = 2;
    t.fields = {
        element("field", "name", 2, 1, 1, 1, "品名:"),       element("field", "code", 2, 5, 1, 1, "编码:"),
        element("field", "spec_name", 2, 9, 1, 1, "规格:"),  element("field", "color_name", 14, 9, 1, 1, "颜色:"),
        element("field", "size_name", 26, 9, 1, 1, "尺码:"), element("field", "unit_name", 26, 5, 1, 1, "单位:"),
        element("field", "price", 2, 13, 2, 1, "售价:"),     element("field", "batch_code", 26, 1, 1, 1, "批号:"),
        element("barcode", "barcode", 2, 18, 24, 8),         element("qrcode", "name,code,price", 28, 16, 11)};
    t.fields[8].bold = 1;
    return t;
}

QList<LabelGoods> goods()
{
    QList<LabelGoods> out;
    for (int i = 0; i < kLabels; ++i) {
        LabelGoods l;
        l.id = i + 1;
        l.specId = 1;
        l.name = QStringLiteral("保温杯 %1号").arg(i);
        l.code = QStringLiteral("BW-%1").arg(i, 5, 10, QLatin1Char('0'));
        l.specName = QStringLiteral("个");
        l.colorName = i % 2 ? QStringLiteral("红") : QStringLiteral("蓝");
        l.sizeName = QStringLiteral("M");
        l.unitName = QStringLiteral("个");
        l.price = 12.5 + i % 10;
        l.batchCode = QStringLiteral("P%1").arg(i % 7);
        l.barcode = QStringLiteral("69%1").arg(10000000 + i);
        l.qty = 1;
        out << l;
    }
    return out;
}

QImage barcodeImage(const QString &data, int width)
{
    const ZXing::BitMatrix m =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(data.toStdWString(), 0, 0);
    QImage image(width, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double unit = double(width) / m.width();
    for (int i = 0; i < m.width(); ++i)
        if (m.get(i, m.height() / 2))
            for (int x = int(std::lround(i * unit)); x < std::min(int(std::lround((i + 1) * unit)), width); ++x)
                image.setPixel(x, 0, 0xFF000000);
    return image;
}

QImage qrImage(const QString &data)
{
    const PrintQr qr(data);
    QImage image(qr.size(), qr.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < qr.size(); ++y)
        for (int x = 0; x < qr.size(); ++x)
            image.setPixel(x, y, qr.dark(x, y) ? 0xFF000000 : 0x00000000);
    return image;
}

struct Scene
{
    Scene()
    {
        setUpPrintSession();
        FontUtil::declareAssetFamily();
        labels = std::make_shared<QList<LabelGoods>>(goods());
        tmpl = std::make_shared<LabelTemplateData>(labelTemplate());
        QCoro::waitFor(PrintLabelModel::buildPrintData(labels, tmpl));
        for (const LabelGoods &l : *labels) {
            BareLabel bare;
            for (const auto &f : l.printFields) {
                if (f->type == u"barcode")
                    bare.barcode = barcodeImage(f->value, int(std::lround(24 * kScale)));
                else if (f->type == u"qrcode")
                    bare.qr = qrImage(f->value);
                else
                    bare.texts << f->value;
            }
            bareLabels << bare;
        }
        drawCards(); // the renderer generates its codes here, untimed
    }

    QSize cardSize() const
    {
        return QSize(int(std::lround(tmpl->width * kScale)), int(std::lround((tmpl->height + tmpl->gap) * kScale)));
    }

    // The cards as the printing screens make them, each painted once.
    LabelPreview drawCards()
    {
        LabelPreview preview = buildLabelPreviewList(kScale, *tmpl, *labels, true);
        for (QWidget *card : preview.cards) {
            card->setFixedSize(cardSize());
            image.fill(Qt::white);
            card->render(&image);
        }
        return preview;
    }

    // The same elements drawn straight with QPainter: the rounded box, the texts at their places
    // and sizes, the codes ready made.
    void drawBare()
    {
        const double margin = tmpl->gap * kScale / 2;
        QFont font;
        font.setFamilies({FontUtil::previewFamily()});
        font.setPixelSize(int(std::lround(2.74 * kScale)));
        for (const BareLabel &bare : bareLabels) {
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath box;
            box.addRoundedRect(QRectF(0, margin, image.width(), image.height() - 2 * margin), 5, 5);
            p.fillPath(box, Qt::white);
            p.setFont(font);
            p.setPen(QColor(0x33, 0x33, 0x33));
            int t = 0;
            for (const LabelTemplateDataFields &f : tmpl->fields) {
                const QPointF at(f.x * kScale, margin + f.y * kScale);
                if (f.type == u"barcode") {
                    p.drawImage(QRectF(at, QSizeF(f.width * kScale, f.height * kScale)), bare.barcode);
                } else if (f.type == u"qrcode") {
                    p.drawImage(QRectF(at, QSizeF(f.width * kScale, f.width * kScale)), bare.qr);
                } else {
                    p.save();
                    p.translate(at);
                    p.scale(f.width, f.height);
                    p.drawText(QPointF(0, font.pixelSize()), bare.texts.value(t++));
                    p.restore();
                }
            }
        }
    }

    struct BareLabel
    {
        QStringList texts;
        QImage barcode;
        QImage qr;
    };

    std::shared_ptr<QList<LabelGoods>> labels;
    std::shared_ptr<LabelTemplateData> tmpl;
    QList<BareLabel> bareLabels;
    QImage image{QSize(315, 268), QImage::Format_ARGB32_Premultiplied};
};

void BM_LabelCardsBuiltAndPainted(benchmark::State &state)
{
    Scene &s = sceneOf<Scene>();
    for (auto _ : state) {
        LabelPreview preview = s.drawCards();
        state.PauseTiming();
        qDeleteAll(preview.cards);
        state.ResumeTiming();
    }
    state.counters["cards"] = kLabels;
}

void BM_LabelCardsBare(benchmark::State &state)
{
    Scene &s = sceneOf<Scene>();
    for (auto _ : state)
        s.drawBare();
    state.counters["cards"] = kLabels;
}

BENCHMARK(BM_LabelCardsBuiltAndPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelCardsBare)->Unit(benchmark::kMillisecond);

constexpr int kDesigns = 200;
constexpr int kThreshold = 128;
constexpr double kCaptureRatio = 1;

// 200 designs of a 100 x 150 mm label, each captured once as the form captures its first card.
struct JobScene
{
    JobScene()
    {
        setUpPrintSession();
        FontUtil::declareAssetFamily();
        tmpl = labelTemplate();
        tmpl.width = 100;
        tmpl.height = 150;
        for (LabelTemplateDataFields &f : tmpl.fields) {
            f.x *= 2;
            f.y *= 4;
        }
        auto labels = std::make_shared<QList<LabelGoods>>(goods().mid(0, kDesigns));
        auto shared = std::make_shared<LabelTemplateData>(tmpl);
        QCoro::waitFor(PrintLabelModel::buildPrintData(labels, shared));
        LabelPreview preview = buildLabelPreviewList(kScale, *shared, *labels, false);
        const QSize size(int(std::lround(tmpl.width * kScale)), int(std::lround((tmpl.height + tmpl.gap) * kScale)));
        for (qsizetype i = 0; i < preview.cards.size(); ++i) {
            QWidget *card = preview.cards[i];
            card->setFixedSize(size);
            card->setAttribute(Qt::WA_DontShowOnScreen);
            card->show();
            if (const std::optional<QByteArray> png = QCoro::waitFor(preview.keys[i].controller->capture(kCaptureRatio)))
                captures << *png;
        }
        qDeleteAll(preview.cards);
        dots = tscDotWidth(tmpl.width);
    }

    LabelTemplateData tmpl;
    QList<QByteArray> captures;
    int dots = 0;
};

void BM_LabelTscJob(benchmark::State &state)
{
    JobScene &s = sceneOf<JobScene>();
    for (auto _ : state) {
        QList<QByteArray> documents{tscHeader(s.tmpl.width, s.tmpl.height, s.tmpl.gap)};
        for (const QByteArray &png : std::as_const(s.captures)) {
            const Result<QImage> image = ImageUtils::optimizeForReceiptPrint(png, s.dots, kThreshold);
            if (!image)
                continue;
            documents << tscBitmap(*image) << tscPrint(1);
        }
        benchmark::DoNotOptimize(documents);
    }
    state.counters["designs"] = double(s.captures.size());
}

void BM_LabelCapturesToDots(benchmark::State &state)
{
    JobScene &s = sceneOf<JobScene>();
    for (auto _ : state) {
        for (const QByteArray &png : std::as_const(s.captures)) {
            const Result<QImage> image = ImageUtils::optimizeForReceiptPrint(png, s.dots, kThreshold);
            benchmark::DoNotOptimize(image);
        }
    }
    state.counters["designs"] = double(s.captures.size());
}

BENCHMARK(BM_LabelTscJob)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LabelCapturesToDots)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [](RatioReporter &reporter) {
        sceneSlot<Scene>().reset();
        sceneSlot<JobScene>().reset();
        std::printf("\n");
        reporter.ratio("1000 label cards, built and first painted", "cards / bare QPainter",
                       "BM_LabelCardsBuiltAndPainted", "BM_LabelCardsBare", 2.0);
        reporter.ratio("TSC job of 200 designs of 100 x 150 mm", "job / captures to dots alone", "BM_LabelTscJob",
                       "BM_LabelCapturesToDots", 1.2);
    });
}
