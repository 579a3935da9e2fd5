#include "pages/home/block/block_parts.h"

#include "network/deploy_config.h"
#include "platform/file_opener.h"
#include "util/env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPainter>
#include <QPaintEvent>
#include <QVBoxLayout>

namespace BlockParts {

QLabel *title(const QString &text)
{
    QLabel *label = plainLabel(text, kTitleSize, currentTheme().components.textColor, QFont::Bold);
    label->setObjectName(QStringLiteral("blockTitle"));
    return label;
}

QWidget *headerRow(QWidget *left, QWidget *right)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("blockHeader"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (auto *label = qobject_cast<QLabel *>(left)) {
        // A title takes the free width and goes onto a second line rather than widening the
        // block past its column.
        label->setWordWrap(true);
        layout->addWidget(label, 1);
    } else {
        if (left)
            layout->addWidget(left, 0, Qt::AlignVCenter);
        layout->addStretch(1);
    }
    if (right)
        layout->addWidget(right, 0, Qt::AlignVCenter);
    return row;
}

BlockCard::BlockCard(Params params, QWidget *parent) : QWidget(parent), m_params(params)
{
    setObjectName(QStringLiteral("blockCard"));
    m_column = new QVBoxLayout(this);
    const int room = int(m_params.shadowBlur);
    const QMargins p = m_params.padding;
    // The shadow is drawn inside the widget, so the content keeps clear of it.
    m_column->setContentsMargins(p.left() + room, p.top() + room, p.right() + room, p.bottom() + room);
    m_column->setSpacing(0);
}

namespace {

// Empties layout and every layout nested in it, deleting their widgets. A nested layout is its
// own item, so it is deleted once.
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            delete w;
            delete item;
        } else if (QLayout *inner = item->layout()) {
            clearLayout(inner);
            delete inner;
        } else {
            delete item;
        }
    }
}

} // namespace

void BlockCard::clear()
{
    clearLayout(m_column);
}

void BlockCard::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal room = m_params.shadowBlur;
    BoxDecoration box;
    box.color = m_params.color.value_or(currentTheme().general.card);
    box.radius = CornerRadii::all(m_params.radius);
    if (room > 0)
        box.shadows = {BoxShadow{currentTheme().general.shadow, room, QPointF()}};
    QRectF card = QRectF(rect()).adjusted(room, room, -room, -room);
    // A card of thousands of rows is mostly out of view: only the band around the part to paint
    // is drawn, its cut edges (with their corners and shadow) kept outside that part.
    const qreal pad = m_params.radius + 2 * room + 2;
    const QRect dirty = event->rect();
    card.setTop(qMax(card.top(), dirty.top() - pad));
    card.setBottom(qMin(card.bottom(), dirty.bottom() + 1 + pad));
    if (card.height() <= 0)
        return;
    painter.setClipRect(dirty);
    paintBoxDecoration(painter, card, box);
}

ExIconButton *linkButton(const QString &text, double size, const QColor &colour, std::function<void()> onPressed,
                         std::optional<int> glyph)
{
    ExIconButton::Params p;
    p.text = plainLabel(text, size, colour);
    p.icon = glyph;
    p.iconSize = size;
    p.color = colour;
    p.iconPadding = QMargins();
    p.infoStyle = ButtonInfoStyle::RTI; // the text, then the glyph
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("blockLink"));
    return button;
}

void openReport(const ReportTarget &target)
{
    if (!ENV::desktopMode) {
        Routes::inst().toNamed(target.pageRoute, target.pageArguments); // not awaited
        return;
    }
    FormRoutes::inst().newTab(FormRoutes::named(target.formRoute, target.formArguments), target.formRoute,
                              target.rightsArguments.value_or(target.formArguments), target.tabTitle);
}

bool dial(const QString &phone)
{
    if (phone.trimmed().isEmpty())
        return false;
    return FileOpener::instance().open(telUrl(phone));
}

QString makerWebsite()
{
    const QString host = DeployConfig::current().makerWebsiteHost.trimmed();
    return host.isEmpty() ? QString() : QStringLiteral("https://") + host + QLatin1Char('/');
}

bool openInBrowser(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return FileOpener::instance().open(url);
}

} // namespace BlockParts
