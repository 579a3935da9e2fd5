#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class CheckBoxList;
class QLabel;
class QVBoxLayout;
class SelectImageList;

// The rounded card at the end of a phone bill: the comment, the attached pictures and the invoice
// state, with an optional widget in its first place. The comment and the pictures change while
// the bill may still be edited before shipping; the invoice state changes at every status.
class NormalComment : public QWidget
{
    Q_OBJECT
public:
    explicit NormalComment(BM &bm, QWidget *firstChild = nullptr, QWidget *parent = nullptr);

    void redraw();
    // The comment's input dialog; its confirmed text becomes the bill's comment.
    QCoro::Task<void> editComment();

    // Whether the bill types' invoice row can show at all.
    static bool invoiceType(qint64 billType);

    QWidget *commentRow() const { return m_commentRow; }
    QLabel *commentText() const { return m_commentText; }
    // None when not shown.
    QWidget *attachRow() const { return m_attachRow; }
    SelectImageList *images() const { return m_images; }
    CheckBoxList *invoiceList() const { return m_invoice; }

private:
    BM &m_bm;
    QPointer<QWidget> m_first;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_commentRow = nullptr;
    QLabel *m_commentText = nullptr;
    QWidget *m_attachRow = nullptr;
    SelectImageList *m_images = nullptr;
    CheckBoxList *m_invoice = nullptr;
    bool m_busy = false;
};
