/*
 * Lets the user search the goods list and set a quantity per SKU, then gives the chosen SKUs to
 * the caller of select(). Typed text goes to m_text at once and becomes m_query after a pause;
 * loadPageData() reads m_query, so the list follows the settled text. Rows come from listData, but
 * quantities live in m_selectList, matched by sameSku(), so they survive a new search. The
 * quantity callbacks go through changeQty(), which updates the selection and notifies the list.
 * save() ends the wait in select() by closing the route with m_selectList.
 */
#include "pages/base/combo/combo_goods_select_page.h"

#include "pages/base/combo/combo_goods_detail_widget.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/media/load_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/price_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "util/ui_seam.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Encloses the matched search text in a goods heading. SuperRichText is given the same string in
// its MarkerText, so both places must use this constant.
const QString kMarker = QStringLiteral("┋");
constexpr int kSearchWidth = 200;
constexpr int kSearchHeight = 30;
constexpr int kQtyWidth = 60;
constexpr double kPhotoSize = 45;

QWidget *dividerLine()
{
    return makeDivider(Qt::Horizontal);
}

} // namespace

Result<ComboGoodsSelectPage::Args> ComboGoodsSelectPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the member selector works on an open combo and is not opened by name")};
}

ComboGoodsSelectPage::ComboGoodsSelectPage(const Args &args) : m_selectList(args.selection)
{
    setObjectName(QStringLiteral("ComboGoodsSelectPage"));
    pageSize = kPageSize;
    // The page is the timer's context object, so Qt drops a waiting call when the page is
    // destroyed.
    schedule = [this](int ms, std::function<void()> fn) { QTimer::singleShot(ms, this, std::move(fn)); };
}

QCoro::Task<std::optional<QList<GoodsListData>>> ComboGoodsSelectPage::select(QList<GoodsListData> selection)
{
    // save() closes the route with a QVariant holding QList<GoodsListData>, the same type
    // routeResult() asks for here; changing one side means changing the other.
    co_return routeResult<QList<GoodsListData>>(
        co_await Routes::inst().to<ComboGoodsSelectPage>(Args{std::move(selection)}));
}

bool ComboGoodsSelectPage::sameSku(const GoodsListData &a, const GoodsListData &b)
{
    // With SKUs expanded, one goods gives several rows, so the goods id alone does not tell them
    // apart: goods 5 in colour 1 and goods 5 in colour 2 are two entries. Names, price and
    // quantity play no part.
    return a.id.get() == b.id.get() && a.specId == b.specId && a.colorId == b.colorId && a.sizeId == b.sizeId;
}

QCoro::Task<void> ComboGoodsSelectPage::initialData()
{
    // Nothing found shows an empty list, without the "没有数据" picture.
    emptyWidget = {};
    listColor = currentTheme().page.card;
    co_return;
}

QWidget *ComboGoodsSelectPage::title()
{
    TextEditor::Params p;
    // Starts from m_text, so a title that is built again keeps what was typed.
    p.initialText = m_text;
    p.hintText = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("名称"))});
    p.width = kSearchWidth;
    p.height = kSearchHeight;
    p.textAlign = Qt::AlignCenter;
    p.maxLines = 1;
    p.showClear = true;
    p.onChange = [this](const QString &text) { searchChanged(text); };
    auto *search = new TextEditor(std::move(p));
    search->setObjectName(QStringLiteral("comboSelectSearch"));
    m_search = search;
    return search;
}

QList<QWidget *> ComboGoodsSelectPage::buildHeaderActions()
{
    ExButton::Params p;
    p.text = tt(QStringLiteral("保存"));
    p.style = TST::normalPrimaryBold();
    p.padding = QMargins(12, 4, 12, 4);
    p.borderColor = QColor(Qt::transparent);
    p.onPressed = [this] { save(); };
    auto *save = new ExButton(std::move(p));
    save->setObjectName(QStringLiteral("comboSelectSave"));
    return {save};
}

void ComboGoodsSelectPage::searchChanged(const QString &text)
{
    m_text = text;
    // Counts the timers still waiting, one per change. Typing "a" and then "ab" within 200 ms
    // raises it to 2; the first timer lowers it to 1 and stops, the second lowers it to 0 and
    // searches for "ab".
    ++m_pending;
    const QPointer<ComboGoodsSelectPage> self(this);
    schedule(kSearchDelayMs, [self] {
        if (!self)
            return;
        --self->m_pending;
        // Apart from a newer change still waiting, two cases need no search: empty text was
        // handled at once below, and text equal to m_query, as after typing a letter and deleting
        // it in time, is what was asked for last.
        if (self->m_pending > 0 || self->m_text.isEmpty() || self->m_text == self->m_query)
            return;
        self->m_query = self->m_text;
        self->reloadFromStart();
    });
    // An emptied field (the clear button too) lists everything at once.
    if (text.isEmpty()) {
        // With m_query cleared, typing the former text again counts as a new search and is not
        // skipped by the comparison above.
        m_query.clear();
        reloadFromStart();
    }
}

void ComboGoodsSelectPage::reloadFromStart()
{
    loadListData(true); // not awaited: a reload asked during a load runs when that load ends
}

QCoro::Task<std::optional<QList<GoodsListData>>> ComboGoodsSelectPage::loadPageData(int page)
{
    // The page may be closed while the request runs, so no member is touched after the wait unless
    // self still holds.
    const QPointer<ComboGoodsSelectPage> self(this);
    // Uses m_query rather than m_text: a further page loaded in the middle of typing still belongs
    // to the search whose rows are already listed.
    m_model.searchText = m_query;
    GoodsPageOptions options;
    options.expandSku = true;
    QList<GoodsListData> rows = co_await m_model.loadPageData(page, pageSize, std::move(options));
    if (!self)
        co_return std::nullopt;
    co_return rows;
}

// Linear search by sameSku(). The result is a position in m_selectList, not in listData.
qsizetype ComboGoodsSelectPage::entryOf(const GoodsListData &row) const
{
    for (qsizetype i = 0; i < m_selectList.size(); ++i)
        if (sameSku(m_selectList[i], row))
            return i;
    return -1;
}

// Applies change to the SKU at a position in listData. change maps the old quantity to the new
// one, so both buttons and typing share this path: with 3 selected, plus gives 4, while typing 10
// gives 10 whatever was there.
void ComboGoodsSelectPage::changeQty(int index, const std::function<double(double)> &change)
{
    // A row's callback keeps the index it was built with, and the list may have become shorter
    // since.
    if (index < 0 || index >= listData.size())
        return;
    const qsizetype at = entryOf(listData[index]);
    if (at >= 0) {
        m_selectList[at].qty = change(m_selectList[at].qty);
    } else {
        // row refers into listData: the quantity is set on the loaded row, which is then copied
        // whole into the selection. The next change finds that entry and works on it instead.
        GoodsListData &row = listData[index];
        row.qty = change(row.qty);
        m_selectList.append(row);
    }
    // Rows read their quantity from m_selectList when they are built, so the list has to be told
    // that it changed.
    listProvider->notifyListeners();
}

// row must be listData[index], as the heading test looks at the row before it and the callbacks
// pass index to changeQty(). Goods ids 7, 7, 9 give headings at rows 0 and 2.
QWidget *ComboGoodsSelectPage::buildListItem(int index, const GoodsListData &row)
{
    const ThemeData &theme = currentTheme();
    const PageStyle &st = theme.page;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("comboSelectRow"));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(0);

    // A goods heading over the first of its adjacent SKU rows, over the whole loaded list.
    if (index == 0 || listData[index - 1].id.get() != row.id.get()) {
        column->addWidget(dividerLine());
        auto *heading = new QWidget;
        heading->setObjectName(QStringLiteral("comboSelectGoods"));
        auto *line = new QHBoxLayout(heading);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(8);
        if (!row.photo.isEmpty()) {
            LoadImageArgs img;
            img.path = row.photo;
            img.width = kPhotoSize;
            img.height = kPhotoSize;
            img.borderRadius = CornerRadii::all(5);
            img.cosStyle = kThumbSuffix;
            auto *photo = new LoadImage(std::move(img));
            photo->setObjectName(QStringLiteral("comboSelectPhoto"));
            line->addWidget(photo);
        }
        // With code "A12", name "Shirt" and "12" typed, the text becomes "A┋12┋Shirt", and the
        // marked part gets the primary colour. The match is case-sensitive, and may run across the
        // joint between code and name.
        QString text = row.code + row.name;
        if (!m_text.isEmpty())
            text.replace(m_text, kMarker + m_text + kMarker);
        SuperRichText::Options o;
        o.style = RichTextStyle{13.6, 700, st.text};
        o.maxLines = 2;
        o.overflow = TextOverflow::Ellipsis;
        auto *name = new SuperRichText({MarkerText(kMarker, RichTextStyle{13.6, 700, theme.primary})}, text, o);
        name->setObjectName(QStringLiteral("comboSelectName"));
        // A minimum width of 1 and an ignored size hint let the layout squeeze a long name, which
        // is then cut with an ellipsis instead of widening the row.
        name->setMinimumWidth(1);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        PriceText::Params price;
        price.price = row.defPrice;
        price.priceStyle = TextStyle{13, QFont::Normal, st.secondaryText};
        auto *priceText = new PriceText(std::move(price));
        priceText->setObjectName(QStringLiteral("comboSelectPrice"));
        line->addWidget(priceText);
        column->addWidget(heading);
        column->addWidget(dividerLine());
    }

    auto *skuRow = new QWidget;
    auto *line = new QHBoxLayout(skuRow);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(6);
    auto *sku = plainLabel(ComboGoodsDetailWidget::skuText(row.specName, row.colorName, row.sizeName, row.unitRate),
                           13.6, st.text);
    sku->setObjectName(QStringLiteral("comboSelectSku"));
    line->addWidget(sku, 1);
    // The quantity comes from the selection, so a SKU picked under an earlier search shows its
    // number again when it turns up.
    const qsizetype at = entryOf(row);
    QtyEditor::Params qp;
    qp.qty = at >= 0 ? m_selectList[at].qty : 0.0;
    qp.text = tt(QStringLiteral("输入"));
    qp.textWidth = kQtyWidth;
    const QPointer<ComboGoodsSelectPage> self(this);
    qp.onAdd = [self, index] {
        if (self)
            self->changeQty(index, [](double q) { return q + 1; });
    };
    qp.onMinus = [self, index] {
        if (self)
            self->changeQty(index, [](double q) { return q - 1; });
    };
    qp.onInput = [self, index](const QString &text) {
        const double typed = strToDouble(text);
        if (self)
            self->changeQty(index, [typed](double) { return typed; });
    };
    auto *qty = new QtyEditor(std::move(qp));
    qty->setObjectName(QStringLiteral("comboSelectQty"));
    line->addWidget(qty);
    column->addWidget(skuRow);
    return item;
}

QWidget *ComboGoodsSelectPage::buildListLastWidget()
{
    auto *space = new QWidget;
    space->setFixedHeight(20);
    return space;
}

void ComboGoodsSelectPage::save()
{
    // Focus is taken away before the selection is read, so a change that a field reports while
    // losing focus still counts.
    takeFocusAway();
    if (m_selectList.isEmpty()) {
        uiToast(tt(QStringLiteral("没有选择任何货品")));
        return;
    }
    Routes::inst().back(QVariant::fromValue(m_selectList));
}
