#pragma once

#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/dialog/dialog_outcome.h"
#include "widgets/list/overlay_sheet.h"
#include "widgets/list/paged_load.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ExIconButton;
class QScrollBar;
class QTimer;
class TextEditor;

namespace combo_detail {
class DropDown;
class RecordRow;
} // namespace combo_detail

// The one-line field of a desktop bill head in which the user types or picks a record (a
// partner, a warehouse, a staff member, a shop): a label and a box. Typing filters a drop-down
// of records that pages in from the owner's loader, pinned records first, and a last row
// "没找到？" hands the typed text to the owner to create the missing record. Records are the
// server's maps; the field reads "id", "name" and the owner's second key.
class ComboSelector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 40;
    static constexpr int kRowHeight = 40;
    static constexpr int kHeight = 30;
    // The pause after the last change before the typed text is searched.
    static constexpr int kSearchDelayMs = 300;
    // After the down-arrow key opened the list, the wait before the keys go to it.
    static constexpr int kFocusDelayMs = 300;

    // One page of records, later; none when nothing more can be loaded.
    using Loader = std::function<QCoro::Task<std::optional<QList<Json>>>(int page, int pageSize, QString searchText)>;
    using PinLoader = std::function<QCoro::Task<std::optional<QList<Json>>>()>;

    struct Params
    {
        QWidget *title = nullptr; // the label before the box; owned
        std::optional<QString> valueText;
        QString subKey; // the second field shown and searched: "tel" for partners, "code" otherwise
        Loader loader;
        PinLoader pinLoader; // none: no pins and no pin buttons
        std::function<void(const Json &)> onSelect;
        std::function<QCoro::Task<void>(QString)> onNotFound; // none: no "没找到？" row
        std::function<void()> onClear;                        // the box was emptied by typing
        bool editable = true;
        int focusDelayMs = kFocusDelayMs;
    };

    explicit ComboSelector(Params params, QWidget *parent = nullptr);
    ~ComboSelector() override;

    // The owner's rebuild: the box takes the value when its text differs, so text being typed is
    // replaced by the owner's value.
    void setValueText(const std::optional<QString> &valueText);

    // The pins (on a reset) and one page, following the paging rule of PagedLoad.
    QCoro::Task<void> loadList(bool reset);
    // Reloads from page 1 and opens the drop-down under the box with the latest records.
    QCoro::Task<void> showComboList();
    void closeComboList();

    QString text() const;
    TextEditor *editor() const { return m_editor; }
    ExIconButton *dropButton() const { return m_dropButton; }
    // The input area: the bordered box that holds the editor and the drop-down button.
    QWidget *inputArea() const { return m_input; }
    // The bordered list box of the open drop-down, or nullptr when closed.
    QWidget *dropDown() const;
    bool isOpen() const { return dropDown() != nullptr; }
    // The rows of the open drop-down, in order (the record rows, then the footer when given).
    QList<QWidget *> dropDownRows() const;
    QScrollBar *dropDownScrollBar() const;

    const QList<Json> &records() const { return m_records; }
    const QList<Json> &pins() const { return m_pins; }
    const PagedLoad &paging() const { return m_paging; }
    const QString &searchText() const { return m_searchText; }
    // Changes whose pause has not ended; each has one single-shot timer, a child named
    // "comboSearchPause", so that tests can end the pauses without waiting on the clock.
    int pendingChanges() const { return m_pendingChanges; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class combo_detail::DropDown;
    friend class combo_detail::RecordRow;

    void textChanged(const QString &text);
    void dropPendingChanges();
    // Enter in the box: the one record of the search for the box's text, once that search is in.
    QCoro::Task<void> submitted();
    void downKey();
    QCoro::Task<void> downKeyClosed();
    void openDropDown();
    void refreshDropDown();
    void choose(const Json &record);
    QCoro::Task<void> notFound();
    QCoro::Task<void> pin(qint64 id, bool remove);
    QCoro::Task<void> loadNextPage();
    bool isPinned(const Json &record) const;
    bool pinMatches(const Json &pin) const;

    Params m_params;
    QWidget *m_input = nullptr;
    TextEditor *m_editor = nullptr;
    ExIconButton *m_dropButton = nullptr;
    OverlayEntrySheet m_overlay;
    QPointer<QWidget> m_dropDown; // a combo_detail::DropDown
    PagedLoad m_paging{kPageSize};
    QList<Json> m_records; // pinned matches first
    QList<Json> m_pins;
    QString m_searchText; // what the records were last asked for
    int m_pendingChanges = 0;
    QList<QTimer *> m_pauses;
    // An opening waits for the load that runs, and then for the reset it asked for.
    bool m_openWanted = false;
    // Enter waiting for the load under way to settle.
    QList<DialogOutcome<bool>> m_settleWaiters;
    LifeGuard m_life;
};
