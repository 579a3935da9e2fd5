#pragma once

#include <QWidget>

class BM;
class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;

// What a phone goods bill shows in its place right after a save (or after an order was
// force-completed or restored): the bill's number, the result, and the next steps.
class BillOkButtonList : public QWidget
{
    Q_OBJECT
public:
    BillOkButtonList(BM &bm, BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer,
                     QWidget *parent = nullptr);

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    BillBodyProvider &m_body;
    BillFooterProvider &m_footer;
};
