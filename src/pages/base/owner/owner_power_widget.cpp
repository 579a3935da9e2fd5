/*
 * Builds the rights part of the staff editor: seven tappable tiles and the card of action rights,
 * all reading and writing one shared OwnerEditState. A stored record enters that state through
 * take, which turns comma-separated id texts into records from the pools; the widget then draws
 * what the state holds at construction. A tap runs open, which waits for a picker, stores the
 * choice in the state and calls redraw, since the tile texts don't update themselves. An empty
 * list means everything for a scope but nothing for modules and blocks, so the two kinds are
 * handled differently.
 */
#include "pages/base/owner/owner_power_widget.h"

#include "model/firm.h"
#include "model/module_model.h"
#include "pages/base/owner/owner_module_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/card/ex_icon.h"
#include "widgets/card/field_card.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kTickGlyph = 0xE61A;
constexpr int kTileGlyph = 0xE70C;
const QString kJoin = QStringLiteral(",    ");

QList<qint64> idsOf(const QString &text)
{
    QList<qint64> ids;
    // Splitting an empty string still gives one empty piece, which would otherwise be turned into
    // an id. "3,7" gives 3 and 7.
    if (text.isEmpty())
        return ids;
    for (const QString &piece : text.split(u','))
        ids << strToInt(piece);
    return ids;
}

// An item's id, whether its record declares it required or optional.
template <class T> std::optional<qint64> itemId(const T &record)
{
    // Decided at compile time: an id type with isSet() is unwrapped through optional(), another is
    // returned as it is. pick and indexById can then compare the ids of both kinds of record the
    // same way.
    if constexpr (requires { record.id.isSet(); })
        return record.id.optional();
    else
        return record.id;
}

// The pool's items named by ids, in the order of ids; ids in no item are dropped.
template <class T> QList<T> pick(const QList<T> &pool, const std::optional<QString> &text)
{
    // With text "7,3,9" and pool ids 3, 5 and 7 the result is items 7 and 3. A missing text gives
    // an empty list, and an item without an id matches nothing, since an empty optional equals no
    // number.
    QList<T> out;
    for (const qint64 id : idsOf(text.value_or(QString()))) {
        for (const T &item : pool) {
            if (itemId(item) == id) {
                out << item;
                break;
            }
        }
    }
    return out;
}

// The nameOf overloads give the templates below one way to label a record. A new record type needs
// its overload above those templates, where they can find it.
QString nameOf(const ModuleData &m)
{
    return ModuleModel::displayName(m);
}
QString nameOf(const BlockData &b)
{
    return b.title.value_or(QString());
}
QString nameOf(const AttrPackageDataAttrList &a)
{
    return a.name.value_or(QString());
}
QString nameOf(const LabelGroupDataLabelList &l)
{
    return l.name;
}
QString nameOf(const WhseData &w)
{
    return w.name;
}
QString nameOf(const ShopListData &s)
{
    return s.name;
}

template <class T> QString joinedNames(const QList<T> &items)
{
    QStringList names;
    for (const T &item : items)
        names << nameOf(item);
    return names.join(kJoin);
}

template <class T> int indexById(const QList<T> &list, const T &record)
{
    // The id test in the loop matters: two empty optionals compare equal, so without it a record
    // lacking an id would match the first listed one that lacks one too.
    const std::optional<qint64> id = itemId(record);
    for (int i = 0; i < list.size(); ++i)
        if (id && itemId(list[i]) == id)
            return i;
    return -1;
}

// A sheet tile: the name on one line, white with a grey tick when chosen, in the normal colour
// with the tick's room left empty when not.
template <class T> QWidget *sheetItem(const T &record, int, bool checked, std::function<void()>)
{
    const ThemeData &theme = currentTheme();
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("ownerSheetItem"));
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    auto *name = new ElidedLabel(nameOf(record));
    name->setObjectName(QStringLiteral("ownerSheetName"));
    // The label's own text width is ignored, so a long name is shortened to fit the tile instead
    // of widening it.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setMinimumWidth(1);
    name->setFont(sysFont(13));
    QPalette pal = name->palette();
    pal.setColor(QPalette::WindowText, checked ? QColor(Qt::white) : theme.components.textColor);
    name->setPalette(pal);
    row->addWidget(name, 1);
    if (checked) {
        auto *tick = new ExIcon(kTickGlyph, 20, theme.general.hint);
        tick->setObjectName(QStringLiteral("ownerSheetTick"));
        row->addWidget(tick);
    } else {
        row->addSpacing(20);
    }
    return tile;
}

// The multiple choice over a local pool that every tile but the modules' opens.
template <class T>
QCoro::Task<std::optional<QList<T>>> chooseFrom(QList<T> pool, QList<T> chosen, int crossCount,
                                              QWidget *emptyWidget = nullptr)
{
    // The pool and the chosen items are taken by value and so live in the coroutine while the
    // sheet is open, whatever happens to the lists they were copied from. On an empty optional the
    // callers leave the state as it was.
    SheetStyle style;
    style.crossCount = crossCount;
    style.itemHeight = 60;
    style.multiSelect = true;
    style.isAdd = false;
    style.isEdit = false;
    style.showClear = false;
    DataListSheetArgs<T> args;
    args.dataList = std::move(pool);
    args.emptyWidget = emptyWidget;
    args.width = 400;
    co_return co_await showDataListSheet<T>(indexById<T>, std::move(chosen), sheetItem<T>, std::move(style),
                                            std::move(args));
}

// A choice of every item of the pool is the same as no limit.
template <class T> QList<T> asScope(const QList<T> &choice, qsizetype poolSize)
{
    // Only the counts are compared, so choice must come from the same pool. With a pool of 3,
    // ticking all 3 stores an empty list and ticking 2 stores those 2.
    return choice.size() == poolSize ? QList<T>() : choice;
}

QLabel *heading(const QString &text)
{
    QLabel *label = plainLabel(text, 12, currentTheme().general.hint);
    label->setContentsMargins(15, 12, 15, 6);
    return label;
}

} // namespace

// A row's position is its index in OwnerEditState::rights, used alike by take and rightsCard.
// Adding a right means raising kOwnerRightCount, adding a row here and adding a true to the
// initializer of rights: a missing row would leave a null member pointer for take to follow, and a
// missing true would start the right switched off.
std::array<OwnerRight, kOwnerRightCount> ownerRights()
{
    return {{
        {"modify_goods", tt(QStringLiteral("删改商品")), tt(QStringLiteral("可修改和删除货品资料")),
         &OwnerData::modifyGoods},
        {"modify_tp", tt(QStringLiteral("删改往来单位")), tt(QStringLiteral("可修改和删除客户资料和供应商资料")),
         &OwnerData::modifyTp},
        {"modify_template", tt(QStringLiteral("删改打印模板")), tt(QStringLiteral("可修改和删除单据和标签打印模板")),
         &OwnerData::modifyTemplate},
        {"view_cost_price", tt(QStringLiteral("成本查看权限")),
         tt(QStringLiteral("无权限则所有涉及商品成本价显示为※")), &OwnerData::viewCostPrice},
        {"modify_sale_price", tt(QStringLiteral("销售单改价")),
         tt(QStringLiteral("默认是按商品价格跟踪取价，控制能否再修改")), &OwnerData::modifySalePrice},
        {"receipt_bill", tt(QStringLiteral("单据收付款")), tt(QStringLiteral("可在单据中进行收款付款")),
         &OwnerData::receiptBill},
        {"place_bill", tt(QStringLiteral("单据下单入账")),
         tt(QStringLiteral("可对单据中进行确认下单、出入库或入账操作")), &OwnerData::placeBill},
        {"modify_bill", tt(QStringLiteral("回溯单据")), tt(QStringLiteral("可回溯单据流程，将单据改为草稿")),
         &OwnerData::modifyBill},
        {"delete_bill", tt(QStringLiteral("删除单据")), tt(QStringLiteral("可将单据删除")), &OwnerData::deleteBill},
        {"view_other_bill", tt(QStringLiteral("查看修改他人单据")), tt(QStringLiteral("可查看或修改其他制单人的单据")),
         &OwnerData::viewOtherBill},
    }};
}

QList<BlockData> OwnerEditState::defaultBlocks()
{
    const auto make = [](qint64 id, QString source, QString title, qint64 sort) {
        BlockData b;
        b.id = id;
        b.sourceTitle = std::move(source);
        b.title = std::move(title);
        b.sortId = sort;
        return b;
    };
    return {make(101, QStringLiteral("今日销售"), tt(QStringLiteral("今日销售")), 0),
            make(102, QStringLiteral("常用模块"), tt(QStringLiteral("常用模块")), 1),
            make(105, QStringLiteral("新手上路"), tt(QStringLiteral("新手上路")), 2),
            make(104, QStringLiteral("软件学习"), tt(QStringLiteral("软件学习")), 3),
            make(103, QStringLiteral("软件特色"), tt(QStringLiteral("软件特色")), 4)};
}

// An index outside shops, such as the -1 set by take, falls back to outsideShop, which is itself
// empty when the record names no shop.
std::optional<ShopListData> OwnerEditState::ownShop() const
{
    if (shopIndex >= 0 && shopIndex < shops.size())
        return shops.at(shopIndex);
    return outsideShop;
}

// The pools must be loaded first: shops, attrPool, labelPool and the Firm lists are searched here
// once, and a pool that arrives later does not bring back an id that was dropped.
void OwnerEditState::take(const OwnerData &record)
{
    shopIndex = -1;
    outsideShop.reset();
    for (int i = 0; i < shops.size(); ++i)
        if (record.shopId && shops.at(i).id == record.shopId)
            shopIndex = i;
    if (shopIndex < 0 && record.shopId) {
        ShopListData outside;
        outside.id = record.shopId;
        outside.name = record.shopName.value_or(QString());
        outsideShop = outside;
    }
    name = record.name.value_or(QString());
    tel = record.tel.value_or(QString());
    code = record.code.value_or(QString());
    // A member who doesn't log in leaves login, admin, rights and lists untouched; on a fresh
    // state those are the defaults, with every right on and the default blocks.
    if (!record.login.value_or(false))
        return;
    login = true;
    admin = record.admin.value_or(false);
    const auto table = ownerRights();
    // A right the record leaves out counts as refused, the opposite of the default for a new
    // member.
    for (int i = 0; i < kOwnerRightCount; ++i)
        rights[i] = (record.*(table[i].field)).value_or(false);
    blocks = pick(Firm::blockList, record.blockList);
    QList<ModuleData> firmModules;
    for (const auto &[id, module] : Firm::moduleList)
        firmModules << module;
    modules = pick(firmModules, record.moduleList);
    attrs = pick(attrPool, record.attrList);
    tpLabels = pick(labelPool, record.tpLabelList);
    splLabels = pick(labelPool, record.splLabelList);
    whses = pick(Firm::warehouseList, record.whseList);
    visibleShops = pick(shops, record.shopList);
}

// ---- the tick row

OwnerCheckRow::OwnerCheckRow(const QString &label, const QString &hint, bool value,
                             std::function<void(bool)> onChanged, bool enabled, QWidget *parent)
    : QWidget(parent), m_value(value), m_enabled(enabled), m_onChanged(std::move(onChanged))
{
    const ThemeData &theme = currentTheme();
    auto *row = new QHBoxLayout(this);
    // The card the row sits on gives the side margins.
    row->setContentsMargins(0, 8, 0, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = plainLabel(label, 14.2, theme.page.text);
    title->setObjectName(QStringLiteral("checkRowLabel"));
    texts->addWidget(title);
    QLabel *note = plainLabel(hint, 11, theme.general.hint);
    note->setObjectName(QStringLiteral("checkRowHint"));
    note->setWordWrap(true);
    texts->addWidget(note);
    row->addLayout(texts, 1);
    CustomCheckBox::Params p;
    p.value = value;
    // The row takes every press, the box's too.
    m_box = new CustomCheckBox(p);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!enabled)
        m_box->setCheckedColor(theme.general.disabled);
    row->addWidget(m_box);
    setEnabled(enabled);
}

void OwnerCheckRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void OwnerCheckRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a left press and a left release inside the row, so dragging off before letting
    // go cancels it.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        flip();
}

void OwnerCheckRow::flip()
{
    if (!m_enabled)
        return;
    m_value = !m_value;
    m_box->setValue(m_value);
    // The callback may rebuild the page and with it this row.
    const auto onChanged = m_onChanged;
    // The local copy keeps the callable alive while it runs even if the row is deleted, and
    // nothing of the row is touched afterwards.
    if (onChanged)
        onChanged(m_value);
}

// ---- the section

QString OwnerPowerWidget::tileName(Tile tile)
{
    // Indexed by the enum value, so the order must match Tile: Tile::Modules gives
    // "ownerPowerModules".
    static const char *const names[] = {"Modules", "Blocks", "Attrs", "Suppliers", "Customers", "Warehouses", "Shops"};
    return QStringLiteral("ownerPower") + QString::fromLatin1(names[int(tile)]);
}

QString OwnerPowerWidget::tileText(const OwnerEditState &s, Tile tile)
{
    // Grants invite adding; an empty scope is no limit.
    const auto grant = [](const QString &joined, const QString &empty) {
        return joined.isEmpty() ? empty + QStringLiteral("....") : joined;
    };
    const auto scope = [](const QString &joined, const QString &all) {
        return joined.isEmpty() ? all + QStringLiteral("...") : joined;
    };
    // An empty module list gives "添加模块....", while an empty warehouse list gives "全部仓库...";
    // otherwise the names are joined.
    switch (tile) {
    case Tile::Modules:
        return grant(joinedNames(s.modules), tt(QStringLiteral("添加模块")));
    case Tile::Blocks:
        return grant(joinedNames(s.blocks), tt(QStringLiteral("添加区块")));
    case Tile::Attrs:
        return scope(joinedNames(s.attrs), tt(QStringLiteral("全部货品")));
    case Tile::Suppliers:
        return scope(joinedNames(s.splLabels), tt(QStringLiteral("全部供应商")));
    case Tile::Customers:
        return scope(joinedNames(s.tpLabels), tt(QStringLiteral("全部客户")));
    case Tile::Warehouses:
        return scope(joinedNames(s.whses), tt(QStringLiteral("全部仓库")));
    case Tile::Shops:
        return scope(joinedNames(s.visibleShops), tt(QStringLiteral("全部机构")));
    }
    return {};
}

OwnerPowerWidget::OwnerPowerWidget(QObject *owner, OwnerEditState *state, std::function<void()> redraw,
                                   QWidget *parent)
    : QWidget(parent), m_owner(owner), m_state(state), m_redraw(std::move(redraw))
{
    setObjectName(QStringLiteral("ownerPowerWidget"));
    const QString headings[kTileCount] = {
        tt(QStringLiteral("添加有权限的功能模块")),       tt(QStringLiteral("选择可查看的首页栏目区块")),
        tt(QStringLiteral("选择可查看及操控的货品属性")), tt(QStringLiteral("选择可查看及操控的供应商属性")),
        tt(QStringLiteral("选择可查看及操控的客户属性")), tt(QStringLiteral("选择可查看及操控的仓库")),
        tt(QStringLiteral("选择可查看的机构数据"))};
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // headings is indexed by the same number as Tile, so both must keep one order. The rows read
    // the state now, so it must be filled before the section is built.
    for (int i = 0; i < kTileCount; ++i) {
        column->addWidget(heading(headings[i]));
        column->addWidget(tileRow(Tile(i)));
    }
    column->addWidget(heading(tt(QStringLiteral("其他权限"))));
    column->addWidget(rightsCard());
}

QWidget *OwnerPowerWidget::tileRow(Tile tile)
{
    const ThemeData &theme = currentTheme();
    auto *area = new ClickArea([this, tile] {
        open(tile); // not awaited
    });
    area->setObjectName(tileName(tile));
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, theme.general.card);
    area->setPalette(pal);
    area->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(15, 12, 10, 12);
    // Having no modules is marked in the failure colour because modules are a grant and the member
    // would have none; the other tiles keep the normal style even when empty.
    const bool noModules = tile == Tile::Modules && m_state->modules.isEmpty();
    const TextStyle style = noModules ? TextStyle{13, QFont::Normal, theme.dialog.failMark} : TST::smallPrimary();
    auto *text = new QLabel(tileText(*m_state, tile));
    text->setObjectName(QStringLiteral("ownerPowerText"));
    text->setWordWrap(true);
    text->setFont(style.font());
    QPalette tp = text->palette();
    tp.setColor(QPalette::WindowText, style.color);
    text->setPalette(tp);
    row->addWidget(text, 1);
    row->addWidget(new ExIcon(kTileGlyph, 20, theme.general.hint));
    return area;
}

QWidget *OwnerPowerWidget::rightsCard()
{
    QList<QWidget *> rows;
    const auto table = ownerRights();
    for (int i = 0; i < kOwnerRightCount; ++i) {
        const OwnerRight &right = table[i];
        if (i > 0)
            rows << makeDivider(Qt::Horizontal);
        // The callback holds the state, not this widget, and writes straight into it. No redraw is
        // needed, since the row turns its own box.
        OwnerEditState *state = m_state;
        auto *row = new OwnerCheckRow(right.label, right.hint, state->rights[i], [state, i](bool on) { state->rights[i] = on; });
        row->setObjectName(QStringLiteral("ownerRight_") + QString::fromLatin1(right.key));
        rows << row;
    }
    return FieldCard::column(rows);
}

// Everything needed after the wait is copied into locals first, because a rebuild can delete this
// widget while the picker is open. Two guards then apply: self protects the busy flag, owner
// protects the state. After each wait done runs first, so that a cancelled picker also releases
// the flag.
QCoro::Task<void> OwnerPowerWidget::open(Tile tile)
{
    if (m_busy)
        co_return;
    const QPointer<OwnerPowerWidget> self(this);
    const QPointer<QObject> owner = m_owner;
    OwnerEditState *s = m_state;
    const std::function<void()> redraw = m_redraw;
    m_busy = true;
    // The section may be rebuilt meanwhile; the choice belongs to the state, which lives as long
    // as its owner.
    const auto done = [self] {
        if (self)
            self->m_busy = false;
    };
    switch (tile) {
    case Tile::Modules: {
        const QVariant answer = co_await Routes::inst().to<OwnerModulePage>({.chosen = s->modules});
        done();
        // Leaving the page gives an invalid answer and keeps the old modules; an empty list is a
        // valid answer and clears them.
        if (!owner || !answer.isValid() || !answer.canConvert<QList<ModuleData>>())
            co_return;
        s->modules = answer.value<QList<ModuleData>>();
        break;
    }
    case Tile::Blocks: {
        const auto choice = co_await chooseFrom(Firm::blockList, s->blocks, 3);
        done();
        if (!owner || !choice)
            co_return;
        // Stored without asScope: blocks are grants, so turning a full choice into an empty list
        // would take them all away.
        s->blocks = *choice;
        break;
    }
    case Tile::Attrs: {
        QWidget *empty = nullptr;
        if (s->attrPool.isEmpty()) {
            auto *label = plainLabel(tt(QStringLiteral("没有添加任何商品属性，请在 商品->【辅助属性】模块中添加辅助属性后并设置对应商品后，员工将只能看到这里选择了属性的商品。")),
                                     13, currentTheme().general.hint);
            label->setObjectName(QStringLiteral("ownerNoAttrs"));
            label->setWordWrap(true);
            label->setContentsMargins(15, 20, 15, 20);
            empty = label;
        }
        const auto choice = co_await chooseFrom(s->attrPool, s->attrs, 2, empty);
        done();
        if (!owner || !choice)
            co_return;
        s->attrs = asScope(*choice, s->attrPool.size());
        break;
    }
    case Tile::Suppliers:
    case Tile::Customers: {
        // The reference points into the state, so it may be used after the wait only once owner
        // has been checked.
        QList<LabelGroupDataLabelList> &chosen = tile == Tile::Suppliers ? s->splLabels : s->tpLabels;
        const auto choice = co_await chooseFrom(s->labelPool, chosen, 2);
        done();
        if (!owner || !choice)
            co_return;
        chosen = asScope(*choice, s->labelPool.size());
        break;
    }
    case Tile::Warehouses: {
        // The copy makes asScope compare against the list that was shown, even if the firm's list
        // changes while the sheet is open.
        const QList<WhseData> pool = Firm::warehouseList;
        const auto choice = co_await chooseFrom(pool, s->whses, 2);
        done();
        if (!owner || !choice)
            co_return;
        s->whses = asScope(*choice, pool.size());
        break;
    }
    case Tile::Shops: {
        const auto choice = co_await chooseFrom(s->shops, s->visibleShops, 2);
        done();
        if (!owner || !choice)
            co_return;
        s->visibleShops = asScope(*choice, s->shops.size());
        break;
    }
    }
    // Reached only when a choice was stored; every cancelled path has returned above. The local
    // copy is called because this section may already be gone.
    if (redraw)
        redraw();
}
