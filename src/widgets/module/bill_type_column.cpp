/*
 * Turns the integer cells of a grid column into bill type names with a small picture in front.
 * Both the name and the picture are looked up by type id in the firm's settings at the moment a
 * cell is formatted or rendered, so the column itself stores no copy of those settings. The
 * formatter yields plain text, while the renderer adds a paint callback that draws into the room
 * the cell padding leaves free.
 */
#include "widgets/module/bill_type_column.h"

#include "model/firm.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/module/module_icon.h"

#include <QPainter>

namespace {

constexpr double kIconGap = 4;

} // namespace

QString billTypeName(qint64 typeId)
{
    const auto it = Firm::billConfigList.constFind(typeId);
    return it == Firm::billConfigList.cend() ? QString() : it->typeName.value_or(QString());
}

QPixmap billTypePicture(qint64 typeId)
{
    const auto config = Firm::billConfigList.constFind(typeId);
    // The end check and the unset id check come before the dereference. A null module therefore
    // also covers a type without settings, which keeps the later use of config valid.
    const ModuleData *module =
        config == Firm::billConfigList.cend() || !config->modId ? nullptr : Firm::moduleList.find(*config->modId);
    if (!module)
        return {};
    // The pictures are decoded once; a firm logged in later may name other modules.
    return ModulePicture::ofBillType(typeId, config->typeName.value_or(QString()), *module).pixmap;
}

DataColumnPtr billTypeColumn(const BillTypeColumnParams &params)
{
    DataColumnPtr c = DataColumn::make(params.title, params.field, DataColumnType::text());
    c->width = params.width;
    c->readOnly = true;
    c->formatter = [](const DataCell &cell) -> QVariant {
        const std::optional<qint64> id = gridValueInt(cell.value());
        return id ? billTypeName(*id) : QString();
    };
    const double icon = params.iconSize;
    // The padding before the name keeps the picture's place.
    c->cellPadding = QMarginsF(4 + icon + kIconGap, 0, 4, 0);
    c->renderer = [icon, textSize = params.textSize](const DataColumnRendererContext &ctx) {
        DataCellView view;
        // A missing cell and a value that is no integer both end in an empty view.
        const std::optional<qint64> id = ctx.cell ? gridValueInt(ctx.cell->value()) : std::nullopt;
        if (!id)
            return view;
        view.text = billTypeName(*id);
        view.fontSize = textSize;
        const QPixmap picture = billTypePicture(*id);
        // The width is the divisor in the paint callback, so it must be above 0. The callback
        // holds its own copies of the picture and size because it runs after this function has
        // returned.
        if (!picture.isNull() && picture.width() > 0)
            view.paint = [picture, icon](QPainter &p, const QRectF &box) {
                // The width is fixed and the height follows the proportions: a 40 x 20 picture at
                // icon 19 is 9.5 high. It starts 23 (4 + 19) before the box, inside the left
                // padding of 27.
                const double h = icon * picture.height() / picture.width();
                const QRectF at(box.left() - kIconGap - icon, box.center().y() - h / 2, icon, h);
                p.save();
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawPixmap(at, picture, picture.rect());
                p.restore();
            };
        return view;
    };
    return c;
}
