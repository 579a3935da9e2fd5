#pragma once

#include "util/result.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// The rows of the first sheet of an xlsx workbook, each as the texts of its cells from column A.
struct XlsxSheet
{
    // Row 1 first; blank rows between rows holding values are empty lists, and a row ends at its
    // last cell holding a value.
    QList<QStringList> rows;
};
Q_DECLARE_METATYPE(XlsxSheet)

// The spreadsheet reader: the first sheet (in the workbook's own order) of an xlsx workbook, with
// every cell rendered as text. Numbers come out as their shortest plain decimal text with the
// firm's decimal mark, dates as "yyyy-MM-dd" (plus " HH:mm:ss" when they hold a time).
class XlsxReader
{
public:
    XlsxReader() = delete;

    // Error codes the caller tells apart; any other failure (no zip, a damaged archive, no
    // workbook part, broken XML, a part inflating past the bound) has code 0.
    static constexpr int kNoSheet = 1;     // the workbook names no first sheet, or it is missing
    static constexpr int kTooManyRows = 2; // "too many rows: N", N the sheet's row count

    // No part of a workbook may inflate past this; a sheet of 100,000 rows of 20 cells needs
    // about a third of it.
    static constexpr qint64 kMaxPartBytes = qint64(256) << 20;

    // rowLimit >= 0: a sheet with more rows than that is only counted, never held, and answers
    // kTooManyRows.
    static Result<XlsxSheet> readFile(const QString &path, int rowLimit = -1);
    static Result<XlsxSheet> read(const QByteArray &bytes, int rowLimit = -1);

    // The N of a kTooManyRows error (0 for any other error).
    static int rowCountOf(const Error &error);
};
