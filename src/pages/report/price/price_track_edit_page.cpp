/*
 * Shows the tracked price of one goods for one partner, lets the user type new prices, and lists
 * the bills behind them. The constructor draws the price card from the page's own copy of the
 * arguments and a loading note where the bills will stand; the first show event then asks for the
 * bills, and a sort pick asks again. New prices are typed in a second dialog, written into the
 * copied price record, sent whole, and after success the card is drawn anew and saved() is
 * emitted. Work that waits for an answer checks that the page still exists before it touches a
 * member.
 */
#include "pages/report/price/price_track_edit_page.h"

#include "model/firm.h"
#include "util/env.h"
#include "util/json.h"
#include "util/pub_function.h"
#include "util/real_text.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/card/field_card.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr qreal kTextSize = 13;
// Room for the prices and a few bills: the dialog takes the page's size when it opens.
constexpr int kMinHeight = 460;
constexpr int kEditGlyph = 58945;
constexpr int kCloseGlyph = 0xE620;
constexpr int kDropGlyph = 58951;
constexpr int kDialogWidth = 360;

// One line of labels sharing the width in the given proportions; the first one starts, the
// others end at the right.
QWidget *textLine(const QStringList &texts, const QList<int> &stretch, const QColor &firstColor,
                  const QColor &otherColor, const QString &name, QMargins margins = QMargins(12, 6, 12, 6))
{
    auto *line = new QWidget;
    line->setObjectName(name);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(margins);
    row->setSpacing(8);
    for (int i = 0; i < texts.size(); ++i) {
        // The first cell may have a colour of its own: the package lines of a bill pass the same
        // one twice, while other callers may set the name off from its figures.
        QLabel *cell = plainLabel(texts[i], kTextSize, i == 0 ? firstColor : otherColor);
        cell->setObjectName(QStringLiteral("priceTrackCell"));
        if (i > 0)
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(cell, stretch.value(i, 1));
    }
    return line;
}

// The firm's name for a bill type. A type without a configuration, or a configuration without a
// name, gives an empty text, so a bill of an unknown kind still gets its card.
QString billTypeName(qint64 type)
{
    const auto config = Firm::billConfigList.constFind(type);
    return config == Firm::billConfigList.constEnd() ? QString() : config->typeName.value_or(QString());
}

// A small bordered box around one package line of a bill.
class OutlinedBox : public QWidget
{
public:
    explicit OutlinedBox(QWidget *child)
    {
        auto *box = new QVBoxLayout(this);
        // The margin of 1 keeps the child off the outline, which this widget paints itself: a
        // child painting up to the edge would cover it.
        box->setContentsMargins(1, 1, 1, 1);
        box->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration d;
        d.border = BoxBorder::all(currentTheme().components.dividerLine);
        d.radius = CornerRadii::all(4);
        // The outline is drawn half a pixel inside the widget. For a box 100 wide it runs from 0.5
        // to 99.5, so a one-pixel line centred on it covers whole pixels and is not cut at the
        // edge.
        paintBoxDecoration(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), d);
    }
};

// A price or discount as the number it is: a whole one keeps its ".0".
QString plainNumber(std::optional<double> value)
{
    // A missing value is shown as the number zero, not as an empty cell.
    return realToQString(value.value_or(0));
}

} // namespace

// Turns loosely typed route arguments into checked ones. It stops at the first argument that does
// not fit and returns the error, so the constructor is given a partner with an id and a readable
// goods id.
Result<PriceTrackEditPage::Args> PriceTrackEditPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    const QVariant track = map.value(QStringLiteral("trackData"));
    const QVariant tp = map.value(QStringLiteral("tpData"));
    // The stored type is compared exactly. value() on a variant of another type may hand back a
    // default-made record, which would open the page with no prices and no hint of the reason.
    if (track.metaType() != QMetaType::fromType<PriceTrackDetailData>())
        return Error{QStringLiteral("trackData is no tracked price record")};
    if (tp.metaType() != QMetaType::fromType<TpData>() || !tp.value<TpData>().id)
        return Error{QStringLiteral("tpData is no partner with an id")};
    // An absent goodsId leaves ok false just as an unreadable one does, so both end in the same
    // error instead of passing as goods 0.
    bool ok = false;
    const qint64 goodsId = map.value(QStringLiteral("goodsId")).toLongLong(&ok);
    if (!ok)
        return Error{QStringLiteral("goodsId is no integer")};
    Args args;
    args.trackData = track.value<PriceTrackDetailData>();
    args.tpData = tp.value<TpData>();
    args.goodsId = goodsId;
    // Absence and false differ here: without the key bills may be opened, while a key that is
    // present counts by its boolean value.
    const QVariant open = map.value(QStringLiteral("canOpenBill"));
    args.canOpenBill = !open.isValid() || open.toBool();
    return args;
}

// The arguments are copied into m_args. Typed prices go into that copy, so the opener's own record
// does not change; an opener that needs the new prices learns of them through saved().
PriceTrackEditPage::PriceTrackEditPage(const Args &args, QWidget *parent) : QWidget(parent), m_args(args)
{
    setObjectName(QStringLiteral("PriceTrackEditPage"));
    setMinimumHeight(kMinHeight);
    const PageStyle &st = currentTheme().page;
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 8, 12, 12);
    m_column->setSpacing(8);

    // The card is kept in a member because rebuildPrices() has to find exactly this widget in the
    // column in order to put a new one in its place.
    m_prices = buildPrices();
    m_column->addWidget(m_prices);

    auto *historyLine = new QHBoxLayout;
    historyLine->setContentsMargins(0, 0, 0, 0);
    QLabel *history = plainLabel(tt(QStringLiteral("最近价格历史")), kTextSize, st.secondaryText);
    history->setObjectName(QStringLiteral("priceTrackHistory"));
    historyLine->addWidget(history, 1);
    MenuButton::Params menu;
    menu.items = {tt(QStringLiteral("按日期排序")), tt(QStringLiteral("按价格排序"))};
    menu.selectedIndex = 0;
    menu.icon = kDropGlyph;
    menu.iconSize = 14;
    menu.iconColor = currentTheme().primary;
    menu.style = ButtonInfoStyle::RTI;
    menu.menuTextStyle = TextStyle{14.2, QFont::Normal, st.text};
    menu.selectedTextStyle = TST::primary();
    // The menu's callback holds a guarded pointer, so a pick that is delivered after the page has
    // gone does nothing.
    const QPointer<PriceTrackEditPage> self(this);
    menu.onSelected = [self](int index) {
        if (self)
            self->pickSort(index);
    };
    m_sortMenu = new MenuButton(std::move(menu));
    m_sortMenu->setObjectName(QStringLiteral("priceTrackSort"));
    historyLine->addWidget(m_sortMenu);
    m_column->addLayout(historyLine);

    m_billBox = new QWidget;
    m_billLayout = new QVBoxLayout(m_billBox);
    m_billLayout->setContentsMargins(0, 0, 0, 0);
    m_billLayout->setSpacing(8);
    auto *scroll = new MousePanScrollView(m_billBox);
    scroll->setObjectName(QStringLiteral("priceTrackBills"));
    // The stretch gives the bills the height that is left, so a long list scrolls by itself while
    // the prices and the sort menu stay in view.
    m_column->addWidget(scroll, 1);
    // Nothing is loaded yet at this point, so this call puts up the loading note.
    rebuildBills();
}

// Builds the whole price card from m_args.trackData and leaves placing it to the caller. The
// constructor and rebuildPrices() both use it, so whatever the record holds when it is called is
// what the card shows.
QWidget *PriceTrackEditPage::buildPrices()
{
    const PageStyle &st = currentTheme().page;
    // The head line and the package lines take the same proportions; changing them for one alone
    // would move the figures out from under their captions.
    const QList<int> stretch{2, 1, 1};
    const int discountDecimals = int(Firm::cfg().decimalDiscount);
    // The widgets are collected from top to bottom: the partner's name, the captions, then one
    // line for each package.
    QList<QWidget *> prices;
    // Whose prices these are: the card stands alone under the page's header, which may show
    // another partner's picture or none.
    QString partner = m_args.trackData.tpName.value_or(QString());
    if (partner.isEmpty())
        partner = m_args.tpData.name.value_or(QString());
    QLabel *name = plainLabel(partner, kTextSize + 1, st.text, QFont::Bold);
    name->setObjectName(QStringLiteral("priceTrackPartner"));
    name->setContentsMargins(12, 8, 12, 0);
    prices << name;
    prices << textLine({tt(QStringLiteral("规格")),
                        tt(QStringLiteral("最近")) + QLatin1Char(' ') + m_args.trackData.levelName.value_or(QString()),
                        tt(QStringLiteral("最近折扣"))},
                       stretch, st.secondaryText, st.secondaryText, QStringLiteral("priceTrackHead"));
    const QPointer<PriceTrackEditPage> self(this);
    // as_const makes the loop read the shared list without detaching it, which would copy the
    // details for nothing.
    for (const PriceTrackDetailDataDetail &detail : std::as_const(m_args.trackData.detail)) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("priceTrackLine"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(8);
        QLabel *spec = plainLabel(detail.specName.value_or(QString()), kTextSize, st.secondaryText);
        spec->setObjectName(QStringLiteral("priceTrackCell"));
        row->addWidget(spec, stretch[0]);

        // The price is the way into the dialog of new prices.
        QLabel *price = plainLabel(plainNumber(detail.price), kTextSize, st.text);
        price->setObjectName(QStringLiteral("priceTrackCell"));
        ExIconButton::Params b;
        // The button takes the price label as its face, with the pen glyph beside it, so the
        // figure itself can be pressed as well. Whichever line is pressed, the dialog offers the
        // prices of all packages.
        b.text = price;
        b.icon = kEditGlyph;
        b.iconSize = 14;
        b.color = currentTheme().primary;
        b.infoStyle = ButtonInfoStyle::RTI;
        b.alignment = Qt::AlignRight | Qt::AlignVCenter;
        b.onPressed = [self] {
            if (self)
                self->editPrices(); // not awaited
        };
        auto *button = new ExIconButton(std::move(b));
        button->setObjectName(QStringLiteral("priceTrackPrice"));
        row->addWidget(button, stretch[1], Qt::AlignRight | Qt::AlignVCenter);

        // The discount is rounded to the firm's discount decimals for display only; the record
        // keeps the full value, from which applyTypedPrice() works out the final price.
        QLabel *discount = plainLabel(plainNumber(roundTo(detail.discount, discountDecimals)), kTextSize, st.text);
        discount->setObjectName(QStringLiteral("priceTrackCell"));
        discount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(discount, stretch[2]);
        prices << line;
    }
    return FieldCard::column(prices);
}

// Swaps the price card for one made from the current record, at the same place in the column.
void PriceTrackEditPage::rebuildPrices()
{
    QWidget *fresh = buildPrices();
    // replaceWidget() hands back the layout item of the old card and leaves both item and widget
    // to the caller. The item is deleted here. The card is hidden at once, because deleteLater()
    // removes it only when control is back in the event loop and until then it would lie over the
    // new one.
    if (QLayoutItem *old = m_column->replaceWidget(m_prices, fresh)) {
        delete old;
        m_prices->hide();
        m_prices->deleteLater();
    }
    m_prices = fresh;
}

// The first request waits until the page is shown. A widget can get several show events, for
// instance after being hidden, and m_started keeps the later ones from asking again.
void PriceTrackEditPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    loadBillList(); // not awaited: the page shows the bills when they come
}

// m_loaded is left as it is, so the bills in the old order stay on screen until the new answer
// replaces them, with no loading note in between.
void PriceTrackEditPage::pickSort(int option)
{
    m_sort.pick(option);
    loadBillList(); // not awaited
}

QCoro::Task<void> PriceTrackEditPage::loadBillList()
{
    // The page can be closed while the request runs. The watch tells so afterwards, and it has to
    // be tested before any member is read.
    const Alive alive = m_life.watch();
    // The order asked for is copied, since m_sort may change during the wait. If the user asks by
    // date and then picks price, the answer by date finds sortPrice different from m_sort and is
    // dropped; the second request brings the list to be shown.
    const PriceTrackBillSort sort = m_sort;
    QList<PriceTrackBillData> bills =
        co_await PriceTrackModel::trackBillList(sort.asc, m_args.goodsId, sort.sortPrice, m_args.tpData.id);
    // An answer overtaken by a later pick is not shown.
    if (!alive || sort.asc != m_sort.asc || sort.sortPrice != m_sort.sortPrice)
        co_return;
    m_bills = std::move(bills);
    // From here on an empty list means that there are no bills, no longer that they are still to
    // come.
    m_loaded = true;
    rebuildBills();
}

// Works on one line of the record and touches no widget. For example, 12.345 typed on a line with
// discount 0.9 gives 11.1105, which at two price decimals becomes a final price of 11.11; without
// a discount the factor is 1. The typed price itself is not rounded.
void PriceTrackEditPage::applyTypedPrice(PriceTrackDetailDataDetail &line, const QString &text)
{
    const double price = text.trimmed().isEmpty() ? 0.0 : strToDouble(text);
    line.price = price;
    // The price drives the final price; the discount stays as it was (none counts as none given).
    line.finalPrice = roundTo(price * line.discount.value_or(1.0), int(Firm::cfg().decimalPrice));
}

// Runs from the dialog to the saved price: builds one field per package, waits for the dialog to
// close, sends the record and refreshes the card. It ends early when the page has gone, the dialog
// was not closed by the save button, or the update did not succeed.
QCoro::Task<void> PriceTrackEditPage::editPrices()
{
    // Two guards for two uses: alive covers the code after each wait in this coroutine, self the
    // callbacks that the dialog's fields keep.
    const Alive alive = m_life.watch();
    const PageStyle &st = currentTheme().page;
    const QPointer<PriceTrackEditPage> self(this);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("priceTrackPriceDialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);

    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    QLabel *title =
        plainLabel(tt(QStringLiteral("请输入新的")) + QLatin1Char(' ') + m_args.trackData.levelName.value_or(QString()),
                   14, st.text, QFont::Bold);
    title->setObjectName(QStringLiteral("priceTrackPriceTitle"));
    headerRow->addWidget(title, 1);
    ExIconButton::Params close;
    close.icon = kCloseGlyph;
    close.iconSize = 18;
    close.color = st.secondaryText;
    // Closing this way passes no value, so the answer below reads as false and nothing is sent.
    // The save button passes true.
    close.onPressed = [content] { popDialog(content); };
    auto *closeButton = new ExIconButton(std::move(close));
    closeButton->setObjectName(QStringLiteral("priceTrackPriceClose"));
    headerRow->addWidget(closeButton);
    // The header built here also serves as the handle by which the dialog is dragged.
    makeScaffoldDragHandle(header);
    column->addWidget(header);

    const qsizetype count = m_args.trackData.detail.size();
    for (qsizetype i = 0; i < count; ++i) {
        const PriceTrackDetailDataDetail &line = m_args.trackData.detail[i];
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        QLabel *spec = plainLabel(line.specName.value_or(QString()), kTextSize, st.text, QFont::Bold);
        row->addWidget(spec, 1);
        TextEditor::Params e;
        e.initialText = roundToPrice(line.price);
        e.hintText = tt(QStringLiteral("无"));
        e.keyboardType = KeyboardType::number(true);
        e.decimalLength = kPriceDecimals;
        e.maxLength = kPriceMaxLength;
        e.maxLines = 1;
        e.textAlign = Qt::AlignRight | Qt::AlignVCenter;
        e.selectAllOnFocus = true;
        // The first field has the cursor when the dialog opens; the action Next suits going on
        // from package to package.
        e.autofocus = i == 0;
        e.textInputAction = TextInputAction::Next;
        e.height = 34;
        e.fillColor = st.pageBackground;
        // The callback keeps the line's index, not a reference to it: the list may move its
        // elements when it is written to or copied, and a reference would then point nowhere. The
        // range test covers a record with fewer lines than at the time of building.
        e.onChange = [self, i](const QString &text) {
            if (self && i < self->m_args.trackData.detail.size())
                applyTypedPrice(self->m_args.trackData.detail[i], text);
        };
        auto *editor = new TextEditor(std::move(e));
        editor->setObjectName(QStringLiteral("priceTrackPriceEditor"));
        row->addWidget(editor, 2);
        column->addLayout(row);
    }

    ExButton::Params save;
    save.text = tt(QStringLiteral("保存"));
    save.style = TextStyle{14, QFont::Normal, QColor(Qt::white)};
    save.color = currentTheme().primary;
    save.borderColor = currentTheme().primary;
    save.height = 38;
    save.onPressed = [content] { popDialog(content, true); };
    auto *saveButton = new ExButton(std::move(save));
    saveButton->setObjectName(QStringLiteral("priceTrackPriceSave"));
    column->addWidget(saveButton);

    ScaffoldDialogArgs dialog;
    dialog.footFlex = 2;
    dialog.width = kDialogWidth;
    const QVariant answer = co_await showScaffoldDialog(content, std::move(dialog));
    // alive stands first, because the members used further down may be read only if the page still
    // exists.
    if (!alive || !answer.toBool())
        co_return;

    // The query names whose price is changed: partner, partner type, goods and price level. The
    // packages and their prices travel in the detail list.
    Json query = Json::object();
    query["tp_id"] = jsonOf(m_args.tpData.id);
    query["tp_type"] = jsonOf(m_args.tpData.type);
    query["goods_id"] = m_args.goodsId;
    query["level_id"] = jsonOf(m_args.trackData.levelId);
    const bool done = co_await PriceTrackModel::updateTrackPrice(m_args.trackData.detail, std::move(query));
    if (!alive || !done)
        co_return;
    Toast::show(tt(QStringLiteral("修改成功！")));
    // The flag is set and the card redrawn before saved() is emitted, so a listener that looks at
    // hasSaved() or args() finds the new state.
    m_saved = true;
    rebuildPrices();
    Q_EMIT saved();
}

// Draws one of three states: the loading note before the first answer, the note that there are no
// bills, or one card per bill. The box is emptied first, so it can be called at any time.
void PriceTrackEditPage::rebuildBills()
{
    const PageStyle &st = currentTheme().page;
    // takeAt() gives up the item but deletes neither it nor its widget. The widgets are hidden now
    // and deleted later, so an old card does not show among the new ones until the event loop
    // removes it.
    while (QLayoutItem *item = m_billLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (!m_loaded || m_bills.isEmpty()) {
        QLabel *note = plainLabel(m_loaded ? tt(QStringLiteral("没有交易记录")) : tt(QStringLiteral("加载中...")),
                                  kTextSize, st.secondaryText);
        note->setObjectName(QStringLiteral("priceTrackNote"));
        note->setAlignment(Qt::AlignCenter);
        m_billLayout->addWidget(note);
        // The stretch takes the spare height, so that the note stays at the top and is not spread
        // over the box.
        m_billLayout->addStretch(1);
        return;
    }
    const QList<int> stretch{2, 1, 1};
    for (int i = 0; i < m_bills.size(); ++i) {
        const PriceTrackBillData &bill = m_bills[i];
        auto *content = new QWidget;
        auto *lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto *top = new QHBoxLayout;
        auto *names = new QVBoxLayout;
        QLabel *type = plainLabel(billTypeName(bill.typeId.optional().value_or(0)), kTextSize, st.text, QFont::Bold);
        type->setObjectName(QStringLiteral("priceTrackBillType"));
        QLabel *code = plainLabel(bill.code.optional().value_or(QString()), kTextSize, st.secondaryText);
        code->setObjectName(QStringLiteral("priceTrackBillCode"));
        names->addWidget(type);
        names->addWidget(code);
        top->addLayout(names, 1);
        const QString time = bill.accountTime.optional().value_or(QString());
        // A time that cannot be read is shown as the server sent it; a missing one gives an empty
        // text.
        QLabel *when = plainLabel(timeStrToDateTime(time).valueOr(time), kTextSize, st.text, QFont::Bold);
        when->setObjectName(QStringLiteral("priceTrackBillTime"));
        top->addWidget(when, 0, Qt::AlignRight | Qt::AlignTop);
        lines->addLayout(top);
        // A bill without package prices yields an empty list here and simply gets no boxes.
        for (const PriceTrackBillDataSpecPrice &spec :
             bill.specPrice.optional().value_or(QList<PriceTrackBillDataSpecPrice>())) {
            QWidget *specLine =
                textLine({spec.name.optional().value_or(QString()), roundToPrice(spec.price.optional().value_or(0)),
                          roundToPrice(spec.discount.optional().value_or(0))},
                         stretch, st.text, st.text, QStringLiteral("priceTrackBillSpec"), QMargins(8, 2, 8, 2));
            lines->addWidget(new OutlinedBox(specLine));
        }

        // The whole card is a button. Its callback carries the bill's index in m_bills, which
        // holds because the cards are built anew whenever loadBillList() replaces that list.
        ExIconButton::Params p;
        p.text = content;
        // The card's content takes its whole width: the time stands at the right edge.
        content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        content->setMinimumWidth(1);
        p.alignment = {};
        p.padding = QMargins(8, 6, 8, 6);
        p.backgroundColor = st.card;
        p.borderRadius = CornerRadii::all(8);
        // In the phone layout, without the right to open bills the cards only show.
        if (ENV::desktopMode || m_args.canOpenBill)
            p.onPressed = [this, i] { openBill(i); };
        auto *card = new ExIconButton(std::move(p));
        card->setObjectName(QStringLiteral("priceTrackBill"));
        m_billLayout->addWidget(card);
    }
    m_billLayout->addStretch(1);
}

// The right to open bills is tested here as well as when the cards are made, since the method is
// public and can be called without a card. An index outside the list does nothing.
void PriceTrackEditPage::openBill(int index)
{
    if ((!ENV::desktopMode && !m_args.canOpenBill) || index < 0 || index >= m_bills.size())
        return;
    // Type, id and list are gathered before the dialog is closed: the page sits in that dialog and
    // may go with it, so nothing after popDialog() reads a member.
    const qint64 type = m_bills[index].typeId.optional().value_or(0);
    GoBillFormArgs args;
    args.billId = m_bills[index].id.optional();
    // The form also gets the bills in the order shown here, the opened one included, each with its
    // type because a list can mix several kinds. A missing id or type is passed as 0.
    BillList list;
    for (const PriceTrackBillData &bill : std::as_const(m_bills))
        list.append(BillListItem{bill.id.optional().value_or(0), bill.typeId.optional().value_or(0)});
    args.nextBillList = list;
    // The dialog goes first: the bill opens in a tab under it.
    popDialog(this);
    FormRoutes::inst().goBillForm(type, std::move(args));
}
