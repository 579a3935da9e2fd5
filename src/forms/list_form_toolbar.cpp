#include "forms/list_form_toolbar.h"

#include "print/print_report_button.h"
#include "widgets/button/add_base_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/grid/form_grid_controller.h"

#include <QHBoxLayout>

ListFormToolbar::ListFormToolbar(ModuleTitleBar::Params title, const QString &titleName, QWidget *parent)
    : ListFormToolbar(static_cast<QWidget *>(new ModuleTitleBar(std::move(title))), titleName, parent)
{
    m_title = static_cast<ModuleTitleBar *>(m_line->itemAt(0)->widget());
}

ListFormToolbar::ListFormToolbar(QWidget *title, const QString &titleName, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_line = new QHBoxLayout(this);
    m_line->setContentsMargins(0, 0, 0, 0);
    m_line->setSpacing(8);
    title->setObjectName(titleName);
    m_line->addWidget(title, 1, Qt::AlignVCenter);
}

void ListFormToolbar::addTool(QWidget *w, const QString &name)
{
    w->setObjectName(name);
    m_line->addWidget(w, 0, Qt::AlignVCenter);
}

void ListFormToolbar::addExport(FormGridController *controller, const QString &title, const QString &name)
{
    addTool(new ExportExcelButton({.controller = controller, .title = title}), name);
}

PrintReportButton *ListFormToolbar::addPrint(FormGridController *controller, const QString &title,
                                             const QString &name)
{
    auto *print = new PrintReportButton({.controller = controller, .title = title});
    addTool(print, name);
    return print;
}

void ListFormToolbar::addAddButton(std::function<void()> onAdd, const QString &name)
{
    addTool(new AddBaseButton(std::move(onAdd)), name);
}
