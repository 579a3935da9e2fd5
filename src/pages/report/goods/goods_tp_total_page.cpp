/*
 * Lists the trading partners of one goods, customers for a sale and suppliers otherwise, as a head
 * with a sort button above one row per partner. The partner type in the arguments decides the
 * titles, which figures are masked without the cost right, and whether tapping a row leads
 * anywhere. The sort index and direction are the shared state: the head shows the index's title,
 * the sort sheet marks the current choice, and the request carries both. Choosing a sort changes
 * that state first, then rebuilds the page and reloads the list. Every path that needs the
 * statistics model gives up quietly when there is none.
 */
#include "pages/report/goods/goods_tp_total_page.h"

#include "model/cust_total_model.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "model/user_rights.h"
#include "pages/report/customer/cust_sale_info_page.h"
#include "util/json.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/layout/offset_height.h"
#include "widgets/list/list_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kSortGlyph = 0xE164;
constexpr QRgb kIdleArrow = 0xFFDDDDDD;
const QString kMark = QStringLiteral("┋");
const QString kMask = QStringLiteral("***");

bool viewCost()
{
    // Asked anew for each row built, so a row follows the right as it stood at that moment; rows
    // already on screen keep what they were built with.
    return UserRights::viewCostPrice();
}

// A line whose parts between two marks are drawn in the theme's highlight.
QWidget *markedLine(const QString &text, const QString &name, double size, QColor color)
{
    const QColor primary = currentTheme().primary;
    // The marks travel inside the text itself: a masked price arrives as "均价：┋***┋", and the stars
    // between the two marks are drawn bold in the primary colour while the caption keeps the given
    // colour. A value must therefore sit between a pair of marks to stand out.
    auto *w = new SuperRichText({MarkerText(kMark, RichTextStyle{size, int(QFont::Bold), primary})}, text,
                                SuperRichText::Options{.style = RichTextStyle{size, std::nullopt, color}});
    w->setObjectName(name);
    return w;
}

// A tap on the head's sort button; the head is rebuilt with the page, so it carries its own press.
class SortButton : public QWidget
{
public:
    explicit SortButton(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}

protected:
    // Accepting the press makes this widget the one that receives the matching release; a plain
    // QWidget ignores it, and the event would go on to the parent.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A release outside the button cancels the tap, so a finger that slides away does not open
        // the sheet.
        if (rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

Result<GoodsTpTotalPage::Args> GoodsTpTotalPage::Args::fromVariant(const QVariant &)
{
    // Always an error, whatever the variant holds: the page needs a live model object, so callers
    // must build Args themselves.
    return Error{QStringLiteral("the partners of a goods are opened only with its statistics model")};
}

GoodsTpTotalPage::GoodsTpTotalPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("GoodsTpTotalPage"));
    pageSize = kPageSize;
}

GoodsTpTotalPage::~GoodsTpTotalPage() = default;

bool GoodsTpTotalPage::isSale() const
{
    // An exact match on the untranslated word. Any other type, an empty one included, is handled
    // as the purchase side, which also means the stricter masking in the rows.
    return m_args.tpType == u"销售";
}

QCoro::Task<void> GoodsTpTotalPage::initialData()
{
    listMargin = QMargins(10, 0, 10, 0);
    co_return;
}

QWidget *GoodsTpTotalPage::title()
{
    auto *t = new QLabel(isSale() ? tt(QStringLiteral("销售客户列表")) : tt(QStringLiteral("进货供应商列表")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QString GoodsTpTotalPage::sortTitle(int index) const
{
    // Without a model or with an index outside the table the title is empty rather than an
    // out-of-range access, so the head can be built before any model check.
    if (!m_args.model || index < 0 || index >= m_args.model->tpSortList.size())
        return {};
    return QString::fromStdString(m_args.model->tpSortList[index].value("title", std::string()));
}

QString GoodsTpTotalPage::sortKey(int index) const
{
    // Same bounds as the title. An entry without a "key" also gives an empty string, and the
    // request is then sent with that empty key.
    if (!m_args.model || index < 0 || index >= m_args.model->tpSortList.size())
        return {};
    return QString::fromStdString(m_args.model->tpSortList[index].value("key", std::string()));
}

QWidget *GoodsTpTotalPage::buildListHead()
{
    const ThemeData &theme = currentTheme();
    const PageStyle &st = theme.page;
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("tpTotalHead"));
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(12, 10, 12, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *goods = plainLabel(m_args.goodsName, 15, st.text, QFont::Bold);
    goods->setObjectName(QStringLiteral("tpTotalGoods"));
    goods->setWordWrap(true);
    texts->addWidget(goods);
    // The count comes from the arguments, not from the rows loaded, so it can differ from the
    // number of rows listed below.
    QLabel *count = plainLabel(
        ttArgs(QStringLiteral("共 %s 家 %s"),
               {QString::number(m_args.count), isSale() ? tt(QStringLiteral("客户")) : tt(QStringLiteral("供应商"))}),
        13, st.secondaryText);
    count->setObjectName(QStringLiteral("tpTotalCount"));
    texts->addWidget(count);
    line->addLayout(texts, 1);

    // The button's callback holds a guarded pointer, so it does nothing once the page is gone.
    const QPointer<GoodsTpTotalPage> self(this);
    auto *sort = new SortButton([self] {
        if (self)
            (void)self->openSortSheet(); // not awaited
    });
    sort->setObjectName(QStringLiteral("tpTotalSort"));
    auto *sortLine = new QHBoxLayout(sort);
    sortLine->setContentsMargins(6, 4, 0, 4);
    sortLine->setSpacing(4);
    ExIconButton::Params icon;
    icon.icon = kSortGlyph;
    icon.iconSize = 16;
    icon.padding = QMargins();
    icon.iconPadding = QMargins();
    icon.color = theme.primary;
    auto *glyph = new ExIconButton(std::move(icon));
    // The glyph and the title let mouse events through so that the press lands on the SortButton
    // around them; otherwise a child could take the tap for itself.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    sortLine->addWidget(glyph);
    QLabel *sortName = plainLabel(sortTitle(m_sortIndex), 13, theme.primary);
    sortName->setObjectName(QStringLiteral("tpTotalSortTitle"));
    sortName->setAttribute(Qt::WA_TransparentForMouseEvents);
    sortLine->addWidget(sortName);
    line->addWidget(sort, 0, Qt::AlignVCenter);
    // Kept for the sort sheet, which measures its offset from this button. Each build of the head
    // replaces the pointer with the newest button.
    m_sortButton = sort;
    return head;
}

QCoro::Task<std::optional<QList<GoodsTpTotalData>>> GoodsTpTotalPage::loadPageData(int page)
{
    // The server is asked for one page of 30 only; the list is complete after it.
    if (page > 1 || !m_args.model)
        co_return QList<GoodsTpTotalData>{};
    const std::shared_ptr<GoodsTotalModel> model = m_args.model; // alive for the request
    const QPointer<GoodsTpTotalPage> self(this);
    QList<GoodsTpTotalData> rows =
        co_await model->GoodsTpTotalList(m_args.goodsId, sortKey(m_sortIndex), m_sortAsc, m_args.tpType);
    // The page may have been destroyed during the await, so members are touched only behind this
    // check. The rows are a local and can be returned either way. The flag is set for an empty
    // answer too.
    if (self)
        m_loaded = true;
    co_return rows;
}

QWidget *GoodsTpTotalPage::buildListItem(int, const GoodsTpTotalData &row)
{
    const PageStyle &st = currentTheme().page;
    const bool sale = isSale();
    const bool cost = viewCost();
    // The purchase kind's prices and amounts are cost figures.
    const bool maskPur = !sale && !cost;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("tpTotalRow"));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(12, 10, 12, 0);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    const QString img = row.img.value_or(QString());
    // A partner without a picture gets no image widget at all, and the name column takes the full
    // width.
    if (!img.isEmpty()) {
        LoadImageArgs a;
        a.path = img;
        a.width = 45;
        a.height = 45;
        a.placeholder = QStringLiteral("none_cust");
        a.borderRadius = CornerRadii::all(5);
        auto *image = new LoadImage(std::move(a));
        image->setObjectName(QStringLiteral("tpTotalImage"));
        image->setFixedSize(45, 45);
        top->addWidget(image, 0, Qt::AlignTop);
    }
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    // No marker is passed here, so a "┋" that happens to be in a partner's name is not taken as
    // the start of a highlight.
    auto *name = new SuperRichText({}, row.name.get(),
                                   SuperRichText::Options{.style = RichTextStyle{14, int(QFont::Bold), st.text},
                                                          .maxLines = 2,
                                                          .overflow = TextOverflow::Ellipsis});
    name->setObjectName(QStringLiteral("tpTotalName"));
    names->addWidget(name);
    QLabel *level = plainLabel(tt(QStringLiteral("报价类型")) + tt(QStringLiteral("：")) + row.levelName.get(), 12,
                               st.secondaryText);
    level->setObjectName(QStringLiteral("tpTotalLevel"));
    names->addWidget(level);
    top->addLayout(names, 1);
    column->addLayout(top);

    const QString sep = tt(QStringLiteral("："));
    const auto pair = [](QWidget *left, QWidget *right) {
        auto *l = new QHBoxLayout;
        l->addWidget(left, 1);
        // A null right side is allowed: the left widget then fills the line. Purchase rows rely on
        // this, as they have no profit to put beside the amount.
        if (right)
            l->addWidget(right, 1);
        return l;
    };
    column->addLayout(pair(
        markedLine(tt(m_args.tpType) + QLatin1Char(' ') + tt(QStringLiteral("数量")) + sep + kMark +
                       roundToQty(row.saleQty.get()) + kMark,
                   QStringLiteral("tpTotalQty"), 13, st.text),
        markedLine(tt(QStringLiteral("均价")) + sep + kMark + (maskPur ? kMask : roundToPrice(row.price.get())) + kMark,
                   QStringLiteral("tpTotalPrice"), 13, st.text)));
    // The returns line appears only for a quantity other than zero; a return amount with zero
    // quantity is not shown.
    if (row.backQty.get() != 0) {
        QLabel *back =
            plainLabel(tt(QStringLiteral("退货数量")) + sep + roundToQty(row.backQty.get()), 12, st.secondaryText);
        back->setObjectName(QStringLiteral("tpTotalBackQty"));
        QLabel *backTotal =
            plainLabel(tt(QStringLiteral("金额")) + sep + (maskPur ? kMask : roundToCurrency(row.backTotal.get())), 12,
                       st.secondaryText);
        backTotal->setObjectName(QStringLiteral("tpTotalBackTotal"));
        column->addLayout(pair(back, backTotal));
    }
    QWidget *profit = nullptr;
    // Stays null for purchases. For sales the line is kept even without the cost right, with the
    // stars in place of the figure.
    if (sale)
        profit = markedLine(tt(QStringLiteral("利润")) + sep + kMark +
                                (cost ? roundToCurrency(row.profit.get()) : kMask) + kMark,
                            QStringLiteral("tpTotalProfit"), 13, st.text);
    column->addLayout(pair(markedLine(tt(QStringLiteral("金额")) + sep + kMark +
                                          (maskPur ? kMask : roundToCurrency(row.saleTotal.get())) + kMark,
                                      QStringLiteral("tpTotalAmount"), 13, st.text),
                           profit));
    column->addWidget(makeDivider(Qt::Horizontal));
    return item;
}

void GoodsTpTotalPage::onPressedItem(const GoodsTpTotalData &row)
{
    // Only customers have a page to open from here; tapping a supplier row does nothing.
    if (!isSale() || !m_args.model)
        return;
    // The customer's page reports under this very filter object, not a copy of it.
    auto customers = std::make_shared<CustTotalModel>(m_args.model->drawerData);
    (void)Routes::inst().to<CustSaleInfoPage>({.tpId = row.tpId.get(),
                                               .tel = row.tel.value_or(QString()),
                                               .name = row.name.get(),
                                               .img = row.img.value_or(QString()),
                                               .model = std::move(customers)}); // not awaited
}

// Applies a choice from the sheet. The index is checked again here, so one that no longer fits the
// table changes nothing.
void GoodsTpTotalPage::chooseSort(int index)
{
    if (!m_args.model || index < 0 || index >= m_args.model->tpSortList.size())
        return;
    // Picking the current entry flips the direction, and picking another starts descending. With
    // entry 2 descending, choosing 2 gives ascending; choosing 0 next gives 0 descending. This
    // must run before the index is overwritten, or every choice would look like a repeat.
    m_sortAsc = index == m_sortIndex ? !m_sortAsc : false;
    m_sortIndex = index;
    // The rebuild and the reload both read the new index and direction, so the state has to be set
    // before either of them.
    rebuild();
    (void)loadListData(true); // not awaited
}

QCoro::Task<void> GoodsTpTotalPage::openSortSheet()
{
    if (!m_args.model)
        co_return;
    const QPointer<GoodsTpTotalPage> self(this);
    const ThemeData &theme = currentTheme();
    ListSheetArgs args;
    args.itemCount = int(m_args.model->tpSortList.size());
    args.backColor = theme.page.pageBackground;
    // Places the sheet relative to the sort button; the offset falls back to 0 when there is no
    // button or its position cannot be determined.
    args.offsetHeight = m_sortButton ? getOffsetHeight(m_sortButton, 0).value_or(0) : 0;
    // Index, direction and titles are copied into the builder, so it never reaches back into the
    // page and its rows stay consistent with the state at opening.
    const int current = m_sortIndex;
    const bool asc = m_sortAsc;
    QStringList titles;
    for (int i = 0; i < args.itemCount; ++i)
        titles << sortTitle(i);
    args.builder = [titles, current, asc](int index) -> QWidget * {
        const ThemeData &th = currentTheme();
        const bool chosen = index == current;
        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("tpTotalSortItem"));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(15, 10, 15, 10);
        QLabel *name = plainLabel(titles.value(index), 14, chosen ? th.primary : th.page.text);
        name->setObjectName(QStringLiteral("tpTotalSortItemTitle"));
        row->addWidget(name, 1);
        QLabel *hint = plainLabel(tt(QStringLiteral("点击反序")), 11, th.page.secondaryText);
        row->addWidget(hint);
        // The direction is passed for every entry along with whether it is the chosen one; entries
        // not chosen get the grey arrow colour.
        row->addWidget(sortSheetArrow(chosen, asc, chosen ? th.primary : QColor::fromRgba(kIdleArrow),
                                      QStringLiteral("tpTotalSortArrow")));
        return item;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::top, std::move(args));
    // Nothing happens when the sheet closes without a choice, or when the page was destroyed while
    // it was open.
    if (self && chosen)
        self->chooseSort(*chosen);
}
