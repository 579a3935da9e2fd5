#include "print/print_label_page.h"

#include "print/print_label_form.h"
#include "util/translate.h"

#include <QLabel>

Result<PrintLabelPage::Args> PrintLabelPage::Args::fromVariant(const QVariant &arguments)
{
    // The desktop form reads the same arguments.
    Result<PrintLabelForm::Args> read = PrintLabelForm::Args::fromVariant(arguments);
    if (!read)
        return read.error();
    return Args{read->labels};
}

PrintLabelPage::PrintLabelPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("PrintLabelPage"));
}

QWidget *PrintLabelPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("标签打印预览")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *PrintLabelPage::buildBody()
{
    return PrintLabelForm::labelTable(m_args.labels);
}
