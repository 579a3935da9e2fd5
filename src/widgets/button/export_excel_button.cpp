#include "widgets/button/export_excel_button.h"

#include "util/translate.h"
#include "widgets/button/toolbar_colors.h"

namespace {

ExIconButton::Params excelParams(const ExportExcelButton::Params &p)
{
    ExIconButton::Params b;
    b.icon = ExportExcelButton::kGlyph;
    b.iconColor = QColor::fromRgba(ExportExcelButton::kGlyphColor);
    b.iconSize = p.iconSize;
    b.padding = p.padding;
    b.backgroundColor = ToolbarColors::fill();
    if (p.showBorder)
        b.borderColor = ToolbarColors::outline();
    b.tooltip = tt(QStringLiteral("导出excel"));
    ExcelExporter *controller = p.controller;
    const QString title = p.title;
    const bool uuid = p.uuid;
    b.onPressed = [controller, title, uuid] {
        if (controller)
            controller->exportExcel(title, uuid);
    };
    return b;
}

} // namespace

ExportExcelButton::ExportExcelButton(Params params, QWidget *parent) : ExIconButton(excelParams(params), parent)
{
}
