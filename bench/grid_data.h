#pragma once

// The data set the grid benchmarks share: rows of text, integer and decimal cells, repeating a
// pattern of 20 columns (8 texts of 6 to 10 letters, 6 integers below a million, 6 decimals with
// two places), drawn from a fixed seed so that every run and every program sees the same cells.

#include "util/currency.h"
#include "util/session.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_column_type.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QStandardItemModel>
#include <QString>
#include <QVariant>

#include <memory>
#include <random>
#include <vector>

namespace grid_data {
constexpr int kPattern = 20;
constexpr int kTextCols = 8, kIntCols = 6, kDecCols = 6;
static_assert(kTextCols + kIntCols + kDecCols == kPattern);

enum class Kind
{
    Text,
    Int,
    Decimal
};
inline Kind kindOf(int column)
{
    const int c = column % kPattern;
    return c < kTextCols ? Kind::Text : c < kTextCols + kIntCols ? Kind::Int : Kind::Decimal;
}

struct Data
{
    int rows = 0, cols = 0;
    std::vector<QVariant> cells; // row-major
    const QVariant &at(int r, int c) const { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
};

inline Data make(int rows, int cols)
{
    Data out;
    out.rows = rows;
    out.cols = cols;
    out.cells.reserve(size_t(rows) * size_t(cols));
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> letter(0, 25), len(6, 10), num(0, 1000000);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            switch (kindOf(c)) {
            case Kind::Text: {
                QString s;
                for (int i = len(rng); i > 0; --i)
                    s.append(QChar('a' + letter(rng)));
                out.cells.emplace_back(s);
                break;
            }
            case Kind::Int:
                out.cells.emplace_back(qint64(num(rng)));
                break;
            case Kind::Decimal:
                out.cells.emplace_back(num(rng) / 100.0);
                break;
            }
        }
    }
    return out;
}

// Columns "C0", "C1", ... over the fields "f0", "f1", ..., typed after the pattern.
inline std::vector<DataColumnPtr> columns(int count)
{
    std::vector<DataColumnPtr> cols;
    cols.reserve(size_t(count));
    for (int c = 0; c < count; ++c) {
        DataColumnTypePtr type;
        switch (kindOf(c)) {
        case Kind::Text:
            type = DataColumnTypePtr(DataColumnType::text());
            break;
        case Kind::Int:
            type = DataColumnTypePtr(DataColumnType::intType());
            break;
        case Kind::Decimal:
            type = DataColumnTypePtr(DataColumnType::doubleType(2));
            break;
        }
        cols.push_back(DataColumn::make(QString("C%1").arg(c), QString("f%1").arg(c), type));
    }
    return cols;
}

// The grid's rows of the first `count` rows of the data, with a cell per column.
inline std::vector<DataRowPtr> rows(const Data &d, const std::vector<DataColumnPtr> &cols, int count)
{
    std::vector<DataRowPtr> out;
    out.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        std::vector<DataCell> cells;
        cells.reserve(cols.size());
        for (size_t c = 0; c < cols.size(); ++c)
            cells.emplace_back(cols[c]->fieldId, d.at(r, int(c)));
        out.push_back(DataRow::make(std::move(cells)));
    }
    return out;
}

// The same first `count` rows as display data of a QStandardItemModel, one item per cell.
inline void fillModel(QStandardItemModel &model, const Data &d, int count)
{
    model.setColumnCount(d.cols);
    for (int r = 0; r < count; ++r) {
        QList<QStandardItem *> items;
        items.reserve(d.cols);
        for (int c = 0; c < d.cols; ++c) {
            auto *item = new QStandardItem;
            item->setData(d.at(r, c), Qt::DisplayRole);
            items.append(item);
        }
        model.appendRow(items);
    }
}

// The numbers are written in a loaded firm style, as after a login.
inline void useFirmStyle()
{
    Session loggedIn;
    FirmConfigValues v;
    v.decimalQty = v.decimalPrice = v.decimalTotal = v.decimalDiscount = 2;
    loggedIn.config = v;
    setSession(std::move(loggedIn));
    (void)Currency::init();
}
} // namespace grid_data
