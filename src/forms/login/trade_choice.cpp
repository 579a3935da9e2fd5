/*
 * Keeps one option widget per entry of the shared `Firm::tradeList`, together with the index of
 * the picked one. The constructor builds from whatever the list holds; load() and a tradeToSend()
 * that found no trades build again after their request. A click runs pick(), which restyles the
 * options or makes them anew and then reports the index.
 */
#include "forms/login/trade_choice.h"

#include "model/firm.h"
#include "util/language.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/wrap_layout.h"

#include <QPointer>

#include <utility>

TradeChoice::TradeChoice(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    m_layout = new WrapLayout(m_params.spacing, m_params.lineSpacing, this);
    build();
}

QCoro::Task<void> TradeChoice::load()
{
    const QPointer<TradeChoice> self(this);
    co_await Firm::loadTradeList();
    if (self)
        build();
}

QCoro::Task<std::optional<qint64>> TradeChoice::tradeToSend()
{
    // An index past the end falls back to the first trade: with 3 trades and m_picked 5, the first
    // one's id is answered.
    if (!Firm::tradeList.isEmpty())
        co_return Firm::tradeList.value(m_picked, Firm::tradeList.first()).id;
    const QPointer<TradeChoice> self(this);
    co_await Firm::loadTradeList();
    if (self) {
        m_picked = 0;
        build();
    }
    // Answered even when the request brought trades: the caller has to ask again.
    co_return std::nullopt;
}

void TradeChoice::pick(int index)
{
    m_picked = index;
    if (m_params.showPicked) {
        for (int i = 0; i < m_options.size(); ++i)
            m_params.showPicked(m_options[i], i == index);
    } else {
        build();
    }
    if (m_params.onPicked)
        m_params.onPicked(index);
}

void TradeChoice::build()
{
    // A pick may make the options anew from inside one of them, so the old ones go after it returns.
    for (QWidget *old : std::as_const(m_options)) {
        old->hide();
        m_layout->removeWidget(old);
        old->deleteLater();
    }
    m_options.clear();
    for (int i = 0; i < Firm::tradeList.size(); ++i) {
        QWidget *option =
            m_params.makeOption(Language::trans(Firm::tradeList[i].name), i == m_picked, [this, i] { pick(i); });
        option->setObjectName(QStringLiteral("trade%1").arg(i));
        m_layout->addWidget(option);
        m_options << option;
    }
    updateGeometry();
    refitDialog(this);
}
