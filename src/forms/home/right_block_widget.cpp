/*
 * Builds the column as a drag handle beside a stack of three pages and lets one number, m_width,
 * decide which page shows. That number comes from the preferences or the tablet default, changes
 * with each drag, and takes effect in applyWidth. Loading is a coroutine that fetches the list,
 * swaps the block widgets and, one turn of the event loop later, has them load their data. The
 * refresh button, the block chooser and the constructor all go through this same loading path.
 */
#include "forms/home/right_block_widget.h"

#include "model/common_model.h"
#include "model/firm.h"
#include "util/device_utils.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/mouse/mouse_resize_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString kWidthKey = QStringLiteral("mainFormRightWidth");
constexpr double kPadWidth = 260;
// Narrower than this the column loads nothing.
constexpr double kLoadWidth = 10;
// Both page limits are exclusive: 201 shows the blocks, 200 the dots, 21 still the dots and 20 the
// empty page. Between 10 and 20 the column shows nothing but still loads its blocks.
constexpr double kHiddenWidth = 20;
constexpr double kDotsWidth = 200;
constexpr int kRefreshGlyph = 0xE8BA;
constexpr int kSettingsGlyph = 59309;
constexpr int kPanelRadius = 10;
constexpr int kBlockGap = 10;

// The values are the page indexes in m_pages, so they must match the order in which the
// constructor inserts the pages.
enum Page
{
    Full,
    Dots,
    Hidden
};

} // namespace

RightBlockWidget::RightBlockWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rightBlock"));
    // A tablet starts at 260 whatever was stored, though dragging there still writes the stored
    // width.
    m_width = DeviceUtils::isPad() ? kPadWidth : Prefs::getInstance().getDouble(kWidthKey, kDefaultWidth);
    // A damaged preference must not give a column of no sensible size.
    if (!std::isfinite(m_width) || m_width < 0)
        m_width = 0;

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_handle = new MouseResizeWidget({.onPanUpdate = [this](QPointF, QPointF delta) { resizeBy(delta.x()); }});
    m_handle->setObjectName(QStringLiteral("rightBlockHandle"));
    row->addWidget(m_handle);
    m_pages = new QStackedWidget;
    row->addWidget(m_pages, 1);

    const QColor textColor = currentTheme().components.textColor;
    auto *full = new QWidget;
    full->setObjectName(QStringLiteral("rightBlockColumn"));
    auto *fullLayout = new QVBoxLayout(full);
    fullLayout->setContentsMargins(0, 0, 0, 0);
    fullLayout->setSpacing(6);
    auto *tools = new QHBoxLayout;
    ExIconButton::Params refresh;
    refresh.icon = kRefreshGlyph;
    refresh.iconSize = 16;
    refresh.color = textColor;
    refresh.text = buttonLabel(tt(QStringLiteral("刷新数据")), TextStyle{13, QFont::Normal, textColor});
    refresh.infoStyle = ButtonInfoStyle::RIT;
    // The returned task is dropped. A QCoro task starts at once and runs on without being awaited.
    refresh.onPressed = [this] { loadHomeBlock(); };
    auto *refreshButton = new ExIconButton(refresh);
    refreshButton->setObjectName(QStringLiteral("rightBlockRefresh"));
    ExIconButton::Params settings;
    settings.icon = kSettingsGlyph;
    settings.iconSize = 18;
    settings.color = textColor;
    settings.onPressed = [this] { chooseBlocks(); };
    auto *settingsButton = new ExIconButton(settings);
    settingsButton->setObjectName(QStringLiteral("rightBlockSettings"));
    tools->addWidget(refreshButton);
    tools->addStretch();
    tools->addWidget(settingsButton);
    fullLayout->addLayout(tools);

    auto *panel = new RoundedBox([] { return currentTheme().general.scaffoldBackground; }, kPanelRadius);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("rightBlockList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(kBlockGap, kBlockGap, kBlockGap, kBlockGap);
    m_listLayout->setSpacing(kBlockGap);
    // This stretch stays the last item: blocks are inserted in front of it, so a short list keeps
    // to the top instead of spreading over the height.
    m_listLayout->addStretch();
    // Every block stays built while it is out of sight, so that one refresh reaches them all.
    m_view = new MousePanScrollView(m_list);
    m_view->setObjectName(QStringLiteral("rightBlockView"));
    m_view->setAutoFillBackground(false);
    panelLayout->addWidget(m_view);
    fullLayout->addWidget(panel, 1);
    m_pages->insertWidget(Full, full);

    auto *dots = plainLabel(QStringLiteral("..."), 16, textColor);
    dots->setObjectName(QStringLiteral("rightBlockDots"));
    dots->setAlignment(Qt::AlignCenter);
    m_pages->insertWidget(Dots, dots);
    m_pages->insertWidget(Hidden, new QWidget);

    applyWidth();
    loadHomeBlock(); // not awaited: the column shows its blocks once the list is in
}

RightBlockWidget::~RightBlockWidget() = default;

QCoro::Task<void> RightBlockWidget::loadHomeBlock()
{
    // Widening the column later does not fetch by itself, since resizing only applies the width;
    // the refresh button does.
    if (m_width < kLoadWidth)
        co_return;
    // The column may be destroyed while the answer is on its way, so no member may be touched
    // after the wait until this pointer has been checked.
    QPointer<RightBlockWidget> self(this);
    QList<BlockData> list = co_await CommonModel::loadBlockList();
    if (!self)
        co_return;
    // The block chooser offers the whole list.
    Firm::blockList = list;
    // Deleting a widget also takes it out of the layout. Only the stretch is left then, and the
    // new blocks can go in from index 0. When two loads overlap, the one that finishes last
    // replaces the blocks of the other.
    for (const BlockItem &item : std::as_const(m_blocks))
        delete item.widget;
    m_blocks = buildBlockList(shownBlocks(list));
    for (qsizetype i = 0; i < m_blocks.size(); ++i)
        m_listLayout->insertWidget(int(i), m_blocks[i].widget);
    // The blocks load once they have been drawn.
    QTimer::singleShot(0, this, [this] { refreshBlock(); });
}

void RightBlockWidget::refreshBlock()
{
    // The way to the top is eased over 300 microseconds, which is below one frame: the list is
    // simply put at its top.
    m_view->verticalScrollBar()->setValue(0);
    loadBlockStates(m_blocks);
}

// Saves and reloads only after a confirmed choice; a cancelled dialog or a failed save leaves the
// blocks as they are. Saving is a second wait, hence the second check of self before the reload.
QCoro::Task<void> RightBlockWidget::chooseBlocks()
{
    QPointer<RightBlockWidget> self(this);
    const std::optional<QList<BlockData>> chosen = co_await showTopBlockDialog();
    if (!self || !chosen || !co_await saveChosenBlocks(*chosen))
        co_return;
    if (self)
        co_await self->loadHomeBlock();
}

// With a width of 340, a dx of -30 gives 370; in a window 1000 wide the result stops at 500. The
// lower bound is applied last, so the stored width is never negative. Each drag step is stored at
// once.
void RightBlockWidget::resizeBy(double dx)
{
    // Dragging to the left widens the column, up to half the window while it is shown.
    m_width -= dx;
    if (isVisible())
        m_width = std::min(m_width, window()->width() / 2.0);
    m_width = std::max(m_width, 0.0);
    Prefs::getInstance().putDouble(kWidthKey, m_width);
    applyWidth();
}

void RightBlockWidget::applyWidth()
{
    const int width = int(std::lround(m_width));
    m_pages->setFixedWidth(width);
    // The page is chosen from the exact width, not the rounded one: 200.4 is laid out 200 wide but
    // shows the blocks.
    m_pages->setCurrentIndex(m_width > kDotsWidth ? Full : m_width > kHiddenWidth ? Dots : Hidden);
    m_pages->setVisible(width > 0);
    // The handle's thickness is always added, so a column dragged down to 0 keeps a strip by which
    // it can be pulled open again.
    setFixedWidth(MouseResizeWidget::thickness + width);
}
