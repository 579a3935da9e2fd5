/*
 * Shows the often-used modules as a grid of square tiles. loadData takes the current list and
 * rebuilds the tiles, and two ways lead back to it: a saved choice in customise, and the change
 * event, for which reloadModules first refreshes the shared Firm::moduleList. An event filter on
 * the tiles' container keeps their height in step with its width.
 */
#include "pages/home/block/block_often.h"

#include "model/firm.h"
#include "model/module_model.h"
#include "pages/home/block/block_parts.h"
#include "pages/home/home_select_module_page.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/routes.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Listening and cancelling must name the same event, so both use this constant.
const QString kOftenChanged = QStringLiteral("refreshOftenModule");
constexpr double kCustomiseSize = 11;

} // namespace

BlockOften::BlockOften(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock102"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // as high as its content
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(BlockParts::kBlockMargin, BlockParts::kBlockMargin, BlockParts::kBlockMargin, 0);
    outer->setSpacing(0);
    auto *card = new BlockParts::BlockCard({.radius = 10});
    outer->addWidget(card);

    auto *customise = BlockParts::linkButton(
        tt(QStringLiteral("定制")), kCustomiseSize, QColor::fromRgba(BlockParts::kGrey),
        [this] {
            this->customise(); /* not awaited */
        },
        BlockParts::kForwardGlyph);
    customise->setObjectName(QStringLiteral("oftenCustomise"));
    card->column()->addWidget(BlockParts::headerRow(BlockParts::title(tt(QStringLiteral("常用功能"))), customise));

    m_tiles = new QWidget;
    m_tiles->setObjectName(QStringLiteral("oftenTiles"));
    m_grid = new QGridLayout(m_tiles);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kColumnGap);
    m_grid->setVerticalSpacing(0);
    // Equal stretch gives the columns the same width, including those without a tile, so a single
    // tile does not spread over the whole row.
    for (int c = 0; c < kColumns; ++c)
        m_grid->setColumnStretch(c, 1);
    m_tiles->installEventFilter(this);
    card->column()->addWidget(m_tiles);
    card->column()->addSpacing(5);
}

// The registered callback captures this, so it must not outlive the block.
BlockOften::~BlockOften()
{
    // A newer block of the home's rebuilt list may have taken the event over; it keeps it.
    StateNotify::inst().cancelOwn(kOftenChanged, this);
}

QCoro::Task<void> BlockOften::loadData()
{
    // Registered on loading, not in the constructor, so a block that was never loaded does not
    // react to the event.
    StateNotify::inst().listen(kOftenChanged, this, [this](const QVariant &) {
        reloadModules(); /* not awaited */
    });
    m_modules = ModuleModel::oftenModules();
    rebuildTiles();
    // There is nothing to await; the co_return is what makes this function a coroutine.
    co_return;
}

QCoro::Task<void> BlockOften::reloadModules()
{
    // The block may go while the request runs. The module map is shared, so it is updated
    // regardless, and only the redraw depends on self. It must come after the update.
    QPointer<BlockOften> self(this);
    // A failed reload keeps the map there was: an empty one would empty every module tile.
    std::optional<ModuleMap> modules = co_await ModuleModel::tryModuleList();
    if (modules)
        Firm::moduleList = std::move(*modules);
    if (self)
        co_await loadData();
}

QCoro::Task<void> BlockOften::customise()
{
    QPointer<BlockOften> self(this);
    // Leaving the chooser without a result gives an invalid QVariant, which reads as false, so the
    // tiles stay as they are.
    const QVariant saved = co_await Routes::inst().to<HomeSelectModulePage>({.modules = m_modules});
    if (self && saved.toBool())
        co_await loadData();
}

void BlockOften::rebuildTiles()
{
    // The tiles go after the event that asked for the redraw, which may have come from one of them.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // deleteLater leaves the old tile in place until control returns to the event loop;
            // hidden, it does not show among the new ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < m_modules.size(); ++i) {
        auto *tile = new ModuleIcon({.id = m_modules[i].id.value_or(0), .modol = false});
        tile->setObjectName(QStringLiteral("oftenTile"));
        // Fills row by row: with four columns, the tile at index 5 goes to row 1, column 1.
        m_grid->addWidget(tile, i / kColumns, i % kColumns);
    }
    // New tiles need their height now, as a rebuild need not resize the container.
    fitTiles();
}

// The cells are square: as high as a column is wide.
void BlockOften::fitTiles()
{
    const int width = m_tiles->width();
    // The gaps come off before dividing: a width of 390 gives (390 - 3 * 10) / 4 = 90. A width
    // below the gaps' 30 gives 0, and without any width the tiles take ModuleIcon::kHeight.
    const int cell = width > 0 ? std::max(0, (width - kColumnGap * (kColumns - 1)) / kColumns) : ModuleIcon::kHeight;
    for (ModuleIcon *tile : m_tiles->findChildren<ModuleIcon *>(Qt::FindDirectChildrenOnly))
        tile->setFixedHeight(cell);
}

bool BlockOften::eventFilter(QObject *watched, QEvent *event)
{
    // New tile heights can resize the container again. The width is then unchanged, the same
    // height results and the sequence ends.
    if (watched == m_tiles && event->type() == QEvent::Resize)
        fitTiles();
    return HomeBlockState::eventFilter(watched, event);
}
