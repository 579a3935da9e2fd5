#include "pages/report/price/price_track_edit_page.h"

#include "model/firm.h"
#include "model/price_track_model.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr qreal kTextSize = 13;
// Room for the prices and a few bills: the dialog takes the page's size when it opens.
constexpr int kMinHeight = 460;

// One line of labels sharing the width in the given proportions; the first one starts, the
// others end at the right.
QWidget *textLine(const QStringList &texts, const QList<int> &stretch, const QColor &firstColor,
                  const QColor &otherColor, const QString &name, QMargins margins = QMargins(12, 6, 12, 6))
{
    auto *line = new QWidget;
    line->setObjectName(name);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(margins);
    row->setSpacing(8);
    for (int i = 0; i < texts.size(); ++i) {
        QLabel *cell = plainLabel(texts[i], kTextSize, i == 0 ? firstColor : otherColor);
        cell->setObjectName(QStringLiteral("priceTrackCell"));
        if (i > 0)
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(cell, stretch.value(i, 1));
    }
    return line;
}

QString billTypeName(qint64 type)
{
    const auto config = Firm::billConfigList.constFind(type);
    return config == Firm::billConfigList.constEnd() ? QString() : config->typeName.value_or(QString());
}

} // namespace

Result<PriceTrackEditPage::Args> PriceTrackEditPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    const QVariant track = map.value(QStringLiteral("trackData"));
    const QVariant tp = map.value(QStringLiteral("tpData"));
    if (track.metaType() != QMetaType::fromType<PriceTrackDetailData>())
        return Error{QStringLiteral("trackData is no tracked price record")};
    if (tp.metaType() != QMetaType::fromType<TpData>() || !tp.value<TpData>().id)
        return Error{QStringLiteral("tpData is no partner with an id")};
    bool ok = false;
    const qint64 goodsId = map.value(QStringLiteral("goodsId")).toLongLong(&ok);
    if (!ok)
        return Error{QStringLiteral("goodsId is no integer")};
    Args args;
    args.trackData = track.value<PriceTrackDetailData>();
    args.tpData = tp.value<TpData>();
    args.goodsId = goodsId;
    const QVariant open = map.value(QStringLiteral("canOpenBill"));
    args.canOpenBill = !open.isValid() || open.toBool();
    return args;
}

PriceTrackEditPage::PriceTrackEditPage(const Args &args, QWidget *parent) : QWidget(parent), m_args(args)
{
    setObjectName(QStringLiteral("PriceTrackEditPage"));
    setMinimumHeight(kMinHeight);
    const PageStyle &st = currentTheme().page;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);

    const QList<int> stretch{2, 1, 1};
    QList<QWidget *> prices;
    prices << textLine({tt(QStringLiteral("规格")),
                        tt(QStringLiteral("最近")) + QLatin1Char(' ') + m_args.trackData.levelName.value_or(QString()),
                        tt(QStringLiteral("最近折扣"))},
                       stretch, st.secondaryText, st.secondaryText, QStringLiteral("priceTrackHead"));
    for (const PriceTrackDetailDataDetail &detail : m_args.trackData.detail)
        prices << textLine(
            {detail.specName.value_or(QString()), roundToPrice(detail.price), roundToDiscount(detail.discount)},
            stretch, st.secondaryText, st.text, QStringLiteral("priceTrackLine"));
    column->addWidget(FieldCard::column(prices));

    QLabel *history = plainLabel(tt(QStringLiteral("最近价格历史")), kTextSize, st.secondaryText);
    history->setObjectName(QStringLiteral("priceTrackHistory"));
    column->addWidget(history);

    m_billBox = new QWidget;
    m_billLayout = new QVBoxLayout(m_billBox);
    m_billLayout->setContentsMargins(0, 0, 0, 0);
    m_billLayout->setSpacing(8);
    auto *scroll = new MousePanScrollView(m_billBox);
    scroll->setObjectName(QStringLiteral("priceTrackBills"));
    column->addWidget(scroll, 1);
    rebuildBills();
}

void PriceTrackEditPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    loadBillList(); // not awaited: the page shows the bills when they come
}

QCoro::Task<void> PriceTrackEditPage::loadBillList()
{
    const Alive alive = m_life.watch();
    // Newest first: by date, descending.
    QList<PriceTrackBillData> bills = co_await PriceTrackModel::trackBillList(0, m_args.goodsId, 0, m_args.tpData.id);
    if (!alive)
        co_return;
    m_bills = std::move(bills);
    m_loaded = true;
    rebuildBills();
}

void PriceTrackEditPage::rebuildBills()
{
    const PageStyle &st = currentTheme().page;
    while (QLayoutItem *item = m_billLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (!m_loaded || m_bills.isEmpty()) {
        QLabel *note = plainLabel(m_loaded ? tt(QStringLiteral("没有交易记录")) : tt(QStringLiteral("加载中...")),
                                  kTextSize, st.secondaryText);
        note->setObjectName(QStringLiteral("priceTrackNote"));
        note->setAlignment(Qt::AlignCenter);
        m_billLayout->addWidget(note);
        m_billLayout->addStretch(1);
        return;
    }
    const QList<int> stretch{2, 1, 1};
    for (int i = 0; i < m_bills.size(); ++i) {
        const PriceTrackBillData &bill = m_bills[i];
        auto *content = new QWidget;
        auto *lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto *top = new QHBoxLayout;
        auto *names = new QVBoxLayout;
        QLabel *type = plainLabel(billTypeName(bill.typeId.optional().value_or(0)), kTextSize, st.text, QFont::Bold);
        type->setObjectName(QStringLiteral("priceTrackBillType"));
        QLabel *code = plainLabel(bill.code.optional().value_or(QString()), kTextSize, st.secondaryText);
        code->setObjectName(QStringLiteral("priceTrackBillCode"));
        names->addWidget(type);
        names->addWidget(code);
        top->addLayout(names, 1);
        const QString time = bill.accountTime.optional().value_or(QString());
        QLabel *when = plainLabel(timeStrToDateTime(time).valueOr(time), kTextSize, st.text, QFont::Bold);
        when->setObjectName(QStringLiteral("priceTrackBillTime"));
        top->addWidget(when, 0, Qt::AlignRight | Qt::AlignTop);
        lines->addLayout(top);
        for (const PriceTrackBillDataSpecPrice &spec :
             bill.specPrice.optional().value_or(QList<PriceTrackBillDataSpecPrice>()))
            lines->addWidget(
                textLine({spec.name.optional().value_or(QString()), roundToPrice(spec.price.optional().value_or(0)),
                          roundToPrice(spec.discount.optional().value_or(0))},
                         stretch, st.text, st.text, QStringLiteral("priceTrackBillSpec"), QMargins(8, 2, 8, 2)));

        ExIconButton::Params p;
        p.text = content;
        // The card's content takes its whole width: the time stands at the right edge.
        content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        content->setMinimumWidth(1);
        p.alignment = {};
        p.padding = QMargins(8, 6, 8, 6);
        p.backgroundColor = st.card;
        p.borderRadius = CornerRadii::all(8);
        // Without the right to open bills the cards only show.
        if (m_args.canOpenBill)
            p.onPressed = [this, i] { openBill(i); };
        auto *card = new ExIconButton(std::move(p));
        card->setObjectName(QStringLiteral("priceTrackBill"));
        m_billLayout->addWidget(card);
    }
    m_billLayout->addStretch(1);
}

void PriceTrackEditPage::openBill(int index)
{
    if (!m_args.canOpenBill || index < 0 || index >= m_bills.size())
        return;
    const qint64 type = m_bills[index].typeId.optional().value_or(0);
    GoBillFormArgs args;
    args.billId = m_bills[index].id.optional();
    BillList list;
    for (const PriceTrackBillData &bill : std::as_const(m_bills))
        list.append(BillListItem{bill.id.optional().value_or(0), bill.typeId.optional().value_or(0)});
    args.nextBillList = list;
    // The dialog goes first: the bill opens in a tab under it.
    popDialog(this);
    FormRoutes::inst().goBillForm(type, std::move(args));
}
