#pragma once

#include "entity/base/attr_entity.h"
#include "entity/base/attr_type_entity.h"
#include "util/enums.h"
#include "util/result.h"
#include "widgets/button/ex_button.h"
#include "widgets/list/paged_load.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/switch/item_switch.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

// The attribute type editor: names a type of goods attributes, says whether a goods may carry
// several of its values, and keeps the values (add, rename, delete, move to the top). Every
// change goes to the server at once, so closing loses nothing: "保存" closes it with true, back
// with nothing. A new type is asked for its name as soon as the page shows.
class AttrInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AttrInfoPage";
    struct Args
    {
        InfoAction action = InfoAction::ADD;
        AttrTypeData type;
        // Reads "action" ("ADD" or "EDIT"; ADD when absent) and "type" (an AttrTypeData, or
        // nothing for a new type).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr int kPageSize = 100;
    // Above this many values the title bar offers "新增" too, as the add cell may be far down.
    static constexpr int kTitleAddAbove = 10;

    explicit AttrInfoPage(const Args &args);
    ~AttrInfoPage() override;

    // The type as it stands now (its id once named, its name, multi).
    const AttrTypeData &type() const { return m_type; }
    // The values shown, in order.
    const QList<AttrData> &values() const { return m_values; }
    bool loading() const { return m_paging.loading; }
    bool noMorePages() const { return m_paging.noMore; }

    // The parts of the page, once built (none while the type has no name).
    ExButton *nameButton() const { return m_nameButton; }
    ItemSwitch *multiSwitch() const { return m_multiSwitch; }
    MousePanScrollView *valuesView() const { return m_valuesView; }
    ExIconButton *titleAddButton() const { return m_titleAdd; }
    // The value cells in order, then the add cell.
    QList<ExButton *> valueCells() const;
    QWidget *addCell() const { return m_addCell; }

    // Loads the values: a refresh from page 1, else the next page; nothing while a load runs or,
    // without a refresh, after the last page.
    QCoro::Task<void> loadValues(bool refresh);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onShow() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> nameType();
    QCoro::Task<void> addValues();
    QCoro::Task<void> postValue(QString name);
    QCoro::Task<void> renameValue(qint64 id);
    QCoro::Task<void> valueMenu(qint64 id);
    QCoro::Task<void> deleteValue(qint64 id);
    void topValue(qint64 id);
    void setMulti(bool on);
    void focusValues();
    int indexOf(qint64 id) const;

    // The cells are built again from the values, keeping the scroll position.
    void redrawValues();
    // Cells for the values from index `from` on, put before the add cell.
    void appendCells(int from);
    ExButton *buildCell(const AttrData &value);
    void showTitleAdd();
    void onScrolled(int position);

    InfoAction m_action;
    AttrTypeData m_type;
    QList<AttrData> m_values;
    PagedLoad m_paging{kPageSize};

    QPointer<ExButton> m_nameButton;
    QPointer<ItemSwitch> m_multiSwitch;
    QPointer<MousePanScrollView> m_valuesView;
    QPointer<QWidget> m_cells;
    QPointer<QWidget> m_addCell;
    QPointer<ExIconButton> m_titleAdd;
};
