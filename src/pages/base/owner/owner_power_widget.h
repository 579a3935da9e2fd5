#pragma once

#include "entity/base/attr_package_entity.h"
#include "entity/base/block_entity.h"
#include "entity/base/label_group_entity.h"
#include "entity/base/module_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/shop_list_entity.h"
#include "entity/base/whse_entity.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>

class CustomCheckBox;

// The ten action rights of a login staff member, in the order the rights section shows them:
// the wire key, the label, the hint and where the record keeps it.
struct OwnerRight
{
    const char *key;
    QString label; // translated
    QString hint;  // translated
    std::optional<bool> OwnerData::*field;
};
inline constexpr int kOwnerRightCount = 10;
std::array<OwnerRight, kOwnerRightCount> ownerRights();

// What the staff editor edits, shared with its rights section. The five scopes are limits (an
// empty list is all of the pool); modules and blocks are grants (empty is none).
struct OwnerEditState
{
    QString name;
    QString tel;
    QString code;
    bool login = false;
    bool admin = false;
    // By the index of ownerRights(); a new member has them all.
    std::array<bool, kOwnerRightCount> rights{true, true, true, true, true, true, true, true, true, true};

    QList<ShopListData> shops; // the first page of institutions
    int shopIndex = 0;         // the own institution in shops; outside it when not a valid index
    // The record's own institution when it is not among the loaded ones: kept, shown and sent.
    std::optional<ShopListData> outsideShop;

    QList<ModuleData> modules;
    QList<BlockData> blocks;
    QList<AttrPackageDataAttrList> attrs;
    QList<LabelGroupDataLabelList> tpLabels;
    QList<LabelGroupDataLabelList> splLabels;
    QList<WhseData> whses;
    QList<ShopListData> visibleShops;

    QList<AttrPackageDataAttrList> attrPool;
    QList<LabelGroupDataLabelList> labelPool;

    // The blocks a new member sees on the home screen, titles translated.
    static QList<BlockData> defaultBlocks();
    OwnerEditState() : blocks(defaultBlocks()) {}

    // The own institution: the chosen loaded one, else the record's own outside the list.
    std::optional<ShopListData> ownShop() const;
    // Takes a stored member: its texts always, its rights and lists only when it logs in, each
    // list id looked up in its pool (the firm's lists for modules, blocks and warehouses) and
    // dropped when it is in none.
    void take(const OwnerData &record);
};

// A row with a label, a grey hint under it and a tick box at the end; a tap anywhere on it
// flips the value unless the row is disabled.
class OwnerCheckRow : public QWidget
{
    Q_OBJECT
public:
    OwnerCheckRow(const QString &label, const QString &hint, bool value, std::function<void(bool)> onChanged,
                  bool enabled = true, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    CustomCheckBox *box() const { return m_box; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void flip();

    bool m_value = false;
    bool m_enabled = true;
    bool m_pressed = false;
    std::function<void(bool)> m_onChanged;
    CustomCheckBox *m_box = nullptr;
};

// The rights section of the staff editor: the module, block and scope tiles with their pickers
// and the ten action rights. It edits the editor's state and asks the editor to redraw after a
// list changed; it sends nothing itself.
class OwnerPowerWidget : public QWidget
{
    Q_OBJECT
public:
    // The tiles, top to bottom.
    enum class Tile
    {
        Modules,
        Blocks,
        Attrs,
        Suppliers,
        Customers,
        Warehouses,
        Shops
    };
    static constexpr int kTileCount = 7;
    // The tiles' object name: "ownerPower" followed by this.
    static QString tileName(Tile tile);
    // The text a tile shows for the state.
    static QString tileText(const OwnerEditState &state, Tile tile);

    // owner keeps the state; a choice made after it is gone is dropped, one made after this
    // section was rebuilt still counts.
    OwnerPowerWidget(QObject *owner, OwnerEditState *state, std::function<void()> redraw, QWidget *parent = nullptr);

    // Opens the tile's picker; completes when it closed and the choice was taken.
    QCoro::Task<void> open(Tile tile);

private:
    QWidget *tileRow(Tile tile);
    QWidget *rightsCard();

    QPointer<QObject> m_owner;
    OwnerEditState *m_state;
    std::function<void()> m_redraw;
    bool m_busy = false; // a picker is open
};
