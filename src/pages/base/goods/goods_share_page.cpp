#include "pages/base/goods/goods_share_page.h"

#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

Result<GoodsSharePage::Args> GoodsSharePage::Args::fromVariant(const QVariant &arguments)
{
    const QVariant list = arguments.toMap().value(QStringLiteral("idList"));
    if (!list.canConvert<QVariantList>())
        return Error{QStringLiteral("idList is no list")};
    Args args;
    for (const QVariant &v : list.toList()) {
        bool ok = false;
        const qint64 id = v.toLongLong(&ok);
        if (!ok)
            return Error{QStringLiteral("idList holds something other than integers")};
        args.idList << id;
    }
    return args;
}

GoodsSharePage::GoodsSharePage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("GoodsSharePage"));
}

QWidget *GoodsSharePage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("货品分享")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *GoodsSharePage::buildBody()
{
    QList<QWidget *> rows;
    for (const qint64 id : std::as_const(m_args.idList)) {
        QLabel *line = plainLabel(QString::number(id), 14, currentTheme().page.text);
        line->setObjectName(QStringLiteral("shareGoodsId"));
        rows << line;
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(FieldCard::column(rows));
    column->addStretch(1);
    return body;
}
