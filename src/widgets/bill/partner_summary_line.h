#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class BM;
class ExButton;
class SuperRichText;
class CashOrPayDeskTopButton;

// Beside the partner picker of a desktop bill head, when the bill type's configuration asks for
// it ("show_debt"): the partner's trading summary as a flat button (it opens the partner's
// statement), followed on sales and purchase drafts by "调单" (copy lines from the partner's
// earlier bills) or, once the bill was saved or placed, by the receipt or payment shortcut.
// Everything is read from the bill on each refresh.
class PartnerSummaryLine : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        bool customer = true; // a customer (1) or a supplier (0) picker
        // The summary was clicked with a partner chosen.
        std::function<void()> onStatement;
        // "调单" was clicked with a partner chosen.
        std::function<QCoro::Task<void>()> onRebuy;
    };

    PartnerSummaryLine(const BM &bm, Params params, QWidget *parent = nullptr);

    // Whether the bill type's configuration shows the line at all.
    static bool shown(qint64 billType);
    // The summary text with its "┋" and "‡" marks.
    static QString summaryText(const BM &bm, bool customer);
    // Whether "调单" is offered: a draft sales or purchase bill (4, 5, 1, 2), never saved, with a
    // partner.
    static bool offersRebuy(const BM &bm);
    // Whether the receipt or payment shortcut stands in its place.
    static bool offersShortcut(const BM &bm);

    // Reads the bill again.
    void refresh();

    SuperRichText *summary() const { return m_text; }
    QWidget *summaryBox() const { return m_box; }
    ExButton *rebuyButton() const { return m_rebuy; }
    CashOrPayDeskTopButton *shortcut() const { return m_shortcut; }

private:
    void summaryClicked();
    QCoro::Task<void> rebuyClicked();

    const BM &m_bm;
    Params m_params;
    QWidget *m_box = nullptr;
    SuperRichText *m_text = nullptr;
    ExButton *m_rebuy = nullptr;
    CashOrPayDeskTopButton *m_shortcut = nullptr;
};
