#pragma once

#include <QWidget>

class BM;

// The rounded card at the end of a phone bill: the comment, the attached pictures and the invoice
// state, with an optional widget in its first place.
class NormalComment : public QWidget
{
    Q_OBJECT
public:
    explicit NormalComment(BM &bm, QWidget *firstChild = nullptr, QWidget *parent = nullptr);

private:
    BM &m_bm;
};
