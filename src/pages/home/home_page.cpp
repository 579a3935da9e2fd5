#include "pages/home/home_page.h"

#include "model/bill/bills_changed.h"
#include "model/common_model.h"
#include "model/firm.h"
#include "model/login_rules.h"
#include "pages/home/block/home_tab_block.h"
#include "pages/home/page_view/area_page_views.h"
#include "pages/home/page_view/finance_page_view.h"
#include "services/permission_util.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/dashed_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/mouse/page_swipe.h"
#include "widgets/paint/scale_effect.h"
#include "widgets/paint/staggered_dots_wave.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kDrawerGlyph = 0xE5D2;
constexpr int kSearchGlyph = 59260;
constexpr int kScanGlyph = 0xE645;
// The glyphs of the six views' icons, in view order.
constexpr int kViewGlyphs[HomePage::kViewCount] = {59097, 59181, 59402, 59325, 59025, 58970};
// How far a press must move sideways, and more than up or down, before it swipes the views.
const QString kSearchRoute = QStringLiteral("HomeSearchPage");

// The header's colour: the theme's inverse primary colour, or its on-primary one without it.
QColor headerColor()
{
    const auto &scheme = currentTheme().scheme;
    return scheme.inversePrimary.isValid() ? scheme.inversePrimary : scheme.onPrimary;
}

// The six views side by side, each one viewport wide, moved by the home tab controller. A
// sideways drag anywhere over them pulls them along before the view's own vertical pan takes it;
// let go, they settle on the nearest view.
// The row the six views stand in. It is opaque and draws the coloured card's band across its
// whole width itself (the band is as high on every view), so that a swipe moves what is drawn
// instead of drawing the views again.
class ViewStrip : public QWidget
{
public:
    explicit ViewStrip(const QWidget *card) : m_card(card) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        const QRect band(0, 0, width(), m_card ? m_card->height() : 0);
        p.fillRect(event->rect(), currentTheme().page.pageBackground);
        p.fillRect(event->rect() & band, headerColor());
    }

private:
    QPointer<const QWidget> m_card;
};

class HomeViewPager : public QScrollArea
{
public:
    HomeViewPager(const QList<QWidget *> &views, const QWidget *card)
    {
        setObjectName(QStringLiteral("homeViewPager"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        auto *strip = new ViewStrip(card);
        strip->setAttribute(Qt::WA_OpaquePaintEvent);
        auto *line = new QHBoxLayout(strip);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        for (QWidget *view : views)
            line->addWidget(view);
        m_views = views;
        setWidget(strip);
        strip->setAutoFillBackground(false); // it paints every pixel itself
        // Drags reach the widget under the pointer, often a view that pans on its own: only a
        // filter of the application sees them first.
        qApp->installEventFilter(this);
    }
    ~HomeViewPager() override { qApp->removeEventFilter(this); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        const QSize page = viewport()->size();
        for (QWidget *view : std::as_const(m_views))
            view->setFixedSize(page);
        widget()->setFixedSize(page.width() * int(m_views.size()), page.height());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_swipe.filter(watched, event))
            return true;
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QList<QWidget *> m_views;
    PageSwipe m_swipe{this};
};

ExIconButton *headerButton(int glyph, const QString &name, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 22;
    p.iconColor = QColor(Qt::white);
    p.padding = QMargins(8, 8, 8, 8);
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(p);
    button->setObjectName(name);
    return button;
}

} // namespace


// ---- the coloured card

AnimateCardBackColor::AnimateCardBackColor(QScrollBar *headerScroll, QWidget *parent)
    : QWidget(parent), m_scroll(headerScroll)
{
    setObjectName(QStringLiteral("homeCardBack"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(kExpandedHeight);
    if (headerScroll)
        connect(headerScroll, &QScrollBar::valueChanged, this, &AnimateCardBackColor::onScroll);
}

AnimateCardBackColor::~AnimateCardBackColor()
{
    if (m_scroll)
        disconnect(m_scroll, nullptr, this, nullptr);
}

QSize AnimateCardBackColor::sizeHint() const
{
    return {0, height()};
}

void AnimateCardBackColor::onScroll(int offset)
{
    if (offset > kCollapseBeyond && m_expanded) {
        m_expanded = false;
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(height());
        animation->setEndValue(0);
        animation->setDuration(kCollapseMs);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { setFixedHeight(value.toInt()); });
        m_animation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else if (offset <= kCollapseBeyond && !m_expanded) {
        m_expanded = true;
        if (m_animation)
            m_animation->stop();
        setFixedHeight(kExpandedHeight);
    }
}

void AnimateCardBackColor::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), headerColor());
}

// ---- the header's foot

PreferredSizeHead::PreferredSizeHead(QWidget *child, int height, QWidget *parent)
    : QWidget(parent), m_child(child), m_givenHeight(height)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

QSize PreferredSizeHead::preferredSize() const
{
    return {parentWidget() ? parentWidget()->width() : width(), kHeight};
}

// ---- the page

HomePage::HomePage(PageController *tabs, QWidget *parent)
    : ScreenState(parent), m_tabs(tabs), m_headNotifier(new HomeHeadProvider(this))
{
    setObjectName(QStringLiteral("HomePage"));
}

HomePage::~HomePage()
{
    if (m_tabs)
        disconnect(m_tabs, nullptr, this, nullptr);
}

QString HomePage::greetingText()
{
    return tt(LoginRules::newlyRegistered ? QStringLiteral("您好") : QStringLiteral("欢迎回来")) +
           QStringLiteral("，") + Firm::data.userName;
}

QWidget *HomePage::title()
{
    return nullptr;
}

QCoro::Task<void> HomePage::initData()
{
    // A bill saved or deleted anywhere changes what the blocks show: they load again where they
    // stand.
    StateNotify::inst().listen(billsChangedEvent(), this, [this](const QVariant &) { loadBlockStates(m_blocks); });
    co_await loadHomeBlock();
}

void HomePage::buildFrame(bool again)
{
    auto *root = makeRootColumn();
    if (!m_content) {
        m_content = new QWidget(this);
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(buildHeader());
        column->addWidget(buildBody(), 1);
        if (m_tabs) {
            m_tabs->attach(m_pager);
            connect(m_tabs, &PageController::changed, this, &HomePage::onTabScroll);
        }
        placeHeader();
    }
    (void)again; // the views and their blocks outlive a rebuild of the frame
    root->addWidget(m_content);
}

QWidget *HomePage::buildHeader()
{
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("homeHeader"));
    m_header->setAutoFillBackground(true);
    QPalette pal = m_header->palette();
    pal.setColor(QPalette::Window, headerColor());
    m_header->setPalette(pal);
    m_header->installEventFilter(this);

    // The strip behind the header's parts, in step with the views.
    m_strip = new HomeTabBlock(m_tabs, m_header);
    // Enlarged about the middle of its top edge.
    m_stripZoom = new ScaleEffect(Qt::AlignTop | Qt::AlignHCenter, m_strip);
    m_strip->setGraphicsEffect(m_stripZoom);

    m_toolbar = new QWidget(m_header);
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(4, 0, 4, 0);
    bar->setSpacing(0);
    bar->addWidget(headerButton(kDrawerGlyph, QStringLiteral("homeDrawerButton"), [this] { openDrawer(); }));
    auto *titleBox = new QWidget;
    titleBox->setObjectName(QStringLiteral("homeTitle"));
    titleBox->installEventFilter(this);
    auto *titleColumn = new QVBoxLayout(titleBox);
    titleColumn->setContentsMargins(4, 0, 4, 0);
    titleColumn->setSpacing(2);
    m_firmName = new ElidedLabel(Firm::data.firmName);
    m_firmName->setObjectName(QStringLiteral("homeFirmName"));
    m_firmName->setFont(sysFont(15.6, QFont::Bold));
    m_greeting = new ElidedLabel(greetingText());
    m_greeting->setObjectName(QStringLiteral("homeGreeting"));
    m_greeting->setFont(sysFont(12));
    for (QLabel *label : {m_firmName, m_greeting}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleColumn->addWidget(label);
    }
    bar->addWidget(titleBox, 1);
    bar->addWidget(headerButton(kSearchGlyph, QStringLiteral("homeSearchButton"),
                                [] { (void)Routes::inst().toNamed(kSearchRoute); }));
    bar->addWidget(headerButton(kScanGlyph, QStringLiteral("homeScanButton"), [this] { scanAndSearch(); }));

    // The icons of the six views over a thin line; the chosen one is white, the others pale.
    auto *iconRow = new QWidget;
    auto *rowColumn = new QVBoxLayout(iconRow);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(0);
    auto *icons = new QHBoxLayout;
    icons->setContentsMargins(6, 0, 6, 0);
    icons->setSpacing(0);
    for (int i = 0; i < kViewCount; ++i) {
        ExIconButton::Params p;
        p.icon = kViewGlyphs[i];
        p.iconSize = 24;
        p.padding = QMargins(6, 6, 6, 6);
        p.onPressed = [this, i] {
            if (m_tabs)
                m_tabs->jumpToPage(i);
        };
        auto *button = new ExIconButton(p);
        button->setObjectName(QStringLiteral("homeViewIcon%1").arg(i));
        m_iconButtons << button;
        icons->addWidget(button, 1);
    }
    rowColumn->addLayout(icons, 1);
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette linePal = line->palette();
    linePal.setColor(QPalette::Window, QColor(255, 255, 255, 61));
    line->setPalette(linePal);
    rowColumn->addWidget(line);
    m_iconRow = new PreferredSizeHead(iconRow, kIconRowHeight, m_header);
    m_iconRow->setObjectName(QStringLiteral("homeIconRow"));
    connect(m_headNotifier, &HomeHeadProvider::changed, m_iconRow, [this] { redrawIconRow(); });
    redrawIconRow();
    return m_header;
}

QWidget *HomePage::buildBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("homeBody"));
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    m_blockColumn = new QWidget;
    m_blockColumn->setObjectName(QStringLiteral("homeBlockColumn"));
    m_blockColumn->setAutoFillBackground(false);
    m_blockLayout = new QVBoxLayout(m_blockColumn);
    m_blockLayout->setContentsMargins(10, 10, 10, 10);
    m_blockLayout->setSpacing(10);
    m_blockView = new MousePanScrollView(m_blockColumn);
    m_blockView->setObjectName(QStringLiteral("homeBlockView"));
    // The coloured card shows through the top of the view.
    for (QWidget *w : {static_cast<QWidget *>(m_blockView), static_cast<QWidget *>(m_blockView->scrollArea()),
                       m_blockView->scrollArea()->viewport(), m_blockColumn->parentWidget(), m_blockColumn})
        if (w)
            w->setAutoFillBackground(false);
    // A pull far enough down past the top refreshes every block.
    connect(m_blockView, &MousePanScroll::pulledPastStart, this, [this](qreal distance) {
        if (distance >= currentTheme().page.pullThreshold)
            refreshBlock();
    });
    // Pulled past the top, the header's strip grows with the pull, as if brought nearer.
    connect(m_blockView, &MousePanScroll::pulling, this, [this](qreal distance) {
        if (m_stripZoom)
            m_stripZoom->setScale(std::max<qreal>(1, 1 + distance / kHeaderHeight));
    });
    connect(m_blockView->verticalScrollBar(), &QScrollBar::valueChanged, this, &HomePage::placeHeader);
    m_views << m_blockView;
    m_views << new GoodsPageView << new PurchasePageView << new StockPageView << new SalePageView
            << new FinancePageView;
    fillBlockView();

    m_card = new AnimateCardBackColor(m_blockView->verticalScrollBar());
    m_pager = new HomeViewPager(m_views, m_card);
    // The strip draws the card's band: it follows the card's height.
    m_card->installEventFilter(this);
    grid->addWidget(m_card, 0, 0, Qt::AlignTop);
    grid->addWidget(m_pager, 0, 0);
    m_pager->raise();
    return body;
}

void HomePage::fillBlockView()
{
    if (!m_blockLayout)
        return;
    // Every widget but the blocks (the dots, the adjust button, the stretch) is made anew.
    while (QLayoutItem *item = m_blockLayout->takeAt(0)) {
        QWidget *w = item->widget();
        const bool block = std::any_of(m_blocks.cbegin(), m_blocks.cend(),
                                       [w](const BlockItem &b) { return w && b.widget == w; });
        if (w && !block) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (m_blocks.isEmpty()) {
        auto *dots = new StaggeredDotsWave;
        dots->setObjectName(QStringLiteral("homeBlockLoading"));
        m_blockLayout->addWidget(dots, 0, Qt::AlignHCenter);
    }
    for (const BlockItem &item : std::as_const(m_blocks))
        m_blockLayout->addWidget(item.widget);
    // The first heading of the blocks stands on the coloured card, in the header's colour: it
    // takes the header's white, as the firm name does.
    for (const BlockItem &item : std::as_const(m_blocks)) {
        const QList<QLabel *> titles =
            item.widget ? item.widget->findChildren<QLabel *>(QStringLiteral("blockTitle")) : QList<QLabel *>();
        for (QLabel *title : titles) {
            QPalette pal = title->palette();
            pal.setColor(QPalette::WindowText, Qt::white);
            title->setPalette(pal);
        }
        if (!titles.isEmpty())
            break;
    }

    QLabel *text = buttonLabel(QStringLiteral("+ ") + tt(QStringLiteral("调整首页栏目")),
                               TextStyle{14, QFont::Normal, currentTheme().components.textColor});
    auto *adjust = new DashedButton({.onPressed = [this] { adjustBlocks(); }, .height = 44, .title = text});
    adjust->setObjectName(QStringLiteral("homeAdjustBlocks"));
    m_blockLayout->addWidget(adjust);
    m_blockLayout->addStretch(1);
}

QCoro::Task<void> HomePage::loadHomeBlock()
{
    if (m_loading) {
        m_reloadWanted = true;
        co_return;
    }
    m_loading = true;
    const QPointer<HomePage> self(this);
    QList<BlockData> list = co_await CommonModel::loadBlockList();
    if (!self)
        co_return;
    m_loading = false;
    if (std::exchange(m_reloadWanted, false)) {
        co_await loadHomeBlock();
        co_return;
    }
    // The chooser offers the whole list; the page shows the blocks that have a place, in order.
    Firm::blockList = list;
    m_shown = ::shownBlocks(list);
    for (const BlockItem &item : std::as_const(m_blocks)) {
        item.widget->hide();
        item.widget->deleteLater();
    }
    m_blocks = buildBlockList(m_shown);
    fillBlockView();
    // The blocks load once they have been drawn.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->refreshBlock();
    });
}

void HomePage::refreshBlock()
{
    // The way back to the first view is eased over 300 microseconds, below one frame: a jump.
    if (m_tabs)
        m_tabs->jumpToPage(0);
    loadBlockStates(m_blocks);
}

QCoro::Task<void> HomePage::adjustBlocks()
{
    const QPointer<HomePage> self(this);
    // The sales and often-used blocks stay on the home page.
    const std::optional<QList<BlockData>> chosen =
        co_await showTopBlockDialog({.fixedIds = {101, 102}, .maxHeightShare = 0.7});
    if (!self || !chosen || !co_await saveChosenBlocks(*chosen))
        co_return;
    if (self)
        co_await self->loadHomeBlock();
}

void HomePage::onTabScroll()
{
    const int rounded = m_tabs ? int(std::lround(m_tabs->page().value_or(0))) : 0;
    if (rounded == m_selectedTab)
        return;
    m_selectedTab = rounded;
    m_headNotifier->notify();
}

void HomePage::redrawIconRow()
{
    ++m_iconRowRedraws;
    for (int i = 0; i < m_iconButtons.size(); ++i)
        m_iconButtons[i]->setIconColor(i == m_selectedTab ? QColor(Qt::white) : QColor(255, 255, 255, 61));
}

qreal HomePage::stripZoom() const
{
    return m_stripZoom ? m_stripZoom->scale() : 1.0;
}

void HomePage::placeHeader()
{
    if (!m_header)
        return;
    const int offset = m_blockView ? m_blockView->verticalScrollBar()->value() : 0;
    m_header->setFixedHeight(std::clamp(kHeaderHeight - offset, kCollapsedHeaderHeight, kHeaderHeight));
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card && event->type() == QEvent::Resize && m_pager && m_pager->widget())
        m_pager->widget()->update();
    if (watched == m_header && event->type() == QEvent::Resize) {
        const int w = m_header->width();
        const int h = m_header->height();
        // The strip stands under the toolbar; the icon row covers its foot.
        m_strip->setGeometry(0, kToolbarHeight, w, HomeTabBlock::kHeight);
        m_strip->setVisible(h > kCollapsedHeaderHeight);
        m_toolbar->setGeometry(0, 0, w, kToolbarHeight);
        const int foot = m_iconRow->preferredSize().height();
        m_iconRow->setGeometry(0, h - foot, w, foot);
        m_toolbar->raise();
        m_iconRow->raise();
    }
    // A tap on the title does what the drawer button does.
    if (watched->objectName() == QLatin1String("homeTitle") && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openDrawer();
        return true;
    }
    return ScreenState::eventFilter(watched, event);
}

void HomePage::openDrawer()
{
    StateNotify::inst().publish(QStringLiteral("showHomeDrawer"));
    StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
}

QCoro::Task<void> HomePage::scanAndSearch()
{
    const QPointer<HomePage> self(this);
    const QString code = co_await PermissionUtil::scan();
    if (!self || code.isEmpty())
        co_return;
    co_await Routes::inst().toNamed(kSearchRoute, code);
}
