/*
 * Gathers goods by id and puts them on sale in the mall under a customer rule and a minimum order
 * quantity. m_goodsIds is the full choice; listData holds only the rows that loadPageData has
 * fetched for it, and m_shelves.totalGoods follows its size. Picking and clearing change the ids
 * first and then reload from the start, while removing one item edits ids and rows in place.
 * saveShelvesInfo sends the ids, the quantity and the chosen price levels, and closes the page on
 * success. The coroutines that touch the page after a wait hold it by QPointer and test that
 * first.
 */
#include "pages/mall/goods_shelves_page.h"

#include "model/firm.h"
#include "model/goods_list_model.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/mall/shop_goods_ids.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/circle_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/media/load_image.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kTickGlyph = 58906;
constexpr int kClearGlyph = 59051;
constexpr int kPickGlyph = 59104;
constexpr int kDeleteGlyph = 59123;
constexpr qreal kCardRadius = 9;
constexpr int kPhotoSize = 50;
// Encloses the goods name in a row's text so that buildListItem can style the name apart from the
// code.
const QString kMark = QStringLiteral("┋");

// A part of the goods card: the card colour with the given corners rounded.
class CardPart : public QWidget
{
public:
    explicit CardPart(CornerRadii radius, QWidget *parent = nullptr) : QWidget(parent), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        BoxDecoration d;
        // The colour is read at each paint and not stored, so a repaint after a theme change
        // already uses the new card colour.
        d.color = currentTheme().page.card;
        d.radius = m_radius;
        paintBoxDecoration(painter, QRectF(rect()), d);
    }

private:
    CornerRadii m_radius;
};

QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    fillBackground(line, currentTheme().general.divider);
    return line;
}

QString allCustomers()
{
    return tt(QStringLiteral("全部客户(不限制)"));
}

} // namespace

GoodsShelvesPage::GoodsShelvesPage(QList<qint64> goodsIds)
{
    setObjectName(QStringLiteral("goodsShelvesPage"));
    pageSize = kPageSize;
    m_shelves.tpList = QList<std::optional<ShelvesDataTpList>>{};
    centerTitle = false;
    listMargin = QMargins(10, 10, 10, 10);
    // The list sits on the card parts: the head opens the card, the closing strip ends it.
    listColor = QColor(Qt::transparent);
    listShadow = BoxShadow{Qt::transparent, 0, {}};
    emptyWidget = {};
    // Only the ids and the total are set here; unlike pickGoods, the constructor starts no load
    // after this call.
    appendGoodsList(goodsIds);
}

QWidget *GoodsShelvesPage::title()
{
    return plainLabel(tt(QStringLiteral("上架货品选择")), currentTheme().page.titleSize, currentTheme().page.text,
                      QFont::Bold);
}

QCoro::Task<void> GoodsShelvesPage::initialData()
{
    // An empty list shows only its head and the closing strip.
    emptyWidget = {};
    co_return;
}

// The total is taken from the merged list and not by adding ids.size(), so it agrees with
// m_goodsIds whatever the merge makes of the two lists.
void GoodsShelvesPage::appendGoodsList(const QList<qint64> &ids)
{
    m_goodsIds = prependGoodsIds(ids, m_goodsIds);
    m_shelves.totalGoods = m_goodsIds.size();
}

// Callers must have finished changing m_goodsIds, because loadPageData reads the list as it stands
// when the load runs. They also must not expect new rows on return.
void GoodsShelvesPage::reloadFromStart()
{
    (void)loadListData(true); // not awaited
}

QCoro::Task<std::optional<QList<ShelvesGoodsData>>> GoodsShelvesPage::loadPageData(int page)
{
    const QPointer<GoodsShelvesPage> self(this);
    const QList<RawGoodsData> goods = co_await rawGoodsPage(m_goodsIds, page, kPageSize);
    // Without the page there is nobody to take the rows; nullopt keeps this apart from an empty
    // list, which is a page that has no goods.
    if (!self)
        co_return std::nullopt;
    QList<ShelvesGoodsData> rows;
    for (const RawGoodsData &g : goods) {
        ShelvesGoodsData row;
        row.id = g.id.get();
        row.name = g.name;
        row.photo = g.photo;
        row.code = g.code;
        rows << row;
    }
    co_return rows;
}

QList<QWidget *> GoodsShelvesPage::buildHeaderActions()
{
    AddIconButton::Params p;
    p.title = tt(QStringLiteral("确认上架"));
    p.icon = kTickGlyph;
    const QPointer<GoodsShelvesPage> self(this);
    p.onTap = [self] {
        if (self)
            (void)self->saveShelvesInfo(); // not awaited
    };
    auto *save = new AddIconButton(std::move(p));
    save->setObjectName(QStringLiteral("shelvesSave"));
    return {save};
}

// --- the rule card and the list head -------------------------------------------------------------

QString GoodsShelvesPage::ruleText() const
{
    // An unset allTp counts as all customers, the state before a rule is chosen. Otherwise the
    // text is the level names that chooseRule joined.
    return m_shelves.allTp.value_or(true) ? allCustomers() : m_levelText;
}

QWidget *GoodsShelvesPage::ruleCard()
{
    // Built once and handed out again on later calls. The quantity typed into m_moq is stored
    // nowhere else until it is saved, so a new card would put it back to 1.
    if (m_ruleCard)
        return m_ruleCard;
    const ThemeData &theme = currentTheme();
    const QPointer<GoodsShelvesPage> self(this);
    auto *card = new CardPart(CornerRadii::all(kCardRadius));
    card->setObjectName(QStringLiteral("shelvesRuleCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(0);

    ClickSelectItem<QString>::Params rp;
    rp.title = tt(QStringLiteral("限定客户"));
    rp.titleWidth = 80;
    rp.value = ruleText();
    // The order is a contract with chooseRule, which receives the index: 0 is all customers, 1 is
    // the choice by price level.
    rp.items = {allCustomers(), tt(QStringLiteral("按报价类型选择"))};
    rp.onSelected = [self](int index) {
        if (self)
            (void)self->chooseRule(index); // not awaited
    };
    auto *rule = new ClickSelectItem<QString>(std::move(rp));
    rule->setObjectName(QStringLiteral("shelvesRuleItem"));
    m_ruleItem = rule;
    column->addWidget(rule);
    column->addWidget(divider());

    auto *moqRow = new QWidget;
    auto *line = new QHBoxLayout(moqRow);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(0);
    QLabel *label = plainLabel(tt(QStringLiteral("起订量")), 14.2, theme.page.text);
    label->setFixedWidth(80);
    line->addWidget(label);
    TextEditor::Params mp;
    mp.initialText = QStringLiteral("1");
    mp.keyboardType = KeyboardType::number(true, false);
    // The firm's setting gives the number of decimals for quantities; 2 is used while it is unset.
    mp.decimalLength = int(Firm::cfg().decimalQty.optional().value_or(2));
    mp.selectAllOnFocus = true;
    mp.textInputAction = TextInputAction::Next;
    mp.maxLines = 1;
    m_moq = new TextEditor(std::move(mp));
    m_moq->setObjectName(QStringLiteral("shelvesMoq"));
    line->addWidget(m_moq, 1);
    column->addWidget(moqRow);
    m_ruleCard = card;
    return card;
}

QCoro::Task<void> GoodsShelvesPage::chooseRule(int index)
{
    const QPointer<GoodsShelvesPage> self(this);
    if (index == 0) {
        m_shelves.allTp = true;
        // The levels must go along with the flag: saveShelvesInfo builds its list from m_levels
        // and does not look at allTp.
        m_levels.clear();
        m_levelText.clear();
    } else if (index == 1) {
        m_shelves.allTp = false;
        // The current levels go in as the starting selection, and the answer replaces them as a
        // whole instead of being added.
        const QList<PriceLevelData> levels =
            co_await selectPriceLevel({.multiSelect = true, .selectLevelList = m_levels});
        if (!self)
            co_return;
        m_levels = levels;
        QStringList names;
        for (const PriceLevelData &level : m_levels)
            names << level.name.get();
        m_levelText = names.join(QStringLiteral(",  "));
    } else {
        co_return;
    }
    // The item is told its text as well as its index, because for index 1 the line shows the
    // chosen levels, such as "A,  B", and not the menu entry. The cast holds because ruleCard
    // stores only this type in m_ruleItem; a null pointer skips the step.
    if (auto *rule = static_cast<ClickSelectItem<QString> *>(m_ruleItem.data()))
        rule->setSelected(index, ruleText());
    listProvider->notifyListeners();
}

QWidget *GoodsShelvesPage::headRow()
{
    const ThemeData &theme = currentTheme();
    const QPointer<GoodsShelvesPage> self(this);
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("shelvesHead"));
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(6);
    // Clearing is offered only when something is chosen, as decided at the time the head is built.
    if (!m_goodsIds.isEmpty()) {
        ExIconButton::Params cp;
        cp.icon = kClearGlyph;
        cp.iconSize = 20;
        cp.color = theme.page.secondaryText;
        cp.onPressed = [self] {
            if (self)
                (void)self->clearGoods(); // not awaited
        };
        auto *clear = new ExIconButton(cp);
        clear->setObjectName(QStringLiteral("shelvesClear"));
        line->addWidget(clear);
    }
    // Counts the chosen ids, not the loaded rows: with 120 ids and only the first page fetched it
    // still says 120.
    m_headCount = plainLabel(ttArgs(QStringLiteral("添加货品 共%s款"),
                                    {QString::number(m_shelves.totalGoods.value_or(0))}),
                             14.2, theme.page.text, QFont::Bold);
    m_headCount->setObjectName(QStringLiteral("shelvesCount"));
    line->addWidget(m_headCount, 1);
    ExIconButton::Params pp;
    pp.icon = kPickGlyph;
    pp.iconSize = 16;
    pp.text = plainLabel(tt(QStringLiteral("去选货")), 13, theme.primary);
    pp.color = theme.primary;
    pp.infoStyle = ButtonInfoStyle::RIT;
    pp.onPressed = [self] {
        if (self)
            (void)self->pickGoods(); // not awaited
    };
    auto *pick = new ExIconButton(pp);
    pick->setObjectName(QStringLiteral("shelvesPick"));
    line->addWidget(pick);
    return head;
}

QWidget *GoodsShelvesPage::buildListFirstWidget()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The kept card moves into the new box; the base deletes the old one afterwards.
    column->addWidget(ruleCard());
    column->addSpacing(10);
    auto *top = new CardPart(CornerRadii::top(kCardRadius));
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(0);
    topColumn->addWidget(headRow());
    topColumn->addWidget(divider());
    column->addWidget(top);
    return box;
}

QWidget *GoodsShelvesPage::buildListLastWidget()
{
    auto *strip = new CardPart(CornerRadii::bottom(kCardRadius));
    strip->setObjectName(QStringLiteral("shelvesEnd"));
    strip->setFixedHeight(10);
    return strip;
}

QCoro::Task<void> GoodsShelvesPage::pickGoods()
{
    const QPointer<GoodsShelvesPage> self(this);
    const std::optional<QList<qint64>> ids = co_await pickShopGoods();
    // No value means there is no choice to take over, so the list stays as it is and no reload
    // starts.
    if (!self || !ids)
        co_return;
    appendGoodsList(*ids);
    reloadFromStart();
}

QCoro::Task<void> GoodsShelvesPage::clearGoods()
{
    const QPointer<GoodsShelvesPage> self(this);
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认清空当前所有货品吗?")));
    if (!self || !yes)
        co_return;
    // The rows are emptied together with the ids, so that no old goods remain in listData while
    // the reload is still under way.
    m_goodsIds.clear();
    listData.clear();
    m_shelves.totalGoods = 0;
    reloadFromStart();
}

// Edits the loaded rows in place instead of reloading. The two counts differ on purpose: with 120
// ids and 50 rows loaded, removing a loaded item leaves totalGoods at 119 and itemCount at 49.
// itemCount has to be set before the listeners are told, or they would work with one row too many.
void GoodsShelvesPage::removeGoods(qint64 id)
{
    m_goodsIds.removeAll(id);
    // The row's id is optional, and an unset one equals no number, so such a row is never removed
    // here.
    listData.removeIf([id](const ShelvesGoodsData &row) { return row.id == id; });
    m_shelves.totalGoods = m_goodsIds.size();
    listProvider->itemCount = int(listData.size());
    listProvider->notifyListeners();
}

// --- rows ----------------------------------------------------------------------------------------

QWidget *GoodsShelvesPage::buildListItem(int, const ShelvesGoodsData &row)
{
    const ThemeData &theme = currentTheme();
    const QPointer<GoodsShelvesPage> self(this);
    // Copied out of the row because the tap handlers run later, when listData may have been
    // changed or cleared and the reference would no longer hold.
    const qint64 id = row.id.value_or(0);
    // Square corners, so that the rows join the rounded head above and the closing strip below
    // into one card.
    auto *item = new CardPart(CornerRadii{});
    item->setObjectName(QStringLiteral("shelvesRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(10, 6, 10, 6);
    line->setSpacing(8);
    auto *photo =
        new GoodsImageWidget({.url = row.photo.value_or(QString()), .size = kPhotoSize, .suffix = kThumbSuffix});
    photo->setObjectName(QStringLiteral("shelvesPhoto"));
    line->addWidget(photo);

    auto *textArea = new ClickArea([self, id] {
        if (self)
            (void)Routes::inst().to<GoodsInfoPage>({.goodsId = id}); // not awaited
    });
    textArea->setObjectName(QStringLiteral("shelvesText"));
    auto *textColumn = new QVBoxLayout(textArea);
    textColumn->setContentsMargins(0, 0, 0, 0);
    SuperRichText::Options o;
    o.style = RichTextStyle{12, 400, theme.page.secondaryText};
    // For code "A12" and name "Cup" the text is "A12", a line break, then "┋Cup┋". The marker
    // style sets only its second value, 700 in place of 400, and leaves the other two to the base
    // style.
    auto *text = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, std::nullopt})},
                                   row.code.value_or(QString()) + QStringLiteral("\n") + kMark +
                                       row.name.value_or(QString()) + kMark,
                                   o);
    text->setObjectName(QStringLiteral("shelvesName"));
    // The label covers the click area; without this it would be the target of the mouse events
    // meant for the area beneath it.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    textColumn->addWidget(text);
    line->addWidget(textArea, 1);

    ExIconButton::Params dp;
    dp.icon = kDeleteGlyph;
    dp.iconSize = 18;
    dp.color = theme.page.secondaryText;
    dp.onPressed = [self, id] {
        if (self)
            self->removeGoods(id);
    };
    auto *remove = new ExIconButton(dp);
    remove->setObjectName(QStringLiteral("shelvesDelete"));
    line->addWidget(remove);
    return item;
}

// --- shelving ------------------------------------------------------------------------------------

QCoro::Task<void> GoodsShelvesPage::saveShelvesInfo()
{
    // m_saving is set before the question is asked and stays set until the server has answered, so
    // a second tap cannot open another dialog or send the goods twice.
    if (m_saving)
        co_return;
    takeFocusAway();
    // Exactly kMaxGoods items still pass. The 1000 is written out in the message, so the text and
    // the constant have to change together.
    if (m_goodsIds.size() > kMaxGoods) {
        uiToast(tt(QStringLiteral("每次上架货品不能超过1000个")));
        co_return;
    }
    if (m_goodsIds.isEmpty()) {
        uiToast(tt(QStringLiteral("没有添加任何货品，不能上架")));
        co_return;
    }
    const QPointer<GoodsShelvesPage> self(this);
    // Set only after the checks above, which return without touching it. From here on, each way
    // out that leaves the page alive has to reset it, or the save button would stay without
    // effect.
    m_saving = true;
    const bool yes = co_await uiConfirm(
        ttArgs(QStringLiteral("确认当前%s款货品上架到商城吗？"), {QString::number(m_goodsIds.size())}));
    if (!self)
        co_return;
    if (!yes) {
        m_saving = false;
        co_return;
    }
    QStringList levelIds;
    // Levels with the ids 3 and 7 are sent as "3,7". Under the rule for all customers m_levels has
    // been cleared, so the text is empty.
    for (const PriceLevelData &level : m_levels)
        levelIds << QString::number(level.id.get());
    const double moq = strToDouble(m_moq ? m_moq->text() : QString());
    const bool shelved = co_await GoodsListModel::batchShelves(m_goodsIds, moq, levelIds.join(QStringLiteral(",")));
    if (!self)
        co_return;
    m_saving = false;
    // The value true tells the opener that goods were shelved. After a failure the page stays open
    // with its choice intact, and as m_saving is already reset the user can try again.
    if (shelved)
        Routes::inst().back(QVariant(true));
}
