/*
 * Builds the page that edits the coupon widget: a row of colour swatches, a switch for showing all
 * coupons, and a preview when there are coupons to show. The page edits its own m_coupons, and a
 * save sends that whole record. buildBody() creates the column once and redraw() fills it; a tap
 * on a swatch updates the record and runs redraw() again, so the frame and the preview follow the
 * new colour. The row given at opening decides whether the save updates a widget or creates one.
 */
#include "pages/mall/widgets/coupon_view_page.h"

#include "network/api_request.h"
#include "pages/mall/mall_save_button.h"
#include "pages/mall/promote/save_info_success.h"
#include "pages/mall/view/coupon_list_widget.h"
#include "util/translate.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>

namespace {

// The sizes are in pixels: a 30 square with a margin of 10 on each side makes a box of 50 by 50,
// and the margin belongs to the tap area.
constexpr int kSwatchSize = 30;
constexpr int kSwatchMargin = 10;
constexpr int kFrameWidth = 2;

// One colour square; the chosen one is framed.
class SwatchBox : public QWidget
{
public:
    SwatchBox(CouponViewPage::Swatch swatch, bool chosen, std::function<void()> onTap)
        : m_swatch(std::move(swatch)), m_chosen(chosen), m_onTap(std::move(onTap))
    {
        setFixedSize(kSwatchSize + 2 * kSwatchMargin, kSwatchSize + 2 * kSwatchMargin);
        setCursor(Qt::PointingHandCursor);
    }
    bool chosen() const { return m_chosen; }

protected:
    // Paints the filled square and, on the chosen box, a frame in the swatch's second colour.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect square(kSwatchMargin, kSwatchMargin, kSwatchSize, kSwatchSize);
        p.fillRect(square, m_swatch.fill);
        if (m_chosen) {
            // A pen is centred on the line it draws, so the rectangle is moved in by half the
            // pen's width. The square from 10 to 40 becomes an outline from 11 to 39, and the 2
            // wide pen then reaches exactly back to 10 and 40. The miter join keeps the corners
            // sharp.
            QPen pen(m_swatch.frame, kFrameWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // The frame lies inside the square.
            p.drawRect(QRectF(square).adjusted(kFrameWidth / 2.0, kFrameWidth / 2.0, -kFrameWidth / 2.0,
                                               -kFrameWidth / 2.0));
        }
    }
    // A tap counts on release of the left button inside the box, so dragging off the box cancels
    // it. The callback ends in redraw(), which retires this very box, so the call comes last.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    CouponViewPage::Swatch m_swatch;
    bool m_chosen;
    std::function<void()> m_onTap;
};

} // namespace

// The order of the entries is part of the stored data, because a colour style is saved as the
// index plus one. Moving an entry would change the colour of widgets already saved; a new colour
// belongs at the end.
const QList<CouponViewPage::Swatch> &CouponViewPage::swatches()
{
    static const QList<Swatch> list{
        {QColor::fromRgb(0xFC, 0x5B, 0x7A), QColor(Qt::white)},
        {QColor::fromRgb(0xC4, 0xEF, 0xCD), QColor::fromRgb(0x4C, 0xAC, 0x5A)},
        {QColor::fromRgb(0xFF, 0xE9, 0xB7), QColor::fromRgb(0xF3, 0x93, 0x43)},
    };
    return list;
}

CouponViewPage::CouponViewPage(MallCouponEntity coupons, std::optional<MallHomeData> row)
    : m_coupons(std::move(coupons)), m_row(std::move(row))
{
    setObjectName(QStringLiteral("CouponViewPage"));
    const qint64 style = m_coupons.colorStyle.value_or(1);
    // Turns the stored style, which counts from 1, into an index: 3 gives 2. A missing style, or
    // one outside the list such as 0 or 4, shows the first swatch as chosen, while the record
    // keeps its own value until a swatch is tapped.
    m_chosen = style >= 1 && style <= swatches().size() ? int(style - 1) : 0;
}

QWidget *CouponViewPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("优惠券")));
    t->setObjectName(QStringLiteral("couponTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> CouponViewPage::buildHeaderActions()
{
    // The callback outlives no page: once the QPointer is null, a press is ignored.
    const QPointer<CouponViewPage> self(this);
    return {mallSaveButton(QStringLiteral("couponSave"), [self] {
        if (self)
            self->onSaveInfo();
    })};
}

QWidget *CouponViewPage::buildBody()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("couponBody"));
    // The column must exist before redraw(), which returns at once while m_column is null.
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(0);
    redraw();
    return content;
}

// Empties the column and builds all its rows again from m_chosen and m_coupons. Child widgets are
// replaced each time, so do not keep pointers to them across a call.
void CouponViewPage::redraw()
{
    if (!m_column)
        return;
    retireLayoutItems(m_column);
    const PageStyle &st = currentTheme().page;

    m_column->addWidget(plainLabel(tt(QStringLiteral("优惠券颜色")), 14.2, st.text));
    auto *swatchRow = new QWidget;
    swatchRow->setObjectName(QStringLiteral("couponSwatches"));
    auto *line = new QHBoxLayout(swatchRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    for (int i = 0; i < swatches().size(); ++i) {
        // The index and the stored style must change together, since the frame is drawn from
        // m_chosen and the save sends colorStyle. Tapping the third swatch sets them to 2 and 3.
        auto *box = new SwatchBox(swatches()[i], i == m_chosen, [this, i] {
            m_chosen = i;
            m_coupons.colorStyle = i + 1;
            redraw();
        });
        // The name tells the chosen box from the others, and the property carries its index.
        box->setObjectName(i == m_chosen ? QStringLiteral("couponSwatchChosen") : QStringLiteral("couponSwatch"));
        box->setProperty("swatch", i);
        line->addWidget(box);
    }
    line->addStretch(1);
    m_column->addWidget(swatchRow);

    ItemSwitch::Params sp;
    // The part of the text between the two marks is set smaller and in the secondary colour; a
    // translation has to keep both marks for that.
    sp.title = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{11, std::nullopt, st.secondaryText})},
                                 tt(QStringLiteral("显示全部优惠券\n┋不勾选仅显示可用优惠券┋")),
                                 SuperRichText::Options{.style = RichTextStyle{14.2, std::nullopt, st.text}});
    sp.titleWidth = 250;
    sp.value = m_coupons.showAll;
    sp.padding = QMargins(0, 10, 0, 10);
    // Unlike a swatch tap, this changes the record without rebuilding the body.
    sp.onChanged = [this](bool on) { m_coupons.showAll = on; };
    auto *showAll = new ItemSwitch(std::move(sp));
    showAll->setObjectName(QStringLiteral("couponShowAll"));
    m_column->addWidget(showAll);

    // The caption and the preview appear together or not at all: a missing list and an empty one
    // both leave them out.
    if (m_coupons.data && !m_coupons.data->isEmpty()) {
        m_column->addWidget(plainLabel(tt(QStringLiteral("效果预览：")), 14.2, st.text));
        m_column->addSpacing(5);
        auto *preview = new CouponListWidget(m_coupons);
        preview->setObjectName(QStringLiteral("couponPreview"));
        m_column->addWidget(preview);
    }
    m_column->addStretch(1);
}

void CouponViewPage::onSaveInfo()
{
    saveCouponWidgetInfo(); // not awaited: the answer closes the page
}

QCoro::Task<void> CouponViewPage::saveCouponWidgetInfo()
{
    // A second press while a save is running is dropped, so one save cannot close two pages.
    if (m_busy)
        co_return;
    m_busy = true;
    Json body = Json::object();
    // Whether a row was given drives both the id and the method: with a row its id goes out with
    // PUT, without one a null goes out with POST.
    body["home_id"] = m_row ? jsonOf(m_row->id) : Json(nullptr);
    body["coupon"] = m_coupons.toJson();
    QPointer<CouponViewPage> self(this);
    const auto answer = co_await apiRequest<Json>(m_row ? Method::PUT : Method::POST,
                                                  QStringLiteral("mall/coupon/widget_info"), Json::object(),
                                                  std::move(body));
    // The answer closes the current page: only while that is still this one.
    if (!self)
        co_return;
    // Reset before the answer is handled, so the page can be saved again if it stays open.
    m_busy = false;
    if (Routes::inst().navigatorKey()->top() == this)
        onSaveInfoSuccess(answer);
}
