/*
 * Draws one goods line of a bill as a card and turns mouse presses on it into edits of that line.
 * build() lays a content pane over a delete action; the parts inside carry tap and hold handlers,
 * and onPointer() decides whether a press is a tap, a hold, a sideways slide or a scroll of the
 * list. Handlers run from the event loop and hold a shared Line instead of the card, because a
 * redraw of the body may destroy the card while a dialog is open. Edits are made under a BillEdit,
 * and the body is notified after them so that it redraws.
 */
#include "pages/bill/cart/bill_goods_card.h"
#include "util/json.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "pages/bill/cart/bill_goods_card_parts.h"
#include "pages/bill/cart/bill_goods_detail_grid.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/focus_keeper.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/goods/goods_type_label.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/value_sheet.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/mouse/pointer_watch.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kForwardGlyph = 59148;
constexpr int kZeroPriceGlyph = 0xE88F;
constexpr int kDeleteGlyph = 0xE70A;
// A move this far is a drag or a scroll, not a tap.
constexpr int kDragStart = 8;
const QString kMark = QStringLiteral("┋");

// Colours and sizes of the card, from the theme in force; the colours that carry meaning are
// the same in both modes.
struct CardLook
{
    // These five hold no valid colour until current() fills them from the theme, so a look is
    // taken from current() and not constructed directly.
    QColor card, text, grey, primary, divider;
    QColor gift = QColor::fromRgba(0xFF59B21E);
    QColor exchange = QColor::fromRgba(0xFFF13D92);
    QColor blue = QColor::fromRgba(0xFF2C9CFE);
    QColor amber = QColor::fromRgba(0xFFEEA300);
    QColor orange = QColor::fromRgba(0xFFFB7135);
    QColor lossGreen = QColor::fromRgba(0xFF59B21E);
    QColor red = QColor::fromRgba(0xFFFF3660);
    QColor deleteFill = QColor::fromRgba(0xFFFF3660);
    int margin = 10;
    int photo = 45;
    double titleSize = 14.2;
    double textSize = 13;
    double smallSize = 12;

    // Reads the theme at each call and caches nothing: a part built after a theme change takes the
    // new colours, while parts already built keep theirs until they are built again.
    static CardLook current()
    {
        const ThemeData &t = currentTheme();
        CardLook l;
        l.card = t.general.card;
        l.text = t.components.textColor;
        l.grey = t.page.secondaryText;
        l.primary = t.primary;
        l.divider = t.components.dividerLine;
        return l;
    }
};

bool canViewCost()
{
    return UserRights::viewCostPrice();
}

// A firm setting without a value counts as no permission, so the price stays locked until the
// setting says true.
bool canModifySalePrice()
{
    return Firm::data.modifySalePrice.optional().value_or(false);
}

// The plain text format keeps Qt from reading a goods name or a comment that contains tags as rich
// text.
QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Soft wrapping is off, so a figure keeps to one line instead of making its column taller.
SuperRichText *marked(const QString &text, const RichTextStyle &base, const RichTextStyle &mark, const char *name)
{
    SuperRichText::Options o;
    o.style = base;
    o.softWrap = false;
    auto *rich = new SuperRichText({MarkerText(kMark, mark)}, text, o);
    rich->setObjectName(QString::fromLatin1(name));
    return rich;
}

// Installs the layout on the box, which must not have one yet: Qt does not replace a widget's
// existing layout.
QVBoxLayout *column(QWidget *box, int spacing = 2)
{
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

void openNamed(const QString &route, const QVariantMap &arguments)
{
    (void)Routes::inst().toNamed(route, arguments); // not awaited
}

void openStockDetail(qint64 goodsId)
{
    // Warehouse 0: every warehouse.
    openNamed(QStringLiteral("StockQueryInfoPage"),
              {{QStringLiteral("goodsId"), goodsId}, {QStringLiteral("whseId"), 0}});
}

void openBillPage(qint64 typeId, qint64 billId)
{
    (void)showLoadingBill();
    openNamed(QStringLiteral("BillInfoPage"), {{QStringLiteral("typeId"), typeId},
                                               {QStringLiteral("billId"), billId},
                                               {QStringLiteral("nextBillList"), QVariantList()}});
}

} // namespace

// What a tap's work needs once the card that started it may be gone: the body rebuilds the cards
// at every notification, so the work holds the line and checks the bill and the body itself.
struct BillGoodsCard::Line
{
    // Shared, so the goods object stays valid across a dialog even if the bill drops the line
    // meanwhile.
    std::shared_ptr<CartGoods> goods;
    // A bare pointer, good only while the bill lives: after a co_await, live() is asked before bm
    // is touched again.
    BM *bm = nullptr;
    Alive bill;
    // Turns null by itself when the body is destroyed. live() speaks for the bill alone, so the
    // body needs its own test before it is notified.
    QPointer<BillBodyProvider> body;

    bool live() const { return bool(bill); }
    // Every change ends with the bill's totals and the body's redraw.
    void changed() const
    {
        if (!bill)
            return;
        // The totals come first: the listeners redraw from the bill and would show the old sums if
        // they were notified before.
        bm->refreshTotal();
        if (body)
            body->notifyListeners();
    }
    // A line without a goods id answers 0.
    qint64 goodsId() const { return goods->id.value_or(0); }
};

// Tap handlers capture this in place of the card. It is put together while the card exists and
// shares nothing with it that dies with it.
std::shared_ptr<BillGoodsCard::Line> BillGoodsCard::line() const
{
    auto l = std::make_shared<Line>();
    l->goods = m_goods;
    l->bm = &m_bm;
    l->bill = m_bm.alive();
    l->body = &m_body;
    return l;
}

namespace {

// The line comes by value, as in the other coroutines here: a coroutine keeps such a parameter in
// its own frame, while a reference could dangle after the first co_await. The totals are already
// done when the sheet returns, so the body is notified directly and not through changed().
QCoro::Task<void> openEntrySheet(std::shared_ptr<BillGoodsCard::Line> line)
{
    takeFocusAway();
    co_await line->goods->selectSku(line->goods->expand);
    // selectSku has removed an emptied line and recomputed the totals.
    if (line->live() && line->body)
        line->body->notifyListeners();
}

// A single typed number cannot be divided among several specs, so a multi-spec line is sent to the
// entry sheet instead.
QCoro::Task<void> inputQty(std::shared_ptr<BillGoodsCard::Line> line)
{
    CartGoods &goods = *line->goods;
    if (goods.isMultiSpec()) {
        co_await openEntrySheet(line);
        co_return;
    }
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, line->bm->typeId == 19);
    args.decimalPlaces = BillMath::qtyDecimals();
    args.maxLength = 9;
    // Starts from the quantity of cart state 0, the same state the loop below writes; SKU lines in
    // other states are left as they are.
    args.iniValue = roundToQty(goods.stateQty(0));
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("输入数量")), args);
    // No text means the input was given up. The bill is checked as well, since it may have been
    // closed while the dialog was open.
    if (!text || !line->live())
        co_return;
    {
        // The edit object lives to the end of this block, so the new quantity, the totals and the
        // body's redraw all fall within its lifetime.
        BillEdit edit(line->bm);
        for (const auto &sku : goods.itemList)
            if (sku->cartState == 0) {
                // A quantity of 0 keeps the SKU line: the card is no place to delete it.
                sku->setQty(strToDouble(*text));
                // One SKU line takes the number. Without the break, a 5 typed on goods with two
                // lines of state 0 would be written to both and make 10.
                break;
            }
        line->changed();
    }
}

// The flag was captured when the card was built and says whether the line belongs to the finished
// goods of the bill.
QCoro::Task<void> inputPrice(std::shared_ptr<BillGoodsCard::Line> line, bool finished)
{
    CartGoods &goods = *line->goods;
    const qint64 type = line->bm->typeId;
    // Types 8 and 9 take no price here, and type 11 takes one only on its finished-goods lines.
    // The tap then ends without a message.
    if (type == 8 || type == 9 || (type == 11 && !finished))
        co_return;
    // For type 4 the firm's setting decides, and here the user is told why nothing opens.
    if (type == 4 && !canModifySalePrice()) {
        Toast::show(tt(QStringLiteral("你没有权限修改单价！")));
        co_return;
    }
    if (goods.itemList.isEmpty())
        co_return;
    // The typed price goes to the whole line, so each SKU must have the rate 1. With rates 1 and
    // 12, a price of 5 could mean one piece or a unit of 12; a single SKU at another rate is
    // enough to send the user to the grid.
    for (const auto &sku : goods.itemList)
        if (sku->unitRate != 1) {
            TipsDialogArgs tips;
            tips.content = tt(QStringLiteral("商品存在不同换算比的规格，请在下面网格中输入对应规格的单价。"));
            (void)co_await showTipsDialog(tips);
            co_return;
        }
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true);
    args.decimalPlaces = BillMath::priceDecimals();
    args.maxLength = 9;
    args.iniValue = goods.cartPrice();
    const std::optional<QString> text =
        co_await showInputDialog(ttArgs(QStringLiteral("输入 %s 单价"), {goods.name}), args);
    if (!text || !line->live())
        co_return;
    // Begun after the dialog, so no edit is open while the user is still typing, and held until
    // the coroutine ends, with the totals and the redraw inside it.
    BillEdit edit(line->bm);
    goods.updateGoodsPrice(*text);
    line->changed();
}

// Applies the same type and permission checks as inputPrice(), then sets the line's amount instead
// of its price.
QCoro::Task<void> inputTotal(std::shared_ptr<BillGoodsCard::Line> line, bool finished)
{
    CartGoods &goods = *line->goods;
    const qint64 type = line->bm->typeId;
    if (type == 8 || type == 9 || (type == 11 && !finished))
        co_return;
    if (type == 4 && !canModifySalePrice()) {
        Toast::show(tt(QStringLiteral("你没有权限修改金额！")));
        co_return;
    }
    // An amount typed here would have to be spread over several specs, so the tap does nothing.
    // buildRightPart() paints such an amount in the plain text colour to match.
    if (goods.isMultiSpec())
        co_return;
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true);
    args.decimalPlaces = BillMath::totalDecimals();
    args.maxLength = 12;
    args.iniValue = numToStr(goods.cartTotal);
    const std::optional<QString> text =
        co_await showInputDialog(ttArgs(QStringLiteral("输入 %s 金额"), {goods.name}), args);
    if (!text || !line->live())
        co_return;
    BillEdit edit(line->bm);
    goods.updateTotal(strToDouble(*text), true);
    line->changed();
}

// Finds the line by its autoId and not by its place, so lines added or removed since the card was
// drawn do not shift the target. It waits for nothing, which is why a reference to the line is
// enough here.
void deleteLine(const BillGoodsCard::Line &line)
{
    if (!line.live())
        return;
    {
        // The inner block ends the edit before the body is notified, so the cards are rebuilt only
        // after the edit object is gone.
        BillEdit edit(line.bm);
        // Removing recomputes the totals.
        line.bm->deleteCartGoodsFromAutoId(line.goods->autoId);
    }
    if (line.body)
        line.body->notifyListeners();
}

// Goes from a bill to the order behind this goods line: type 1 leads to an order of type 3, other
// types to one of type 6. openExecBill() goes the other way, from 3 to 1 and from the rest to 4.
QCoro::Task<void> openSourceOrder(std::shared_ptr<BillGoodsCard::Line> line)
{
    const qint64 billType = line->bm->typeId;
    const std::optional<qint64> orderId = co_await BM::getBillOrder(line->bm->id, line->goodsId());
    if (!orderId || !line->live())
        co_return;
    openBillPage(billType == 1 ? 3 : 6, *orderId);
}

QCoro::Task<void> openExecBill(std::shared_ptr<BillGoodsCard::Line> line)
{
    const qint64 billType = line->bm->typeId;
    // The bill takes part in the search itself, so it must be alive when this starts; whether it
    // still is gets checked once the answer is in.
    const std::optional<qint64> billId = co_await line->bm->selectOrderExecBill(line->goods->id);
    if (!billId || !line->live())
        co_return;
    openBillPage(billType == 3 ? 1 : 4, *billId);
}

// The choice travels back from the sheet as an int in a QVariant. Counting from 1 keeps 0, which
// toInt() gives for a value it cannot convert, out of the cases, so such an answer falls to the
// default.
enum MenuChoice
{
    kMenuGoods = 1,
    kMenuStock,
    kMenuPrice,
    kMenuDelete,
    kMenuClear,
};

// Builds the sheet, waits for the number that a button hands to popDialog() and acts on it
// afterwards. Since the work follows the closing of the sheet, the pages it opens do not come up
// from inside a button of the menu.
QCoro::Task<void> lineMenu(std::shared_ptr<BillGoodsCard::Line> line)
{
    const CardLook look = CardLook::current();
    const CartGoods &goods = *line->goods;
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("billGoodsMenu"));
    QVBoxLayout *rows = column(sheet, 0);
    QLabel *heading =
        named(plainLabel(chosenHeading(goods.code + QStringLiteral(" ") + goods.name), look.textSize, look.grey),
              "billGoodsMenuTitle");
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    heading->setContentsMargins(10, 12, 10, 8);
    rows->addWidget(heading);
    // A press may be handled when the sheet is already gone; the handlers then do nothing.
    const QPointer<QWidget> inSheet(sheet);
    // Captures by reference and is used only before the co_await below. The press handler it
    // stores copies what it needs, because it runs later.
    const auto entry = [&](const QString &text, const char *name, std::function<void(QWidget *)> onPressed) {
        rows->addWidget(makeLine(look.divider));
        ExButton::Params p;
        p.text = text;
        p.style = TextStyle{15, QFont::Normal, look.text};
        p.borderColor = Qt::transparent;
        p.height = 46;
        p.onPressed = [inSheet, onPressed] {
            if (inSheet)
                onPressed(inSheet);
        };
        auto *button = new ExButton(p);
        button->setObjectName(QString::fromLatin1(name));
        rows->addWidget(button);
    };
    // Makes a handler that closes the sheet with the given choice as its answer, which the switch
    // below receives.
    const auto choose = [](MenuChoice choice) { return [choice](QWidget *at) { popDialog(at, int(choice)); }; };
    entry(tt(QStringLiteral("货品详情")), "billGoodsMenuGoods", choose(kMenuGoods));
    entry(tt(QStringLiteral("库存详情")), "billGoodsMenuStock", choose(kMenuStock));
    entry(tt(QStringLiteral("价格跟踪")), "billGoodsMenuPrice", choose(kMenuPrice));
    entry(tt(QStringLiteral("删除")), "billGoodsMenuDelete", choose(kMenuDelete));
    // The inner coroutine captures nothing and gets the widget as a parameter. The lambda is a
    // temporary, so its captures would be gone after the first suspension, while a parameter lives
    // on in the coroutine's frame.
    entry(tt(QStringLiteral("清空所有商品")), "billGoodsMenuClear", [](QWidget *inside) {
        // Declined, the menu stays open.
        [](QPointer<QWidget> at) -> QCoro::Task<void> {
            // The sheet can be closed while this question is open, hence the second look at the
            // widget before it is used to pop the sheet.
            const bool sure = co_await showConfirmDialog(tt(QStringLiteral("确认删除单据所有商品吗?")));
            if (sure && at)
                popDialog(at, int(kMenuClear));
        }(inside); // not awaited
    });

    const QVariant answer = co_await showBottomScrollSheet(sheet);
    // A sheet dismissed without a choice gives an invalid answer, and then nothing is done.
    if (!answer.isValid() || !line->live())
        co_return;
    const qint64 goodsId = line->goodsId();
    switch (answer.toInt()) {
    case kMenuGoods:
        openNamed(QStringLiteral("GoodsInfoPage"), {{QStringLiteral("goodsId"), goodsId}});
        break;
    case kMenuStock:
        openStockDetail(goodsId);
        break;
    case kMenuPrice: {
        QVariantMap arguments{{QStringLiteral("goodsId"), goodsId}, {QStringLiteral("openBill"), true}};
        // A bill without a customer leaves the key out of the arguments instead of sending a 0.
        if (line->bm->customer.id)
            arguments.insert(QStringLiteral("tpId"), *line->bm->customer.id);
        openNamed(QStringLiteral("PriceTrackPage"), arguments);
        break;
    }
    case kMenuDelete:
        deleteLine(*line);
        break;
    case kMenuClear: {
        {
            // As in deleteLine(), the edit is over before the body redraws its cards.
            BillEdit edit(line->bm);
            line->bm->deleteAllGoods();
        }
        if (line->body)
            line->body->notifyListeners();
        break;
    }
    default:
        break;
    }
}

} // namespace

// The goods are shared, but the body and the bill are used in place, so both must outlive the
// card.
BillGoodsCard::BillGoodsCard(std::shared_ptr<CartGoods> goods, BillBodyProvider &body, int index, bool expand, BM &bm,
                             QWidget *parent)
    : QWidget(parent), m_goods(std::move(goods)), m_body(body), m_index(index), m_expand(expand), m_bm(bm)
{
    setObjectName(QStringLiteral("billGoodsCard"));
    // Read once: the handlers, the arrow and the slide all follow from it for the card's whole
    // life, so a bill whose status changes needs a new card. shownState() carries the status too.
    m_draft = m_bm.status == 0;
    m_slidable = m_draft;
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(currentTheme().page.longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // Tells the coming release that this press is used up; without it, letting go would run
        // the tap as well. The timer below is bound to the application and not to the card, since
        // a call bound to a destroyed object is dropped.
        m_longFired = true;
        // Like a tap's, the hold's work runs after this event and may outlive the card.
        if (m_holdPart)
            QTimer::singleShot(0, qApp, m_holdPart->holdHandler());
    });
    build();
    m_shown = shownState();
    // The stock line follows every redraw of the body (a stock answer redraws only the body).
    connect(&m_body, &BillBodyProvider::changed, this, &BillGoodsCard::refreshStockLine);
    // Mouse events on the card reach onPointer() through this watch; its answer says whether the
    // card keeps the event or lets it on to the list.
    m_watch = new PointerWatch(this, [this](QObject *target, QEvent *event) { return onPointer(target, event); });
    // Marks a draft's card as one that handles drags itself, so that a sideways slide is not taken
    // for scrolling.
    if (m_slidable)
        setProperty(MousePanScroll::kOwnsDrag, true);
}

BillGoodsCard::~BillGoodsCard() = default;

// Puts what the card was built from into one text, so two states can be compared as strings. The
// bars keep a digit of one field from running into the next. A change of stock needs no rebuild,
// as refreshStockLine() follows the body by itself.
QString BillGoodsCard::shownState() const
{
    // The line as the bill document writes it (SKU lines, quantities, prices, totals, comment),
    // and the bill's state that decides what the card offers.
    return QString::fromStdString(writeJsonText(cartGoodsToJson(*m_goods))) + QLatin1Char('|') +
           QString::number(m_bm.status) + QLatin1Char('|') + QString::number(m_bm.showCost()) + QLatin1Char('|') +
           m_goods->cartPrice() + QLatin1Char('|') + QString::number(m_goods->cartState);
}

// The delete action lies beneath and the content on top, raised at the end. Neither is in a layout
// of the card: place() sets their geometry, which is what lets the content slide to the left and
// uncover the action.
void BillGoodsCard::build()
{
    const CardLook look = CardLook::current();

    m_action = new CardTapPart(this);
    m_action->setObjectName(QStringLiteral("billGoodsCardDelete"));
    m_action->setAutoFillBackground(true);
    {
        QPalette pal = m_action->palette();
        pal.setColor(QPalette::Window, look.deleteFill);
        m_action->setPalette(pal);
        QVBoxLayout *box = column(m_action, 2);
        box->addStretch();
        auto *icon = new QLabel(IconFont::glyph(kDeleteGlyph));
        icon->setFont(IconFont::font(20));
        icon->setAlignment(Qt::AlignCenter);
        QPalette white = icon->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        icon->setPalette(white);
        box->addWidget(icon);
        QLabel *text =
            named(plainLabel(tt(QStringLiteral("删除")), look.textSize, Qt::white), "billGoodsCardDeleteText");
        text->setAlignment(Qt::AlignCenter);
        box->addWidget(text);
        box->addStretch();
    }
    m_action->setVisible(false);
    if (m_slidable) {
        // The handler owns its Line from now on, so the deletion can finish even though the redraw
        // it causes destroys this card.
        m_action->setOnTap([l = line()] { deleteLine(*l); });
    }

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("billGoodsCardContent"));
    // The content must paint its own background, or the delete action beneath would show through
    // while the card slides.
    m_content->setAutoFillBackground(true);
    {
        QPalette pal = m_content->palette();
        pal.setColor(QPalette::Window, look.card);
        m_content->setPalette(pal);
    }
    auto *outer = new QVBoxLayout(m_content);
    outer->setContentsMargins(look.margin, 0, look.margin, 0);
    outer->setSpacing(4);
    // The first card of a saved bill sits right under its section's title.
    if (m_draft || m_index != 0) {
        m_divider = makeLine(look.divider);
        m_divider->setObjectName(QStringLiteral("billGoodsCardDivider"));
        outer->addWidget(m_divider);
    }
    outer->addWidget(buildHead());
    outer->addWidget(buildFigures());
    if (BillGoodsCardText::showsDetailGrid(*m_goods))
        outer->addWidget(m_detailGrid = buildDetailGrid());
    if (!m_goods->comment.isEmpty()) {
        QLabel *comment = named(plainLabel(tt(QStringLiteral("备注")) + tt(QStringLiteral("：")) + m_goods->comment,
                                           look.smallSize, look.orange),
                                "billGoodsCardComment");
        comment->setWordWrap(true);
        outer->addWidget(comment);
    }
    outer->addSpacing(6);
    m_content->raise();
}

// On a draft a tap opens the entry sheet and a hold opens the line menu; a saved bill's head has
// neither. The type tag and the stock line lie inside the head and take the tap first, because
// tapPartAt() searches from the inside out.
QWidget *BillGoodsCard::buildHead()
{
    const CardLook look = CardLook::current();
    CartGoods &goods = *m_goods;
    m_head = new CardTapPart;
    m_head->setObjectName(QStringLiteral("billGoodsCardHead"));
    if (m_draft) {
        m_head->setOnTap([l = line()] {
            openEntrySheet(l); /* not awaited */
        });
        m_head->setOnHold([l = line()] {
            lineMenu(l); /* not awaited */
        });
    }
    auto *row = new QHBoxLayout(m_head);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(8);
    if (!goods.photo.isEmpty()) {
        GoodsImageWidget::Params p;
        p.url = goods.photo;
        p.size = look.photo;
        row->addWidget(new GoodsImageWidget(p), 0, Qt::AlignTop);
    } else {
        // Without a photo a spacer keeps the row from collapsing: 50 high on a draft, 30 on a
        // saved bill.
        row->addSpacerItem(new QSpacerItem(10, m_draft ? 50 : 30, QSizePolicy::Fixed, QSizePolicy::Fixed));
    }

    auto *texts = new QWidget;
    QVBoxLayout *lines = column(texts, 3);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    // Types 2 and 3 get a tag, but only type 3 gets a tap that leads to the source order. A press
    // on the tag of type 2 therefore falls through to the head.
    if (!goods.itemList.isEmpty() && (goods.type == 2 || goods.type == 3)) {
        auto *tag = new CardTapPart;
        tag->setObjectName(QStringLiteral("billGoodsCardTypeTag"));
        column(tag, 0)->addWidget(new GoodsTypeLabel({goods.type}));
        if (goods.type == 3) {
            m_orderTag = tag;
            tag->setOnTap([l = line()] {
                openSourceOrder(l); /* not awaited */
            });
        }
        titleRow->addWidget(tag, 0, Qt::AlignVCenter);
    }
    QLabel *title = named(plainLabel(BillGoodsCardText::title(goods), look.titleSize, look.text, QFont::Bold),
                          "billGoodsCardTitle");
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    lines->addLayout(titleRow);
    // Just a single spec is named here; with none or several the line is left out.
    if (goods.specList.size() == 1)
        lines->addWidget(
            named(plainLabel(tt(QStringLiteral("规格")) + tt(QStringLiteral("：")) + goods.specList.first().name,
                             look.smallSize, look.grey),
                  "billGoodsCardSpec"));

    m_stock = new CardTapPart;
    m_stock->setObjectName(QStringLiteral("billGoodsCardStock"));
    // Needs only the goods id, not the bill or the body, so it holds no Line. It is set on saved
    // bills too.
    m_stock->setOnTap([id = goods.id.value_or(0)] { openStockDetail(id); });
    QVBoxLayout *stockBox = column(m_stock, 0);
    if (goods.type == 1) {
        stockBox->addWidget(new GoodsTypeLabel({1}), 0, Qt::AlignLeft);
    } else {
        // The layout made above must be in place first, since the label is added through it.
        refreshStockLine();
    }
    lines->addWidget(m_stock);
    row->addWidget(texts, 1);

    if (m_draft) {
        auto *arrow = new QLabel(IconFont::glyph(kForwardGlyph));
        arrow->setObjectName(QStringLiteral("billGoodsCardArrow"));
        arrow->setFont(IconFont::font(18));
        QPalette pal = arrow->palette();
        pal.setColor(QPalette::WindowText, look.grey);
        arrow->setPalette(pal);
        row->addWidget(arrow, 0, Qt::AlignVCenter);
        m_arrow = arrow;
    }
    return m_head;
}

// Runs once from buildHead() and then at each change of the body. When text or colour differs, it
// puts a new label in the old one's place, because the marker style is given at construction.
void BillGoodsCard::refreshStockLine()
{
    // Service goods show their tag there instead.
    if (m_goods->type == 1)
        return;
    const CardLook look = CardLook::current();
    const QString text = BillGoodsCardText::stockLine(*m_goods, m_bm, m_expand);
    // The figure is marked in red once the stock is gone.
    const bool out = !(m_goods->stockQty > 0);
    // Every card hears every redraw of the body, a quantity typed on another card among them: a
    // line that reads the same keeps its text.
    if (m_stockText && text == m_stockText->text() && out == m_stockOut)
        return;
    // Kept apart from the text, which does not contain the colour. Stock of 0 and below both count
    // as gone.
    m_stockOut = out;
    SuperRichText::Options o;
    o.style = RichTextStyle{look.smallSize, std::nullopt, look.grey};
    o.softWrap = false;
    auto *fresh = new SuperRichText(
        {MarkerText(kMark, RichTextStyle{look.smallSize, QFont::Bold, out ? look.red : look.text})}, text, o);
    fresh->setObjectName(QStringLiteral("billGoodsCardStockText"));
    if (m_stockText) {
        // The layout hands back the old item; it is the caller's to delete.
        delete m_stock->layout()->replaceWidget(m_stockText, fresh);
        delete m_stockText;
    } else {
        m_stock->layout()->addWidget(fresh);
    }
    m_stockText = fresh;
    // While the card is being built the part has no parent yet: shown then, it would become a
    // window of its own; it shows with the card.
    if (text.isEmpty())
        m_stock->hide();
    else if (m_stock->parentWidget())
        m_stock->show();
    // Hiding or showing the line changes the height the card needs, so the surrounding layout has
    // to measure it again.
    updateGeometry();
}

// Three columns of equal stretch, aligned at the top, so extra lines under one figure do not push
// the others down.
QWidget *BillGoodsCard::buildFigures()
{
    auto *figures = new QWidget;
    figures->setObjectName(QStringLiteral("billGoodsCardFigures"));
    auto *row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    row->addWidget(buildQtyPart(), 1, Qt::AlignTop);
    row->addWidget(buildPricePart(), 1, Qt::AlignTop);
    row->addWidget(buildRightPart(), 1, Qt::AlignTop);
    return figures;
}

// Holds the quantity with its gift, exchange and execution lines, where there are any. On a draft
// a tap anywhere on it leads to inputQty().
QWidget *BillGoodsCard::buildQtyPart()
{
    const CardLook look = CardLook::current();
    const CartGoods &goods = *m_goods;
    m_qty = new CardTapPart;
    m_qty->setObjectName(QStringLiteral("billGoodsCardQty"));
    if (m_draft)
        m_qty->setOnTap([l = line()] {
            inputQty(l); /* not awaited */
        });
    QVBoxLayout *box = column(m_qty);
    // Decides the colour only. A multi-spec line can be tapped as well, but that opens the entry
    // sheet, so its figure is not marked as one to type over.
    const bool editable = m_draft && !goods.isMultiSpec();
    box->addWidget(
        marked(BillGoodsCardText::qtyLine(goods, m_bm), RichTextStyle{look.textSize, std::nullopt, look.text},
               RichTextStyle{look.textSize, QFont::Bold, editable ? look.primary : look.text}, "billGoodsCardQtyText"));
    if (const QString gift = BillGoodsCardText::giftLine(goods); !gift.isEmpty())
        box->addWidget(named(plainLabel(gift, look.smallSize, look.gift), "billGoodsCardGift"));
    if (const QString in = BillGoodsCardText::exchangeLine(goods); !in.isEmpty())
        box->addWidget(named(plainLabel(in, look.smallSize, look.exchange), "billGoodsCardExchange"));
    if (const QString exec = BillGoodsCardText::execLine(goods, m_bm); !exec.isEmpty()) {
        // A part of its own inside the quantity part: being the inner one it takes the tap, so
        // this line opens the bill instead of the quantity input. It works on saved bills too.
        m_exec = new CardTapPart;
        m_exec->setObjectName(QStringLiteral("billGoodsCardExec"));
        column(m_exec, 0)->addWidget(named(plainLabel(exec, look.smallSize, look.blue), "billGoodsCardExecText"));
        m_exec->setOnTap([l = line()] {
            openExecBill(l); /* not awaited */
        });
        box->addWidget(m_exec, 0, Qt::AlignLeft);
    }
    box->addStretch();
    return m_qty;
}

// On a draft a tap leads to inputPrice(). The finished flag comes from the goods and is fixed when
// the card is built.
QWidget *BillGoodsCard::buildPricePart()
{
    const CardLook look = CardLook::current();
    const CartGoods &goods = *m_goods;
    m_price = new CardTapPart;
    m_price->setObjectName(QStringLiteral("billGoodsCardPrice"));
    if (m_draft)
        m_price->setOnTap([l = line(), finished = m_goods->expand] {
            inputPrice(l, finished); /* not awaited */
        });
    QVBoxLayout *box = column(m_price);
    auto *priceRow = new QHBoxLayout;
    priceRow->setContentsMargins(0, 0, 0, 0);
    priceRow->setSpacing(2);
    priceRow->addWidget(marked(
        BillGoodsCardText::priceLine(goods, m_bm), RichTextStyle{look.textSize, std::nullopt, look.text},
        RichTextStyle{look.textSize, QFont::Bold, m_draft ? look.primary : look.text}, "billGoodsCardPriceText"));
    // The price is compared as text, so the icon appears only where cartPrice() reads exactly "0".
    if (m_draft && goods.cartPrice() == QStringLiteral("0")) {
        auto *zero = new QLabel(IconFont::glyph(kZeroPriceGlyph));
        zero->setObjectName(QStringLiteral("billGoodsCardZeroPrice"));
        zero->setFont(IconFont::font(14));
        QPalette pal = zero->palette();
        pal.setColor(QPalette::WindowText, look.grey);
        zero->setPalette(pal);
        priceRow->addWidget(zero);
    }
    priceRow->addStretch();
    box->addLayout(priceRow);
    // Two conditions meet here: the bill is set to show costs and the user may see them. Either
    // one missing hides the line.
    if (m_bm.showCost() && canViewCost())
        box->addWidget(
            named(plainLabel(tt(QStringLiteral("成本均价")) + QStringLiteral(":") + roundToPrice(goods.costPrice()),
                             look.smallSize, look.amber),
                  "billGoodsCardCost"));
    box->addStretch();
    return m_price;
}

// The content depends on the bill type: the old price for 12, the stock difference for 10, the
// amount for the others. Only the amount gets a tap, and only on a draft.
QWidget *BillGoodsCard::buildRightPart()
{
    const CardLook look = CardLook::current();
    const CartGoods &goods = *m_goods;
    m_right = new CardTapPart;
    m_right->setObjectName(QStringLiteral("billGoodsCardRight"));
    QVBoxLayout *box = column(m_right);
    const qint64 type = m_bm.typeId;
    if (type == 12) {
        QLabel *old = named(
            plainLabel(tt(QStringLiteral("原价")) + QStringLiteral(":") + goods.price(), look.textSize, look.text),
            "billGoodsCardOldPrice");
        old->setAlignment(Qt::AlignRight);
        box->addWidget(old);
    } else if (type == 10) {
        // A difference of 0 counts as a gain and takes the orange colour.
        const bool gain = goods.diffQty >= 0;
        SuperRichText *diff = marked(
            BillGoodsCardText::stockTakeLine(goods), RichTextStyle{look.textSize, std::nullopt, look.text},
            RichTextStyle{look.textSize, QFont::Bold, gain ? look.orange : look.lossGreen}, "billGoodsCardStockTake");
        box->addWidget(diff, 0, Qt::AlignRight);
    } else {
        if (m_draft)
            m_right->setOnTap([l = line(), finished = m_goods->expand] {
                inputTotal(l, finished); /* not awaited */
            });
        // The order of the tests matters: a multi-spec line keeps the text colour even when its
        // quantity is negative. On a single-spec line a negative quantity takes the exchange
        // colour in cart state 2 and the gift colour in other states.
        QColor colour = look.primary;
        if (goods.isMultiSpec())
            colour = look.text;
        else if (goods.qty < 0)
            colour = goods.cartState == 2 ? look.exchange : look.gift;
        TotalText::Params p;
        p.total = goods.cartTotal;
        p.totalStyle = TextStyle{15, QFont::Bold, colour};
        p.textAlign = Qt::AlignRight;
        p.hidden = UserRights::masksCostOf(type);
        p.emptyZero = true;
        auto *amount = new TotalText(p);
        amount->setObjectName(QStringLiteral("billGoodsCardAmount"));
        box->addWidget(amount, 0, Qt::AlignRight);
        if (m_bm.showCost() && canViewCost()) {
            // Decides the colour alone: a total of 100 against a cost of 120 gives -20 and red,
            // while 0 is still green. The figure shown comes from BillGoodsCardText::profit().
            const double margin = goods.cartTotal - goods.costTotal();
            QLabel *profit = named(plainLabel(tt(QStringLiteral("利润")) + tt(QStringLiteral("：")) +
                                                  roundToTotal(BillGoodsCardText::profit(goods, type)),
                                              look.smallSize, margin >= 0 ? look.gift : look.red),
                                   "billGoodsCardProfit");
            box->addWidget(profit, 0, Qt::AlignRight);
        } else if (const QString promo = BillGoodsCardText::discountText(goods); !m_bm.showCost() && !promo.isEmpty()) {
            // Shown only while the bill hides costs. With costs switched on but no right to see
            // them, neither the profit nor this line appears.
            box->addWidget(named(plainLabel(promo, look.smallSize, look.orange), "billGoodsCardPromotion"), 0,
                           Qt::AlignRight);
        }
    }
    box->addStretch();
    return m_right;
}

// The callback may hold the card itself, because the grid becomes a child of its content and is
// destroyed with it.
QWidget *BillGoodsCard::buildDetailGrid()
{
    BillGoodsDetailGrid::Params p;
    p.goods = m_goods;
    p.bm = &m_bm;
    p.body = &m_body;
    // The grid redraws itself (a sort, a batch code): the card takes its new height.
    p.onRelayout = [this] { updateGeometry(); };
    return new BillGoodsDetailGrid(std::move(p));
}

// The card has no layout of its own, so questions about its size are passed to the content; the
// delete action beneath takes no part.
QSize BillGoodsCard::sizeHint() const
{
    return m_content->sizeHint();
}

// The minimum width of 0 lets the list make the card narrower than its texts would like; the
// height is kept.
QSize BillGoodsCard::minimumSizeHint() const
{
    return QSize(0, m_content->minimumSizeHint().height());
}

// Title and comment wrap, so a narrower card may need more height. A content without such a
// dependence answers with its hint.
int BillGoodsCard::heightForWidth(int width) const
{
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

void BillGoodsCard::resizeEvent(QResizeEvent *)
{
    // Capped before placing, so a card that was open is not left shifted further than the action
    // is wide.
    m_offset = qMin(m_offset, actionWidth());
    place();
}

// Turns m_offset into geometry and must follow each change of it: 0 is closed, actionWidth() fully
// open. With an action 70 wide and an offset of 30, the content starts at -30 and uncovers the
// rightmost 30 pixels of the action.
void BillGoodsCard::place()
{
    const int w = actionWidth();
    m_action->setGeometry(width() - w, 0, w, height());
    m_action->setVisible(m_offset > 0);
    m_content->setGeometry(-m_offset, 0, width(), height());
}

// Climbs from the widget under the pointer towards the card and takes the first part with a tap
// handler. Parts without one are passed over, so a press on a saved bill's title finds nothing.
CardTapPart *BillGoodsCard::tapPartAt(QObject *target) const
{
    for (QObject *o = target; o && o != this; o = o->parent())
        if (auto *part = qobject_cast<CardTapPart *>(o); part && part->tappable())
            return part;
    return nullptr;
}

// The same climb for hold handlers. The two can differ for one press: on the stock line a tap
// belongs to the stock part, but a hold reaches the head and its menu.
CardTapPart *BillGoodsCard::holdPartAt(QObject *target) const
{
    for (QObject *o = target; o && o != this; o = o->parent())
        if (auto *part = qobject_cast<CardTapPart *>(o); part && part->holdable())
            return part;
    return nullptr;
}

// A press notes where and on what it began, a move past the threshold decides once between slide
// and scroll, and the release settles the outcome. True keeps the event for the card, false lets
// it go on.
bool BillGoodsCard::onPointer(QObject *target, QEvent *event)
{
    const auto type = event->type();
    // Other events pass untouched, which also guarantees that the cast below meets a mouse event.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const auto *me = static_cast<QMouseEvent *>(event);
    // Computed from the global position, since the target may be any child and the content moves
    // during a slide: a position local to it would move along.
    const QPoint at = mapFromGlobal(me->globalPosition().toPoint());
    switch (type) {
    case QEvent::MouseButtonPress:
    // Qt sends this in place of the second press of a quick pair. Treated as a press, it makes two
    // fast taps count as two.
    case QEvent::MouseButtonDblClick:
        if (me->button() != Qt::LeftButton)
            return false;
        m_pressed = true;
        m_dragging = m_moved = m_longFired = false;
        m_pressAt = at;
        // The slide is measured from the offset at the press, so an open card can be dragged shut
        // again.
        m_startOffset = m_offset;
        m_pressPart = tapPartAt(target);
        m_holdPart = holdPartAt(target);
        // Only a draft's parts hold (the head for the line menu, a grid row for its deletion),
        // and not while the card is slid open.
        if (m_draft && m_offset == 0 && m_holdPart)
            m_longPress.start();
        // A saved bill's card lets the press on to the list, which may scroll by dragging.
        return m_slidable;
    case QEvent::MouseMove: {
        // Moves without a left press before them are mere hovering.
        if (!m_pressed)
            return false;
        const QPoint moved = at - m_pressAt;
        // The distance is the sum of both directions: 5 across and 3 down make 8 and count as a
        // move, and as a slide because 5 is more than 3. With 4 and 4 the list scrolls. The
        // decision then stands until the next press.
        if (!m_moved && moved.manhattanLength() >= kDragStart) {
            m_moved = true;
            // From here on the press can no longer become a hold.
            m_longPress.stop();
            if (m_slidable && qAbs(moved.x()) > qAbs(moved.y()))
                m_dragging = true;
        }
        if (!m_dragging)
            return false; // an upward or downward move scrolls the list
        // A move to the left has a negative x and opens the card: from 0, a move of -30 gives an
        // offset of 30. Moving right shrinks it, down to 0 at most.
        m_offset = qBound(0, m_startOffset - moved.x(), actionWidth());
        place();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // A release whose press the card did not take is left to others.
        if (me->button() != Qt::LeftButton || !m_pressed)
            return false;
        m_pressed = false;
        m_longPress.stop();
        // With an action 70 wide, an offset of 36 stays open, since 72 is more than 70, while
        // exactly 35 closes.
        if (m_dragging) {
            // Let go past half the action's width, the card stays open.
            m_offset = m_offset * 2 > actionWidth() ? actionWidth() : 0;
            m_dragging = false;
            place();
            return true;
        }
        // The hold has already started its work, so the release is used up without a tap.
        if (m_longFired)
            return true;
        if (m_moved)
            return m_slidable; // on a saved bill the end of the list's own drag
        // The release must still lie on the part that was pressed: a move too short to count as a
        // drag can leave a small part, and then nothing runs. The pointer is null if the press hit
        // no tappable part.
        QPointer<CardTapPart> part = m_pressPart;
        // On an open card a tap anywhere but on the delete action just closes it; the part under
        // the pointer does not run.
        if (m_offset > 0 && part != m_action) {
            m_offset = 0;
            place();
            return true;
        }
        // The tap's work runs after this event: it may redraw the body, which destroys this card.
        if (part && part->rect().contains(part->mapFrom(this, at)))
            QTimer::singleShot(0, qApp, part->handler());
        return true;
    }
    default:
        return false;
    }
}
