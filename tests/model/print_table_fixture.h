/*
 * Builds goods JSON and template columns in memory, runs the print table builder on them and turns
 * the resulting rows into strings that a test can compare. The builder takes its settings from one
 * shared PrintModel, so enterModel has to run before a build and leaveModel after it to hand the
 * line width back. A test passes a table row and a goods list to the build helper by reference,
 * and both can come back changed.
 */
#pragma once

#include "model/print_model.h"
#include "util/device_utils.h"
#include "util/firm_config_scope.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

// Goods lines, template columns and a table row for the print table builder, on a 96-unit line
// without grid, phone-width characters and two decimals.
class PrintTableParts
{
protected:
    void enterModel()
    {
        DeviceUtils::setDesktopForTest(false);
        PrintModel &m = model();
        // The old width has to be read before the next line overwrites it, since leaveModel
        // restores it from this member.
        m_width = m.maxCharLength;
        m.maxCharLength = 96;
        m.templateMode = false;
        m.lastFieldCells.clear();
        m.tableRows.clear();
        m.pendingLines.clear();
    }

    void leaveModel()
    {
        PrintModel &m = model();
        m.maxCharLength = m_width;
        m.lastFieldCells.clear();
        m.tableRows.clear();
        m.pendingLines.clear();
        DeviceUtils::setDesktopForTest(std::nullopt);
    }

    static PrintModel &model() { return PrintModel::instance(); }

    // A template column of a goods table.
    static PrtTemplateDataRowField col(QString key, QString style, QString title = {}, QString subEntity = {})
    {
        PrtTemplateDataRowField f;
        f.type = QStringLiteral("field");
        f.entity = QStringLiteral("goods");
        f.key = std::move(key);
        f.style = std::move(style);
        if (!title.isEmpty())
            f.title = std::move(title);
        if (!subEntity.isEmpty())
            f.subEntity = std::move(subEntity);
        f.align = 0;
        return f;
    }
    static PrtTemplateDataRowField goodsCol(QString key, QString title = {})
    {
        return col(std::move(key), QStringLiteral("一级明细"), std::move(title));
    }
    static PrtTemplateDataRowField lineCol(QString key, QString title = {})
    {
        return col(std::move(key), QStringLiteral("二级明细"), std::move(title), QStringLiteral("item_list"));
    }

    static PrintRow tableRow(QList<PrtTemplateDataRowField> fields, std::optional<TableStyle> style,
                             std::optional<bool> hideTitle = true)
    {
        PrintRow row;
        row.row.rowType = QStringLiteral("table");
        row.row.field = std::move(fields);
        // An absent style stays absent here, which differs from choosing one: such a table prints
        // its goods without a title row even when titles are allowed.
        row.row.rowTableStyle = style ? std::optional<qint64>(qint64(*style)) : std::nullopt;
        row.row.rowTableHideTitle = hideTitle;
        return row;
    }

    // One goods line with its SKU lines; extra members are merged in.
    static Json goods(const char *code, const char *name, QList<Json> items = {}, const Json &extra = Json::object())
    {
        Json g = {{"code", code}, {"name", name}, {"photo", ""}, {"cart_state", 0}};
        Json list = Json::array();
        for (Json &item : items)
            list.push_back(std::move(item));
        g["item_list"] = std::move(list);
        // Merged last, so a key in extra replaces the default: {"cart_state", 2} wins over the 0
        // above.
        g.update(extra);
        return g;
    }
    // One SKU line of colour and size.
    static Json sku(int colorId, const char *color, int sizeId, const char *size, double qty, double price,
                    const Json &extra = Json::object())
    {
        Json s = {{"spec_id", 1},      {"color_id", colorId},  {"color_name", color},
                  {"size_id", sizeId}, {"size_name", size},    {"qty", qty},
                  {"price", price},    {"total", qty * price}, {"cart_state", 0}};
        // The total is worked out before this merge, so a price or qty given through extra leaves
        // it at the argument values.
        s.update(extra);
        return s;
    }
    static Json list(QList<Json> entries)
    {
        Json out = Json::array();
        for (Json &e : entries)
            out.push_back(std::move(e));
        return out;
    }

    static QList<PrintRow> build(PrintRow &row, Json &entries)
    {
        // Blocks in a local event loop until the coroutine ends, so the tests can stay plain
        // functions.
        return QCoro::waitFor(model().buildTableData(row, entries));
    }

    // Each row as its cells' trimmed texts joined with "|".
    static QStringList texts(const QList<PrintRow> &rows)
    {
        QStringList out;
        for (const PrintRow &row : rows) {
            QStringList cells;
            // Empty cells keep their place: a second detail line reads "|||White|3", which shows
            // that three leading columns were left blank.
            for (const PrintCellPtr &cell : row.cells)
                cells.append(cell->value.trimmed());
            out.append(cells.join(QLatin1Char('|')));
        }
        return out;
    }

    FirmConfigScope config{numberConfig(0)};

private:
    int m_width = 0;
};

// The helpers sit in a base without a gtest parent, so a fixture that already has one can use them
// without inheriting Test twice.
class PrintTableTest : public ::testing::Test, protected PrintTableParts
{
protected:
    void SetUp() override { enterModel(); }
    void TearDown() override { leaveModel(); }
};
