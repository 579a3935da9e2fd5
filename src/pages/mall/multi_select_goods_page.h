#pragma once

#include "entity/base/goods_list_entity.h"
#include "model/goods_list_model.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/select_all_widget.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/goods_class_side_bar.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <optional>

// Picks goods by search, class and filter; answers their ids (QList<qint64>), at most 1000, or
// nothing when left without confirming. The ticks survive every reload of the list.
class MultiSelectGoodsPage : public ListPageState<GoodsListData>
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    // A search runs once the text has rested this long.
    static constexpr int kSearchDelayMs = 200;
    static constexpr int kMaxGoods = 1000;
    static inline const QString kFilterKey = QStringLiteral("multiGoodsListFilter");
    static inline const QString kSideKey = QStringLiteral("showSideClass");

    MultiSelectGoodsPage();

    GoodsListModel &model() { return m_model; }
    // The firm's number of goods, asked once at the start.
    qint64 goodsTotal() const { return m_goodsTotal; }

    // The search field's text changed (also to "" by its clear button).
    void searchChanged(const QString &text);
    // A pick of the sort sheet.
    void chooseSort(int index);
    // Ticks or unticks the row of index.
    void toggleRow(int index);
    // The select-all control was tapped.
    QCoro::Task<void> toggleAll();
    // The confirm button: the ids back to the opener, or the toast that says why not.
    QCoro::Task<void> confirm();

    // The parts as shown now.
    TextEditor *searchField() const { return m_search; }
    ExIconButton *sortButton() const { return m_sortButton; }
    ExIconButton *filterButton() const { return m_filterButton; }
    GoodsClassSideBar *sideBar() const { return m_sideBar; }
    SelectAllWidget *selectAll() const { return m_selectAll; }
    ExButton *confirmButton() const { return m_confirm; }

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<GoodsListData>>> loadPageData(int page) override;
    void onBeforeRebuild() override;
    void onCompleteLoad() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListSideWidget() override;
    QWidget *buildListItem(int index, const GoodsListData &row) override;
    void onPressedItem(const GoodsListData &row) override;
    QWidget *buildListFooter() override;

private:
    QCoro::Task<void> openSortSheet();
    QCoro::Task<void> openFilter();
    void chooseClass(const GoodsClassData &cls);
    void reloadFromStart();
    void redraw();
    bool isSelected(qint64 id) const;

    GoodsListModel m_model;
    qint64 m_goodsTotal = 0;
    bool m_showClass = true;
    int m_pending = 0;
    bool m_closing = false;

    QPointer<TextEditor> m_search;
    QPointer<ExIconButton> m_sortButton;
    QPointer<ExIconButton> m_filterButton;
    QPointer<GoodsClassSideBar> m_sideBar;
    QPointer<SelectAllWidget> m_selectAll;
    QPointer<ExButton> m_confirm;
};
