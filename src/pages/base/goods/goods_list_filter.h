#pragma once

#include "model/goods_list_drawer_data.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The filter panel of the goods and stock lists. It edits a working copy of the caller's filter;
// only applying it writes the copy into the caller's record, and the caller's preferences key
// remembers or forgets that record.
class GoodsListFilter : public QWidget
{
    Q_OBJECT
public:
    // record is the caller's filter, written when the user applies; it must outlive the panel.
    GoodsListFilter(GoodsListDrawerData *record, QString prefsKey, QWidget *parent = nullptr);
    ~GoodsListFilter() override;

    // Shows the panel as a floating dialog width wide; the new filter when the user applied,
    // remembered or reset it (the key is stored or removed by then), none when the panel was
    // closed any other way.
    static QCoro::Task<std::optional<GoodsListDrawerData>> show(GoodsListDrawerData current, QString prefsKey,
                                                               int width = 400);

private:
    void copyFromRecord();
    void loadAttrList();
    // Keeps what was typed into the range fields before they are built again.
    void collectTexts();
    void redraw();
    // Writes the working copy into the record.
    void apply();
    void doFilter();
    void remember();
    void clearFilter();
    void finish(bool applied);

    struct Impl;
    std::unique_ptr<Impl> d;
};
