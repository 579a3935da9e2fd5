#include "forms/report/stock/stock_query_info_form.h"

#include "model/firm.h"
#include "model/stock_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/editor/item_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr qreal kTextSize = 13;
const QString kHidden = QStringLiteral("***");

// An integer of the arguments' map; false when it holds something else.
bool readId(const QVariantMap &map, const char *key, std::optional<qint64> &out)
{
    const QVariant v = map.value(QLatin1String(key));
    if (!v.isValid() || v.isNull())
        return true;
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    if (!ok)
        return false;
    out = id;
    return true;
}

// One line of the SKU table: the columns share the width in the given proportions.
QWidget *tableLine(const QStringList &texts, const QList<int> &stretch, bool head, const QString &name = {})
{
    const PageStyle &st = currentTheme().page;
    auto *line = new QWidget;
    line->setObjectName(name);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    for (int i = 0; i < texts.size(); ++i) {
        QLabel *cell = plainLabel(texts[i], kTextSize, head ? st.secondaryText : st.text);
        cell->setObjectName(QStringLiteral("stockCell"));
        if (i > 0)
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(cell, stretch.value(i, 1));
    }
    return line;
}

QString skuName(const StockInfoDataWhseListDetail &detail)
{
    QStringList parts;
    for (const QString &part :
         {detail.specName.value_or(QString()), detail.colorName, detail.sizeName.value_or(QString())})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char(' '));
}

} // namespace

Result<StockQueryInfoForm::Args> StockQueryInfoForm::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the stock detail takes a map of arguments")};
    const QVariantMap map = arguments.toMap();
    std::optional<qint64> goodsId;
    std::optional<qint64> whseId;
    if (!readId(map, "goodsId", goodsId) || !goodsId)
        return Error{QStringLiteral("goodsId is no integer")};
    if (!readId(map, "whseId", whseId))
        return Error{QStringLiteral("whseId is no integer")};
    return Args{*goodsId, whseId.value_or(0)};
}

StockQueryInfoForm::StockQueryInfoForm(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("StockQueryInfoForm"));
}

QWidget *StockQueryInfoForm::title()
{
    auto *t = new QLabel(tt(QStringLiteral("库存详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> StockQueryInfoForm::loadData()
{
    const QPointer<StockQueryInfoForm> self(this);
    std::optional<StockInfoData> info = co_await StockModel::loadStockInfo(m_args.goodsId);
    if (!self)
        co_return;
    m_info = std::move(info);
    m_loaded = true;
    rebuild();
}

QWidget *StockQueryInfoForm::buildBody()
{
    const PageStyle &st = currentTheme().page;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    if (!m_loaded || !m_info) {
        QLabel *note = plainLabel(m_loaded ? tt(QStringLiteral("暂无数据")) : tt(QStringLiteral("加载中...")),
                                  kTextSize, st.secondaryText);
        note->setObjectName(QStringLiteral("stockNote"));
        note->setAlignment(Qt::AlignCenter);
        column->addWidget(note);
        column->addStretch(1);
        return body;
    }
    const StockInfoData &info = *m_info;
    const bool costs = Firm::data.viewCostPrice.optional().value_or(false);

    // The warehouses the form shows: the one asked for, or all of them.
    QList<StockInfoDataWhseList> shown;
    for (const StockInfoDataWhseList &whse : info.whseList)
        if (m_args.whseId == 0 || whse.whseId.value_or(0) == m_args.whseId)
            shown << whse;
    double qty = 0;
    double total = 0;
    double orderQty = 0;
    for (const StockInfoDataWhseList &whse : std::as_const(shown)) {
        qty += whse.qty.value_or(0);
        total += whse.total.value_or(0);
        orderQty += whse.orderQty.value_or(0);
    }
    QString whseName = m_args.whseId == 0 ? tt(QStringLiteral("全部仓库")) : QString();
    if (m_args.whseId != 0) {
        for (const StockInfoDataWhseList &whse : std::as_const(shown))
            whseName = whse.whseName.value_or(QString());
        for (const WhseData &whse : std::as_const(Firm::warehouseList))
            if (whseName.isEmpty() && whse.id.value_or(0) == m_args.whseId)
                whseName = whse.name;
    }

    const auto item = [](const QString &title, const QString &value, const char *name) {
        ItemText::Params p;
        p.title = title;
        p.value = value;
        p.padding = QMargins(0, 4, 0, 4);
        auto *w = new ItemText(std::move(p));
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    QList<QWidget *> head;
    head << item(tt(QStringLiteral("编号")), info.goodsCode.value_or(QString()), "stockGoodsCode")
         << item(tt(QStringLiteral("名称")), info.goodsName.value_or(QString()), "stockGoodsName")
         << item(tt(QStringLiteral("单位")), info.unitName.value_or(QString()), "stockUnit")
         << item(tt(QStringLiteral("仓库")), whseName, "stockWhse")
         << item(tt(QStringLiteral("数量")), roundToQty(qty), "stockQty")
         << item(tt(QStringLiteral("成本价")), costs ? roundToPrice(qty == 0 ? 0.0 : total / qty) : kHidden,
                 "stockPrice")
         << item(tt(QStringLiteral("金额")), costs ? roundToTotal(total) : kHidden, "stockTotal")
         << item(tt(QStringLiteral("订单库存")), roundToQty(orderQty), "stockOrderQty");
    column->addWidget(FieldCard::column(head));

    GreyDivider::Params band;
    band.title = tt(QStringLiteral("规格"));
    band.padding = QMargins(12, 6, 12, 6);
    column->addWidget(new GreyDivider(std::move(band)));

    const bool allWhse = m_args.whseId == 0;
    QList<int> stretch{3, 1, 1, 1};
    QStringList titles{tt(QStringLiteral("规格")), tt(QStringLiteral("数量")), tt(QStringLiteral("成本价")),
                       tt(QStringLiteral("金额"))};
    if (allWhse) {
        titles.prepend(tt(QStringLiteral("仓库")));
        stretch.prepend(2);
    }
    QList<QWidget *> lines;
    lines << tableLine(titles, stretch, true, QStringLiteral("stockTableHead"));
    int count = 0;
    for (const StockInfoDataWhseList &whse : std::as_const(shown)) {
        for (const StockInfoDataWhseListDetail &detail : whse.detail) {
            QStringList texts{skuName(detail), roundToQty(detail.qty), costs ? roundToPrice(detail.price) : kHidden,
                              costs ? roundToTotal(detail.total) : kHidden};
            if (allWhse)
                texts.prepend(whse.whseName.value_or(QString()));
            lines << tableLine(texts, stretch, false, QStringLiteral("stockLine"));
            ++count;
        }
    }
    if (count == 0) {
        QLabel *none = plainLabel(tt(QStringLiteral("暂无数据")), kTextSize, st.secondaryText);
        none->setObjectName(QStringLiteral("stockNote"));
        none->setAlignment(Qt::AlignCenter);
        lines << none;
    }
    column->addWidget(FieldCard::column(lines));
    column->addStretch(1);
    return body;
}
