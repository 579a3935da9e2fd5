#pragma once

#include "entity/base/unit_entity.h"
#include "widgets/list/paged_load.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class ExButton;
class GoodsInfoModel;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// Chooses the goods' unit and the packages it uses, from the firm's units 60 a page. The unit
// being chosen starts as a copy of the goods' unit, so the goods is untouched until the page
// answers. Units of one package (plain, or main and secondary) are chosen by a tap; the others
// need their packages marked and "保存".
class SelectUnitPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 800;
    static constexpr int kPageSize = 60;

    SelectUnitPage(const UnitData &current, GoodsInfoModel &model, QWidget *parent = nullptr);
    ~SelectUnitPage() override;

    // Opens the page as a dialog; the chosen unit, none when closed without a choice.
    static QCoro::Task<std::optional<UnitData>> open(const UnitData &current, GoodsInfoModel &model);

    // What the page shows (for tests and pictures).
    const QList<UnitData> &units() const { return m_units; }
    const UnitData &chosen() const { return m_selectUnit; }
    const QString &searchText() const { return m_search; }
    bool loading() const { return m_paging.loading; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *searchButton() const { return m_searchButton; }
    QWidget *searchTextButton() const { return m_searchText; }
    QWidget *addButton() const { return m_addButton; }
    QWidget *saveButton() const { return m_saveButton; }
    QWidget *closeButton() const { return m_closeButton; }
    // The row of the unit at `index` of units(), its edit button and its package chips.
    QWidget *row(int index) const;
    QWidget *editButton(int index) const;
    QList<ExButton *> chips(int index) const;
    QLabel *footer() const { return m_footer; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Row
    {
        QWidget *row = nullptr;
        QWidget *edit = nullptr;
        QList<ExButton *> chips;
    };

    QCoro::Task<void> load(bool reset);
    void _listenScroll(int value);
    QCoro::Task<bool> _selectUnitProcess(UnitData unit);
    QCoro::Task<void> tapRow(int index);
    QCoro::Task<void> tapChip(int index, int specIndex);
    QCoro::Task<void> editUnit(int index);
    QCoro::Task<void> addUnit();
    QCoro::Task<void> askSearch();
    QCoro::Task<void> save();
    void clearSearch();
    void finish(const UnitData &unit);
    void redraw();
    void buildHeader(QVBoxLayout *column);
    QWidget *buildRow(int index);
    bool isChosen(const UnitData &unit) const;
    // Puts the chosen unit's marks on its row, when the row is loaded.
    void markChosenRow();

    GoodsInfoModel &m_model;
    UnitData m_selectUnit;
    QList<UnitData> m_units;
    QString m_search;
    PagedLoad m_paging{kPageSize};
    bool m_busy = false; // a question or an editor is open
    bool m_closed = false;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QList<Row> m_rows;
    QLabel *m_footer = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_searchButton = nullptr;
    QWidget *m_searchText = nullptr;
    QWidget *m_addButton = nullptr;
    QWidget *m_saveButton = nullptr;
    QWidget *m_closeButton = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_keys = nullptr;
    bool m_shownOnce = false;
};
