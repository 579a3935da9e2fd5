/*
 * Turns each code the camera reads into a quantity of one goods in a cart held by the page, and
 * shows the cart's lines as cards with the newest on top. A code runs through onScanResult and
 * addScanBarcode, which pause the camera, raise a line already in the cart or look the goods up,
 * and insert a card for a new line. Cards hold weak pointers to the cart's lines, so the cart
 * decides what exists and redrawNow brings cards and totals back in step with it. The work is
 * asynchronous: the page, and in places the bill, can go during a wait, so pointers are checked
 * again before page members are used. Nothing reaches the bill until save hands the cart over.
 */
#include "pages/bill/cart/bill_scanner_page.h"

#include "model/base_field.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/cart_model.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "platform/scanner.h"
#include "services/sound_util.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/barcode_goods_dialog.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_type_label.h"
#include "widgets/media/barcode_scanner_widget.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The same character wraps a value in the text and is given to MarkerText, so the marked stretch
// takes the marker's style. Both sides must use this constant.
const QString kMark = QStringLiteral("┋");
constexpr int kScanGlyph = 0xE645;

// Colours and sizes of the scanner page, from the theme in force.
struct ScanLook
{
    QColor text;
    QColor grey;
    QColor card;
    QColor primary;
    // From here on the values are fixed; current() fills only the four colours above from the
    // theme.
    QColor cameraArea = QColor::fromRgba(0xFFDADADA);
    QColor blue = QColor::fromRgba(0xFF2196F3);
    QColor orange = QColor::fromRgba(0xFFFF9800);
    QColor white = QColor::fromRgba(0xFFFFFFFF);
    qreal nameSize = 14.2;
    qreal smallSize = 12;
    int pictureSize = 55;
    int cameraHeight = 260;
    int cameraRadius = 10;
    int footerHeight = 70;
    int editorTextWidth = 50;
    int iconSize = 22;

    // Reads the theme at each call, so whatever is rebuilt after a theme change takes the new
    // colours.
    static ScanLook current()
    {
        const ThemeData &t = currentTheme();
        ScanLook l;
        l.text = t.page.text;
        l.grey = t.page.secondaryText;
        l.card = t.page.card;
        l.primary = t.primary;
        return l;
    }
};

// The frame of one card: a tap (press and release on it) opens the line's entry sheet.
class TapCard : public QWidget
{
public:
    explicit TapCard(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // A press with another button clears the flag, so its release is no tap. Accepting the
        // event keeps it from going on to the parent widgets.
        m_pressed = e->button() == Qt::LeftButton;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A release after dragging off the card does nothing. The flag is cleared before the
        // callback runs, so each press gives at most one tap.
        const bool tapped = m_pressed && rect().contains(e->position().toPoint());
        m_pressed = false;
        e->accept();
        if (tapped && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace

BillScannerPage::BillScannerPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("billScannerPage"));
    // The camera's callbacks hold a guarded pointer instead of this, so a code or frame that
    // arrives once the page is gone is dropped.
    const QPointer<BillScannerPage> self(this);
    ScannerCamera::Callbacks callbacks;
    callbacks.onCode = [self](const QString &code) {
        if (self)
            self->onScanResult(code);
    };
    callbacks.onFrame = [self](const QImage &frame) {
        if (self && self->m_view)
            self->m_view->showFrame(frame);
    };
    m_camera = ScannerCamera::open(std::move(callbacks));
    // Changes to the bill made elsewhere also redraw the cards, since stock, warehouse and price
    // shown there can depend on it.
    if (m_args.bm)
        connect(m_args.bm->notifier(), &BillNotifier::changed, this, &BillScannerPage::scheduleRedraw);
}

// The view holds a raw pointer to the camera, which is a member here. Left to the base class, the
// view would be destroyed after the members and so after its camera, hence the explicit delete
// first.
BillScannerPage::~BillScannerPage()
{
    // The view stops the camera as it goes; the page stops it again for the case it never
    // had a view.
    delete m_view;
    m_camera->stop();
}

// Other methods read m_cart directly and must allow for null until this has run once; the first
// scanned code that is not blank makes the cart.
CartModel &BillScannerPage::cartModel()
{
    if (!m_cart)
        m_cart = std::make_shared<CartModel>(m_args.bm, m_args.expand);
    return *m_cart;
}

bool BillScannerPage::pricesMasked() const
{
    return UserRights::masksCostOf(m_args.bm->typeId);
}

// Being visible is not enough: with another route on top, a scan must not open a dialog or an
// entry sheet over it.
bool BillScannerPage::shown() const
{
    return isVisible() && Routes::inst().navigatorKey()->top() == this;
}

// --- frame ---------------------------------------------------------------------------------------

QWidget *BillScannerPage::title()
{
    const TextStyle style = currentTheme().components.appBarTitle;
    auto *label = plainLabel(tt(QStringLiteral("扫码录入")), style.size, style.color, QFont::Bold);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QStringLiteral("pageTitle"));
    return label;
}

QList<QWidget *> BillScannerPage::buildHeaderActions()
{
    const ScanLook look = ScanLook::current();
    ExIconButton::Params p;
    p.icon = kScanGlyph;
    p.iconSize = look.iconSize;
    p.color = look.text;
    // Starts the camera again by hand; the first start comes from the view's onViewCreated.
    p.onPressed = [this] { m_camera->start(); };
    m_cameraButton = new ExIconButton(p);
    m_cameraButton->setObjectName(QStringLiteral("cameraButton"));
    return {m_cameraButton};
}

// Runs for the first build and for each rebuild. Order matters: the camera view and the cards are
// moved into the new body first, and only then is the old body deleted, as it would otherwise take
// them along as its children.
void BillScannerPage::buildFrame(bool again)
{
    const ScanLook look = ScanLook::current();
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    // The camera view and the cards move into the new body; the old one goes with the rest.
    const QPointer<QWidget> oldBody = m_body;
    m_body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    root->addWidget(m_body, 1);

    // The camera view and the cards live across rebuilds of the frame.
    if (!m_view) {
        BarcodeScannerWidget::Params v;
        v.camera = m_camera.get();
        v.radius = look.cameraRadius;
        v.background = look.cameraArea;
        v.onViewCreated = [this] { m_camera->start(); };
        m_view = new BarcodeScannerWidget(v);
        m_view->setFixedHeight(look.cameraHeight);
    }
    auto *cameraBox = new QWidget;
    auto *cameraColumn = new QVBoxLayout(cameraBox);
    cameraColumn->setContentsMargins(10, 0, 10, 10);
    // Adding the view to this layout reparents it out of the old body, so the running camera keeps
    // its view.
    cameraColumn->addWidget(m_view);
    bodyColumn->addWidget(cameraBox);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("scanCardList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(10, 0, 10, 10);
    column->setSpacing(8);
    // m_cards is kept newest first, so adding in list order gives the order on screen. A card that
    // is fading out has already left the list; it stays in the old body and goes with it.
    for (const Card &c : std::as_const(m_cards))
        if (c.widget)
            column->addWidget(c.widget);
    // The stretch stays last, since new cards are inserted at index 0, and it keeps a short list
    // at the top.
    column->addStretch(1);
    m_cardColumn = column;
    auto *scroll = new MousePanScrollView(list);
    bodyColumn->addWidget(scroll, 1);

    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("scanFooter"));
    footer->setFixedHeight(look.footerHeight);
    footer->setAutoFillBackground(true);
    QPalette pal = footer->palette();
    pal.setColor(QPalette::Window, look.card);
    footer->setPalette(pal);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(10, 4, 10, 4);
    SuperRichText::Options o;
    o.style = RichTextStyle{13, 400, look.text};
    m_totals = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, look.primary})}, QString(), o);
    m_totals->setObjectName(QStringLiteral("scanTotals"));
    row->addWidget(m_totals, 1);
    ExButton::Params s;
    s.text = tt(QStringLiteral("保存"));
    s.style = TextStyle{15, QFont::Bold, look.white};
    s.color = look.primary;
    s.padding = QMargins(24, 8, 24, 8);
    s.onPressed = [this] { save(); };
    m_saveButton = new ExButton(s);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    row->addWidget(m_saveButton);
    bodyColumn->addWidget(footer);
    if (again)
        delete oldBody;
    // The new footer has no figures yet, so cards and totals are filled at once instead of on the
    // next turn of the event loop.
    redrawNow();
}

QList<QWidget *> BillScannerPage::cards() const
{
    QList<QWidget *> out;
    for (const Card &c : m_cards)
        if (c.widget)
            out << c.widget;
    return out;
}

// --- codes -----------------------------------------------------------------------------------------

QCoro::Task<void> BillScannerPage::onScanResult(QString code)
{
    // The page can be destroyed during the wait; the guard is taken before it and tested before
    // this is touched again.
    const QPointer<QObject> alive(this);
    co_await addScanBarcode(code);
    if (alive)
        scheduleRedraw();
}

QCoro::Task<void> BillScannerPage::addScanBarcode(QString code)
{
    // A blank code returns before the camera is paused, so reading goes on without a rest. Other
    // codes are used as read, without trimming.
    if (code.trimmed().isEmpty())
        co_return;
    const QPointer<BillScannerPage> self(this);
    BM *bm = m_args.bm;
    // Taken before the first wait, so that it can tell afterwards whether the bill still exists.
    const Alive bill = bm->alive();
    // The camera holds while the code is handled and reads again after a rest.
    m_camera->pause();
    // Its destructor runs on every way out of the coroutine, early returns included, so the camera
    // can't stay paused. The rest counts from the end of the handling: a lookup of 400 ms plus
    // kRestMs of 1000 gives about 1400 ms between a code and the next reading.
    struct Rest
    {
        QPointer<BillScannerPage> page;
        ~Rest()
        {
            // The page is also the timer's context object, so a timer still pending when the page
            // goes is dropped with it.
            if (page)
                QTimer::singleShot(kRestMs, page, [p = page] {
                    if (p)
                        p->m_camera->resume();
                });
        }
    } rest{self};

    cartModel();
    // The cart lives on with the requests it started, even when the page goes meanwhile.
    const std::shared_ptr<CartModel> cart = m_cart;
    // The first line whose barcode or code matches gains 1 without a lookup. The shared pointer is
    // copied because the list may change during the wait, and the coroutine returns right after
    // it, so the loop never goes on over a changed list.
    for (const auto &line : std::as_const(cart->goodsList)) {
        if (line->barcode == code || line->code == code) {
            const std::shared_ptr<CartGoods> known = line;
            co_await cart->addSingleCartGoods(1, known);
            AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
            cart->refreshTotal();
            co_return;
        }
    }

    BM::SelectGoodsArgs query;
    query.barcode = code;
    query.expand = m_args.expand;
    const QList<BillGoodsData> found = co_await bm->loadSelectGoodsList(1, 1, query);
    if (!self || !bill)
        co_return;
    std::optional<BillGoodsData> goods;
    if (!found.isEmpty()) {
        goods = found.first();
        AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
    } else {
        // With no goods found the dialog is offered only while the page is on top; otherwise the
        // error sound is all that happens and the code is dropped.
        AudioUtil::playAssetSound(QStringLiteral("error.wav"));
        if (shown()) {
            goods = co_await appendDesktopBarcodeGoodsDialog(code, bm->typeId, bm->tpLevelId());
            if (!self || !bill)
                co_return;
        }
    }
    if (!goods)
        co_return;

    const qint64 goodsId = goods->id.optional().value_or(0);
    const auto inCart = [&cart, goodsId] {
        return std::any_of(cart->goodsList.cbegin(), cart->goodsList.cend(),
                           [goodsId](const std::shared_ptr<CartGoods> &l) { return l->id == goodsId; });
    };
    // Only a goods that gives the cart a new line gets a card: one already there under another
    // barcode just gains the quantity.
    const bool hadLine = inCart();
    // Goods that need a SKU choice get a cart line first and their quantity through the entry
    // sheet; others gain 1 directly. Whether the cart had a line was noted before, because both
    // ways can add one.
    if (goods->needSelectSku(bm->typeId, m_args.expand, Firm::cfg().batchGoodsFlow.optional().value_or(0))) {
        const std::shared_ptr<CartGoods> line = co_await cart->findAddCartGoods(goodsId);
        if (!self || !line)
            co_return;
        // The card goes in before the sheet opens, so the line is listed while the user is still
        // choosing.
        if (!hadLine)
            insertCard(line);
        if (shown()) {
            co_await line->selectSku(m_args.expand);
            if (!self)
                co_return;
        }
        cart->refreshTotal();
    } else {
        // No line is taken from this call, so the one that now carries the goods id is looked up
        // in the cart for its card.
        co_await cart->addSingleSkuQty(1, *goods);
        if (!self)
            co_return;
        if (!hadLine) {
            for (const auto &line : std::as_const(cart->goodsList))
                if (line->id == goodsId) {
                    insertCard(line);
                    break;
                }
        }
    }
}

// --- the cart --------------------------------------------------------------------------------------

QCoro::Task<void> BillScannerPage::openSheet(std::shared_ptr<CartGoods> line)
{
    const QPointer<QObject> alive(this);
    const std::shared_ptr<CartModel> cart = m_cart;
    // The line is asked for again by its id, and the sheet opens on what the cart returns, not on
    // the line the card held.
    const std::shared_ptr<CartGoods> found = co_await cart->findAddCartGoods(line->id.value_or(0));
    if (!alive || !found)
        co_return;
    co_await found->selectSku(m_args.expand);
    if (!alive)
        co_return;
    // The sheet may have changed quantities, so the total is refreshed before the redraw reads it.
    cart->refreshTotal();
    scheduleRedraw();
}

QCoro::Task<void> BillScannerPage::addQty(std::shared_ptr<CartGoods> line, double amount)
{
    const QPointer<QObject> alive(this);
    const std::shared_ptr<CartModel> cart = m_cart;
    co_await cart->addSingleCartGoods(amount, line);
    if (!alive)
        co_return;
    // Only a decrease can drop a line. From quantity 1, a minus passes -1, the cart then reports
    // 0, and line and card go; from 2 it reports 1 and the line stays.
    if (amount < 0 && cart->getCartQty(line->id.value_or(0)) == 0) {
        // This lives to the end of the block, so it spans the removal of the line, the new total
        // and the removal of the card.
        const BillEdit edit(m_args.bm);
        cart->goodsList.removeAll(line);
        cart->refreshTotal();
        removeCard(line.get());
    }
    scheduleRedraw();
}

// Sets the typed number as the quantity, where addQty changes it by a step. The cart takes goods
// data here, so a record is filled with just the line's id, name and default spec.
void BillScannerPage::setQty(const std::shared_ptr<CartGoods> &line, const QString &text)
{
    BillGoodsData goods;
    goods.id = line->id.value_or(0);
    goods.name = line->name;
    goods.defaultSpecId = line->defaultSpecId;
    goods.defaultSpecName = line->defaultSpecName;
    cartModel().updateSingleSkuQty(strToDouble(text), goods);
    scheduleRedraw();
}

void BillScannerPage::save()
{
    // An empty or unmade cart is not handed over, yet the page still closes with true.
    if (m_cart && !m_cart->goodsList.isEmpty())
        m_cart->saveToBill();
    // Going back closes the top route, so it is done only when that is this page.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(true);
}

// --- cards -----------------------------------------------------------------------------------------

QWidget *BillScannerPage::buildCard(const std::shared_ptr<CartGoods> &line)
{
    const ScanLook look = ScanLook::current();
    BM *bm = m_args.bm;
    // The editor's callbacks hold the line weakly, so a card on its way out doesn't keep a removed
    // line alive; a tap that finds the line gone does nothing.
    const std::weak_ptr<CartGoods> weak = line;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scanCardContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);

    auto *first = new QHBoxLayout;
    first->setSpacing(4);
    auto *kind = new GoodsTypeLabel({line->type});
    // A kind without a tag takes no room.
    if (kind->card())
        first->addWidget(kind, 0, Qt::AlignTop);
    else
        delete kind;
    // Name and code are joined without a space: code A1 and name Cup read A1Cup or CupA1,
    // depending on the setting.
    const QString name = BaseField::codeBeforeName() ? line->code + line->name : line->name + line->code;
    SuperRichText::Options nameOptions;
    nameOptions.style = RichTextStyle{look.nameSize, 700, look.text};
    nameOptions.maxLines = 2;
    nameOptions.overflow = TextOverflow::Ellipsis;
    auto *nameText = new SuperRichText({}, name, nameOptions);
    nameText->setObjectName(QStringLiteral("goodsName"));
    // The text lets the mouse through, so a tap on it reaches the card and opens the sheet.
    nameText->setAttribute(Qt::WA_TransparentForMouseEvents);
    first->addWidget(nameText, 1);
    column->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    if (!line->photo.isEmpty()) {
        GoodsImageWidget::Params p;
        p.url = line->photo;
        p.size = look.pictureSize;
        second->addWidget(new GoodsImageWidget(p), 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *price = plainLabel(line->price(), 13, look.blue);
    price->setObjectName(QStringLiteral("goodsPrice"));
    texts->addWidget(price);
    const WhseData &whse = m_args.expand ? bm->warehouseEx() : bm->warehouse();
    SuperRichText::Options stockOptions;
    stockOptions.style = RichTextStyle{look.smallSize, 400, look.grey};
    // The warehouse name stands in grey on the first line; the stock and its unit, between the
    // marks, stand in orange on the second.
    auto *stock = new SuperRichText(
        {MarkerText(kMark, RichTextStyle{std::nullopt, std::nullopt, look.orange})},
        whse.name + QStringLiteral("\n") + kMark + roundToQty(line->stockQty) + line->unitName + kMark, stockOptions);
    stock->setObjectName(QStringLiteral("goodsStock"));
    stock->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(stock);
    second->addLayout(texts, 1);

    QtyEditor::Params q;
    q.qty = m_cart ? m_cart->getCartQty(line->id.value_or(0)) : 0;
    q.isSpec = line->needSelectSku(bm->typeId, m_args.expand);
    q.signedNumber = bm->typeId == 19;
    q.textWidth = look.editorTextWidth;
    // The first match wins: a line with both batch and serial number state asks for the batch. On
    // bill type 12 serial numbers don't count here, so a line with that state alone shows the
    // plain input text.
    if (line->batchState || line->expState)
        q.text = tt(QStringLiteral("选批次"));
    else if (line->snState && bm->typeId != 12)
        q.text = tt(QStringLiteral("序列号"));
    else
        q.text = tt(QStringLiteral("输入"));
    q.onAdd = [this, weak] {
        if (const auto l = weak.lock())
            addQty(l, 1);
    };
    q.onMinus = [this, weak] {
        if (const auto l = weak.lock())
            addQty(l, -1);
    };
    q.onInput = [this, weak](const QString &text) {
        if (const auto l = weak.lock())
            setQty(l, text);
    };
    q.onSelectSpec = [this, weak] {
        if (const auto l = weak.lock())
            openSheet(l);
    };
    auto *editor = new QtyEditor(q);
    editor->setObjectName(QStringLiteral("qtyEditor"));
    second->addWidget(editor, 0, Qt::AlignBottom);
    column->addLayout(second);
    return content;
}

void BillScannerPage::insertCard(const std::shared_ptr<CartGoods> &line)
{
    const ScanLook look = ScanLook::current();
    const std::weak_ptr<CartGoods> weak = line;
    auto *card = new TapCard([this, weak] {
        if (const auto l = weak.lock())
            openSheet(l);
    });
    card->setObjectName(QStringLiteral("scanCard"));
    card->setAutoFillBackground(true);
    QPalette pal = card->palette();
    pal.setColor(QPalette::Window, look.card);
    card->setPalette(pal);
    auto *holder = new QVBoxLayout(card);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(buildCard(line));
    // Prepending here and inserting at index 0 below keep the list and the screen in the same
    // order, which buildFrame relies on when it adds the cards again.
    m_cards.prepend(Card{line, card});
    // Before the first frame there is no column; the card waits in the list and buildFrame places
    // it.
    if (!m_cardColumn)
        return;
    m_cardColumn->insertWidget(0, card);
    // The card comes in from above, growing from half its height.
    const int full = card->sizeHint().height();
    // The card owns the animation, so both go together. A card 80 high starts at 40 and reaches 80
    // after kCardAnimationMs.
    auto *grow = new QPropertyAnimation(card, "maximumHeight", card);
    grow->setDuration(kCardAnimationMs);
    grow->setStartValue(full / 2);
    grow->setEndValue(full);
    // The height limit is lifted at the end; otherwise content rebuilt later with more lines would
    // be cut off at the first height.
    connect(grow, &QPropertyAnimation::finished, card, [card] { card->setMaximumHeight(QWIDGETSIZE_MAX); });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void BillScannerPage::removeCard(const CartGoods *line)
{
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        // Compares addresses only. The caller must still hold the line, as an expired weak pointer
        // locks to null and matches no line.
        if (m_cards.at(i).line.lock().get() == line) {
            dropCard(i);
            return;
        }
    }
}

void BillScannerPage::dropCard(qsizetype index)
{
    // The card leaves the list before the animation starts, so cards() and redraws pass it over
    // while it fades and it can't be dropped twice.
    const QPointer<QWidget> card = m_cards.takeAt(index).widget;
    if (!card)
        return;
    // The card fades and shrinks away, then goes.
    auto *effect = new QGraphicsOpacityEffect(card);
    card->setGraphicsEffect(effect);
    auto *group = new QParallelAnimationGroup(card);
    auto *fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(kCardAnimationMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    auto *shrink = new QPropertyAnimation(card, "maximumHeight", group);
    shrink->setDuration(kCardAnimationMs);
    // Starts from the height the card has now, so one dropped while still growing shrinks from
    // where it is.
    shrink->setStartValue(card->height());
    shrink->setEndValue(0);
    group->addAnimation(fade);
    group->addAnimation(shrink);
    // The group that sends this signal is a child of the card, so the card is deleted later, not
    // within the signal.
    connect(group, &QParallelAnimationGroup::finished, card, [card] {
        if (card)
            card->deleteLater();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- redraws ---------------------------------------------------------------------------------------

void BillScannerPage::scheduleRedraw()
{
    m_redraw.schedule();
}

// First drops cards without a cart line, then rebuilds the content of the rest, then writes the
// totals. Without a cart every card is dropped.
void BillScannerPage::redrawNow()
{
    // A card whose line left the cart by other means goes as well.
    for (qsizetype i = m_cards.size() - 1; i >= 0; --i) {
        // The loop runs backwards because dropCard takes entries out: dropping index 1 of 3 shifts
        // only index 2, which was checked already.
        const auto line = m_cards.at(i).line.lock();
        if (!line || !m_cart || !m_cart->goodsList.contains(line))
            dropCard(i);
    }
    for (const Card &c : std::as_const(m_cards)) {
        const auto line = c.line.lock();
        if (!line || !c.widget)
            continue;
        // The content is built anew; the old one goes once the event that asked is over.
        auto *holder = static_cast<QVBoxLayout *>(c.widget->layout());
        // Only the content is replaced; the card itself stays, with its place in the column and
        // any animation still running on it.
        while (QLayoutItem *item = holder->takeAt(0)) {
            if (QWidget *w = item->widget()) {
                // Hidden at once, so old and new content are never seen together before the
                // deferred delete.
                w->hide();
                w->deleteLater();
            }
            // Deletes the layout's item only; the widget it stood for is freed by deleteLater.
            delete item;
        }
        holder->addWidget(buildCard(line));
    }
    if (!m_totals)
        return;
    // The quantity is the cart's own total, while the amount is summed over the lines: cart totals
    // of 12.5 and 7.5 give 20.
    double amount = 0;
    double qty = 0;
    if (m_cart) {
        qty = m_cart->qty;
        for (const auto &line : std::as_const(m_cart->goodsList))
            amount += line->cartTotal;
    }
    // The marks around both figures give them the bold primary style set in buildFrame. Only the
    // amount is masked by the user's rights; the quantity is always shown.
    m_totals->setText(QStringLiteral("　") + tt(QStringLiteral("数量")) + tt(QStringLiteral("：")) + kMark +
                      roundToQty(qty) + kMark + QStringLiteral("\n") + QStringLiteral("　") +
                      tt(QStringLiteral("金额")) + tt(QStringLiteral("：")) + kMark +
                      roundToTotal(amount, {.mask = pricesMasked()}) + kMark);
}
