#include "print/print_report_button.h"

#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/toolbar_colors.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

ExIconButton::Params printParams(const PrintReportButton::Params &p)
{
    ExIconButton::Params b;
    b.text = buttonLabel(tt(QStringLiteral("打印")), TextStyle{14.2, QFont::Normal, currentTheme().components.textColor});
    b.padding = QMargins(10, 3, 10, 3);
    b.height = 26;
    b.backgroundColor = ToolbarColors::fill();
    b.borderColor = ToolbarColors::outline();
    b.tooltip = tt(QStringLiteral("打印"));
    FormGridController *controller = p.controller;
    const QString title = p.title;
    b.onPressed = [controller, title] {
        if (!controller)
            return;
        Routes::inst().to(new PrintReportForm(title, int(controller->rows().size())),
                          ToOptions{.maxWindow = true}); // not awaited
    };
    return b;
}

} // namespace

PrintReportButton::PrintReportButton(Params params, QWidget *parent) : ExIconButton(printParams(params), parent) {}

PrintReportForm::PrintReportForm(QString title, int rowCount, QWidget *parent)
    : WindowState(parent), m_title(std::move(title)), m_rowCount(rowCount)
{
    setObjectName(QStringLiteral("PrintReportForm"));
}

QWidget *PrintReportForm::title()
{
    const ThemeData &theme = currentTheme();
    return plainLabel(tt(QStringLiteral("打印")), 15.6, theme.page.text, QFont::Bold);
}

QWidget *PrintReportForm::body()
{
    const ThemeData &theme = currentTheme();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 60, 20, 20);
    QLabel *name = plainLabel(m_title + QStringLiteral(" (%1)").arg(m_rowCount), 14.2, theme.page.text);
    name->setObjectName(QStringLiteral("printReportName"));
    column->addWidget(name, 0, Qt::AlignHCenter);
    ExButton::Params p;
    p.text = tt(QStringLiteral("关闭"));
    p.style = TST::primary();
    p.borderColor = theme.primary;
    p.width = 120;
    p.height = 36;
    p.onPressed = [] { Routes::inst().back(); };
    auto *close = new ExButton(std::move(p), box);
    close->setObjectName(QStringLiteral("printReportClose"));
    column->addWidget(close, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}
