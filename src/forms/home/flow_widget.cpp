/*
 * Builds a home page of eight tabs over sideways sliding pages: often used modules, flow diagrams
 * and a start guide. FlowPager keeps the position, lays out the pages and reports which are in
 * view; FlowWidget then fills those, once each, as recorded in m_filled. Choosing a tab jumps the
 * pager, and the pager in turn reports its nearest page, which selects the tab. Tiles take their
 * module data when they are made, so a changed module list means dropping the filled pages and
 * building the visible ones again.
 */
#include "forms/home/flow_widget.h"

#include "model/firm.h"
#include "model/module_model.h"
#include "pages/home/home_select_module_page.h"
#include "util/language.h"
#include "util/seam_timer.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/mouse/pointer_watch.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kOftenChanged = QStringLiteral("refreshOftenModule");
// The warning strip of the title bar listens to this same event, so sending it redraws both.
const QString kHomeChanged = QStringLiteral("refreshHomePage");

constexpr int kCustomiseGlyph = 0xE70C;
constexpr QRgb kGrey = 0xFFA5A5A5;
constexpr QRgb kMarkOrange = 0xFFEEA300;
constexpr qreal kTallLineHeight = 1.5;
constexpr double kArrowOpacity = 0.7;
constexpr int kTickMs = 16;
// Only the last moments of a drag tell its speed.
constexpr qint64 kSpeedWindowMs = 100;
// Where the diagrams start inside their page.
constexpr int kDiagramLeft = 20;
constexpr int kDiagramTop = 10;

// An arrow of a diagram: its picture drawn at the given width and its own height, with room
// above and below it.
class ArrowPicture : public QWidget
{
public:
    // The width is rounded up to whole pixels, so an arrow of 70.5 gets a widget of 71. A picture
    // that cannot be loaded has height 0 but still takes up its width, so its neighbours stay in
    // place.
    ArrowPicture(const QString &name, qreal width, int above, int below)
        : m_pixmap(Utils::assetFilePath(QStringLiteral("assets/images/") + name + QStringLiteral(".png"))),
          m_width(width), m_above(above)
    {
        setObjectName(QStringLiteral("arrow ") + name);
        // Mouse events go to the widget underneath, as if the arrow were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(int(std::ceil(width)), m_pixmap.height() + above + below);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_pixmap.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(kArrowOpacity);
        // The whole picture is scaled to the given width but keeps its height, so a different
        // width stretches it sideways only.
        p.drawPixmap(QRectF(0, m_above, m_width, m_pixmap.height()), m_pixmap, QRectF(m_pixmap.rect()));
    }

private:
    QPixmap m_pixmap;
    qreal m_width;
    int m_above;
};

// One pixel high, so that it adds width to a row without affecting its height.
QWidget *hGap(int width)
{
    auto *w = new QWidget;
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFixedSize(width, 1);
    return w;
}

QWidget *vGap(int height)
{
    auto *w = new QWidget;
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFixedSize(1, height);
    return w;
}

// Uneven room moves the picture off the row's centre by half the difference: 30 above and 0 below
// put it 15 pixels lower.
QWidget *arrow(const char *name, qreal width, int above = 0, int below = 0)
{
    return new ArrowPicture(QStringLiteral("desktop/") + QLatin1String(name), width, above, below);
}

// Left to right, each child centred on the row.
QWidget *row(const QList<QWidget *> &children)
{
    auto *w = new QWidget;
    auto *lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The layout makes w the parent of the children. Given an alignment, it leaves them at their
    // own height instead of stretching them to the row's.
    for (QWidget *c : children)
        lay->addWidget(c, 0, Qt::AlignVCenter);
    return w;
}

// Top to bottom, each child centred (or at the left) in the column.
QWidget *column(const QList<QWidget *> &children, Qt::Alignment cross = Qt::AlignHCenter)
{
    auto *w = new QWidget;
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    for (QWidget *c : children)
        lay->addWidget(c, 0, cross);
    return w;
}

// Lays a row at its place on the page; rows placed later are drawn over earlier ones.
void place(QWidget *page, QWidget *rowWidget, int left, int top)
{
    // The page has no layout to size its rows, so each row is fitted to its contents here. A row
    // placed at 380, 5 lands at 400, 15 on the page.
    rowWidget->setParent(page);
    rowWidget->adjustSize();
    rowWidget->move(kDiagramLeft + left, kDiagramTop + top);
}

QWidget *tile(qint64 id, FlowWidget::TileOptions options = {})
{
    return FlowWidget::flowIcon(id, std::move(options));
}

// The firm's own names of the colour and size kinds, when its settings are loaded.
std::optional<QString> colorTypeName()
{
    // The value is read only once it is set; until then the tile is made without a name of its
    // own.
    const FirmDataConfig &config = Firm::cfg();
    return config.colorTypeName.isSet() ? std::optional(config.colorTypeName.get()) : std::nullopt;
}

std::optional<QString> sizeTypeName()
{
    const FirmDataConfig &config = Firm::cfg();
    return config.sizeTypeName.isSet() ? std::optional(config.sizeTypeName.get()) : std::nullopt;
}

QWidget *newPage()
{
    auto *page = new QWidget;
    return page;
}

// The numbers given to tile are module ids, which flowIcon looks up. Widening a tile or arrow
// shifts whatever stands right of it in the same row, but not the other rows, whose places are
// fixed separately.
QWidget *goodsPage()
{
    using O = FlowWidget::TileOptions;
    QWidget *page = newPage();
    place(page, row({tile(102, O{.iconWidth = 66}), tile(107, O{.iconWidth = 66}), tile(110, O{.iconWidth = 66})}), 0,
          5);
    place(page, row({hGap(50), arrow("1-1", 277), tile(101), arrow("6-4", 172), tile(111)}), 0, 80);
    place(page, row({arrow("1-2", 87, 30), tile(108)}), 380, 5);
    place(page, row({arrow("1-3", 87), tile(109)}), 380, 150);
    place(page,
          row({tile(103, O{.iconWidth = 66}), tile(105, O{.iconWidth = 66, .modName = colorTypeName()}),
               tile(106, O{.iconWidth = 66, .modName = sizeTypeName()})}),
          0, 155);
    return page;
}

QWidget *purchasePage()
{
    QWidget *page = newPage();
    // The 85 blank pixels below the first column's two tiles count towards its height, so centring
    // the column puts the tiles 42.5 pixels above the row's centre.
    place(page,
          row({tile(206), arrow("2-1", 38), column({tile(211), tile(201), vGap(85)}), arrow("2-2", 70.5),
               column({tile(202), tile(204), tile(203)}), arrow("2-3", 253)}),
          0, 5);
    place(page, row({tile(205), tile(207)}), 530, 25);
    place(page, row({tile(208), tile(210)}), 530, 160);
    return page;
}

QWidget *stockPage()
{
    // Each tile here is 85 wide, 75 plus 5 on both sides. In the outer rows three tiles end at 10
    // + 255 = 265 and the fourth starts at 425. The middle row's tile starts at 55 + 232 = 287 and
    // ends at 372, inside that gap.
    const auto t = [](qint64 id) { return tile(id, {.h = 5, .iconWidth = 75}); };
    QWidget *page = newPage();
    place(page, row({hGap(10), t(401), t(403), t(407), hGap(160), t(413), t(416), t(417), t(411)}), 0, 5);
    place(page, row({hGap(55), arrow("3-1", 232), t(402), arrow("3-2", 323)}), 0, 80);
    place(page, row({hGap(10), t(406), t(405), t(404), hGap(160), t(408), t(409), t(410), t(421)}), 0, 155);
    return page;
}

QWidget *salesPage()
{
    using O = FlowWidget::TileOptions;
    const auto narrow = [](qint64 id) { return tile(id, O{.iconWidth = 65}); };
    // Lower than the other tiles, for the column that stacks three of them.
    const auto small = [](qint64 id) { return tile(id, O{.iconWidth = 65, .iconHeight = 75}); };
    const auto close = [](qint64 id) { return tile(id, O{.h = 5}); };
    QWidget *page = newPage();
    // The first column is aligned left, so the 55 pixel gap before its arrow counts from the left
    // edge of the tiles above and below.
    place(page,
          row({column({tile(302), row({hGap(55), arrow("4-1", 68)}), tile(312)}, Qt::AlignLeft),
               column({narrow(318), narrow(301), vGap(85)}), arrow("2-2", 70.5),
               column({small(303), small(304), small(305)}), arrow("4-3", 373.5)}),
          0, 5);
    // These two rows are placed after the diagram, so where they meet its wide last arrow they are
    // drawn on top of it.
    place(page, row({close(306), close(310), close(311), close(608)}), 440, 5);
    place(page, row({close(307), close(313), close(316), close(314)}), 440, 170);
    return page;
}

QWidget *moneyPage()
{
    using O = FlowWidget::TileOptions;
    const auto t = [](qint64 id) { return tile(id, O{.iconWidth = 70}); };
    QWidget *page = newPage();
    place(page,
          row({hGap(55), arrow("5-1", 256), column({t(506), vGap(60), t(203)}),
               column({arrow("5-2", 20), vGap(160), arrow("5-2", 20)}), column({t(505), vGap(60), t(305)}),
               arrow("5-3", 225)}),
          0, 5);
    // The corner rows start at the same left edge as the diagram, and the gap of 375 leaves its
    // middle columns in sight between their tiles.
    place(page, row({tile(501), tile(504), hGap(375), tile(507), tile(512)}), 0, 5);
    place(page, row({tile(502), tile(503), hGap(375), tile(508), tile(509)}), 0, 155);
    return page;
}

QWidget *shopPage()
{
    const auto t = [](qint64 id) { return tile(id, {.h = 5}); };
    QWidget *page = newPage();
    // The room of 50 above arrow 6-3 lowers its picture by 25 within its line, and the 30 below
    // 6-5 raises that one by 15.
    place(page,
          row({column({row({t(708), t(709), t(706), arrow("6-3", 213.5, 50)}),
                       row({t(705), t(702), arrow("6-4", 250), t(707)}),
                       row({t(710), t(711), t(712), t(713), t(714), arrow("6-5", 27.5, 0, 30)})},
                      Qt::AlignLeft),
               arrow("2-1", 38), t(715), arrow("2-2", 70.5), column({t(703), t(704), t(716)})}),
          0, 5);
    return page;
}

// The start guide's pieces.
struct GuideText
{
    QString text;
    // A heading is a plain label: marked, tall, markColor and markBold have no effect on it, while
    // indented still does.
    bool heading = false;
    // The text then holds spans set off by the ┋ character, which get the mark's colour and
    // weight.
    bool marked = false;
    bool indented = false;
    // Longer explanations get more room between their lines.
    bool tall = false;
    // The colour and weight of the marked spans; none: bold orange.
    std::optional<QColor> markColor;
    bool markBold = true;
};

// The result has no parent yet; the caller must put it into a layout, which takes it over. For an
// indented piece it is the holder that is returned, while the object name stays on the text
// inside.
QWidget *guideText(const GuideText &g)
{
    const QColor text = currentTheme().components.textColor;
    QWidget *w = nullptr;
    if (g.heading) {
        auto *label = plainLabel(g.text, 17, text, QFont::Bold);
        label->setWordWrap(true);
        w = label;
    } else {
        QList<MarkerText> markers;
        if (g.marked) {
            const QColor mark = g.markColor.value_or(QColor::fromRgba(kMarkOrange));
            const int weight = g.markBold ? QFont::Bold : QFont::Normal;
            // The mark sets a weight and a colour but no size.
            markers.append(MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, weight, mark}));
        }
        SuperRichText::Options o;
        o.style = RichTextStyle{12, QFont::Normal, text};
        if (g.tall)
            o.lineHeight = kTallLineHeight;
        w = new SuperRichText(markers, g.text, o);
    }
    w->setObjectName(QStringLiteral("guideText"));
    if (!g.indented)
        return w;
    auto *holder = new QWidget;
    auto *lay = new QHBoxLayout(holder);
    lay->setContentsMargins(18, 0, 0, 0);
    lay->addWidget(w);
    return holder;
}

QWidget *guideTiles(const QList<qint64> &ids, const QList<std::optional<QString>> &names = {})
{
    auto *w = new QWidget;
    auto *lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // Names go with ids by position. value(i) gives no name past the end of the list, so names may
    // be shorter than ids or left out.
    for (int i = 0; i < ids.size(); ++i)
        lay->addWidget(FlowWidget::flowIcon(ids[i], {.h = 5, .v = 5, .modName = names.value(i)}));
    lay->addStretch(1);
    return w;
}

// The strings given to tt are looked up whole, so the endings such as -2-1 belong to the key and
// must match the translations.
QWidget *guideContent()
{
    const auto heading = [](QString t) { return guideText({.text = std::move(t), .heading = true}); };
    const auto text = [](QString t) { return guideText({.text = std::move(t)}); };
    const auto marked = [](QString t) { return guideText({.text = std::move(t), .marked = true}); };
    const auto markedTall = [](QString t) { return guideText({.text = std::move(t), .marked = true, .tall = true}); };
    // Gives no name both for a module missing from the list and for one listed without a name.
    const auto moduleName = [](qint64 id) -> std::optional<QString> {
        const ModuleData *m = Firm::moduleList.find(id);
        return m ? m->name : std::nullopt;
    };

    // The four points share one holder with the same 18 pixel margin that an indented guideText
    // gets.
    auto *step2 = new QWidget;
    auto *step2Lay = new QVBoxLayout(step2);
    step2Lay->setContentsMargins(18, 0, 0, 0);
    for (const QString &t :
         {tt(QStringLiteral("第一步：规划你的货品-2-1")), tt(QStringLiteral("第一步：规划你的货品-2-2")),
          tt(QStringLiteral("第一步：规划你的货品-2-3")), tt(QStringLiteral("第一步：规划你的货品-2-4"))})
        step2Lay->addWidget(guideText({.text = t, .marked = true, .tall = true}));

    // The order here is the order on the page. The widgets are made without a parent, and the loop
    // below hands each of them to the content's layout.
    const QList<QWidget *> parts{
        heading(tt(QStringLiteral("第一步：规划你的货品"))),
        text(tt(QStringLiteral("第一步：规划你的货品-1"))),
        guideTiles({401}),
        text(tt(QStringLiteral("第一步：规划你的货品-2"))),
        step2,
        guideTiles({103}),
        markedTall(tt(QStringLiteral("第一步：规划你的货品-3"))),
        guideTiles({105, 106}, {moduleName(105), moduleName(106)}),
        marked(tt(QStringLiteral("第一步：规划你的货品-4"))),
        guideTiles({102, 107}),
        marked(tt(QStringLiteral("第一步：规划你的货品-5"))),
        guideTiles({101}),
        guideText({.text = tt(QStringLiteral("第一步：规划你的货品-6")),
                   .marked = true,
                   .markColor = QColor::fromRgba(kGrey),
                   .markBold = false}),
        guideTiles({111}),
        heading(tt(QStringLiteral("第二步：规划你的往来单位"))),
        text(tt(QStringLiteral("第二步：规划你的往来单位-1"))),
        guideText({.text = tt(QStringLiteral("第二步：规划你的往来单位-1-1")),
                   .marked = true,
                   .indented = true,
                   .tall = true}),
        guideTiles({302}),
        marked(tt(QStringLiteral("第二步：规划你的往来单位-1-2"))),
        guideTiles({301, 201}),
        guideText({.text = tt(QStringLiteral("第二步：规划你的往来单位-2-1")),
                   .marked = true,
                   .indented = true,
                   .markColor = currentTheme().components.textColor}),
        heading(tt(QStringLiteral("第三步：规划你的资金财务数据"))),
        text(tt(QStringLiteral("第三步：规划你的资金财务数据-1"))),
        guideTiles({501}),
        markedTall(tt(QStringLiteral("第三步：规划你的资金财务数据-2"))),
        guideTiles({502, 503}),
        markedTall(tt(QStringLiteral("第三步：规划你的资金财务数据-3"))),
        guideTiles({504}),
        heading(tt(QStringLiteral("第四步：开展日常业务工作"))),
        text(tt(QStringLiteral("第四步：开展日常业务工作-1"))),
        guideTiles({303, 202}),
        marked(tt(QStringLiteral("第四步：开展日常业务工作-2"))),
        guideTiles({305, 203}),
        marked(tt(QStringLiteral("第四步：开展日常业务工作-3"))),
        guideTiles({505, 506}),
        heading(tt(QStringLiteral("第五步：查询分析统计"))),
        text(tt(QStringLiteral("第五步：查询分析统计-1"))),
        guideTiles({607, 402, 306, 314, 507}),
        heading(tt(QStringLiteral("后续：在线营销"))),
        text(tt(QStringLiteral("后续：在线营销-1"))),
    };

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("guideContent"));
    auto *lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 10, 0, 20);
    lay->setSpacing(6);
    for (QWidget *w : parts)
        lay->addWidget(w);
    return content;
}

} // namespace

// onPageChanged runs when another page becomes the nearest one. onPageInView runs at every layout
// for every page that shows, many times during one slide, so its receiver must put up with
// repeats, as fillPage does.
FlowPager::FlowPager(std::function<void(int)> onPageChanged, std::function<void(int)> onPageInView, QWidget *parent)
    : QWidget(parent), m_onPageChanged(std::move(onPageChanged)), m_onPageInView(std::move(onPageInView))
{
    setObjectName(QStringLiteral("flowPager"));
    m_clock.start();
    m_ticker = new SeamTimer(this);
    m_ticker->setInterval(kTickMs);
    connect(m_ticker, &SeamTimer::timeout, this, &FlowPager::tick);
    m_watch = new PointerWatch(this, [this](QObject *target, QEvent *event) { return onPointer(target, event); });
}

FlowPager::~FlowPager() = default;

// The page is placed before it is shown. Placing can already call onPageInView for it, so the page
// must be ready to be filled when it is passed in.
void FlowPager::addPage(QWidget *page)
{
    page->setParent(this);
    m_pages.append(page);
    layoutPages();
    page->show();
}

bool FlowPager::isAnimating() const
{
    return m_ticker->isActive();
}

// The ticker is stopped first, or its next tick would carry on with the turn that was under way.
void FlowPager::jumpToPage(int page)
{
    m_ticker->stop();
    moveTo(page);
}

// The position is counted in pages, not pixels, so it survives a change of width and only the
// geometry is worked out again.
void FlowPager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

// Milliseconds, from the manual clock when one is installed. Turns and drag samples both use this
// clock, so their times can be compared.
qint64 FlowPager::now() const
{
    return ManualClock::installed() ? ManualClock::now() : m_clock.elapsed();
}

void FlowPager::moveTo(qreal pos)
{
    // Without pages the upper bound would be -1; qMax keeps it at 0, since clamp needs a lower
    // bound that is not above the upper one.
    m_pos = std::clamp<qreal>(pos, 0, qMax(0, count() - 1));
    layoutPages();
    // The nearest page changes halfway through a slide: 1.4 gives page 1 and 1.5 gives page 2, so
    // the tab switches before the slide ends.
    const int nearest = int(std::lround(m_pos));
    if (nearest == m_current)
        return;
    m_current = nearest;
    if (m_onPageChanged)
        m_onPageChanged(nearest);
}

void FlowPager::layoutPages()
{
    const int w = width();
    for (int i = 0; i < m_pages.size(); ++i) {
        // At position 0.25 and width 800, page 0 starts at -200 and page 1 at 600, so both are in
        // view.
        const QRect place(int(std::lround((i - m_pos) * w)), 0, w, height());
        // Told before it moves in, so that it is drawn filled in the frame it appears in.
        if (m_onPageInView && place.intersects(rect()))
            m_onPageInView(i);
        m_pages[i]->setGeometry(place);
    }
}

void FlowPager::animateTo(int page)
{
    m_from = m_pos;
    m_to = std::clamp(page, 0, qMax(0, count() - 1));
    m_startedAt = now();
    // qFuzzyCompare does not work against 0, which is a valid position here, so both sides are
    // raised by 1. When already there, no turn is started.
    if (qFuzzyCompare(m_from + 1, m_to + 1)) {
        moveTo(m_to);
        return;
    }
    // The interval is given again because the last tick of an earlier turn may have shortened it.
    m_ticker->start(kTickMs);
}

// The position follows from the time passed, not from the number of ticks, so late ticks make a
// turn coarser but not longer.
void FlowPager::tick()
{
    static const QEasingCurve curve(QEasingCurve::OutCirc);
    const qint64 elapsed = now() - m_startedAt;
    const qreal t = std::clamp<qreal>(qreal(elapsed) / kTurnMs, 0, 1);
    // Stopped before the final move, so a callback run by that move already finds isAnimating()
    // false.
    if (t >= 1)
        m_ticker->stop();
    else if (kTurnMs - elapsed < kTickMs)
        m_ticker->start(int(kTurnMs - elapsed)); // the last frame lands on the end of the turn
    // The curve starts fast and slows down. Halfway in time it has reached about 0.87, so a turn
    // from page 1 to 2 then stands near 1.87.
    moveTo(m_from + (m_to - m_from) * curve.valueForProgress(t));
}

// Pixels per second, positive to the right, measured from the oldest sample within the window. For
// a release at 1050 ms and x 260, a sample from 900 ms is skipped, and one from 1000 ms at x 300
// gives -40 * 1000 / 50 = -800. A pointer held still past the window gives 0.
qreal FlowPager::releaseSpeed(qreal x, qint64 at) const
{
    for (const Sample &s : m_samples) {
        if (at - s.at > kSpeedWindowMs)
            continue;
        // No time has passed since the sample, so there is no speed, and the division below would
        // be by zero.
        if (at <= s.at)
            return 0;
        return (x - s.x) * 1000.0 / qreal(at - s.at);
    }
    return 0;
}

// Sees the events meant for the widgets on the pages and returns true for those it takes for
// itself. A press is let through until the pointer has moved far enough to show that it is a
// sideways drag.
bool FlowPager::onPointer(QObject *target, QEvent *event)
{
    // The release sent out below passes through here too and must not be taken for the end of the
    // drag.
    if (m_cancelling)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click, and a drag may start with it as
    // well.
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        m_ticker->stop();
        m_pressed = true;
        m_dragging = m_refused = false;
        // Global coordinates, because the pages move under the pointer and positions within them
        // would shift along.
        m_pressPos = me->globalPosition();
        m_lastX = m_pressPos.x();
        m_samples = {{m_lastX, now()}};
        return false;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (!m_pressed || m_refused || !(me->buttons() & Qt::LeftButton))
            return false;
        const QPointF pos = me->globalPosition();
        if (!m_dragging) {
            const QPointF moved = pos - m_pressPos;
            if (std::abs(moved.x()) < QApplication::startDragDistance() &&
                std::abs(moved.y()) < QApplication::startDragDistance())
                return false;
            // A mainly vertical movement is left to the widgets below until the next press. Equal
            // distances both ways count as sideways.
            if (std::abs(moved.y()) > std::abs(moved.x())) {
                m_refused = true;
                return false;
            }
            // The drag wins over the press of whatever lies under the pointer: that press ends
            // outside its widget, so it neither opens a module nor counts as a long press.
            m_dragging = true;
            m_cancelling = true;
            QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6), Qt::LeftButton,
                               Qt::NoButton, me->modifiers());
            QCoreApplication::sendEvent(target, &cancel);
            m_cancelling = false;
        }
        // On the first move of a drag, m_lastX is still the place of the press, so the page
        // catches up with the distance spent on recognising the drag.
        const qreal dx = pos.x() - m_lastX;
        m_lastX = pos.x();
        const qint64 at = now();
        m_samples.append({pos.x(), at});
        // Outdated samples go, but the last two always stay.
        while (m_samples.size() > 2 && at - m_samples.first().at > kSpeedWindowMs)
            m_samples.removeFirst();
        // Dragging left moves forward: 200 pixels to the left at width 800 add 0.25 to the
        // position. A pager without width cannot be divided by and stays put.
        if (width() > 0)
            moveTo(m_pos - dx / width());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !m_pressed)
            return false;
        // Copied before the flags are cleared. A press that never became a drag is passed on as an
        // ordinary click.
        const bool dragged = m_dragging;
        m_pressed = m_dragging = m_refused = false;
        if (!dragged)
            return false;
        const qreal speed = releaseSpeed(me->globalPosition().x(), now());
        // A slow release settles on the nearest page, a fast one on the next page in its
        // direction: from 1.3 a quick flick left goes to 2 though 1 is nearer. The tiny offset
        // matters on a whole position: at exactly 2, flicks lead to 1 or 3 instead of staying.
        // animateTo clamps a result beyond either end.
        int target = int(std::lround(m_pos));
        if (speed > kTurnSpeed)
            target = int(std::floor(m_pos - 1e-6));
        else if (speed < -kTurnSpeed)
            target = int(std::ceil(m_pos + 1e-6));
        animateTo(target);
        return true;
    }
    default:
        return false;
    }
}

// The box is the icon's size plus h on both sides and v above and below, and it is fixed, which
// the diagrams' coordinates count on.
QWidget *FlowWidget::flowIcon(qint64 id, TileOptions options)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("flowTile%1").arg(id));
    box->setFixedSize(options.iconWidth + 2 * options.h, options.iconHeight + 2 * options.v);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(options.h, options.v, options.h, options.v);
    lay->setSpacing(0);
    // An id missing from the list still gets a tile, with modol false.
    const ModuleData *module = Firm::moduleList.find(id);
    const bool modol = module && module->modol.value_or(false);
    auto *icon = new ModuleIcon({.id = id, .modol = modol, .modName = options.modName});
    lay->addWidget(icon, 0, Qt::AlignCenter);
    icon->setFixedWidth(options.iconWidth);
    return box;
}

// The order matters: loadData needs the pager and guide made by build, and the two listeners need
// both steps done.
FlowWidget::FlowWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("flowWidget"));
    build();
    loadData();
    StateNotify::inst().listen(kOftenChanged, this, [this](const QVariant &) { reloadModules(); });
    StateNotify::inst().listen(kHomeChanged, this, [this](const QVariant &) { rebuildPages(); });
}

// The listeners capture this, so they are removed before the widget goes.
FlowWidget::~FlowWidget()
{
    StateNotify::inst().cancel(kOftenChanged, this);
    StateNotify::inst().cancel(kHomeChanged, this);
}

void FlowWidget::build()
{
    const bool chinese = Language::currLan().isChinese();
    // A title's index is its page's index, so the order must match the switch in fillPage, with
    // the guide last.
    const QStringList titles{tt(QStringLiteral("常用功能")), tt(QStringLiteral("货品")),
                             tt(QStringLiteral("进货")),     tt(QStringLiteral("库存")),
                             tt(QStringLiteral("销售")),     tt(QStringLiteral("资金")),
                             tt(QStringLiteral("微信商城")), tt(QStringLiteral("如何开始")) + QStringLiteral(" ?")};
    // The pager is made further down; the lambda reads m_pager when a tab is chosen, not here.
    m_tabBar =
        new TextTabBar({.titles = titles,
                        .onChange = [this](int index) { m_pager->jumpToPage(index); },
                        // Longer names than the Chinese ones still fit the strip beside the
                        // customise button, closer together.
                        .minTabSidePadding = 4,
                        .style = TextStyle{chinese ? 14.2 : 13, QFont::Normal, currentTheme().components.textColor}});
    m_tabBar->setObjectName(QStringLiteral("flowTabs"));
    auto *tabs = new MousePanScrollView(m_tabBar, {.scrollDirection = Qt::Horizontal, .shrinkWrap = true});
    tabs->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabs->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabs->setFixedHeight(m_tabBar->sizeHint().height());

    const QColor grey = QColor::fromRgba(kGrey);
    ExIconButton::Params cp;
    cp.icon = kCustomiseGlyph;
    cp.text = buttonLabel(tt(QStringLiteral("定制")), TextStyle{12, QFont::Normal, grey});
    cp.iconSize = 12;
    cp.color = grey;
    cp.infoStyle = ButtonInfoStyle::RTI;
    cp.onPressed = [this] { customise(); };
    m_customise = new ExIconButton(std::move(cp));
    m_customise->setObjectName(QStringLiteral("flowCustomise"));

    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 10, 0);
    head->addWidget(tabs, 1);
    head->addWidget(m_customise);

    m_pager = new FlowPager([this](int index) { pageChanged(index); }, [this](int index) { fillPage(index); });
    for (int i = 0; i < kPageCount; ++i) {
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("flowPage%1").arg(i));
        // The layout comes before addPage, because the pager may call fillPage from inside that
        // call, and fillPage puts its content into this layout.
        auto *lay = new QVBoxLayout(holder);
        lay->setContentsMargins(0, 0, 0, 0);
        // Page 0 lies in view as soon as it is added and is filled at once, while m_often is still
        // empty; loadData makes it again. The guide's page lies out of view, so m_guide is not
        // needed before it is made below.
        m_pager->addPage(holder);
    }
    // Starts without content; fillPage sets it when the guide first comes into view.
    m_guide = new MousePanScrollView(nullptr, {.padding = QMargins(15, 0, 30, 0)});
    m_guide->setObjectName(QStringLiteral("flowGuide"));
    m_guide->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pager->page(kPageCount - 1)->layout()->addWidget(m_guide);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addLayout(head);
    root->addWidget(m_pager, 1);
}

void FlowWidget::loadData()
{
    m_often = ModuleModel::oftenModules();
    rebuildPages();
}

void FlowWidget::rebuildPages()
{
    // Tiles read the module list when they are made, so a redraw makes the pages again: those in
    // view now, the others when they come into view. The old ones go after the event that asked
    // for the redraw, which may have come from one of them.
    for (int i = 0; i < kPageCount - 1; ++i) {
        if (!m_filled[i])
            continue;
        for (QWidget *old : m_pager->page(i)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            old->hide();
            // Taking the parent away removes the old content from the page's layout at once;
            // otherwise it would share the page with the new content until it is deleted.
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
    if (m_filled[kPageCount - 1]) {
        // Read before the content is taken out, while the scroll bar still has its range. fillPage
        // puts the value back when the guide is next filled.
        m_guideScroll = m_guide->verticalScrollBar()->value();
        m_guide->setWidget(nullptr);
    }
    // Cleared before the loop below, since fillPage skips pages that are marked as filled.
    m_filled.reset();
    const QRect view = m_pager->rect();
    for (int i = 0; i < kPageCount; ++i) {
        // During a drag or turn two pages can be in view. The current page is named as well, so
        // that it is filled even while the pager has no size.
        if (i == m_pager->currentPage() || m_pager->page(i)->geometry().intersects(view))
            fillPage(i);
    }
}

// May be called any number of times: an index out of range or a page already filled returns at
// once, until rebuildPages clears the marks.
void FlowWidget::fillPage(int index)
{
    if (index < 0 || index >= kPageCount || m_filled[index])
        return;
    // Marked before the content is built, so a call arriving meanwhile cannot fill the page a
    // second time.
    m_filled[index] = true;
    if (index == kPageCount - 1) {
        QWidget *content = guideContent();
        m_guide->setWidget(content);
        // Qt leaves a child added to a visible parent hidden until it is shown.
        if (m_guide->isVisible())
            content->show();
        // Sized before the scroll value is set, because a scroll bar limits its value to the range
        // it has at that moment.
        content->adjustSize();
        m_guide->verticalScrollBar()->setValue(m_guideScroll);
        return;
    }
    QWidget *content = nullptr;
    switch (index) {
    case 0: {
        auto *often = new QWidget;
        often->setObjectName(QStringLiteral("oftenModules"));
        auto *wrap = new WrapLayout(0, 0, often);
        wrap->setContentsMargins(10, 5, 10, 5);
        for (const ModuleData &m : m_often)
            wrap->addWidget(flowIcon(m.id.value_or(0), {.h = 5, .v = 10}));
        content = new QWidget;
        auto *lay = new QVBoxLayout(content);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(often);
        // Keeps the tiles at the top when they need less than the page's height.
        lay->addStretch(1);
        break;
    }
    case 1:
        content = goodsPage();
        break;
    case 2:
        content = purchasePage();
        break;
    case 3:
        content = stockPage();
        break;
    case 4:
        content = salesPage();
        break;
    case 5:
        content = moneyPage();
        break;
    default:
        content = shopPage();
        break;
    }
    QWidget *holder = m_pager->page(index);
    holder->layout()->addWidget(content);
    // Laid out and shown now, not on a later turn: the page is about to be seen.
    if (holder->isVisible()) {
        // Gives the content its geometry before it is shown, so it does not appear at a passing
        // size.
        holder->layout()->activate();
        content->show();
    }
}

void FlowWidget::pageChanged(int index)
{
    m_tabBar->setSelectedIndex(index);
    // The customise button belongs to the often used modules, so it shows on page 0 only. Going
    // from page 1 to 2 leaves it untouched.
    const bool shown = index == 0;
    if (shown == m_customiseShown)
        return;
    m_customiseShown = shown;
    m_customise->setVisible(shown);
}

QCoro::Task<void> FlowWidget::customise()
{
    QPointer<FlowWidget> self(this);
    // The page starts from the present choice. Anything but a true result, such as an invalid
    // value, leaves the pages as they are.
    const QVariant result = co_await Routes::inst().to<HomeSelectModulePage>({.modules = m_often});
    if (self && result.toBool())
        loadData();
}

QCoro::Task<void> FlowWidget::reloadModules()
{
    QPointer<FlowWidget> self(this);
    // A failed reload keeps the list there was: an empty one would empty every tile and menu.
    std::optional<ModuleMap> modules = co_await ModuleModel::tryModuleList();
    // The module list is shared, so it is stored even when this widget has gone during the wait;
    // only the redraw depends on the widget.
    if (modules)
        Firm::moduleList = std::move(*modules);
    // Runs after a failed reload too, so the often used modules are read again in either case.
    if (self)
        loadData();
}
