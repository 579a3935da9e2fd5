#include "print/template/print_edit_table_page.h"

#include "util/translate.h"

#include <QLabel>

PrintEditTablePage::PrintEditTablePage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintEditTablePage"));
}

QWidget *PrintEditTablePage::title()
{
    return new QLabel(tt(QStringLiteral("打印表格编辑")));
}

QWidget *PrintEditTablePage::buildBody()
{
    return new QWidget;
}
