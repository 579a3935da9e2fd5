/*
 * Shows one goods line and edits it directly: the constructor lays out a head, a scrolling body
 * and a bottom bar, and refresh() fills the parts that change. Control runs in a circle: a handler
 * changes the line with a BillEdit in scope, the bill's notifier emits changed, and refresh()
 * rewrites the stock text and rebuilds the rows and bottom cells. The entry page in the middle is
 * replaced only when entryKind() gives another answer. Handlers that wait for a dialog or a load
 * are coroutines, so they test whether the sheet still exists before using it again. Callers come
 * in by route name through install(), which checks the arguments before open() shows the sheet.
 */
#include "pages/bill/cart/cart_sheet_page.h"

#include "util/env.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "model/warehouse_model.h"
#include "model/user_rights.h"
#include "pages/bill/cart/cart_batch_in.h"
#include "pages/bill/cart/cart_batch_out.h"
#include "pages/bill/cart/cart_dress.h"
#include "pages/bill/cart/cart_normal.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kArrowGlyph = 0xE70C;
constexpr int kCloseGlyph = 0xE620;

// The sizes and colours of the sheet, from the theme in force.
struct SheetLook
{
    QColor text;
    QColor grey = QColor::fromRgba(0xFF999999);
    QColor primary;
    QColor card;
    QColor pageBackground;
    QColor divider;
    qreal nameSize = 15;
    qreal textSize = 13;
    qreal labelSize = 11.5;
    qreal valueSize = 14;
    int photo = 80;
    int padding = 12;
    int bottomHeight = 60;

    // The builders call this afresh instead of keeping a copy, so the parts that refresh()
    // rebuilds take the colours valid at that moment.
    static SheetLook current()
    {
        const auto &theme = currentTheme();
        SheetLook look;
        look.text = theme.components.textColor;
        look.primary = theme.general.primary;
        look.card = theme.general.card;
        look.pageBackground = theme.general.scaffoldBackground;
        look.divider = theme.general.divider;
        return look;
    }
};

bool inTypes(qint64 type, std::initializer_list<qint64> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

SuperRichText *markedText(const QString &text, qreal size, QColor color, QColor marked, int maxLines = 0,
                          bool wrap = true)
{
    // Text between two ┋ signs gets the bold marked style, so "┋A1┋ Shirt" stresses A1 and leaves
    // Shirt plain.
    SuperRichText::Options o;
    o.style = RichTextStyle{size, QFont::Normal, color};
    o.softWrap = wrap;
    // With maxLines 0 the options keep their own default; only a positive limit also brings the
    // ellipsis.
    if (maxLines > 0) {
        o.maxLines = maxLines;
        o.overflow = TextOverflow::Ellipsis;
    }
    return new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{{}, QFont::Bold, marked})}, text, o);
}

bool multiStock(qint64 billType)
{
    // A bill type without a configuration entry counts as not multi-warehouse, so refreshBody()
    // shows no warehouse row for it.
    const auto found = Firm::billConfigList.constFind(billType);
    return found != Firm::billConfigList.cend() && found->multiStock;
}

} // namespace

Result<CartSheetPage::Args> CartSheetPage::Args::fromVariant(const QVariant &arguments)
{
    // value() on a QVariant of another type would quietly give a default-made CartSheetArgs, so
    // the type is asked first.
    if (!arguments.canConvert<CartSheetArgs>())
        return Error{QStringLiteral("the argument is no goods line")};
    Args args{arguments.value<CartSheetArgs>()};
    // goods() and bm() dereference these two without a test of their own, so arguments lacking
    // either must not get as far as the constructor.
    if (!args.sheet.goods || !args.sheet.bm)
        return Error{QStringLiteral("the argument is no goods line")};
    return args;
}

CartSheetPage::EntryKind CartSheetPage::entryKind(const CartGoods &goods, qint64 billType, bool isSecond)
{
    // The larger of the list length and the stated count decides: an empty colorList with a
    // colorCount of 3 still counts as 3 colours.
    const qint64 colors = std::max<qint64>(goods.colorList.size(), goods.colorCount);
    const qint64 sizes = std::max<qint64>(goods.sizeList.size(), goods.sizeCount);
    // This rule comes before the batch rules, so a line with colours and sizes gets the Dress page
    // even if it also has batches or a shelf life. Both are needed: 3 colours and 0 sizes fall
    // through. An unset tradeId counts as 0 and falls through too.
    if (Firm::data.tradeId.optional().value_or(0) == 1 && BT::isGoodsBill(billType) && colors >= 1 && sizes >= 1)
        return EntryKind::Dress;
    // On an order bill a line with batches drops through to Normal. On other bills the type picks
    // the direction: type 11 gives BatchOut, or BatchIn with isSecond, while type 10 gives BatchIn
    // either way.
    if ((goods.batchState || goods.expState) && !BT::isOrderBill(billType)) {
        if (billType == 10)
            return EntryKind::BatchIn;
        if (billType == 11)
            return isSecond ? EntryKind::BatchIn : EntryKind::BatchOut;
        // A type named in none of these tests ends at BatchIn below, so a new type that needs the
        // BatchOut page has to be added to this list.
        if (inTypes(billType, {4, 2, 9, 7}))
            return EntryKind::BatchOut;
        return EntryKind::BatchIn;
    }
    return EntryKind::Normal;
}

QWidget *CartSheetPage::goCartGoodsPage(qint64 billType)
{
    // The kind is worked out again from billType, so refreshBody() passes the same type here that
    // it used for m_entryKind. The returned page has no parent yet; the caller must put it into a
    // layout, which then gives it one.
    switch (entryKind(goods(), billType, m_args.sheet.isSecond)) {
    case EntryKind::Dress:
        return new CartDress(goods(), bm());
    case EntryKind::BatchIn:
        return new CartBatchIn(goods(), bm());
    case EntryKind::BatchOut:
        return new CartBatchOut(goods(), bm());
    case EntryKind::Normal:
        break;
    }
    // Normal leaves the switch and is built here, so each path returns a page. This is the one
    // page that is told about isSecond.
    return new CartNormal(m_args.sheet.isSecond, goods(), bm());
}

CartSheetPage::CartSheetPage(const Args &args, QWidget *parent) : QWidget(parent), m_args(args)
{
    setObjectName(QStringLiteral("cartSheet"));
    const SheetLook look = SheetLook::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // buildHead() also creates m_stockText, which the refresh() at the end writes to, so the head
    // has to be built before that call.
    column->addWidget(buildHead());

    // Either text alone is enough for a note, and trimmed() takes off the joining space when the
    // other is missing: an empty comment and the description "Fragile" give "Fragile".
    const QString note =
        (goods().goodsComment + QStringLiteral(" ") + goods().goodsDescription.value_or(QString())).trimmed();
    if (!goods().goodsComment.isEmpty() || !goods().goodsDescription.value_or(QString()).isEmpty()) {
        QLabel *comment = plainLabel(note, look.labelSize, look.grey);
        comment->setObjectName(QStringLiteral("goodsNote"));
        comment->setWordWrap(true);
        comment->setMaximumHeight(comment->fontMetrics().lineSpacing() * 2 + 2);
        comment->setContentsMargins(look.padding, 0, look.padding, 6);
        column->addWidget(comment);
    }

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("sheetBody"));
    QPalette bodyPalette = body->palette();
    bodyPalette.setColor(QPalette::Window, look.card);
    body->setPalette(bodyPalette);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 8);
    bodyColumn->setSpacing(0);
    // Two separate layouts share the body, so refreshBody() can empty m_rest after a change
    // without disturbing the entry page held in m_entryHost.
    m_entryHost = new QVBoxLayout;
    m_entryHost->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addLayout(m_entryHost);
    m_rest = new QVBoxLayout;
    m_rest->setContentsMargins(0, 0, 0, 0);
    m_rest->setSpacing(0);
    bodyColumn->addLayout(m_rest);
    bodyColumn->addStretch(1);
    MousePanScrollViewOptions scroll;
    scroll.shrinkWrap = true;
    auto *view = new MousePanScrollView(body, scroll);
    view->setObjectName(QStringLiteral("sheetScroll"));
    column->addWidget(view, 1);

    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("sheetBottom"));
    bottom->setFixedHeight(look.bottomHeight);
    bottom->setAutoFillBackground(true);
    QPalette pal = bottom->palette();
    pal.setColor(QPalette::Window, look.pageBackground);
    bottom->setPalette(pal);
    m_bottom = new QHBoxLayout(bottom);
    m_bottom->setContentsMargins(0, 0, 0, 0);
    m_bottom->setSpacing(0);
    column->addWidget(bottom);

    // The line notifies after each change to it, made here or on the entry page.
    connect(bm().notifier(), &BillNotifier::changed, this, &CartSheetPage::refresh);
    // The first fill is made by hand, since no change has been notified yet. It has to stay last:
    // it uses m_stockText, m_entryHost, m_rest and m_bottom, which are all null until the steps
    // above have run.
    refresh();
}

bool CartSheetPage::pricesHidden() const
{
    // The answer depends on the bill type. When it is true, refreshBottom() shows "***" for the
    // price and the amount, while quantity and discount stay readable.
    return UserRights::masksCostOf(bm().typeId);
}

QWidget *CartSheetPage::buildHead()
{
    const SheetLook look = SheetLook::current();
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("sheetHead"));
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(look.padding, look.padding, look.padding, 8);
    row->setSpacing(10);
    // Without a photo nothing is put in its place, so the text column takes the full width.
    if (!goods().photo.isEmpty()) {
        GoodsImageWidget::Params p;
        p.url = goods().photo;
        p.size = look.photo;
        auto *photo = new GoodsImageWidget(p);
        photo->setObjectName(QStringLiteral("goodsPhoto"));
        row->addWidget(photo, 0, Qt::AlignTop);
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    // The goods code stands between the marker signs and is stressed; the name follows it plainly,
    // and both together are cut after two lines.
    SuperRichText *name = markedText(QStringLiteral("┋") + goods().code + QStringLiteral("┋ ") + goods().name,
                                     look.nameSize, look.text, look.primary, 2);
    name->setObjectName(QStringLiteral("goodsName"));
    column->addWidget(name);

    auto *stockRow = new QHBoxLayout;
    stockRow->setSpacing(6);
    // The text starts empty and unwrapped. It is kept in a member because refreshStockText()
    // rewrites it in place, while the rest of the head stays as built here.
    m_stockText = markedText({}, look.textSize, look.text, look.primary, 0, false);
    ExIconButton::Params sp;
    sp.text = m_stockText;
    sp.icon = kArrowGlyph;
    sp.iconSize = 14;
    sp.iconColor = look.grey;
    sp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    sp.padding = QMargins(0, 3, 3, 3);
    sp.onPressed = [this] { openStockDetail(); };
    auto *stockButton = new ExIconButton(sp);
    stockButton->setObjectName(QStringLiteral("stockButton"));
    stockRow->addWidget(stockButton);
    stockRow->addStretch(1);
    if (goods().expState) {
        // Only the number of days lies between the marker signs, so with expDays 30 the 30 is
        // stressed and the words around it are plain.
        SuperRichText *exp =
            markedText(tt(QStringLiteral("保质期")) + tt(QStringLiteral("：┋")) + QString::number(goods().expDays) +
                           QStringLiteral("┋ ") + tt(QStringLiteral("天")) + QStringLiteral(" "),
                       look.textSize, look.text, look.primary);
        exp->setObjectName(QStringLiteral("shelfLife"));
        stockRow->addWidget(exp, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    column->addLayout(stockRow);
    column->addStretch(1);
    row->addLayout(column, 1);
    return head;
}

void CartSheetPage::refresh()
{
    // A click on a row or cell built below can be what leads here, so the replaced widgets go out
    // through the retire helpers and are not deleted directly in these methods.
    refreshStockText();
    refreshBody();
    refreshBottom();
}

void CartSheetPage::refreshStockText()
{
    // With isSecond the line is shown with its second warehouse, so the name comes from
    // whseExName. The quantity is stockQty in both cases.
    const QString whse = m_args.sheet.isSecond ? goods().whseExName : goods().whseName;
    m_stockText->setText(whse + tt(QStringLiteral("：┋")) + roundToQty(goods().stockQty) + QStringLiteral("┋ ") +
                         goods().unitName);
}

void CartSheetPage::refreshBody()
{
    // The entry page keeps its rows and choices across redraws; it follows the line itself.
    const EntryKind kind = entryKind(goods(), bm().typeId, m_args.sheet.isSecond);
    // The null test is needed for the first call: m_entryKind starts as Normal, so a Normal line
    // would otherwise never get its page. Later the kind can change with the line, for example
    // when batchState is set, and the old page is then taken out before the new one goes in.
    if (!m_entry || kind != m_entryKind) {
        if (m_entry)
            retireLayoutWidget(m_entryHost, m_entry);
        m_entryKind = kind;
        m_entry = goCartGoodsPage(bm().typeId);
        m_entryHost->addWidget(m_entry);
    }

    // The rows below are built anew at each refresh, so no pointer to one of them may be kept past
    // this point.
    retireLayoutItems(m_rest);
    const SheetLook look = SheetLook::current();
    const qint64 type = bm().typeId;
    // The row of line kinds is limited to these bill types and comes first, above the comment.
    if (inTypes(type, {4, 5, 6, 1, 2, 3}))
        m_rest->addWidget(stateRow());

    ClickItem::Params cp;
    cp.title = tt(QStringLiteral("备注"));
    cp.titleStyle = TextStyle{look.textSize, QFont::Normal, {}};
    // The value is set only for a comment with text; otherwise the row has just its hint.
    if (!goods().comment.isEmpty())
        cp.value = goods().comment;
    cp.hint = tt(QStringLiteral("请输入"));
    cp.padding = QMargins(look.padding, 0, 0, 0);
    cp.onTap = [this] { editComment(); };
    auto *comment = new ClickItem(cp);
    comment->setObjectName(QStringLiteral("commentRow"));
    m_rest->addWidget(comment);

    // The line's own warehouse row needs a multi-warehouse bill and goods of a type other than 1.
    // With isSecond the same row shows whseExName, and a choice made through it is stored in the
    // whseEx fields.
    if (multiStock(type) && goods().type != 1) {
        const bool second = m_args.sheet.isSecond;
        ClickItem::Params wp;
        wp.title = BT::stockTypeName(type, second);
        wp.titleStyle = cp.titleStyle;
        const QString name = second ? goods().whseExName : goods().whseName;
        if (!name.isEmpty())
            wp.value = name;
        wp.hint = tt(QStringLiteral("请选择"));
        wp.padding = cp.padding;
        wp.onTap = [this] { chooseWarehouse(true); };
        auto *whse = new ClickItem(wp);
        whse->setObjectName(QStringLiteral("warehouseRow"));
        m_rest->addWidget(whse);
    }
    // Bills of type 7 get this further row for the second warehouse. It passes false to
    // chooseWarehouse(), so a choice here goes to whseExId and whseExName and leaves the stock
    // figure alone.
    if (multiStock(type) && type == 7) {
        ClickItem::Params wp;
        wp.title = BT::stockTypeName(type, true);
        wp.titleStyle = cp.titleStyle;
        if (!goods().whseExName.isEmpty())
            wp.value = goods().whseExName;
        wp.hint = tt(QStringLiteral("请选择"));
        wp.padding = cp.padding;
        wp.onTap = [this] { chooseWarehouse(false); };
        auto *whse = new ClickItem(wp);
        whse->setObjectName(QStringLiteral("warehouseExRow"));
        m_rest->addWidget(whse);
    }
}

QWidget *CartSheetPage::stateRow()
{
    const SheetLook look = SheetLook::current();
    const std::optional<quint32> state = goods().stateColor();
    // A line whose state has no colour of its own uses the theme's primary colour, for the divider
    // and the current button alike.
    const QColor stateColor = state ? QColor::fromRgba(*state) : look.primary;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("stateRow"));
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("stateDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, stateColor);
    divider->setPalette(pal);
    column->addWidget(divider);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The position in this list is the value stored as cartState, so the order of the names
    // carries meaning: a click on the third name stores 2.
    const QStringList names = bm().cartStateNames;
    for (int i = 0; i < names.size(); ++i) {
        const bool current = goods().cartState == i;
        ExIconButton::Params p;
        p.text = plainLabel(names.at(i), look.textSize, current ? stateColor : look.grey,
                            current ? QFont::Bold : QFont::Normal);
        p.padding = QMargins(14, 8, 14, 8);
        // The index is captured by value, as the loop variable is gone by the time of the click.
        // The BillEdit lives to the end of the handler and so spans the change.
        p.onPressed = [this, i] {
            const BillEdit edit(&bm());
            goods().setCartState(i);
        };
        auto *button = new ExIconButton(p);
        button->setObjectName(QStringLiteral("cartState%1").arg(i));
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    return host;
}

QWidget *CartSheetPage::bottomCell(QWidget *value, const QString &label, bool arrow, std::function<void()> onTap,
                                   const QString &name)
{
    const SheetLook look = SheetLook::current();
    // Cells without an action, such as quantity and amount, pass an empty function here.
    auto *cell = new ClickArea(std::move(onTap));
    cell->setObjectName(name);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(2, 6, 2, 6);
    column->setSpacing(2);
    // The parts take their object names from the cell's name: "priceCell" gives priceCellValue,
    // priceCellLabel and, with an arrow, priceCellArrow.
    value->setObjectName(name + QStringLiteral("Value"));
    column->addWidget(value, 0, Qt::AlignHCenter);
    auto *labelRow = new QHBoxLayout;
    labelRow->setSpacing(0);
    labelRow->addStretch(1);
    QLabel *caption = plainLabel(label, look.labelSize, look.grey);
    caption->setObjectName(name + QStringLiteral("Label"));
    labelRow->addWidget(caption);
    if (arrow) {
        ExIconButton::Params p;
        p.icon = kArrowGlyph;
        p.iconSize = 11;
        p.iconColor = look.grey;
        p.padding = {};
        p.iconPadding = {};
        auto *glyph = new ExIconButton(p);
        glyph->setObjectName(name + QStringLiteral("Arrow"));
        // The arrow is itself a button and would swallow the click; made transparent for the
        // mouse, it lets the click through to the cell around it.
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        labelRow->addWidget(glyph);
    }
    labelRow->addStretch(1);
    column->addLayout(labelRow);
    return cell;
}

void CartSheetPage::refreshBottom()
{
    // The five cells are added anew with stretches 2, 3, 2, 3 and 2, which is 12 shares. On a
    // sheet 360 pixels wide a share is 30, so the cells get 60, 90, 60, 90 and 60 pixels if their
    // contents fit.
    retireLayoutItems(m_bottom);
    const SheetLook look = SheetLook::current();
    const auto value = [&](const QString &text) {
        QLabel *label = plainLabel(text, look.valueSize, look.text, QFont::Bold);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    const bool hidden = pricesHidden();
    // This decides only about the arrow on the price cell. The cell takes taps in either case, and
    // openPriceTrack() makes the same test again.
    const bool partner = bm().customer.id.has_value();
    m_bottom->addWidget(
        bottomCell(value(roundToQty(goods().qty)), tt(QStringLiteral("数量")), false, {}, QStringLiteral("qtyCell")),
        2);
    m_bottom->addWidget(bottomCell(
                            value(hidden ? QStringLiteral("***") : goods().price()), tt(QStringLiteral("价格跟踪")),
                            partner, [this] { openPriceTrack(); }, QStringLiteral("priceCell")),
                        3);
    QWidget *discount = nullptr;
    // A discount of exactly 1 means the full price and is shown as a plain word; another value is
    // shown as a stressed number.
    if (goods().discount != 1) {
        discount = markedText(QStringLiteral("┋") + roundToDiscount(goods().discount) + QStringLiteral("┋"),
                              look.valueSize, look.text, look.primary);
    } else {
        discount = value(tt(QStringLiteral("无")));
    }
    m_bottom->addWidget(
        bottomCell(
            discount, tt(QStringLiteral("折扣")), false, [this] { editDiscount(); }, QStringLiteral("discountCell")),
        2);
    m_bottom->addWidget(bottomCell(value(hidden ? QStringLiteral("***") : roundToTotal(goods().cartTotal)),
                                   tt(QStringLiteral("金额")), false, {}, QStringLiteral("totalCell")),
                        3);
    ExIconButton::Params p;
    p.icon = kCloseGlyph;
    p.iconSize = 22;
    p.iconColor = look.text;
    p.onPressed = [this] { popDialog(this); };
    auto *close = new ExIconButton(p);
    close->setObjectName(QStringLiteral("sheetCloseButton"));
    m_bottom->addWidget(close, 2);
}

void CartSheetPage::openStockDetail()
{
    QVariantMap arguments;
    // A line without an id sends 0, so the key is present in the arguments either way.
    arguments.insert(QStringLiteral("goodsId"), goods().id.value_or(0));
    openPage(QStringLiteral("StockQueryInfoPage"), std::move(arguments)); // not awaited
}

void CartSheetPage::openPriceTrack()
{
    // A tap on the price cell gets here even for a bill without a partner, and ends here. The test
    // also covers the dereference of the id further down.
    if (!bm().customer.id)
        return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("goodsId"), goods().id.value_or(0));
    arguments.insert(QStringLiteral("tpId"), *bm().customer.id);
    arguments.insert(QStringLiteral("openBill"), false);
    openPage(QStringLiteral("PriceTrackPage"), std::move(arguments)); // not awaited
}

QCoro::Task<void> CartSheetPage::openPage(QString name, QVariantMap arguments)
{
    // The route is watched by a QPointer because it can be deleted while the other page is on
    // show. The name and arguments are taken by value for a like reason: the caller's temporaries
    // are gone once this coroutine is suspended.
    const QPointer<DialogRoute> route = DialogRoute::of(this);
    // The desktop opens the page as a tab and answers at once; the sheet stays.
    const bool stepAside = route && !ENV::desktopMode;
    if (stepAside)
        route->hide();
    (void)co_await Routes::inst().toNamed(name, arguments);
    // The route may be gone, or still exist but be closed already; in both cases it must not be
    // shown again. The sheet itself is not touched after the wait.
    if (stepAside && route && !route->isClosed())
        route->show();
}

QCoro::Task<void> CartSheetPage::editDiscount()
{
    const qint64 type = bm().typeId;
    // On these bill types a tap on the discount cell does nothing and gives no message.
    if (inTypes(type, {8, 9, 10, 19}))
        co_return;
    // Type 4 asks for the right to change sale prices, and an unset right counts as refused.
    // Unlike the types above, the user is told why nothing opens.
    if (type == 4 && !Firm::data.modifySalePrice.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改单价折扣！")));
        co_return;
    }
    const SheetLook look = SheetLook::current();
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, false);
    args.decimalPlaces = BillMath::discountDecimals();
    args.iniValue = roundToDiscount(goods().discount);
    QLabel *sub = plainLabel(tt(QStringLiteral("例：输入0.8代表8折, 输入空代表不打折")), look.labelSize, look.grey);
    sub->setObjectName(QStringLiteral("discountHint"));
    sub->setAlignment(Qt::AlignCenter);
    args.subTitle = sub;
    // The sheet and the bill can each go away while the dialog is open, so both are watched across
    // the wait; the line is reached only through the sheet.
    QPointer<CartSheetPage> self(this);
    const Alive bill = bm().alive();
    const std::optional<QString> typed =
        co_await showInputDialog(tt(QStringLiteral("输入统一折扣率")), std::move(args));
    // An empty optional means the dialog was cancelled. An empty string is an answer and goes on,
    // since the hint offers it as the way to remove the discount.
    if (!typed || !self || !bill)
        co_return;
    // The edit begins after the wait, so it is not held open while the user types.
    const BillEdit edit(&bm());
    // The discount is set before the total is refreshed, as the total depends on it. An input of
    // 0.8 stands for 80 % of the price.
    goods().setGoodsDiscount(typed->trimmed());
    goods().refreshTotal();
}

QCoro::Task<void> CartSheetPage::editComment()
{
    InputDialogArgs args;
    args.maxLength = 50;
    args.iniValue = goods().comment;
    QPointer<CartSheetPage> self(this);
    const Alive bill = bm().alive();
    const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("输入单品备注")), std::move(args));
    // A cancelled dialog is not sorted out here, unlike in editDiscount(), because the redraw at
    // the end is wanted in that case too.
    if (!self || !bill)
        co_return;
    const BillEdit edit(&bm());
    // Cancel keeps the old comment, while OK with an empty text clears it.
    if (typed)
        goods().comment = *typed;
    // Setting the kind again is what tells the sheet to redraw, after OK or cancel alike.
    goods().setCartState(goods().cartState);
}

void CartSheetPage::chooseWarehouse(bool first)
{
    // The second warehouse is meant if the extra row was tapped or the whole sheet stands for the
    // second side. warehouseChosen() uses the same rule, and the two must stay in step, or the
    // list would open on one warehouse and store the other.
    const bool second = !first || m_args.sheet.isSecond;
    std::optional<WhseData> current = second ? bm().warehouseEx() : bm().warehouse();
    // A warehouse without an id names no entry of the list, so nothing is preselected then.
    if (current && !current->id)
        current.reset();
    SelectBottomListArgs<WhseData> options;
    options.isAdd = false;
    options.isEdit = false;
    QPointer<CartSheetPage> self(this);
    // The loader is a coroutine and captures nothing on purpose: captures live in the lambda
    // object, which may be gone while a load is suspended, whereas parameters are copied into the
    // coroutine frame.
    selectBottomList<WhseData>(
        [](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<WhseData>>> {
            co_return co_await WarehouseModel::tryLoadList({.page = page, .pageSize = pageSize, .q = q});
        },
        [self, first](const WhseData &chosen) {
            if (self)
                self->warehouseChosen(first, chosen.id, chosen.name);
        },
        std::move(current), tt(QStringLiteral("请选择")), std::move(options));
}

QCoro::Task<void> CartSheetPage::warehouseChosen(bool first, std::optional<qint64> id, QString name)
{
    // The id and name come by value, since the chosen entry belongs to the list and need not last
    // through the waits below.
    QPointer<CartSheetPage> self(this);
    CartGoods &line = goods();
    // The edit is opened before the fields change and lives until the coroutine ends, so it spans
    // both loads as well.
    BillEdit edit(&bm());
    if (!first || m_args.sheet.isSecond) {
        line.whseExId = id;
        line.whseExName = name;
    } else {
        line.whseId = id;
        line.whseName = name;
    }
    // The extra row changes only the second warehouse, so the stock and the batches of the line
    // are not loaded again for it.
    if (!first)
        co_return;
    // The warehouse fields are already set at this point; a load started earlier would still go by
    // the old warehouse.
    co_await edit.wait(line.refreshStock());
    // The sheet closed meanwhile: its line may be gone with it.
    if (!self)
        co_return;
    // Only goods with batches or a shelf life have a batch list to fill, and it is loaded after
    // the stock, not alongside it.
    if (line.batchState || line.expState)
        co_await edit.wait(line.fillStockBatchList());
}

QCoro::Task<QVariant> CartSheetPage::open(Args args)
{
    // The wait ends when the sheet closes. The empty answer is enough, as the changes are already
    // in the line.
    co_await showBottomWidget(new CartSheetPage(args));
    co_return QVariant();
}

void CartSheetPage::install()
{
    DialogRegistry::add(routeName.toString(), [](QVariant arguments) -> QCoro::Task<QVariant> {
        Result<Args> args = Args::fromVariant(arguments);
        // Refused arguments are reported and answered with an empty QVariant. A normal close gives
        // the same answer, so a caller can't tell the two apart by the result.
        if (!args) {
            routeArgumentsRefused(QStringLiteral("/") + routeName.toString(), args.error());
            co_return QVariant();
        }
        co_return co_await open(*args);
    });
}
