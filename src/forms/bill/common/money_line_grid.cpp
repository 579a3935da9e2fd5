#include "forms/bill/common/money_line_grid.h"

#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/subject_model.h"
#include "util/json_variant.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QPainter>

namespace MoneyLineGrid {

namespace {

constexpr int kFilledGlyph = 0xE834;
constexpr int kEmptyGlyph = 0xE835;
constexpr double kFillGlyphSize = 22;

const QString kName = QStringLiteral("name");
const QString kCode = QStringLiteral("code");
const QString kMoney = QStringLiteral("money");
const QString kPicture = QStringLiteral("money_picture");
const QString kSelect = QStringLiteral("is_select");

void drawGlyph(QPainter &p, const QRectF &box, int glyph, double size, const QColor &color)
{
    p.save();
    p.setFont(IconFont::font(size));
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, IconFont::glyph(glyph));
    p.restore();
}

QCoro::Task<FormGridPage> answerPage(QList<Json> rows)
{
    co_return FormGridPage(std::move(rows));
}

DataColumnPtr column(const QString &title, const QString &field, DataColumnTypePtr type, double width)
{
    DataColumnPtr c = DataColumn::make(title, field, std::move(type));
    c->width = width;
    return c;
}

} // namespace

QString rowCode(DataRow &row)
{
    const DataCell *cell = row.cell(kCode);
    return cell && !cell->value().isNull() ? cell->value().toString() : QString();
}

double rowMoney(DataRow &row)
{
    const DataCell *cell = row.cell(kMoney);
    return cell ? DataColumnTypeDouble::toDouble(cell->value()) : 0.0;
}

QVariantMap rowValues(const SubjectItem &line)
{
    QVariantMap values;
    const Json json = subjectItemToJson(line);
    for (auto it = json.begin(); it != json.end(); ++it)
        values.insert(QString::fromStdString(it.key()), jsonVariant(it.value()));
    return values;
}

FormGridLoader loader(std::function<const BillSubject *()> group)
{
    return [group = std::move(group)](int page, int pageSize, std::optional<QString>, std::optional<bool>) {
        QList<Json> rows;
        if (const BillSubject *lines = group ? group() : nullptr) {
            const qsizetype first = qsizetype(std::max(page - 1, 0)) * pageSize;
            for (qsizetype i = first; i < lines->itemList.size() && i < first + pageSize; ++i)
                rows.append(subjectItemToJson(*lines->itemList[i]));
        }
        return answerPage(std::move(rows));
    };
}

DataColumnPtr nameColumn(const QString &title, double width)
{
    DataColumnPtr c = column(title, kName, DataColumnType::text(), width);
    c->readOnly = true;
    return c;
}

DataColumnPtr moneyColumn(const QString &title, double width, bool total)
{
    DataColumnPtr c = column(title, kMoney, DataColumnType::doubleType(BillMath::totalDecimals(), true, false), width);
    c->showTotal = total;
    return c;
}

DataColumnPtr drawnColumn(const QString &title, const QString &field, DataColumnTypePtr type, double width)
{
    DataColumnPtr c = column(title, field, std::move(type), width);
    c->readOnly = true;
    c->enableEditingMode = false;
    c->enableSorting = false;
    c->enableFilterMenuItem = false;
    return c;
}

DataColumnPtr iconColumn(double width)
{
    DataColumnPtr picture = drawnColumn(tt(QStringLiteral("图")), kPicture, DataColumnType::dynamic(), width);
    picture->titleTextAlign = DataColumnTextAlign::Center;
    picture->cellPadding = QMarginsF(0, 0, 0, 0);
    picture->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        const SubjectIcon icon = SubjectModel::icon(ctx.row ? rowCode(*ctx.row) : QString());
        view.paint = [icon](QPainter &p, const QRectF &box) {
            drawGlyph(p, box, int(icon.glyph), icon.size, QColor::fromRgb(icon.color));
        };
        return view;
    };
    return picture;
}

DataColumnPtr fillColumn(double width)
{
    DataColumnPtr fill = drawnColumn(tt(QStringLiteral("填充")), kSelect, DataColumnType::dynamic(), width);
    fill->titleTextAlign = DataColumnTextAlign::Center;
    fill->cellPadding = QMarginsF(0, 0, 0, 0);
    fill->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        const bool selected = ctx.cell && ctx.cell->value().toBool();
        view.paint = [selected](QPainter &p, const QRectF &box) {
            drawGlyph(p, box, selected ? kFilledGlyph : kEmptyGlyph, kFillGlyphSize,
                      selected ? currentTheme().primary : currentTheme().dialog.grey);
        };
        return view;
    };
    return fill;
}

} // namespace MoneyLineGrid
