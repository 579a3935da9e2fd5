#pragma once

#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/list/paged_load.h"

#include <QList>
#include <QMargins>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Sheets that rise from the bottom edge, and the data-list sheet that picks records from a grid
// of tiles. Each opens over the root window and completes when it closes; widgets handed in
// become the sheet's. An invalid QVariant (or std::nullopt) is "closed without an answer".

// Any content in a modal sheet on the bottom edge; completes with what the content closes it
// with (popDialog), no value when dismissed.
QCoro::Task<QVariant> showBottomWidget(QWidget *child);

struct BottomScrollSheetArgs
{
    QList<QWidget *> actions;
    std::optional<bool> barrierDismissible; // none: true
    std::optional<int> height;              // desktop layout only
    QMargins padding{0, 0, 0, 10};
    std::optional<QString> title;
};
// Scrolling content: a titled floating panel 400 wide in the desktop layout, a bottom sheet in
// the phone layout. Completes with what the content closes it with, no value when dismissed.
QCoro::Task<QVariant> showBottomScrollSheet(QWidget *child, BottomScrollSheetArgs args = {});

// The look and behaviour of one data-list sheet.
struct SheetStyle
{
    int crossCount = 1;
    double itemHeight = 60;
    bool multiSelect = false; // false: a tap chooses and closes
    bool noBottomGap = false;
    bool isAdd = false;
    bool isEdit = false;
    bool addAtBottom = false; // the add tile sits in a strip under the list
    QString title;            // empty: no title
    bool showClear = false;   // single choice: "清除" in the header
    QMargins padding;
    std::optional<CornerRadii> borderRadius; // none: 10 on every corner
};

// One tile of the data-list sheet.
template <class T> struct SheetData
{
    T data;
    bool checked = false;
};

// The position of record in list, negative when it is not there.
template <class T> using SheetCompare = std::function<int(const QList<T> &list, const T &record)>;
// The content of one tile; index counts the default record's tile; refresh reloads from page 1.
template <class T>
using SheetItemBuilder =
    std::function<QWidget *(const T &record, int index, bool checked, std::function<void()> refresh)>;
// One page of records (pages from 1); none when the page could not be had, the loader having
// told the user why.
template <class T>
using SheetPageLoader = std::function<QCoro::Task<std::optional<QList<T>>>(int page, int pageSize, QString search)>;
// Creates records: the new record alone, or an empty list when the user gave up.
template <class T> using SheetAddHandler = std::function<QCoro::Task<QList<T>>()>;
// Edits one record: the record to show in its place, none to keep the tile as it was.
template <class T> using SheetEditHandler = std::function<QCoro::Task<std::optional<T>>(T record)>;

template <class T> struct DataListSheetArgs
{
    std::optional<QList<T>> dataList; // shown in local pages; the loader is then not used
    SheetPageLoader<T> dataListBuilder;
    std::optional<T> defaultData;   // the first tile, before the first page
    QWidget *emptyWidget = nullptr; // shown while there are no tiles
    SheetAddHandler<T> onAddPressed;
    SheetEditHandler<T> onEditPressed;
    int width = 500;
};

// The records of the data-list sheet with their type taken away, so that one sheet serves every
// record type; the typed functions below convert at the edges.
namespace sheet_detail {

using Record = std::any;
using Records = QList<std::any>;

struct ErasedArgs
{
    std::function<int(const Records &, const Record &)> compare;
    Records selected;
    std::function<QWidget *(const Record &, int, bool, std::function<void()>)> itemBuilder;
    SheetStyle style;
    std::optional<Records> dataList;
    std::function<QCoro::Task<std::optional<Records>>(int, int, QString)> dataListBuilder;
    std::optional<Record> defaultData;
    QWidget *emptyWidget = nullptr;
    std::function<QCoro::Task<Records>()> onAddPressed;
    std::function<QCoro::Task<std::optional<Record>>(Record)> onEditPressed;
    int width = 500;
};

QCoro::Task<std::optional<Records>> showErasedDataListSheet(ErasedArgs args);

template <class T> Records erase(const QList<T> &list)
{
    Records out;
    out.reserve(list.size());
    for (const T &r : list)
        out.append(std::any(r));
    return out;
}

template <class T> QList<T> restore(const Records &list)
{
    QList<T> out;
    out.reserve(list.size());
    for (const Record &r : list)
        out.append(std::any_cast<const T &>(r));
    return out;
}

template <class T>
QCoro::Task<std::optional<Records>> loadErased(SheetPageLoader<T> loader, int page, int pageSize, QString search)
{
    std::optional<QList<T>> typed = co_await loader(page, pageSize, std::move(search));
    if (!typed)
        co_return std::nullopt;
    co_return erase(*typed);
}

template <class T> QCoro::Task<Records> addErased(SheetAddHandler<T> add)
{
    QList<T> typed = co_await add();
    co_return erase(typed);
}

template <class T> QCoro::Task<std::optional<Record>> editErased(SheetEditHandler<T> edit, Record record)
{
    std::optional<T> typed = co_await edit(std::any_cast<const T &>(record));
    if (!typed)
        co_return std::nullopt;
    co_return std::any(std::move(*typed));
}

template <class T> QCoro::Task<std::optional<QList<T>>> restoreAnswer(QCoro::Task<std::optional<Records>> task)
{
    std::optional<Records> answer = co_await std::move(task);
    if (!answer)
        co_return std::nullopt;
    co_return restore<T>(*answer);
}

// The record's "id" and "name", for the ready-made single choice: a JSON record's members, a
// typed record's fields (a name may be optional).
inline QVariant recordId(const Json &r)
{
    if (!r.is_object() || !r.contains("id") || r["id"].is_null())
        return {};
    const Json &id = r["id"];
    if (id.is_number_integer())
        return QVariant::fromValue(id.get<qint64>());
    if (id.is_number())
        return QVariant::fromValue(id.get<double>());
    if (id.is_string())
        return QString::fromStdString(id.get<std::string>());
    return {};
}
template <class T> QVariant recordId(const T &r) requires requires
{
    r.id;
}
{
    if constexpr (requires { r.id.has_value(); }) {
        if (!r.id)
            return {};
        return QVariant::fromValue(*r.id);
    } else {
        return QVariant::fromValue(r.id);
    }
}
inline QString recordName(const Json &r)
{
    if (!r.is_object() || !r.contains("name") || !r["name"].is_string())
        return {};
    return QString::fromStdString(r["name"].get<std::string>());
}
template <class T> QString recordName(const T &r) requires requires
{
    r.name;
}
{
    if constexpr (requires { r.name.has_value(); })
        return r.name.value_or(QString());
    else
        return r.name;
}

// The text of a tile of the ready-made single choice.
QWidget *nameTile(const QString &name);

} // namespace sheet_detail

// Shows records as a grid of tiles, paged by 30 from dataList or from the loader, and completes
// with the chosen records: none when closed without a choice, an empty list after "清除". The
// caller's selected list is the initial selection.
template <class T>
QCoro::Task<std::optional<QList<T>>> showDataListSheet(std::type_identity_t<SheetCompare<T>> compare, QList<T> selected,
                                                       std::type_identity_t<SheetItemBuilder<T>> itemBuilder,
                                                       SheetStyle style,
                                                       std::type_identity_t<DataListSheetArgs<T>> args = {})
{
    using namespace sheet_detail;
    ErasedArgs e;
    e.compare = [compare](const Records &list, const Record &record) {
        return compare ? compare(restore<T>(list), std::any_cast<const T &>(record)) : -1;
    };
    e.selected = erase(selected);
    e.itemBuilder = [itemBuilder](const Record &record, int index, bool checked, std::function<void()> refresh) {
        return itemBuilder ? itemBuilder(std::any_cast<const T &>(record), index, checked, std::move(refresh))
                           : nullptr;
    };
    e.style = std::move(style);
    if (args.dataList)
        e.dataList = erase(*args.dataList);
    if (args.dataListBuilder)
        e.dataListBuilder = [loader = args.dataListBuilder](int page, int size, QString search) {
            return loadErased<T>(loader, page, size, std::move(search));
        };
    if (args.defaultData)
        e.defaultData = std::any(*args.defaultData);
    e.emptyWidget = args.emptyWidget;
    if (args.onAddPressed)
        e.onAddPressed = [add = args.onAddPressed] { return addErased<T>(add); };
    if (args.onEditPressed)
        e.onEditPressed = [edit = args.onEditPressed](Record record) { return editErased<T>(edit, std::move(record)); };
    e.width = args.width;
    return restoreAnswer<T>(showErasedDataListSheet(std::move(e)));
}

template <class T> struct SelectBottomListArgs
{
    bool isAdd = true;
    bool isEdit = true;
    SheetAddHandler<T> onAddPressed;
    SheetEditHandler<T> onEditPressed;
};

namespace sheet_detail {
template <class T>
QCoro::Task<void> selectBottomListTask(SheetPageLoader<T> loader, std::function<void(const T &)> onSelected,
                                       std::optional<T> current, QString title, SelectBottomListArgs<T> args)
{
    SheetStyle style;
    style.crossCount = 1;
    style.itemHeight = 60;
    style.multiSelect = false;
    style.noBottomGap = true;
    style.isAdd = args.isAdd;
    style.isEdit = args.isEdit;
    style.addAtBottom = true;
    style.title = title;
    style.showClear = false;
    style.padding = QMargins(5, 10, 5, 10);
    DataListSheetArgs<T> sheetArgs;
    sheetArgs.dataListBuilder = std::move(loader);
    sheetArgs.onAddPressed = std::move(args.onAddPressed);
    sheetArgs.onEditPressed = std::move(args.onEditPressed);
    QList<T> selected;
    if (current)
        selected.append(*current);
    auto byId = [](const QList<T> &list, const T &record) -> int {
        const QVariant id = recordId(record);
        for (int i = 0; i < list.size(); ++i) {
            const QVariant other = recordId(list[i]);
            if (other.isValid() && id.isValid() && other == id)
                return i;
        }
        return -1;
    };
    auto tile = [](const T &record, int, bool, std::function<void()>) { return nameTile(recordName(record)); };
    std::optional<QList<T>> answer =
        co_await showDataListSheet<T>(byId, std::move(selected), tile, std::move(style), std::move(sheetArgs));
    if (answer && !answer->isEmpty() && onSelected)
        onSelected(answer->first());
}
} // namespace sheet_detail

// A single choice over a paged loader, handing the chosen record to onSelected (never for a
// sheet closed without a choice). Returns at once; the sheet goes on by itself.
template <class T>
void selectBottomList(std::type_identity_t<SheetPageLoader<T>> loader,
                      std::type_identity_t<std::function<void(const T &)>> onSelected, std::optional<T> current,
                      QString title, std::type_identity_t<SelectBottomListArgs<T>> args = {})
{
    sheet_detail::selectBottomListTask<T>(std::move(loader), std::move(onSelected), std::move(current),
                                          std::move(title), std::move(args)); // not awaited
}

class ExIconButton;
class ListFooter;
class MousePanScrollView;
class QGridLayout;
class QScrollBar;
class SheetBox;

// The data-list sheet's page over the root window: the sheet box with its header row and tile
// grid, loading pages as the grid is scrolled to its end.
class BottomDataSheet : public QWidget
{
    Q_OBJECT

public:
    using Args = sheet_detail::ErasedArgs;
    using Record = sheet_detail::Record;
    using Records = sheet_detail::Records;
    // Where the chosen records are put before the sheet's route closes with a value.
    using Answer = std::shared_ptr<std::optional<Records>>;

    static constexpr int kPageSize = 30;

    BottomDataSheet(Args args, Answer answer, QWidget *parent = nullptr);
    ~BottomDataSheet() override;

    // The part of the page that is the sheet; a press beside it closes the sheet without a choice.
    QWidget *box() const;
    // Loads the first page; called once the sheet is on screen.
    void start();

    const PagedLoad &paging() const { return m_paging; }
    const QList<SheetData<Record>> &tiles() const { return m_tiles; }
    const Records &selection() const { return m_selection; }
    const Records &localList() const { return m_local; }
    // The grid's cells: the tiles, and the add tile when it stands in the grid.
    int cellCount() const { return m_cellCount; }
    QScrollBar *scrollBar() const;
    QWidget *tileWidget(int index) const { return m_tileWidgets.value(index); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool loaderMode() const;
    // Loads the next page, or page 1 again after a refresh.
    QCoro::Task<void> loadPage(bool refresh);
    void appendTiles(const Records &records);
    void clearTiles();
    QWidget *makeTile(int index);
    void replaceTile(int index);
    void placeCells();
    void refreshChrome();
    void listenScroll();
    void tapTile(int index);
    // Keeps a tile's tick in the selection, so that a reload (after an add or a search) shows it
    // ticked again.
    void keepChoice(const SheetData<Record> &tile);
    void toggleAll();
    void clearChoice();
    void confirm();
    QCoro::Task<void> search();
    QCoro::Task<void> add(bool fromTile);
    QCoro::Task<void> edit(int index);
    QWidget *makeAddTile();
    void closeWith(std::optional<Records> answer);

    Args m_args;
    Answer m_answer;
    QList<SheetData<Record>> m_tiles;
    QList<QWidget *> m_tileWidgets;
    Records m_selection;
    Records m_local;
    PagedLoad m_paging{kPageSize};
    bool m_selectAll = false;
    QString m_search;
    int m_cellCount = 0;
    // Counts the reloads from page 1, so that an edit answered after one is dropped.
    int m_generation = 0;
    bool m_failed = false;

    SheetBox *m_box = nullptr;
    MousePanScrollView *m_view = nullptr;
    QWidget *m_gridHost = nullptr;
    QGridLayout *m_grid = nullptr;
    ListFooter *m_footer = nullptr;
    QWidget *m_addCell = nullptr;
    QWidget *m_addStrip = nullptr;
    ExIconButton *m_headerAdd = nullptr;
    LifeGuard m_life;
};
