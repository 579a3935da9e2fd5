// The goods list's checked goods, its row menu, deletion, labels, the batch-edit sheet and the
// shelving of the shop's variant.

#include "forms/goods/goods_list_form.h"

#include "forms/goods/goods_shelves_form.h"
#include "forms/report/price/price_track_form.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/firm.h"
#include "model/print_label_model.h"
#include "pages/base/goods/batch_edit_attr.h"
#include "pages/base/goods/batch_edit_class.h"
#include "pages/base/goods/batch_edit_name.h"
#include "pages/base/goods/batch_edit_price.h"
#include "pages/base/goods/batch_edit_status.h"
#include "pages/base/goods/batch_edit_trade_state.h"
#include "pages/base/goods/goods_edit_page.h"
#include "print/print_label_form.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/marker_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kMenuEntryHeight = 40;
constexpr int kArrowGlyph = 0xE70C;
constexpr int kBatchPageWidth = 600;
constexpr int kRefocusMs = 500;
constexpr int kNoSelectionToastMs = 2000;
const QColor kMarkColor = QColor::fromRgb(0xFB7135);

} // namespace

// trcheck: shown
void GoodsListForm::buildBatchEditList()
{
    // Both texts are translated when the list is built. The page stays a factory that
    // openBatchPage calls on each visit, so no widget is shared between two openings.
    const auto entry = [](const char *title, const char *subTitle, std::function<QWidget *(GoodsListModel &)> page) {
        return BatchEntry{tt(QString::fromUtf8(title)), tt(QString::fromUtf8(subTitle)), std::move(page)};
    };
    m_batchEditList = {
        entry("品名", "批量修改货品名称、编号、备注", [](GoodsListModel &m) { return new BatchEditName(m); }),
        entry("启/停", "批量启用|停用", [](GoodsListModel &m) { return new BatchEditStatus(m); }),
        entry("分类", "批量修改货品分类", [](GoodsListModel &m) { return new BatchEditClass(m); }),
        entry("属性", "批量修改货品属性", [](GoodsListModel &m) { return new BatchEditAttr(m); }),
        entry("价格", "批量修改货品价格", [](GoodsListModel &m) { return new BatchEditPrice(m); }),
        entry("业务状态", "批量启用库存预警、批次、保质期、序列号等",
              [](GoodsListModel &m) { return new BatchEditTradeState(m); }),
    };
}
// trcheck: end

// trcheck: shown
QList<QWidget *> GoodsListForm::rightMenu(const DataRowPtr &row)
{
    QList<QWidget *> items;
    if (!row)
        return items;
    const QPointer<GoodsListForm> self(this);
    FormGridController *grid = m_gridCtrl.get();
    // Appends one entry to items, so the calls below set the order of the returned list. This
    // helper captures locals by reference and must not outlive the method; the stored handler
    // holds only self and action by value and does nothing once the form is gone.
    const auto entry = [&](const char *title, const char *name, std::function<void(GoodsListForm &)> action) {
        items.append(grid->formMenuEntry(tt(QString::fromUtf8(title)), QString::fromLatin1(name),
                                         [self, action = std::move(action)] {
                                             if (self)
                                                 action(*self);
                                         }));
    };
    const bool shop = mall() == 1;
    // The handlers copy row, since they run after this method has returned. A task they start is
    // not awaited: the coroutine runs on by itself.
    entry("复制新增", "copyAddEntry", [row](GoodsListForm &f) { f.copyAdd(row); });
    if (!shop)
        entry("打印标签", "labelEntry", [row](GoodsListForm &f) { f.printLabel(row); });
    entry("库存详情", "stockDetailEntry", [row](GoodsListForm &f) { f.stockDetail(row); });
    if (!shop) {
        entry("价格跟踪", "priceTrackEntry", [row](GoodsListForm &f) { f.priceTrack(row); });
        entry("批量修改", "batchEditEntry", [](GoodsListForm &f) { f.batchEdit(); });
        entry("批量删除", "batchDeleteEntry", [](GoodsListForm &f) { f.deleteChecked(); });
    }
    entry("清空选择", "clearSelectionEntry", [](GoodsListForm &f) { f.clearSelection(); });
    if (shop) {
        entry("批量下架", "downShelvesEntry", [](GoodsListForm &f) { f.batchDownShelves(); });
        entry("批量上架", "shelvesEntry", [](GoodsListForm &f) { f.batchShelves(); });
    }
    return items;
}
// trcheck: end

QCoro::Task<void> GoodsListForm::onRowChecked(DataRowPtr row, bool checked)
{
    if (!row) {
        m_model.selectedGoods.clear();
        co_await m_model.selectAllGoods(checked);
        co_return;
    }
    DataGridStateManager *g = m_gridCtrl->stateManager;
    if (!g)
        co_return;
    // A single tick still collects the ids of all checked rows, so the model receives the full set
    // rather than one change. Rows without an integer id are passed over.
    QList<qint64> ids;
    for (const DataRowPtr &r : g->rowState().checkedRows())
        if (const std::optional<qint64> id = gridRowInt(r, "id"))
            ids.append(*id);
    m_model.selectIds(ids);
}

void GoodsListForm::uncheckAll()
{
    // The grid's ticks and the model's checked goods are separate state, and both must be emptied.
    // Whatever still reads selectedGoods, such as updateShelvesCells, has to run before this.
    m_gridCtrl->clearSelected();
    m_model.selectAllGoods(false); // answers at once
}

void GoodsListForm::clearSelection()
{
    uncheckAll();
    if (DataGridStateManager *g = m_gridCtrl->stateManager) {
        g->selectingState().clearCurrentSelecting(false);
        g->notifyListeners();
    }
}

QString GoodsListForm::batchTitle() const
{
    QString name;
    // The grid's first checked row gives the name. With no state manager, no checked row or an
    // empty name, the model's first checked goods stands in; with neither, the name stays empty.
    if (DataGridStateManager *g = m_gridCtrl->stateManager) {
        const std::vector<DataRowPtr> checked = g->rowState().checkedRows();
        if (!checked.empty())
            name = gridRowText(checked.front(), "name");
    }
    if (name.isEmpty() && !m_model.selectedGoods.isEmpty())
        name = m_model.selectedGoods.first().name;
    // One goods adds only a space. For three, count is " 等 ┋3┋ 款货品" before translation, so the
    // title names the first goods and then highlights the 3. The marks must stay in pairs, because
    // batchEdit styles the text between them.
    QString count = QStringLiteral(" ");
    if (m_model.selectedCount != 1)
        count = QStringLiteral(" ") + tt(QStringLiteral("等")) + QStringLiteral(" ┋") +
                QString::number(m_model.selectedCount) + QStringLiteral("┋ ") + tt(QStringLiteral("款货品"));
    return ttArgs(QStringLiteral("你选择了 ┋%s┋ %s进行批量修改..."), {name, count});
}

QCoro::Task<void> GoodsListForm::batchEdit()
{
    if (m_model.selectedCount < 1) {
        uiToast(tt(QStringLiteral("请在左边方框列先勾选货品再批量处理")), kNoSelectionToastMs);
        co_return;
    }
    const ThemeData &theme = currentTheme();
    const QPointer<GoodsListForm> self(this);
    SuperRichText::Options titleOptions;
    titleOptions.style = RichTextStyle{12, QFont::Normal, theme.components.textColor};
    auto *title = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{13.6, QFont::Bold, kMarkColor})},
                                    batchTitle(), titleOptions);
    title->setObjectName(QStringLiteral("batchEditTitle"));
    title->setContentsMargins(15, 10, 15, 10);

    ListSheetArgs args;
    args.titleWidget = title;
    args.clickRet = false;
    // One row more than the entries: with six entries, i from 0 to 5 shows an entry and i = 6 the
    // back button.
    args.itemCount = int(m_batchEditList.size()) + 1;
    args.builder = [self, count = int(m_batchEditList.size())](int i) -> QWidget * {
        if (!self)
            return new QWidget;
        const ThemeData &theme = currentTheme();
        ExIconButton::Params p;
        p.alignment = Qt::AlignCenter;
        p.height = kMenuEntryHeight;
        p.borderRadius = CornerRadii::all(0);
        if (i >= count) {
            p.text = buttonLabel(tt(QStringLiteral("返回")), TextStyle{14, QFont::Normal, theme.primary});
            auto *back = new ExIconButton(std::move(p));
            back->setOnPressed([back] { popDialog(back); });
            back->setObjectName(QStringLiteral("batchEditBack"));
            return back;
        }
        const BatchEntry &e = self->m_batchEditList.at(i);
        // The tapped row: the sheet closes through it after a save.
        auto tapped = std::make_shared<QPointer<QWidget>>();
        // The handler is passed to the constructor before item has a value, so it cannot capture
        // item itself. It shares a holder that is filled right afterwards, and the QPointer inside
        // turns null when the row is destroyed.
        auto *item = new ClickArea([self, i, tapped] {
            if (self)
                self->openBatchPage(i, *tapped); // not awaited
        });
        *tapped = item;
        item->setObjectName(QStringLiteral("batchEdit%1").arg(i));
        item->setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(item);
        line->setContentsMargins(15, 8, 15, 8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(e.title, 14, theme.components.textColor, QFont::Bold));
        texts->addWidget(plainLabel(e.subTitle, 12, theme.page.secondaryText));
        line->addLayout(texts, 1);
        line->addWidget(new ExIconButton({.icon = kArrowGlyph, .iconSize = 16, .color = theme.page.secondaryText}));
        return item;
    };
    // The sheet closes by itself, or through a saved batch edit's row.
    (void)co_await showListSheet(SheetPosition::bottom, std::move(args));
}

QCoro::Task<void> GoodsListForm::openBatchPage(int index, QWidget *sheetItem)
{
    const Alive alive = m_life.watch();
    if (index < 0 || index >= m_batchEditList.size())
        co_return;
    // The sheet can go away while the page is open and take the tapped row with it, so the bare
    // pointer is wrapped before the first suspension.
    const QPointer<QWidget> item(sheetItem);
    QWidget *page = m_batchEditList.at(index).page(m_model);
    const QVariant answer = co_await Routes::inst().to(page, ToOptions{.width = kBatchPageWidth});
    // An invalid QVariant reads as false, so a page left without an answer keeps the sheet open
    // and the checked goods as they are.
    if (!alive || !answer.toBool())
        co_return;
    if (item)
        popDialog(item);
    reload();
    m_gridCtrl->setFocus();
    m_model.selectedGoods.clear();
}

QCoro::Task<void> GoodsListForm::printLabel(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    // The ticked goods, each once in the order ticked; without any, the given row's.
    QList<qint64> ids;
    for (const GoodsListData &g : std::as_const(m_model.selectedGoods))
        if (const qint64 id = g.id.get(); id > 0 && !ids.contains(id))
            ids.append(id);
    // Ticked goods win over the given row: with A and B ticked, the menu of row C prints labels
    // for A and B, not for C.
    if (ids.isEmpty()) {
        if (const std::optional<qint64> id = gridRowInt(row, "id"))
            ids.append(*id);
    }
    if (ids.isEmpty()) {
        uiToast(tt(QStringLiteral("请在左边方框列先勾选货品再批量处理")), kNoSelectionToastMs);
        co_return;
    }
    QList<LabelGoods> labels;
    for (const qint64 id : std::as_const(ids)) {
        // The labels are built one goods after another, which keeps them in the order of ids. If
        // the form closes meanwhile, the rest are not asked for and no print form opens.
        labels += co_await PrintLabelModel::buildGoodsLabel(id);
        if (!alive)
            co_return;
    }
    co_await FormRoutes::inst().to(new PrintLabelForm(labels), ToOptions{.maxWindow = true});
}

void GoodsListForm::stockDetail(const DataRowPtr &row)
{
    DataGridStateManager *g = m_gridCtrl->stateManager;
    const DataRowPtr current = g ? g->cellState().currentRow() : nullptr;
    const DataCell *qty = current ? current->cell(QStringLiteral("stock_qty")) : nullptr;
    const std::optional<qint64> id = gridRowInt(row, "id");
    // A missing cell, a null, a zero or a row without an id ends in the toast. A negative quantity
    // passes and opens the tab.
    if (!qty || qty->value().isNull() || qty->value().toDouble() == 0 || !id) {
        uiToast(tt(QStringLiteral("当前货品在默认仓库没有库存")));
        return;
    }
    // The id falls back to 0 when no default warehouse is set or it has no id.
    const qint64 whseId = Firm::defaultWarehouse && Firm::defaultWarehouse->id ? *Firm::defaultWarehouse->id : 0;
    StockQueryInfoForm::openTab({*id, whseId});
}

void GoodsListForm::priceTrack(const DataRowPtr &row)
{
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        return;
    FormRoutes::inst().newTab([id = *id] { return new PriceTrackForm(PriceTrackForm::Args{.goodsId = id}); },
                              QStringView(PriceTrackForm::routeName).toString());
}

QCoro::Task<void> GoodsListForm::copyAdd(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        co_return;
    uncheckAll();
    repaint();
    // The page's answer is ignored: the list reloads whether or not a copy was saved, and the
    // ticks are already gone by then.
    static_cast<void>(co_await GoodsEditPage::edit({.goodsId = *id, .isCopy = true}));
    if (!alive)
        co_return;
    reload();
    const QPointer<GoodsListForm> self(this);
    // The focus waits 500 ms here, while openBatchPage sets it at once. Since schedule can be
    // replaced, the callback checks for the form itself instead of relying on a timer that ends
    // with it.
    schedule(kRefocusMs, [self] {
        if (self)
            self->m_gridCtrl->setFocus();
    });
}

QCoro::Task<void> GoodsListForm::deleteOne(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        co_return;
    const bool yes = co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除货品【%s】"), {gridRowText(row, "name")}));
    if (!alive || !yes)
        co_return;
    const int outcome = co_await GoodsListModel::deleteGoods({*id});
    if (!alive)
        co_return;
    // The rows may have been replaced while the dialog and the request ran. The row is looked up
    // by identity among the current ones, and if it is gone, neither the grid nor the model is
    // touched.
    const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        co_return;
    // Deleted takes the goods out of both the grid and the model's loaded goods, which have to
    // stay in step. Stopped keeps the row and sets only its status to 0. Another outcome changes
    // nothing here.
    if (outcome == GoodsListModel::Deleted) {
        m_gridCtrl->deleteRow({row});
        m_model.removeLoaded(*id);
    } else if (outcome == GoodsListModel::Stopped) {
        m_gridCtrl->updateRow(QVariantMap{{QStringLiteral("status"), 0}}, row);
        repaint();
    }
}

QCoro::Task<void> GoodsListForm::deleteChecked()
{
    const Alive alive = m_life.watch();
    const qsizetype n = m_model.selectedGoods.size();
    if (n == 0)
        co_return;
    const bool yes = co_await showConfirmDialog(ttArgs(QStringLiteral("确认删除%s个货品吗?"), {QString::number(n)}));
    if (!alive || !yes)
        co_return;
    QList<qint64> ids;
    ids.reserve(m_model.selectedGoods.size());
    for (const GoodsListData &g : std::as_const(m_model.selectedGoods))
        ids.append(g.id.get());
    const int outcome = co_await GoodsListModel::deleteGoods(ids);
    // A positive outcome reloads the list instead of patching single rows as deleteOne does;
    // otherwise rows and ticks stay.
    if (alive && outcome > 0)
        reload();
}

void GoodsListForm::updateShelvesCells(bool downShelves)
{
    // Maps each id to its checked record, so a grid row needs one lookup. The pointers lead into
    // selectedGoods, which must not change until the loop below ends.
    QHash<qint64, const GoodsListData *> checked;
    checked.reserve(m_model.selectedGoods.size());
    for (const GoodsListData &g : std::as_const(m_model.selectedGoods))
        checked.insert(g.id.get(), &g);
    const QString onKey = QStringLiteral("on_shelves");
    const QString timeKey = QStringLiteral("shelves_time");
    const QString moqKey = QStringLiteral("moq");
    for (const DataRowPtr &row : m_gridCtrl->rows()) {
        const std::optional<qint64> id = gridRowInt(row, "id");
        const GoodsListData *record = id ? checked.value(*id) : nullptr;
        if (!record)
            continue;
        QVariantMap values;
        // Taking goods off writes fixed values: false, an empty time and quantity 0. Putting them
        // on copies the checked record, where a missing time becomes empty and a missing quantity
        // 0.
        const QVariant on = downShelves ? QVariant(false) : QVariant(record->onShelves);
        const QVariant time = downShelves ? QVariant(QString()) : QVariant(record->shelvesTime.value_or(QString()));
        const QVariant moq = downShelves ? QVariant(0.0) : QVariant(record->moq.value_or(0.0));
        // Only differing cells are collected, and a cell the row lacks counts as differing. If
        // just the quantity goes from 0 to 5, values holds moq alone; if nothing differs, the row
        // is not updated.
        for (const auto &[key, value] : {std::pair{onKey, on}, std::pair{timeKey, time}, std::pair{moqKey, moq}}) {
            const DataCell *cell = row->cell(key);
            if (!cell || cell->value() != value)
                values.insert(key, value);
        }
        if (!values.isEmpty())
            m_gridCtrl->updateRow(values, row);
    }
}

QCoro::Task<void> GoodsListForm::batchShelves()
{
    const Alive alive = m_life.watch();
    m_gridCtrl->menuSheet.close();
    if (m_model.selectedGoods.isEmpty()) {
        uiToast(tt(QStringLiteral("请先勾选需要上架的货品")));
        co_return;
    }
    const std::optional<bool> done = co_await GoodsShelvesForm::show(m_model);
    // None means the user gave up, false that the request failed. Both keep the ticks, so the same
    // goods can be tried again.
    if (!alive || !done || !*done)
        co_return;
    // The cells come first, because uncheckAll empties the selectedGoods they are filled from.
    // Patching them spares a reload, so the current page stays in place.
    updateShelvesCells(false);
    uncheckAll();
    repaint();
}

QCoro::Task<void> GoodsListForm::batchDownShelves()
{
    const Alive alive = m_life.watch();
    m_gridCtrl->menuSheet.close();
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认将选择的所有货品全部下架？")));
    if (!alive || !yes)
        co_return;
    const bool done = co_await m_model.batchEditShelves(false);
    if (!alive || !done)
        co_return;
    // Here too the cells must be written before uncheckAll, as the checked ids decide which rows
    // change.
    updateShelvesCells(true);
    uncheckAll();
    repaint();
}
