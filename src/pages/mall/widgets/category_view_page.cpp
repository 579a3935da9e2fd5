/*
 * Builds the page that edits one category bar: a row with the name and a picker arrow, two
 * steppers, and a preview grid of empty goods cells. The page's state lives in m_category, which
 * is shared with the picker page, and in m_goodsCols and m_goodsRows. Each edit writes into that
 * state first and then schedules m_redraw, whose callback rebuilds the body from it. Saving reads
 * the same state, may first ask about goods that are off the shelves, and sends one request. The
 * waiting steps are coroutines that check a QPointer to the page after resuming, since the page
 * may have been destroyed meanwhile.
 */
#include "pages/mall/widgets/category_view_page.h"

#include "network/api_request.h"
#include "pages/mall/mall_save_button.h"
#include "pages/mall/promote/save_info_success.h"
#include "pages/mall/view/empty_column_goods_widget.h"
#include "pages/mall/widgets/select_category_page.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/editor/scope_int_editor.h"
#include "widgets/grid/flex_grid.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The glyph code of the arrow button that opens the picker.
constexpr int kArrowGlyph = 59148;
constexpr int kMargin = 10;

// The fixed width of 120 lets the controls to the right of each title start from the same place in
// all three rows.
QLabel *rowTitle(const QString &text)
{
    QLabel *l = plainLabel(text, 14.2, currentTheme().page.text);
    l->setFixedWidth(120);
    return l;
}

} // namespace

// Without a row the header's defaults stand: no home id, 2 columns and 1 row. A row that lacks
// either number falls back to the same values.
CategoryViewPage::CategoryViewPage(MallCategoryEntity category, std::optional<MallHomeData> row)
    : m_category(std::make_shared<MallCategoryEntity>(std::move(category))), m_redraw(this, [this] { rebuild(); })
{
    setObjectName(QStringLiteral("CategoryViewPage"));
    if (row) {
        m_homeId = row->id;
        m_goodsCols = int(row->goodsCols.value_or(2));
        m_goodsRows = int(row->goodsRows.value_or(1));
    }
}

QWidget *CategoryViewPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("分类栏目")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> CategoryViewPage::buildHeaderActions()
{
    // The button's callback holds a QPointer, so a press that arrives after the page is gone does
    // nothing.
    const QPointer<CategoryViewPage> self(this);
    return {mallSaveButton(QStringLiteral("categorySave"), [self] {
        if (self)
            self->onSaveInfo();
    })};
}

// The editor starts from value and writes each change through store, which the callback keeps by
// reference. The target must therefore outlive the row, so pass a member of the page and not a
// local. Going from 2 to 3 columns, for example, sets m_goodsCols to 3, and the scheduled rebuild
// lays the preview out again.
QWidget *CategoryViewPage::stepperRow(const QString &text, int value, int maximum, int &store)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(15, 6, 10, 6);
    row->addWidget(rowTitle(text));
    row->addStretch(1);
    row->addWidget(new ScopeIntEditor({.value = value,
                                       .onChange =
                                           [this, &store](int v) {
                                               store = v;
                                               m_redraw.schedule();
                                           },
                                       .minimum = 1,
                                       .maximum = maximum}));
    return w;
}

QWidget *CategoryViewPage::buildBody()
{
    // Remembers the width this body is laid out for, so that resizeEvent() can tell a real change
    // of width from other resizes.
    m_builtWidth = width();
    const PageStyle &st = currentTheme().page;
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    col->setSpacing(10);

    auto *choose = new QWidget;
    auto *line = new QHBoxLayout(choose);
    line->setContentsMargins(15, 6, 10, 6);
    line->setSpacing(0);
    line->addWidget(rowTitle(tt(QStringLiteral("选择展示的分类"))));
    auto *name = new ElidedLabel(m_category->name.value_or(QString()));
    const TextStyle &nameStyle = TST::smallPrimaryBold();
    name->setFont(nameStyle.font());
    QPalette pal = name->palette();
    pal.setColor(QPalette::WindowText, nameStyle.color);
    name->setPalette(pal);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The row has two press targets: the name opens the rename prompt, and the arrow beside it
    // opens the picker. The arrow gets the stretch and so fills what the 120 wide name button
    // leaves.
    auto *nameButton = new ExIconButton(
        {.text = name, .onPressed = [this] { rename(); }, .alignment = Qt::AlignRight | Qt::AlignVCenter, .width = 120});
    nameButton->setObjectName(QStringLiteral("categoryNameButton"));
    line->addWidget(nameButton);
    auto *arrow = new ExIconButton({.icon = kArrowGlyph,
                                    .onPressed = [this] { pickCategory(); },
                                    .iconColor = st.secondaryText,
                                    .alignment = Qt::AlignRight | Qt::AlignVCenter});
    arrow->setObjectName(QStringLiteral("categoryPickButton"));
    line->addWidget(arrow, 1);

    // Each stepper receives the member twice, once by value as the number to start with and once
    // by reference as the place to store changes.
    col->addWidget(new CardPanel({.children = {choose, stepperRow(tt(QStringLiteral("显示列数")), m_goodsCols, 3, m_goodsCols),
                                               stepperRow(tt(QStringLiteral("显示最大行数")), m_goodsRows, 6, m_goodsRows)},
                                  .axis = FlexAxis::column,
                                  .crossAxisAlignment = CrossAxisAlignment::stretch,
                                  .borderRadius = CornerRadii::all(9)}));
    col->addWidget(plainLabel(tt(QStringLiteral("样式")), 14.2, st.text));

    // Each cell takes its share of the width once the gaps between the cells are taken off.
    const int cols = qMax(1, m_goodsCols);
    // A page that has no width yet is laid out as if it were 390 wide, which leaves 370 between
    // the two margins. The outer qMax keeps a page narrower than its margins from giving a
    // negative number.
    const double available = qMax(0, (m_builtWidth > 0 ? m_builtWidth : 390) - 2 * kMargin);
    // The column count was raised to at least 1 above, so a stored 0 cannot cause a division by
    // zero here.
    const double cellWidth = (available - (cols * 5 - 5)) / cols;
    QList<QWidget *> cells;
    // The preview shows the full grid: 3 columns and 2 rows make six cells.
    for (int i = 0; i < cols * m_goodsRows; ++i)
        cells << new EmptyColumnGoodsWidget(cellWidth);
    auto *grid = new FlexGrid({.children = cells, .gap = 10, .columnCount = cols});
    grid->setObjectName(QStringLiteral("categoryPreview"));
    col->addWidget(grid);
    col->addStretch(1);
    return body;
}

// m_builtWidth is -1 until the first buildBody(), so resizes before that schedule nothing. Changes
// of height alone are ignored too, because the cells depend on the width.
void CategoryViewPage::resizeEvent(QResizeEvent *event)
{
    InfoPageState::resizeEvent(event);
    // The preview's cells follow the page's width.
    if (event->size().width() != m_builtWidth && m_builtWidth >= 0)
        m_redraw.schedule();
}

// Asks for a new name and stores it in the shared record; nothing is sent until the page is saved.
QCoro::Task<void> CategoryViewPage::rename()
{
    // A name belongs to a chosen category only.
    if (!m_category->categoryId || *m_category->categoryId == 0)
        co_return;
    QPointer<CategoryViewPage> self(this);
    const std::optional<QString> text = co_await uiInput(tt(QStringLiteral("请输入新的分类名称")),
                                                         {.iniValue = m_category->name.value_or(QString())});
    // A missing answer leaves the name as it was. The test is for a missing value, so an empty
    // text still counts as an answer.
    if (!self || !text)
        co_return;
    m_category->name = *text;
    m_redraw.schedule();
}

QCoro::Task<void> CategoryViewPage::pickCategory()
{
    // The record is handed over as a shared pointer, so it stays alive for the picker even if this
    // page is destroyed while the picker is open.
    QPointer<CategoryViewPage> self(this);
    // The picker writes its choices into the shared record, also when it is left by the back
    // button; the page shows the record as it is afterwards either way.
    co_await Routes::inst().to(new SelectCateGoryPage(m_category));
    if (self)
        m_redraw.schedule();
}

void CategoryViewPage::onSaveInfo()
{
    // The task is not awaited: a QCoro task starts at once and runs on after its Task object is
    // dropped.
    saveCategoryInfo();
}

// Checks the choice, asks about unshelved goods where that applies, then sends the record. The
// method resumes up to three times, after the query, the question and the save, and each time it
// must look at self before touching a member.
QCoro::Task<void> CategoryViewPage::saveCategoryInfo()
{
    if (!m_category->categoryId) {
        uiToast(tt(QStringLiteral("请选择一个分类")));
        co_return;
    }
    // One save at a time: a second success would close the screen beneath this one.
    if (m_saving)
        co_return;
    // Set before the first co_await, so the flag also covers the query and the question and not
    // just the final request.
    m_saving = true;
    QPointer<CategoryViewPage> self(this);
    // This is the same record and not a snapshot; the local pointer keeps it alive across the
    // waits.
    const std::shared_ptr<MallCategoryEntity> record = m_category;
    bool forceShelves = false;
    // Only types 0 and 1 are asked about; other types go straight to the save with force_shelves
    // false.
    if (record->categoryType == 0 || record->categoryType == 1) {
        Json query = Json::object();
        query["category_id"] = jsonOf(record->categoryId);
        query["category_type"] = record->categoryType;
        const auto answer =
            co_await apiRequest<Json>(Method::GET, QStringLiteral("mall/category/un_shelves_goods"), query);
        if (!self)
            co_return;
        const std::optional<Json> data = dataValue(answer);
        // Anything but a JSON true, including an answer without data, skips the question, and the
        // save still goes ahead.
        if (data && data->is_boolean() && data->get<bool>()) {
            // Declining does not cancel the save; it just sends force_shelves as false.
            forceShelves = co_await uiConfirm(
                ttArgs(QStringLiteral("所选分类【%s】存在未上架商品，是否立即上架相关商品？"), {record->name.value_or(QString())}));
            if (!self)
                co_return;
        }
    }
    Json body = Json::object();
    body["home_id"] = jsonOf(m_homeId);
    body["id"] = jsonOf(record->id);
    body["name"] = jsonOf(record->name.value_or(QString()));
    body["category_id"] = jsonOf(record->categoryId);
    body["category_type"] = record->categoryType;
    body["goods_cols"] = m_goodsCols;
    body["goods_rows"] = m_goodsRows;
    body["force_shelves"] = forceShelves;
    // A record that already has an id is updated with PUT, a new one is created with POST.
    const Method method = record->id ? Method::PUT : Method::POST;
    const auto answer = co_await apiRequest<Json>(method, QStringLiteral("mall/category/info"), Json::object(), body);
    if (!self)
        co_return;
    // Cleared whatever the answer was, so that the user can try again after a failed save.
    m_saving = false;
    // Another page may have been opened while the request ran; the success handling closes the
    // current page, so it is skipped unless that is this one.
    if (Routes::inst().navigatorKey()->top() == this)
        onSaveInfoSuccess(answer);
}
