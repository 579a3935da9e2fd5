#pragma once

#include "entity/base/price_level_entity.h"
#include "entity/mall/special_goods_entity.h"
#include "entity/mall/special_info_entity.h"
#include "pages/mall/promote/promote_scheme_parts.h"
#include "widgets/screen/list_page_state.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

template <typename T> class ClickSelectItem;
class ItemEditor;
class QLabel;
class TextEditor;
class TwoDateSelector;

// The editor of one special-price scheme: its days, daily window, repeat rule, status, the
// customers taking part and its goods, each variant of a goods with a special price. The goods
// are the list's rows, fetched twenty at a time from the scheme's goods ids. Once saved it
// answers the saved record (SpecialInfoData) with its "id", which the promotion list and the
// shop's widget editors take; left otherwise it answers nothing.
class SpecialInfoPage : public ListPageState<SpecialGoodsData>
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kMaxGoods = 999;

    // A scheme's id, or none for a new scheme.
    explicit SpecialInfoPage(std::optional<qint64> id = std::nullopt);

    // The special price of one variant of a goods; none until one is given.
    struct Entry
    {
        qint64 goodsId = 0;
        qint64 specId = 0;
        std::optional<double> price;
    };

    const SpecialInfoData &record() const { return m_data; }
    const QList<qint64> &goodsIds() const { return m_goodsIds; }
    const QList<Entry> &entries() const { return m_entries; }
    // The entry of a goods' variant; nullptr when its row has not been fetched.
    const Entry *entryOf(qint64 goodsId, qint64 specId) const;

    // The texts of the choice rows, as shown.
    QString timeWindowText() const;
    QString repeatText() const;
    QString customersText() const;

    // A save runs (from its first check to its answer).
    bool saving() const { return m_saving; }

    // The head form, built once and kept through every redraw of the list.
    QWidget *headForm() const { return m_head; }

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<SpecialGoodsData>>> loadPageData(int page) override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListItem(int index, const SpecialGoodsData &row) override;
    void onBeforeRebuild() override;

private:
    using EntryKey = std::pair<qint64, qint64>;

    QCoro::Task<void> loadSpecialInfo();
    QCoro::Task<void> chooseTimeWindow(int index);
    QCoro::Task<void> selectTimeRange();
    QCoro::Task<void> chooseRepeat(int index);
    QCoro::Task<void> chooseCustomers(int index);
    QCoro::Task<void> addGoods();
    QCoro::Task<void> clearGoods();
    void appendGoodsList(const QList<qint64> &ids);
    void removeGoods(qint64 goodsId);
    QCoro::Task<void> savePromoteSpecialInfo();

    // The rows of ids, in the ids' order, fetched at the firm's default price level; an id the
    // answer lacks gets no row. Each new variant gets its entry.
    QCoro::Task<QList<SpecialGoodsData>> fetchRows(QList<qint64> ids);
    static QCoro::Task<QList<SpecialGoodsData>> askRows(std::optional<qint64> levelId, QList<qint64> ids,
                                                        std::optional<qint64> promoteId);
    static std::optional<qint64> defaultLevelId();
    void takeEntries(const QList<SpecialGoodsData> &rows);
    void reindexEntries();
    // Fetches the rows of every goods not fetched yet and joins them to the list, which then
    // loads no further page; false when the page went meanwhile.
    QCoro::Task<bool> fetchRemainingRows();
    // Scrolls to the price field of a goods' variant and puts the focus there.
    void revealPrice(qint64 goodsId, qint64 specId);
    void revealStep(qint64 goodsId, qint64 specId, QPoint lastPlace, int turn);
    // Scrolls the goods' row to the top of the view, which builds it.
    void scrollToGoods(qint64 goodsId);

    QWidget *buildHead();
    // Writes the page's values into the kept head rows.
    void showHead();
    void redrawRows();
    void afterListRedraw();

    SpecialInfoData m_data;
    QString m_nameText;
    std::optional<QDateTime> m_begin;
    std::optional<QDateTime> m_end;
    DailyWindow m_window;
    TakingLevels m_levels;
    QList<qint64> m_goodsIds;
    QList<Entry> m_entries;
    // Position in m_entries of each goods' variant, so that a keystroke finds its entry at once.
    QHash<EntryKey, int> m_entryIndex;
    // Ids asked of the server since the list last started from page 1.
    QSet<qint64> m_asked;
    bool m_saving = false;

    QPointer<QWidget> m_head;
    QPointer<ItemEditor> m_name;
    QPointer<TwoDateSelector> m_dates;
    ClickSelectItem<QString> *m_windowRow = nullptr;
    ClickSelectItem<QString> *m_repeatRow = nullptr;
    ClickSelectItem<QString> *m_customersRow = nullptr;
    QWidget *m_goodsActions = nullptr;
    QWidget *m_addBox = nullptr;
    // The head's field that had the focus when a redraw moved the head.
    QPointer<QWidget> m_headFocus;
    int m_headCursor = 0;
    std::pair<int, int> m_headSelection{-1, 0}; // start and length
};

Q_DECLARE_METATYPE(SpecialInfoData)
