#pragma once

#include "entity/home/customer_lost_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QDateTime>
#include <QList>

#include <optional>
#include <utility>

class CustomerBlockRow;
class QLabel;
namespace BlockParts {
class BlockCard;
}

// Customers without trade for the firm's set number of days.
class BlockCustomerLost : public HomeBlockState
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 5;

    explicit BlockCustomerLost(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    const QList<CustomerLostData> &rows() const { return m_rows; }
    QList<CustomerBlockRow *> rowWidgets() const;
    QLabel *subtitle() const { return m_subtitle; }

    // The period asked for at now: from days whole days (24 hours each) before now to the end
    // of today.
    static std::pair<QDateTime, QDateTime> period(qint64 days, const QDateTime &now);

private:
    void build();

    QList<CustomerLostData> m_rows;
    QLabel *m_subtitle = nullptr;
    BlockParts::BlockCard *m_card = nullptr;
};
