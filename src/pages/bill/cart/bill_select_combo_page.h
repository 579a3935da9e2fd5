#pragma once

#include "entity/base/goods_combo_entity.h"
#include "pages/bill/cart/bill_cart_args.h"
#include "widgets/screen/list_page_state.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <optional>

class ExButton;
class ExIconButton;
class QtyEditor;
class SuperRichText;

// The phone combo picking of one bill: how many of each combo the bill takes. It keeps no cart:
// "保存" expands the chosen combos into their member goods, straight into the bill, and closes
// with true. Left any other way, the bill is unchanged.
class BillSelectComboPage : public ListPageState<GoodsComboData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillSelectComboPage";
    using Args = BillCartPageArgs;
    explicit BillSelectComboPage(const Args &args);
    ~BillSelectComboPage() override;

    static constexpr int kPageSize = 30;

    const Args &args() const { return m_args; }
    const QString &searchText() const { return m_searchText; }
    // The combos touched so far, in the order of their first touch, with their chosen counts.
    const QList<GoodsComboData> &selection() const { return m_selection; }
    // The chosen count of the combo (0 while untouched).
    double chosenCount(qint64 comboId) const;

    // Plus, minus and a typed count of a combo shown in the list.
    void addCount(qint64 comboId, double amount);
    void setCount(qint64 comboId, const QString &text);
    // "查找": asks for the search text and reloads.
    QCoro::Task<void> search();
    // "新增套件": the combo editor; a saved combo reloads the list.
    QCoro::Task<void> addCombo();
    // "保存": the chosen combos' members into the bill, then closes with true.
    QCoro::Task<void> save();

    // The parts as shown now (tests).
    ExIconButton *searchButton() const { return m_searchButton; }
    ExIconButton *addButton() const { return m_addButton; }
    ExButton *saveButton() const { return m_saveButton; }
    SuperRichText *totals() const { return m_totals; }

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<GoodsComboData>>> loadPageData(int page) override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListItem(int index, const GoodsComboData &row) override;
    QWidget *buildListFooter() override;

private:
    // The selection entry of the combo, taken in at its first touch from the shown row.
    GoodsComboData *touch(qint64 comboId);
    void refreshCounts();
    void refreshFooter();
    QCoro::Task<void> addMembers(const GoodsComboData &combo);

    Args m_args;
    QString m_searchText;
    QList<GoodsComboData> m_selection;
    bool m_saving = false;
    QHash<qint64, QPointer<QtyEditor>> m_editors;
    QPointer<ExIconButton> m_searchButton;
    QPointer<ExIconButton> m_addButton;
    QPointer<QWidget> m_footer;
    QPointer<SuperRichText> m_totals;
    QPointer<ExButton> m_saveButton;
};
