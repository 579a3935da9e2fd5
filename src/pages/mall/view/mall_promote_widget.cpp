#include "pages/mall/view/mall_promote_widget.h"

#include "pages/mall/view/width_box.h"
#include "widgets/goods/goods_style.h"
#include "widgets/text/super_rich_text.h"

#include <QEvent>
#include <QPointer>
#include <QTimeZone>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QColor kGrey = QColor::fromRgba(0xFFA5A5A5);
const QColor kCountdown = QColor::fromRgba(0xFFFF3660);
const QString kMark = QStringLiteral("┋");

// The one text of a countdown, and the latest time of a tick that came while it was out of
// sight. Kept here rather than in a property of the text: a tick of a row out of sight then costs
// no event, no text and no layout. Once found out of sight, the text stays so until it is painted
// or hidden (coming into sight paints it), so the ticks meanwhile do not look at the widgets.
struct CountdownText
{
    struct Time
    {
        QString hours, minutes, seconds;
    };

    QString label;
    QPointer<SuperRichText> text;
    std::optional<Time> pending;
    bool outOfSight = false;

    QString textOf(const Time &t) const
    {
        return label + QStringLiteral(" ┋") + t.hours + QStringLiteral("┋ 时 ┋") + t.minutes +
               QStringLiteral("┋ 分 ┋") + t.seconds + QStringLiteral("┋ 秒");
    }
    // The text of a tick: kept for later while out of sight, else shown.
    void show(Time time)
    {
        if (outOfSight || (text->isVisible() && text->visibleRegion().isEmpty())) {
            outOfSight = true;
            pending = std::move(time);
            return;
        }
        pending.reset();
        text->setText(textOf(time));
    }
    // Painted or hidden: in sight again, or no longer in a view at all.
    void takePending()
    {
        outOfSight = false;
        if (text && pending)
            text->setText(textOf(*std::exchange(pending, std::nullopt)));
    }
};

// Hands a countdown text that ticked while out of sight its latest value before it is painted.
class PendingTextFilter : public QObject
{
public:
    PendingTextFilter(SuperRichText *text, std::shared_ptr<CountdownText> shown)
        : QObject(text), m_text(text), m_shown(std::move(shown))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_text && (event->type() == QEvent::Paint || event->type() == QEvent::Hide))
            m_shown->takePending();
        return false;
    }

private:
    SuperRichText *m_text;
    std::shared_ptr<CountdownText> m_shown;
};

std::optional<QDate> dateOf(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional(d) : std::nullopt;
}

std::optional<QTime> timeOf(const QString &text)
{
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional(time) : std::nullopt;
}

QList<MallGoodsCard> cardsOf(const QList<Json> &goods)
{
    QList<MallGoodsCard> out;
    for (const Json &g : goods) {
        MallGoodsCard card{jsonMemberText(g, "photo"), jsonMemberText(g, "name"), std::nullopt};
        // A price sent as text is read too; anything else leaves the price line out.
        if (g.is_object() && g.contains("def_price")) {
            const Json &price = g.at("def_price");
            bool ok = false;
            if (price.is_number())
                card.price = price.get<double>();
            else if (const double value = jsonValueText(price).toDouble(&ok); price.is_string() && ok)
                card.price = value;
        }
        out << card;
    }
    return out;
}

} // namespace

std::pair<MallPromoteWidget::State, qint64> MallPromoteWidget::stateAt(const Params &params, const QDateTime &now)
{
    if (params.status == 0)
        return {State::Stopped, 0};
    const std::optional<QTime> dayBegin = timeOf(params.dayBeginTime);
    const std::optional<QTime> dayEnd = timeOf(params.dayEndTime);
    std::optional<QDate> beginDay = now.date();
    std::optional<QDate> endDay = now.date();
    // Spend-and-save runs over its dates; the other two run every day between the day times.
    if (params.type == 11) {
        beginDay = dateOf(params.beginDate);
        endDay = dateOf(params.endDate);
    }
    if (!dayBegin || !dayEnd || !beginDay || !endDay)
        return {State::Unknown, 0};
    const QDateTime start(*beginDay, *dayBegin, now.timeZone());
    const QDateTime end(*endDay, *dayEnd, now.timeZone());
    if (const qint64 toStart = now.secsTo(start); toStart > 0)
        return {State::ToStart, toStart};
    const qint64 toEnd = now.secsTo(end);
    if (toEnd < 0)
        return {State::Ended, 0};
    return {State::ToEnd, toEnd};
}

MallPromoteWidget::MallPromoteWidget(Params params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mallPromote"));
    const QDateTime now = params.now.isValid() ? params.now : QDateTime::currentDateTime();
    std::tie(m_state, m_secondsLeft) = stateAt(params, now);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto *name = goodsText(params.name, TextStyle{15.6, QFont::Bold}, 1);
    name->setObjectName(QStringLiteral("promoteName"));
    l->addWidget(name);

    // The preview shows the shop's own texts, untranslated.
    const auto plain = [&](const QString &text) {
        m_stateText = goodsText(text, TextStyle{13, QFont::Normal, kGrey}, 1);
        m_stateText->setObjectName(QStringLiteral("promoteState"));
        l->addWidget(m_stateText);
    };
    switch (m_state) {
    case State::Unknown:
        break;
    case State::Stopped:
        plain(QStringLiteral("已停用"));
        break;
    case State::Ended:
        plain(QStringLiteral("已结束"));
        break;
    case State::ToStart:
    case State::ToEnd: {
        const QString label = m_state == State::ToStart ? QStringLiteral("距开始") : QStringLiteral("距结束");
        CountdownFormatted::Params cp;
        cp.duration = std::chrono::seconds(m_secondsLeft);
        cp.timer = params.timer;
        // One text for the whole countdown: a tick changes its text rather than building another,
        // and a row scrolled out of sight takes its latest text only when it is painted again.
        auto shown = std::make_shared<CountdownText>();
        shown->label = label;
        cp.builder = [shown](QWidget *, const QString &h, const QString &m, const QString &s) -> QWidget * {
            if (SuperRichText *kept = shown->text.data()) {
                shown->show({h, m, s});
                return kept;
            }
            SuperRichText::Options o;
            o.style = RichTextStyle{13, QFont::Normal, kCountdown};
            o.softWrap = false;
            auto *made = new SuperRichText({MarkerText(kMark, RichTextStyle{13, QFont::Bold, kCountdown})},
                                           shown->textOf({h, m, s}), o);
            made->setObjectName(QStringLiteral("promoteCountdownText"));
            made->installEventFilter(new PendingTextFilter(made, shown));
            shown->text = made;
            return made;
        };
        m_countdown = new CountdownFormatted(std::move(cp));
        m_countdown->setObjectName(QStringLiteral("promoteCountdown"));
        l->addWidget(m_countdown);
        break;
    }
    }

    const QList<MallGoodsCard> cards = params.placeholder ? QList<MallGoodsCard>{} : cardsOf(params.goods);
    const int cols = std::max(params.goodsCols, 1);
    const int placeholders = params.placeholder ? cols * std::max(params.goodsRows, 0) : 0;
    auto *goods = new WidthBox([cards, cols, placeholders](double width) {
        return mallGoodsGrid(cards, width, cols, 6, placeholders);
    });
    goods->setObjectName(QStringLiteral("promoteGoods"));
    m_goods = goods;
    l->addSpacing(10);
    l->addWidget(goods);
    if (params.outerWidth)
        setFixedWidth(qRound(*params.outerWidth));
}
