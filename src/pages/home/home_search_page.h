#pragma once

#include "util/json.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

class MousePanScrollView;
class QVBoxLayout;
class TextEditor;

// One search over everything the firm keeps (bills, modules, help videos, stock, goods and the
// base records): the server answers with hits grouped by kind, and a tap on a hit opens its
// screen. The page remembers the recent search terms and the recently opened hits. In the desktop
// layout it floats over the main window, and a hit closes it before opening its form.
class HomeSearchPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HomeSearchPage";
    // The pause after the last change of the text before it is searched.
    static constexpr int kSearchDelayMs = 200;
    // Recent terms shown when the page opens, and kept at most while it is open.
    static constexpr int kRecentShown = 10;
    static constexpr int kRecentKept = 20;
    static inline const QString kRecentNamesKey = QStringLiteral("searchHomeName");
    static inline const QString kRecentItemsKey = QStringLiteral("searchHomeItem");
    // Marks the occurrences of the search text in a hit's line.
    static inline const QString kMarker = QStringLiteral("┋");

    struct Args
    {
        QString text; // searched at once when not empty (a scanned code)
        // Reads the text (a QString) or nothing.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit HomeSearchPage(const Args &args = {});

    // A hit's line: its "code" directly followed by its "name".
    static QString hitLine(const Json &hit);
    // text with every occurrence of needle enclosed in kMarker; the text's own markers are dropped
    // so that they cannot pair with the added ones.
    static QString markHits(QString text, const QString &needle);
    // Opens the screen of a hit by its "key" (its kind). Static: on the desktop the page is closed
    // first and gone before the screen opens.
    static QCoro::Task<void> goModule(Json hit);

    // What an answer does: its kinds and hits replace those shown (a map of kind to hit list).
    void setResults(Json results);

    TextEditor *searchField() const { return m_field; }
    MousePanScrollView *body() const { return m_scroll; }
    const QStringList &recentNames() const { return m_recentNames; }
    const QList<Json> &recentItems() const { return m_recentItems; }
    const QString &chosenName() const { return m_chosenName; }
    const QStringList &kinds() const { return m_kinds; }
    // The hit buttons shown now, in order, each with its "kind" and "index" properties.
    QList<QWidget *> hitButtons() const;
    // The recent term buttons and the recently opened hit buttons shown now.
    QList<QWidget *> recentNameButtons() const;
    QList<QWidget *> recentItemButtons() const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    void buildFrame(bool again) override;
    void onShow() override;
    QList<QWidget *> buildHeaderActions() override;

private:
    QCoro::Task<void> loadData(QString text);
    void textChanged(const QString &text);
    void clearResults();
    void chooseRecent(const QString &name);
    void saveRecentName(const QString &text);
    void openHit(const QString &kind, Json hit);
    void clearRecentNames();
    void clearRecentItems();
    void redraw();
    QWidget *buildRecent();
    QWidget *buildItem(int index);
    static QList<QWidget *> alive(const QList<QPointer<QWidget>> &widgets);

    QString m_initialText;
    int m_pending = 0;
    bool m_focus = true;
    QString m_chosenName;
    QStringList m_recentNames;
    QList<Json> m_recentItems;
    Json m_results = Json::object();
    QStringList m_kinds;

    TextEditor *m_field = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    // The buttons of the last redraw.
    QList<QPointer<QWidget>> m_hitButtons, m_recentNameButtons, m_recentItemButtons;
};
