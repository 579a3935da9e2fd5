/*
 * Paints and wires the dialog building blocks: flat buttons, rounded panels, thin lines, two
 * ready-made question boxes and a waiting box. Colours come from currentTheme().dialog, and
 * DialogEnv::desktopMode() picks between the two button layouts of the confirmation dialog. The
 * question boxes turn clicks, and in ConfirmDialog also keys, into a call of onResult and a
 * popDialog that closes the surrounding DialogRoute. They register their dismiss handler with that
 * route when shown, so they must sit inside a route's page by then.
 */
#include "widgets/dialog/custom_dialog.h"

#include "util/translate.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/paint/spinner.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

using namespace Layouting;

namespace {

// Walks clockwise from the top edge, with radii in the order top-left, top-right, bottom-right,
// bottom-left. Qt counts arc angles counter-clockwise, hence the sweeps of -90. In a 100 by 50
// rectangle with a bottom-right radius of 10, the right edge stops at y 40 and the arc ends at
// (90, 50). A radius of 0 gives an empty arc, which leaves a square corner.
QPainterPath roundedPath(const QRectF &r, const qreal radii[4])
{
    QPainterPath path;
    const qreal tl = radii[0], tr = radii[1], br = radii[2], bl = radii[3];
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// The simple dialog's least width, so that short messages still get a dialog-like box.
constexpr int kSimpleDialogMinWidth = 280;

} // namespace

namespace {

// Reads the colour at every paint instead of storing it, unlike makeLine, whose colour is fixed
// when the line is made.
class Divider : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), currentTheme().dialog.divider);
    }
};

} // namespace

// An invalid QColor, which is what the default argument gives, stands for the theme's text colour.
QLabel *makeDialogText(const QString &text, qreal size, QFont::Weight weight, QColor color)
{
    return plainLabel(text, size, color.isValid() ? color : currentTheme().dialog.text, weight);
}

QWidget *makeDivider(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new Divider(parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

QWidget *makeLine(const QColor &colour, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    // A plain child widget does not paint its palette's Window colour by itself; without this flag
    // the line would stay invisible.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, colour);
    line->setPalette(pal);
    return line;
}

DialogButton::DialogButton(const QString &text, const Look &look, QWidget *parent)
    : QAbstractButton(parent), m_look(look)
{
    setText(text);
    setFont(sysFont(look.textSize, QFont::Weight(look.weight)));
    setFixedHeight(look.height);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab, not taken by a click (a click must not pull the focus out of a field).
    setFocusPolicy(Qt::TabFocus);
    // Lets a layout stretch the button sideways while its height stays at the one in the look.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DialogButton::sizeHint() const
{
    // Leaves 12 pixels on either side of the centred text, so a text 40 wide asks for 64.
    return {fontMetrics().horizontalAdvance(text()) + 24, m_look.height};
}

void DialogButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedPath(QRectF(rect()), m_look.radii);
    p.fillPath(path, m_look.fill);
    // Being pressed and having the focus share one shade, laid over the fill a single time even
    // when both hold.
    if (isDown() || hasFocus())
        p.fillPath(path, currentTheme().dialog.pressShade);
    p.setPen(m_look.textColor.isValid() ? m_look.textColor : currentTheme().dialog.text);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void DialogButton::keyPressEvent(QKeyEvent *event)
{
    // A focused button answers Enter as it answers Space.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through click() so that keyboard and mouse end in the same clicked signal.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

DialogPanel::DialogPanel(QColor color, qreal radius, QWidget *parent)
    : QWidget(parent), m_color(color), m_radius(radius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void DialogPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Pulled in by half a pixel so that the outline, one wide and centred on the path, lies wholly
    // inside the widget and is not cut at its edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    p.fillPath(path, m_color);
    if (m_outline.isValid()) {
        p.setPen(QPen(m_outline, 1));
        p.drawPath(path);
    }
}

void DialogPanel::mousePressEvent(QMouseEvent *event)
{
    // Ignoring a press makes Qt offer it to the parent widget; accepting it ends it here.
    if (m_passPresses)
        event->ignore();
    else
        event->accept();
}

// Builds both buttons from two looks, a highlighted and a plain one. defOk decides which button
// gets the highlight, and keyPressEvent uses the same flag to choose what Enter answers, so the
// two stay in step.
ConfirmDialog::ConfirmDialog(Args args, QWidget *parent)
    : DialogPanel(currentTheme().dialog.dialogBackground, currentTheme().dialog.dialogRadius, parent),
      m_args(std::move(args))
{
    const auto &s = currentTheme().dialog;
    const bool desktop = DialogEnv::desktopMode();
    setObjectName(QStringLiteral("confirmDialog"));
    setMinimumWidth(kSimpleDialogMinWidth);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("autofocus", desktop);

    DialogButton::Look high;
    high.fill = s.deepPrimary;
    high.textColor = s.onPrimary;
    high.textSize = 13.6;
    DialogButton::Look plain;
    plain.fill = s.canvas;
    plain.textColor = s.text;
    plain.textSize = 13.6;
    DialogButton::Look confirmLook = m_args.defOk ? high : plain;
    DialogButton::Look cancelLook = m_args.defOk ? plain : high;
    if (desktop) {
        for (auto *look : {&confirmLook, &cancelLook}) {
            look->height = 36;
            std::fill(std::begin(look->radii), std::end(look->radii), 5.0);
        }
    } else {
        // In this layout the buttons fill the bottom edge without margins. Their outer bottom
        // corners therefore repeat the panel's radius; square ones would stick out past its
        // rounding.
        confirmLook.height = cancelLook.height = 50;
        cancelLook.radii[3] = s.dialogRadius;
        confirmLook.radii[2] = s.dialogRadius;
    }
    m_confirm = new DialogButton(m_args.confirmTitle.value_or(tt(QStringLiteral("确定"))), confirmLook);
    m_cancel = new DialogButton(m_args.cancelTitle.value_or(tt(QStringLiteral("放弃"))), cancelLook);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // The dialog itself holds the focus and reads the keys.
    m_confirm->setFocusPolicy(Qt::NoFocus);
    // Replaces the Tab focus that DialogButton sets for itself.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { answer(true); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { answer(false); });

    QWidget *message = m_args.message ? m_args.message : new QWidget;
    QWidget *body = m_args.body ? m_args.body : new QWidget;
    if (desktop) {
        Column{
            Row{Margins{24, 24, 24, 0}, Stretch{}, message, Stretch{}},
            Row{Margins{24, 12, 24, 0}, body},
            Row{Margins{24, 16, 24, 20}, Spacing{16}, flex(1, m_cancel), flex(1, m_confirm)},
        }
            .attachTo(this);
    } else {
        Column{
            Row{Margins{24, 24, 24, 0}, Stretch{}, message, Stretch{}},
            Row{Margins{24, 12, 24, 16}, body},
            makeDivider(Qt::Horizontal),
            Row{flex(1, m_cancel), flex(1, m_confirm)},
        }
            .attachTo(this);
    }
}

// Runs onResult while the dialog is still open, then closes the route with the same value.
void ConfirmDialog::answer(bool ok)
{
    if (m_args.onResult)
        m_args.onResult(ok);
    popDialog(this, ok);
}

// Reports false as the cancel button does, but closes without passing a value.
void ConfirmDialog::dismissed()
{
    if (m_args.onResult)
        m_args.onResult(false);
    popDialog(this);
}

void ConfirmDialog::showEvent(QShowEvent *event)
{
    // The handler is set on showing because the constructor runs before the dialog is placed in a
    // page, when no route can be found yet.
    DialogPanel::showEvent(event);
    // A dismissal never closes the dialog behind its back: it is told false first.
    if (auto *route = DialogRoute::of(this))
        route->setDismissHandler([this] { dismissed(); });
    if (DialogEnv::desktopMode() && !hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void ConfirmDialog::keyPressEvent(QKeyEvent *event)
{
    // Outside desktop mode keys are left to the parent widgets.
    if (!DialogEnv::desktopMode()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape: {
        auto *route = DialogRoute::of(this);
        if (route && route->barrierDismissible()) {
            // The route's own Esc handling dismisses, which tells onResult(false).
            event->ignore();
            return;
        }
        if (m_args.onResult)
            m_args.onResult(false);
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // With defOk false, Enter cancels: it answers what the highlighted button would.
        answer(m_args.defOk);
        return;
    default:
        event->ignore();
    }
}

CertainDialog::CertainDialog(Args args, QWidget *parent)
    : DialogPanel(currentTheme().dialog.dialogBackground, currentTheme().dialog.dialogRadius, parent),
      m_args(std::move(args))
{
    const auto &s = currentTheme().dialog;
    setObjectName(QStringLiteral("certainDialog"));
    setMinimumWidth(kSimpleDialogMinWidth);
    DialogButton::Look look;
    look.fill = s.primary;
    look.textColor = s.onPrimary;
    look.textSize = 14.2;
    look.height = 40;
    std::fill(std::begin(look.radii), std::end(look.radii), 5.0);
    m_button = new DialogButton(tt(QStringLiteral("确定")), look);
    m_button->setObjectName(QStringLiteral("certainButton"));
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        popDialog(this, true);
        if (m_args.onResult)
            m_args.onResult(true);
    });
    QWidget *message = m_args.message ? m_args.message : new QWidget;
    QWidget *body = m_args.body ? m_args.body : new QWidget;
    Column{
        Row{Margins{24, 24, 24, 0}, Stretch{}, message, Stretch{}},
        Row{Margins{24, 12, 24, 0}, body},
        Row{Margins{24, 12, 24, 20}, m_button},
    }
        .attachTo(this);
}

void CertainDialog::showEvent(QShowEvent *event)
{
    DialogPanel::showEvent(event);
    // A dismissal reports false and closes without a value, whereas the button closes with true.
    if (auto *route = DialogRoute::of(this))
        route->setDismissHandler([this] {
            if (m_args.onResult)
                m_args.onResult(false);
            popDialog(this);
        });
}

namespace {
// Measures shared by sizeHint, resizeEvent and paintEvent; the spinner and the caption only line
// up while all three use the same ones.
constexpr int kSpinner = 36;
constexpr qreal kSpinnerStroke = 4;
constexpr int kBoxPadding = 20;
constexpr int kSpinnerGap = 16;
} // namespace

LoadingDialog::LoadingDialog(std::optional<QString> caption, QWidget *parent)
    : QWidget(parent), m_caption(caption.value_or(tt(QStringLiteral("请稍后..."))))
{
    setObjectName(QStringLiteral("loadingDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(sysFont(13));
    m_spinner = new Spinner(kSpinner, kSpinnerStroke, currentTheme().dialog.spinner, this);
}

// The wider of spinner and caption plus padding, but at least 120. A caption 60 wide gives 60 + 40
// = 100 and so 120; one 150 wide gives 190.
QSize LoadingDialog::sizeHint() const
{
    const int textW = fontMetrics().horizontalAdvance(m_caption);
    const int w = qMax(kSpinner, textW) + 2 * kBoxPadding;
    const int h = kSpinner + kSpinnerGap + fontMetrics().height() + 2 * kBoxPadding;
    return {qMax(w, 120), h};
}

// The widget may be larger than its box. With a widget 300 wide and a box of 190, the box starts
// at x 55.
QRectF LoadingDialog::boxRect() const
{
    const QSize box = sizeHint();
    return {QPointF((width() - box.width()) / 2.0, (height() - box.height()) / 2.0), box};
}

void LoadingDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRectF r = boxRect();
    // The spinner is a child widget, not part of the painting, so it has to be moved whenever the
    // box shifts.
    m_spinner->move(qRound(r.center().x() - kSpinner / 2.0), qRound(r.top()) + kBoxPadding);
}

void LoadingDialog::paintEvent(QPaintEvent *)
{
    const auto &s = currentTheme().dialog;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = boxRect();
    QPainterPath path;
    path.addRoundedRect(r, s.dialogRadius, s.dialogRadius);
    p.fillPath(path, s.loadingBox);
    p.setPen(s.loadingCaption);
    p.setFont(font());
    // The caption starts 20 + 36 + 16 = 72 below the top of the box, clear of the spinner.
    const QRectF text(r.left(), r.top() + kBoxPadding + kSpinner + kSpinnerGap, r.width(), fontMetrics().height());
    p.drawText(text, Qt::AlignCenter, m_caption);
}
