#include "print/print_bill_form.h"

#include "model/bill/bm.h"
#include "model/firm.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

PrintBillForm::PrintBillForm(BM &bm, QWidget *parent) : WindowState(parent), m_bm(bm)
{
    setObjectName(QStringLiteral("PrintBillForm"));
}

QWidget *PrintBillForm::title()
{
    const ThemeData &theme = currentTheme();
    return plainLabel(tt(QStringLiteral("打印")), 15.6, theme.page.text, QFont::Bold);
}

QWidget *PrintBillForm::body()
{
    const ThemeData &theme = currentTheme();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 60, 20, 20);
    const auto config = Firm::billConfigList.constFind(m_bm.typeId);
    const QString typeName =
        config == Firm::billConfigList.constEnd() ? QString() : config->typeName.value_or(QString());
    QLabel *bill = plainLabel(typeName + QStringLiteral(" (%1)").arg(m_bm.code), 14.2, theme.page.text);
    bill->setObjectName(QStringLiteral("printBillName"));
    column->addWidget(bill, 0, Qt::AlignHCenter);
    ExButton::Params p;
    p.text = tt(QStringLiteral("关闭"));
    p.style = TST::primary();
    p.borderColor = theme.primary;
    p.width = 120;
    p.height = 36;
    p.onPressed = [] { Routes::inst().back(); };
    auto *close = new ExButton(std::move(p), box);
    close->setObjectName(QStringLiteral("printClose"));
    column->addWidget(close, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}
