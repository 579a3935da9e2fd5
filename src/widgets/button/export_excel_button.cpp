/*
 * Sets up an icon button with a fixed glyph and colour, and passes each press, with the title held
 * at that moment, to the exporter given at construction.
 */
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
    return b;
}

} // namespace

ExportExcelButton::ExportExcelButton(Params params, QWidget *parent)
    : ExIconButton(excelParams(params), parent), m_title(params.title)
{
    // The title is read at the press: a form may rename what it lists meanwhile.
    ExcelExporter *controller = params.controller;
    // Copied out because params is gone once the constructor returns; with a null controller a
    // press does nothing.
    const bool uuid = params.uuid;
    setOnPressed([this, controller, uuid] {
        if (controller)
            controller->exportExcel(m_title, uuid);
    });
}
