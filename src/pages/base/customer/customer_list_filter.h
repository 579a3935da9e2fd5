#pragma once

#include "entity/base/label_group_entity.h"
#include "model/cust_list_model.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

class QVBoxLayout;
class ScopeEditor;

// The customer list's filter panel. It edits the list model's own filter record in place, only on
// apply, apply-and-remember or reset (each closes with true); its close button closes with nothing.
class CustomerListFilter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    // Most price levels, and most labels of all groups together, that can be ticked.
    static constexpr int kMaxTicks = 10;
    // The choice buttons' grid: cells at most this wide, this far apart, this much wider than high.
    static constexpr int kCellMaxWidth = 90;
    static constexpr int kCellGap = 8;
    static constexpr double kCellRatio = 2.5;

    // drawerData outlives the panel; prefsKey is where apply-and-remember keeps it.
    CustomerListFilter(CustomerListDrawerData &drawerData, QString prefsKey, QWidget *parent = nullptr);

    // Shows the panel as a floating dialog kWidth wide without a title bar; true when the user
    // applied, remembered or reset the filter (the list reloads then), false otherwise.
    static QCoro::Task<bool> show(CustomerListDrawerData &drawerData, QString prefsKey);

    // The label groups on show (empty until they are loaded, or when they could not be).
    const QList<LabelGroupData> &labelGroups() const { return m_groups; }

private:
    QCoro::Task<void> loadLabelGroups();
    void copyFromRecord();
    // Keeps what was typed into the range fields before they are built again.
    void collectTexts();
    void redraw();
    void tick(QList<qint64> &ids, qint64 id);
    void apply();
    void doFilter();
    void remember();
    void reset();
    void finish(bool applied);

    CustomerListDrawerData &m_drawerData;
    QString m_prefsKey;

    // The panel's own values; only apply writes them into the record.
    std::array<QString, 10> m_texts; // from and to of debt, total, bill count, idle days, discount
    qint64 m_status = 2;
    QList<qint64> m_labelIds;
    QList<qint64> m_levelIds;
    std::optional<QDateTime> m_begDate;
    std::optional<QDateTime> m_endDate;
    std::optional<QDateTime> m_begBirthday;
    std::optional<QDateTime> m_endBirthday;
    QList<LabelGroupData> m_groups;

    QVBoxLayout *m_holder = nullptr;
    QPointer<QWidget> m_content;
    std::array<ScopeEditor *, 5> m_scopes{};
    bool m_closing = false;
};
