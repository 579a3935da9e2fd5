#include "forms/bill/common/goods_bill_overlay.h"

#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/goods_list_model.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/goods/goods_type_label.h"
#include "widgets/list/list_footer.h"
#include "widgets/media/load_image.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace {

const QString kRefreshEvent = QStringLiteral("refreshDesktopGoodsList");
const QString kFocusEvent = QStringLiteral("setFocusDesktopGoodsList");

// Bills of these types list every goods type, not only stock goods.
const QSet<qint64> kAllGoodsTypeBills{8, 9, 10, 12, 19};

const QString kHitMark = QStringLiteral("┋");
const QString kNumberMark = QStringLiteral("‡");

constexpr int kPinnedGlyph = 0xE7DB;
constexpr int kPinGlyph = 0xE7B0;
constexpr int kSettingsGlyph = 0xE757;
constexpr int kDescGlyph = 0xE7F1;
constexpr int kAscGlyph = 0xE7F2;

constexpr int kCardRadius = 10;
constexpr int kPhotoSize = 30;
constexpr int kInfoWidth = 100;
constexpr double kTextSize = 13;
constexpr double kHintSize = 11;
constexpr int kSideWidth = 24;
constexpr int kCheckHeight = 27;
constexpr int kPageJump = 20;

// The colours of the list, from the theme in force when it is built.
struct OverlayStyle
{
    QColor text, grey, hit, number, highlight, divider, card, shadow;

    static OverlayStyle of(const ThemeData &t)
    {
        return {t.components.textColor, QColor::fromRgba(0xFFA5A5A5), t.scheme.secondary, t.primary,
                t.general.canvas, t.general.divider, t.general.card, t.general.shadow};
    }
};

// One goods row: highlighted under the pointer or by the keys, chosen by a click. Its texts let
// the mouse through so the whole row is the target; the pin button keeps its own presses.
class GoodsRow : public QWidget
{
public:
    GoodsRow(int height, const OverlayStyle &style) : m_style(style)
    {
        setObjectName(QStringLiteral("overlayGoodsRow"));
        setFixedHeight(height);
        setMouseTracking(true);
    }

    std::function<void()> onHover;
    std::function<void()> onClick;

    void setHighlighted(bool on)
    {
        if (m_highlighted == on)
            return;
        m_highlighted = on;
        update();
    }
    bool isHighlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_highlighted)
            p.fillRect(rect(), m_style.highlight);
        p.fillRect(QRect(0, height() - 1, width(), 1), m_style.divider);
    }
    void mouseMoveEvent(QMouseEvent *) override
    {
        if (onHover)
            onHover();
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }

private:
    OverlayStyle m_style;
    bool m_highlighted = false;
};

// The hint beside the list, written a quarter turn round.
class TurnedHint : public QWidget
{
public:
    TurnedHint(QString text, QColor color) : m_text(std::move(text)), m_color(color)
    {
        setObjectName(QStringLiteral("overlayHint"));
        m_font = sysFont(kHintSize);
        setFixedWidth(QFontMetrics(m_font).height() + 4);
        setMinimumHeight(0);
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(m_font);
        p.setPen(m_color);
        p.translate(width(), 0);
        p.rotate(90);
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color;
    QFont m_font;
};

// The raised card the list lies on.
class OverlayCard : public QWidget
{
public:
    explicit OverlayCard(QColor color, QWidget *parent) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
        p.fillPath(path, m_color);
    }

private:
    QColor m_color;
};

// Every occurrence of the search text marked, exact case.
QString markHits(const QString &text, const QString &search)
{
    if (search.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(search, from); at >= 0; at = text.indexOf(search, from)) {
        out += text.mid(from, at - from) + kHitMark + search + kHitMark;
        from = at + search.size();
    }
    return out + text.mid(from);
}

// The marks are the widget's own: a name that holds one is shown as typed.
QString unmarked(QString text)
{
    return text.remove(kHitMark).remove(kNumberMark);
}

SuperRichText *infoText(const QString &label, const QString &number, QColor color, QColor numberColor)
{
    const RichTextStyle base{kTextSize, QFont::Normal, color};
    auto *text = new SuperRichText(
        {MarkerText(kNumberMark, RichTextStyle{std::nullopt, QFont::Bold, numberColor})},
        label + tt(QStringLiteral("：")) + kNumberMark + number + kNumberMark,
        SuperRichText::Options{.style = base, .softWrap = false, .maxLines = 1, .overflow = TextOverflow::Ellipsis});
    text->setFixedWidth(kInfoWidth);
    return text;
}

bool containsUpper(const QString &text, const QString &upper)
{
    return text.toUpper().contains(upper);
}

} // namespace

GoodsBillOverlay::GoodsBillOverlay(Params params, QWidget *window)
    : QWidget(window), m_params(std::move(params)), m_window(window)
{
    setObjectName(QStringLiteral("goodsBillOverlay"));
    m_sortTitles = {tt(QStringLiteral("创建时间")), tt(QStringLiteral("货号")), tt(QStringLiteral("品名")),
                    tt(QStringLiteral("库存")), tt(QStringLiteral("价格"))};
    m_columnTitles = {tt(QStringLiteral("图片")), tt(QStringLiteral("库存")), tt(QStringLiteral("订货")),
                      tt(QStringLiteral("价格")), tt(QStringLiteral("置顶"))};
    const OverlayStyle style = OverlayStyle::of(currentTheme());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new OverlayCard(style.card, this);
    // The list, its scroll view and the panel stand on the card's colour.
    QPalette palette = m_card->palette();
    palette.setColor(QPalette::Window, style.card);
    palette.setColor(QPalette::Base, style.card);
    m_card->setPalette(palette);
    outer->addWidget(m_card);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 5);
    shadow->setColor(style.shadow);
    setGraphicsEffect(shadow);

    auto *row = new QHBoxLayout(m_card);
    // The rows fill the card's height, so the visible row count is the height's whole rows.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("overlayContent"));
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rowLayout = new QVBoxLayout;
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    column->addLayout(m_rowLayout);
    ListFooterOptions footer;
    footer.height = rowHeight();
    m_footer = new ListFooter(footer);
    m_footer->setObjectName(QStringLiteral("overlayFooter"));
    m_footer->setFixedHeight(rowHeight());
    column->addWidget(m_footer);
    column->addStretch();
    m_scroll = new MousePanScrollView(content);
    m_scroll->setObjectName(QStringLiteral("overlayScroll"));
    // The Page keys move the highlight here, not the view.
    m_scroll->setKeyTypes({});
    m_scroll->scrollArea()->setFrameShape(QFrame::NoFrame);
    m_scroll->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_scroll->scrollArea()->viewport()->setAutoFillBackground(false);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { listenScroll(v); });

    m_keys = new DeskTopKeyboardPress(m_scroll, [this](QWidget *, QKeyEvent *e) { return onKey(e); });
    m_keys->setObjectName(QStringLiteral("overlayKeys"));
    // The user keeps typing in the cell; the focus comes here by the Down key or the pointer.
    m_keys->setAutofocus(false);
    row->addWidget(m_keys, 1);

    auto *side = new QWidget;
    side->setFixedWidth(kSideWidth);
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(2);
    auto *settings = new ExIconButton(ExIconButton::Params{
        .icon = kSettingsGlyph,
        .onPressed =
            [this] {
                m_panelOpen = !m_panelOpen;
                rebuildPanel();
                place();
            },
        .padding = QMargins(2, 2, 2, 2),
        .iconPadding = QMargins(0, 0, 0, 0),
        .iconSize = 16,
        .color = style.grey});
    settings->setObjectName(QStringLiteral("overlaySettings"));
    sideColumn->addWidget(settings, 0, Qt::AlignHCenter);
    sideColumn->addWidget(new TurnedHint(tt(QStringLiteral("滚轮或键盘↓↑箭头选择，回车确认")), style.grey), 1,
                          Qt::AlignHCenter);
    row->addWidget(side);

    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("overlayPanel"));
    m_panel->setFixedWidth(kPanelWidth - kWidth);
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(4, 0, 4, 0);
    m_panelLayout->setSpacing(0);
    m_panel->hide();
    row->addWidget(m_panel);

    StateNotify::inst().listen(kRefreshEvent, this, [this](const QVariant &text) {
        m_searchText = text.toString();
        loadOverlayGoodsList(true);
    });
    StateNotify::inst().listen(kFocusEvent, this, [this](const QVariant &) {
        if (m_goodsList.isEmpty())
            return;
        // The grid's Down key hands the keys over: the next ones move through the list.
        m_keys->setFocus(Qt::OtherFocusReason);
        setHighlighted(0);
    });
    // From the next turn of the event loop: a press that is still on its way (the one that began
    // editing the cell, say) is not one beside the list.
    QMetaObject::invokeMethod(
        this, [this] { qApp->installEventFilter(this); }, Qt::QueuedConnection);

    updateFooter();
    place();
    raise();
    show();
    loadOverlayGoodsList(true);
}

GoodsBillOverlay::~GoodsBillOverlay()
{
    qApp->removeEventFilter(this);
    StateNotify::inst().cancel(kRefreshEvent, this);
    StateNotify::inst().cancel(kFocusEvent, this);
}

const QList<BillGoodsData> &GoodsBillOverlay::goodsList() const
{
    return m_goodsList;
}

int GoodsBillOverlay::highlighted() const
{
    return m_highlighted;
}

int GoodsBillOverlay::rowHeight() const
{
    return qRound(kRowHeight * ENV::fontScale);
}

bool GoodsBillOverlay::columnOn(int key) const
{
    if (!m_params.columnShow || !m_params.columnShow->is_object())
        return true;
    const auto it = m_params.columnShow->find(std::to_string(key));
    return it == m_params.columnShow->end() || !it->is_boolean() || it->get<bool>();
}

bool GoodsBillOverlay::isPinned(qint64 id) const
{
    if (!m_params.bm)
        return false;
    for (const BillGoodsData &top : std::as_const(m_params.bm->topGoodsList))
        if (top.id.optional() == id)
            return true;
    return false;
}

QCoro::Task<void> GoodsBillOverlay::loadOverlayGoodsList(bool reset)
{
    const Alive alive = m_life.watch();
    BM *bm = m_params.bm;
    if (!bm)
        co_return;
    const std::optional<int> page = m_paging.start(reset);
    if (!page)
        co_return;
    updateFooter();
    BM::SelectGoodsArgs args;
    args.q = m_searchText;
    if (kAllGoodsTypeBills.contains(bm->typeId))
        args.goodsType = 0;
    const Json sort = m_params.goodsSort ? *m_params.goodsSort : Json::object();
    args.sortType = sort.contains("sort_index") && sort["sort_index"].is_number_integer()
                        ? sort["sort_index"].get<qint64>()
                        : 0;
    args.sortAsc = sort.contains("sort_asc") && sort["sort_asc"].is_boolean() && sort["sort_asc"].get<bool>();
    QList<BillGoodsData> rows = co_await bm->loadSelectGoodsList(*page, kPageSize, args);
    if (!alive)
        co_return;
    if (m_paging.arrived()) {
        if (reset) {
            m_goodsList.clear();
            m_highlighted = -1;
        }
        if (!rows.isEmpty()) {
            // Pinned goods stand at the top of the first page; their copies further down go, but
            // they still count towards a full page.
            const int received = int(rows.size());
            if (!bm->topGoodsList.isEmpty())
                rows.removeIf([this](const BillGoodsData &g) { return isPinned(g.id.optional().value_or(0)); });
            m_paging.advance(received);
            m_goodsList.append(rows);
            if (reset) {
                insertOtherGoods();
                const QString upper = m_searchText.toUpper();
                QList<BillGoodsData> pinned;
                for (const BillGoodsData &g : std::as_const(bm->topGoodsList)) {
                    if (upper.isEmpty() || containsUpper(g.code, upper) || containsUpper(g.name, upper) ||
                        containsUpper(g.spell, upper) || containsUpper(g.barcode, upper))
                        pinned << g;
                }
                m_goodsList = pinned + m_goodsList;
            }
        }
        rebuildRows();
        if (m_params.onList)
            m_params.onList(m_goodsList);
        if (reset)
            m_scroll->verticalScrollBar()->setValue(0);
        place();
    }
    if (m_paging.takeReset()) {
        co_await loadOverlayGoodsList(true);
        co_return;
    }
    updateFooter();
}

void GoodsBillOverlay::listenScroll(int value)
{
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    if (value >= bar->maximum() && !m_paging.loading && !m_paging.noMore && !m_goodsList.isEmpty())
        loadOverlayGoodsList(false);
}

void GoodsBillOverlay::insertOtherGoods()
{
    const QList<BillGoodsData> *recent = m_params.recentGoods;
    if (recent && !recent->isEmpty() && !m_searchText.isEmpty()) {
        const QString upper = m_searchText.toUpper();
        QSet<qint64> ids;
        for (const BillGoodsData &g : *recent) {
            if (containsUpper(g.name, upper) || containsUpper(g.code, upper) || g.barcode.contains(m_searchText))
                ids << g.id.optional().value_or(0);
        }
        if (!ids.isEmpty()) {
            QList<BillGoodsData> front, rest;
            for (const BillGoodsData &g : std::as_const(m_goodsList))
                (ids.contains(g.id.optional().value_or(0)) ? front : rest) << g;
            m_goodsList = front + rest;
        }
    }
    for (const std::shared_ptr<CartGoods> &line : std::as_const(m_params.bm->goodsList)) {
        if (!line || !line->newGoods)
            continue;
        const bool listed = std::any_of(m_goodsList.cbegin(), m_goodsList.cend(), [&](const BillGoodsData &g) {
            return g.code == line->code && g.name == line->name;
        });
        if (listed)
            continue;
        BillGoodsData g;
        g.id = line->id.value_or(0);
        g.autoId = line->autoId;
        g.code = line->code;
        g.name = line->name;
        g.spec = line->specList;
        g.defaultSpecId = line->defaultSpecId;
        g.defaultSpecName = line->defaultSpecName;
        g.unitType = line->unitType;
        g.isNewGoods = true;
        m_goodsList.prepend(g);
    }
}

void GoodsBillOverlay::setSortType(int index)
{
    if (!m_params.goodsSort)
        return;
    Json &sort = *m_params.goodsSort;
    if (!sort.is_object())
        sort = Json::object();
    const qint64 current = sort.contains("sort_index") && sort["sort_index"].is_number_integer()
                               ? sort["sort_index"].get<qint64>()
                               : 0;
    const bool asc = sort.contains("sort_asc") && sort["sort_asc"].is_boolean() && sort["sort_asc"].get<bool>();
    sort["sort_asc"] = current == index ? !asc : false;
    sort["sort_index"] = index;
    rebuildPanel();
    loadOverlayGoodsList(true);
    Prefs::getInstance().putObject(kSortKey.toString(), sort);
}

void GoodsBillOverlay::toggleColumn(int key)
{
    if (!m_params.columnShow)
        return;
    Json &columns = *m_params.columnShow;
    if (!columns.is_object())
        columns = Json::object();
    columns[std::to_string(key)] = !columnOn(key);
    rebuildRows();
    rebuildPanel();
    Prefs::getInstance().putObject(kColumnKey.toString(), columns);
}

QCoro::Task<void> GoodsBillOverlay::pinGoods(qint64 id)
{
    const Alive alive = m_life.watch();
    co_await GoodsListModel::setTopGoods(id);
    if (!alive || !m_params.bm)
        co_return;
    co_await m_params.bm->loadTopGoodsList();
    if (!alive)
        co_return;
    m_scroll->verticalScrollBar()->setValue(0);
    co_await loadOverlayGoodsList(true);
}

QCoro::Task<void> GoodsBillOverlay::unpinGoods(qint64 id)
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> removed = co_await GoodsListModel::removeTopGoods(id);
    if (!alive || !removed || !m_params.bm)
        co_return;
    co_await m_params.bm->loadTopGoodsList();
    if (!alive)
        co_return;
    co_await loadOverlayGoodsList(true);
}

int GoodsBillOverlay::visibleRowCount() const
{
    if (!m_window)
        return 0;
    const int n = int(m_goodsList.size());
    const int height = std::min(m_window->height() - m_params.position.y() - 5, rowHeight() * (n + 1));
    return std::max(0, height) / rowHeight();
}

void GoodsBillOverlay::scrollByRows(int rows)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->value() + rows * rowHeight());
}

KeyEventResult GoodsBillOverlay::onKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return KeyEventResult::Ignored;
    const int n = int(m_goodsList.size());
    const int old = m_highlighted;
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Escape:
        closeList();
        break;
    case Qt::Key_Down:
        if (old < 0) {
            if (n > 0)
                setHighlighted(0);
        } else if (old + 1 < n) {
            setHighlighted(old + 1);
            if (old > visibleRowCount() - 3 && bar->value() < bar->maximum() && old != n - 1)
                scrollByRows(1);
        }
        break;
    case Qt::Key_Up:
        if (old > 0) {
            setHighlighted(old - 1);
            if (old < n - visibleRowCount() + 3 && bar->value() > bar->minimum())
                scrollByRows(-1);
        }
        break;
    case Qt::Key_PageDown:
        if (old >= 0 && n > 0) {
            setHighlighted(std::min(old + kPageJump, n - 1));
            m_scroll->scrollArea()->ensureWidgetVisible(m_rows[m_highlighted], 0, 0);
        }
        break;
    case Qt::Key_PageUp:
        if (old >= 0 && n > 0) {
            setHighlighted(old <= kPageJump ? 0 : old - kPageJump);
            m_scroll->scrollArea()->ensureWidgetVisible(m_rows[m_highlighted], 0, 0);
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseHighlighted();
        break;
    default:
        break;
    }
    // The keys go on to the handlers around as well.
    return KeyEventResult::Ignored;
}

void GoodsBillOverlay::setHighlighted(int row)
{
    if (row < -1 || row >= m_goodsList.size())
        return;
    m_highlighted = row;
    for (int i = 0; i < m_rows.size(); ++i)
        static_cast<GoodsRow *>(m_rows[i])->setHighlighted(i == m_highlighted);
}

void GoodsBillOverlay::hoverRow(int row)
{
    // The grid's editor leaves its cell as the focus comes here.
    if (!m_keys->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != m_keys)
        m_keys->setFocus(Qt::MouseFocusReason);
    if (row != m_highlighted)
        setHighlighted(row);
}

void GoodsBillOverlay::chooseHighlighted()
{
    if (m_highlighted < 0 || m_highlighted >= m_goodsList.size() || !m_params.onChoose)
        return;
    const BillGoodsData goods = m_goodsList[m_highlighted];
    // The form removes the list when it takes the goods: after this event, not inside it.
    QMetaObject::invokeMethod(
        this, [this, goods] { m_params.onChoose(goods); }, Qt::QueuedConnection);
}

void GoodsBillOverlay::closeList()
{
    m_goodsList.clear();
    m_highlighted = -1;
    rebuildRows();
    place();
    if (m_params.onList)
        m_params.onList(m_goodsList);
    // One close for one press, however many widgets the press passes on its way.
    if (m_params.onClose && !m_closeQueued) {
        m_closeQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_closeQueued = false;
                m_params.onClose();
            },
            Qt::QueuedConnection);
    }
}

void GoodsBillOverlay::rebuildRows()
{
    for (QWidget *row : std::as_const(m_rows)) {
        m_rowLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    const OverlayStyle style = OverlayStyle::of(currentTheme());
    const RichTextStyle base{kTextSize, QFont::Normal, style.text};
    const QList<MarkerText> hitMarkers{MarkerText(kHitMark, RichTextStyle{std::nullopt, QFont::Bold, style.hit})};
    for (int i = 0; i < m_goodsList.size(); ++i) {
        const BillGoodsData &g = m_goodsList[i];
        auto *line = new GoodsRow(rowHeight(), style);
        line->setHighlighted(i == m_highlighted);
        line->onHover = [this, i] { hoverRow(i); };
        line->onClick = [this, i] {
            setHighlighted(i);
            chooseHighlighted();
        };
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(8, 0, 4, 1);
        layout->setSpacing(6);
        if (columnOn(0) && !g.photo.isEmpty()) {
            auto *photo = new LoadImage(LoadImageArgs{.path = g.photo,
                                                      .width = kPhotoSize,
                                                      .height = kPhotoSize,
                                                      .fit = ImageFit::cover,
                                                      .ext = QStringLiteral("png")});
            photo->setObjectName(QStringLiteral("overlayPhoto"));
            photo->setFixedSize(kPhotoSize, kPhotoSize);
            photo->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(photo);
        }
        const QString code = unmarked(g.code), name = unmarked(g.name);
        const QString text = code.isEmpty() ? markHits(name, m_searchText)
                                            : markHits(code, m_searchText) + QStringLiteral("-") +
                                                  markHits(name, m_searchText);
        auto *codeName = new SuperRichText(hitMarkers, text,
                                           SuperRichText::Options{.style = base, .softWrap = false, .maxLines = 1,
                                                                  .overflow = TextOverflow::Ellipsis});
        codeName->setObjectName(QStringLiteral("overlayCodeName"));
        codeName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        codeName->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(codeName, 1);
        if (g.type == 1) {
            // Service goods keep no stock: a badge in the room of both stock texts.
            const int room = (columnOn(1) ? kInfoWidth : 0) + (columnOn(2) ? kInfoWidth : 0) +
                             (columnOn(1) && columnOn(2) ? layout->spacing() : 0);
            if (room > 0) {
                auto *box = new QWidget;
                box->setFixedWidth(room);
                box->setAttribute(Qt::WA_TransparentForMouseEvents);
                if (columnOn(1)) {
                    auto *badge = new GoodsTypeLabel(GoodsTypeLabel::Params{.type = 1});
                    badge->setObjectName(QStringLiteral("overlayService"));
                    auto *boxLayout = new QHBoxLayout(box);
                    boxLayout->setContentsMargins(0, 0, 0, 0);
                    boxLayout->addWidget(badge, 0, Qt::AlignLeft | Qt::AlignVCenter);
                }
                layout->addWidget(box);
            }
        } else {
            if (columnOn(1)) {
                auto *stock = infoText(tt(QStringLiteral("库")), roundToQty(g.stockQty), style.text, style.number);
                stock->setObjectName(QStringLiteral("overlayStock"));
                stock->setAttribute(Qt::WA_TransparentForMouseEvents);
                layout->addWidget(stock);
            }
            if (columnOn(2)) {
                auto *order =
                    infoText(tt(QStringLiteral("订")), roundToQty(g.stockOrderQty), style.text, style.number);
                order->setObjectName(QStringLiteral("overlayOrder"));
                order->setAttribute(Qt::WA_TransparentForMouseEvents);
                layout->addWidget(order);
            }
        }
        if (columnOn(3)) {
            auto *price = infoText(tt(QStringLiteral("价")), roundToPrice(g.price), style.grey, style.number);
            price->setObjectName(QStringLiteral("overlayPrice"));
            price->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(price);
        }
        if (columnOn(4)) {
            const qint64 id = g.id.optional().value_or(0);
            const bool pinned = isPinned(id);
            auto *pin = new ExIconButton(ExIconButton::Params{
                .icon = pinned ? kPinnedGlyph : kPinGlyph,
                .onPressed = [this, id] { pinGoods(id); },
                .padding = QMargins(2, 2, 2, 2),
                .iconPadding = QMargins(0, 0, 0, 0),
                .iconSize = 16,
                .color = pinned ? style.number : style.grey,
                .tooltip = pinned ? tt(QStringLiteral("右键取消置顶")) : tt(QStringLiteral("置顶"))});
            pin->setObjectName(QStringLiteral("overlayPin"));
            pin->setProperty("goodsId", id);
            pin->setProperty("pinned", pinned);
            layout->addWidget(pin);
        }
        m_rowLayout->addWidget(line);
        m_rows << line;
    }
    updateFooter();
}

void GoodsBillOverlay::rebuildPanel()
{
    while (QLayoutItem *item = m_panelLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_panel->setVisible(m_panelOpen);
    if (!m_panelOpen)
        return;
    const OverlayStyle style = OverlayStyle::of(currentTheme());
    auto heading = [&](const QString &word) {
        QLabel *label = plainLabel(QStringLiteral("--- ") + tt(word) + QStringLiteral(" ------"), kTextSize, style.grey);
        label->setObjectName(QStringLiteral("overlayHeading"));
        m_panelLayout->addWidget(label);
    };
    heading(QStringLiteral("排序"));
    const Json sort = m_params.goodsSort ? *m_params.goodsSort : Json::object();
    const qint64 current = sort.contains("sort_index") && sort["sort_index"].is_number_integer()
                               ? sort["sort_index"].get<qint64>()
                               : 0;
    const bool asc = sort.contains("sort_asc") && sort["sort_asc"].is_boolean() && sort["sort_asc"].get<bool>();
    for (int i = 0; i < m_sortTitles.size(); ++i) {
        const bool chosen = i == current;
        auto *button = new ExIconButton(ExIconButton::Params{
            .icon = asc && chosen ? kAscGlyph : kDescGlyph,
            .text = plainLabel(m_sortTitles[i], kTextSize, chosen ? style.number : style.text),
            .onPressed = [this, i] { setSortType(i); },
            .iconSize = 14,
            // Another sort keeps the arrow's room, blank, so the titles stand in one column.
            .iconColor = chosen ? style.number : QColor(Qt::transparent),
            .alignment = Qt::AlignLeft | Qt::AlignVCenter,
            .infoStyle = ButtonInfoStyle::RIT});
        button->setObjectName(QStringLiteral("overlaySort"));
        button->setProperty("sortIndex", i);
        m_panelLayout->addWidget(button);
    }
    heading(QStringLiteral("列显示"));
    for (int i = 0; i < m_columnTitles.size(); ++i) {
        auto *check = new ExCheckBox(ExCheckBox::Params{
            .style = ButtonInfoStyle::RIT,
            .title = plainLabel(m_columnTitles[i], kTextSize, style.text),
            .value = columnOn(i),
            .onChanged = [this, i](bool) {
                // After the box's own event: the panel is rebuilt.
                QMetaObject::invokeMethod(
                    this, [this, i] { toggleColumn(i); }, Qt::QueuedConnection);
            }});
        check->setObjectName(QStringLiteral("overlayColumn"));
        check->setProperty("columnKey", i);
        check->setFixedHeight(kCheckHeight);
        m_panelLayout->addWidget(check);
    }
    m_panelLayout->addStretch();
}

void GoodsBillOverlay::updateFooter()
{
    m_footer->setState(m_paging.noMore, m_paging.loading, int(m_goodsList.size()));
}

void GoodsBillOverlay::place()
{
    if (!m_window)
        return;
    const int n = int(m_goodsList.size());
    const QPoint at = m_params.position;
    int top = at.y();
    int height = 0;
    if (n > 0) {
        if (DeviceUtils::isPad()) {
            height = std::min(at.y(), rowHeight() * n);
            top = at.y() - height - 40;
        } else {
            height = std::min(m_window->height() - top - 5, rowHeight() * (n + 1));
        }
    }
    if (m_panelOpen)
        height = std::max(height, kPanelMinHeight);
    height = std::max(height, 0);
    setGeometry(at.x(), top, m_panelOpen ? kPanelWidth : kWidth, height);
    raise();
}

bool GoodsBillOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        place();
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != window())
        return false;
    // A right press on a pinned goods' pin takes the pin away.
    if (me->button() == Qt::RightButton && w->objectName() == QLatin1String("overlayPin") && isAncestorOf(w)) {
        if (w->property("pinned").toBool())
            unpinGoods(w->property("goodsId").toLongLong());
        return true;
    }
    // The press goes on to what it was aimed at: a press beside the list both closes it and acts.
    if (!rect().contains(mapFromGlobal(me->globalPosition().toPoint())))
        closeList();
    return false;
}
