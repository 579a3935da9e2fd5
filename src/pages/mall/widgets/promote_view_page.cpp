/*
 * Implements the shared editor for widgets that show a promotion; what differs between promotion
 * kinds comes in through m_kind. The body is built from m_promotion and m_homeData, and changes to
 * either schedule m_redraw, whose callback rebuilds it. Tapping the tile loads the list once,
 * opens the sheet and hands the chosen row to take(), which is also where a newly added promotion
 * ends up. Saving sends the promotion's id with the column and row counts. The coroutines keep a
 * QPointer to the page and look at it after each wait before they touch members.
 */
#include "pages/mall/widgets/promote_view_page.h"

#include "network/api_request.h"
#include "pages/mall/mall_save_button.h"
#include "pages/mall/promote/save_info_success.h"
#include "pages/mall/view/mall_promote_widget.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/card_panel.h"
#include "widgets/card/ex_icon.h"
#include "widgets/card/ex_tile.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/scope_int_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kArrowGlyph = 59148;

// Sets margins and spacing explicitly, zero by default, because a new Qt layout would otherwise
// take them from the style.
QVBoxLayout *column(QWidget *w, const QMargins &margins = {}, int spacing = 0)
{
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(margins);
    l->setSpacing(spacing);
    return l;
}

} // namespace

// The home id is kept apart from the row data and is read before the row is moved away. Without a
// row it stays empty, and the widget starts with 2 columns and 1 row.
PromoteViewPage::PromoteViewPage(Kind kind, PromoteHead promotion, std::optional<MallHomeData> row, QWidget *parent)
    : InfoPageState(parent), m_kind(std::move(kind)), m_promotion(std::move(promotion)), m_redraw(this, [this] {
          rebuild();
      })
{
    if (row) {
        m_givenHomeId = row->id;
        m_homeData = std::move(*row);
    } else {
        m_homeData.goodsCols = 2;
        m_homeData.goodsRows = 1;
    }
}

QWidget *PromoteViewPage::title()
{
    auto *t = new QLabel(m_kind.title);
    // Keeps QLabel from guessing at rich text, so the title appears exactly as given.
    t->setTextFormat(Qt::PlainText);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> PromoteViewPage::buildHeaderActions()
{
    const QPointer<PromoteViewPage> self(this);
    return {mallSaveButton(QStringLiteral("promoteViewSave"), [self] {
        if (self)
            self->onSaveInfo();
    })};
}

// Shows the chosen promotion, or the kind's prompt while m_promotion has no id. The dates go
// either to the right of the title or onto a second line below the name, as valueTile decides.
QWidget *PromoteViewPage::buildTile()
{
    const PageStyle &st = currentTheme().page;
    const bool chosen = m_promotion.id.has_value();
    const QString dates = m_promotion.beginDate + QStringLiteral("~") + m_promotion.endDate;
    ExTile::Params p;
    p.padding = QMargins(15, 12, 10, 12);
    auto *trailing = new QWidget;
    auto *row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (m_kind.valueTile) {
        p.title = chosen ? m_promotion.name : m_kind.choosePrompt;
        QLabel *value = plainLabel(dates, 13, st.secondaryText);
        value->setObjectName(QStringLiteral("promoteTileValue"));
        row->addWidget(value);
    } else {
        p.title = chosen ? m_promotion.name + QLatin1Char('\n') + dates : m_kind.choosePrompt;
    }
    row->addWidget(new ExIcon(kArrowGlyph, 16, st.secondaryText));
    p.trailing = trailing;
    auto *tile = new ExTile(std::move(p));
    tile->setObjectName(QStringLiteral("promoteTile"));
    // Plain text shows markup characters in a promotion's name literally and keeps the line break
    // before the dates.
    tile->titleLabel()->setTextFormat(Qt::PlainText);
    tile->titleLabel()->setWordWrap(true);
    return tile;
}

// Unlike a stored reference, the store callback lets the caller write into an optional field. It
// runs before the rebuild is scheduled, so the new body already sees the new number.
QWidget *PromoteViewPage::stepperRow(const QString &text, int value, int maximum, std::function<void(int)> store)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(15, 6, 10, 6);
    row->addWidget(plainLabel(text, 14.2, currentTheme().page.text), 1);
    auto *stepper = new ScopeIntEditor({.value = value,
                                        .onChange =
                                            [this, store](int v) {
                                                store(v);
                                                m_redraw.schedule();
                                            },
                                        .minimum = 1,
                                        .maximum = maximum});
    row->addWidget(stepper);
    return w;
}

// Maps the promotion and the row data onto the preview's parameters. It repeats the defaults of 2
// columns and 1 row because a given row may lack either number.
QWidget *PromoteViewPage::buildPreview()
{
    MallPromoteWidget::Params p;
    p.type = m_kind.previewType;
    p.goodsCols = int(m_homeData.goodsCols.value_or(2));
    p.goodsRows = int(m_homeData.goodsRows.value_or(1));
    p.name = m_promotion.name;
    // A promotion without a status is passed on as 0.
    p.status = m_promotion.status.value_or(0);
    p.beginDate = m_promotion.beginDate;
    p.endDate = m_promotion.endDate;
    // For kinds with whole-day times the promotion's own day times are ignored, even if they are
    // set.
    p.dayBeginTime = m_kind.wholeDayTimes ? QStringLiteral("00:00:00") : m_promotion.dayBeginTime;
    p.dayEndTime = m_kind.wholeDayTimes ? QStringLiteral("23:59:59") : m_promotion.dayEndTime;
    p.goods = m_promotion.goods;
    p.placeholder = true;
    auto *preview = new MallPromoteWidget(std::move(p));
    preview->setObjectName(QStringLiteral("promotePreview"));
    return preview;
}

QWidget *PromoteViewPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    auto *body = new QWidget;
    auto *col = column(body, QMargins(10, 10, 10, 10), 10);

    // The click area wraps the whole tile, so a tap anywhere on it opens the sheet and not just
    // one on the arrow.
    auto *tap = new ClickArea([this] { openSheet(); });
    tap->setObjectName(QStringLiteral("promoteCard"));
    column(tap)->addWidget(buildTile());

    // The columns go from 1 to 3 and the rows below from 1 to 6; both callbacks write to
    // m_homeData, which the preview and the save read.
    QWidget *cols = stepperRow(tt(QStringLiteral("货品显示列数")), int(m_homeData.goodsCols.value_or(2)), 3,
                               [this](int v) { m_homeData.goodsCols = v; });
    cols->setObjectName(QStringLiteral("promoteColsRow"));
    QWidget *rows = stepperRow(tt(QStringLiteral("货品显示行数")), int(m_homeData.goodsRows.value_or(1)), 6,
                               [this](int v) { m_homeData.goodsRows = v; });
    rows->setObjectName(QStringLiteral("promoteRowsRow"));

    // Both layouts hold the same widgets. With oneCard they share a card and a caption follows;
    // otherwise the tile and the steppers get a card each.
    if (m_kind.oneCard) {
        col->addWidget(new CardPanel({.children = {tap, cols, rows},
                                      .axis = FlexAxis::column,
                                      .crossAxisAlignment = CrossAxisAlignment::stretch,
                                      .borderRadius = CornerRadii::all(9)}));
        QLabel *caption = plainLabel(tt(QStringLiteral("效果预览")), 12, st.secondaryText);
        caption->setContentsMargins(5, 0, 0, 0);
        col->addWidget(caption);
    } else {
        col->addWidget(new CardPanel({.children = {tap},
                                      .axis = FlexAxis::column,
                                      .crossAxisAlignment = CrossAxisAlignment::stretch,
                                      .borderRadius = CornerRadii::all(9)}));
        col->addWidget(new CardPanel({.children = {cols, rows},
                                      .axis = FlexAxis::column,
                                      .crossAxisAlignment = CrossAxisAlignment::stretch,
                                      .borderRadius = CornerRadii::all(9)}));
    }
    col->addWidget(buildPreview());
    col->addStretch(1);
    return body;
}

// Builds one line of the sheet: the name, with the dates below it.
QWidget *PromoteViewPage::sheetRow(const PromoteHead &row) const
{
    const PageStyle &st = currentTheme().page;
    // An empty status does not equal 1, so a promotion without one is treated as not running.
    // Running ones are bold for every kind, while the grey colour and the suffix need markDisabled
    // as well.
    const bool running = row.status == 1;
    const bool grey = m_kind.markDisabled && !running;
    QString name = row.name;
    if (m_kind.markDisabled && !running)
        name += tt(QStringLiteral("(已停用)"));
    auto *w = new QWidget;
    auto *col = column(w, QMargins(15, 8, 15, 8), 3);
    QLabel *title = plainLabel(name, 14.2, grey ? st.secondaryText : st.text, running ? QFont::Bold : QFont::Normal);
    title->setObjectName(QStringLiteral("promoteSheetName"));
    col->addWidget(title);
    col->addWidget(plainLabel(row.beginDate + QStringLiteral(" ~ ") + row.endDate, 12, st.secondaryText));
    return w;
}

void PromoteViewPage::take(const PromoteHead &chosen)
{
    // Only the head the tile shows changes; the preview's state and day times stay the widget's
    // as it was opened until it is saved and opened again.
    m_promotion.id = chosen.id;
    m_promotion.name = chosen.name;
    m_promotion.beginDate = chosen.beginDate;
    m_promotion.endDate = chosen.endDate;
    m_redraw.schedule();
}

// Fills m_list on the first opening and reuses it later. An empty result is not remembered as
// loaded, so the next opening asks again.
QCoro::Task<void> PromoteViewPage::loadPromoteList()
{
    if (!m_list.isEmpty() || !m_kind.loadList)
        co_return;
    QPointer<PromoteViewPage> self(this);
    // The result waits in a local until the page is known to exist, because m_list would be gone
    // with it.
    QList<PromoteHead> rows = co_await m_kind.loadList();
    if (self)
        m_list = std::move(rows);
}

// Runs from the tap until the sheet has closed: it loads the list, shows the sheet and takes the
// chosen row.
QCoro::Task<void> PromoteViewPage::openSheet()
{
    // One sheet at a time: a second tap while the list loads would open a second one.
    if (m_sheetOpen)
        co_return;
    // Must be set before the first wait, as a second tap can arrive while the list is loading.
    m_sheetOpen = true;
    QPointer<PromoteViewPage> self(this);
    co_await loadPromoteList();
    if (!self)
        co_return;
    // The sheet's own widget, through which the add action closes it.
    auto *anchor = new QWidget;
    // With no height the anchor takes up no room; it sits in the title's place just so that the
    // sheet can be found from it.
    anchor->setFixedHeight(0);
    // The add action may look at the anchor after the sheet has destroyed it, hence the QPointer.
    QPointer<QWidget> anchorRef(anchor);
    // A copy fixes the rows for as long as the sheet is open, so the index it returns refers to
    // the rows that were shown.
    const QList<PromoteHead> rows = m_list;
    ListSheetArgs args;
    args.itemCount = int(rows.size());
    args.builder = [this, rows](int i) { return sheetRow(rows[i]); };
    args.titleWidget = anchor;
    args.onAdd = [this, self, anchorRef] {
        if (self)
            addPromotion(anchorRef);
    };
    const std::optional<int> index = co_await showListSheet(SheetPosition::bottom, std::move(args));
    if (!self)
        co_return;
    // Cleared before the answer is looked at, so the sheet can be opened again even when nothing
    // was chosen.
    m_sheetOpen = false;
    // A sheet closed without a choice gives no index. With three rows the indexes 0 to 2 are
    // accepted and others are ignored.
    if (index && *index >= 0 && *index < rows.size())
        take(rows[*index]);
}

// Runs while openSheet() is still waiting for the same sheet. It opens the new-promotion page,
// takes over what was saved there, and then closes the sheet or brings it back.
QCoro::Task<void> PromoteViewPage::addPromotion(QPointer<QWidget> sheetAnchor)
{
    if (!m_kind.newInfoPage)
        co_return;
    QPointer<PromoteViewPage> self(this);
    // The new-promotion page opens over the sheet's layer: the sheet steps aside meanwhile.
    QPointer<DialogRoute> sheet = sheetAnchor ? DialogRoute::of(sheetAnchor) : nullptr;
    // Hidden and not closed, because closing would end the wait in openSheet() before the user has
    // finished adding.
    if (sheet)
        sheet->hide();
    const QVariant answer = co_await Routes::inst().to(m_kind.newInfoPage());
    if (!self)
        co_return;
    // A kind without a converter, like an answer without a saved record, yields nothing, and the
    // current promotion stays.
    const std::optional<PromoteHead> saved = m_kind.savedPromotion ? m_kind.savedPromotion(answer) : std::nullopt;
    if (saved)
        take(*saved);
    // With whenSaved, a saved promotion closes the sheet, while leaving the page without saving
    // shows it again.
    const bool close = m_kind.addClose == AddClose::always || (m_kind.addClose == AddClose::whenSaved && saved);
    // The sheet may have gone while the other page was open, in which case there is nothing left
    // to close or show.
    if (!sheet)
        co_return;
    if (close)
        sheet->close();
    else
        sheet->show();
}

void PromoteViewPage::onSaveInfo()
{
    savePromoteWidgetInfo();
}

QCoro::Task<void> PromoteViewPage::savePromoteWidgetInfo()
{
    // Tested before the saving flag is touched, so a refused save leaves the page ready for
    // another try.
    if (!m_promotion.id) {
        uiToast(tt(QStringLiteral("请先选择促销方案")));
        co_return;
    }
    // One save at a time: a second success would close the screen beneath this one.
    if (m_saving)
        co_return;
    Json body = Json::object();
    body["home_id"] = jsonOf(m_givenHomeId);
    // This is the id of the promotion being linked; the widget itself is named by home_id.
    body["id"] = *m_promotion.id;
    body["goods_cols"] = m_homeData.goodsCols.value_or(2);
    body["goods_rows"] = m_homeData.goodsRows.value_or(1);
    // A widget that already has an id is updated; one opened without a row is created.
    const Method method = m_homeData.id ? Method::PUT : Method::POST;
    // Nothing waits between the test of the flag above and this line, so two saves cannot both get
    // past it.
    m_saving = true;
    QPointer<PromoteViewPage> self(this);
    // The kind's path makes the address: "mall/limit" gives "mall/limit/widget_info".
    const auto answer =
        co_await apiRequest<Json>(method, m_kind.path + QStringLiteral("/widget_info"), Json::object(), body);
    if (!self)
        co_return;
    m_saving = false;
    // If another page was opened on top during the request, the answer is not handled, as it would
    // close that page instead.
    if (Routes::inst().navigatorKey()->top() == this)
        onSaveInfoSuccess(answer);
}
