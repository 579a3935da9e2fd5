/*
 * Builds a row of two date boxes that report picks through one callback, in which an absent bound
 * means "not changed". A pick does not alter the parameters held here; setRange() is what brings
 * new dates to both boxes. overRange() wires the callbacks to a pair of dates stored by the
 * caller, and leaves it to the caller's after step to refresh what is shown.
 */
#include "widgets/date/two_date_selector.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/layout/flex_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTime>

namespace {

constexpr double kClearSize = 20;

} // namespace

TwoDateSelector::TwoDateSelector(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    const TextStyle style = m_params.style.value_or(TST::smallPrimary());
    const QColor boxColor = m_params.color.value_or(currentTheme().general.scaffoldBackground);
    const auto box = [&](DateSelector *selector) {
        FlexList::Params p;
        p.children = {selector};
        p.mainAxisSize = MainAxisSize::min;
        p.color = boxColor;
        p.borderRadius = CornerRadii::all(kBoxRadius);
        p.height = kBoxHeight;
        return new FlexList(std::move(p));
    };
    const auto selector = [&](const std::optional<QDateTime> &value, std::function<void(const QDateTime &)> pick) {
        DateSelector::Params p;
        p.value = value;
        p.style = style;
        p.height = kBoxHeight;
        p.enabled = true;
        p.onChange = std::move(pick);
        return new DateSelector(std::move(p));
    };
    // The callback is looked up in m_params at the time of the pick, and only the day of the
    // picked value counts: 14 March 10:30 is reported as 14 March 00:00:00.
    m_start = selector(m_params.start, [this](const QDateTime &picked) {
        if (m_params.onChanged)
            m_params.onChanged(QDateTime(picked.date(), QTime(0, 0, 0)), std::nullopt);
    });
    m_start->setObjectName(QStringLiteral("twoDateStart"));
    m_end = selector(m_params.end, [this](const QDateTime &picked) {
        // The last whole second of the day, so that a range ending on that day includes it.
        if (m_params.onChanged)
            m_params.onChanged(std::nullopt, QDateTime(picked.date(), QTime(23, 59, 59)));
    });
    m_end->setObjectName(QStringLiteral("twoDateEnd"));

    // As wide as its content: a wider place leaves room around it, never between the boxes.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_params.padding);
    row->setSpacing(0);
    row->addWidget(box(m_start), 0, Qt::AlignVCenter);
    auto *tilde = new QLabel(QStringLiteral("~ "));
    tilde->setFont(style.font());
    QPalette pal = tilde->palette();
    // A style without a valid colour falls back to the theme's text colour.
    pal.setColor(QPalette::WindowText, style.color.isValid() ? style.color : currentTheme().components.textColor);
    tilde->setPalette(pal);
    tilde->setContentsMargins(4, 0, 0, 0);
    row->addWidget(tilde, 0, Qt::AlignVCenter);
    row->addWidget(box(m_end), 0, Qt::AlignVCenter);
    // Decided once, at construction: without onClear there is no button and clearButton() stays
    // null.
    if (m_params.onClear) {
        ExIconButton::Params p;
        p.icon = kClearGlyph;
        p.iconSize = kClearSize;
        p.onPressed = [this] { m_params.onClear(); };
        m_clear = new ExIconButton(std::move(p));
        m_clear->setObjectName(QStringLiteral("twoDateClear"));
        row->addWidget(m_clear, 0, Qt::AlignVCenter);
    }
}

// Replaces both bounds. Here an empty value means that the bound has no date, unlike in onChanged,
// where it means that the bound was not picked.
void TwoDateSelector::setRange(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end)
{
    m_params.start = start;
    m_params.end = end;
    m_start->setValue(start);
    m_end->setValue(end);
}

// The callbacks keep from and to as plain pointers, so both must stay valid as long as owner
// lives. They are also read at once for the initial dates and must not be null. With a null owner
// no callback ever does anything, and before and after must be callable, since they are called
// without a test.
TwoDateSelector *TwoDateSelector::overRange(QObject *owner, std::optional<QDateTime> *from,
                                            std::optional<QDateTime> *to, bool wholeDays, std::function<void()> before,
                                            std::function<void()> after)
{
    const QPointer<QObject> alive(owner);
    Params p;
    p.start = *from;
    p.end = *to;
    p.onChanged = [alive, from, to, wholeDays, before, after](std::optional<QDateTime> start,
                                                              std::optional<QDateTime> end) {
        if (!alive)
            return;
        before();
        // A pick of the end leaves start empty, so *from keeps its value. startOfDay() differs
        // from 00:00:00 only on days whose midnight is skipped by a clock change.
        if (start)
            *from = wholeDays ? start->date().startOfDay() : *start;
        if (end)
            *to = wholeDays ? QDateTime(end->date(), QTime(23, 59, 59)) : *end;
        after();
    };
    p.onClear = [alive, from, to, before, after] {
        if (!alive)
            return;
        before();
        from->reset();
        to->reset();
        after();
    };
    return new TwoDateSelector(std::move(p));
}
