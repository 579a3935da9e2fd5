/*
 * Lists tracked prices and narrows them down by a goods and a partner: without a choice it shows
 * an overview of goods, with one of them the matching price records, and with both the price
 * editor for the pair. Each choice is stored, the header is redrawn and load(true) asks for the
 * first page. load() picks the request from mode(), adds the answer to the overview or the detail
 * list and has the content redrawn or extended. Reaching the end of the scroll area asks for the
 * next page, and a long press on a package line leads to deleting its tracked price. Every wait is
 * followed by a check that the page still exists.
 */
#include "pages/report/price/price_track_page.h"

#include "model/firm.h"
#include "model/goods_list_model.h"
#include "model/price_track_model.h"
#include "model/tp_model.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "pages/report/price/price_track_edit_page.h"
#include "pages/report/price/price_track_pickers.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/list_footer.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/text/marker_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// What a price the user may not see shows instead.
const QString kMasked = QStringLiteral("***");

constexpr int kPartnerGlyph = 0xE7AE;
constexpr int kGoodsGlyph = 0xE779;
constexpr int kClockGlyph = 0xE8B5;
constexpr int kHeaderHeight = 80;
constexpr int kPictureWidth = 60;
// marked() puts this sign around a text and boldMarked() looks for it, so both have to use the
// same one.
const QString kMark = QStringLiteral("┋");

// Wraps a name for boldMarked(): "Tea" becomes "┋Tea┋" and is shown bold.
QString marked(const QString &text)
{
    return kMark + text + kMark;
}

// A text whose parts between two "┋" are bold.
SuperRichText *boldMarked(const QString &text, qreal size, int maxLines, const QColor &color = {})
{
    SuperRichText::Options o;
    // An invalid colour, which is the default argument, is passed on as no colour at all, so the
    // text widget's own choice applies.
    o.style = RichTextStyle{size, 400, color.isValid() ? std::optional<QColor>(color) : std::nullopt};
    o.maxLines = maxLines;
    o.overflow = TextOverflow::Ellipsis;
    // The marker's style sets the weight alone; size and colour are left open, so the bold part
    // follows the rest of the text.
    return new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, std::nullopt})}, text, o);
}

// A card that answers a tap with onPressed.
ExIconButton *tapCard(QWidget *content, std::function<void()> onPressed, const char *name)
{
    // The content becomes the face of the button, so the card can be pressed over its whole area
    // without handling the mouse itself.
    ExIconButton::Params p;
    p.text = content;
    p.onPressed = std::move(onPressed);
    p.alignment = Qt::Alignment(); // the face fills the card
    p.padding = QMargins(12, 10, 12, 10);
    p.backgroundColor = currentTheme().page.card;
    p.borderRadius = CornerRadii::all(9);
    auto *card = new ExIconButton(std::move(p));
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

// One of the two choice buttons of the header: the glyph and the prompt without a choice, the
// picture and the marked caption with one.
ExIconButton *choiceButton(std::optional<QString> photo, const QString &caption, int glyph, const QString &prompt,
                           std::function<void()> onPressed, const char *name)
{
    auto *face = new QWidget;
    auto *line = new QHBoxLayout(face);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The presence of the photo decides, not its text. A chosen partner without a picture passes
    // an empty path and still gets the picture and caption, because rebuildHeader() turns the
    // missing image into an empty string.
    if (photo) {
        LoadImageArgs picture;
        picture.path = *photo;
        picture.width = kPictureWidth;
        picture.height = kPictureWidth;
        line->addWidget(new LoadImage(picture), 0, Qt::AlignVCenter);
        line->addWidget(boldMarked(caption, 13, 3), 1);
    } else {
        auto *icon = plainLabel(IconFont::glyph(glyph), 24, RGB::primary);
        // The glyph is a code in the icon font; in the label's normal font it would not show as
        // the icon.
        icon->setFont(IconFont::font(24));
        line->addWidget(icon, 0, Qt::AlignVCenter);
        line->addWidget(plainLabel(prompt, 13, currentTheme().page.text), 1);
    }
    ExIconButton::Params p;
    p.text = face;
    p.onPressed = std::move(onPressed);
    // 80 less the padding of 10 above and below leaves 60, which is also the picture's height. The
    // button as a whole is then fixed at 80, so both choices keep the same height with and without
    // a picture.
    p.height = kHeaderHeight - 20;
    p.padding = QMargins(10, 10, 10, 10);
    p.backgroundColor = currentTheme().page.card;
    p.borderRadius = CornerRadii::all(9);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedHeight(kHeaderHeight);
    return button;
}

QLabel *cell(const QString &text, qreal size = 13, const QColor &color = {}, QFont::Weight weight = QFont::Normal)
{
    // An invalid colour stands for the theme's text colour, looked up at the time of the call,
    // which a default argument fixed to one colour could not follow.
    return plainLabel(text, size, color.isValid() ? color : currentTheme().page.text, weight);
}

// Makes a goods record from the few fields a list row carries. That is enough for this page: the
// header shows photo, code and name, and the requests need the id. Fields not set here keep their
// defaults.
GoodsInfoData goodsOf(std::optional<qint64> id, std::optional<QString> name, std::optional<QString> code,
                      std::optional<QString> photo)
{
    GoodsInfoData g;
    g.id = id;
    g.name = name;
    g.code = code;
    g.photo = photo.value_or(QString());
    return g;
}

} // namespace

Result<PriceTrackPage::Args> PriceTrackPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    // goodsId must be present, but it may be 0, which loadData() reads as no goods chosen. tpId
    // may be left out.
    const Result<qint64> goodsId = routeRequiredInt(map, QStringLiteral("goodsId"));
    if (!goodsId)
        return goodsId.error();
    args.goodsId = *goodsId;
    const Result<std::optional<qint64>> tpId = routeOptionalInt(map, QStringLiteral("tpId"));
    if (!tpId)
        return tpId.error();
    args.tpId = *tpId;
    // An absent openBill gives false. This is stricter than the editor's own arguments, where an
    // absent key allows opening bills; the value is handed on to the editor as canOpenBill.
    args.openBill = map.value(QStringLiteral("openBill")).toBool();
    return args;
}

PriceTrackPage::PriceTrackPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("PriceTrackPage"));
    // The page scrolls as a whole, so loading further pages hangs on the bar of the page's scroll
    // controller and not on a list widget.
    QScrollBar *bar = scrollController->controller()->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &PriceTrackPage::onScrolled);
}

PriceTrackPage::~PriceTrackPage() = default;

// The mode is worked out from the two choices each time and not stored, so it cannot disagree with
// them. load() keeps a copy of it across its wait to notice a change.
PriceTrackPage::Mode PriceTrackPage::mode() const
{
    if (m_goods && m_partner)
        return Mode::Editor;
    return m_goods || m_partner ? Mode::Detail : Mode::Overview;
}

QWidget *PriceTrackPage::title()
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addStretch();
    line->addWidget(plainLabel(tt(QStringLiteral("价格跟踪")), currentTheme().page.titleSize, currentTheme().page.text,
                               QFont::Bold));
    line->addWidget(new ModuleVideoIcon({.id = kModule, .size = 20}));
    line->addStretch();
    return box;
}

// Fetches the records for the ids the page was opened with, then draws the header and starts the
// list. The two are fetched one after the other, and each time the page may have gone meanwhile.
QCoro::Task<void> PriceTrackPage::loadData()
{
    const QPointer<PriceTrackPage> self(this);
    // Opened from its module's tile there is no goods to start with: the page starts on the
    // overview and asks for none.
    std::optional<GoodsInfoData> goods;
    if (m_args.goodsId != 0) {
        goods = co_await GoodsListModel::getGoodsInfo(m_args.goodsId);
        if (!self)
            co_return;
    }
    std::optional<TpData> partner;
    if (m_args.tpId) {
        partner = co_await TpModel::loadTp(*m_args.tpId);
        if (!self)
            co_return;
    }
    // A choice made while the openers' records loaded stands.
    if (!m_started) {
        m_goods = std::move(goods);
        m_partner = std::move(partner);
        // The opener's goods counts as the last choice. Opened with goods and partner, the first
        // step back therefore drops the goods and leaves the partner's list.
        m_goodsChosenLast = true;
        // Once set, a later run of loadData() keeps the user's choices and only loads the list
        // again.
        m_started = true;
    }
    rebuildHeader();
    load(true); // not awaited
}

QCoro::Task<void> PriceTrackPage::load(bool reload)
{
    // The paging decides whether a request may go out now and for which page. Without a page
    // nothing is cleared or redrawn, so this has to come before any change to the lists.
    const std::optional<int> page = m_paging.start(reload);
    if (!page)
        co_return;
    // The mode is noted before the wait, as the user may choose or cancel something while the
    // request runs.
    const Mode shown = mode();
    const bool overview = shown == Mode::Overview;
    // A reload empties the list of the current mode only, then redraws, so that rows belonging to
    // an earlier choice do not stay under the new header.
    if (reload) {
        if (overview)
            m_overview.clear();
        else
            m_detail.clear();
        rebuildContent();
    }
    updateFooter();
    Json query{{"page", *page}, {"page_size", kPageSize}};
    const QPointer<PriceTrackPage> self(this);
    bool shownAnswer = false;
    // The number of rows already drawn. It is taken after the clearing, so it is 0 for a reload
    // and, say, 20 when a second page follows twenty rows.
    const qsizetype before = overview ? m_overview.size() : m_detail.size();
    if (overview) {
        query["desc"] = "update_time";
        const auto answer =
            co_await apiRequest<PriceTrackListEntity>(Method::GET, QStringLiteral("report/price_track/list"), query);
        if (!self)
            co_return;
        // arrived() stands first so that it is called for a failed answer too; behind answer.ok it
        // would be skipped and the paging would not hear that the request has ended.
        if (m_paging.arrived() && answer.ok) {
            const QList<PriceTrackListData> rows = dataList(answer);
            m_paging.advance(int(rows.size()));
            m_overview.append(rows);
            // The footer's count is the number of rows loaded so far, not a total from the server.
            m_count = int(m_overview.size());
            shownAnswer = true;
        }
    } else {
        // The chosen parts alone go into the query: one of them in the detail mode, both for the
        // editor. The partner is named by id and type together.
        if (m_partner) {
            query["tp_id"] = jsonOf(m_partner->id);
            query["tp_type"] = jsonOf(m_partner->type);
        }
        if (m_goods)
            query["goods_id"] = jsonOf(m_goods->id);
        const auto answer = co_await apiRequest<PriceTrackDetailEntity>(
            Method::GET, QStringLiteral("report/price_track/detail"), query);
        if (!self)
            co_return;
        // The same steps as for the overview, with the rows going into the detail list. The editor
        // takes its record from this list too, so one request serves both modes.
        if (m_paging.arrived() && answer.ok) {
            const QList<PriceTrackDetailData> rows = dataList(answer);
            m_paging.advance(int(rows.size()));
            m_detail.append(rows);
            m_count = int(m_detail.size());
            shownAnswer = true;
        }
    }
    // When the paging calls for a new start, the load runs again from the first page and this
    // answer is not drawn; the inner call does the drawing.
    if (m_paging.takeReset()) {
        co_await load(true);
        co_return;
    }
    // An answer is drawn only while the page is still in the mode it was asked for.
    if (shownAnswer && mode() == shown) {
        // The first rows need a full rebuild, since an empty note or a loading sign may stand in
        // their place, and the editor is always made anew. Further pages are added below: with 20
        // rows before and 40 now, appendRows(20) makes cards for rows 20 to 39 and leaves the
        // others alone.
        if (shown == Mode::Editor || before == 0)
            rebuildContent();
        else
            appendRows(before);
    }
    // Runs after a failed request as well, so the footer takes up the paging's new state.
    updateFooter();
}

// The choice is stored before the header and the list are touched, because both read it: load()
// would otherwise ask for the mode of the previous choice. m_started keeps a loadData() that is
// still waiting from overwriting it.
void PriceTrackPage::chooseGoods(GoodsInfoData goods)
{
    m_started = true;
    m_goods = std::move(goods);
    m_goodsChosenLast = true;
    rebuildHeader();
    load(true); // not awaited
}

void PriceTrackPage::choosePartner(TpData partner)
{
    m_started = true;
    m_partner = std::move(partner);
    // Marks the partner as the later choice, so that onCancelInfo() takes it back first.
    m_goodsChosenLast = false;
    rebuildHeader();
    load(true); // not awaited
}

QCoro::Task<void> PriceTrackPage::goSelectGoods()
{
    const QPointer<PriceTrackPage> self(this);
    Json extra = Json::object();
    // The firm's default price level goes along with the goods list's query.
    extra["default_lvl_id"] = jsonOf(Firm::cfg().defaultPriceLevelId.optional());
    std::optional<GoodsInfoData> goods = co_await pickPriceTrackRecord<GoodsInfoData>(
        priceTrackPicker(tt(QStringLiteral("商品列表")), QStringLiteral("base/goods/list"),
                         QStringLiteral("SearchGoods"), "code", std::move(extra), std::nullopt));
    // Closing the picker without a pick gives no record, and the present choice stands.
    if (self && goods)
        chooseGoods(std::move(*goods));
}

QCoro::Task<void> PriceTrackPage::goSelectTp()
{
    const QPointer<PriceTrackPage> self(this);
    std::optional<TpData> partner = co_await pickPriceTrackRecord<TpData>(
        priceTrackPicker(tt(QStringLiteral("客户/供应商")), QStringLiteral("base/tp/list"), QStringLiteral("SearchTp"),
                         "tel", Json::object(), std::nullopt));
    if (self && partner)
        choosePartner(std::move(*partner));
}

// Goes back one step at a time. With goods chosen first and a partner after it, the first call
// drops the partner and shows the goods' records, the second shows the overview, and the third
// leaves the page.
void PriceTrackPage::onCancelInfo()
{
    if (!m_goods && !m_partner) {
        Routes::inst().back();
        return;
    }
    if (m_goods && m_partner) {
        if (m_goodsChosenLast)
            m_goods.reset();
        else
            m_partner.reset();
    } else {
        // Just one of the two is set here, so clearing both needs no question which one it is.
        m_goods.reset();
        m_partner.reset();
    }
    m_started = true;
    rebuildHeader();
    // The overview too starts again from page 1: nothing else would ever ask for its first page.
    load(true); // not awaited
}

// Asks for the next page when the bar stands at its end. With a maximum of 900, a value of 899
// does nothing and 900 loads. A maximum of 0 means that everything fits; the value is then at the
// end all the time and must not count. The editor has no further pages.
void PriceTrackPage::onScrolled(int value)
{
    QScrollBar *bar = scrollController->controller()->verticalScrollBar();
    if (mode() == Mode::Editor || value < bar->maximum() || bar->maximum() <= 0)
        return;
    // The bar can report its end several times during one request; the test keeps these from
    // asking again, and stops for good after the last page.
    if (!m_paging.loading && !m_paging.noMore)
        load(false); // not awaited
}

// Both records are taken by value: the coroutine goes on after the sheet and the question have
// closed, and by then a reload may have cleared the list they came from.
QCoro::Task<void> PriceTrackPage::lineMenu(PriceTrackDetailData row, PriceTrackDetailDataDetail line)
{
    const QPointer<PriceTrackPage> self(this);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("priceTrackLineSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(0);
    column->addWidget(
        plainLabel(tt(QStringLiteral("你选择了")) + tt(QStringLiteral("：")) + row.goodsName.value_or(QString()), 14.2,
                   currentTheme().page.secondaryText));
    const QPointer<QWidget> sheet(content);
    ExButton::Params p;
    p.text = tt(QStringLiteral("删除价格跟踪"));
    p.style = TextStyle{15, QFont::Bold, currentTheme().page.text};
    p.height = 48;
    // The value 1 handed to popDialog() is what the test after the sheet looks for. Closing the
    // sheet in another way yields no 1 and ends the action.
    p.onPressed = [sheet] {
        if (sheet)
            popDialog(sheet, 1);
    };
    auto *remove = new ExButton(p);
    remove->setObjectName(QStringLiteral("deletePriceTrack"));
    column->addWidget(remove);
    const QVariant choice = co_await showBottomScrollSheet(content);
    if (!self || choice.toInt() != 1)
        co_return;
    // A tracked price is named by goods, partner, level and package together. If one of the ids is
    // missing the right entry cannot be told, so nothing is asked or deleted.
    if (!row.goodsId || !row.tpId || !row.levelId || !line.specId)
        co_return;
    // The page is checked after the answer to the question, as it may have been closed while the
    // question stood open.
    if (!co_await showConfirmDialog(tt(QStringLiteral("确认删除当前跟踪价吗?"))) || !self)
        co_return;
    const bool removed = co_await PriceTrackModel::deleteTrackPrice(row.goodsId, row.levelId, line.specId, row.tpId);
    // The list is loaded anew rather than one line removed, so the cards show what the server now
    // holds. Nothing is reloaded if the deletion did not succeed.
    if (self && removed)
        load(true); // not awaited
}

// Lays out two fixed containers, the header and the content, and keeps their layouts in members.
// From then on the rebuild methods exchange what is inside them while the containers stay.
QWidget *PriceTrackPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("priceTrackHeader"));
    m_header = new QVBoxLayout(header);
    m_header->setContentsMargins(0, 0, 0, 0);
    column->addWidget(header);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("priceTrackContent"));
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    column->addWidget(content, 1);
    // The choices and rows live in the page and not in the widgets, so a body that is built later
    // shows the present state at once.
    rebuildHeader();
    rebuildContent();
    return body;
}

void PriceTrackPage::rebuildHeader()
{
    // A choice or an answer can come before the body exists. Its data is kept in the members, and
    // buildBody() draws it.
    if (!m_header)
        return;
    while (QLayoutItem *item = m_header->takeAt(0)) {
        if (item->layout())
            qDeleteAll(item->layout()->findChildren<QWidget *>());
        delete item->widget();
        delete item;
    }
    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    // The buttons' callbacks are guarded, so a press delivered after the page has gone opens no
    // picker.
    const QPointer<PriceTrackPage> self(this);
    if (m_partner) {
        line->addWidget(
            choiceButton(
                m_partner->img.value_or(QString()),
                m_partner->tel.value_or(QString()) + QLatin1Char('\n') + marked(m_partner->name.value_or(QString())),
                kPartnerGlyph, {},
                [self] {
                    if (self)
                        self->goSelectTp();
                },
                "partnerChoice"),
            1);
    } else {
        line->addWidget(choiceButton(
                            std::nullopt, {}, kPartnerGlyph, tt(QStringLiteral("按往来单位搜索价格")),
                            [self] {
                                if (self)
                                    self->goSelectTp();
                            },
                            "partnerChoice"),
                        1);
    }
    if (m_goods) {
        // Pressing a choice that is already made opens the picker again, which replaces the goods
        // and keeps the partner.
        line->addWidget(
            choiceButton(
                m_goods->photo,
                m_goods->code.value_or(QString()) + QLatin1Char('\n') + marked(m_goods->name.value_or(QString())),
                kGoodsGlyph, {},
                [self] {
                    if (self)
                        self->goSelectGoods();
                },
                "goodsChoice"),
            1);
    } else {
        line->addWidget(choiceButton(
                            std::nullopt, {}, kGoodsGlyph, tt(QStringLiteral("按货品搜索价格")),
                            [self] {
                                if (self)
                                    self->goSelectGoods();
                            },
                            "goodsChoice"),
                        1);
    }
    m_header->addLayout(line);
}

// Draws the content for the current mode from the loaded lists. The detail and overview modes get
// cards and a footer; the editor mode gets a loading sign, a note or the editor itself.
void PriceTrackPage::rebuildContent()
{
    if (!m_content)
        return;
    while (QLayoutItem *item = m_content->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The widgets these pointed to were deleted just now. The pointers are cleared because not
    // every mode makes both again, and updateFooter() relies on a null footer meaning that there
    // is none.
    m_editor = nullptr;
    m_footer = nullptr;
    // Cards go into a box of their own above the footer, so appendRows() can add to its end
    // without having to step over the footer.
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("priceTrackRows"));
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    m_content->addWidget(rows);
    const Mode shown = mode();
    if (shown == Mode::Editor) {
        // Loading is tested before emptiness: during a reload the list has been cleared, and the
        // note that there is no trade would be premature.
        if (m_paging.loading) {
            m_footer = new ListFooter;
            m_content->addWidget(m_footer);
            updateFooter();
        } else if (m_detail.isEmpty()) {
            QLabel *none = cell(tt(QStringLiteral("没有交易记录")), 14, currentTheme().page.secondaryText);
            none->setObjectName(QStringLiteral("priceTrackNoTrade"));
            none->setAlignment(Qt::AlignCenter);
            m_content->addWidget(none);
        } else {
            // A new pair gets a new editor, which loads its own bills.
            PriceTrackEditPage::Args args;
            // The editor shows a single price record, the first of the answer for this goods and
            // partner.
            args.trackData = m_detail.first();
            // The editor mode is reached only with both choices set, so the two optionals may be
            // read without a further test here and in the following lines.
            args.tpData = *m_partner;
            args.goodsId = m_goods->id.value_or(0);
            args.canOpenBill = m_args.openBill;
            m_editor = new PriceTrackEditPage(args);
            m_content->addWidget(m_editor, 1);
        }
        return;
    }
    // The note waits until no request is running, for an overview that is still loading is empty
    // too.
    if (shown == Mode::Overview && m_overview.isEmpty() && !m_paging.loading) {
        QLabel *none = cell(tt(QStringLiteral("没有价格跟踪数据...")), 14, currentTheme().page.secondaryText);
        none->setObjectName(QStringLiteral("priceTrackEmpty"));
        none->setAlignment(Qt::AlignCenter);
        m_content->addWidget(none);
    }
    // The box is new, so the cards start from the first row, whatever was drawn before.
    appendRows(0);
    m_footer = new ListFooter;
    m_content->addWidget(m_footer);
    m_content->addStretch(1);
    updateFooter();
}

// Adds cards for the rows from the given index to the end of the current mode's list. The caller
// must pass the number of rows already drawn: a smaller one would show rows twice, a larger one
// would leave some out. In the editor mode it adds nothing.
void PriceTrackPage::appendRows(qsizetype from)
{
    if (!m_rows)
        return;
    if (mode() == Mode::Overview) {
        for (qsizetype i = from; i < m_overview.size(); ++i)
            m_rows->addWidget(overviewCard(m_overview[i]));
    } else if (mode() == Mode::Detail) {
        for (qsizetype i = from; i < m_detail.size(); ++i)
            m_rows->addWidget(detailCard(m_detail[i]));
    }
}

void PriceTrackPage::updateFooter()
{
    // In some states, such as the editor with its record loaded, there is no footer, and the call
    // has nothing to do.
    if (m_footer)
        m_footer->setState(m_paging.noMore, m_paging.loading, m_count);
}

// One goods with its latest purchase and sale price. Tapping the card chooses the goods, which
// leads to its records by partner, or to the editor if a partner has been chosen meanwhile.
QWidget *PriceTrackPage::overviewCard(const PriceTrackListData &row)
{
    auto *face = new QWidget;
    auto *line = new QHBoxLayout(face);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(
        boldMarked(row.goodsCode.value_or(QString()) + QLatin1Char('\n') + marked(row.goodsName.value_or(QString())),
                   13, 2),
        7);
    // Adds one figure with its caption to the card's line. The shares are 7 for the name and 3 for
    // each figure, so the figures stand under each other from card to card.
    const auto figure = [&](std::optional<double> value, const QString &caption, bool cost) {
        auto *box = new QWidget;
        auto *c = new QVBoxLayout(box);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(2);
        // A purchase price is a cost and is masked for users without the right to see costs. The
        // sale price passes false and is shown to everyone.
        QLabel *v = cell(cost && !UserRights::viewCostPrice() ? kMasked : roundToPrice(value), 14, {}, QFont::Bold);
        v->setAlignment(Qt::AlignCenter);
        QLabel *t = cell(tt(caption), 12, currentTheme().page.secondaryText);
        t->setAlignment(Qt::AlignCenter);
        c->addWidget(v);
        c->addWidget(t);
        line->addWidget(box, 3);
    };
    figure(row.purPrice, QStringLiteral("最近进价"), true);
    figure(row.salePrice, QStringLiteral("最近售价"), false);
    const QPointer<PriceTrackPage> self(this);
    // The callback keeps a copy of the goods, not the row: choosing one reloads the page, and the
    // list behind the row can be cleared or moved.
    const GoodsInfoData goods = goodsOf(row.goodsId, row.goodsName, row.goodsCode, row.goodsPhoto);
    return tapCard(
        face,
        [self, goods] {
            if (self)
                self->chooseGoods(goods);
        },
        "priceTrackOverviewRow");
}

// One tracked record: a head that can be tapped, with the name, the age of the price and the
// captions, and below it a line for each package.
QWidget *PriceTrackPage::detailCard(const PriceTrackDetailData &row)
{
    auto *face = new QWidget;
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    // The card names the side that is not chosen yet. With a goods chosen the rows differ by
    // partner, with a partner chosen they differ by goods.
    const QString other = m_goods ? row.tpName.value_or(QString()) : row.goodsName.value_or(QString());
    QLabel *name = cell(other, 14, {}, QFont::Bold);
    name->setObjectName(QStringLiteral("priceTrackDetailName"));
    top->addWidget(name, 1);
    QString updated;
    if (row.updateTime) {
        // The server's time may have a space between date and time, which is changed to the ISO
        // form: "2024-05-01 08:30:00" is read as "2024-05-01T08:30:00". A missing or unreadable
        // time leaves the text empty.
        const QDateTime at =
            QDateTime::fromString(QString(*row.updateTime).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
        if (at.isValid())
            updated = TimeUtils::pastFormat(at);
    }
    top->addWidget(cell(updated, 12, currentTheme().page.secondaryText));
    QLabel *clock = cell(IconFont::glyph(kClockGlyph), 12, currentTheme().page.secondaryText);
    clock->setFont(IconFont::font(12));
    top->addWidget(clock);
    column->addLayout(top);
    // The heads stand over the package lines' three equal columns.
    auto *heads = new QHBoxLayout;
    heads->setContentsMargins(0, 0, 0, 0);
    const QColor grey = currentTheme().page.secondaryText;
    heads->addWidget(cell(tt(QStringLiteral("规格")), 12, grey), 1);
    heads->addWidget(cell(tt(QStringLiteral("最近")) + QLatin1Char(' ') + row.levelName.value_or(QString()), 12, grey),
                     1);
    heads->addWidget(cell(tt(QStringLiteral("最近折扣")), 12, grey), 1);
    column->addLayout(heads);
    const QPointer<PriceTrackPage> self(this);
    // The head chooses the row; the package lines beside it are buttons of their own (a button's
    // face takes no presses), which only a long press answers.
    ExIconButton::Params head;
    head.text = face;
    head.alignment = Qt::Alignment();
    head.padding = QMargins(0, 0, 0, 2);
    // The tap fills in the missing half of the pair, so that both choices are set and load() goes
    // on to the editor. The partner record is put together from the row's own fields, which spares
    // a request; its type is needed because the query sends it next to the id.
    head.onPressed = [self, row] {
        if (!self)
            return;
        if (self->m_goods) {
            TpData tp;
            tp.id = row.tpId;
            tp.name = row.tpName;
            tp.tel = row.tpTel;
            tp.type = row.tpType;
            tp.img = row.tpImg;
            self->choosePartner(std::move(tp));
        } else {
            self->chooseGoods(goodsOf(row.goodsId, row.goodsName, row.goodsCode, row.goodsPhoto));
        }
    };
    auto *headButton = new ExIconButton(std::move(head));
    headButton->setObjectName(QStringLiteral("priceTrackDetailRow"));
    // The head comes first and the package lines follow as separate parts of one card, so each can
    // be pressed by itself.
    QList<QWidget *> parts{headButton};
    // A purchase level's tracked prices are costs.
    const bool masked = UserRights::isCostLevelType(row.levelType) && !UserRights::viewCostPrice();
    for (const PriceTrackDetailDataDetail &line : row.detail) {
        auto *lineFace = new QWidget;
        auto *cells = new QHBoxLayout(lineFace);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->addWidget(cell(line.specName.value_or(QString())), 1);
        // The mask hides the price alone; package name and discount stay readable.
        cells->addWidget(cell(masked ? kMasked : roundToPrice(line.price)), 1);
        // The discount takes the price decimals on this page.
        cells->addWidget(cell(roundToPrice(line.discount)), 1);
        ExIconButton::Params p;
        p.text = lineFace;
        p.alignment = Qt::Alignment(); // the face fills the card
        p.padding = QMargins(0, 2, 0, 2);
        p.onPressed = [] {}; // a tap on a package line does nothing
        // Row and line are copied into the callback, since it may run long after this loop and the
        // menu needs ids from both: goods, partner and level from the row, the package from the
        // line.
        p.onLongPress = [self, row, line] {
            if (self)
                self->lineMenu(row, line); // not awaited
        };
        auto *lineButton = new ExIconButton(std::move(p));
        lineButton->setObjectName(QStringLiteral("priceTrackLine"));
        parts << lineButton;
    }
    FieldCard *card = FieldCard::column(parts);
    card->setObjectName(QStringLiteral("priceTrackDetailCard"));
    return card;
}
