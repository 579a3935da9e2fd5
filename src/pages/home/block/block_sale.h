#pragma once

#include "entity/home/block_sale_entity.h"
#include "pages/home/block/home_block_state.h"

class ClickArea;
class ExIconButton;
class NumberAnimation;
class QLabel;

// Today's sales and receipts, counting up from the figures last shown.
class BlockSale : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockSale(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;

    // The figures shown (the last shown ones of the run until the first answer).
    const BlockSaleData &saleData() const { return m_saleData; }
    // The counting amount; tests move its animation's clock to the end.
    NumberAnimation *amount() const { return m_amount; }
    QLabel *countLabel() const { return m_count; }
    QLabel *receiptsLabel() const { return m_receipts; }
    ClickArea *receiptsArea() const { return m_receiptsArea; }
    ClickArea *card() const { return m_card; }
    ExIconButton *reloadButton() const { return m_reload; }

    static QString countText(const BlockSaleData &data);
    static QString receiptsText(const BlockSaleData &data);

private:
    void redraw();
    // The count has arrived: the next block of the run starts from these figures.
    void keepShownFigures();

    BlockSaleData m_saleData;
    ClickArea *m_card = nullptr;
    NumberAnimation *m_amount = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_receipts = nullptr;
    ClickArea *m_receiptsArea = nullptr;
    ExIconButton *m_reload = nullptr;
};
