#pragma once

#include "entity/report/stock_batch_exp_entity.h"
#include "util/result.h"
#include "widgets/screen/group_list_page_state.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

class CheckBoxList;
class ExIconButton;

// The phone layout's shelf-life warnings: the stock batches of goods kept with a shelf life, a
// group per goods, each batch with its warehouse, batch number, production and expiry dates and
// the days left or past. The user narrows them by expiry state, by goods text or by a scanned
// code; a batch or a goods head opens the goods' stock detail.
class BatchExpQueryPage : public GroupListPageState<StockBatchExpData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BatchExpQueryPage";
    static constexpr int kModule = 409;
    static constexpr int kPageSize = 20;

    struct Args
    {
        // 0 all, 1 expired or near expiry, 2 expired, 3 near expiry.
        qint64 expState = 0;
        // Nothing, or a map whose optional "expState" is an integer from 0 to 3.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit BatchExpQueryPage(const Args &args, QWidget *parent = nullptr);

    // The expiry: the production date plus the shelf life in 24-hour days, read as wall-clock
    // times; none without a readable production date or a shelf life.
    static std::optional<QDateTime> expiryOf(const std::optional<QString> &prodDate, std::optional<qint64> expDays);
    // Whole days from today 00:00 to the expiry, cut toward zero.
    static qint64 daysLeft(const QDateTime &expiry, const QDateTime &now);
    // "（剩余 6 天）", "（已到期 ）" or "（过期 2 天）".
    static QString daysText(qint64 days);
    // Orange from 0 days up to the warning days, purple once past; none: the plain text colour.
    static std::optional<QColor> daysColor(qint64 days, qint64 warnDays);

    qint64 expState() const { return m_expState; }
    const QString &goodsStr() const { return m_goodsStr; }

    // A tap on state box index: that state, from page 1.
    void chooseState(int index);
    // The camera's code becomes the goods search text (none read: cleared), from page 1.
    QCoro::Task<void> scan();
    // Clears a goods search text, or asks for one; either way from page 1 (nothing on cancel).
    QCoro::Task<void> search();

    CheckBoxList *stateBox() const { return m_states; }
    ExIconButton *scanButton() const { return m_scan; }
    ExIconButton *searchButton() const { return m_search; }

protected:
    QCoro::Task<void> initialData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *listContainer(QWidget *groupedList) override;
    QCoro::Task<std::optional<QList<StockBatchExpData>>> loadPageData(int page) override;
    QWidget *buildGroupItem(const StockBatchExpData &row) override;
    QWidget *buildListItem(const StockBatchExpData &row, GroupPosition position) override;

private:
    void openStock(const StockBatchExpData &row);
    void reloadFromStart();

    qint64 m_expState = 0;
    QString m_goodsStr;
    // Never set on this page; sent only when not empty.
    QString m_batchStr;
    CheckBoxList *m_states = nullptr;
    ExIconButton *m_scan = nullptr;
    ExIconButton *m_search = nullptr;
};
