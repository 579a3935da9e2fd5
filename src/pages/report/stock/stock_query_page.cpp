#include "pages/report/stock/stock_query_page.h"

#include "model/base_field.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "model/user_rights.h"
#include "pages/base/goods/goods_list_filter.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "services/permission_util.h"
#include "util/json.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/focus_keeper.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/layout/offset_height.h"
#include "widgets/list/goods_class_side_bar.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/module/module_icon.h"
#include "widgets/paint/scale_effect.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/price_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int kSearchGlyph = 59260;
constexpr int kScanGlyph = 0xE645;
constexpr int kFilterGlyph = 0xE61F;
constexpr int kDescGlyph = 0xE7F1;
constexpr int kAscGlyph = 0xE7F2;
constexpr int kSideWidth = 90;
constexpr int kSideGap = 10;
constexpr int kWhseMenuWidth = 100;
constexpr int kPhotoSize = 60;
const QString kMark = QStringLiteral("┋");
const QString kMask = QStringLiteral("***");

// The stock figures stand out in orange; the code banner in its own orange on a pale band.
struct QueryLook
{
    QColor text;
    QColor grey;
    QColor orange = QColor::fromRgba(0xFFEEA300);
    QColor bannerText = QColor::fromRgba(0xFFFB7135);
    QColor bannerBand = QColor::fromRgba(0xFFFDEBBB);
    QColor card;
    qreal nameSize = 14.2;
    qreal smallSize = 12;

    static QueryLook current()
    {
        const ThemeData &t = currentTheme();
        QueryLook l;
        l.text = t.page.text;
        l.grey = t.page.secondaryText;
        l.card = t.page.card;
        return l;
    }
};

// The choices' titles, and the keys the server sorts by in the same order.
// trcheck: shown
constexpr QStringView kSortTitles[StockQueryPage::kSortCount] = {u"创建时间", u"货号",     u"货品名称",
                                                                 u"库存数量", u"库存金额", u"成本价"};
// trcheck: end
constexpr const char *kSortKeys[StockQueryPage::kSortCount] = {"id", "code", "name", "stock_qty", "total", "price"};

bool viewCost()
{
    return UserRights::viewCostPrice();
}

QString codeAndName(const QString &code, const QString &name)
{
    return BaseField::codeBeforeName() ? code + name : name + code;
}

// Marked parts ("┋…┋") bold, in emphasis.
SuperRichText *markedText(const QString &text, qreal size, const QColor &color, const QColor &emphasis,
                          Qt::Alignment align = Qt::AlignLeft)
{
    SuperRichText::Options o;
    o.style = RichTextStyle{size, 400, color};
    o.textAlign = align;
    return new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, emphasis})}, text, o);
}


} // namespace

// Hears the back key before the class side bar does, so that the page decides what one back
// press undoes.
class StockQueryPage::BackKeys : public QObject
{
public:
    explicit BackKeys(StockQueryPage *page) : QObject(page), m_page(page) { qApp->installEventFilter(this); }
    ~BackKeys() override { qApp->removeEventFilter(this); }
    // Puts this filter ahead of those installed since.
    void toFront() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Back && key != Qt::Key_Escape)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != m_page->window())
            return false;
        return m_page->backKey();
    }

private:
    StockQueryPage *m_page;
};

StockQueryPage::StockQueryPage()
{
    setObjectName(QStringLiteral("StockQueryPage"));
    pageSize = kPageSize;
    m_classData.id = 0;
    m_classData.name = tt(QStringLiteral("全部货品分类"));
    // A stored choice that does not read, or points past the choices, counts as none.
    const Json sort = Prefs::getInstance().getObject(kSortKey).value_or(Json::object());
    if (sort.is_object()) {
        if (const auto it = sort.find("sort_index");
            it != sort.end() && it->is_number_integer() && it->get<qint64>() >= 0 && it->get<qint64>() < kSortCount)
            m_sortIndex = int(it->get<qint64>());
        if (const auto it = sort.find("sort_asc"); it != sort.end() && it->is_boolean())
            m_sortAsc = it->get<bool>();
    }
    m_showClass = Prefs::getInstance().getBool(kSideKey, true);
    m_backKeys = new BackKeys(this);
}

StockQueryPage::~StockQueryPage()
{
    // The key filter goes before the page's parts it reads.
    delete m_backKeys;
    m_backKeys = nullptr;
    AppRouteObserver::routeObserver().unsubscribe(this);
}

QString StockQueryPage::sortTitle(int index)
{
    return choiceText(kSortTitles, index);
}

QString StockQueryPage::sortKey(int index)
{
    if (index < 0 || index >= kSortCount)
        return QString();
    return QString::fromLatin1(kSortKeys[index]);
}

// --- loading -------------------------------------------------------------------------------------

QCoro::Task<void> StockQueryPage::initialData()
{
    m_drawerData = GoodsListDrawerData::remembered(kFilterKey);
    centerTitle = false;
    listPadding = QMargins(10, 10, 10, 10);
    listMargin = QMargins(0, 0, 10, 10);
    listShrinkWrap = false;
    emptyWidget = [] {
        auto *text =
            plainLabel(tt(QStringLiteral("没有库存数据，请先进货入库")), 13, currentTheme().page.secondaryText);
        text->setObjectName(QStringLiteral("stockEmptyText"));
        return text;
    };
    (void)loadStockClassTotal(); // not awaited: the list loads beside it
    co_return;
}

QCoro::Task<std::optional<QList<StockListData>>> StockQueryPage::loadPageData(int page)
{
    StockModel::StockListQuery q;
    q.classId = m_classData.id.get();
    q.filter = m_drawerData;
    q.page = page;
    q.pageSize = kPageSize;
    q.searchText = m_barcode;
    q.showPackage = true;
    q.showZero = m_showZero;
    q.sortAsc = m_sortAsc;
    q.sortKey = sortKey(m_sortIndex);
    q.whseId = m_whseId;
    co_return co_await StockModel::loadStockList(std::move(q));
}

QCoro::Task<void> StockQueryPage::loadStockClassTotal()
{
    const QPointer<StockQueryPage> self(this);
    const quint64 serial = ++m_totalSerial;
    std::optional<StockClassTotalData> total =
        co_await StockModel::loadStockClassTotal(m_classData.id.get(), m_drawerData, m_whseId, QString(), m_showZero);
    // An answer overtaken by a later choice belongs to a narrowing no longer shown.
    if (!self || serial != m_totalSerial)
        co_return;
    m_classTotal = std::move(total);
    exceptProvider->notifyListeners();
}

void StockQueryPage::chooseClass(const GoodsClassData &cls)
{
    m_classData = cls;
    (void)loadStockClassTotal(); // not awaited
    (void)loadListData(true);    // not awaited
}

void StockQueryPage::chooseWhse(qint64 id)
{
    m_whseId = id;
    (void)loadStockClassTotal(); // not awaited
    (void)loadListData(true);    // not awaited
}

void StockQueryPage::setShowZero(bool on)
{
    m_showZero = on;
    (void)loadListData(true);    // not awaited
    (void)loadStockClassTotal(); // not awaited
}

// --- title bar -----------------------------------------------------------------------------------

QWidget *StockQueryPage::title()
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    QLabel *name = plainLabel(tt(QStringLiteral("库存查询")), currentTheme().page.titleSize, currentTheme().page.text,
                              QFont::Bold);
    name->setObjectName(QStringLiteral("stockQueryTitle"));
    line->addWidget(name);
    line->addWidget(new ModuleVideoIcon({.id = kModule, .size = 20}));
    line->addStretch();
    return box;
}

QList<QWidget *> StockQueryPage::buildHeaderActions()
{
    const QueryLook look = QueryLook::current();
    const QPointer<StockQueryPage> self(this);
    auto button = [&look](int glyph, const char *name, std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 22;
        p.color = look.text;
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(p);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_searchButton = button(kSearchGlyph, "stockSearchButton", [self] {
        if (self)
            (void)self->openSearch(); // not awaited
    });
    m_scanButton = button(kScanGlyph, "stockScanButton", [self] {
        if (self)
            (void)self->scanByCamera(); // not awaited
    });
    m_filterButton = button(kFilterGlyph, "stockFilterButton", [self] {
        if (self)
            (void)self->openFilter(); // not awaited
    });
    return {m_searchButton, m_scanButton, m_filterButton};
}

QCoro::Task<void> StockQueryPage::openSearch()
{
    const QPointer<StockQueryPage> self(this);
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("库存商品"));
    o.apiPath = QStringLiteral("report/stock/list");
    o.pageSize = kSearchPageSize;
    o.recentKey = kSearchKey;
    o.maxRecent = 9;
    o.autoLoad = true;
    o.idKey = QStringLiteral("id");
    o.nameKey = QStringLiteral("name");
    o.stateKey = QStringLiteral("status");
    o.showRecent = true;
    o.multiple = false;
    o.itemBuilder = [](const Json &record, const QString &search) {
        const QString shown = codeAndName(SuperSelector::markHits(jsonMemberText(record, "code"), search),
                                          SuperSelector::markHits(jsonMemberText(record, "name"), search));
        const auto qty = record.is_object() ? record.find("stock_qty") : record.end();
        const QString stock = qty != record.end() && qty->is_number() ? roundToQty(qty->get<double>()) : QString();
        return UiSelectorRow{
            shown + QStringLiteral("\n") + tt(QStringLiteral("库存")) + tt(QStringLiteral("：")) + stock, QString()};
    };
    // The pick opens over the search, which stays for the next pick.
    o.onSelect = [self](const Json &record, const QList<Json> &) {
        const auto id = record.is_object() ? record.find("id") : record.end();
        if (self && id != record.end() && id->is_number_integer())
            self->openStock(id->get<qint64>());
    };
    (void)co_await SuperSelector::select(std::move(o));
}

QCoro::Task<void> StockQueryPage::scanByCamera()
{
    const QPointer<StockQueryPage> self(this);
    const QString code = co_await PermissionUtil::scan();
    if (self)
        co_await onBarCodeScanned(code);
}

QCoro::Task<void> StockQueryPage::openFilter()
{
    const QPointer<StockQueryPage> self(this);
    const std::optional<GoodsListDrawerData> filter = co_await GoodsListFilter::show(m_drawerData, kFilterKey);
    takeFocusAway();
    if (!self || !filter)
        co_return;
    m_drawerData = *filter;
    (void)loadListData(true);    // not awaited
    (void)loadStockClassTotal(); // not awaited
}

// --- list head -----------------------------------------------------------------------------------

QWidget *StockQueryPage::buildListHead()
{
    const QueryLook look = QueryLook::current();
    if (!m_head) {
        const QPointer<StockQueryPage> self(this);
        m_head = new QWidget;
        m_head->setObjectName(QStringLiteral("stockQueryHead"));
        auto *line = new QHBoxLayout(m_head);
        line->setContentsMargins(10, 4, 0, 4);
        line->setSpacing(8);

        ExCheckBox::Params zero;
        zero.title = plainLabel(tt(QStringLiteral("零库存")), 13, look.text);
        zero.value = m_showZero;
        zero.checkedColor = look.orange;
        zero.borderColor = look.orange;
        zero.onChanged = [self](bool on) {
            if (self)
                self->setShowZero(on);
        };
        m_zeroBox = new ExCheckBox(std::move(zero));
        m_zeroBox->setObjectName(QStringLiteral("stockZeroBox"));
        line->addWidget(m_zeroBox);

        QLabel *sortLabel = plainLabel(QString(), 13, look.text);
        sortLabel->setObjectName(QStringLiteral("stockSortTitle"));
        m_sortLabel = sortLabel;
        ExIconButton::Params sort;
        sort.text = sortLabel;
        sort.icon = kDescGlyph;
        sort.iconSize = 16;
        sort.color = look.text;
        sort.infoStyle = ButtonInfoStyle::RTI;
        sort.onPressed = [self] {
            if (self)
                (void)self->openSortSheet(); // not awaited
        };
        m_sortButton = new ExIconButton(std::move(sort));
        m_sortButton->setObjectName(QStringLiteral("stockSortButton"));
        line->addWidget(m_sortButton);
        line->addStretch(1);

        SelectStockMenu::Params menu;
        menu.width = kWhseMenuWidth;
        menu.alignment = Qt::AlignRight | Qt::AlignVCenter;
        menu.onSelected = [self](qint64 id) {
            if (self)
                self->chooseWhse(id);
        };
        m_whseMenu = new SelectStockMenu(std::move(menu));
        m_whseMenu->setObjectName(QStringLiteral("stockWhseMenu"));
        line->addWidget(m_whseMenu);
    }
    m_zeroBox->setValue(m_showZero);
    refreshSortButton();
    return holderOf(m_head);
}

void StockQueryPage::refreshSortButton()
{
    if (m_sortLabel)
        m_sortLabel->setText(sortTitle(m_sortIndex));
    if (m_sortButton)
        m_sortButton->setIcon(m_sortAsc ? kAscGlyph : kDescGlyph);
}

QCoro::Task<void> StockQueryPage::openSortSheet()
{
    const QPointer<StockQueryPage> self(this);
    const QueryLook look = QueryLook::current();
    ListSheetArgs args;
    args.itemCount = kSortCount;
    // The sheet hangs from the list head, in the colour of the band behind it.
    args.backColor = appBarColor.value_or(currentTheme().page.pageBackground);
    args.offsetHeight = m_head ? getOffsetHeight(m_head, 4).value_or(0) : 0;
    const int current = m_sortIndex;
    const bool asc = m_sortAsc;
    args.builder = [look, current, asc](int index) -> QWidget * {
        const bool chosen = index == current;
        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("stockSortItem"));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(15, 10, 15, 10);
        row->setSpacing(6);
        QLabel *name =
            plainLabel(sortTitle(index), 14, chosen ? look.orange : look.text, chosen ? QFont::Bold : QFont::Normal);
        name->setObjectName(QStringLiteral("stockSortItemTitle"));
        row->addWidget(name, 1);
        QLabel *hint = plainLabel(tt(QStringLiteral("点击反序")), 11, chosen ? look.orange : look.grey);
        hint->setObjectName(QStringLiteral("stockSortItemHint"));
        row->addWidget(hint);
        row->addWidget(
            sortSheetArrow(chosen, asc, chosen ? look.orange : look.grey, QStringLiteral("stockSortItemArrow")));
        return item;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::top, std::move(args));
    if (self && chosen)
        self->chooseSort(*chosen);
}

void StockQueryPage::chooseSort(int index)
{
    if (index < 0 || index >= kSortCount)
        return;
    pickSortKey(index, m_sortIndex, m_sortAsc);
    Prefs::getInstance().putObject(kSortKey, Json{{"sort_index", m_sortIndex}, {"sort_asc", m_sortAsc}});
    refreshSortButton();
    (void)loadListData(true); // not awaited
}

// --- class side bar ------------------------------------------------------------------------------

QWidget *StockQueryPage::buildListSideWidget()
{
    if (!m_showClass) {
        auto *gap = new QWidget;
        gap->setFixedWidth(kSideGap);
        return gap;
    }
    if (!m_sideBar) {
        const QPointer<StockQueryPage> self(this);
        GoodsClassSideBar::Params p;
        p.width = kSideWidth;
        p.selectedColor = QueryLook::current().orange;
        p.onChanged = [self](const GoodsClassData &cls) {
            if (self)
                self->chooseClass(cls);
        };
        m_sideBar = new GoodsClassSideBar(p);
        m_sideBar->setObjectName(QStringLiteral("stockClassSideBar"));
        // The side bar hears the back key too; the page decides first.
        m_backKeys->toFront();
    }
    return holderOf(m_sideBar);
}

// --- scanner and code banner ---------------------------------------------------------------------

QWidget *StockQueryPage::buildListFirstWidget()
{
    if (!m_listener) {
        const QueryLook look = QueryLook::current();
        const QPointer<StockQueryPage> self(this);
        ScanBannerParams p;
        p.colour = look.bannerText;
        p.background = look.bannerBand;
        p.onClose = [self] {
            if (self)
                self->clearBarcode();
        };
        p.onScanned = [self](const QString &code) {
            if (self)
                (void)self->onBarCodeScanned(code); // not awaited
        };
        p.controller = &m_listen;
        const ScanBanner parts = buildScanBanner(std::move(p));
        m_bannerLabel = parts.label;
        m_bannerLabel->setObjectName(QStringLiteral("stockBannerText"));
        m_banner = parts.banner;
        m_banner->setObjectName(QStringLiteral("stockBanner"));
        m_listener = parts.listener;
        m_listener->setObjectName(QStringLiteral("stockBarcodeListener"));
        if (covered())
            m_listener->stopListen();
    }
    refreshBanner();
    return holderOf(m_listener);
}

QString StockQueryPage::bannerText() const
{
    return m_bannerWanted && m_bannerLabel ? m_bannerLabel->text() : QString();
}

qreal StockQueryPage::bannerScale() const
{
    if (!m_banner || m_banner->isHidden())
        return 0;
    const auto *effect = dynamic_cast<const ScaleEffect *>(m_banner->graphicsEffect());
    return effect ? effect->scale() : 1.0;
}

void StockQueryPage::refreshBanner()
{
    if (!m_banner || !m_bannerLabel)
        return;
    m_bannerLabel->setText(scanFilterText(m_barcode, listData.isEmpty()));
    scaleBanner(!m_barcode.isEmpty());
}

void StockQueryPage::scaleBanner(bool show)
{
    if (show == m_bannerWanted)
        return;
    m_bannerWanted = show;
    auto *effect = dynamic_cast<ScaleEffect *>(m_banner->graphicsEffect());
    if (!effect) {
        // Grows in from and shrinks to its left centre.
        effect = new ScaleEffect(Qt::AlignLeft | Qt::AlignVCenter, m_banner);
        effect->setScale(m_banner->isHidden() ? 0 : 1);
        m_banner->setGraphicsEffect(effect);
    }
    if (m_bannerScale)
        m_bannerScale->stop();
    auto *scale = new QVariantAnimation(m_banner);
    scale->setDuration(kBannerScaleMs);
    scale->setStartValue(effect->scale());
    scale->setEndValue(show ? 1.0 : 0.0);
    connect(scale, &QVariantAnimation::valueChanged, m_banner,
            [effect](const QVariant &v) { effect->setScale(std::clamp(v.toReal(), 0.0, 1.0)); });
    const QPointer<ExIconButton> banner(m_banner);
    connect(scale, &QVariantAnimation::finished, m_banner, [banner, show] {
        if (banner && !show)
            banner->hide();
    });
    if (show)
        m_banner->show();
    m_bannerScale = scale;
    scale->start(QAbstractAnimation::DeleteWhenStopped);
}

QCoro::Task<void> StockQueryPage::onBarCodeScanned(QString code)
{
    if (code.isEmpty())
        co_return;
    const QPointer<StockQueryPage> self(this);
    m_barcode = code;
    co_await reloadAndWait();
    if (!self)
        co_return;
    listProvider->notifyListeners();
    exceptProvider->notifyListeners();
    // Opened only while the page is in front: a page the user opened meanwhile stays on top.
    if (listData.size() == 1 && m_barcode == code && Routes::inst().navigatorKey()->top() == this)
        onPressedItem(listData.first());
}

void StockQueryPage::clearBarcode()
{
    m_barcode.clear();
    refreshBanner();
    (void)loadListData(true); // not awaited
}

// --- back presses and covering pages -------------------------------------------------------------

bool StockQueryPage::backKey()
{
    // Only the page in front takes the key; a dialog or sheet over it handles its own.
    if (!isVisible() || Routes::inst().navigatorKey()->top() != this || !DialogRoute::openRoutes().isEmpty())
        return false;
    pressBack();
    return true;
}

void StockQueryPage::requestBack()
{
    pressBack();
}

void StockQueryPage::pressBack()
{
    if (m_showClass && m_sideBar) {
        const ClassSideList::Entry *selected = m_sideBar->list().selectedEntry();
        if (selected && selected->data.id.get() != 0) {
            m_sideBar->back(); // tells the page of the class "all", which reloads
            return;
        }
    }
    if (!m_barcode.isEmpty()) {
        clearBarcode();
        return;
    }
    if (m_closing || Routes::inst().navigatorKey()->top() != this)
        return;
    m_closing = true;
    Routes::inst().back();
}

void StockQueryPage::showEvent(QShowEvent *event)
{
    ListPageState<StockListData>::showEvent(event);
    followRoutes(this);
}

// --- rows ----------------------------------------------------------------------------------------

QWidget *StockQueryPage::buildListItem(int, const StockListData &row)
{
    const QueryLook look = QueryLook::current();
    const bool cost = viewCost();
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("stockRow"));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);

    const QString name = codeAndName(row.code, row.name);
    SuperRichText::Options nameOptions;
    nameOptions.style = RichTextStyle{look.nameSize, 700, look.text};
    nameOptions.maxLines = 2;
    nameOptions.overflow = TextOverflow::Ellipsis;
    auto *nameText = new SuperRichText({}, name, nameOptions);
    nameText->setObjectName(QStringLiteral("stockName"));
    column->addWidget(nameText);

    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    const QString photo = row.photo;
    if (!photo.isEmpty()) {
        GoodsImageWidget::Params p;
        p.url = photo;
        p.size = kPhotoSize;
        p.borderRadius = CornerRadii::all(6);
        p.caption = row.code + row.name;
        auto *picture = new GoodsImageWidget(p);
        picture->setObjectName(QStringLiteral("stockPhoto"));
        line->addWidget(picture, 0, Qt::AlignTop);
    }

    auto *figures = new QVBoxLayout;
    figures->setSpacing(2);
    const double qty = row.stockQty;
    const double total = row.stockTotal;
    PriceText::Params price;
    price.title = tt(QStringLiteral("均价")) + tt(QStringLiteral("："));
    price.titleStyle = TextStyle{look.smallSize, QFont::Normal, look.grey};
    price.priceStyle = TextStyle{look.smallSize, QFont::Normal, look.grey};
    // No stock, no average.
    if (qty != 0)
        price.price = total / qty;
    price.hidden = !cost;
    auto *priceText = new PriceText(price);
    priceText->setObjectName(QStringLiteral("stockAvgPrice"));
    figures->addWidget(priceText, 0, Qt::AlignLeft);
    TotalText::Params amount;
    amount.title = tt(QStringLiteral("金额")) + tt(QStringLiteral("："));
    amount.titleStyle = TextStyle{look.smallSize, QFont::Normal, look.grey};
    amount.totalStyle = TextStyle{look.smallSize, QFont::Normal, look.grey};
    amount.total = total;
    amount.hidden = !cost;
    amount.showCurrency = false;
    auto *amountText = new TotalText(amount);
    amountText->setObjectName(QStringLiteral("stockAmount"));
    figures->addWidget(amountText, 0, Qt::AlignLeft);
    // A time that is empty or does not read shows no age at all.
    const QString age = TimeUtils::pastText(row.updateTime);
    if (!age.isEmpty()) {
        QLabel *updated = plainLabel(age + QStringLiteral(" ") + tt(QStringLiteral("更新")), look.smallSize, look.grey);
        updated->setObjectName(QStringLiteral("stockUpdated"));
        figures->addWidget(updated);
    }
    line->addLayout(figures, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    SuperRichText *stock =
        markedText(kMark + roundToQty(qty) + kMark + row.unitName, 14, look.text, look.orange, Qt::AlignRight);
    stock->setObjectName(QStringLiteral("stockQty"));
    right->addWidget(stock, 0, Qt::AlignRight);
    if (row.unitType == 3) {
        QList<Json> units;
        for (const StockListDataSpecList &spec : row.specList)
            units.append(spec.toJson());
        QLabel *packages = plainLabel(getMultiRateStr(qty, units), look.smallSize, look.grey);
        packages->setObjectName(QStringLiteral("stockPackages"));
        packages->setAlignment(Qt::AlignRight);
        right->addWidget(packages, 0, Qt::AlignRight);
    }
    right->addStretch(1);
    line->addLayout(right);
    column->addLayout(line);
    column->addWidget(makeDivider(Qt::Horizontal));
    return item;
}

void StockQueryPage::onPressedItem(const StockListData &row)
{
    openStock(row.id.get());
}

void StockQueryPage::openStock(qint64 goodsId)
{
    StockQueryInfoPage::Args a;
    a.goodsId = goodsId;
    a.whseId = m_whseId;
    (void)Routes::inst().to<StockQueryInfoPage>(a); // not awaited
}

// --- totals bar ----------------------------------------------------------------------------------

QWidget *StockQueryPage::buildListFooter()
{
    const QueryLook look = QueryLook::current();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("stockTotalsBar"));
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(10, 8, 12, 8);
    line->setSpacing(0);
    line->addStretch(1);
    const std::optional<StockClassTotalData> &t = m_classTotal;
    const QString sep = tt(QStringLiteral("："));
    const QString count = t ? QString::number(t->stockCount.value_or(0)) : QStringLiteral("0");
    const QString qty = t ? roundToQty(t->stockQty.value_or(0)) : QStringLiteral("0");
    QString amount = kMask;
    if (viewCost())
        amount = t ? roundToTotal(t->stockTotal.value_or(0)) : QStringLiteral("0");
    const QString text = tt(QStringLiteral("分类款数")) + sep + kMark + count + kMark + QStringLiteral("  ") +
                         tt(QStringLiteral("数量")) + sep + kMark + qty + kMark + QStringLiteral("  ") +
                         tt(QStringLiteral("金额")) + sep + amount;
    SuperRichText *totals = markedText(text, 13, look.text, look.orange, Qt::AlignRight);
    totals->setObjectName(QStringLiteral("stockTotals"));
    line->addWidget(totals);
    return bar;
}
