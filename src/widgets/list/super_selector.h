#pragma once

#include "util/json.h"
#include "util/ui_seam.h"
#include "widgets/list/paged_load.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <optional>

class ExIconButton;
class ListFooter;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class TextEditor;
namespace statepage {
class AppBar;
}

// Sizes and colours of the selector's rows and chips, in one place; the colours that follow the
// theme are read from the theme in force when the selector is built.
struct SuperSelectorStyle
{
    qreal textSize = 14.2;
    qreal captionSize = 12;
    qreal trailingSize = 12;
    qreal tagTextSize = 10;
    int iconSize = 18; // the bill type icon before a row's text
    int iconGap = 8;
    QSize tagPadding{6, 2};
    qreal tagRadius = 9;
    qreal chipTextSize = 13;
    int rowPadding = 12;
    int checkSize = 18;
    int chipHeight = 30;
    int chipSpacing = 10;
    int searchHeight = 35;
    int footerHeight = 120;
    int maxLines = 2;
    QColor text;                                   // an unchosen row: 0xFF333333, 0xFFC9C9C9 when dark
    QColor primary;                                // a chosen row, the highlighted chip
    QColor hit = QColor::fromRgba(0xFFFF9800);     // the search text inside a row
    QColor caption = QColor::fromRgba(0xFF999999); // captions and notes of a row
    QColor stopped = QColor::fromRgba(0xFFE91E63);
    QColor card;
    QColor divider;
    QColor overlay; // a row under the pointer or pressed
    QColor chip;    // a chip's fill

    static SuperSelectorStyle fromTheme();
};

// A small tag at a row's right end: its text in its colour, on an optional fill and in an optional
// one-pixel outline.
struct SelectorTag
{
    QString text;
    QColor color;
    std::optional<QColor> fill;
    std::optional<QColor> border;
};

// What a row of bills shows beside the caller's text: the icon of the bill's type before the text
// and the bill's state as a tag at the row's right end.
struct SelectorRowMarks
{
    qint64 iconType = 0; // 0: no icon
    std::optional<SelectorTag> tag;
};

// What a row shows: the caller's drawing of the record, whether it is stopped, and its marks
// with the picture of their bill type (null when it has none).
struct SelectorRowView
{
    UiSelectorRow shown;
    bool stopped = false;
    SelectorRowMarks marks;
    QPixmap icon;
};

// The record list of the selector: a viewport that draws only the rows in view (a row is text,
// laid out when it is painted), so that its cost does not grow with the records loaded. The last
// row is the list footer. A tap on a row, a long press on it, and a scroll to the end are
// reported.
class SuperSelectorList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit SuperSelectorList(const SuperSelectorStyle &style, QWidget *parent = nullptr);

    void clearRows();
    void appendRows(const QList<SelectorRowView> &rows);
    int rowCount() const { return int(m_rows.size()); }
    // Rows that are buttons: they show the pointer, the pressed state and the chosen state.
    void setWrapItem(bool on) { m_wrap = on; }
    void setShowCheck(bool on) { m_showCheck = on; }
    // Whether row i is chosen; asked at painting.
    void setSelectedTest(std::function<bool(int)> test) { m_selected = std::move(test); }
    ListFooter *footer() const { return m_footer; }

    // The row's box in the viewport at the present scroll, and the row under a viewport point.
    QRect rowRect(int row) const;
    // The boxes of a row's buttons in the viewport (none for a row without buttons), and the
    // button under a viewport point (-1 for none).
    QList<QRect> buttonRects(int row) const;
    int buttonAt(int row, QPoint viewportPos) const;
    // The boxes of a row's marks in the viewport: the bill type icon before its text and the tag at
    // its right end; null for a row without them.
    QRect iconRect(int row) const;
    QRect tagRect(int row) const;
    int rowAt(QPoint viewportPos) const;
    // What row i shows: its text without the markers, then " | " and each note.
    QString rowText(int row) const;
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

Q_SIGNALS:
    void rowTapped(int row);
    void rowLongPressed(int row);
    void buttonTapped(int row, int button);
    // The position reached the end of the list.
    void reachedEnd();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int contentHeight() const;
    int rowHeight(const SelectorRowView &row) const;
    void updateGeometry();
    void paintRow(QPainter &p, int row, const QRect &box) const;
    void paintTag(QPainter &p, const SelectorTag &tag, const QRect &at) const;

    SuperSelectorStyle m_style;
    std::deque<SelectorRowView> m_rows; // grows without moving the rows already in
    QList<int> m_tops;                  // the top of each row in the content, then the end of the last
    ListFooter *m_footer = nullptr;
    std::function<bool(int)> m_selected;
    bool m_wrap = true;
    bool m_showCheck = false;
    int m_lineHeight = 0;
    int m_current = -1;
    int m_hover = -1;
    int m_pressed = -1;
    bool m_longPressed = false;
    QPoint m_pressPos;
    QTimer m_longPress;
};

// The paged selector: a full page on which the user searches and pages through the records of
// one list path and picks one record or several. Under the caller's preferences key it keeps the
// recent search texts and the recently chosen records, shared by every selector of that key.
class SuperSelector : public QWidget
{
    Q_OBJECT
public:
    // The marks of a record's row, asked beside the options' itemBuilder.
    using RowMarks = std::function<SelectorRowMarks(const Json &record)>;

    explicit SuperSelector(UiSelectorOptions options, RowMarks marks = {}, QWidget *parent = nullptr);
    ~SuperSelector() override;

    // Opens a selector as a page; answers the chosen record, the new list of chosen records at a
    // multiple choice's confirm, and none when the page was left in any other way.
    static QCoro::Task<std::optional<Json>> select(UiSelectorOptions options, RowMarks marks = {});
    // Every occurrence of the search text, in any case, between the rows' highlight marks "┋".
    static QString markHits(const QString &text, const QString &search);

    // The pause after a text change before it searches.
    static constexpr int kSearchPauseMs = 200;
    // Starts the pause of one change: calls `then` after `ms`, unless `context` has gone. Unset:
    // one single-shot QTimer per change; tests install their own clock.
    static inline std::function<void(int ms, QObject *context, std::function<void()> then)> startPause;

    // Loads a page: with reset, page 1 again; with searchStr, the list is filtered by it from now.
    QCoro::Task<void> getList(bool reset, std::optional<QString> searchStr = std::nullopt);
    // Adds records to the list as an answered page does (the next page's number moves on).
    void appendRecords(const QList<Json> &records);
    // Updates and stores both recent lists after a choice found with `search`.
    void saveRecentList(const Json &record, const QString &search);
    // A fresh copy of the record with this id, or none when the server no longer gives it.
    QCoro::Task<std::optional<Json>> getRecentInfo(qint64 id);

    // The loaded records, in the order received.
    QList<Json> records() const { return QList<Json>(m_records.begin(), m_records.end()); }
    const QList<Json> &recentVisits() const { return m_recentVisits; }
    const QStringList &recentSearches() const { return m_recentSearches; }
    const QList<Json> &selection() const { return m_selectItemList; }
    const QString &searchText() const { return m_searchText; }
    const PagedLoad &paging() const { return m_paging; }
    TextEditor *searchBox() const { return m_searchBox; }
    SuperSelectorList *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTitleBar(class QVBoxLayout *root);
    // A recent section's header: its bold title and the bin button that clears it.
    QHBoxLayout *sectionHeader(const QString &title, const QString &binName, std::function<void()> onClear);
    QWidget *buildRecentSearches();
    QWidget *buildRecentVisits();
    QWidget *buildNotFound();
    void onTextChanged(const QString &text);
    void redraw();
    void rebuildSearchChips();
    void rebuildVisitChips();
    void chooseRow(Json record);
    QCoro::Task<void> chooseButton(Json record, int button);
    QCoro::Task<void> chooseRecentVisit(Json visit);
    QCoro::Task<void> scanCode();
    void confirmMultiple();
    QCoro::Task<void> clearSelection();
    void close(const QVariant &result);
    bool isSelected(const Json &record) const;
    SelectorRowView viewOf(const Json &record) const;
    void storeSearches();

    UiSelectorOptions m_options;
    RowMarks m_marks;
    SuperSelectorStyle m_style;
    PagedLoad m_paging;
    std::deque<Json> m_records; // grows without moving the records already in
    QList<Json> m_selectItemList;
    QList<Json> m_recentVisits;
    QStringList m_recentSearches;
    int m_pendingChanges = 0;
    QString m_searchText;
    bool m_closed = false;

    statepage::AppBar *m_appBar = nullptr;
    TextEditor *m_searchBox = nullptr;
    ExIconButton *m_confirm = nullptr;
    QLabel *m_confirmText = nullptr;
    QWidget *m_searchSection = nullptr;
    QWidget *m_searchChips = nullptr;
    QWidget *m_visitSection = nullptr;
    QWidget *m_visitChips = nullptr;
    QStackedWidget *m_body = nullptr;
    SuperSelectorList *m_list = nullptr;
    QWidget *m_notFound = nullptr;
    QLabel *m_addText = nullptr;
};
