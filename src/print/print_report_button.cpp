/*
 * Styles the print button and, on a press, gathers the title, header lines, grid and e-mail
 * address into a new print window, awaiting the caller's rows first when a row source is set.
 */
#include "print/print_report_button.h"

#include "print/print_report_form.h"
#include "util/translate.h"
#include "widgets/button/toolbar_colors.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>

namespace {

ExIconButton::Params buttonParams()
{
    ExIconButton::Params b;
    b.text =
        buttonLabel(tt(QStringLiteral("打印")), TextStyle{14.2, QFont::Normal, currentTheme().components.textColor});
    b.padding = QMargins(10, 3, 10, 3);
    b.height = 26;
    b.backgroundColor = ToolbarColors::fill();
    b.borderColor = ToolbarColors::outline();
    b.tooltip = tt(QStringLiteral("打印"));
    return b;
}

} // namespace

PrintReportButton::PrintReportButton(Params params, QWidget *parent)
    : ExIconButton(buttonParams(), parent), m_report(std::move(params))
{
    setOnPressed([this] { open(); }); // not awaited
}

QCoro::Task<void> PrintReportButton::open()
{
    // The wait for the rows can outlast the button, so members may be read after it only while
    // this pointer is still set.
    QPointer<PrintReportButton> self(this);
    if (!m_report.controller)
        co_return;
    PrintReportForm::Params p;
    p.title = m_report.title;
    p.headerLines = m_report.headerLines;
    p.gridController = m_report.controller;
    p.email = m_report.email;
    if (m_report.getReportRows) {
        // Copied into the coroutine, so the function stays alive through the wait even if m_report
        // is destroyed with the button.
        const auto getRows = m_report.getReportRows;
        std::vector<DataRowPtr> rows = co_await getRows();
        if (!self)
            co_return;
        p.reportRows = std::move(rows);
    }
    co_await Routes::inst().to(new PrintReportForm(std::move(p)), ToOptions{.maxWindow = true});
}
