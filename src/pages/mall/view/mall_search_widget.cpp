/*
 * Centres a glyph and a label in a row of fixed height and paints a rounded background in the
 * theme's canvas colour behind them.
 */
#include "pages/mall/view/mall_search_widget.h"

#include "widgets/card/ex_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSearchGlyph = 59260;
constexpr int kHeight = 30;
const QColor kGrey = QColor::fromRgba(0xFFA5A5A5);
} // namespace

MallSearchWidget::MallSearchWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mallSearch"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *icon = new ExIcon(kSearchGlyph, 18, kGrey);
    // Shown as the shop shows it, untranslated.
    auto *text = plainLabel(QStringLiteral("搜索  "), 11, kGrey);
    text->setObjectName(QStringLiteral("mallSearchText"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    // This stretch and its twin at the end share the spare width equally, which keeps the pair
    // centred at any width.
    l->addStretch();
    l->addWidget(icon);
    l->addWidget(text);
    l->addStretch();
}

void MallSearchWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QPainterPath pill;
    // Half the height as radius makes the ends half circles: 15 for the fixed height of 30.
    pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(pill, currentTheme().general.canvas);
}
