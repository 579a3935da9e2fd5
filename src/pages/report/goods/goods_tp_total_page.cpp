#include "pages/report/goods/goods_tp_total_page.h"

#include "model/goods_total_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/item_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

Result<GoodsTpTotalPage::Args> GoodsTpTotalPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the partners of a goods are opened only with its statistics model")};
}

GoodsTpTotalPage::GoodsTpTotalPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("GoodsTpTotalPage"));
}

GoodsTpTotalPage::~GoodsTpTotalPage() = default;

QWidget *GoodsTpTotalPage::title()
{
    auto *t = new QLabel(m_args.goodsName);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> GoodsTpTotalPage::loadData()
{
    if (!m_args.model)
        co_return;
    const QPointer<GoodsTpTotalPage> self(this);
    // The model stays alive for the request even when the page goes first.
    const std::shared_ptr<GoodsTotalModel> model = m_args.model;
    QList<GoodsTpTotalData> rows = co_await model->GoodsTpTotalList(m_args.goodsId, 0, m_args.tpType);
    if (!self)
        co_return;
    m_rows = std::move(rows);
    m_loaded = true;
    rebuild();
}

QWidget *GoodsTpTotalPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    const auto item = [](const QString &title, const QString &value, const QString &name) {
        ItemText::Params p;
        p.title = title;
        p.value = value;
        p.padding = QMargins(0, 6, 0, 6);
        auto *w = new ItemText(std::move(p));
        w->setObjectName(name);
        return w;
    };
    QList<QWidget *> head;
    head << item(m_args.tpType + QStringLiteral("："),
                 QString::number(m_args.count) +
                     (m_args.tpType == u"销售" ? QLatin1Char(' ') + tt(QStringLiteral("家客户")) : QString()),
                 QStringLiteral("tpTotalCount"));
    QList<QWidget *> lines;
    for (const GoodsTpTotalData &row : std::as_const(m_rows))
        lines << item(row.name.get() + QStringLiteral("："),
                      roundToQty(row.saleQty.get()) + QStringLiteral(", ") + roundToCurrency(row.saleTotal.get()),
                      QStringLiteral("tpTotalLine"));
    if (lines.isEmpty()) {
        QLabel *note = plainLabel(m_loaded ? tt(QStringLiteral("暂无数据")) : tt(QStringLiteral("加载中...")), 13,
                                  st.secondaryText);
        note->setObjectName(QStringLiteral("tpTotalNote"));
        note->setAlignment(Qt::AlignCenter);
        lines << note;
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(FieldCard::column(head));
    column->addWidget(FieldCard::column(lines));
    column->addStretch(1);
    return body;
}
