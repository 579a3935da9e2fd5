#include "model/excel_model.h"

#include "util/firm_config_access.h"
#include "util/pub_function.h"
#include "util/real_text.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <xlsxwriter.h>

#include <memory>
#include <vector>

namespace {

struct WorkbookCloser
{
    void operator()(lxw_workbook *wb) const
    {
        if (wb)
            workbook_close(wb);
    }
};

lxw_format *formatFor(lxw_workbook *wb, const ExcelCellStyle &style)
{
    lxw_format *f = workbook_add_format(wb);
    if (style.bold)
        format_set_bold(f);
    if (style.fontSize)
        format_set_font_size(f, *style.fontSize);
    if (!style.fontColor.isEmpty()) {
        bool ok = false;
        const uint argb = style.fontColor.toUInt(&ok, 16);
        if (ok)
            format_set_font_color(f, lxw_color_t(argb & 0xFFFFFFu));
    }
    return f;
}

QString errorText(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

bool holdsValues(const ExcelRow &row)
{
    for (const ExcelCell &cell : row) {
        if (!std::holds_alternative<std::monostate>(cell))
            return true;
    }
    return false;
}

} // namespace

Result<void> ExcelModel::writeWorkbook(const QString &path, const QList<ExcelRow> &rows,
                                       const ExcelRowStyles &rowStyle)
{
    const QByteArray nativePath = QFile::encodeName(QDir::toNativeSeparators(path));
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new(nativePath.constData()));
    if (!wb)
        return Error{QStringLiteral("cannot create the workbook")};
    lxw_worksheet *sheet = workbook_add_worksheet(wb.get(), nullptr); // "Sheet1"
    if (!sheet)
        return Error{QStringLiteral("cannot create the sheet")};
    // An empty text is written through a format so that its cell, and so its row, exists.
    lxw_format *plain = workbook_add_format(wb.get());

    lxw_row_t sheetRow = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ExcelRow &row = rows[i];
        if (!holdsValues(row))
            continue;
        const auto styleIt = rowStyle.find(int(i));
        lxw_format *format = styleIt != rowStyle.end() ? formatFor(wb.get(), *styleIt) : nullptr;
        for (qsizetype c = 0; c < row.size(); ++c) {
            const auto col = lxw_col_t(c);
            lxw_error err = LXW_NO_ERROR;
            const ExcelCell &cell = row[c];
            if (const auto *text = std::get_if<QString>(&cell)) {
                if (text->isEmpty())
                    err = worksheet_write_blank(sheet, sheetRow, col, format ? format : plain);
                else
                    err = worksheet_write_string(sheet, sheetRow, col, text->toUtf8().constData(), format);
            } else if (const auto *integer = std::get_if<qint64>(&cell)) {
                err = worksheet_write_number(sheet, sheetRow, col, double(*integer), format);
            } else if (const auto *real = std::get_if<double>(&cell)) {
                err = worksheet_write_number(sheet, sheetRow, col, *real, format);
            } else if (const auto *truth = std::get_if<bool>(&cell)) {
                err = worksheet_write_boolean(sheet, sheetRow, col, *truth ? 1 : 0, format);
            } else if (format) {
                err = worksheet_write_blank(sheet, sheetRow, col, format);
            }
            if (err != LXW_NO_ERROR)
                return Error{errorText(err)};
        }
        ++sheetRow;
    }
    const lxw_error closed = workbook_close(wb.release());
    if (closed != LXW_NO_ERROR)
        return Error{errorText(closed)};
    return {};
}

QCoro::Task<void> ExcelModel::exportExcelFile(QString fileName, QList<ExcelRow> rows,
                                              std::optional<ExcelRowStyles> rowStyle)
{
    const auto fail = [](const QString &error) { uiToast(ttArgs(QStringLiteral("excel导出失败: %s"), {error})); };

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        fail(scratch.errorString());
        co_return;
    }
    const QString encodedPath = scratch.filePath(QStringLiteral("book.xlsx"));
    const Result<void> written = writeWorkbook(encodedPath, rows, rowStyle.value_or(ExcelRowStyles{}));
    if (!written) {
        fail(written.error().message);
        co_return;
    }
    QFile encoded(encodedPath);
    if (!encoded.open(QIODevice::ReadOnly)) {
        fail(encoded.errorString());
        co_return;
    }
    const QByteArray bytes = encoded.readAll();
    encoded.close();

    QVariantMap dialog;
    dialog.insert(QStringLiteral("title"), tt(QStringLiteral("选择保存文件路径")));
    dialog.insert(QStringLiteral("fileName"), fileName + QStringLiteral(".xlsx"));
    dialog.insert(QStringLiteral("mimeType"), mimeType);
    const QVariant chosen = co_await uiOpenRoute(saveRoute, std::move(dialog));
    const QString path = chosen.toString();
    if (path.isEmpty())
        co_return; // cancelled: nothing written, nothing said

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        fail(out.errorString());
        co_return;
    }
    // The tips dialog may stay open after the export has completed.
    uiTips(ttArgs(QStringLiteral("导出成功，文件存放到：\n%s"), {QDir::toNativeSeparators(path)}));
}

namespace {

struct ReportColumn
{
    QString title;
    QChar kind; // 'q', 't', 'p', 'd', or null for a plain column
};

ReportColumn parseColumn(const QString &spec)
{
    const qsizetype first = spec.indexOf(u',');
    if (first < 0)
        return {spec, QChar()};
    const QString kind = spec.mid(spec.lastIndexOf(u',') + 1);
    QChar k;
    if (kind.size() == 1 && QStringLiteral("qtpd").contains(kind[0]))
        k = kind[0];
    return {spec.left(first), k};
}

int decimalsFor(QChar kind)
{
    const auto values = firmConfigValues();
    std::optional<int> n;
    if (values) {
        if (kind == u'q')
            n = values->decimalQty;
        else if (kind == u't')
            n = values->decimalTotal;
        else if (kind == u'p')
            n = values->decimalPrice;
        else
            n = values->decimalDiscount;
    }
    return n.value_or(2);
}

double numberUnder(const Json &record, const QString &key)
{
    if (!record.is_object())
        return 0;
    const auto it = record.find(key.trimmed().toStdString());
    if (it == record.end() || !it->is_number())
        return 0;
    return it->get<double>();
}

ExcelCell plainCell(const Json &record, const QString &key)
{
    if (!record.is_object())
        return {};
    const auto it = record.find(key.trimmed().toStdString());
    if (it == record.end())
        return {};
    switch (it->type()) {
    case Json::value_t::string:
        return QString::fromStdString(it->get<std::string>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return qint64(it->get<qint64>());
    case Json::value_t::number_float:
        return it->get<double>();
    case Json::value_t::boolean:
        return it->get<bool>();
    case Json::value_t::null:
        return {};
    default:
        return QString::fromStdString(it->dump());
    }
}

QString totalText(double total, int decimals)
{
    // Rounded again so that sums of rounded values carry no binary residue (0.1 + 0.2).
    const double rounded = roundTo(total, decimals);
    if (rounded == 0)
        return {};
    QString text = realToQString(rounded);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text;
}

} // namespace

QList<ExcelRow> ExcelModel::reportRows(const QList<Json> &records, const QString &subtitle, const QStringList &keys,
                                       const QStringList &columns, const QString &title)
{
    QList<ReportColumn> cols;
    for (const QString &spec : columns)
        cols << parseColumn(spec);

    QList<ExcelRow> rows;
    rows << ExcelRow{title} << ExcelRow{subtitle} << ExcelRow{QString()};
    ExcelRow header;
    for (const ReportColumn &c : cols)
        header << c.title;
    rows << header;

    std::vector<double> totals(size_t(cols.size()), 0.0);
    for (const Json &record : records) {
        ExcelRow row;
        for (qsizetype j = 0; j < cols.size(); ++j) {
            const QString key = keys.value(j);
            const QChar kind = cols[j].kind;
            if (kind == u'q' || kind == u't') {
                const int n = decimalsFor(kind);
                double sum = 0;
                for (const QString &part : key.split(u'+'))
                    sum += roundTo(numberUnder(record, part), n);
                row << sum;
                totals[size_t(j)] += sum;
            } else if (kind == u'p' || kind == u'd') {
                row << roundTo(numberUnder(record, key), decimalsFor(kind));
            } else {
                row << plainCell(record, key);
            }
        }
        rows << row;
    }

    rows << ExcelRow{QString()};
    ExcelRow totalRow;
    for (qsizetype j = 0; j < cols.size(); ++j) {
        if (j == 0)
            totalRow << tt(QStringLiteral("合计")) + QStringLiteral("：");
        else if (cols[j].kind == u'q' || cols[j].kind == u't')
            totalRow << totalText(totals[size_t(j)], decimalsFor(cols[j].kind));
        else
            totalRow << QString();
    }
    if (cols.isEmpty())
        totalRow << tt(QStringLiteral("合计")) + QStringLiteral("：");
    rows << totalRow;
    return rows;
}

QCoro::Task<void> ExcelModel::exportReportExcel(QList<Json> records, QString subtitle, QStringList keys,
                                                QStringList columns, bool allLoaded, QString title)
{
    if (!allLoaded) {
        const bool go = co_await uiConfirm(
            tt(QStringLiteral("统计数据没有加载完全，可向下滑动全部数据后再试。\n确认生成不完整数据的excel吗？")));
        if (!go)
            co_return;
    }
    co_await exportExcelFile(title + subtitle, reportRows(records, subtitle, keys, columns, title));
}
