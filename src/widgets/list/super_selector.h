#pragma once

#include "util/json.h"
#include "util/ui_seam.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Sizes and colours of the selector's rows, in one place.
struct SuperSelectorStyle
{
    qreal textSize = 13;
    qreal captionSize = 11;
    qreal trailingSize = 12;
    QColor text = QColor::fromRgba(0xFF333333);
    QColor hit = QColor::fromRgba(0xFFFF9800);     // the search text inside a row
    QColor caption = QColor::fromRgba(0xFF999999); // captions, notes, recent searches
    QColor stopped = QColor::fromRgba(0xFFE91E63);
    QColor background = Qt::white;
    int rowPadding = 10;
    int checkIndent = 30;
};

// A searchable list of base-data rows fetched page by page from a list path. Choosing a row (a
// click, or Enter on the current row) ends a single choice; a multiple choice ends with "确定".
// The chosen rows and the searches that found them are remembered for next time when asked to.
class SuperSelector : public QWidget
{
    Q_OBJECT
public:
    explicit SuperSelector(UiSelectorOptions options, QWidget *parent = nullptr);

    // Opens a selector as a dialog over the root window; the chosen row (an array of rows when
    // multiple), none when it was closed without a choice.
    static QCoro::Task<std::optional<Json>> select(UiSelectorOptions options);

    // The first page for this search text (what Enter in the search field starts).
    QCoro::Task<void> search(QString text);
    // The next page, when there is one and no page is on its way.
    QCoro::Task<void> loadMore();

    const QList<Json> &rows() const { return m_rows; }
    const QList<Json> &recentRows() const { return m_recentRows; }
    const QStringList &recentSearches() const { return m_recentSearches; }
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_loading; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }

    // The row (or rows) chosen, as the dialog hands it back.
    static QString resultText(const Json &value);

Q_SIGNALS:
    void pageLoaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildList();
    void addRowItem(const Json &row, bool checkable);
    void addCaption(const QString &text);
    void rebuildRecentSearches();
    void onActivated(QListWidgetItem *item);
    void finishMultiple();
    void remember(const QList<Json> &picked);
    void finish(const Json &value);
    QCoro::Task<void> fetch(int page, QString text, int generation);
    QString rowKey(const Json &row) const;

    UiSelectorOptions m_options;
    SuperSelectorStyle m_style;
    QLineEdit *m_search = nullptr;
    QWidget *m_recentBar = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_ok = nullptr;
    QList<Json> m_rows;
    QList<Json> m_recentRows;
    QStringList m_recentSearches;
    QStringList m_checked; // keys of the rows checked in a multiple choice
    QList<Json> m_checkedRows;
    QString m_searchText; // the text the shown rows were found with
    int m_page = 0;
    int m_generation = 0;
    bool m_hasMore = true;
    bool m_loading = false;
};
