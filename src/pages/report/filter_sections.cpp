/*
 * Builds the controls of the filter panels, opens their pickers and converts attribute choices to
 * and from JSON. The add functions append headings, buttons and rows to a column the caller owns,
 * and pass their edits through the caller's Change, which wraps the edit in whatever must happen
 * before and after it. Buttons show the state at the time they are built, so a new choice becomes
 * visible only when the content is built again and swapped in by replaceContent. The pickers are
 * coroutines or callbacks that deliver a record, a list or a text, and a coroutine gives nullopt
 * when there is no usable answer.
 */
#include "pages/report/filter_sections.h"

#include "model/firm.h"
#include "model/owner_model.h"
#include "model/shop_model.h"
#include "model/warehouse_model.h"
#include "util/env.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace FilterSections {

namespace {

constexpr int kTextMaxLength = 50;
constexpr int kPartnerPageSize = 30;
constexpr int kClassPageSize = 30;
constexpr int kMaxRecent = 9;

// Every occurrence of the searched text set apart for the selector's highlight.
QString marked(QString text, const QString &search)
{
    // An empty search must be skipped, because QString::replace matches an empty text at every
    // position. The match is case sensitive: "abcb" searched for "b" becomes "a┋b┋c┋b┋", while "B"
    // marks nothing.
    if (!search.isEmpty())
        text.replace(search, QStringLiteral("┋") + search + QStringLiteral("┋"));
    return text;
}

// The code leads only while a search text is entered, unless `codeAlways`; then it is followed
// by "，" only while searching.
UiSelectorRow goodsRow(const Json &goods, const QString &search, bool codeAlways)
{
    // With code A1, name Cup and barcode 69, searching "A1" gives "┋A1┋，Cup，条码：69" before
    // translation. Without a search it is "A1Cup，条码：69" if codeAlways is set, else "Cup，条码：69".
    // The comma after the name stays even when there is no barcode.
    const QString code = jsonMemberText(goods, "code");
    const QString barcode = jsonMemberText(goods, "barcode");
    QString text;
    if (!search.isEmpty() && !code.isEmpty())
        text += marked(code, search) + QStringLiteral("，");
    else if (search.isEmpty() && codeAlways)
        text += code;
    text += marked(jsonMemberText(goods, "name"), search) + QStringLiteral("，");
    if (!barcode.isEmpty())
        text += tt(QStringLiteral("条码")) + tt(QStringLiteral("：")) + marked(barcode, search);
    return UiSelectorRow{text, QString()};
}

UiSelectorRow partnerRow(const Json &tp, const QString &search)
{
    // Phone and name are marked separately and joined without a separator, so a search that spans
    // the end of one and the start of the other is not highlighted.
    return UiSelectorRow{marked(jsonMemberText(tp, "tel"), search) + marked(jsonMemberText(tp, "name"), search),
                         QString()};
}

UiSelectorRow classRow(const Json &goodsClass, const QString &search)
{
    return UiSelectorRow{marked(jsonMemberText(goodsClass, "name"), search), QString()};
}

template <class T> QString namesOf(const QList<T> &list)
{
    // An empty list gives an empty string, which addTapRow shows as a row without a value.
    QStringList names;
    for (const T &item : list)
        names << sheet_detail::recordName(item);
    return names.join(QLatin1Char(','));
}

// A multiple choice of records over the ones picked so far; none when it closed without an answer.
template <class T>
QCoro::Task<std::optional<QList<T>>> pickRecords(UiSelectorOptions o, QList<T> current, Json (*toJson)(const T &))
{
    // These settings are the same for each multiple choice and overwrite what the caller put in o;
    // the caller supplies the title, the path, the page size and the row builder.
    o.maxRecent = kMaxRecent;
    o.autoLoad = true;
    o.showRecent = true;
    o.multiple = true;
    o.idKey = QStringLiteral("id");
    o.nameKey = QStringLiteral("name");
    o.stateKey = QStringLiteral("status");
    // The selector works on JSON, so the records picked so far are converted on the way in and
    // read back on the way out.
    QList<Json> selected;
    for (const T &record : current)
        selected << toJson(record);
    o.selectedItems = std::move(selected);
    const std::optional<Json> answer = co_await SuperSelector::select(std::move(o));
    // No answer and an empty array differ: nullopt lets the caller keep its old list, while an
    // empty array comes back as an empty list and so clears the choice.
    if (!answer || !answer->is_array())
        co_return std::nullopt;
    QList<T> picked;
    // A record that fromJson can't read is left out, and the rest of the answer still counts.
    for (const Json &item : *answer)
        if (Result<T> record = T::fromJson(item))
            picked << *record;
    co_return picked;
}

// A filter only picks among existing records, so these lists ask for neither an add nor an edit
// button.
const SelectBottomListArgs<OwnerData> kNoOwnerButtons{.isAdd = false, .isEdit = false};
const SelectBottomListArgs<WhseData> kNoWhseButtons{.isAdd = false, .isEdit = false};
const SelectBottomListArgs<ShopListData> kNoShopButtons{.isAdd = false, .isEdit = false};

} // namespace

Look Look::fromTheme()
{
    // Only the text colour comes from the theme; sizes and gaps keep the defaults of Look.
    Look l;
    l.text = currentTheme().page.text;
    return l;
}

QLabel *heading(const QString &text, const Look &look)
{
    auto *l = plainLabel(text, look.headingSize, look.text, QFont::Bold);
    l->setContentsMargins(0, 10, 0, 6);
    return l;
}

std::pair<QWidget *, WrapLayout *> wrapBox(const Look &look)
{
    // The box has no parent yet. Adding it to the column hands it over to the widget tree, so each
    // caller must do that after filling the wrap.
    auto *box = new QWidget;
    auto *wrap = new WrapLayout(look.gap, look.runGap, box);
    wrap->setContentsMargins(0, 0, 0, 0);
    return {box, wrap};
}

QWidget *choiceButton(const QString &text, bool selected, QSize size, std::function<void()> tap, const Change &change,
                      const QString &name)
{
    SelectButton::Params p;
    p.text = text;
    p.selected = selected;
    p.width = size.width();
    p.height = size.height();
    // The tap doesn't run directly but is handed to change, which for a FilterPanel collects the
    // typed texts first and redraws afterwards. Both functions are copied into the button, so the
    // caller's change may be a temporary.
    p.onTap = [change, tap = std::move(tap)] { change(tap); };
    auto *b = new SelectButton(std::move(p));
    b->setObjectName(name);
    return b;
}

void addTapRow(QVBoxLayout *column, const QString &title, std::optional<QString> value, std::function<void()> onTap,
               std::function<void()> onClear, const Change &change, const QString &name, std::optional<QString> hint)
{
    ClickItem::Params p;
    p.title = title;
    // An empty text counts as no value, so callers can pass a plain string without testing it
    // first.
    p.value = value && !value->isEmpty() ? value : std::nullopt;
    p.hint = std::move(hint);
    p.canClear = true;
    p.onTap = std::move(onTap);
    // Only the clear goes through change, because it takes effect at once. onTap usually opens a
    // picker whose answer comes later, so it has to collect and redraw by itself when that answer
    // arrives.
    p.onClear = [change, onClear = std::move(onClear)] { change(onClear); };
    auto *item = new ClickItem(std::move(p));
    item->setObjectName(name);
    column->addWidget(item);
}

void addSingleChoice(QVBoxLayout *column, const Look &look, const QString &title, const QStringList &labels,
                     qint64 current, std::function<void(qint64)> choose, QSize size, const Change &change,
                     const QString &namePrefix)
{
    column->addWidget(heading(title, look));
    auto [box, wrap] = wrapBox(look);
    // The position of a label is its value: with three labels and current 1 the second button is
    // selected, and a tap on the third calls choose(2). A current outside 0 to 2 selects none, and
    // reordering the labels changes what a stored number means.
    for (int i = 0; i < labels.size(); ++i)
        wrap->addWidget(choiceButton(labels[i], current == i, size, [choose, i] { choose(i); }, change,
                                     namePrefix + QString::number(i)));
    column->addWidget(box);
}

void addAttrBlocks(QVBoxLayout *column, const Look &look, const QList<AttrPackageData> &attrs,
                   QHash<QString, QList<qint64>> &choices, QSize size, const Change &change,
                   const QString &namePrefix)
{
    // Each type gets its own heading, list and limit. The taps hold a reference to choices, so the
    // map must live as long as the buttons.
    for (const AttrPackageData &type : attrs) {
        if (!type.typeId)
            continue;
        const QString key = QString::number(*type.typeId);
        column->addWidget(heading(tt(QStringLiteral("货品")) + QLatin1Char(' ') + type.typeName.value_or(QString()), look));
        auto [box, wrap] = wrapBox(look);
        for (const AttrPackageDataAttrList &value : type.attrList) {
            // The id is read here and captured by value, so a later tap doesn't depend on the
            // attrs list. The selected state uses value(), which adds no entry to the map for a
            // type without choices.
            const qint64 id = value.id.get();
            wrap->addWidget(choiceButton(value.name.value_or(QString()), choices.value(key).contains(id), size,
                                         [&choices, key, id] {
                                             QList<qint64> &chosen = choices[key];
                                             // A second tap removes the id, and this is tested
                                             // before the limit so that a full list can still be
                                             // reduced. When the list is full a new id changes
                                             // nothing and a toast tells the user why.
                                             if (chosen.contains(id))
                                                 chosen.removeAll(id);
                                             else if (chosen.size() < kMaxChoices)
                                                 chosen.append(id);
                                             else
                                                 Toast::show(tt(QStringLiteral("属性筛选项最多选择10个")));
                                         },
                                         change, namePrefix + QStringLiteral("%1_%2").arg(key).arg(id)));
        }
        column->addWidget(box);
    }
}

void addLabelBlocks(QVBoxLayout *column, const Look &look, const QList<LabelGroupData> &groups,
                    QList<qint64> &chosen, QSize size, const Change &change, const QString &namePrefix)
{
    // Unlike the attribute blocks, all groups share the one list chosen, so the limit counts the
    // labels of every group together. The taps refer to that list, which must outlive the buttons.
    for (const LabelGroupData &group : groups) {
        column->addWidget(heading(tt(QStringLiteral("客户")) + QLatin1Char(' ') + group.typeName, look));
        auto [box, wrap] = wrapBox(look);
        for (const LabelGroupDataLabelList &label : group.labelList) {
            const qint64 id = label.id.get();
            wrap->addWidget(choiceButton(label.name, chosen.contains(id), size,
                                         [&chosen, id] {
                                             // The same toggle as for attributes: removal works at
                                             // the limit, adding doesn't.
                                             if (chosen.contains(id))
                                                 chosen.removeAll(id);
                                             else if (chosen.size() < kMaxChoices)
                                                 chosen.append(id);
                                             else
                                                 Toast::show(tt(QStringLiteral("标签筛选项最多选择10个")));
                                         },
                                         change, namePrefix + QString::number(id)));
        }
        column->addWidget(box);
    }
}

void addBillTypes(QVBoxLayout *column, const Look &look, std::function<bool(qint64)> isChosen,
                  std::function<void(qint64)> toggle, QSize size, const Change &change, const QString &namePrefix)
{
    column->addWidget(heading(tt(QStringLiteral("单据类型")), look));
    auto [box, wrap] = wrapBox(look);
    // The box and its buttons get distinct names from one prefix: "bill" gives "bills" for the box
    // and "bill_3" for the button of type 3.
    box->setObjectName(namePrefix + QStringLiteral("s"));
    // isChosen is asked while the buttons are built and toggle only on a tap, so the caller alone
    // decides how the types are stored and whether their number is limited.
    for (auto it = Firm::billConfigList.cbegin(); it != Firm::billConfigList.cend(); ++it) {
        const qint64 type = it.key();
        // The entry with key 0 gets no button, so it can't be chosen here.
        if (type == 0)
            continue;
        wrap->addWidget(choiceButton(it->typeName.value_or(QString()), isChosen(type), size,
                                     [toggle, type] { toggle(type); }, change,
                                     namePrefix + QStringLiteral("_%1").arg(type)));
    }
    column->addWidget(box);
}

QHash<QString, QList<qint64>> attrChoicesFrom(const QList<AttrPackageData> &attrs, const Json &dict)
{
    QHash<QString, QList<qint64>> choices;
    for (const AttrPackageData &type : attrs) {
        if (!type.typeId)
            continue;
        const QString key = QString::number(*type.typeId);
        // The entry is made before dict is looked at, so each type with an id has a list, possibly
        // empty, even if dict is null or lacks the key.
        QList<qint64> &chosen = choices[key];
        if (!dict.is_object())
            continue;
        const auto it = dict.find(key.toStdString());
        if (it == dict.end() || !it->is_array())
            continue;
        // Elements that aren't integers are skipped: for type 7, {"7": [3, "x", 5]} gives the list
        // 3, 5. Keys of dict that belong to no type in attrs are not taken over.
        for (const Json &id : *it)
            if (id.is_number_integer())
                chosen.append(id.get<qint64>());
    }
    return choices;
}

void writeAttrChoices(Json &dict, const QList<AttrPackageData> &attrs, const QHash<QString, QList<qint64>> &choices)
{
    // A null or any other value that isn't an object is replaced, since keys can only be set on an
    // object.
    if (!dict.is_object())
        dict = Json::object();
    for (const AttrPackageData &type : attrs) {
        if (!type.typeId)
            continue;
        const QString key = QString::number(*type.typeId);
        // A type without choices is written as an empty array, which overwrites ids chosen
        // earlier. Keys of types not in attrs stay: with only type 7 loaded and nothing chosen,
        // {"7": [3], "9": [1]} becomes {"7": [], "9": [1]}.
        Json ids = Json::array();
        for (qint64 id : choices.value(key))
            ids.push_back(id);
        dict[key.toStdString()] = std::move(ids);
    }
}

QString joinedNames(const QList<GoodsListData> &list)
{
    return namesOf(list);
}

QString joinedNames(const QList<TpData> &list)
{
    return namesOf(list);
}

QCoro::Task<std::optional<QList<GoodsListData>>> pickGoods(QList<GoodsListData> current, int pageSize,
                                                           bool codeAlways)
{
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("货品列表"));
    o.recentKey = QStringLiteral("SearchGoods");
    o.apiPath = QStringLiteral("base/goods/list");
    o.pageSize = pageSize;
    o.extraParams = Json{{"default_lvl_id", jsonOf(Firm::cfg().defaultPriceLevelId.optional())}};
    // codeAlways is captured by value because the selector calls the builder later, for each row
    // it shows.
    o.itemBuilder = [codeAlways](const Json &goods, const QString &search) {
        return goodsRow(goods, search, codeAlways);
    };
    co_return co_await pickRecords(std::move(o), std::move(current), &GoodsListDataToJson);
}

QCoro::Task<std::optional<QList<TpData>>> pickPartners(QList<TpData> current)
{
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("客户/供应商"));
    o.hint = tt(QStringLiteral("输入电话，名称查找"));
    o.recentKey = QStringLiteral("SearchTp");
    o.apiPath = QStringLiteral("base/tp/list");
    o.pageSize = kPartnerPageSize;
    o.itemBuilder = &partnerRow;
    co_return co_await pickRecords(std::move(o), std::move(current), &TpDataToJson);
}

QCoro::Task<std::optional<GoodsClassData>> pickGoodsClass()
{
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("货品分类"));
    o.recentKey = QStringLiteral("SearchGoodsClass");
    o.apiPath = QStringLiteral("base/goods_class/list");
    o.pageSize = kClassPageSize;
    o.maxRecent = kMaxRecent;
    o.autoLoad = true;
    o.itemBuilder = &classRow;
    // This is a single choice, so it doesn't go through pickRecords: multiple is not set and the
    // answer is expected to be one object instead of an array.
    const std::optional<Json> answer = co_await SuperSelector::select(std::move(o));
    if (!answer || !answer->is_object())
        co_return std::nullopt;
    Result<GoodsClassData> read = GoodsClassData::fromJson(*answer);
    // A class that can't be read counts as no answer, so a caller using takeAnswer keeps its
    // previous choice.
    if (!read.ok())
        co_return std::nullopt;
    co_return std::move(read).value();
}

void chooseOwner(std::optional<OwnerData> current, std::function<void(const OwnerData &)> chosen)
{
    // The loader is a coroutine that captures nothing and takes q by value, so its frame holds all
    // it needs while a page is loading. The choice comes back through chosen, not as a return
    // value, so the caller has to guard against being gone by then, as FilterPanel::chooseInto
    // does.
    selectBottomList<OwnerData>(
        [](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<OwnerData>>> {
            co_return co_await OwnerModel::loadList({.page = page, .pageSize = pageSize, .q = q});
        },
        std::move(chosen), std::move(current), tt(QStringLiteral("请选择员工")), kNoOwnerButtons);
}

void chooseWarehouse(std::optional<WhseData> current, std::function<void(const WhseData &)> chosen)
{
    // Works as chooseOwner does, with warehouses loaded page by page for the search text q.
    selectBottomList<WhseData>(
        [](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<WhseData>>> {
            co_return co_await WarehouseModel::loadList({.page = page, .pageSize = pageSize, .q = q});
        },
        std::move(chosen), std::move(current), tt(QStringLiteral("请选择仓库")), kNoWhseButtons);
}

void chooseShop(std::optional<ShopListData> current, std::function<void(const ShopListData &)> chosen)
{
    selectBottomList<ShopListData>(
        [](int page, int pageSize, QString q) -> QCoro::Task<std::optional<QList<ShopListData>>> {
            co_return co_await ShopModel::loadList(page, pageSize, q);
        },
        std::move(chosen), std::move(current), tt(QStringLiteral("请选择机构")), kNoShopButtons);
}

QCoro::Task<std::optional<QString>> editText(QString title, QString current)
{
    // title and current are taken by value so that they live in the coroutine's frame while the
    // dialog is open. The length limit applies to each text row, as they all edit through here.
    InputDialogArgs args;
    args.iniValue = std::move(current);
    args.maxLength = kTextMaxLength;
    co_return co_await showInputDialog(std::move(title), std::move(args));
}

void addTopBarButtons(QHBoxLayout *row, const TopBar &bar)
{
    const PageStyle &st = currentTheme().page;
    // The helper refers to st, which is fine because it is used only within this function; the
    // buttons receive copies of the colour and the callbacks.
    auto iconButton = [&st](int glyph, const QString &tip, std::function<void()> onPressed, const QString &name) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 22;
        p.color = st.text;
        p.tooltip = tip;
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(name);
        return b;
    };
    row->addWidget(iconButton(bar.closeGlyph, QString(), bar.onClose, bar.prefix + QStringLiteral("Close")));
    // The stretch keeps the close button at the left and pushes the others to the right.
    row->addStretch(1);
    // Reset is built apart from the helper because it also carries a text, a border and its own
    // padding.
    ExIconButton::Params reset;
    reset.icon = bar.resetGlyph;
    reset.iconSize = 18;
    reset.color = st.text;
    reset.text = plainLabel(tt(QStringLiteral("重置")), 14.2, st.text);
    reset.infoStyle = ButtonInfoStyle::RIT;
    reset.padding = QMargins(6, 3, 6, 3);
    reset.borderColor = currentTheme().components.dividerLine;
    reset.tooltip = tt(QStringLiteral("清除筛选条件到默认情况"));
    reset.onPressed = bar.onReset;
    auto *resetButton = new ExIconButton(std::move(reset));
    resetButton->setObjectName(bar.prefix + QStringLiteral("Reset"));
    row->addWidget(resetButton);
    // Without an onRemember callback the button is left out, so a panel that stores nothing needs
    // no other switch.
    if (bar.onRemember)
        row->addWidget(iconButton(bar.rememberGlyph, tt(QStringLiteral("使用并记住筛选条件，下次自动使用")),
                                  bar.onRemember, bar.prefix + QStringLiteral("Remember")));
    row->addWidget(iconButton(bar.applyGlyph, tt(QStringLiteral("使用筛选条件进行查询")), bar.onApply,
                              bar.prefix + QStringLiteral("Apply")));
}

ScopeEditor *addScope(QVBoxLayout *column, const Look &look, const QString &title, const QString &from,
                      const QString &to, const QString &objectName)
{
    ScopeEditor::Params p;
    p.title = plainLabel(title, ScopeEditor::kTextSize, look.text);
    p.minText = from;
    p.maxText = to;
    // The editor is returned so that the caller can read its texts before the next rebuild. It
    // belongs to the content it was added to, so the pointer must not be used after that content
    // has been replaced.
    auto *e = new ScopeEditor(std::move(p));
    e->setObjectName(objectName);
    column->addWidget(e);
    return e;
}

void replaceContent(QVBoxLayout *holder, QPointer<QWidget> &current, QWidget *content, MousePanScrollView *scroll,
                    int scrolled)
{
    // Nothing is shown yet on the first call, and then there is nothing to remove.
    if (current) {
        holder->removeWidget(current);
        current->hide();
        // The deletion is deferred because the change that leads here can come from a button
        // inside the old content, whose handler is still running. Hiding it first keeps it from
        // showing until it is gone.
        current->deleteLater();
    }
    // current is the caller's own pointer, so this also tells the caller what to replace next
    // time.
    current = content;
    holder->addWidget(content);
    content->show();
    // The scroll position is set only after control returns to the event loop, when the layout has
    // had a chance to size the new content; before that the bar's range could still be the old
    // one. If the content is now shorter the bar clamps the value: 400 in a range up to 250
    // becomes 250. The callback is dropped if content is destroyed, and scroll is tested because
    // it may go first.
    QTimer::singleShot(0, content, [scroll = QPointer<MousePanScrollView>(scroll), scrolled] {
        if (QScrollBar *bar = scroll ? scroll->verticalScrollBar() : nullptr)
            bar->setValue(scrolled);
    });
}

PanelFrame addPanelFrame(QWidget *panel, const TopBar &bar)
{
    auto *barWidget = new QWidget;
    auto *row = new QHBoxLayout(barWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    addTopBarButtons(row, bar);
    // The window is dragged by its top bar.
    auto *title = new MouseMovedTitle(barWidget, MouseMovedTitleOptions{.padding = QMargins(8, 6, 8, 6)});
    title->setObjectName(bar.prefix + QStringLiteral("Title"));

    PanelFrame frame;
    auto *holder = new QWidget;
    // The holder starts empty and is filled by replaceContent. Both pointers in the frame belong
    // to the panel's widget tree and end with it.
    frame.holder = new QVBoxLayout(holder);
    frame.holder->setContentsMargins(0, 0, 0, 0);
    frame.scroll = new MousePanScrollView(holder);
    frame.scroll->setObjectName(bar.prefix + QStringLiteral("Scroll"));
    // The layout is installed on the panel itself, so panel must not have one already.
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    // The stretch factor gives the scroll view all the height that the top bar leaves.
    column->addWidget(frame.scroll, 1);
    return frame;
}

QCoro::Task<bool> openPanel(QWidget *panel, int width)
{
    QVariant result;
    // On the desktop the panel opens as a route, where a width of 0 or less means that none is
    // asked for; otherwise it opens as a drawer and width is not used.
    if (ENV::desktopMode)
        result = co_await Routes::inst().to(
            panel, ToOptions{.width = width > 0 ? std::optional<qreal>(width) : std::nullopt});
    else
        result = co_await showDrawerDialog(panel);
    // Only a panel closed with true counts as applied. A cancel leaves an invalid QVariant, which
    // reads as false, so the caller can skip its reload.
    co_return result.toBool();
}

} // namespace FilterSections
