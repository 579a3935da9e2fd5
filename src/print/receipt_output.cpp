/*
 * Turns selected bills into a list of print lines and sends them to a Bluetooth or cloud printer.
 * printData drives the run: it renders each bill as a captured picture or as text commands, asks
 * before a long print, then sends. Bluetooth takes all lines in one call, while a cloud printer
 * gets one job per picture line. Pictures travel inside the lines as base64 PNG text and are
 * decoded again for the cloud. A bill is logged as printed only after its output was accepted.
 */
#include "print/receipt_output.h"

#include "model/bill/bm.h"
#include "model/cloud_print_model.h"
#include "model/firm.h"
#include "platform/bluetooth_printer.h"
#include "services/image_utils.h"
#include "services/mobile_printer.h"
#include "util/device_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/toast/toast.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSet>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cmath>

namespace {

// The loading overlay of a print run: one at a time, until the toasts are closed.
void showOverlay(const QString &caption)
{
    ToastHost::showWidget(new LoadingDialog(caption), ToastPosition::Center, 1000 * 1000, true, ToastAnimation::Fade);
}

void logPrinted(qint64 billId)
{
    BM::postBillActionLog(tt(QStringLiteral("手机端单据打印")), billId); // not awaited
}

} // namespace

// Without settings all four values are 0. The switches are sent as the numbers 1 and 0: two lines
// before, none after, till off and cut on give 2, 0, 0, 1.
Json ReceiptOutput::receiptSettings(const std::optional<ReceiptConfigEntity> &config)
{
    Json s = Json::object();
    s["iniFeedLines"] = config ? qint64(config->iniFeedLines) : qint64(0);
    s["endFeedLines"] = config ? qint64(config->endFeedLines) : qint64(0);
    s["openTill"] = qint64(config && config->openTill ? 1 : 0);
    s["cutPaper"] = qint64(config && config->cutPaper ? 1 : 0);
    return s;
}

// Empty bytes mean that encoding failed; pictureLine checks for this.
QByteArray ReceiptOutput::pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(6);
    if (!writer.write(image))
        return {};
    return bytes;
}

// Gives no line when the input is empty, the width is not positive, or the picture cannot be
// prepared or encoded, so callers simply leave that picture out.
std::optional<PrintLineData> ReceiptOutput::pictureLine(const QByteArray &png, int width, int threshold)
{
    if (png.isEmpty() || width <= 0)
        return std::nullopt;
    const Result<QImage> picture = ImageUtils::optimizeForReceiptPrint(png, width, threshold);
    if (!picture.ok() || picture->isNull())
        return std::nullopt;
    const QByteArray encoded = pngBytes(*picture);
    if (encoded.isEmpty())
        return std::nullopt;
    // Width and height are those of the prepared picture, not of the input; printData passes them
    // on with each cloud job.
    return PrintLineData(QStringLiteral("image"), {.content = QString::fromLatin1(encoded.toBase64()),
                                                   .width = picture->width(),
                                                   .height = picture->height(),
                                                   .linefeed = 1});
}

PrintLineData ReceiptOutput::textLine(const PrintCell &cell, const PrintRow &row, bool last)
{
    const PrtTemplateDataRowField &f = cell.field;
    // Fractions are cut off, not rounded. A field of width 24 with width scale 1.5 gets size 1 and
    // width 37, from (24 + 1) * 1.5 = 37.5. The height adds the row's extra height before scaling.
    return PrintLineData(QStringLiteral("text"),
                         {.content = cell.value,
                          .size = int(f.width / 24),
                          .align = int(f.align.value_or(0)),
                          .weight = int(f.weight),
                          .width = int(std::trunc(double(f.width + 1) * f.widthScale)),
                          .height = int(std::trunc(double(f.height + row.rowHeight + 1) * f.heightScale)),
                          .linefeed = last ? 1 : 0});
}

// Takes the rows by value because it waits for image downloads, during which the caller's list
// could change or go away.
QCoro::Task<QList<PrintLineData>> ReceiptOutput::commandLines(QList<PrintRow> rows, int maxImageWidth, int threshold)
{
    QList<PrintLineData> lines;
    for (const PrintRow &row : std::as_const(rows)) {
        if (row.row.rowType.value_or(QString()) == QLatin1String("image")) {
            // The desktop systems' receipt printers print the layout's text only.
            if (DeviceUtils::isDesktop())
                continue;
            // The picture set on the print row wins over the one named in its template row.
            const QString image = !row.rowImage.isEmpty() ? row.rowImage : row.row.rowImage.value_or(QString());
            if (image.isEmpty())
                continue;
            const std::optional<QByteArray> bytes = co_await ImageUtils::getNetImageBytes(image);
            if (!bytes || bytes->isEmpty())
                continue;
            std::optional<PrintLineData> picture = pictureLine(*bytes, maxImageWidth, threshold);
            if (!picture)
                continue;
            // Only the encoded content is taken from the prepared picture. The line is given the
            // full maximum width and no height.
            lines << PrintLineData(QStringLiteral("image"),
                                   {.content = picture->content, .align = 1, .width = maxImageWidth, .linefeed = 1});
            continue;
        }
        if (row.startTableLine)
            lines << PrintLineData(QStringLiteral("startTableLine"));
        for (qsizetype i = 0; i < row.cells.size(); ++i) {
            const PrintCell &cell = *row.cells[i];
            const QString type = cell.field.type.value_or(QString());
            // Cells of other kinds add nothing to a text receipt.
            if (type != QLatin1String("text") && type != QLatin1String("field") && type != QLatin1String("total"))
                continue;
            // Only the row's last cell carries the line feed, so three text cells give 0, 0, 1 and
            // share one printed line.
            lines << textLine(cell, row, i == row.cells.size() - 1);
        }
        if (row.endTableLine)
            lines << PrintLineData(QStringLiteral("endTableLine"));
    }
    co_return lines;
}

QCoro::Task<void> ReceiptOutput::printData(Source source)
{
    const QList<qint64> billIds = source.billIds;
    // Fewer bills loaded than ticked means that part of the selection would be left out, so the
    // user has to agree first.
    if (source.tickedCount && billIds.size() < *source.tickedCount) {
        const bool yes = co_await uiConfirm(ttArgs(
            QStringLiteral("你批量选择了【%s】张单据进行处理，当前没有加载完全，可上滑加载全部数据后重试。确认只处"
                           "理当前 %s 张单据吗？"),
            {QString::number(*source.tickedCount), QString::number(billIds.size())}));
        if (!yes)
            co_return;
    }
    showOverlay(tt(QStringLiteral("正在渲染打印数据...")));
    // Read once before rendering, so settings saved during the run do not affect it.
    const Json settings = receiptSettings(Firm::receiptConfig);
    // A source without a capture function prints nothing, even in text mode.
    if (billIds.isEmpty() || !source.capturePreview) {
        ToastHost::dismissAll();
        co_return;
    }
    const int maxWidth = int(std::trunc(source.maxImageWidth));
    QList<PrintLineData> lines;
    // The bill each picture line belongs to, by line index: a cloud job accepted is its bill printed.
    QList<std::pair<qsizetype, qint64>> pictureBills;
    if (source.scrollToFirst)
        source.scrollToFirst();
    for (qsizetype i = 0; i < billIds.size(); ++i) {
        showOverlay(ttArgs(QStringLiteral("正在渲染第(%s)份打印数据..."), {QString::number(i + 1)}));
        // A selected cloud printer forces pictures whatever the print mode, since only picture
        // lines are sent to it.
        const bool graphic = source.printMode != 0 || MobilePrinter::inst().cloudPrinter.has_value();
        if (graphic) {
            const QByteArray png = co_await source.capturePreview(int(i), source.pixelRatio);
            if (std::optional<PrintLineData> picture = pictureLine(png, maxWidth, source.threshold)) {
                // The index is noted before the picture is appended, so it is the picture's own
                // position. Two captured bills give picture, line, cut, picture, line, and the
                // noted indexes are 0 and 3.
                pictureBills.append({lines.size(), billIds[i]});
                lines << *picture;
            }
        } else if (const QList<PrintRow> *rows = source.rowsOf ? source.rowsOf(billIds[i]) : nullptr) {
            // Reached only without a cloud printer and when the source has rows for this bill;
            // otherwise the bill adds just its closing lines.
            lines << co_await commandLines(*rows, maxWidth, source.threshold);
        }
        lines << PrintLineData(QStringLiteral("line"), {.linefeed = 1});
        // Cuts separate bills, so the last one gets none here; the cut setting goes to the printer
        // separately in the settings.
        if (i + 1 < billIds.size())
            lines << PrintLineData(QStringLiteral("cutPaper"));
    }
    if (source.scrollToFirst)
        source.scrollToFirst();

    // Counts the lines of all bills together, separators and cuts included.
    if (lines.size() > kMaxQuietLines) {
        const bool yes =
            co_await uiConfirm(ttArgs(QStringLiteral("警告！\n打印数据超过%s行，会比较费时费纸，确认继续吗？"),
                                      {QString::number(lines.size())}),
                               {.confirmTitle = tt(QStringLiteral("继续")), .cancelTitle = tt(QStringLiteral("放弃"))});
        if (!yes) {
            // The rendering overlay would otherwise stay up after the user gives up.
            ToastHost::dismissAll();
            co_return;
        }
    }
    showOverlay(tt(QStringLiteral("正在打印...")));

    // A copy, so that every job of this run goes to the same device even if the selection changes
    // during the waits below.
    const std::optional<CloudDeviceDataRow> cloud = MobilePrinter::inst().cloudPrinter;
    if (!cloud) {
        QList<Json> maps;
        maps.reserve(lines.size());
        for (const PrintLineData &line : std::as_const(lines))
            maps << line.toJson();
        const Result<void> sent = BluetoothPrinter::instance().printReceipt(settings, maps);
        ToastHost::dismissAll();
        if (!sent.ok()) {
            co_await uiTips(sent.error().message);
            co_return;
        }
        // One answer covers the whole batch, so success logs every bill and failure logs none.
        for (const qint64 id : billIds)
            logPrinted(id);
        co_return;
    }

    // Keeps a bill that appears more than once in the selection from being logged twice.
    QSet<qint64> logged;
    // Separator and cut lines are not sent, as each picture is a job of its own.
    for (const auto &[index, billId] : std::as_const(pictureBills)) {
        const PrintLineData &line = lines[index];
        const QByteArray png = QByteArray::fromBase64(line.content.toLatin1());
        // A job that is not accepted does not stop the run; its bill is just not logged and the
        // next picture follows.
        const std::optional<QList<CloudDeviceDataRow>> accepted = co_await CloudPrintModel::printJob(
            png, CloudPrintModel::newJobFileName(), CloudPrintModel::jobFields(*cloud, line.width, line.height));
        // The client answers nothing for every failure it has shown.
        if (accepted && !logged.contains(billId)) {
            logged.insert(billId);
            logPrinted(billId);
        }
        // The pause follows each job, accepted or not, and the last one too, so the overlay closes
        // only after it.
        co_await QCoro::sleepFor(std::chrono::milliseconds(kCloudJobPauseMs));
    }
    ToastHost::dismissAll();
}
