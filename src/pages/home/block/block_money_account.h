#pragma once

#include "entity/home/money_account_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

class QHBoxLayout;
class MousePanScrollView;

// Today's receipts and payments per cash or bank account: a strip of coloured cards, three to
// the width, each leading into its account's ledger.
class BlockMoneyAccount : public HomeBlockState
{
    Q_OBJECT
public:
    static constexpr int kStripHeight = 160;
    static constexpr int kWatermarkSize = 50;

    explicit BlockMoneyAccount(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    // The card's gradient, top left to bottom right, by the account's subject code.
    static std::pair<QColor, QColor> subjectColors(const std::optional<QString> &code);
    // The watermark glyph of the card by the account's subject code.
    static int subjectGlyph(const std::optional<QString> &code);

    const QList<MoneyAccountData> &rows() const { return m_rows; }
    const QDateTime &periodStart() const { return m_start; }
    const QDateTime &periodEnd() const { return m_end; }
    // What pressing the card of row does: the account's ledger, unless both amounts are 0 or
    // the default employee has no shop.
    void openLedger(const MoneyAccountData &row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildCards();
    int cardWidth() const;

    QList<MoneyAccountData> m_rows;
    QDateTime m_start;
    QDateTime m_end;
    MousePanScrollView *m_strip = nullptr;
    QWidget *m_cards = nullptr;
    QHBoxLayout *m_cardRow = nullptr;
};
