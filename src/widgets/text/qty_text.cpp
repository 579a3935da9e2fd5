/*
 * Joins the title and the number into one string with the number between two marks, which
 * SuperRichText splits again to draw the number in markStyle. That text stands in a row of three
 * items, where a zero-size widget fills the last place if there is no trailing one.
 */
#include "widgets/text/qty_text.h"

#include "util/pub_function.h"
#include "widgets/text/number_row.h"
#include "widgets/text/super_rich_text.h"

namespace {

const QString kMark = QStringLiteral("┋");

RichTextStyle richOf(const TextStyle &s)
{
    // An invalid colour becomes unset, so that SuperRichText falls back to a default of its own.
    return RichTextStyle{s.size, int(s.weight), s.color.isValid() ? std::optional<QColor>(s.color) : std::nullopt};
}

} // namespace

QtyText::QtyText(Params params, QWidget *parent) : QWidget(parent)
{
    const double qty = params.qty.value_or(0);
    // The sign is decided on the unrounded quantity; zero, negative and missing ones get no plus.
    const QString plus = params.showPlus && qty > 0 ? QStringLiteral("+") : QString();
    m_marked = params.title + kMark + plus + roundToQty(params.qty, {.def = QStringLiteral("0")}) + kMark;
    // With no alignment given, the text is left-aligned inside its widget while rowAlignment()
    // puts the row at the right.
    const Qt::Alignment textAlign = params.textAlign.value_or(Qt::AlignLeft) & Qt::AlignHorizontal_Mask;
    m_text = new SuperRichText(
        {MarkerText(kMark, richOf(params.markStyle))}, m_marked,
        SuperRichText::Options{richOf(params.style), textAlign ? textAlign : Qt::AlignLeft, false, false});
    auto *lead = new QWidget;
    lead->setFixedSize(0, 0);
    QWidget *trailing = params.trailing;
    if (!trailing) {
        trailing = new QWidget;
        trailing->setFixedSize(0, 0);
    }
    NumberRow::layOut(this, {lead, m_text, trailing}, NumberRow::rowAlignment(params.textAlign));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}
