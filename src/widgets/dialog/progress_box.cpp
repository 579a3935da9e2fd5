/*
 * Shows a message box, with an optional bar, while a long operation runs, and lets static calls
 * reach it from anywhere. Opening replaces the earlier box, centres the new one on a see-through
 * page and hands both to a route. One shared guarded pointer then holds the box, and later calls
 * go through it to update or close the box. Updates and closes that arrive once the box has closed
 * do nothing.
 */
#include "widgets/dialog/progress_box.h"

#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

using namespace Layouting;

namespace {

// The box's measures: wide enough for a sentence, the bar a thin rounded strip below it.
constexpr int kBoxMinWidth = 260;
constexpr int kBoxMaxWidth = 360;
constexpr int kBarHeight = 6;
constexpr int kBarWidth = 220;
constexpr qreal kMessageSize = 14.2;
const QMargins kBoxPadding(24, 22, 24, 22);
constexpr int kBarGap = 16;
// Text on a light box stays dark in either theme, on a dark box it is white.
const QColor kDarkText = QColor::fromRgba(0xFF333333);
constexpr qreal kLightBackground = 0.6;

// Alpha plays no part in the choice. White has lightness 1.0 and gets the dark text; 0xFF336699
// has (0x99 + 0x33) / 2 / 255 = 0.4 and gets onPrimary.
QColor textOn(const QColor &background)
{
    return background.lightnessF() > kLightBackground ? kDarkText : currentTheme().dialog.onPrimary;
}

} // namespace

ProgressBar::ProgressBar(int maximum, QWidget *parent) : QWidget(parent), m_maximum(maximum)
{
    setObjectName(QStringLiteral("progressBar"));
    setFixedHeight(kBarHeight);
    setMinimumWidth(kBarWidth);
}

void ProgressBar::setValue(int value)
{
    // The inner qMax keeps the range valid for a negative maximum: with -5 both bounds are 0. With
    // a maximum of 8, a value of 12 is stored as 8.
    const int bounded = qBound(0, value, qMax(0, m_maximum));
    if (bounded == m_value)
        return;
    m_value = bounded;
    update();
}

QSize ProgressBar::sizeHint() const
{
    return {kBarWidth, kBarHeight};
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    const auto &s = currentTheme().dialog;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    const qreal radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    p.fillPath(trackPath, s.divider);
    // Leaves the bare track, and keeps a maximum of 0 out of the division below.
    if (m_maximum <= 0 || m_value <= 0)
        return;
    QRectF done = track;
    // The floating-point width is multiplied first, so fractions survive: 3 of 8 on a track 220
    // wide fills 82.5. Dividing the two integers first would give 0 until the bar is full.
    done.setWidth(track.width() * m_value / m_maximum);
    QPainterPath donePath;
    donePath.addRoundedRect(done, radius, radius);
    p.fillPath(donePath, s.primary);
}

ProgressBox::ProgressBox(const UiProgressOptions &options)
    : DialogPanel(QColor::fromRgba(options.background), options.radius)
{
    setObjectName(QStringLiteral("progressBox"));
    setMinimumWidth(kBoxMinWidth);
    setMaximumWidth(kBoxMaxWidth);
    m_message = new QLabel(options.message);
    m_message->setObjectName(QStringLiteral("progressMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(sysFont(kMessageSize));
    QPalette pal = m_message->palette();
    pal.setColor(QPalette::WindowText, textOn(QColor::fromRgba(options.background)));
    m_message->setPalette(pal);
    // Without a maximum above 0 m_bar stays nullptr, which is what applyProgress tests.
    if (options.maximum > 0) {
        m_bar = new ProgressBar(options.maximum);
        Column{Margins{kBoxPadding.left(), kBoxPadding.top(), kBoxPadding.right(), kBoxPadding.bottom()}, m_message,
               Space{kBarGap}, m_bar}
            .attachTo(this);
    } else {
        Column{Margins{kBoxPadding.left(), kBoxPadding.top(), kBoxPadding.right(), kBoxPadding.bottom()}, m_message}
            .attachTo(this);
    }
}

bool ProgressBox::open(const UiProgressOptions &options)
{
    if (!DialogEnv::root())
        return false;
    // Comes after the root check, so a call that finds no window leaves the present box alone.
    close();
    auto *box = new ProgressBox(options);
    auto *page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *grid = new QGridLayout(page);
    grid->addWidget(box, 0, 0, Qt::AlignCenter);
    // Neither Esc nor a tap beside it closes the box: only the running operation knows its end.
    DialogRoute *route = DialogRoute::open(page, box, {false, currentTheme().dialog.barrier});
    if (!route)
        return false;
    s_current = box;
    return true;
}

void ProgressBox::set(int value, const QString &message)
{
    if (ProgressBox *box = current())
        box->applyProgress(value, message);
}

void ProgressBox::close()
{
    ProgressBox *box = current();
    // Cleared before the pop, so that code run by the closing already finds no open box.
    s_current.clear();
    if (box)
        popDialog(box);
}

ProgressBox *ProgressBox::current()
{
    ProgressBox *box = s_current.data();
    if (!box)
        return nullptr;
    // A live pointer alone does not prove that the box is open: its route may be closed while the
    // widget still exists.
    const DialogRoute *route = DialogRoute::of(box);
    return route && !route->isClosed() ? box : nullptr;
}

QString ProgressBox::message() const
{
    return m_message->text();
}

void ProgressBox::applyProgress(int value, const QString &message)
{
    m_message->setText(message);
    if (m_bar)
        m_bar->setValue(value);
}
