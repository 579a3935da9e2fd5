/*
 * Lets the user choose a start and an end time on a 24-hour dial or in two time edits, inside a
 * dialog that a coroutine awaits. The dial holds the range: the edits write into it through
 * setRange, and its rangeChanged signal brings the edits up to date. The dialog gives its answer
 * once through closedWith, a range on OK and nothing otherwise, and selectTimeRange passes that on
 * to its caller.
 */
#include "widgets/editor/time_range_picker.h"

#include "util/time_utils.h"
#include "widgets/theme/theme.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int kMinutesPerDay = 24 * 60;
// Dragging on the dial snaps to this step; the time edits accept any minute.
constexpr int kStepMinutes = 5;

// Sizes of the dial, in one place; its accent is the theme's time picker hand.
struct DialStyle
{
    double ringWidth = 14;
    double handleRadius = 10;
    double labelInset = 30;
};

const DialStyle &dialStyle()
{
    static const DialStyle s;
    return s;
}

// Degrees clockwise from midnight at the top, one turn per day: 06:00 is 360 minutes and gives 90.
// Seconds are ignored.
double degreesFor(QTime t)
{
    return (t.hour() * 60 + t.minute()) * 360.0 / kMinutesPerDay;
}

} // namespace

TimeDial::TimeDial(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(200, 200);
    setFocusPolicy(Qt::NoFocus);
}

void TimeDial::setRange(const TimeRange &range)
{
    // An unchanged range emits nothing, so dragging within one step stays quiet and an edit that
    // repeats the dial's value ends here.
    if (range == m_range)
        return;
    m_range = range;
    update();
    emit rangeChanged(m_range);
}

QPointF TimeDial::centre() const
{
    return QPointF(width() / 2.0, height() / 2.0);
}

double TimeDial::radius() const
{
    // Leaves room for a handle centred on the ring plus 2 pixels: a 200 by 200 dial gives 100 - 10
    // - 2 = 88.
    return std::min(width(), height()) / 2.0 - dialStyle().handleRadius - 2;
}

QPointF TimeDial::pointFor(QTime time) const
{
    const double a = degreesFor(time) * std::numbers::pi / 180.0;
    // Sine for x and minus cosine for y turn clockwise from the top, since y grows downwards;
    // 06:00 lands on the right.
    return centre() + QPointF(std::sin(a), -std::cos(a)) * radius();
}

QTime TimeDial::timeAt(const QPointF &pos) const
{
    const QPointF d = pos - centre();
    // The inverse of pointFor. The left half comes out negative and is raised by a full turn:
    // 18:00 gives -90 degrees, then 270.
    double a = std::atan2(d.x(), -d.y());
    if (a < 0)
        a += 2 * std::numbers::pi;
    int minutes = int(std::lround(a / (2 * std::numbers::pi) * kMinutesPerDay / kStepMinutes)) * kStepMinutes;
    // Rounding can reach the full day: a point at 23:58 rounds to 1440 minutes, which must wrap to
    // 00:00 because 24:00 is not a valid QTime.
    minutes %= kMinutesPerDay;
    return QTime(minutes / 60, minutes % 60);
}

void TimeDial::paintEvent(QPaintEvent *)
{
    const DialStyle &st = dialStyle();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = radius();
    const QRectF ring(centre() - QPointF(r, r), QSizeF(2 * r, 2 * r));

    p.setPen(QPen(palette().color(QPalette::Mid), st.ringWidth));
    p.drawEllipse(ring);

    // The chosen span, clockwise from start to end (Qt counts degrees anticlockwise from 3 o'clock).
    const double from = degreesFor(m_range.start);
    // A range past midnight comes out negative: 22:00 to 06:00 is 90 - 330 = -240, which becomes
    // 120 degrees, or eight hours. Equal times give no arc, not a whole day.
    double span = degreesFor(m_range.end) - from;
    if (span < 0)
        span += 360;
    const QColor accent = currentTheme().components.timePickerHand;
    p.setPen(QPen(accent, st.ringWidth, Qt::SolidLine, Qt::FlatCap));
    // Qt takes sixteenths of a degree, and a negative span runs clockwise.
    p.drawArc(ring, int((90 - from) * 16), int(-span * 16));

    p.setPen(palette().color(QPalette::Text));
    const QStringList &labels = TimeUtils::times();
    const double labelRadius = r - st.labelInset;
    // The labels are spread evenly from the top, so their number sets the spacing, and the first
    // one stands at midnight.
    for (int i = 0; i < labels.size(); ++i) {
        const double a = i * 2 * std::numbers::pi / labels.size();
        const QPointF at = centre() + QPointF(std::sin(a), -std::cos(a)) * labelRadius;
        p.drawText(QRectF(at - QPointF(15, 10), QSizeF(30, 20)), Qt::AlignCenter, labels[i]);
    }

    const QString span_text = m_range.start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
                              m_range.end.toString(QStringLiteral("HH:mm"));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, span_text);

    p.setPen(Qt::NoPen);
    for (const QTime t : {m_range.start, m_range.end}) {
        p.setBrush(t == m_range.start ? accent : palette().color(QPalette::Highlight));
        p.drawEllipse(pointFor(t), st.handleRadius, st.handleRadius);
    }
}

void TimeDial::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    const auto dist = [&](QTime t) { return QLineF(pos, pointFor(t)).length(); };
    // The nearer handle is taken, 0 for the start and 1 for the end; a tie goes to the start. It
    // then jumps to the pressed point at once.
    m_dragging = dist(m_range.start) <= dist(m_range.end) ? 0 : 1;
    mouseMoveEvent(event);
}

void TimeDial::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging < 0)
        return;
    // Changes one end of a copy and hands it to setRange, which compares it with the old range,
    // repaints and emits.
    TimeRange r = m_range;
    (m_dragging == 0 ? r.start : r.end) = timeAt(event->position());
    setRange(r);
}

void TimeDial::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = -1;
}

TimeRangeDialog::TimeRangeDialog(const TimeRange &initial, QWidget *parent) : QDialog(parent)
{
    const QString startTitle = TimeUtils::translate(QStringLiteral("开始时间"));
    const QString endTitle = TimeUtils::translate(QStringLiteral("结束时间"));
    setWindowTitle(startTitle + QStringLiteral(" - ") + endTitle);

    m_dial = new TimeDial(this);
    // Set before the signals are connected; the edits get their initial times directly.
    m_dial->setRange(initial);
    m_startEdit = new QTimeEdit(initial.start, this);
    m_endEdit = new QTimeEdit(initial.end, this);
    for (QTimeEdit *e : {m_startEdit, m_endEdit})
        e->setDisplayFormat(QStringLiteral("HH:mm"));

    auto *ends = new QGridLayout;
    ends->addWidget(new QLabel(startTitle, this), 0, 0, Qt::AlignHCenter);
    ends->addWidget(new QLabel(endTitle, this), 0, 1, Qt::AlignHCenter);
    ends->addWidget(m_startEdit, 1, 0);
    ends->addWidget(m_endEdit, 1, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(TimeUtils::translate(QStringLiteral("确定")));
    buttons->button(QDialogButtonBox::Cancel)->setText(TimeUtils::translate(QStringLiteral("取消")));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ends);
    layout->addWidget(m_dial, 1);
    layout->addWidget(buttons);

    connect(m_dial, &TimeDial::rangeChanged, this, [this](const TimeRange &r) {
        // Both edits are silenced until the lambda ends, so writing the dial's range into them
        // does not come back as a user's change.
        const QSignalBlocker a(m_startEdit), b(m_endEdit);
        m_startEdit->setTime(r.start);
        m_endEdit->setTime(r.end);
    });
    // Each edit replaces its own end and takes the other from the dial. An end earlier than the
    // start is accepted and means a range past midnight.
    connect(m_startEdit, &QTimeEdit::timeChanged, this, [this](QTime t) {
        m_dial->setRange({t, m_dial->range().end});
    });
    connect(m_endEdit, &QTimeEdit::timeChanged, this, [this](QTime t) {
        m_dial->setRange({m_dial->range().start, t});
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this](int result) {
        report(result == QDialog::Accepted ? std::optional<TimeRange>(range()) : std::nullopt);
    });
}

TimeRangeDialog::~TimeRangeDialog()
{
    // A dialog closed with its window never answered: its waiter still gets "nothing".
    report(std::nullopt);
}

void TimeRangeDialog::report(std::optional<TimeRange> range)
{
    if (m_reported)
        return;
    // Set before emitting, so a slot that closes or deletes the dialog cannot cause a second
    // answer. After a normal finish the destructor's report does nothing.
    m_reported = true;
    emit closedWith(range);
}

// A missing start or end is filled in separately, with 09:00 and 18:00.
QCoro::Task<std::optional<TimeRange>> selectTimeRange(QWidget *context, std::optional<QTime> start,
                                                      std::optional<QTime> end)
{
    auto *dialog = new TimeRangeDialog({start.value_or(QTime(9, 0)), end.value_or(QTime(18, 0))}, context);
    // The dialog belongs to the context widget and may be deleted with it during the wait; the
    // guard then turns null.
    QPointer<TimeRangeDialog> guard(dialog);
    // The coroutine owns this relay, so the object it waits on outlives the dialog.
    auto answer = std::make_unique<TimeRangeAnswer>();
    QObject::connect(dialog, &TimeRangeDialog::closedWith, answer.get(), &TimeRangeAnswer::answered);
    dialog->open();
    const std::optional<TimeRange> chosen = co_await qCoro(answer.get(), &TimeRangeAnswer::answered);
    // Deletion is deferred because the coroutine may resume inside one of the dialog's own
    // signals.
    if (guard)
        guard->deleteLater();
    co_return chosen;
}
