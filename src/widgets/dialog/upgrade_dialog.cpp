/*
 * Builds the body of an update offer and shows it in a dialog route. Clicks leave the body through
 * the callbacks in its Params; UpdateDialog puts its own dismiss() into onClose, so the close
 * control ends the route. Download progress takes another path: it arrives as a StateNotify event
 * and setProgress() swaps the button for the bar. The route's closed signal resets the shown
 * state, after which show() may build a new body.
 */
#include "widgets/dialog/upgrade_dialog.h"

#include "util/soft_assert.h"
#include "util/state_notify.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kBodyWidth = 400;
constexpr int kBannerHeight = 140;
const QColor kTitleColor = Qt::black;
const QColor kContentColor = QColor::fromRgba(0xFF666666);

// The picture over the notes: a sky in the theme colour with a rising arrow, drawn here so that
// it follows the colour it is given.
class UpdateBanner : public QWidget
{
public:
    UpdateBanner(QColor color, QWidget *parent = nullptr) : QWidget(parent), m_color(color)
    {
        setObjectName(QStringLiteral("updateBanner"));
        setFixedSize(kBodyWidth, kBannerHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        QPainterPath shape;
        // The shape reaches 10 pixels below the widget and the clip cuts that part off. At a
        // height of 140 the lower rounding would begin at 140, so only the upper corners look
        // round and the lower edge meets the white box squarely.
        shape.addRoundedRect(r.adjusted(0, 0, 0, 10), 10, 10);
        p.setClipRect(r);
        QLinearGradient sky(r.topLeft(), r.bottomRight());
        sky.setColorAt(0, m_color.lighter(135));
        sky.setColorAt(1, m_color);
        p.fillPath(shape, sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(QPointF(60, 40), 28, 28);
        p.drawEllipse(QPointF(330, 100), 46, 46);
        p.drawEllipse(QPointF(250, 30), 12, 12);
        // A rising arrow in a white disc.
        const QPointF c(r.center().x(), r.center().y() + 6);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawEllipse(c, 38, 38);
        // Points are offsets from the disc's centre. The banner's centre is (200, 70), so c is
        // (200, 76); the tip lies at y 52 and the foot at y 98, inside the disc, which spans 38 to
        // 114.
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(0, -24));
        arrow.lineTo(c + QPointF(20, -2));
        arrow.lineTo(c + QPointF(8, -2));
        arrow.lineTo(c + QPointF(8, 22));
        arrow.lineTo(c + QPointF(-8, 22));
        arrow.lineTo(c + QPointF(-8, -2));
        arrow.lineTo(c + QPointF(-20, -2));
        arrow.closeSubpath();
        p.fillPath(arrow, m_color);
    }

private:
    QColor m_color;
};

// A plain fill, painted rather than filled as a background so that it draws while the dialog
// fades in.
class FilledBox : public QWidget
{
public:
    explicit FilledBox(QColor color, QWidget *parent = nullptr) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// The box that holds the button or the bar: the theme's card colour, its lower corners rounded.
class ActionBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // QRectF keeps the true edges: for a width of 400 its right() is 400, where QRect::right()
        // would give 399 and leave a strip unpainted.
        const QRectF r(rect());
        constexpr qreal radius = 5;
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - radius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
        path.lineTo(r.left() + radius, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
        path.closeSubpath();
        // The card colour is read at each paint and not stored, unlike the colours of the other
        // boxes.
        p.fillPath(path, currentTheme().general.card);
    }
};

// A white ring with a cross, the dialog's close control.
class CloseRing : public QAbstractButton
{
public:
    explicit CloseRing(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("updateClose"));
        setFixedSize(35, 35);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1.5));
        // The inset leaves room for the pen, which draws half of its 1.5 width outside the
        // ellipse; without it the ring would be cut at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.drawEllipse(r);
        // The cross follows the ring's size: the 35 pixel control has a ring 33 wide, so d is 6.6
        // and the strokes run from 10.9 to 24.1 on both axes.
        const qreal d = r.width() * 0.2;
        const QPointF c = r.center();
        p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
    }
};

QLabel *notesLabel(const QString &text, qreal size, QColor color)
{
    QLabel *label = plainLabel(text, size, color);
    // Lets long notes grow downwards within the fixed box width instead of widening the label.
    label->setWordWrap(true);
    return label;
}

} // namespace

UpdateWidget::UpdateWidget(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("updateWidget"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The root window's height limits the notes; 600 stands in while there is no root, which caps
    // them at 300.
    const int screenHeight = DialogEnv::root() ? DialogEnv::root()->height() : 600;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    // Keeps the widget's minimum size in step with its contents, which change when the button and
    // the bar trade places.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    column->addSpacing(20);
    column->addWidget(new UpdateBanner(m_params.themeColor), 0, Qt::AlignHCenter);

    // The notes scroll when they are longer than half the screen.
    auto *notes = new QWidget;
    auto *notesColumn = new QVBoxLayout(notes);
    notesColumn->setContentsMargins(0, 10, 15, 10);
    notesColumn->setSpacing(10);
    auto *title = notesLabel(m_params.title, 14, kTitleColor);
    title->setObjectName(QStringLiteral("updateTitle"));
    auto *content = notesLabel(m_params.updateContent, 12, kContentColor);
    content->setObjectName(QStringLiteral("updateContent"));
    notesColumn->addWidget(title);
    notesColumn->addWidget(content);
    notesColumn->addStretch(1);
    MousePanScrollViewOptions scrollOptions;
    scrollOptions.shrinkWrap = true;
    auto *scroll = new MousePanScrollView(notes, scrollOptions);
    scroll->setObjectName(QStringLiteral("updateNotes"));
    // The white behind the text is painted by whiteBox. QScrollArea::setWidget turns background
    // filling on, so this belongs after the scroll view is built.
    notes->setAutoFillBackground(false);
    auto *whiteBox = new FilledBox(Qt::white);
    whiteBox->setFixedWidth(kBodyWidth);
    // A maximum and not a fixed height: short notes keep the box small, and under a 900 pixel root
    // it stops at 450.
    whiteBox->setMaximumHeight(screenHeight / 2);
    auto *whiteLayout = new QVBoxLayout(whiteBox);
    // Only the left margin is set here. The right one belongs to the notes widget inside the
    // scroll view, so the view itself reaches the box's right edge.
    whiteLayout->setContentsMargins(15, 0, 0, 0);
    whiteLayout->addWidget(scroll);
    column->addWidget(whiteBox, 0, Qt::AlignHCenter);

    auto *actions = new ActionBox;
    actions->setFixedWidth(kBodyWidth);
    auto *actionLayout = new QVBoxLayout(actions);
    actionLayout->setContentsMargins(10, 10, 10, 10);
    DialogButton::Look look;
    look.fill = m_params.themeColor;
    look.textColor = Qt::white;
    look.textSize = 14;
    look.height = 30;
    std::fill(std::begin(look.radii), std::end(look.radii), 5.0);
    m_button = new DialogButton(m_params.updateButtonText, look);
    m_button->setObjectName(QStringLiteral("updateButton"));
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a missing callback makes the click do nothing.
        // The click does not hide the button; that waits for the first progress report.
        if (m_params.onUpdate)
            m_params.onUpdate();
    });
    NumberProgress::Params bar;
    bar.trackColor = currentTheme().dialog.spinner; // amber
    bar.fillColor = m_params.themeColor;
    m_bar = new NumberProgress(bar);
    // Matches the initial m_progress of -1: the button is visible and the bar hidden until
    // setProgress() gets a value of 0 or more.
    m_bar->hide();
    actionLayout->addWidget(m_button);
    actionLayout->addWidget(m_bar);
    column->addWidget(actions, 0, Qt::AlignHCenter);

    // For a forced update none of this is built, and m_close stays null.
    if (!m_params.isForce) {
        auto *line = new FilledBox(Qt::white);
        line->setObjectName(QStringLiteral("updateCloseLine"));
        line->setFixedSize(2, 40);
        column->addWidget(line, 0, Qt::AlignHCenter);
        auto *close = new CloseRing;
        connect(close, &QAbstractButton::clicked, this, [this] {
            if (m_params.onClose)
                m_params.onClose();
        });
        m_close = close;
        auto *closeRow = new QHBoxLayout;
        closeRow->setContentsMargins(30, 0, 30, 0);
        closeRow->addWidget(close);
        column->addLayout(closeRow);
        // Must follow addLayout(), because setAlignment() only finds a layout that is already an
        // item of the column.
        column->setAlignment(closeRow, Qt::AlignHCenter);
    }
    column->addSpacing(10);

    StateNotify::inst().listen(QString::fromLatin1(progressEvent), this, [this](const QVariant &argument) {
        // The download always sends a double; anything else is a fault of the sender.
        ERP_ASSERT(argument.typeId() == QMetaType::Double, return );
        setProgress(argument.toDouble());
    });
}

UpdateWidget::~UpdateWidget()
{
    // Uses the same event name and owner as the listen() call in the constructor, whose callback
    // captures this widget.
    StateNotify::inst().cancel(QString::fromLatin1(progressEvent), this);
}

// The sign alone picks the view. 0 already counts as downloading and shows an empty bar, 0.4 moves
// the bar, and -1 brings the button back while the bar keeps its last value. Nothing is clamped
// here.
void UpdateWidget::setProgress(double progress)
{
    m_progress = progress;
    const bool downloading = progress >= 0;
    m_button->setVisible(!downloading);
    m_bar->setVisible(downloading);
    if (downloading)
        m_bar->setValue(progress);
}

UpdateDialog::UpdateDialog(QWidget *, UpdateWidget::Params params, QObject *parent)
    : QObject(parent), m_params(std::move(params))
{
    // Replaces any onClose the caller passed. It has to be set before show(), which copies
    // m_params into the body.
    m_params.onClose = [this] { dismiss(); };
}

void UpdateDialog::showUpdate(QWidget *context, bool isForce, std::function<void()> onUpdate, QColor themeColor,
                              QString title, QString updateButtonText, QString updateContent)
{
    UpdateWidget::Params params;
    params.title = std::move(title);
    params.updateContent = std::move(updateContent);
    params.updateButtonText = std::move(updateButtonText);
    params.themeColor = themeColor;
    params.isForce = isForce;
    params.onUpdate = std::move(onUpdate);
    auto *dialog = new UpdateDialog(context, std::move(params));
    // The new dialog has no parent yet, so when it cannot be shown it is deleted here; otherwise
    // the route becomes its owner.
    if (!dialog->show()) {
        delete dialog;
        return;
    }
    // It lives as long as its dialog.
    dialog->setParent(dialog->route());
}

bool UpdateDialog::show()
{
    // A second call while shown stops before a second body is built.
    if (m_shown)
        return false;
    // The parameters are copied, not moved, so the dialog can be shown again after it was closed.
    m_widget = new UpdateWidget(m_params);
    auto *page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *grid = new QGridLayout(page);
    // Centring keeps the body at its own size; the translucent page around it lets the barrier
    // show through.
    grid->addWidget(m_widget, 0, 0, Qt::AlignCenter);
    // Neither Esc nor the barrier closes it: only the close control does.
    DialogRoute::Options options{false, currentTheme().dialog.barrier};
    options.fadeInMs = 150;
    m_route = DialogRoute::open(page, m_widget, options);
    if (!m_route)
        return false;
    m_shown = true;
    // Covers a route that is closed by something other than dismiss(); without it show() would go
    // on refusing.
    connect(m_route, &DialogRoute::closed, this, [this] { m_shown = false; });
    return true;
}

bool UpdateDialog::dismiss()
{
    if (!m_shown || !m_route)
        return false;
    // Cleared before the route closes, so a further dismiss() in the meantime answers false and
    // does not close the route twice.
    m_shown = false;
    m_route->close();
    return true;
}
