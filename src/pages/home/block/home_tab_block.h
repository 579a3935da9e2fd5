#pragma once

#include "entity/home/block_sale_entity.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ExIconButton;
class PageController;
class QScrollArea;
class SuperRichText;

// The strip in the phone home's expanded header: one page per header tab, each exactly the
// strip's width, which only the tab controller moves (its position times the page width), so
// that the strip slides in step with the views under it. Page 0 shows today's sales and
// receipts, the other five a short word on their area.
class HomeTabBlock : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 200;
    static constexpr int kPageCount = 6;

    explicit HomeTabBlock(PageController *tabs, QWidget *parent = nullptr);
    ~HomeTabBlock() override;

    // Loads today's sales figures and redraws; after a failed load page 0 says so instead of
    // showing figures, and a tap on it loads again.
    QCoro::Task<void> loadData();
    bool loadFailed() const { return m_failed; }

    const BlockSaleData &saleData() const { return m_saleData; }
    int pageWidth() const { return m_pageWidth; }
    // Where the strip stands, in pixels from page 0.
    int offset() const;
    QScrollArea *strip() const { return m_strip; }
    // Page 0's lines: today's sales, and today's receipts.
    SuperRichText *salesLine() const { return m_salesLine; }
    SuperRichText *receiptsLine() const { return m_receiptsLine; }
    ExIconButton *refreshButton() const { return m_refresh; }
    // The page of an index (0 to 5).
    QWidget *page(int index) const { return m_pages.value(index); }

    // The two lines of page 0 as they are filled, with their "┋" marks.
    static QString salesText(const BlockSaleData &data);
    static QString receiptsText(const BlockSaleData &data);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void followTabs();
    void redraw();
    QWidget *salesPage();
    static QWidget *areaPage(int index);

    QPointer<PageController> m_tabs;
    BlockSaleData m_saleData;
    bool m_failed = false;
    int m_pageWidth = 0;
    QScrollArea *m_strip = nullptr;
    QWidget *m_row = nullptr;
    QList<QWidget *> m_pages;
    SuperRichText *m_salesLine = nullptr;
    SuperRichText *m_receiptsLine = nullptr;
    ExIconButton *m_refresh = nullptr;
};
