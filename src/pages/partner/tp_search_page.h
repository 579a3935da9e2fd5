#pragma once

#include "util/json.h"
#include "util/result.h"
#include "widgets/list/paged_load.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QMetaObject>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ListFooter;
class MousePanScrollView;
class QVBoxLayout;
class TextEditor;
class TextTabBar;

// One search hit with its payload; on the partner search page the payload is the partner's
// whole record.
struct PubItem
{
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> code;
    Json data = Json::object();
    std::optional<QString> photo;

    // Keys in the order "id", "name", "code", "data", "photo".
    Json toJson() const;
    // None when "id" is no integer, "data" no map, or a text key holds anything but a text or null.
    static std::optional<PubItem> fromJson(const Json &json);
    bool operator==(const PubItem &) const = default;
};
Q_DECLARE_METATYPE(PubItem)

// A full page to find one customer or supplier by part of its name, number or phone. It pages
// through the server's partner list as the user scrolls, offers the last picked partners of
// each kind as chips, and closes with {"type": 1 for a customer or 0 for a supplier, "item": the
// picked PubItem}, or without a result when the user goes back.
class TpSearchPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"TpSearchPage";
    struct Args
    {
        QString hintText;
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // The pause after the last change of the search text before it is searched.
    static constexpr int kSearchDelayMs = 200;
    static constexpr int kPageSize = 20;
    // Runs fn after ms on the event loop while context lives; a QTimer unless replaced (tests).
    static inline std::function<void(int ms, QObject *context, std::function<void()> fn)> schedule;

    explicit TpSearchPage(const Args &args);
    ~TpSearchPage() override;

    // Loads the next page, or with reset page 1 again; str is a new query, tpType a new partner
    // type. One load runs at a time: a reset asked for meanwhile runs when it ends, with the
    // query and type then in force, and the running answer is dropped.
    QCoro::Task<void> loadData(bool reset, std::optional<QString> str = std::nullopt,
                               std::optional<int> tpType = std::nullopt);

    int tpType() const { return m_tpType; }
    const QString &recentKey() const { return m_recentKey; }
    const QList<PubItem> &recentList() const { return m_recentList; }
    const QList<PubItem> &resultList() const { return m_resultList; }
    const QString &query() const { return m_query; }
    const PagedLoad &paging() const { return m_paging; }

    TextEditor *searchField() const { return m_field; }
    TextTabBar *tabBar() const { return m_tabs; }
    MousePanScrollView *body() const { return m_scroll; }
    ListFooter *footer() const { return m_footer; }
    // The recent chips shown now (none while the search text is not empty).
    QList<QWidget *> recentChips() const;
    // The result entries shown now, in order.
    QList<QWidget *> resultEntries() const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void readRecent();
    void onTabChanged(int index);
    void listenScroll();
    void textChanged(const QString &text);
    void resetSearch();
    void pick(const PubItem &item);
    QWidget *buildItem(int index);
    void redrawRecent();
    void redrawList();
    void redrawFooter();

    QString m_hintText;
    int m_tpType = 1;
    QString m_recentKey = QStringLiteral("SearchCustomer");
    QList<PubItem> m_recentList;
    QList<PubItem> m_resultList;
    PagedLoad m_paging{kPageSize};
    QString m_query;
    int m_pending = 0;
    bool m_tabListening = true;

    QPointer<QWidget> m_frame;
    TextTabBar *m_tabs = nullptr;
    TextEditor *m_field = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_recent = nullptr;
    QWidget *m_chips = nullptr;
    QVBoxLayout *m_rows = nullptr;
    ListFooter *m_footer = nullptr;
    QMetaObject::Connection m_scrollListener;
};
