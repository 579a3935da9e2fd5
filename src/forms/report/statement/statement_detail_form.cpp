#include "forms/report/statement/statement_detail_form.h"

#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/editor/item_editor.h"

#include <QLabel>
#include <QVBoxLayout>

Result<StatementDetailForm::Args> StatementDetailForm::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.canConvert<StatementListData>())
        return Error{QStringLiteral("the argument is no statement row")};
    Args args;
    args.data = arguments.value<StatementListData>();
    return args;
}

StatementDetailForm::StatementDetailForm(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("StatementDetailForm"));
}

QWidget *StatementDetailForm::title()
{
    auto *t = new QLabel(m_args.data.name.value_or(QString()) + tt(QStringLiteral("对账明细")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *StatementDetailForm::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    const auto line = [&](const QString &title, const QString &value) {
        ItemText::Params p;
        p.title = title;
        p.value = value;
        column->addWidget(new ItemText(std::move(p)));
    };
    line(tt(QStringLiteral("往来单位")), m_args.data.name.value_or(QString()));
    line(tt(QStringLiteral("往来单位类型")),
         m_args.data.type.value_or(0) == 1 ? tt(QStringLiteral("客户")) : tt(QStringLiteral("供应商")));
    line(tt(QStringLiteral("欠款")), roundToCurrency(m_args.data.debt));
    column->addStretch(1);
    return body;
}
