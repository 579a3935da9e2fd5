/*
 * Shows the goods' SKU pictures as a strip of cards below the specs, colours and sizes to choose
 * from, and hands an edited list back on save. The state is m_skuList, the index m_current and
 * m_chosen, which follows the ids of the current card. Tapping a card copies its ids into
 * m_chosen, tapping a value writes into the current card, and redraw() then builds the content
 * anew. A picture taken on the blank card at index 0 makes it a normal card and puts a fresh blank
 * one before it. show() waits for the dialog and returns what save() passed to onSave.
 */
#include "pages/base/goods/select_sku_image_sheet.h"

#include "model/firm.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/media/load_image.h"
#include "widgets/media/select_image.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kCloseGlyph = 0xE620;
constexpr int kCheckGlyph = 0xE61A;
constexpr int kDialogWidth = 800;
constexpr int kStripHeight = 180;
constexpr int kCardWidth = 110;
constexpr int kPictureSize = 65;
// These are also the indexes into m_chosen and into the wanted array of tapValue(), so they have
// to stay 0 to 2.
constexpr int kSpec = 0, kColor = 1, kSize = 2;

// A card of the strip: a rounded box, framed in the highlight colour while current.
class CardBox : public ClickArea
{
public:
    // The flag is fixed for the life of the box: another card gets the highlight only when
    // redraw() makes new boxes.
    CardBox(bool current, std::function<void()> onTap) : ClickArea(std::move(onTap)), m_current(current) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeData &theme = currentTheme();
        p.setPen(QPen(m_current ? theme.primary : theme.general.divider, m_current ? 2 : 1));
        p.setBrush(theme.general.card);
        // Drawn 1 in from each edge so the 2 wide frame is not cut: on a card 110 wide the outline
        // runs at 1 and 109, and the pen covers 0 to 110.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }

private:
    bool m_current;
};

// A card without any picture record counts as empty too. savedCards() leaves empty cards out, and
// deleteCard() removes them without asking.
bool emptyPicture(const GoodsSkuImageData &card)
{
    return !card.imgData || card.imgData->isEmpty();
}

// Anything other than kSpec and kColor gets the size name; a name that is not set comes back as an
// empty string.
QString typeName(int dimension)
{
    const FirmDataConfig &cfg = Firm::cfg();
    const auto &name = dimension == kSpec    ? cfg.specTypeName
                       : dimension == kColor ? cfg.colorTypeName
                                             : cfg.sizeTypeName;
    return name.optional().value_or(QString());
}

} // namespace

SelectSkuImageSheet::SelectSkuImageSheet(GoodsInfoModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("selectSkuImageSheet"));
    // Only the specs selected for the goods are offered. One without an id gets 0, the mark for
    // "none chosen", so its button is not drawn as selected.
    for (const UnitDataSpecList &spec : m_model.selectUnit().specList)
        if (spec.select)
            m_specList << Value{spec.id.optional().value_or(0), spec.name, false};
    // The firm's id wins over the standard one: id 12 gives {12, name, false}, while no id but
    // stdId 7 gives {7, name, true}. The flag is needed because the two kinds of id share one
    // field.
    auto values = [this](qint64 skuType) {
        QList<Value> out;
        if (const auto *list = m_model.skuMap.find(skuType))
            for (const SkuGroupDataSkuList &v : *list)
                out << Value{v.id ? *v.id : v.stdId.value_or(0), v.name, !v.id.has_value()};
        return out;
    };
    // The model's type ids are 2 for colour and 1 for size, the reverse of kColor and kSize here,
    // so the two numberings must not be mixed.
    m_colorList = values(2);
    m_sizeList = values(1);
    // The cards and the column both have to exist before the first redraw(), which reads the one
    // and fills the other.
    loadSkuList();
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    redraw();
}

SelectSkuImageSheet::~SelectSkuImageSheet() = default;

// The sheet keeps a reference to the model, which therefore has to outlive the dialog. An empty
// list and no list differ: the first means saved without pictures, the second means closed without
// saving.
QCoro::Task<std::optional<QList<GoodsSkuImageData>>> SelectSkuImageSheet::show(GoodsInfoModel &model)
{
    auto *sheet = new SelectSkuImageSheet(model);
    // Shared between this coroutine and the callback stored in the sheet, so the result does not
    // depend on the sheet still existing when the dialog ends.
    auto saved = std::make_shared<std::optional<QList<GoodsSkuImageData>>>();
    sheet->onSave = [saved](QList<GoodsSkuImageData> list) { *saved = std::move(list); };
    ScaffoldDialogArgs args;
    args.width = kDialogWidth;
    args.barrierDismissible = false;
    co_await showScaffoldDialog(sheet, args);
    co_return *saved;
}

std::shared_ptr<GoodsSkuImageData> SelectSkuImageSheet::blankCard(const GoodsInfoModel &model)
{
    auto card = std::make_shared<GoodsSkuImageData>();
    card->goodsId = model.goodsInfo.id;
    // The empty record is what makes card() build a picture slot; with no record the blank card
    // would offer no place to pick a picture.
    card->imgData = ImgData{};
    return card;
}

// Index 0 is the blank card from here on; deleteCard(), tapValue() and pictureTaken() rely on
// that.
void SelectSkuImageSheet::loadSkuList()
{
    m_skuList.clear();
    m_skuList << blankCard(m_model);
    // A goods without an id (a new goods) has no stored cards to show.
    if (!m_model.goodsInfo.id)
        return;
    for (const GoodsSkuImageData &stored : m_model.skuImageList) {
        // A copy, so edits do not reach the model's list when the sheet is closed without saving.
        auto card = std::make_shared<GoodsSkuImageData>(stored);
        // A stored card that has only its image name gets a record made from it, so it has a slot
        // like the others.
        if (!card->imgData)
            card->imgData = ImgData::net(card->image);
        m_skuList << card;
    }
}

QList<GoodsSkuImageData> SelectSkuImageSheet::cards() const
{
    QList<GoodsSkuImageData> out;
    for (const auto &card : m_skuList)
        out << *card;
    return out;
}

// Besides the blank card this drops the cards whose picture was deleted: a blank, a filled and an
// emptied card give a list of one.
QList<GoodsSkuImageData> SelectSkuImageSheet::savedCards() const
{
    QList<GoodsSkuImageData> out;
    for (const auto &card : m_skuList)
        if (!emptyPicture(*card))
            out << *card;
    return out;
}

void SelectSkuImageSheet::redraw()
{
    // The old content goes as a whole; the tapped button that asked for the redraw is inside it.
    retireLayoutWidget(m_column, m_content);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(head());

    auto *body = new QWidget;
    auto *bc = new QVBoxLayout(body);
    bc->setContentsMargins(15, 5, 15, 15);
    bc->setSpacing(8);
    // A dimension without values gets no section at all, not even its title.
    if (!m_specList.isEmpty())
        bc->addWidget(valueSection(typeName(kSpec), kSpec, m_specList));
    if (!m_colorList.isEmpty())
        bc->addWidget(valueSection(typeName(kColor), kColor, m_colorList));
    if (!m_sizeList.isEmpty())
        bc->addWidget(valueSection(typeName(kSize), kSize, m_sizeList));
    bc->addWidget(plainLabel(tt(QStringLiteral("请添加图片......")), 13, currentTheme().page.secondaryText));

    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (int i = 0; i < m_skuList.size(); ++i)
        row->addWidget(card(i));
    row->addStretch(1);
    auto *stripView = new MousePanScrollView(strip, {.scrollDirection = Qt::Horizontal});
    stripView->setObjectName(QStringLiteral("skuImageStrip"));
    stripView->setFixedHeight(kStripHeight);
    bc->addWidget(stripView);
    bc->addStretch(1);

    auto *scroll = new MousePanScrollView(body);
    scroll->setObjectName(QStringLiteral("skuImageScroll"));
    col->addWidget(scroll, 1);

    m_content = content;
    m_column->addWidget(content);
}

QWidget *SelectSkuImageSheet::head()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(5, 5, 10, 5);
    row->setSpacing(8);
    ExIconButton::Params close;
    close.icon = kCloseGlyph;
    close.iconSize = 22;
    close.color = currentTheme().page.text;
    // Closes without calling onSave, so show() returns no list.
    close.onPressed = [this] { popDialog(this); };
    auto *closeButton = new ExIconButton(std::move(close));
    closeButton->setObjectName(QStringLiteral("skuImageClose"));
    row->addWidget(closeButton);
    auto *hint = plainLabel(tt(QStringLiteral("请先点选SKU，再选择图片")), 14.2, currentTheme().page.text);
    makeScaffoldDragHandle(hint);
    row->addWidget(hint, 1);
    ExIconButton::Params savep;
    savep.icon = kCheckGlyph;
    savep.iconSize = 18;
    savep.color = currentTheme().primary;
    savep.text = plainLabel(tt(QStringLiteral("保存")), 14.2, currentTheme().primary);
    savep.padding = QMargins(8, 4, 8, 4);
    savep.onPressed = [this] { save(); };
    auto *saveButton = new ExIconButton(std::move(savep));
    saveButton->setObjectName(QStringLiteral("skuImageSave"));
    row->addWidget(saveButton);
    return box;
}

QWidget *SelectSkuImageSheet::valueSection(const QString &title, int dimension, const QList<Value> &values)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 5, 0, 0);
    col->setSpacing(6);
    col->addWidget(plainLabel(title, 14.2, currentTheme().page.text, QFont::Bold));
    auto *wrap = new QWidget;
    auto *flow = new WrapLayout(8, 8, wrap);
    for (const Value &value : values) {
        // The test for 0 keeps a value without an id from looking chosen while nothing is chosen.
        // The tap handler holds its own copy of the value and does not depend on this loop's
        // reference.
        auto *button = new WrapTextButton({.text = value.name,
                                           .selected = value.id != 0 && value.id == m_chosen[dimension],
                                           .padding = QMargins(10, 5, 10, 5),
                                           .onTap = [this, dimension, value] { tapValue(dimension, value); }});
        button->setObjectName(QStringLiteral("skuImageValue%1").arg(dimension));
        flow->addWidget(button);
    }
    col->addWidget(wrap);
    return box;
}

// The handlers made here keep the card's index, not the card, so a change to the order or length
// of m_skuList has to be followed by redraw().
QWidget *SelectSkuImageSheet::card(int index)
{
    GoodsSkuImageData &card = *m_skuList.at(index);
    const bool current = index == m_current;
    auto *box = new CardBox(current, [this, index] {
        tapCard(index);
        redraw();
    });
    box->setObjectName(QStringLiteral("skuImageCard"));
    box->setFixedSize(kCardWidth, kStripHeight - 10);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(8, 22, 8, 8);
    col->setSpacing(2);
    for (const QString &name : {card.specName, card.colorName, card.sizeName})
        if (!name.isEmpty()) {
            QLabel *label = plainLabel(name, 12, currentTheme().page.text);
            label->setAlignment(Qt::AlignHCenter);
            col->addWidget(label);
        }
    if (card.imgData) {
        SelectImage::Params p;
        // The slot gets the address of the card's own record. That is why the list holds shared
        // pointers: prepending a card moves the pointers, not the record.
        p.imgData = &*card.imgData;
        p.width = kPictureSize;
        p.height = kPictureSize;
        p.fileName = m_model.codeCtrl + m_model.nameCtrl;
        // The slot belongs to its card: a pick there is made on that card.
        p.beforeSelect = [this, index] {
            // Makes this card current first, so that checkSelection() judges its ids and not those
            // of the card tapped before.
            if (index != m_current)
                tapCard(index);
            return checkSelection();
        };
        p.onChanged = [this, index](const ImgData &) { pictureTaken(index); };
        auto *slot = new SelectImage(std::move(p));
        slot->setObjectName(QStringLiteral("skuImageSlot"));
        col->addWidget(slot, 0, Qt::AlignHCenter);
    }
    col->addStretch(1);
    // The blank card has no delete button, and the others show it only while they are current.
    if (current && index > 0) {
        auto *remove = new ClickArea([this, index] { deleteCard(index); }, box);
        remove->setObjectName(QStringLiteral("skuImageDelete"));
        auto *rl = new QVBoxLayout(remove);
        rl->setContentsMargins(0, 0, 0, 0);
        auto *glyph = new LoadAssetImage(QStringLiteral("delete"), 18, 18);
        // Lets the press through the glyph to the click area around it.
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        rl->addWidget(glyph);
        remove->setFixedSize(20, 20);
        // Placed by hand, outside the layout: 2 down plus 20 high just fills the layout's top
        // margin of 22, so the names start below it.
        remove->move(2, 2);
    }
    return box;
}

// Changes only the state and does not redraw; the caller does that where it is wanted. Absent ids
// become 0, and an index out of range is ignored.
void SelectSkuImageSheet::tapCard(int index)
{
    if (index < 0 || index >= m_skuList.size())
        return;
    const GoodsSkuImageData &card = *m_skuList.at(index);
    m_current = index;
    m_chosen[kSpec] = card.specId.value_or(0);
    m_chosen[kColor] = card.colorId.value_or(0);
    m_chosen[kSize] = card.sizeId.value_or(0);
}

void SelectSkuImageSheet::tapValue(int dimension, const Value &value)
{
    // The choice as it would be after the tap is tried on a copy, so a refusal leaves m_chosen and
    // the card as they were. Suppose a card holds spec 5, colour 8 and no size: for a new card,
    // spec 5 alone passes, then colour 8 is refused while colour 9 is accepted.
    qint64 wanted[3] = {m_chosen[kSpec], m_chosen[kColor], m_chosen[kSize]};
    wanted[dimension] = value.id;
    // A card that names no colour (or size) holds the picture of every colour (or size) of its spec.
    for (qsizetype i = 1; i < m_skuList.size(); ++i) {
        const GoodsSkuImageData &card = *m_skuList.at(i);
        const qint64 color = card.colorId.value_or(0);
        const qint64 size = card.sizeId.value_or(0);
        if (card.specId.value_or(0) == wanted[kSpec] && (color == wanted[kColor] || color == 0) &&
            (size == wanted[kSize] || size == 0)) {
            showTipsDialog({.content = card.specName + QLatin1Char('/') + card.colorName + QLatin1Char('/') +
                                       card.sizeName + tt(QStringLiteral("已经设置了图片")) + QStringLiteral("！")});
            return;
        }
    }
    // The card and m_chosen are changed together; otherwise tapping the card again would bring
    // back the old choice.
    GoodsSkuImageData &card = *m_skuList.at(m_current);
    m_chosen[dimension] = value.id;
    if (dimension == kSpec) {
        card.specName = value.name;
        card.specId = value.id;
    } else if (dimension == kColor) {
        card.colorName = value.name;
        card.colorId = value.id;
        card.stdColor = value.standard;
    } else {
        card.sizeName = value.name;
        card.sizeId = value.id;
        card.stdSize = value.standard;
    }
    redraw();
}

// Reports the first gap in the order spec, colour, size. A spec is always required, a colour or
// size only when the model's emptyColor() or emptySize() is false: {5, 0, 3} asks for the colour
// if emptyColor() is false.
bool SelectSkuImageSheet::checkSelection()
{
    std::optional<int> missing;
    if (m_chosen[kSpec] == 0)
        missing = kSpec;
    else if (m_chosen[kColor] == 0 && !m_model.emptyColor())
        missing = kColor;
    else if (m_chosen[kSize] == 0 && !m_model.emptySize())
        missing = kSize;
    if (!missing)
        return true;
    uiToast(ttArgs(QStringLiteral("请在上面先点先选%s,再添加图片"), {typeName(*missing)}));
    return false;
}

void SelectSkuImageSheet::pictureTaken(int index)
{
    // The filled card moves to index 1. The new blank becomes current, and the choice is cleared
    // to match it, so the next picture starts from nothing.
    if (index == 0) {
        m_chosen[kSpec] = m_chosen[kColor] = m_chosen[kSize] = 0;
        m_skuList.prepend(blankCard(m_model));
        m_current = 0;
    } else if (m_skuList.at(index)->imgData) {
        m_skuList.at(index)->imgData->source = ImgSource::file;
    }
    // The slot that took the picture finishes its own drawing first.
    QMetaObject::invokeMethod(
        this, [this] { redraw(); }, Qt::QueuedConnection);
}

QCoro::Task<void> SelectSkuImageSheet::deleteCard(int index)
{
    if (m_busy || index <= 0 || index >= m_skuList.size())
        co_return;
    // Holding the card itself, not its index, keeps the right one in hand while the question is
    // open.
    std::shared_ptr<GoodsSkuImageData> card = m_skuList.at(index);
    // Deleting takes two steps for a card with a picture: the first empties it and leaves it in
    // the strip, the second comes here and removes the card.
    if (emptyPicture(*card)) {
        m_skuList.removeAt(index);
        m_current = 0;
        m_chosen[kSpec] = m_chosen[kColor] = m_chosen[kSize] = 0;
        redraw();
        co_return;
    }
    QPointer<SelectSkuImageSheet> self(this);
    m_busy = true;
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认删除图片吗？")));
    // The sheet may be destroyed while the question is open, so no member is touched before this
    // check.
    if (!self)
        co_return;
    m_busy = false;
    if (!yes)
        co_return;
    // The stored name stays on the card; only what it shows goes.
    card->imgData->path = QString();
    card->imgData->bytes.reset();
    redraw();
}

void SelectSkuImageSheet::save()
{
    // Has to run before the dialog closes, since show() reads the result as soon as its wait ends.
    if (onSave)
        onSave(savedCards());
    popDialog(this, true);
}
