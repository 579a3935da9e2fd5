#include "print/template/print_edit_field_page.h"

#include "util/translate.h"

#include <QLabel>

PrintEditFieldPage::PrintEditFieldPage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintEditFieldPage"));
}

QWidget *PrintEditFieldPage::title()
{
    return new QLabel(tt(QStringLiteral("打印文本编辑")));
}

QWidget *PrintEditFieldPage::buildBody()
{
    return new QWidget;
}
