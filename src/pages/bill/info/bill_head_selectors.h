#pragma once

#include "entity/base/tp_entity.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "util/seam_timer.h"
#include "util/ui_seam.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/paged_load.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class BM;
class ExIconButton;
class ListFooter;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TextEditor;

// The looks of the bill head's rows and choosers, read from the theme in force.
struct BillHeadRowStyle
{
    QColor text;
    QColor accent;    // an editable value
    QColor grey;      // titles, captions, the phone under a name
    QColor lightGrey; // "点击选择"
    QColor hit;       // the search text inside a name or phone
    QColor debt;      // the debt of the account summary
    QColor divider;
    qreal titleSize = 13;
    qreal valueSize = 14.2;
    qreal smallSize = 12;

    static BillHeadRowStyle current();
};

// A press and a release inside the widget, as a finger taps, runs onTap; the head rows' tappable
// parts (a partner's summary, a value that opens a chooser, an item of the partner list).
class BillHeadTapArea : public QWidget
{
public:
    explicit BillHeadTapArea(std::function<void()> onTap, QWidget *parent = nullptr);
    void setTapEnabled(bool on);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_enabled = true;
    bool m_down = false;
};

// Whether the text holds a CJK ideograph (U+4E00 to U+9FA5): it then names a new partner, else it
// is the new partner's phone.
bool hasCjkIdeograph(const QString &text);

// The rows of the full-page partner selectors: labels in the second highlight, the search text in
// the first, the debt at the end when it is not 0.
UiSelectorRow customerSelectorRow(const Json &record, const QString &search);
UiSelectorRow supplierSelectorRow(const Json &record, const QString &search);
// The selectors' settings: the customer selector titled as its row, listing suppliers on the
// supplier-side bill types (13, 1, 2, 3); the supplier selector.
UiSelectorOptions customerSelectorOptions(qint64 billType, const QString &title);
UiSelectorOptions supplierSelectorOptions();
// Opens a full-page selector; answers the picked partner, or the one created with its editor from
// the typed text ("新增"), and none when the page was left otherwise.
QCoro::Task<std::optional<TpData>> selectCustomerPage(qint64 billType, QString title);
QCoro::Task<std::optional<TpData>> selectSupplierPage();

// The customer row's search field: its title line, then the field with a chooser icon at its
// right. A tap into the field and each text the user typed (once no further change came for
// kPauseMs, on the interface's SeamTimer clock) are reported; the chooser takes the focus away and opens the full-page
// selector.
class BillHeadListSelector : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPauseMs = 300;

    struct Params
    {
        QWidget *title = nullptr; // the title line; owned
        QString hint;
        QString recentKey = QStringLiteral("SearchCustomer");
        QString apiPath = QStringLiteral("base/tp/list");
        qint64 billType = 0; // chooses the selector's partner kind
        QString selectorTitle;
        QString initialText;
        bool editable = true;
        QColor textColor;
        std::function<void(const TpData &)> onPicked; // from the full-page selector
        std::function<void(const QString &)> onChanged;
        std::function<void()> onTap;
        std::function<bool()> onBack; // Esc or the back key in the field; true when it was taken
    };

    explicit BillHeadListSelector(Params params, QWidget *parent = nullptr);

    TextEditor *editor() const { return m_editor; }
    ExIconButton *chooser() const { return m_chooser; }
    QString text() const;
    void setText(const QString &text);
    bool fieldHasFocus() const;
    void dropFocus();
    // Whether a typed text waits for its pause to end.
    bool pausing() const { return m_pause.isActive(); }

    QCoro::Task<void> openSelector();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Params m_params;
    TextEditor *m_editor = nullptr;
    ExIconButton *m_chooser = nullptr;
    SeamTimer m_pause;
    QString m_typed;
};

// The customer row's in-place partner list: the pinned customers that match the search first,
// then the customers found, page by page as it is scrolled; a name no row has exactly is offered
// as a placeholder to create. Its state lives as long as the row.
class PartnerPickList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kItemHeight = 48;

    struct Params
    {
        std::function<void(TpData)> onPick;
    };

    explicit PartnerPickList(Params params, QWidget *parent = nullptr);
    ~PartnerPickList() override;

    // Loads from page 1 with the search text; withPlaceholder offers the text itself when no row
    // has exactly this name. A reload asked for while a page loads runs once that load ends, so
    // the rows shown always answer the latest search.
    QCoro::Task<void> reload(QString search, bool withPlaceholder);
    QCoro::Task<void> loadMore();
    // Where the list's top lies in the window: the room left below it bounds its height.
    void setOrigin(QPoint windowPos);
    QPoint origin() const { return m_origin; }

    QCoro::Task<void> pin(TpData tp);
    QCoro::Task<void> unpin(TpData tp);

    const QString &search() const { return m_search; }
    const QList<TpData> &shown() const { return m_shown; }
    const QList<TpData> &pins() const { return m_pins; }
    const PagedLoad &paging() const { return m_paging; }
    bool busy() const { return m_paging.loading || m_paging.resetWanted(); }
    bool isPinned(const TpData &tp) const;
    QWidget *item(int index) const { return m_items.value(index); }
    ExIconButton *pinButton(int index) const;
    ListFooter *footer() const { return m_footer; }
    QScrollArea *view() const { return m_view; }

private:
    QCoro::Task<void> load(bool afresh);
    void rebuildItems();
    QWidget *makeItem(int index);
    void fitHeight();
    void tapItem(int index);

    Params m_params;
    PagedLoad m_paging{kPageSize};
    QString m_search;
    bool m_placeholderWanted = false;
    QList<TpData> m_pins;
    QList<TpData> m_shown;
    QPoint m_origin;

    QScrollArea *m_view = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_items;
    ListFooter *m_footer = nullptr;
    LifeGuard m_life;
};

// A head row that picks one record from a bottom sheet: its small title over the current name
// ("请选择" in grey when empty). The whole row is a button that takes no input once the bill is
// not a draft.
class BillHeadSelectorBox : public QWidget
{
    Q_OBJECT
public:
    BillHeadSelectorBox(QString title, const BM &bm, QWidget *parent = nullptr);

    void setName(const QString &name);
    QString title() const { return m_title; }
    QString shownText() const;
    bool takesInput() const;
    // Reads the bill's status again.
    void refresh();

protected:
    // Opens the sheet.
    virtual void open() = 0;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    QString m_name;
    const BM &m_bm;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_value = nullptr;
    bool m_pressed = false;
};

// "请选择", a blank and the row title.
QString bottomSheetTitle(const QString &rowTitle);

// The bottom-sheet head row over records of one kind (warehouses, staff, shops), read through
// their `id` and `name`.
template <class T> class BillHeadBottomSelector : public BillHeadSelectorBox
{
public:
    struct Params
    {
        QString title;
        std::optional<T> current;
        SheetPageLoader<T> loader;
        std::function<void(const T &)> onPick;
        SheetAddHandler<T> onAdd;   // unset: no add action
        SheetEditHandler<T> onEdit; // unset: no edit action
    };

    BillHeadBottomSelector(Params params, const BM &bm, QWidget *parent = nullptr)
        : BillHeadSelectorBox(params.title, bm, parent), m_params(std::move(params))
    {
        setName(m_params.current ? sheet_detail::recordName(*m_params.current) : QString());
    }

    void setCurrent(std::optional<T> current)
    {
        m_params.current = std::move(current);
        setName(m_params.current ? sheet_detail::recordName(*m_params.current) : QString());
        refresh();
    }
    const std::optional<T> &current() const { return m_params.current; }

protected:
    void open() override
    {
        SelectBottomListArgs<T> args;
        args.isAdd = bool(m_params.onAdd);
        args.isEdit = bool(m_params.onEdit);
        args.onAddPressed = m_params.onAdd;
        args.onEditPressed = m_params.onEdit;
        selectBottomList<T>(m_params.loader, m_params.onPick, m_params.current, bottomSheetTitle(title()),
                            std::move(args));
    }

private:
    Params m_params;
};
