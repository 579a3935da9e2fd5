/*
 * Shows one goods read only, steps through a list of ids, and leads to editing, copying, sharing,
 * label printing and the stock and sales details. loadData fills the goods model and draws the
 * page, then startFigures fetches three figures side by side, and the page is redrawn as they
 * land. The goods id and a generation number decide whether an answer still belongs to the goods
 * shown. buildBody makes the content anew from the model and the figures, but keeps one bottom
 * bar. A saved edit is remembered as the page's answer, which close(true) hands to the opener and
 * close(false) withholds.
 */
#include "pages/base/goods/goods_info_page.h"

#include "model/base_field.h"
#include "model/firm.h"
#include "model/goods_info_model.h"
#include "model/goods_total_model.h"
#include "model/print_label_model.h"
#include "model/stock_model.h"
#include "model/user_rights.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_share_page.h"
#include "pages/base/goods/mall_panel_widget.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "pages/config/goods_field_config_page.h"
#include "pages/report/goods/goods_jxc_info_page.h"
#include "pages/report/goods/goods_tp_total_page.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/translate_sense.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString &kCodeKey = BaseField::kCodeKey;
const QString &kNameKey = BaseField::kNameKey;
const QString &kBarcodeKey = BaseField::kBarcodeKey;
const QString &kCommentKey = BaseField::kCommentKey;
const QString &kDescriptionKey = BaseField::kDescriptionKey;
// Shown where a price record exists but the user may not see costs; where there is no record the
// cell stays empty instead.
const QString kHidden = QStringLiteral("***");
// The colon as the current language writes it.
QString colon()
{
    // Looked up at each call, because a constant would keep the language in use when it was built.
    return tt(QStringLiteral("："));
}

constexpr int kPrevGlyph = 0xE5CB;
constexpr int kNextGlyph = 59148;
constexpr int kInfoGlyph = 0xE88F;
constexpr int kEditGlyph = 58945;
// The bar lies over the body, so the body leaves this height and 10 more free at its end.
constexpr int kBottomBarHeight = 65;
constexpr double kMinCellWidth = 69;
constexpr double kCellHeight = 30;
constexpr int kPhotoWidth = 100;
constexpr qreal kTextSize = 13;

GreyDivider *band(const QString &title, const char *name)
{
    GreyDivider::Params p;
    p.title = title;
    p.padding = QMargins(15, 8, 15, 8);
    auto *divider = new GreyDivider(std::move(p));
    divider->setObjectName(QString::fromLatin1(name));
    return divider;
}

ItemText *line(const QString &title, const QString &value, const QString &name)
{
    ItemText::Params p;
    p.title = title + colon();
    p.value = value;
    p.padding = QMargins(0, 5, 0, 5);
    // The page is read only: its texts are there to be copied.
    p.selectable = true;
    auto *item = new ItemText(std::move(p));
    item->setObjectName(name);
    return item;
}

// onTap is kept by the widget and runs on later clicks, so what it captures must still be valid
// then; the callers here pass a guarded page pointer.
ClickItem *tapLine(const QString &title, const QString &value, const char *name, std::function<void()> onTap)
{
    ClickItem::Params p;
    p.title = title;
    p.value = value;
    p.titleWidth = 70;
    p.height = 40;
    p.onTap = std::move(onTap);
    auto *item = new ClickItem(std::move(p));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// A cell of the price grid: its text, a line on its right and at its bottom, the header's tint.
class PriceCell : public QLabel
{
public:
    PriceCell(const QString &text, const QColor &color, bool bold, bool header, double width)
        : QLabel(text), m_header(header), m_color(color)
    {
        QFont f = font();
        // The size follows the user's font scale: at a scale of 1.2, 13 becomes 15.6 and is
        // rounded to 16 pixels.
        f.setPixelSize(qRound(kTextSize * ENV::fontScale));
        f.setBold(bold);
        setFont(f);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, color);
        setPalette(pal);
        setAlignment(Qt::AlignCenter);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setFixedWidth(qRound(width));
        // Measured after the font is set. A package title with its rate on a second line can need
        // more than the scaled 30 pixels, and then the text decides the height.
        setMinimumHeight(std::max(qRound(kCellHeight * ENV::fontScale), sizeHint().height()));
        setContentsMargins(2, 2, 2, 2);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const ThemeData &theme = currentTheme();
        QPainter p(this);
        if (m_header)
            p.fillRect(rect(), theme.general.secondaryHeader);
        p.setPen(theme.components.dividerLine);
        // Just the right and bottom edges are drawn: the neighbour to the left and the cell above
        // supply the other two, so lines between cells stay one pixel wide.
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        // QLabel's own painting opens another painter on this widget, and a widget takes one
        // active painter at a time. It also has to come after the fill, which would otherwise
        // cover the text.
        p.end();
        QLabel::paintEvent(event);
        if (!m_icon)
            return;
        // The glyph stands right of the centred text.
        QPainter g(this);
        const QFontMetrics fm(font());
        // The text is centred, so its right end is half of cell width plus text width: in a cell
        // 100 wide a text of 40 ends at 70, and the glyph's box starts at 72.
        const int textRight = (width() + fm.horizontalAdvance(text())) / 2;
        const int size = fm.height();
        g.setFont(IconFont::font(size));
        g.setPen(m_color);
        g.drawText(QRect(textRight + 2, (height() - size) / 2, size, size), Qt::AlignCenter, IconFont::glyph(*m_icon));
    }

public:
    // Asks for no repaint, so it is to be called before the cell is first painted, as
    // buildPriceGrid does.
    void setIcon(int glyph) { m_icon = glyph; }

private:
    bool m_header;
    QColor m_color;
    std::optional<int> m_icon;
};

// A cell that is a button: the cost cell that leads to the stock detail, the cost header.
class PriceCellButton : public PriceCell
{
public:
    PriceCellButton(const QString &text, const QColor &color, bool bold, bool header, double width,
                    std::function<void()> onTap)
        : PriceCell(text, color, bold, header, width), m_onTap(std::move(onTap))
    {
        // The base class makes its text selectable with the mouse; here a press and release must
        // count as a click instead.
        setTextInteractionFlags(Qt::NoTextInteraction);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that was pressed, so the position is tested: dragging
        // off the cell before letting go cancels the click. The callback comes last, and nothing
        // of the cell is used after it.
        PriceCell::mouseReleaseEvent(event);
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// A package whose rate is not 1 gets a second line with the rate followed by ":1"; the package of
// rate 1 shows its name alone.
QString specTitle(const UnitDataSpecList &spec)
{
    QString text = spec.name;
    const double rate = spec.unitRate;
    if (rate != 1)
        text += QLatin1Char('\n') + roundToTotal(rate) + QStringLiteral(":1");
    return text;
}

} // namespace

Result<GoodsInfoPage::Args> GoodsInfoPage::Args::fromVariant(const QVariant &arguments)
{
    // Anything that is not a map becomes an empty one here, and so ends in the goodsId error
    // below.
    const QVariantMap map = arguments.toMap();
    const QVariant v = map.value(QStringLiteral("goodsId"));
    bool ok = false;
    // The conversion also takes a numeric text such as "12"; an absent value and one that does not
    // convert are both refused.
    const qint64 id = v.toLongLong(&ok);
    if (!v.isValid() || !ok)
        return Error{QStringLiteral("goodsId is no integer")};
    Args args{id, {}};
    // An absent or null list is allowed and leaves the page without stepping. A list holding one
    // entry that does not convert is refused as a whole, rather than shortened.
    const QVariant list = map.value(QStringLiteral("idList"));
    if (!list.isValid() || list.isNull())
        return args;
    if (!list.canConvert<QVariantList>())
        return Error{QStringLiteral("idList is no list")};
    for (const QVariant &entry : list.toList()) {
        const qint64 one = entry.toLongLong(&ok);
        if (!ok)
            return Error{QStringLiteral("idList holds something other than integers")};
        args.idList << one;
    }
    return args;
}

// Resumes when the page has closed. The answer is the latest saved edit, or the copy made by
// copyAdd, and none when the page closed without either.
QCoro::Task<std::optional<GoodsListData>> GoodsInfoPage::show(Args args)
{
    co_return routeResult<GoodsListData>(
        co_await Routes::inst().to<GoodsInfoPage>(std::move(args), {.barrierDismissible = true}));
}

// Loads nothing yet. Repeated ids are dropped because stepping finds its place with indexOf: in 5,
// 7, 5, 9 the step after the second 5 would lead to 7 again, and 9 could not be reached. The two
// models are shared pointers so that running coroutines can keep them alive after the page is
// gone.
GoodsInfoPage::GoodsInfoPage(const Args &args)
    : m_goodsId(args.goodsId), m_model(std::make_shared<GoodsInfoModel>()), m_stats(std::make_shared<GoodsTotalModel>())
{
    setObjectName(QStringLiteral("GoodsInfoPage"));
    // The first occurrence of an id keeps its place.
    for (const qint64 id : args.idList)
        if (!m_idList.contains(id))
            m_idList << id;
}

GoodsInfoPage::~GoodsInfoPage() = default;

// The width of one cell of the price grid, the same for all columns. buildBody stores it in
// m_cellWidth, and resizeEvent compares against that to learn whether the grid has to be drawn
// again.
double GoodsInfoPage::priceCellWidth() const
{
    // The body's width: the page's less its scroll bar.
    const QWidget *viewport = scrollController->viewport();
    // Before the first layout the viewport may have no width yet; the page's own width serves
    // until then.
    const int body = viewport && viewport->width() > 0 ? viewport->width() : width();
    const double levels = double(Firm::priceLevelList.size());
    // The 24 is the grid card's left and right margin, the 2 the package and cost columns. A body
    // of 624 with 4 levels gives 600 / 6 = 100 a cell; with 10 levels it would be 50, so 69 is
    // used and the table grows wider than the body.
    return std::max(kMinCellWidth, (double(body) - 24) / (levels + 2));
}

QWidget *GoodsInfoPage::title()
{
    return videoTitle(tt(QStringLiteral("货品详情")), {.id = 101, .exId = ENV::desktopMode ? 4 : 10, .size = 20}, 0,
                      QStringLiteral("goodsInfoTitle"));
}

QList<QWidget *> GoodsInfoPage::buildHeaderActions()
{
    return {
        headerGlyphButton(kEditGlyph, tt(QStringLiteral("修改")), QStringLiteral("goodsInfoEdit"), [this] { edit(); })};
}

QCoro::Task<void> GoodsInfoPage::loadData()
{
    // One load at a time: a step while a load runs is loaded once that one ends, so the model
    // ends holding the goods shown and no earlier answer lands over a later one.
    m_loadWanted = true;
    // The load already running sees the flag after its current await and goes round again with the
    // new m_goodsId. Several quick steps therefore end in one load of the last goods chosen.
    if (m_loading)
        co_return;
    m_loading = true;
    const QPointer<GoodsInfoPage> self(this);
    // A reference of the coroutine's own: the page may be destroyed during an await, while the
    // model's loading still needs the model.
    const std::shared_ptr<GoodsInfoModel> model = m_model;
    while (m_loadWanted) {
        m_loadWanted = false;
        const qint64 id = m_goodsId;
        // Marks the figures asked for by earlier rounds as outdated, also when the same goods is
        // loaded again after an edit and the id alone would not tell them apart.
        const quint64 generation = ++m_generation;
        // Dropped together, so that no drawing during the load puts the former goods' figures
        // under the new one.
        m_jxc.reset();
        m_tpCount.reset();
        // The stock of the goods shown before is not this one's.
        m_stock.clear();
        // After each await the page pointer is tested before any member is read, m_loadWanted
        // included.
        co_await model->loadGoodsInfo(id);
        if (!self)
            co_return;
        if (m_loadWanted)
            continue;
        // False when the model holds no goods, and also when it still holds a former one because
        // the load failed.
        const bool found = model->goodsInfo.id == id;
        if (found) {
            co_await model->loadGoodsOtherInfo();
            if (!self)
                co_return;
            if (m_loadWanted)
                continue;
        } else if (const std::optional<qint64> shown = model->goodsInfo.id) {
            // The client has told why; the page goes on showing the goods it had, and steps from it.
            m_goodsId = *shown;
        }
        // Done for a goods kept after a failed load too, as the drawing that follows reads the
        // list in both cases.
        model->buildSkuTypeList();
        m_loaded = true;
        // edit() refuses to run while this is set, so it is cleared before the page is drawn for
        // use.
        m_loading = false;
        redraw();
        // The goods shown gets its figures again, whichever it is.
        if (model->goodsInfo.id)
            startFigures(m_goodsId, generation);
    }
    m_loading = false;
}

// Starts three requests without waiting for them, so a slow one holds up neither the page nor the
// others. It takes the id after loadData may have set it back to the goods still shown, and the
// generation of that round, which the answers are checked against.
void GoodsInfoPage::startFigures(qint64 goodsId, quint64 generation)
{
    // Set before the first request goes out, since its line is titled as the last 30 days.
    m_stats->init30DayRange();
    const QPointer<GoodsInfoPage> self(this);
    // Raised by all three at once, before any request starts, because a request could finish at
    // once. Each lowers it again when its answer arrives, even an outdated one, so the count
    // returns to its former value as long as the page lives.
    m_pendingFigures += 3;
    // The values are passed as parameters, not captured: a coroutine copies its parameters into
    // its own frame, while captures would go with the temporary lambda at the first suspension.
    [](QPointer<GoodsInfoPage> self, std::shared_ptr<GoodsTotalModel> stats, qint64 goodsId,
       quint64 generation) -> QCoro::Task<void> {
        const QList<GoodsJxcListData> rows = co_await stats->getGoodsJxcList(goodsId, 1, 1);
        if (self)
            --self->m_pendingFigures;
        // No row leaves m_jxc unset, and the page then shows neither the statistics band nor its
        // line.
        if (!self || !self->isCurrent(goodsId, generation) || rows.isEmpty())
            co_return;
        self->m_jxc = rows.first();
        self->redraw();
    }(self, m_stats, goodsId, generation);
    [](QPointer<GoodsInfoPage> self, std::shared_ptr<GoodsTotalModel> stats, qint64 goodsId,
       quint64 generation) -> QCoro::Task<void> {
        const std::optional<GoodsTpCountData> count = co_await stats->getGoodsTpCount(goodsId);
        if (self)
            --self->m_pendingFigures;
        if (!self || !self->isCurrent(goodsId, generation) || !count)
            co_return;
        self->m_tpCount = count;
        self->redraw();
    }(self, m_stats, goodsId, generation);
    [](QPointer<GoodsInfoPage> self, qint64 goodsId, quint64 generation) -> QCoro::Task<void> {
        // The cost cells come from the firm's default warehouse; 0 is asked for when none is set.
        const qint64 whseId = Firm::cfg().defaultWhseId.optional().value_or(0);
        QList<ReportStockDetailData> stock = co_await StockModel::getStockDetail(goodsId, whseId);
        if (self)
            --self->m_pendingFigures;
        if (!self || !self->isCurrent(goodsId, generation))
            co_return;
        // An empty list is taken as well: it means there is no stock record, and the cost cells
        // stay empty.
        self->m_stock = std::move(stock);
        self->redraw();
    }(self, goodsId, generation);
}

bool GoodsInfoPage::isCurrent(qint64 goodsId, quint64 generation) const
{
    // The generation rejects answers from before a reload of the same goods; the id rejects them
    // once a step has moved m_goodsId on.
    return generation == m_generation && goodsId == m_goodsId;
}

void GoodsInfoPage::redraw()
{
    // An answer can come while the page has no body. It is kept in the members, and the next build
    // draws it.
    if (isMounted())
        rebuild();
}

void GoodsInfoPage::onShow()
{
    // A click beside the window closes it with the edit result, as back does; Esc answers nothing.
    if (DialogRoute *route = DialogRoute::of(this)) {
        // The route keeps the handler, so the page is held through a guarded pointer rather than
        // by a bare this.
        const QPointer<GoodsInfoPage> self(this);
        route->setBarrierTapHandler([self] {
            if (self)
                self->close(true);
        });
    }
}

void GoodsInfoPage::resizeEvent(QResizeEvent *event)
{
    InfoPageState::resizeEvent(event);
    // The bar is in no layout of the page and has to be moved by hand at each resize.
    placeBottomBar();
    // The price grid's cells take their width from the page's.
    const double cell = priceCellWidth();
    if (cell != m_cellWidth && m_loaded)
        redraw();
}

void GoodsInfoPage::placeBottomBar()
{
    // Resize events can come before the first build has made the bar.
    if (!m_bottomBar)
        return;
    m_bottomBar->setGeometry(0, height() - kBottomBarHeight, width(), kBottomBarHeight);
    // The bar and the scrolling content are both inside the page, so it is lifted above whatever a
    // rebuild has put there.
    m_bottomBar->raise();
}

QWidget *GoodsInfoPage::buildBody()
{
    // Stored before any cell is made, as priceItem reads it.
    m_cellWidth = priceCellWidth();
    // Built once and owned by the page, not by the body, so a rebuild that replaces the body
    // leaves it standing.
    if (!m_bottomBar) {
        m_bottomBar = buildBottomBar();
        m_bottomBar->setParent(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_bottomBar->show();
    }
    placeBottomBar();

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    // The 75 pixels at the end let the last lines scroll clear of the bar lying over them.
    column->setContentsMargins(0, 0, 0, kBottomBarHeight + 10);
    column->setSpacing(0);
    const GoodsInfoModel &m = *m_model;
    // Without a goods there is just a note: loading until the first load has ended, and no data
    // after it.
    if (!m.goodsInfo.id) {
        QLabel *note = plainLabel(m_loaded ? tt(QStringLiteral("暂无数据")) : tt(QStringLiteral("加载中...")),
                                  kTextSize, currentTheme().page.secondaryText);
        note->setObjectName(QStringLiteral("goodsNote"));
        note->setAlignment(Qt::AlignCenter);
        column->addSpacing(20);
        column->addWidget(note);
        column->addStretch(1);
        return body;
    }

    ExIconButton::Params hp;
    hp.text = plainLabel(tt(QStringLiteral("基本信息")), 14.2, currentTheme().page.text, QFont::Bold);
    hp.tooltip = tt(QStringLiteral("可点击设置基本信息字段内容等"));
    hp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    hp.padding = QMargins(12, 8, 12, 8);
    hp.onPressed = [this] {
        // A coroutine with the page as a guarded parameter: the field settings may stay open
        // longer than the page lives. The cards are drawn again when the settings answer true,
        // because buildBasicCard reads the field list at each build.
        [](QPointer<GoodsInfoPage> self) -> QCoro::Task<void> {
            const QVariant changed = co_await Routes::inst().to<GoodsFieldConfigPage>();
            if (self && changed.toBool())
                self->redraw();
        }(this);
    };
    auto *fieldConfig = new ExIconButton(std::move(hp));
    fieldConfig->setObjectName(QStringLiteral("goodsFieldConfig"));
    auto *headerRow = new QHBoxLayout;
    headerRow->addWidget(fieldConfig);
    headerRow->addStretch(1);
    column->addLayout(headerRow);
    column->addWidget(buildBasicCard());

    // A service goods shows its basic card only.
    if (m.goodsInfo.type == 0) {
        column->addWidget(band(tt(QStringLiteral("规格和定价（SKU）")), "goodsPriceBand"));
        column->addWidget(buildPriceGrid());
        const FirmDataConfig &cfg = Firm::cfg();
        if (cfg.colorTypeOpen || cfg.sizeTypeOpen)
            column->addWidget(band(tt(QStringLiteral("库存细分属性（SKU）")), "goodsSkuBand"));
        if (!m.skuTypeList.isEmpty())
            column->addWidget(buildSkuCard());
        column->addWidget(band(tt(QStringLiteral("当前库存")), "goodsStockBand"));
        column->addWidget(buildStockLines());
        if (m_jxc)
            column->addWidget(band(tt(QStringLiteral("进销存统计")), "goodsJxcBand"));
        // Null while neither figure has arrived or has anything to show, in which case no empty
        // card is added.
        if (QWidget *figures = buildFigureLines())
            column->addWidget(figures);
        if (!Firm::attrTypeList.isEmpty()) {
            column->addWidget(band(tt(QStringLiteral("辅助属性（SPU）")), "goodsAttrBand"));
            column->addWidget(buildAttrCard());
        }
        column->addWidget(band(tt(QStringLiteral("其他")), "goodsOtherBand"));
        column->addWidget(buildOtherCard());
        auto *mall = new MallPanelWidget(m);
        mall->setObjectName(QStringLiteral("goodsMallPanel"));
        column->addWidget(mall);
    }
    column->addStretch(1);
    return body;
}

QWidget *GoodsInfoPage::buildBasicCard()
{
    const GoodsInfoModel &m = *m_model;
    auto *card = new FieldCard;
    card->setObjectName(QStringLiteral("goodsBasicCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    const QString photo = m.goodsInfo.photo;
    // The photo needs both a path and the firm's setting; without them the text lines take the
    // whole width.
    if (!photo.isEmpty() && BaseField::showMainImage()) {
        LoadImageArgs a;
        a.path = photo;
        a.width = kPhotoWidth;
        a.height = kPhotoWidth;
        a.fit = ImageFit::cover;
        a.cosStyle = QStringLiteral("?imageMogr2/thumbnail/240x");
        a.borderRadius = CornerRadii::all(6);
        a.saveFileName = m.codeCtrl + m.nameCtrl;
        auto *image = new LoadImage(std::move(a));
        image->setObjectName(QStringLiteral("goodsPhoto"));
        row->addWidget(image, 0, Qt::AlignTop);
    }
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    // Maps a configured field to the model's text for it. The pointers refer into the model and
    // are used within this call only.
    const QMap<QString, const QString *> texts{{kCodeKey, &m.codeCtrl},
                                               {kNameKey, &m.nameCtrl},
                                               {kBarcodeKey, &m.barcodeCtrl},
                                               {kCommentKey, &m.commentCtrl},
                                               {kDescriptionKey, &m.descriptionCtrl}};
    // The firm's own fields, in its order and under its own titles.
    for (const BaseFieldConfigData &field : BaseField::goodsFieldList()) {
        // A field is shown when its state is 1 and its key is one of the five above; other
        // configured keys are passed over without a line.
        if (field.state != 1 || !texts.contains(field.fieldKey))
            continue;
        lines->addWidget(
            line(tt(field.fieldKey), *texts.value(field.fieldKey), QStringLiteral("goodsField_") + field.fieldKey));
    }
    QString unit = m.goodsInfo.unitName.value_or(QString());
    // For unit type 1 the second unit's name follows the first after a comma.
    if (m.goodsInfo.unitType == 1)
        unit += QStringLiteral("，") + m.goodsInfo.dualName;
    lines->addWidget(line(tt(QStringLiteral("单位")), unit, QStringLiteral("goodsUnit")));
    lines->addWidget(line(tt(QStringLiteral("分类")), m_model->goodsClass().name, QStringLiteral("goodsClass")));
    row->addLayout(lines, 1);
    return card;
}

// Makes a button when there is a callback and a plain cell otherwise; both are a PriceCell, which
// buildPriceGrid relies on when it adds the icon. The cell comes back without a parent, for the
// caller to put into a layout.
QWidget *GoodsInfoPage::priceItem(const QString &text, const QColor &color, bool bold, bool header,
                                  std::function<void()> onTap)
{
    if (onTap)
        return new PriceCellButton(text, color, bold, header, m_cellWidth, std::move(onTap));
    return new PriceCell(text, color, bold, header, m_cellWidth);
}

// Has three outcomes: an empty cell when the stock answer holds nothing for the package, a plain
// cell for a later record, and a button for the first one. Before the stock answer arrives the
// first case applies to all packages.
QWidget *GoodsInfoPage::listCostPrice(qint64 specId)
{
    const QColor ink = currentTheme().page.text;
    // An empty optional equals no number, so a record without a package is not matched even when
    // specId is 0.
    const auto found = std::find_if(m_stock.cbegin(), m_stock.cend(),
                                    [specId](const ReportStockDetailData &r) { return r.specId.optional() == specId; });
    if (found == m_stock.cend())
        return priceItem(QString(), ink, false, false);
    const QString text = UserRights::viewCostPrice() ? roundToPrice(found->price.get(), {.emptyZero = true}) : kHidden;
    // The first stock record's cell leads to the stock detail, where the cost can be looked into.
    if (found != m_stock.cbegin())
        return priceItem(text, ink, true, false);
    const QPointer<GoodsInfoPage> self(this);
    QWidget *cell = priceItem(text, ink, true, false, [self] {
        // Asks first and goes on after the answer, by which time the page may be closed; hence the
        // second test of the pointer.
        [](QPointer<GoodsInfoPage> self) -> QCoro::Task<void> {
            const bool go = co_await uiConfirm(tt(QStringLiteral(
                "成本价是多次入库的加权平均价，要了解详情或修改，可进入库存明细网格进行处理，现在进入库存详情吗？")));
            if (self && go)
                self->openStockDetail();
        }(self);
    });
    // Named here so that buildPriceGrid, which names cells that have no name yet, leaves it alone.
    cell->setObjectName(QStringLiteral("goodsCostButton"));
    return cell;
}

// Gives one cell for each price level in the firm's order, with an empty one where the goods has
// no price. Leaving a cell out would move the later prices under the wrong headers.
QList<QWidget *> GoodsInfoPage::listGoodsPrice(qint64 specId)
{
    const QColor ink = currentTheme().page.text;
    const bool right = UserRights::viewCostPrice();
    // Two decimals when the firm has set none.
    const int decimals = int(Firm::cfg().decimalPrice.optional().value_or(2));
    QList<QWidget *> cells;
    for (const PriceLevelData &level : std::as_const(Firm::priceLevelList)) {
        const qint64 levelId = level.id.optional().value_or(0);
        const auto &prices = m_model->goodsInfo.price;
        const auto entry = std::find_if(prices.cbegin(), prices.cend(), [&](const GoodsInfoDataPrice &p) {
            // An entry has to match both package and level, as the model keeps the prices of all
            // packages in one flat list.
            return p.specId == specId && p.priceLevelId == levelId;
        });
        QString text;
        if (entry != prices.cend())
            text = UserRights::isCostLevel(level) && !right
                       ? kHidden
                       : numToStr(entry->price, {.len = decimals, .emptyZero = true});
        cells << priceItem(text, ink, true, false);
    }
    return cells;
}

// Lays out a header row and one row for each chosen package of the selected unit, in a table that
// scrolls sideways inside its card.
QWidget *GoodsInfoPage::buildPriceGrid()
{
    const ThemeData &theme = currentTheme();
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("goodsPriceTable"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(priceItem(tt(QStringLiteral("规格")), theme.page.text, false, true), 0, 0);

    // The cost header explains itself: the cost is not the purchase price.
    auto *costHead = new QWidget;
    costHead->setObjectName(QStringLiteral("goodsCostHeader"));
    auto *costRow = new QHBoxLayout(costHead);
    costRow->setContentsMargins(0, 0, 0, 0);
    costRow->setSpacing(0);
    // The callback captures nothing of the page, so it may run at any time.
    QWidget *costCell = priceItem(tt(QStringLiteral("成本价")), theme.page.text, false, true, [] {
        UiTipsOptions o;
        o.title = tt(QStringLiteral("成本价和进货价的区别"));
        const QString text = QStringLiteral("\n1、") +
                             tt(QStringLiteral("进货价：是指当本商品做进货入库单时，会默认的带出的这里的进货价，可不用"
                                               "再输入，但你也可以在进货单修改。")) +
                             QStringLiteral("\n\n2、") +
                             tt(QStringLiteral("成本价：指当前货品在默认仓库中的动态成本价, "
                                               "因为目前软件采用的是加权平均法，故成本价是进货后多次进价的平均值")) +
                             QStringLiteral("\n");
        uiTips(text, o); // not awaited
    });
    costCell->setObjectName(QStringLiteral("goodsCostTips"));
    // The cast holds because priceItem returns a PriceCell or a class derived from it.
    static_cast<PriceCell *>(costCell)->setIcon(kInfoGlyph);
    costRow->addWidget(costCell);
    grid->addWidget(costHead, 0, 1);
    // Column 0 holds the package and column 1 the cost, so the price levels start at 2, in the
    // header and in each row alike.
    int column = 2;
    for (const PriceLevelData &level : std::as_const(Firm::priceLevelList))
        grid->addWidget(priceItem(level.name.get(), theme.page.text, false, true), 0, column++);

    int row = 1;
    for (const UnitDataSpecList &spec : m_model->selectUnit().specList) {
        // Skipped packages leave no gap, since the row number is raised at the end of a drawn row.
        if (!spec.select)
            continue;
        const qint64 specId = spec.id.optional().value_or(0);
        QWidget *title = priceItem(specTitle(spec), theme.page.text, false, false);
        title->setObjectName(QStringLiteral("goodsSpecCell"));
        grid->addWidget(title, row, 0);
        QWidget *cost = listCostPrice(specId);
        // The button that leads to the stock detail arrives with its own name and keeps it.
        if (cost->objectName().isEmpty())
            cost->setObjectName(QStringLiteral("goodsCostCell"));
        grid->addWidget(cost, row, 1);
        column = 2;
        for (QWidget *cell : listGoodsPrice(specId)) {
            cell->setObjectName(QStringLiteral("goodsPriceCell"));
            grid->addWidget(cell, row, column++);
        }
        ++row;
    }
    // The column number is now one past the last price, 6 with four levels. That empty column
    // takes any spare width, which keeps the cells together on the left.
    grid->setColumnStretch(column, 1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("goodsPriceGrid"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table keeps its own size instead of being squeezed into the view; adjustSize gives it
    // that size before it is measured.
    scroll->setWidgetResizable(false);
    table->adjustSize();
    const QSize content = table->sizeHint();
    scroll->setWidget(table);
    const int bar = scroll->horizontalScrollBar()->sizeHint().height();
    const double room = m_cellWidth * (double(Firm::priceLevelList.size()) + 2);
    scroll->setFixedHeight(content.height() + (content.width() > qRound(room) ? bar : 0));
    auto *card = new FieldCard;
    auto *layout = new QVBoxLayout(card);
    // These margins are the 24 that priceCellWidth takes off the body's width.
    layout->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(scroll);
    return card;
}

QWidget *GoodsInfoPage::buildSkuCard()
{
    const GoodsInfoModel &m = *m_model;
    QList<QWidget *> rows;
    for (const SkuType &type : m.skuTypeList) {
        // Null when the goods has nothing chosen for this type; the line is still drawn, with an
        // empty value.
        const QString *names = m.skuNameMap.find(type.id);
        rows << line(type.name, names ? *names : QString(), QStringLiteral("goodsSku_") + QString::number(type.id));
    }
    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("goodsSkuCard"));
    return card;
}

// Puts the stock into one line that opens the stock detail. The quantities come from the goods
// model and not from m_stock, so the line is complete before the separate stock answer arrives.
QWidget *GoodsInfoPage::buildStockLines()
{
    const GoodsInfoModel &m = *m_model;
    const GoodsInfoData &g = m.goodsInfo;
    const QString unitName = g.unitName.value_or(QString());
    QString text =
        roundToQty(g.stockQty, {.def = QStringLiteral("0")}) + QLatin1Char(' ') + unitName + QLatin1Char(' ');
    // For unit type 3 the total is also written out in the unit's packages; a zero stock has
    // nothing to split.
    if (g.unitType == 3 && g.stockQty != 0) {
        QList<Json> specs = m.specMapList();
        text += QStringLiteral("= ") + getMultiRateStr(g.stockQty, specs);
    }
    text += roundToQty(g.stockDualQty, {.emptyZero = true}) + QLatin1Char(' ') + g.dualName;
    // Quantities on order are mentioned when there are some.
    if (g.stockOrderQty != 0)
        text += QLatin1Char(',') + tt(QStringLiteral("订单")) + QLatin1Char(':') + roundToQty(g.stockOrderQty);
    const QPointer<GoodsInfoPage> self(this);
    return FieldCard::column({tapLine(tt(QStringLiteral("合计")), text, "goodsStockTotal", [self] {
        if (self)
            self->openStockDetail();
    })});
}

// Builds the sales and the 30 day lines from whichever figures have arrived, and returns null when
// there is no line, so the caller must test the result.
QWidget *GoodsInfoPage::buildFigureLines()
{
    const QString unitName = m_model->goodsInfo.unitName.value_or(QString());
    const QPointer<GoodsInfoPage> self(this);
    QList<QWidget *> rows;
    // A count of zero customers gives no line, even though the answer is there.
    if (m_tpCount && m_tpCount->count > 0) {
        const QString text = QString::number(m_tpCount->count) + QLatin1Char(' ') + tt(QStringLiteral("家客户")) +
                             QStringLiteral(", ") + roundToQty(m_tpCount->qty) + unitName + QStringLiteral(", ") +
                             roundToCurrency(m_tpCount->total);
        rows << tapLine(tt(QStringLiteral("共销售")), text, "goodsSaleLine", [self] {
            if (self)
                self->openCustomers();
        });
    }
    if (m_jxc) {
        // A movement without a quantity is written as 0, so that the three parts keep their
        // places.
        const QString text =
            tt(QStringLiteral("进货")) + QLatin1Char(':') + roundToQty(m_jxc->purQty, {.def = QStringLiteral("0")}) +
            unitName + QLatin1Char(',') + tt(QStringLiteral("调拨")) + QLatin1Char(':') +
            roundToQty(m_jxc->transQty, {.def = QStringLiteral("0")}) + QLatin1Char(',') + tt(QStringLiteral("调整")) +
            QLatin1Char(':') + roundToQty(m_jxc->adjQty, {.def = QStringLiteral("0")});
        rows << tapLine(tt(QStringLiteral("近30天")), text, "goodsJxcLine", [self] {
            if (self)
                self->openJxcDetail();
        });
    }
    if (rows.isEmpty())
        return nullptr;
    return FieldCard::column(rows);
}

QWidget *GoodsInfoPage::buildAttrCard()
{
    const GoodsInfoModel &m = *m_model;
    QList<QWidget *> rows;
    for (const AttrTypeData &type : std::as_const(Firm::attrTypeList)) {
        const qint64 id = type.id.value_or(0);
        // Null when the goods has no value for this type; the firm's attribute types are all
        // listed, some with an empty value.
        const QString *names = m.attrNameMap.find(id);
        rows << line(type.name.value_or(QString()), names ? *names : QString(),
                     QStringLiteral("goodsAttr_") + QString::number(id));
    }
    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("goodsAttrCard"));
    return card;
}

// Turns the switches of the goods into words. Where a switch carries numbers, they replace the
// plain word for on.
QWidget *GoodsInfoPage::buildOtherCard()
{
    const GoodsInfoModel &m = *m_model;
    const GoodsInfoData &g = m.goodsInfo;
    const QString on = tt(QStringLiteral("开启"));
    // The Chinese word stands for both a state and the act of closing, so the sense is named to
    // get the translation for the state.
    const QString off = ttSense(QStringLiteral("关闭状态"), QStringLiteral("关闭"));
    const auto limit = [](const std::optional<qint64> &value) {
        return value ? QString::number(*value) : tt(QStringLiteral("无"));
    };
    // With the warning on, an upper limit of 100 and no lower one, this reads "上限=100，下限=无".
    const QString warn = m.stockWarn ? tt(QStringLiteral("上限")) + QLatin1Char('=') + limit(g.upperLimit) +
                                           QStringLiteral("，") + tt(QStringLiteral("下限")) + QLatin1Char('=') +
                                           limit(g.lowerLimit)
                                     : off;
    // With 180 days of shelf life and a warning 15 days ahead, the text becomes "180天  提前预警15天"; a
    // warning of 0 days, or an empty one, adds nothing.
    QString expiry = m.expState ? m.expDaysCtrl + tt(QStringLiteral("天")) + QStringLiteral("  ") : off;
    if (strToInt(m.warnDaysCtrl) != 0)
        expiry += tt(QStringLiteral("提前预警")) + m.warnDaysCtrl + tt(QStringLiteral("天"));
    auto *card = FieldCard::column({
        line(tt(QStringLiteral("状态")), m.status == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用")),
             QStringLiteral("goodsStatus")),
        line(tt(QStringLiteral("库存预警")), warn, QStringLiteral("goodsStockWarn")),
        line(tt(QStringLiteral("批次管理")), m.batchState ? on : off, QStringLiteral("goodsBatch")),
        line(tt(QStringLiteral("保质期管理")), expiry, QStringLiteral("goodsExpiry")),
        line(tt(QStringLiteral("序列号管理")), m.snState ? on : off, QStringLiteral("goodsSerial")),
    });
    card->setObjectName(QStringLiteral("goodsOtherCard"));
    return card;
}

QWidget *GoodsInfoPage::buildBottomBar()
{
    const ThemeData &theme = currentTheme();
    auto *bar = new FieldCard;
    bar->setObjectName(QStringLiteral("goodsInfoBottomBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    const auto button = [&](std::optional<int> icon, const QString &text, const char *name, int stretch,
                            std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = icon;
        if (!text.isEmpty())
            p.text = buttonLabel(text, TextStyle{14.2, QFont::Normal, theme.page.text});
        p.color = theme.page.text;
        p.iconSize = 26;
        p.borderColor = theme.components.dividerLine;
        p.borderRadius = CornerRadii::all(6);
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(QString::fromLatin1(name));
        // With the width hint ignored, the stretch factors 1, 2, 2, 2 and 1 alone divide the bar.
        // At 420 wide, margins and gaps take 60; of the 360 left an arrow gets 45 and a text
        // button 90, however long its translation is.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        row->addWidget(b, stretch);
    };
    // These callbacks may hold a bare this, because the bar is a child of the page and goes with
    // it.
    button(kPrevGlyph, QString(), "goodsPrev", 1, [this] { loadPrevGoods(); });
    button(std::nullopt, tt(QStringLiteral("分享海报")), "goodsShare", 2, [this] { share(); });
    button(std::nullopt, tt(QStringLiteral("复制新增")), "goodsCopy", 2, [this] { copyAdd(); });
    button(std::nullopt, tt(QStringLiteral("打印标签")), "goodsLabel", 2, [this] { printLabel(); });
    button(kNextGlyph, QString(), "goodsNext", 1, [this] { loadNextGoods(); });
    return bar;
}

void GoodsInfoPage::loadPrevGoods()
{
    if (m_idList.isEmpty())
        return;
    // The place is looked up from the current id at each step, since loadData may have set
    // m_goodsId back after a failed load.
    const qsizetype at = m_idList.indexOf(m_goodsId);
    // Covers the first goods, at 0, and a goods that is not in the list, at -1.
    if (at < 1) {
        uiToast(tt(QStringLiteral("没有上一个商品了")));
        return;
    }
    // Changed before the load is asked for: loadData takes no id and reads this member when its
    // round starts.
    m_goodsId = m_idList[at - 1];
    loadData(); // not awaited
}

void GoodsInfoPage::loadNextGoods()
{
    if (m_idList.isEmpty())
        return;
    const qsizetype at = m_idList.indexOf(m_goodsId);
    // In a list of three, index 2 is the end. The comparison is between signed numbers, so the -1
    // of a goods outside the list passes on, also with a list of one.
    if (at >= m_idList.size() - 1) {
        uiToast(tt(QStringLiteral("没有下一个商品了")));
        return;
    }
    // Not in the list: the list's first goods.
    m_goodsId = m_idList[at + 1];
    loadData(); // not awaited
}

void GoodsInfoPage::edit()
{
    // Only the goods shown is edited, never a model still loading or holding another goods.
    if (m_loading || m_model->goodsInfo.id != m_goodsId)
        return;
    // The editor works on this page's model through a plain pointer. The shared pointer in the
    // coroutine keeps that model alive until the editor has closed, even if the page goes first.
    [](QPointer<GoodsInfoPage> self, std::shared_ptr<GoodsInfoModel> model, qint64 goodsId) -> QCoro::Task<void> {
        std::optional<GoodsListData> saved;
        // Any type other than 0 is a service goods and has an editor of its own.
        if (model->goodsInfo.type != 0)
            saved = co_await ServiceGoodsInfoPage::edit({.goodsId = goodsId, .infoModel = model.get()});
        else
            saved = co_await GoodsEditPage::edit({.goodsId = goodsId, .infoModel = model.get()});
        // Left without a save: what was saved before stays the answer.
        if (!self || !saved)
            co_return;
        // Replaces the result of an earlier edit, so the opener hears of the latest save.
        self->m_editResult = saved;
        // The goods is gone: there is nothing left to show, and the opener is told.
        if (saved->id.optional() == -1) {
            self->close(true);
            co_return;
        }
        // Reads the goods back and, through the new generation, discards figures asked for before
        // the edit.
        self->loadData(); // not awaited
    }(this, m_model, m_goodsId);
}

void GoodsInfoPage::copyAdd()
{
    [](QPointer<GoodsInfoPage> self, qint64 goodsId) -> QCoro::Task<void> {
        // Hands over just the id, so the editor loads a model of its own and the goods shown here
        // stays as it is.
        const std::optional<GoodsListData> saved = co_await GoodsEditPage::edit({.goodsId = goodsId, .isCopy = true});
        if (!self)
            co_return;
        // back() acts on the topmost screen, so it is called only while that is this page. The
        // page closes whether or not a copy was saved, and answers the copy or nothing.
        if (Routes::inst().navigatorKey()->top() == self)
            Routes::inst().back(saved ? QVariant::fromValue(*saved) : QVariant());
    }(this, m_goodsId);
}

void GoodsInfoPage::share()
{
    Routes::inst().to<GoodsSharePage>({.idList = {m_goodsId}}, {.opaque = false}); // not awaited
}

// The stock and label screens belong to other folders of the screens, which may include this
// page; they are built from the route table by name instead of being included here.
void GoodsInfoPage::printLabel()
{
    // Copied first, because closing may destroy the page before the labels are built.
    const qint64 goodsId = m_goodsId;
    if (ENV::desktopMode)
        close(true);
    // Needs nothing of the page, which may be gone by the time the labels are built.
    [](qint64 goodsId) -> QCoro::Task<void> {
        const QList<LabelGoods> labels = co_await PrintLabelModel::buildGoodsLabel(goodsId);
        const QVariantMap arguments{{QStringLiteral("labels"), QVariant::fromValue(labels)}};
        if (!ENV::desktopMode) {
            co_await Routes::inst().toNamed(QStringLiteral("PrintLabelPage"), arguments);
            co_return;
        }
        // No window is opened when the route table has no form by this name.
        if (QWidget *form = Routes::inst().buildNamed(QStringLiteral("PrintLabelForm"), arguments))
            co_await FormRoutes::inst().to(form, ToOptions{.maxWindow = true});
    }(goodsId);
}

// On a phone the detail opens over this page. On a desktop it becomes a tab of the main window,
// and this page closes first, handing over its edit result as it does.
void GoodsInfoPage::openStockDetail()
{
    // The warehouse shown first: 0, every warehouse.
    const QVariantMap arguments{{QStringLiteral("goodsId"), m_goodsId}, {QStringLiteral("whseId"), 0}};
    if (!ENV::desktopMode) {
        Routes::inst().toNamed(QStringLiteral("StockQueryInfoPage"), arguments); // not awaited
        return;
    }
    // Read before closing, as the page may not outlive it. The tab's title is a function that
    // keeps its own copy of the name, so it can be asked for again later.
    const QString name = m_model->nameCtrl;
    close(true);
    const QString route = QStringLiteral("StockQueryInfoForm");
    FormRoutes::inst().newTab(FormRoutes::named(route, arguments), route, QVariant(),
                              [name] { return ttArgs(QStringLiteral("%s库存详情"), {name}); });
}

void GoodsInfoPage::openJxcDetail()
{
    // loadData drops the record at the start of a load while the old line is still on the screen,
    // so a tap in between can find none.
    if (!m_jxc)
        return;
    if (!ENV::desktopMode) {
        Routes::inst().to<GoodsJxcInfoPage>({.record = *m_jxc, .model = m_stats}); // not awaited
        return;
    }
    // The detail shares the page's statistics model, so that it asks over the page's period.
    const QVariantMap arguments{{QStringLiteral("record"), QVariant::fromValue(*m_jxc)},
                                {QStringLiteral("model"), QVariant::fromValue(m_stats)}};
    const QString name = m_model->nameCtrl;
    close(true);
    const QString route = QStringLiteral("GoodsJxcInfoForm");
    FormRoutes::inst().newTab(FormRoutes::named(route, arguments), route, QVariant(),
                              [name] { return ttArgs(QStringLiteral("%s进销存详情"), {name}); });
}

void GoodsInfoPage::openCustomers()
{
    // As with the 30 day line, a tap during a load can find the count already dropped.
    if (!m_tpCount)
        return;
    Routes::inst().to<GoodsTpTotalPage>({.model = m_stats,
                                         .tpType = QStringLiteral("销售"),
                                         .goodsName = m_model->nameCtrl,
                                         .goodsId = m_goodsId,
                                         .count = m_tpCount->count}); // not awaited
}

QVariant GoodsInfoPage::resultValue() const
{
    // An empty value tells the opener that nothing was saved through this page.
    return m_editResult ? QVariant::fromValue(*m_editResult) : QVariant();
}

void GoodsInfoPage::close(bool withResult)
{
    const QVariant result = withResult ? resultValue() : QVariant();
    // When another screen lies above, back() would close that one instead, so the call does
    // nothing then.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(result);
}

void GoodsInfoPage::requestBack()
{
    close(true);
}

void GoodsInfoPage::onCancelInfo()
{
    // The opener gets nothing even after a saved edit; the save itself stands.
    close(false);
}
