/*
 * Builds a mock-up of a goods page in which each switchable part sits beside an on/off switch, and
 * keeps the switches' state in m_record. buildBody hands buildMockup to a width box; buildMockup
 * creates the rows through switchRow, which reads a switch's start value from the record and
 * writes flips back to it, both by way of field(). loadData replaces the record and rebuilds,
 * while save() asks for confirmation and posts the record whole. Widgets are made anew for a
 * rebuild, so the record, not the switches, is what carries the user's choices across one.
 */
#include "pages/mall/mall_goods_design_page.h"

#include "network/api_request.h"
#include "pages/mall/view/width_box.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/layout/flex_list.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/number_row.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr qint64 kHelpModule = 709;
constexpr int kPadding = 10;
constexpr int kSwitchWidth = 40;
constexpr int kPictureSize = 80;
constexpr int kAttrRowHeight = 40;
constexpr int kAttrNameWidth = 60;
const QColor kRed = QColor::fromRgba(0xFFF44336);

// loadData reads the record from this path and save() posts it back to the same one.
const QString kPath = QStringLiteral("mall/widget/goods");

// The room a switch row leaves its sample in a row `width` wide.
int sampleWidthIn(int width)
{
    // A row 400 wide leaves 400 - 20 - 40 - 10 = 330: both side paddings, the switch, and a gap
    // before the switch. Below 70 the result would be negative, so it stops at 0.
    return std::max(0, width - 2 * kPadding - kSwitchWidth - kPadding);
}

QLabel *smallPrimary(const QString &text)
{
    const TextStyle &s = TST::smallPrimary();
    return plainLabel(text, s.size, s.color, s.weight);
}

QLabel *grey(const QString &text, qreal size = 13)
{
    return plainLabel(text, size, currentTheme().page.secondaryText);
}

// A square of the canvas colour, side wide, with the empty-picture sign in its centre.
QWidget *picturePlaceholder(int side, const QString &name)
{
    // Made without a parent; the layout the caller adds it to takes it over.
    auto *box = new QWidget;
    box->setObjectName(name);
    box->setFixedSize(side, side);
    fillBackground(box, currentTheme().general.canvas);
    auto *picture = new LoadAssetImage(QStringLiteral("mall/empty"), kPictureSize, kPictureSize, ImageFit::contain,
                                       QStringLiteral("png"), box);
    picture->setObjectName(QStringLiteral("goodsDesignEmpty"));
    // With side 380 the sign sits at (380 - 80) / 2 = 150 from the left and top. A side under 80
    // gives a negative offset, and the box then clips the sign evenly all round.
    picture->setGeometry((side - kPictureSize) / 2, (side - kPictureSize) / 2, kPictureSize, kPictureSize);
    return box;
}

// The carousel: a placeholder with the page marks centred 20 above its bottom edge.
QWidget *carouselPlaceholder(int side)
{
    QWidget *box = picturePlaceholder(side, QStringLiteral("goodsDesignSwiper"));
    auto *marks = new LoadAssetImage(QStringLiteral("mall/pagination"), kPictureSize, std::nullopt, ImageFit::contain,
                                     QStringLiteral("png"), box);
    marks->setObjectName(QStringLiteral("goodsDesignPagination"));
    const QSize natural = marks->image().size();
    // The height follows the picture's own proportions at width 80: a 160 by 24 picture would give
    // 12. An empty size, as from a picture that did not load, takes 12 outright and so avoids
    // dividing by a zero width.
    const int h = natural.isEmpty() ? 12 : qRound(double(natural.height()) * kPictureSize / natural.width());
    marks->setGeometry((side - kPictureSize) / 2, side - 20 - h, kPictureSize, h);
    return box;
}

// A line in the divider colour, 1 thick.
QWidget *divider(Qt::Orientation orientation)
{
    auto *line = new QWidget;
    // Fixes the thickness alone; the length is left to the layout or to the caller, as attrRow
    // does when it sets 20 for its upright line.
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    fillBackground(line, currentTheme().general.divider);
    return line;
}

QWidget *centred(QWidget *child, int horizontal)
{
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(horizontal, 0, horizontal, 0);
    l->addWidget(child, 0, Qt::AlignHCenter);
    return row;
}

// One sample attribute: its name, a divider, then " 某某 " and the name.
QWidget *attrRow(const QString &name)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("goodsDesignAttr"));
    row->setFixedHeight(kAttrRowHeight);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(kPadding, 0, kPadding, 0);
    l->setSpacing(0);
    QLabel *title = grey(name, 12);
    title->setFixedWidth(kAttrNameWidth);
    l->addWidget(title);
    QWidget *line = divider(Qt::Vertical);
    line->setFixedHeight(kAttrRowHeight / 2);
    l->addWidget(line, 0, Qt::AlignVCenter);
    l->addWidget(plainLabel(QStringLiteral(" ") + tt(QStringLiteral("某某")) + QStringLiteral(" ") + name, 13));
    l->addStretch(1);
    return row;
}

} // namespace

MallGoodsDesignPage::MallGoodsDesignPage()
    : m_attrNames{QStringLiteral("品牌"), QStringLiteral("产地"), QStringLiteral("参数")}
{
    setObjectName(QStringLiteral("MallGoodsDesignPage"));
}

const QStringList &MallGoodsDesignPage::switchKeys()
{
    // The order is tied to the array in field(), which pairs key and member by position. A key
    // added, removed or moved here needs the same change there, or a switch would drive another
    // part's setting.
    static const QStringList keys{
        QStringLiteral("show_attr"),   QStringLiteral("show_comment"), QStringLiteral("show_name"),
        QStringLiteral("show_photos"), QStringLiteral("show_price"),   QStringLiteral("show_promote"),
        QStringLiteral("show_stock"),  QStringLiteral("show_swiper"),  QStringLiteral("show_description")};
    return keys;
}

// Maps a record key to its place in m_record: "show_name" is at index 2, which is &r.showName. A
// key not in the list gives index -1 and nullptr, so callers check before using it. The pointer
// leads into the record itself, so writing through it changes what save() sends.
std::optional<bool> *MallGoodsDesignPage::field(const QString &key)
{
    MallGoodsData &r = m_record;
    std::optional<bool> *fields[] = {&r.showAttr,    &r.showComment, &r.showName,   &r.showPhotos,     &r.showPrice,
                                     &r.showPromote, &r.showStock,   &r.showSwiper, &r.showDescription};
    const qsizetype i = switchKeys().indexOf(key);
    return i < 0 ? nullptr : fields[i];
}

// An unknown key yields an empty QPointer and therefore nullptr, and so does a switch that has
// been destroyed since it was inserted.
ItemSwitch *MallGoodsDesignPage::switchOf(const QString &key) const
{
    return m_switches.value(key).data();
}

QWidget *MallGoodsDesignPage::title()
{
    return videoTitle(tt(QStringLiteral("商品页设计")), {.id = kHelpModule, .size = 20}, 0,
                      QStringLiteral("goodsDesignTitle"), QStringLiteral("goodsDesignVideo"));
}

QWidget *MallGoodsDesignPage::buildBody()
{
    auto *box = new WidthBox([this](double width) { return buildMockup(int(width)); });
    box->setObjectName(QStringLiteral("goodsDesignMockup"));
    return box;
}

ItemSwitch *MallGoodsDesignPage::switchRow(const QString &key, QWidget *sample, int sampleWidth)
{
    std::optional<bool> *value = field(key);
    ItemSwitch::Params p;
    p.title = sample;
    p.titleWidth = sampleWidth;
    // Unset and true both start the switch on, and false starts it off. Reading does not fill in
    // an unset member: it stays unset until onChanged stores a value. A key without a member
    // starts off.
    p.value = value && value->value_or(true);
    p.padding = QMargins(kPadding, kPadding, kPadding, kPadding);
    p.switchWidth = kSwitchWidth;
    // The page owns every switch, so it outlives the callback.
    p.onChanged = [this, key](bool on) {
        // A flip changes the record in memory and nothing else; the server hears of it in save().
        if (std::optional<bool> *f = field(key))
            *f = on;
    };
    auto *row = new ItemSwitch(std::move(p));
    row->setObjectName(QStringLiteral("goodsDesign_") + key);
    m_switches.insert(key, row);
    return row;
}

QWidget *MallGoodsDesignPage::buildMockup(int width)
{
    m_mockupWidth = width;
    // Entries of the previous build are dropped first, so switchOf cannot hand out a switch from a
    // mock-up that is being replaced. The switchRow calls below fill the map again.
    m_switches.clear();
    const int sample = sampleWidthIn(width);
    const QString currency = NumberRow::currencySign();

    // On the card colour, as the shop's own page is drawn, so that the lines and the canvas show.
    auto *mockup = new QWidget;
    fillBackground(mockup, currentTheme().page.card);
    auto *column = new QVBoxLayout(mockup);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(switchRow(QStringLiteral("show_swiper"), smallPrimary(QStringLiteral("货品轮播图片")), sample));
    // The square is 20 narrower than the mock-up, which matches the padding of 10 that centred()
    // puts on either side.
    column->addWidget(centred(carouselPlaceholder(std::max(0, width - 2 * kPadding)), kPadding));

    column->addWidget(switchRow(QStringLiteral("show_name"),
                                plainLabel(QStringLiteral("货品名称"), 15.6, QColor(), QFont::Bold), sample));
    column->addWidget(
        switchRow(QStringLiteral("show_comment"), grey(QStringLiteral("货品备注信息，货品描述信息")), sample));

    // Price and stock share a row, half of it each.
    const int half = sampleWidthIn(width / 2);
    auto *priceSample = new QWidget;
    auto *priceLine = new QHBoxLayout(priceSample);
    priceLine->setContentsMargins(0, 0, 0, 0);
    priceLine->setSpacing(0);
    m_salePrice = plainLabel(currency + tt(QStringLiteral("售价")) + QStringLiteral("   "), 13, QColor(), QFont::Bold);
    m_salePrice->setObjectName(QStringLiteral("goodsDesignSalePrice"));
    m_formerPrice = grey(currency + tt(QStringLiteral("原价")) + QStringLiteral(" "));
    m_formerPrice->setObjectName(QStringLiteral("goodsDesignFormerPrice"));
    // font() gives a read-only reference, so the strike-out is set on a copy that is then handed
    // back to the label.
    QFont struck = m_formerPrice->font();
    struck.setStrikeOut(true);
    m_formerPrice->setFont(struck);
    priceLine->addWidget(m_salePrice);
    priceLine->addWidget(m_formerPrice);
    priceLine->addStretch(1);
    QLabel *stock = plainLabel(
        QStringLiteral(" ") + tt(QStringLiteral("库存")) + tt(QStringLiteral("：")) + QStringLiteral("0"), 13);
    stock->setObjectName(QStringLiteral("goodsDesignStock"));
    stock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *pair = new QWidget;
    auto *pairLine = new QHBoxLayout(pair);
    pairLine->setContentsMargins(0, 0, 0, 0);
    pairLine->setSpacing(0);
    // Equal stretch splits the row in two. For a width of 400 each sample was sized from 200,
    // which leaves it 130 beside its switch.
    pairLine->addWidget(switchRow(QStringLiteral("show_price"), priceSample, half), 1);
    pairLine->addWidget(switchRow(QStringLiteral("show_stock"), stock, half), 1);
    column->addWidget(pair);

    auto *promote = new QWidget;
    auto *promoteLine = new QHBoxLayout(promote);
    promoteLine->setContentsMargins(0, 0, 0, 0);
    promoteLine->setSpacing(8);
    promoteLine->addWidget(plainLabel(QStringLiteral("优惠"), 13, QColor(), QFont::Bold));
    auto *tag = new FlexList({.children = {plainLabel(QStringLiteral("满xx元省x元，满xx元省x元"), 11, kRed)},
                              .mainAxisSize = MainAxisSize::min,
                              .padding = QMargins(6, 2, 6, 2),
                              .border = BoxBorder::all(kRed),
                              .borderRadius = CornerRadii::all(4)});
    tag->setObjectName(QStringLiteral("goodsDesignPromoteTag"));
    promoteLine->addWidget(tag);
    promoteLine->addStretch(1);
    column->addWidget(switchRow(QStringLiteral("show_promote"), promote, sample));

    column->addWidget(switchRow(QStringLiteral("show_attr"), smallPrimary(QStringLiteral("货品属性")), sample));
    for (const QString &name : m_attrNames)
        column->addWidget(attrRow(name));

    column->addWidget(switchRow(QStringLiteral("show_description"), grey(QStringLiteral("货品说明部分")), sample));
    column->addWidget(switchRow(QStringLiteral("show_photos"), smallPrimary(QStringLiteral("货品详情图片")), sample));

    column->addSpacing(10);
    // Lines go between the pictures and not before the first: three pictures, two lines. Unlike
    // the carousel, these take the full width.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            column->addWidget(divider(Qt::Horizontal));
        column->addWidget(picturePlaceholder(width, QStringLiteral("goodsDesignPhoto")));
    }
    return mockup;
}

QCoro::Task<void> MallGoodsDesignPage::loadData()
{
    const QPointer<MallGoodsDesignPage> self(this);
    const auto answer = co_await apiRequest<MallGoodsEntity>(Method::GET, kPath);
    if (!self)
        co_return;
    // Set before the outcome is checked, so a failed request also counts as loaded.
    m_loaded = true;
    if (!answer.ok)
        co_return; // the client has shown why; every switch stays on
    // A successful answer that carries no record gives a blank one, whose unset members all show
    // as on. The rebuild has to come after this, because switchRow reads the record as it builds.
    m_record = dataRecord(answer).value_or(MallGoodsData{});
    rebuild();
}

void MallGoodsDesignPage::onSaveInfo()
{
    save(); // not awaited: it ends with the user's answer and the server's
}

QCoro::Task<void> MallGoodsDesignPage::save()
{
    // One save at a time: a second success would go back a second time.
    if (m_saving)
        co_return;
    // Raised before the first co_await, so a second call made while the question or the request is
    // open returns at once.
    m_saving = true;
    const QPointer<MallGoodsDesignPage> self(this);
    const bool yes =
        co_await uiConfirm(tt(QStringLiteral("保存后，小程序商城所有涉及商品的显示都将按此配置进行控制，确认继续吗?")));
    if (!self)
        co_return;
    if (!yes) {
        // Declining must lower the flag again, or the page could not be saved any more.
        m_saving = false;
        co_return;
    }
    const auto answer =
        co_await apiRequest<Json>(Method::POST, kPath, Json::object(), Json{{"goods_widget", m_record.toJson()}});
    if (!self)
        co_return;
    // Lowered before the outcome is looked at, so that after a failure the user can try again with
    // the same switches.
    m_saving = false;
    if (!answer.ok)
        co_return; // the client has shown why; the switches stay as set
    closeWithResult(QVariant(true));
}
