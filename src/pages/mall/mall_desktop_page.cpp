/*
 * Builds the shop desk from two stored records, the totals and the shop's information, and builds
 * it anew when either arrives. loadData sends both requests, and each answer is stored first and
 * then drawn through redraw, so the widgets hold no state of their own. Taps lead to other
 * screens, and some of these start a load again once they have closed. The page can be destroyed
 * during a wait, so coroutines and callbacks reach it through a QPointer and check that before
 * use.
 */
#include "pages/mall/mall_desktop_page.h"

#include "model/firm.h"
#include "model/mall_model.h"
#include "network/api_request.h"
#include "pages/mall/goods_shelves_page.h"
#include "pages/mall/mall_share.h"
#include "pages/mall/mall_shop_info_page.h"
#include "pages/mall/shop_goods_ids.h"
#include "services/image_utils.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

// fromRgba reads 0xAARRGGBB, so the leading FF makes these colours opaque; the pills lower the
// alpha on their own copy.
const QColor kBlue = QColor::fromRgba(0xFF3D7BF7);
const QColor kLightBlue = QColor::fromRgba(0xFFE6EFFF);
const QColor kOrange = QColor::fromRgba(0xFFFF8A1F);
const QColor kLightOrange = QColor::fromRgba(0xFFFFF1E3);
const QColor kDarkRow = QColor::fromRgba(0xFF2C2C2C);
const QColor kGrey = QColor::fromRgba(0xFF999999);
const QColor kBadgeRed = QColor::fromRgba(0xFFF44336);
constexpr int kAddGlyph = 59104;
constexpr int kArrowGlyph = 59148;
constexpr int kMargin = 10;
constexpr int kOrdersHeight = 225;
// Side of the square picture; half of it, 20, is the corner radius that turns the square into a
// circle.
constexpr int kShopPicture = 40;
// Asks the image store for a centred 100 by 100 crop, which is then shown at 40 by 40 and so keeps
// detail on dense screens.
const QString kShopCrop = QStringLiteral("?imageMogr2/crop/100x100/gravity/center");

// Treats a missing number as 0. A result of 1 or more therefore also proves that the optional
// holds a value, which the badge code relies on before it dereferences.
qint64 count(const std::optional<qint64> &value)
{
    return value.value_or(0);
}

// Looks at the theme on each call; the rows hand it over inside a lambda, not as a finished
// colour.
QColor rowColor(const QColor &light)
{
    return currentTheme().dark ? kDarkRow : light;
}

// A red rounded count in white over a corner of what it marks.
class CountBadge : public QWidget
{
public:
    explicit CountBadge(const QString &text, QWidget *parent = nullptr) : QWidget(parent), m_text(text)
    {
        // The same font is set on the widget and used for measuring, so the size worked out below
        // fits the text that paintEvent draws.
        QFont f = font();
        f.setPixelSize(11);
        setFont(f);
        const QFontMetrics m(f);
        const int h = m.height() + 2;
        // The width never falls below the height, so a single digit gives a circle and longer
        // numbers a pill. With a text height of 13, h is 15: a digit 7 wide gives max(15, 15) =
        // 15, and three digits 21 wide give 29.
        setFixedSize(std::max(h, m.horizontalAdvance(m_text) + 8), h);
        // The badge covers a corner of a button; without this it would take the presses that land
        // there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // No pen for the shape, or the red fill would get an outline; the white pen is set
        // afterwards for the text.
        p.setPen(Qt::NoPen);
        p.setBrush(kBadgeRed);
        // A radius of half the height makes both ends full half circles.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// What a badge marks, with the badge laid over its top right corner: `above` over the top edge,
// `inset` in from the right one. The room above is kept with or without a badge, so that faces
// side by side line up and the badge is never cut.
class BadgeHolder : public QWidget
{
public:
    // The badge may be null. It is made a child but not put in the layout, so it takes no room
    // from the face and has to be placed by hand in resizeEvent.
    BadgeHolder(QWidget *face, CountBadge *badge, int above, int inset) : m_badge(badge), m_inset(inset)
    {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, above, 0, 0);
        box->addWidget(face);
        if (m_badge) {
            m_badge->setParent(this);
            m_badge->setObjectName(QStringLiteral("mallDeskBadge"));
            // Puts the badge over the face, which is a child of the same holder.
            m_badge->raise();
        }
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        // The holder's width is known only once it has been laid out, so the place is worked out
        // on each resize. With a width of 80, an inset of 10 and a badge 15 wide, x is 55; y is 0,
        // inside the strip left free above the face.
        if (m_badge)
            m_badge->move(width() - m_inset - m_badge->width(), 0);
    }

private:
    // Null when there is nothing to count; otherwise owned by the holder as its child.
    CountBadge *m_badge;
    int m_inset;
};

QLabel *centred(QLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Takes the untranslated text and translates it here, as captionCell does; orderButton, by
// contrast, expects a label that is translated already.
QWidget *heading(const QString &text)
{
    QLabel *label = plainLabel(tt(text), 15, currentTheme().components.textColor, QFont::Bold);
    label->setContentsMargins(kMargin, 15, kMargin, 5);
    return label;
}

// A picture over a bold caption, the first cell of a row.
QWidget *captionCell(const QString &asset, const QString &caption, const QColor &color, std::optional<int> width)
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new LoadAssetImage(asset, 28, 28), 0, Qt::AlignHCenter);
    column->addWidget(centred(plainLabel(tt(caption), 13, color, QFont::Bold)));
    // Without a width the row's stretch factors decide, as in customersRow; newGoodsRow fixes it
    // at 75.
    if (width)
        cell->setFixedWidth(*width);
    return cell;
}

// Packs route arguments into one map, so args({{"state", 3}}) gives a map with "state" set to 3.
// insert replaces, so a key given twice keeps its last value.
QVariant args(std::initializer_list<std::pair<QString, QVariant>> pairs)
{
    QVariantMap map;
    for (const auto &[key, value] : pairs)
        map.insert(key, value);
    return map;
}

} // namespace

MallDesktopPage::MallDesktopPage(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("mallDesktopPage"));
    // Starts as a net picture with an empty path, the same form loadShopInfo stores for a shop
    // without a picture, so title and share need no separate case for "not loaded yet".
    m_shopImg.source = ImgSource::net;
    m_shopImg.path = QString();
    m_shopImg.fileKey = QString();
}

// Shows 0 both when nothing has loaded and when the record lacks the number.
QString MallDesktopPage::countLine(const std::optional<MallDesktopData> &totals)
{
    return ttArgs(QStringLiteral("合计 %s 笔"), {QString::number(totals ? count(totals->sumCount) : 0)});
}

QString MallDesktopPage::payLine(const std::optional<MallDesktopData> &totals)
{
    return ttArgs(QStringLiteral("付款 %s 笔"), {QString::number(totals ? count(totals->sumPay) : 0)});
}

// A missing amount is turned into 0.0 before formatting, whereas goodsTradeLine passes the empty
// value on to roundToCurrency.
QString MallDesktopPage::amountLine(const std::optional<MallDesktopData> &totals)
{
    return ttArgs(QStringLiteral("金额 %s"), {roundToCurrency(totals ? totals->sumTotal.value_or(0.0) : 0.0)});
}

// Hands a missing count to roundToQty as empty, not as 0, so that function decides how it looks.
QString MallDesktopPage::newGoodsLine(const std::optional<MallDesktopData> &totals)
{
    return ttArgs(QStringLiteral("近30日上新 %s 款"), {roundToQty(totals ? totals->goodsCount : std::nullopt)});
}

QString MallDesktopPage::goodsTradeLine(const std::optional<MallDesktopData> &totals)
{
    return ttArgs(QStringLiteral("成交 %s 款, 金额 %s"), {roundToQty(totals ? totals->goodsTradeCount : std::nullopt),
                                                          roundToCurrency(totals ? totals->goodsTotal : std::nullopt)});
}

QCoro::Task<void> MallDesktopPage::initData()
{
    ThemeEnv::setStatusBarColor(false);
    loadData(); // not awaited: each answer redraws the page itself
    // Makes this a coroutine, as the return type needs, though it waits for nothing; the start is
    // over before any answer has come.
    co_return;
}

QCoro::Task<void> MallDesktopPage::loadData()
{
    // Taken before the first wait: it turns null when the page is destroyed, while a plain `this`
    // would dangle after co_await.
    const QPointer<MallDesktopPage> self(this);
    // The call runs up to its own first wait, so the shop's request is on its way before the
    // totals are asked for.
    loadShopInfo(); // not awaited: both requests go out together
    const auto answer = co_await apiRequest<MallDesktopEntity>(Method::GET, QStringLiteral("mall/desktop/info"));
    // After a failed request the totals from the last good answer stay on show.
    if (!self || !answer.ok)
        co_return;
    // A good answer without a record still counts as loaded: m_totals is then set to empty totals
    // and no longer none.
    self->m_totals = dataRecord(answer).value_or(MallDesktopData{});
    self->redraw();
}

QCoro::Task<void> MallDesktopPage::loadShopInfo()
{
    const QPointer<MallDesktopPage> self(this);
    const std::optional<MallShopData> shop = co_await MallModel::getShopInfo();
    // When no shop comes back, the name and picture already held are kept.
    if (!self || !shop)
        co_return;
    self->m_shop = *shop;
    // The shop's picture as stored; an empty path when the shop has none.
    self->m_shopImg = ImgData::net(shop->shopImage.value_or(QString()));
    self->redraw();
}

// Both loads end here after storing their answer. One that arrives before the first frame exists
// draws nothing; buildFrame reads the stored values when it runs.
void MallDesktopPage::redraw()
{
    if (isMounted() && frameBuilt())
        rebuild();
}

QWidget *MallDesktopPage::title()
{
    const QPointer<MallDesktopPage> self(this);
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(kMargin, 0, 0, 0);
    row->setSpacing(8);

    LoadImageArgs picture;
    // An empty path is passed on as it is, so the button is there to be tapped even when the shop
    // has no picture.
    picture.path = m_shopImg.path.value_or(QString());
    picture.source = ImgSource::net;
    picture.width = kShopPicture;
    picture.height = kShopPicture;
    picture.fit = ImageFit::cover;
    picture.cosStyle = kShopCrop;
    picture.borderRadius = CornerRadii::all(kShopPicture / 2.0);
    ExIconButton::Params tap;
    tap.text = new LoadImage(std::move(picture));
    // Without padding the button is as large as the picture, so its rounded corners match the
    // picture's circle.
    tap.padding = QMargins();
    tap.borderRadius = CornerRadii::all(kShopPicture / 2.0);
    tap.onPressed = [self] {
        if (self)
            self->openShopInfo(); // not awaited
    };
    auto *shopPicture = new ExIconButton(std::move(tap));
    shopPicture->setObjectName(QStringLiteral("mallDeskShopPicture"));
    row->addWidget(shopPicture);

    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(2);
    // A shop that has not loaded, one without a name and one with an empty name all end as an
    // empty string and get the default title below.
    const QString shopName = m_shop ? m_shop->name.value_or(QString()) : QString();
    QLabel *name = plainLabel(shopName.isEmpty() ? tt(QStringLiteral("澄汇通")) : shopName, 16,
                              currentTheme().components.textColor, QFont::Bold);
    name->setObjectName(QStringLiteral("mallDeskShopName"));
    nameLine->addWidget(name);
    nameLine->addWidget(new ModuleVideoIcon({.id = kModule, .size = 20}));
    nameLine->addStretch();
    column->addLayout(nameLine);
    QLabel *slogan = plainLabel(tt(QStringLiteral("线上线下一体化微信小程序商城")), 11, kGrey);
    column->addWidget(slogan);
    row->addWidget(texts, 1);
    // Together with the stretch on the texts, this lets the title take the free width of the bar.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return box;
}

QList<QWidget *> MallDesktopPage::buildHeaderActions()
{
    const QPointer<MallDesktopPage> self(this);
    // Picture and caption are put in one widget because the button takes a single widget as its
    // content.
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new LoadAssetImage(QStringLiteral("other/share"), 26, 26), 0, Qt::AlignHCenter);
    column->addWidget(centred(plainLabel(tt(QStringLiteral("分享\n商城")), 11, currentTheme().components.textColor)));
    ExIconButton::Params p;
    p.text = face;
    p.padding = QMargins(6, 2, 10, 2);
    p.onPressed = [self] {
        if (self)
            self->share(); // not awaited
    };
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(QStringLiteral("mallDeskShare"));
    return {button};
}

// Makes the bar and the body from scratch out of the stored records; `again` is true when an
// earlier frame is being replaced.
void MallDesktopPage::buildFrame(bool again)
{
    if (again && m_scroll) {
        // Hidden at once so that the old view does not show beside the new one. deleteLater leaves
        // the object alive until control is back in the event loop, in case one of its own
        // handlers is still running.
        m_scroll->hide();
        m_scroll->deleteLater();
    }
    auto *root = makeRootColumn();
    statepage::AppBar *bar = makeAppBar(title(), false, 0);
    bar->setFixedHeight(kToolbarHeight);
    // A tab of the home: never a back arrow.
    bar->setBackVisible(false);
    root->addWidget(bar);
    m_scroll = new MousePanScrollView(buildBody());
    m_scroll->setObjectName(QStringLiteral("mallDeskScroll"));
    const QPointer<MallDesktopPage> self(this);
    // Passing the page as context ends the connection with it. A pull shorter than the theme's
    // threshold does nothing, and the threshold is read at the time of the pull.
    connect(m_scroll, &MousePanScroll::pulledPastStart, this, [self](qreal distance) {
        if (self && distance >= currentTheme().page.pullThreshold)
            self->loadData(); // not awaited: the gesture does not wait for it
    });
    root->addWidget(m_scroll, 1);
    // A redraw shows its new frame at once, not on the layout's later turn.
    if (again) {
        bar->show();
        m_scroll->show();
    }
}

// trcheck: shown
QWidget *MallDesktopPage::buildBody()
{
    // The order of the calls below is the order on screen; the numbers given to moduleRow are
    // module ids.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("mallDeskContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ordersCard());
    column->addWidget(customersRow());
    column->addWidget(newGoodsRow());
    column->addWidget(heading(QStringLiteral("商城装修")));
    column->addWidget(moduleRow({707, 708, 709}));
    column->addWidget(heading(QStringLiteral("营销活动")));
    column->addWidget(moduleRow({710, 711, 712, 713}));
    column->addSpacing(10);
    // A row of its own with one tile, which still takes only the first of the four columns and so
    // lines up with the row above.
    column->addWidget(moduleRow({714}));
    column->addWidget(heading(QStringLiteral("系统设置")));
    column->addWidget(moduleRow({705, 706, 715, 716}));
    column->addSpacing(40);
    // Takes up spare height in a tall window, so the rows stay together at the top.
    column->addStretch(1);
    return content;
}
// trcheck: end

QWidget *MallDesktopPage::ordersCard()
{
    const QPointer<MallDesktopPage> self(this);
    auto *outer = new QWidget;
    auto *outerBox = new QVBoxLayout(outer);
    outerBox->setContentsMargins(kMargin, kMargin, kMargin, 0);
    auto *card = new RoundedBox([] { return currentTheme().general.card; }, 10);
    card->setObjectName(QStringLiteral("mallDeskOrders"));
    card->setFixedHeight(kOrdersHeight);
    outerBox->addWidget(card);

    // The corner picture lies under the texts, in the card's top right.
    auto *corner = new LoadAssetImage(QStringLiteral("mall/mall_back2"), 120, 100, ImageFit::contain,
                                      QStringLiteral("webp"), card);
    // A child of the card but outside its layout, so the texts can run over it; CornerKeeper
    // places it.
    corner->setObjectName(QStringLiteral("mallDeskCorner"));
    corner->setFixedSize(120, 100);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(15, 12, 10, 10);
    column->setSpacing(6);
    const QColor text = currentTheme().components.textColor;
    column->addWidget(plainLabel(tt(QStringLiteral("今日订单")), 15, text, QFont::Bold));
    // Captures by reference, which holds because it is called only while this method runs; `open`
    // below captures by value because its callbacks live on in the buttons.
    const auto line = [&](const QString &shown, const char *name) {
        QLabel *label = plainLabel(shown, 13, text);
        label->setObjectName(QString::fromLatin1(name));
        column->addWidget(label);
    };
    line(countLine(m_totals), "mallDeskSumCount");
    line(payLine(m_totals), "mallDeskSumPay");
    line(amountLine(m_totals), "mallDeskSumTotal");
    // The card's height is fixed, so this stretch pushes the buttons to its lower edge.
    column->addStretch(1);

    // Returns the tap action for a route. The inner lambda keeps `route` as a bare pointer, so
    // callers must pass string literals, which outlive the buttons.
    const auto open = [self](const char *route, QVariant arguments) {
        return [self, route, arguments] {
            if (self)
                self->openOrders(QString::fromLatin1(route), arguments); // not awaited
        };
    };
    const std::optional<MallDesktopData> &t = m_totals;
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    // `state` picks the bills the list opens with: 0 for those to be audited, 3 for those awaiting
    // payment, 1 for those awaiting dispatch. The last button passes no arguments and shows all of
    // them.
    buttons->addWidget(orderButton(QStringLiteral("home/dsh"), open("MallBillListPage", args({{"state", 0}})),
                                   tt(QStringLiteral("审核下单")), t ? t->sumNeedAudit : std::nullopt,
                                   QStringLiteral("mallDeskAudit")),
                       1);
    buttons->addWidget(orderButton(QStringLiteral("home/dfk"), open("MallBillListPage", args({{"state", 3}})),
                                   tt(QStringLiteral("待付款")), t ? t->sumNeedPay : std::nullopt,
                                   QStringLiteral("mallDeskNeedPay")),
                       1);
    buttons->addWidget(orderButton(QStringLiteral("home/dfh"), open("MallBillListPage", args({{"state", 1}})),
                                   tt(QStringLiteral("待发货")), t ? t->sumNeedSend : std::nullopt,
                                   QStringLiteral("mallDeskNeedSend")),
                       1);
    // No count is given, so this button never gets a badge, yet its holder leaves the same room
    // above and the four faces line up.
    buttons->addWidget(orderButton(QStringLiteral("home/all_bill"), open("MallBillListPage", QVariant()),
                                   tt(QStringLiteral("全部")), std::nullopt, QStringLiteral("mallDeskAllBills")),
                       1);
    column->addLayout(buttons);

    // Keep the corner picture in place as the card takes its width.
    class CornerKeeper : public QObject
    {
    public:
        CornerKeeper(QWidget *card, QWidget *corner) : QObject(card), m_corner(corner)
        {
            // The card is both the parent and the watched object, so the filter goes when the card
            // goes.
            card->installEventFilter(this);
        }
        bool eventFilter(QObject *o, QEvent *e) override
        {
            // The card already has its new width when this event arrives. At 370 wide the picture,
            // 120 wide, moves to x = 250, flush with the right edge.
            if (e->type() == QEvent::Resize)
                m_corner->move(static_cast<QWidget *>(o)->width() - m_corner->width(), 0);
            // false lets the event go on to the card, whose layout needs it too.
            return false;
        }

    private:
        QWidget *m_corner;
    };
    // The card owns the keeper as its parent, so the pointer need not be stored.
    new CornerKeeper(card, corner);
    // Puts the picture beneath the card's other children, whatever order they were created in.
    corner->lower();
    return outer;
}

// The label must be translated already; `name` is the object name of the button, not of the holder
// that is returned.
QWidget *MallDesktopPage::orderButton(const QString &asset, std::function<void()> onTap, const QString &label,
                                      std::optional<qint64> dotCount, const QString &name)
{
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(new LoadAssetImage(asset, 28, 28), 0, Qt::AlignHCenter);
    column->addWidget(centred(plainLabel(label, 11, currentTheme().components.textColor)));
    ExIconButton::Params p;
    p.text = face;
    p.onPressed = std::move(onTap);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(name);
    // Dereferencing is valid here because count gives 1 or more only for a present value. 12 makes
    // a badge "12"; 0 or none makes no badge.
    CountBadge *badge = count(dotCount) >= 1 ? new CountBadge(QString::number(*dotCount)) : nullptr;
    return new BadgeHolder(button, badge, 5, 10);
}

// trcheck: shown
QWidget *MallDesktopPage::customersRow()
{
    const QPointer<MallDesktopPage> self(this);
    auto *outer = new QWidget;
    auto *outerBox = new QVBoxLayout(outer);
    outerBox->setContentsMargins(kMargin, kMargin, kMargin, 0);
    auto *row = new RoundedBox([] { return rowColor(kLightBlue); }, 10);
    row->setObjectName(QStringLiteral("mallDeskCustomers"));
    outerBox->addWidget(row);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 10, 8, 10);
    line->setSpacing(8);
    // The stretch factors are 3 here and 4 for each of the three pills, so the caption gets about
    // a fifth of the free width.
    line->addWidget(captionCell(QStringLiteral("home/fkgl"), QStringLiteral("今日客户"), kBlue, std::nullopt), 3);

    // Makes one white-on-blue pill that opens a route. `shown` comes translated, with its line
    // break inside the text.
    const auto pill = [self](const QString &shown, const char *name, const char *route, QVariant arguments,
                             std::optional<qint64> badgeCount) -> QWidget * {
        ExIconButton::Params p;
        p.text = centred(plainLabel(shown, 12, Qt::white));
        QColor fill = kBlue;
        // More see-through in the dark theme, so the blue is toned down by the dark row behind it.
        fill.setAlphaF(currentTheme().dark ? 0.5 : 0.9);
        p.backgroundColor = fill;
        p.borderRadius = CornerRadii::all(8);
        p.padding = QMargins(4, 6, 4, 6);
        // Copied into a QString that the callback owns, so the tap does not depend on the pointer
        // passed in.
        const QString target = QString::fromLatin1(route);
        // Does not wait for the screen to close, so the totals stay as they are until the next
        // load.
        p.onPressed = [self, target, arguments] {
            if (self)
                Routes::inst().toNamed(target, arguments); // not awaited
        };
        auto *button = new ExIconButton(std::move(p));
        button->setObjectName(QString::fromLatin1(name));
        CountBadge *badge = count(badgeCount) >= 1 ? new CountBadge(QString::number(*badgeCount)) : nullptr;
        return new BadgeHolder(button, badge, 5, 0);
    };
    const std::optional<MallDesktopData> &t = m_totals;
    // Hands an empty value to roundToQty unchanged, as newGoodsLine does.
    const auto number = [](const std::optional<qint64> &value) { return roundToQty(value); };
    line->addWidget(pill(ttArgs(QStringLiteral("访客\n%s人"), {number(t ? t->visitorCount : std::nullopt)}),
                         "mallDeskVisitors", "WxCustomerApplyPage", QVariant(), std::nullopt),
                    4);
    // The configuration is tested first because it may not be there, and comparing an empty
    // optional with 1 gives false. In both cases the row shows the registered customers. The
    // choice is made while building, so a changed setting appears with the next rebuild. The
    // applications pill is the only one with a badge, which repeats its count.
    const bool applying = Firm::mallConfig && Firm::mallConfig->newCustIn.optional() == 1;
    if (applying)
        line->addWidget(pill(ttArgs(QStringLiteral("申请加入\n%s人"), {number(t ? t->visitorApply : std::nullopt)}),
                             "mallDeskApply", "WxCustomerApplyPage", args({{"apply", true}}),
                             t ? t->visitorApply : std::nullopt),
                        4);
    else
        line->addWidget(pill(ttArgs(QStringLiteral("注册\n%s人"), {number(t ? t->registerCount : std::nullopt)}),
                             "mallDeskRegister", "CustomerListPage", args({{"source", 1}}), std::nullopt),
                        4);
    // Opens the same customer list as the registration pill, with "deal" added to the arguments.
    line->addWidget(pill(ttArgs(QStringLiteral("成交\n%s人"), {number(t ? t->tradeCount : std::nullopt)}),
                         "mallDeskTrade", "CustomerListPage", args({{"source", 1}, {"deal", true}}), std::nullopt),
                    4);
    return outer;
}
// trcheck: end

// trcheck: shown
QWidget *MallDesktopPage::newGoodsRow()
{
    const QPointer<MallDesktopPage> self(this);
    auto *outer = new QWidget;
    auto *outerBox = new QVBoxLayout(outer);
    outerBox->setContentsMargins(kMargin, kMargin, kMargin, 0);
    auto *row = new RoundedBox([] { return rowColor(kLightOrange); }, 10);
    row->setObjectName(QStringLiteral("mallDeskNewGoods"));
    outerBox->addWidget(row);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 10, 8, 10);
    line->setSpacing(6);
    line->addWidget(captionCell(QStringLiteral("home/xpss"), QStringLiteral("新品上架"), kOrange, 75));

    // The two lines and the arrow form the content of one button, so a tap anywhere on them opens
    // the goods list.
    auto *texts = new QWidget;
    auto *textLine = new QHBoxLayout(texts);
    textLine->setContentsMargins(0, 0, 0, 0);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    const QColor text = currentTheme().components.textColor;
    QLabel *goods = plainLabel(newGoodsLine(m_totals), 13, text);
    goods->setObjectName(QStringLiteral("mallDeskGoodsCount"));
    QLabel *trade = plainLabel(goodsTradeLine(m_totals), 12, kGrey);
    trade->setObjectName(QStringLiteral("mallDeskGoodsTrade"));
    lines->addWidget(goods);
    lines->addWidget(trade);
    textLine->addLayout(lines, 1);
    ExIconButton::Params arrow;
    arrow.icon = kArrowGlyph;
    arrow.iconSize = 18;
    arrow.color = kGrey;
    arrow.padding = QMargins();
    arrow.iconPadding = QMargins();
    // The arrow has no action of its own, so its enabled state is given outright.
    arrow.enabled = true;
    auto *arrowIcon = new ExIconButton(std::move(arrow));
    // Lets presses on the arrow through to the list button around it.
    arrowIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    textLine->addWidget(arrowIcon);
    ExIconButton::Params list;
    list.text = texts;
    // In Qt an empty alignment means filling the space, which goes with the expanding size policy
    // set on the texts below.
    list.alignment = Qt::Alignment();
    texts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Captures nothing, since the action does not touch the page.
    list.onPressed = [] { Routes::inst().toNamed(QStringLiteral("MallGoodsListPage")); }; // not awaited
    auto *listButton = new ExIconButton(std::move(list));
    listButton->setObjectName(QStringLiteral("mallDeskGoodsList"));
    // The stretch gives the list button the width that is left over; the add button keeps its own
    // size.
    line->addWidget(listButton, 1);

    ExIconButton::Params add;
    add.icon = kAddGlyph;
    add.iconSize = 24;
    add.color = kOrange;
    add.onPressed = [self] {
        if (self)
            self->addGoods(); // not awaited
    };
    auto *addButton = new ExIconButton(std::move(add));
    addButton->setObjectName(QStringLiteral("mallDeskAddGoods"));
    line->addWidget(addButton);
    return outer;
}
// trcheck: end

QWidget *MallDesktopPage::moduleRow(const QList<qint64> &ids)
{
    auto *row = new QWidget;
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(kMargin, 0, kMargin, 0);
    grid->setSpacing(0);
    // All four columns get a stretch even when there are fewer ids, so a tile is a quarter of the
    // row however many there are: a row 420 wide has 400 inside its margins, 100 for each. Ids
    // after the fourth would not be shown.
    for (int i = 0; i < 4; ++i) {
        grid->setColumnStretch(i, 1);
        if (i < ids.size())
            grid->addWidget(new ModuleIcon({.id = ids.at(i)}), 0, i);
    }
    return row;
}

// The parameters are taken by value because the coroutine goes on after the caller has returned; a
// reference to the caller's temporary string would dangle during the wait.
QCoro::Task<void> MallDesktopPage::openOrders(QString route, QVariant arguments)
{
    const QPointer<MallDesktopPage> self(this);
    co_await Routes::inst().toNamed(route, arguments);
    // Whatever the screen returns, the totals are loaded again, as bills may have changed state
    // there.
    if (self)
        self->loadData(); // not awaited
}

QCoro::Task<void> MallDesktopPage::openShopInfo()
{
    const QPointer<MallDesktopPage> self(this);
    const QVariant saved = co_await Routes::inst().to(new MallShopInfoPage);
    // A result that is missing or not true means nothing was saved, so no request is sent. Only
    // the shop's information is asked for again, not the totals.
    if (self && routeResult<bool>(saved).value_or(false))
        self->loadShopInfo(); // not awaited
}

QCoro::Task<void> MallDesktopPage::addGoods()
{
    const QPointer<MallDesktopPage> self(this);
    const std::optional<QList<qint64>> ids = co_await pickShopGoods();
    // None means that the choice was given up. An empty list is not none and would still go on to
    // the shelving page.
    if (!self || !ids)
        co_return;
    const QVariant shelved = co_await Routes::inst().to(new GoodsShelvesPage(*ids));
    // Loads again only when the shelving page reports success, since that can change the goods
    // counts.
    if (self && routeResult<bool>(shelved).value_or(false))
        self->loadData(); // not awaited
}

QCoro::Task<void> MallDesktopPage::share()
{
    const QPointer<MallDesktopPage> self(this);
    // The path is also empty while the shop's information is still on its way, so the question can
    // appear for a shop that does have a picture.
    if (m_shopImg.path.value_or(QString()).isEmpty()) {
        auto *message = new QWidget;
        message->setObjectName(QStringLiteral("mallDeskShareAsk"));
        auto *column = new QVBoxLayout(message);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        QLabel *heading =
            centred(plainLabel(tt(QStringLiteral("提示")), 15, currentTheme().components.textColor, QFont::Bold));
        heading->setObjectName(QStringLiteral("mallDeskShareAskTitle"));
        QLabel *text = centred(plainLabel(tt(QStringLiteral("你还没有设置你分享商城展示的店铺图片和店铺名称")), 13.6,
                                          currentTheme().components.textColor));
        text->setObjectName(QStringLiteral("mallDeskShareAskText"));
        // Without wrapping, the long sentence would set the dialog's width.
        text->setWordWrap(true);
        column->addWidget(heading);
        column->addWidget(text);
        ConfirmDialogArgs dialog;
        dialog.confirmTitle = tt(QStringLiteral("去设置"));
        dialog.cancelTitle = tt(QStringLiteral("直接分享"));
        const QVariant answer = co_await showConfirmContentDialog(message, nullptr, std::move(dialog));
        // There are three outcomes: an invalid answer ends here with nothing shared, true goes to
        // the shop's settings, and false falls through to sharing without a picture.
        if (!self || !answer.isValid())
            co_return;
        if (answer.toBool()) {
            // Ends after the settings have closed and does not go on to share; the user taps share
            // again for that.
            co_await self->openShopInfo();
            co_return;
        }
    }
    // Name and picture are read only now, after the dialog, so information that arrived while it
    // was open is used. An empty name is passed on as it is, without the default that title puts
    // in.
    co_await shareMallCard(m_shop ? m_shop->name.value_or(QString()) : QString(), mallSharePicture(m_shopImg));
}
