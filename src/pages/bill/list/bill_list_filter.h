#pragma once

#include "model/bill_list_drawer_data.h"
#include "pages/report/filter_panel.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// The filter panel of the bill lists: the desktop bill centre shows it as a floating window, the
// phone bill list as a drawer from the right. It edits the filter record its list model holds,
// can remember that record under the list's preferences key, or reset it. Everything but the
// chosen goods and partners is a working copy until the user applies it.
class BillListFilter : public FilterPanel
{
    Q_OBJECT
public:
    using Record = std::shared_ptr<BillListDrawerData>;

    // `record` is the list model's slot for its filter (BillListModel::drawerData): applying
    // writes into the record it holds then, resetting puts a new default record there. An empty
    // `prefsKey` remembers nothing. The slot must outlive the panel; the panel is modal.
    BillListFilter(Record &record, QString prefsKey, QWidget *parent = nullptr);
    ~BillListFilter() override;

    // Shows the panel: floating `width` wide in the desktop layout, as a drawer on the phone.
    // True after apply, apply-and-remember or reset (the list should reload), false when it was
    // closed any other way.
    static QCoro::Task<bool> show(Record &record, QString prefsKey, int width = 480);

    // Applies the working copy to the record and closes with true.
    void doFilter();
    // Puts a new default record in the slot, closes with true and forgets the remembered one.
    void clearFilter();

protected:
    void collectTexts() override;
    void redraw() override;

private:
    QCoro::Task<void> initFilter();
    void copyFromRecord();
    // Writes the working copy into the record the slot holds now.
    void apply();
    void rememberFilter();

    BillListDrawerData &record() const;

    struct Impl;
    std::unique_ptr<Impl> d;
};
