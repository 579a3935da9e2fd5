#include "print/template/print_edit_image_page.h"

#include "util/translate.h"

#include <QLabel>

PrintEditImagePage::PrintEditImagePage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintEditImagePage"));
}

QWidget *PrintEditImagePage::title()
{
    return new QLabel(tt(QStringLiteral("打印图片编辑")));
}

QWidget *PrintEditImagePage::buildBody()
{
    return new QWidget;
}
