#pragma once

#include "entity/report/customer_birthday_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>

class CustomerBlockRow;
class QLabel;
namespace BlockParts {
class BlockCard;
}

// Customers whose birthday falls within the firm's set number of days.
class BlockCustomerBirthday : public HomeBlockState
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 5;
    // "更多" is offered from this many rows on.
    static constexpr int kMoreFrom = 3;

    explicit BlockCustomerBirthday(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    const QList<CustomerBirthdayData> &rows() const { return m_rows; }
    QList<CustomerBlockRow *> rowWidgets() const;
    QLabel *titleLabel() const { return m_title; }

    // The birthday as a row shows it: the firm's date pattern without the year; empty for a
    // missing or unreadable date.
    static QString birthdayText(const QString &birthday);

private:
    void build();

    QList<CustomerBirthdayData> m_rows;
    QLabel *m_title = nullptr;
    BlockParts::BlockCard *m_card = nullptr;
};
