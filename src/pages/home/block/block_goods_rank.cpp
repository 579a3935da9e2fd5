/*
 * Shows a ranking of goods by sales, with tabs for amount and quantity, in a card whose rows lead
 * to the sales details of the goods. Both the tabs and loadData() go through loadRankList(), which
 * notes the ranking asked for, requests it, replaces m_rows and has redraw() rebuild the card.
 * Rows and the button below them choose their target by layout: a page pushed through Routes on
 * the phone, a report opened through BlockParts on the desktop.
 */
#include "pages/home/block/block_goods_rank.h"

#include "network/api_request.h"
#include "pages/home/block/block_parts.h"
#include "pages/report/goods/goods_sale_info_page.h"
#include "pages/report/goods/goods_sale_list_page.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kPath = QStringLiteral("home/block/goods_rank");
// Passed to the reports as an argument value and not shown as a label here, so it is left
// untranslated, unlike the captions.
const QString kSale = QStringLiteral("销售");
constexpr double kCodeSize = 11;
constexpr double kTextSize = 12;
constexpr int kPhotoWidth = 30;
constexpr int kPhotoHeight = 40;
constexpr int kRowGap = 8;

// The align argument is meant for the horizontal direction only; vertical centring is always added
// to it.
QLabel *caption(const QString &text, double size, const QColor &colour, QFont::Weight weight = QFont::Normal,
                Qt::Alignment align = Qt::AlignLeft)
{
    QLabel *label = plainLabel(text, size, colour, weight);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// A caption over a figure, centred.
QWidget *figure(const QString &label, const QString &value, const QString &name)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(caption(label, kCodeSize, QColor::fromRgba(BlockParts::kGrey), QFont::Normal, Qt::AlignHCenter));
    QLabel *v = caption(value, kTextSize, currentTheme().components.textColor, QFont::Bold, Qt::AlignHCenter);
    v->setObjectName(name);
    column->addWidget(v);
    return box;
}

} // namespace

BlockGoodsRank::BlockGoodsRank(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock201"));
    auto *layout = new QVBoxLayout(this);
    const int m = BlockParts::kBlockMargin;
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(6);

    TextTabBar::Params tabs;
    // The order is tied to onChange below, which takes index 0 for the amount and anything else
    // for the quantity. Reordering the titles means changing that test too.
    tabs.titles = {tt(QStringLiteral("金额")), tt(QStringLiteral("数量"))};
    tabs.tabPadding = QMargins(8, 4, 8, 4);
    // The request carries on after the returned task is dropped, so loadRankList() has to guard
    // against the block's end by itself.
    tabs.onChange = [this](int index) { loadRankList(index == 0 ? kByTotal : kByQty); }; // not awaited
    m_tabs = new TextTabBar(tabs);
    m_tabs->setObjectName(QStringLiteral("goodsRankTabs"));
    layout->addWidget(BlockParts::headerRow(BlockParts::title(tt(QStringLiteral("近30天销售排行"))), m_tabs));

    m_card = new BlockParts::BlockCard;
    layout->addWidget(m_card);
    // Draws before any data is there, which puts the button to the full list into the card from
    // the start. It needs m_card to exist.
    redraw();
}

QCoro::Task<void> BlockGoodsRank::loadData()
{
    // Hands on the inner task directly, so whoever awaits loadData() waits until the ranking has
    // been fetched and drawn.
    return loadRankList(kByTotal);
}

// The text is taken by value because the coroutine outlives the call; a reference could point at
// something already gone after the wait.
QCoro::Task<void> BlockGoodsRank::loadRankList(QString rankType)
{
    QPointer<BlockGoodsRank> self(this);
    // Set before the request, so rankType() names the ranking last asked for, while m_rows holds
    // the one last accepted.
    m_rankType = rankType;
    const auto answer = co_await apiRequest<GoodsRankEntity>(Method::GET, kPath, Json{{"rank_type", jsonOf(rankType)}});
    // The guarded pointer is tested first, as the block may have been destroyed during the wait.
    // An answer that is not accepted leaves the shown rows alone.
    if (!self || !tookAnswer(answer.ok))
        co_return;
    m_rows = BlockParts::drawnRows(dataList(answer));
    redraw();
}

void BlockGoodsRank::redraw()
{
    // The card is emptied and refilled on each call; without this the new ranking would be
    // appended below the old one.
    m_card->clear();
    QVBoxLayout *column = m_card->column();
    column->setSpacing(kRowGap);
    for (const GoodsRankData &row : m_rows)
        column->addWidget(buildRow(row));
    // Added whatever the number of rows, so the full list can be reached from an empty ranking
    // too.
    ExIconButton *more =
        BlockParts::linkButton(tt(QStringLiteral("更多")), kTextSize, QColor::fromRgba(BlockParts::kGrey),
                               &BlockGoodsRank::openList, BlockParts::kForwardGlyph);
    more->setObjectName(QStringLiteral("goodsRankMore"));
    column->addWidget(more, 0, Qt::AlignHCenter);
}

QWidget *BlockGoodsRank::buildRow(const GoodsRankData &row)
{
    // The handler keeps its own copy of the whole row, since openGoods() needs id, code, name and
    // photo and the entry in m_rows is replaced by the next load.
    auto *area = new ClickArea([row] { openGoods(row); });
    area->setObjectName(QStringLiteral("goodsRankRow"));
    area->setCursor(Qt::PointingHandCursor);
    // A row keeps its height; a short host clips the block rather than squeezing its rows.
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *line = new QHBoxLayout(area);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    const QString photo = row.photo.value_or(QString());
    // Goods without a photo get no placeholder: the image is left out and the names start at the
    // row's left edge.
    if (!photo.isEmpty()) {
        LoadImageArgs args;
        args.path = photo;
        args.width = kPhotoWidth;
        args.height = kPhotoHeight;
        args.borderRadius = CornerRadii::all(5);
        auto *image = new LoadImage(args);
        image->setObjectName(QStringLiteral("goodsRankPhoto"));
        image->setFixedSize(kPhotoWidth, kPhotoHeight);
        line->addWidget(image);
    }
    auto *names = new QWidget;
    auto *nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(2);
    // Long codes and names are shortened to fit instead of pushing the two figures out of the row.
    auto *code = new ElidedLabel(row.code.value_or(QString()));
    code->setObjectName(QStringLiteral("goodsRankCode"));
    code->setFont(sysFont(kCodeSize));
    QPalette grey = code->palette();
    grey.setColor(QPalette::WindowText, QColor::fromRgba(BlockParts::kGrey));
    code->setPalette(grey);
    auto *name = new ElidedLabel(row.name.value_or(QString()));
    name->setObjectName(QStringLiteral("goodsRankName"));
    name->setFont(sysFont(kTextSize));
    QPalette text = name->palette();
    text.setColor(QPalette::WindowText, currentTheme().components.textColor);
    name->setPalette(text);
    nameColumn->addWidget(code);
    nameColumn->addWidget(name);
    // Stretch 2 against 1 and 1 for the figures: of 200 pixels left beside the photo and gaps, the
    // names would get about 100 and each figure about 50.
    line->addWidget(names, 2);
    // The quantity too takes the amount's decimals, as the ranking is read by its figures.
    const QString zero = QStringLiteral("0");
    line->addWidget(
        figure(tt(QStringLiteral("数量")), roundToTotal(row.qty, {.def = zero}), QStringLiteral("goodsRankQty")), 1);
    line->addWidget(
        figure(tt(QStringLiteral("金额")), roundToTotal(row.total, {.def = zero}), QStringLiteral("goodsRankTotal")),
        1);
    // Makes the photo, names and figures ignore the mouse so that a click anywhere on them reaches
    // the row. It must follow the last addWidget, as widgets added later would not be found.
    for (QWidget *child : area->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return area;
}

void BlockGoodsRank::openGoods(const GoodsRankData &row)
{
    // A row without an id is still opened, with 0 in its place.
    const qint64 id = row.id.value_or(0);
    if (!ENV::desktopMode) {
        (void)Routes::inst().to<GoodsSaleInfoPage>(
            {.goodsId = id, .goodsCode = row.code, .goodsName = row.name, .photo = row.photo});
        return;
    }
    // The desktop form takes its arguments by key. Name, code and photo are entered only when the
    // row has them, so an absent value means an absent key, not an empty text.
    QVariantMap args{{QStringLiteral("totalType"), kSale}, {QStringLiteral("goodsId"), id}};
    if (row.name)
        args.insert(QStringLiteral("name"), *row.name);
    if (row.code)
        args.insert(QStringLiteral("code"), *row.code);
    if (row.photo)
        args.insert(QStringLiteral("photo"), *row.photo);
    BlockParts::ReportTarget target;
    target.formRoute = QStringLiteral("GoodsTotalInfoForm");
    target.formArguments = args;
    // Only the kind of total goes into these arguments; the goods themselves are left out.
    target.rightsArguments = QVariantMap{{QStringLiteral("totalType"), kSale}};
    // A callable rather than a finished text, holding its own copy of the name because it can run
    // after this method has returned. The name is put in after translation, so each language can
    // place it where it fits: "Tea" gives "Tea销售详情".
    target.tabTitle = [name = row.name.value_or(QString())] {
        return tt(QStringLiteral("%s销售详情")).replace(QStringLiteral("%s"), name);
    };
    BlockParts::openReport(target);
}

// Static and without captures, so redraw() can pass it to the button as a plain function that does
// not depend on the block.
void BlockGoodsRank::openList()
{
    if (!ENV::desktopMode) {
        (void)Routes::inst().to<GoodsSaleListPage>();
        return;
    }
    // Unlike openGoods(), this sets neither a tab title nor separate rights arguments, leaving
    // both at their defaults.
    BlockParts::ReportTarget target;
    target.formRoute = QStringLiteral("GoodsTotalListForm");
    target.formArguments = QVariantMap{{QStringLiteral("totalType"), kSale}};
    BlockParts::openReport(target);
}
