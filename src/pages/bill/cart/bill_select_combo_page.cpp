/*
 * Lets the user count combos and, on save, turns the counts into lines of the bill. Rows are
 * loaded page by page under the current search text, while counts live in m_selection, a list of
 * combo copies kept apart from the loaded rows. A press or typed number changes that list first,
 * and refreshCounts then writes it back to the row editors and the footer. The bill stays
 * untouched until save, which walks a copy of the selection and has addMembers load the members of
 * each combo and add them as cart lines. The waiting methods are coroutines, and the page or the
 * bill may be gone when they resume.
 */
#include "pages/bill/cart/bill_select_combo_page.h"

#include "entity/base/combo_goods_detail_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/goods_info_model.h"
#include "model/goods_list_model.h"
#include "pages/base/combo/combo_goods_info_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kMark = QStringLiteral("┋");
constexpr int kSearchGlyph = 59260;

// Colours and sizes of the combo page, from the theme in force.
struct ComboLook
{
    QColor text;
    QColor grey;
    QColor card;
    QColor primary;
    QColor pink = QColor::fromRgba(0xFFE91E63);
    QColor white = QColor::fromRgba(0xFFFFFFFF);
    qreal nameSize = 14.2;
    qreal smallSize = 12;
    int pictureSize = 60;
    int editorBox = 130;
    int footerHeight = 70;
    int iconSize = 22;

    // Reads the theme at the moment of the call, so a widget has the colours that were in force
    // when it was built. The pink, the white and the sizes are fixed and do not follow the theme.
    static ComboLook current()
    {
        const ThemeData &t = currentTheme();
        ComboLook l;
        l.text = t.page.text;
        l.grey = t.page.secondaryText;
        l.card = t.page.card;
        l.primary = t.primary;
        return l;
    }
};

// A text without maxLines may grow to any height and gets no ellipsis; one with a limit is cut
// with an ellipsis at that line. The name becomes the object name, by which the label can be
// found.
SuperRichText *lines(const QString &text, qreal size, int weight, const QColor &color, std::optional<int> maxLines,
                     const char *name)
{
    SuperRichText::Options o;
    o.style = RichTextStyle{size, weight, color};
    o.maxLines = maxLines;
    if (maxLines)
        o.overflow = TextOverflow::Ellipsis;
    auto *label = new SuperRichText({}, text, o);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A combo without an id counts as 0, the same value that the row property, the editor map and the
// selection then use as its key.
qint64 comboIdOf(const GoodsComboData &combo)
{
    return combo.id.optional().value_or(0);
}

} // namespace

BillSelectComboPage::BillSelectComboPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("billSelectComboPage"));
    centerTitle = false;
    pageSize = kPageSize;
    listMargin = QMargins(10, 5, 10, 5);
}

BillSelectComboPage::~BillSelectComboPage() = default;

double BillSelectComboPage::chosenCount(qint64 comboId) const
{
    for (const GoodsComboData &c : m_selection)
        if (comboIdOf(c) == comboId)
            return c.inputQty;
    return 0;
}

// --- loading -------------------------------------------------------------------------------------

QCoro::Task<void> BillSelectComboPage::initialData()
{
    centerTitle = false;
    pageSize = kPageSize;
    co_return;
}

QCoro::Task<std::optional<QList<GoodsComboData>>> BillSelectComboPage::loadPageData(int page)
{
    const QPointer<QObject> alive(this);
    QList<GoodsComboData> rows = co_await GoodsListModel::loadComboGoodsList(page, kPageSize, m_searchText, 1);
    // The page may be destroyed while the request runs; nullopt then tells the base that there is
    // no answer, as opposed to an empty list, which is an answer with no rows.
    if (!alive)
        co_return std::nullopt;
    co_return rows;
}

// --- title bar ------------------------------------------------------------------------------------

QWidget *BillSelectComboPage::title()
{
    const TextStyle style = currentTheme().components.appBarTitle;
    auto *label = new QLabel(Firm::billConfigList.value(m_args.bm->typeId).typeName.value_or(QString()));
    label->setTextFormat(Qt::PlainText);
    label->setFont(sysFont(style.size, QFont::Bold));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
    label->setObjectName(QStringLiteral("pageTitle"));
    return label;
}

QList<QWidget *> BillSelectComboPage::buildHeaderActions()
{
    const ComboLook look = ComboLook::current();
    auto text = [&look](const QString &t) {
        auto *label = new QLabel(t);
        label->setTextFormat(Qt::PlainText);
        label->setFont(sysFont(14));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, look.text);
        label->setPalette(pal);
        return label;
    };
    ExIconButton::Params s;
    s.icon = kSearchGlyph;
    s.iconSize = look.iconSize;
    s.color = look.text;
    s.text = text(tt(QStringLiteral("查找")));
    s.infoStyle = ButtonInfoStyle::RIT;
    // QCoro tasks start running at the call, so the handler can drop the returned task and the
    // search carries on by itself. The same holds for the add and save buttons.
    s.onPressed = [this] { search(); };
    m_searchButton = new ExIconButton(s);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));

    ExIconButton::Params a;
    a.text = text(tt(QStringLiteral("新增套件")));
    a.padding = QMargins(8, 3, 10, 3);
    a.onPressed = [this] { addCombo(); };
    m_addButton = new ExIconButton(a);
    m_addButton->setObjectName(QStringLiteral("addComboButton"));
    return {m_searchButton, m_addButton};
}

QCoro::Task<void> BillSelectComboPage::search()
{
    const QPointer<QObject> alive(this);
    takeFocusAway();
    const ComboLook look = ComboLook::current();
    auto *hint = new QLabel(tt(QStringLiteral("不输入，勾选后，则显示所有套件")));
    hint->setObjectName(QStringLiteral("searchHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setAlignment(Qt::AlignCenter);
    hint->setFont(sysFont(look.smallSize));
    QPalette pal = hint->palette();
    pal.setColor(QPalette::WindowText, look.grey);
    hint->setPalette(pal);
    InputDialogArgs args;
    args.subTitle = hint;
    args.maxLength = 20;
    args.textAlign = Qt::AlignHCenter;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入套件编号或名称")), args);
    // A cancelled dialog gives nullopt and leaves the old search in force. A confirmed empty text
    // is a real answer: it replaces the old search, and the list shows all combos again, as the
    // hint promises.
    if (!alive || !text)
        co_return;
    m_searchText = *text;
    co_await reloadAndWait();
}

QCoro::Task<void> BillSelectComboPage::addCombo()
{
    const QPointer<QObject> alive(this);
    takeFocusAway();
    const std::optional<GoodsComboData> made = co_await ComboGoodsInfoPage::edit(std::nullopt);
    // Without a result the editor was left with nothing saved, so the list and its scroll position
    // stay as they are. Counts already chosen survive the reload, because they are held in
    // m_selection and not in the rows.
    if (alive && made)
        co_await reloadAndWait();
}

// --- rows ----------------------------------------------------------------------------------------

QWidget *BillSelectComboPage::buildListItem(int, const GoodsComboData &combo)
{
    const ComboLook look = ComboLook::current();
    const qint64 id = comboIdOf(combo);
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("comboRow"));
    item->setProperty("comboId", id);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(10, 8, 8, 8);
    row->setSpacing(8);

    // A combo without a photo gets no placeholder; its texts take over the picture's width.
    if (!combo.photo.isEmpty()) {
        GoodsImageWidget::Params p;
        p.url = combo.photo;
        p.size = look.pictureSize;
        row->addWidget(new GoodsImageWidget(p), 0, Qt::AlignTop);
    }

    auto *middle = new QVBoxLayout;
    middle->setSpacing(3);
    middle->addWidget(lines(combo.code + combo.name, look.nameSize, 700, look.text, 2, "comboName"));
    middle->addWidget(lines(combo.comboNames, look.smallSize, 400, look.pink, 2, "comboMembers"));
    middle->addWidget(lines(
        ttArgs(QStringLiteral("共 %s 款，合计数量：%s"), {QString::number(combo.comboCount), roundToQty(combo.qty)}),
        look.smallSize, 400, look.grey, std::nullopt, "comboCount"));
    row->addLayout(middle, 1);

    auto *box = new QWidget;
    box->setFixedWidth(look.editorBox);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    QtyEditor::Params q;
    q.qty = chosenCount(id);
    q.text = tt(QStringLiteral("输入"));
    q.signedNumber = true;
    // A count may go below 0.
    q.alwaysShowMinus = true;
    // The handlers keep the id and not the combo: the reference belongs to a row of listData,
    // which a reload replaces while the editor may still be on screen.
    q.onAdd = [this, id] { addCount(id, 1); };
    q.onMinus = [this, id] { addCount(id, -1); };
    q.onInput = [this, id](const QString &text) { setCount(id, text); };
    auto *editor = new QtyEditor(q);
    editor->setObjectName(QStringLiteral("qtyEditor"));
    boxRow->addWidget(editor, 1, Qt::AlignVCenter);
    row->addWidget(box);
    // A redraw builds a new editor for the same combo, and insert replaces the old entry under
    // that id, so refreshCounts reaches the editor built last.
    m_editors.insert(id, editor);
    return item;
}

// Looks in the selection first, so a combo found again by another search keeps its earlier count.
// An unknown combo is copied from the loaded rows, and one found in neither place gives null. The
// pointer leads into m_selection and holds just until that list next grows, so use it at once and
// do not keep it across a wait.
GoodsComboData *BillSelectComboPage::touch(qint64 comboId)
{
    for (GoodsComboData &c : m_selection)
        if (comboIdOf(c) == comboId)
            return &c;
    for (const GoodsComboData &row : std::as_const(listData)) {
        if (comboIdOf(row) == comboId) {
            m_selection.append(row);
            // The copied row may carry a count of its own; the choice on this page has to start
            // from 0.
            m_selection.last().inputQty = 0;
            return &m_selection.last();
        }
    }
    return nullptr;
}

// The first press on an untouched combo starts from 0, so plus gives 1 and minus gives -1. The
// refresh also runs when touch finds nothing, which sets the editor back to the stored count.
void BillSelectComboPage::addCount(qint64 comboId, double amount)
{
    if (GoodsComboData *c = touch(comboId))
        c->inputQty += amount;
    refreshCounts();
}

void BillSelectComboPage::setCount(qint64 comboId, const QString &text)
{
    // A typed number replaces the count where the buttons add to it: with 2 chosen, typing 7 gives
    // 7, and a minus after that gives 6.
    if (GoodsComboData *c = touch(comboId))
        c->inputQty = strToDouble(text);
    refreshCounts();
}

void BillSelectComboPage::refreshCounts()
{
    // The editors keep no count of their own: each shown one takes its combo's count again.
    for (auto it = m_editors.begin(); it != m_editors.end();) {
        // The map holds QPointers, which turn null once a redraw has destroyed their editor. Such
        // entries are dropped here; erase returns the next position, so the loop must not step on
        // as well.
        if (!it.value()) {
            it = m_editors.erase(it);
            continue;
        }
        it.value()->setQty(chosenCount(it.key()));
        ++it;
    }
    refreshFooter();
}

// --- footer --------------------------------------------------------------------------------------

QWidget *BillSelectComboPage::buildListFooter()
{
    // The pointer is also null if the footer was destroyed along with an earlier holder, and the
    // footer is then built anew with totals taken from the selection.
    if (!m_footer) {
        const ComboLook look = ComboLook::current();
        m_footer = new QWidget;
        m_footer->setObjectName(QStringLiteral("comboFooter"));
        m_footer->setFixedHeight(look.footerHeight);
        m_footer->setAutoFillBackground(true);
        QPalette pal = m_footer->palette();
        pal.setColor(QPalette::Window, look.card);
        m_footer->setPalette(pal);
        auto *row = new QHBoxLayout(m_footer);
        row->setContentsMargins(10, 4, 10, 4);
        row->setSpacing(8);
        SuperRichText::Options o;
        o.style = RichTextStyle{13, 400, look.text};
        m_totals = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, look.primary})}, QString(), o);
        m_totals->setObjectName(QStringLiteral("comboTotals"));
        row->addWidget(m_totals, 1);
        ExButton::Params save;
        save.text = tt(QStringLiteral("保存"));
        save.style = TextStyle{15, QFont::Bold, look.white};
        save.color = look.primary;
        save.padding = QMargins(24, 8, 24, 8);
        // The explicit this-> is needed: inside this block the local params object named save
        // hides the method.
        save.onPressed = [this] { this->save(); };
        m_saveButton = new ExButton(save);
        m_saveButton->setObjectName(QStringLiteral("saveButton"));
        row->addWidget(m_saveButton);
        refreshFooter();
    }
    // The footer lives across the base's redraws, in the holder the base asks for.
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_footer);
    // Qt hides a widget when it moves to a new parent, so the reused footer has to be shown again
    // in its new holder.
    m_footer->show();
    return holder;
}

// trcheck: shown
void BillSelectComboPage::refreshFooter()
{
    // Counts may be refreshed before the base has asked for the footer; buildListFooter fills in
    // the totals itself once they exist.
    if (!m_totals)
        return;
    double kinds = 0;
    double goodsKinds = 0;
    double goodsQty = 0;
    for (const GoodsComboData &c : std::as_const(m_selection)) {
        if (c.qty == 0)
            continue;
        kinds += 1;
        goodsKinds += c.qty;
        // The chosen count times the goods quantity in one combo: 3 of a combo holding 5 add 15,
        // and a count of -1 takes 5 off again.
        goodsQty += c.inputQty * c.qty;
    }
    const auto line = [](const QString &name, double value) {
        return QStringLiteral("　") + tt(name) + tt(QStringLiteral("：")) + kMark + roundToQty(value) + kMark;
    };
    m_totals->setText(line(QStringLiteral("套件款数"), kinds) + QStringLiteral("\n") +
                      line(QStringLiteral("货品款数"), goodsKinds) + QStringLiteral("\n") +
                      line(QStringLiteral("货品数量"), goodsQty));
}
// trcheck: end

// --- save ----------------------------------------------------------------------------------------

QCoro::Task<void> BillSelectComboPage::save()
{
    // The page stays usable while the members load, so a second press on the button must not add
    // the combos twice.
    if (m_saving)
        co_return;
    if (m_selection.isEmpty()) {
        uiToast(tt(QStringLiteral("没有添加任何货品及数量，无法下单")));
        co_return;
    }
    const QPointer<QObject> alive(this);
    BM *bm = m_args.bm;
    // The bill has a life of its own, apart from the page: bill tells after a wait whether bm may
    // still be used, and alive does the same for the page.
    const Alive bill = bm->alive();
    m_saving = true;
    ToastOptions o;
    o.position = ToastPosition::Center;
    Toast::show(tt(QStringLiteral("正在添加套件商品...")), o);
    // A copy: the bill gets what was chosen when "保存" was pressed.
    const QList<GoodsComboData> chosen = m_selection;
    {
        // The braces end this edit before the toasts are dismissed and the page closes, so whoever
        // is told of the result finds the edit over.
        BillEdit edit(bm);
        for (const GoodsComboData &combo : chosen) {
            co_await edit.wait(addMembers(combo));
            if (!bill)
                co_return;
        }
        // addMembers refreshes the totals of its lines; the bill's own total needs recomputing
        // just once, after the last combo.
        bm->refreshTotal();
    }
    ToastHost::dismissAll();
    if (!alive)
        co_return;
    m_saving = false;
    // Another page may have come on top during the waits, and going back would then close that one
    // with a true meant for the caller of this page.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(true);
}

// Adds the members of one combo to the bill, each with its own quantity times the chosen count.
// The combo is taken by reference across waits, which holds because it lies in the copy that save
// keeps in its frame until this task is done.
QCoro::Task<void> BillSelectComboPage::addMembers(const GoodsComboData &combo)
{
    BM *bm = m_args.bm;
    const bool expand = m_args.expand;
    const Alive bill = bm->alive();
    BillEdit edit(bm);
    const QList<ComboGoodsDetailData> members = co_await edit.wait(GoodsInfoModel::loadComboDetail(comboIdOf(combo)));
    if (!bill)
        co_return;
    std::shared_ptr<CartGoods> line;
    std::optional<qint64> lastGoods;
    for (const ComboGoodsDetailData &member : members) {
        const qint64 goodsId = member.id.optional().value_or(0);
        // Consecutive members of one goods share its line; the goods coming again later gets
        // a line of its own.
        if (!lastGoods || *lastGoods != goodsId) {
            // Members A, A, B, A give three lines: A, B and A again. The id is noted before the
            // line is asked for, so if no line comes back, the following members of the same goods
            // are skipped too without asking again.
            lastGoods = goodsId;
            line = co_await edit.wait(bm->newCartGoods(expand, goodsId));
            if (!bill)
                co_return;
            if (line)
                bm->addCartGoods(line);
        }
        if (!line)
            continue;
        line->type = member.type == 1 ? 1 : 2;
        // A spec, colour or size that the member lacks goes into the key as 0, so that members
        // without it meet in the same entry of the line.
        SkuKey key{{0, member.specId.value_or(0)}, {2, member.colorId.value_or(0)}, {1, member.sizeId.value_or(0)}};
        const SkuNames names{{0, member.specName}, {2, member.colorName}, {1, member.sizeName}};
        GoodsSku *sku = line->findSku(key);
        // The entry may exist on the line already; adding comes second, so that the same key is
        // not entered twice. If neither call yields one, the member is passed over and the next is
        // tried.
        if (!sku)
            sku = line->addSku(key, names);
        if (!sku)
            continue;
        // With 3 combos chosen and 2 of this member in each, the quantity is 6. A negative count
        // gives a negative quantity.
        const double qty = combo.inputQty * member.qty;
        // On a stock-in bill, goods tracked by batch or expiry take their quantity through a batch
        // entry. Both conditions must hold; otherwise the quantity is set on the entry itself.
        if ((line->batchState || line->expState) && BT::inStockType(bm->typeId, expand))
            sku->findAddBatch(QString(), std::nullopt, std::nullopt, qty);
        else
            sku->setQty(qty);
        line->refreshTotal();
    }
}
