#pragma once

#include "model/bill/bm.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class BM;
class ExButton;
struct TextStyle;
class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;
class QHBoxLayout;

// The colours of the bar's buttons.
// A button of a bill body's bottom bar: 40 high, rounded, filled when fill is given.
ExButton *billBarButton(const QString &text, const char *name, TextStyle style, std::optional<QColor> fill,
                        std::function<void()> onPressed);

// The card-coloured strip of a bill body's bottom bar, named; its buttons go into row.
QWidget *billBarStrip(const QString &name, QHBoxLayout *&row);

struct BillFunctionBarLook
{
    QColor moreCircle = QColor::fromRgba(0xFF424242); // under the white glyph
    QColor rollbackText = QColor::fromRgba(0xFF43A047);
    QColor draftFill = QColor::fromRgba(0xFFC8E6C9);
    QColor draftText = QColor::fromRgba(0xFF1B5E20);
    QColor shipFill = QColor::fromRgba(0xFFFFC107);
    QColor shipText = QColor::fromRgba(0xFF3E2723);
};

// The fixed row under a phone goods bill: saving at a status, executing an order, printing,
// turning a placed bill back into a draft, and the sheet of further actions. Built anew at every
// redraw of the footer; keeps nothing of the bill.
class BillFunctionBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    // A new bill of this many lines or more is shipped through the shipping view.
    static constexpr int kSendViewLines = 10;

    // The entries of the sheet of further actions, in the order they are offered.
    enum class Entry
    {
        Share,
        RestoreEnd,
        ForceEnd,
        Copy,
        Convert,
        Delete,
        PrintLabels,
        Cost,
    };

    // The head notifier redraws the head after a copy or a conversion (status and type change).
    BillFunctionBar(BM &bm, BillBodyProvider &body, BillFooterProvider &footer,
                    std::function<void(const EffectBillData &)> onSaved = {}, std::function<void()> onDeleted = {},
                    QWidget *parent = nullptr, BillHeadProvider *head = nullptr);

    // The entries the sheet offers for the bill as it is now.
    static QList<Entry> sheetEntries(const BM &bm);
    // Whether the bar shows at all.
    static bool shownFor(const BM &bm);

    // The actions, as their buttons run them.
    QCoro::Task<void> openSheet();
    QCoro::Task<void> saveDraft();
    QCoro::Task<void> place();
    QCoro::Task<void> ship();
    QCoro::Task<void> executeOrder();
    QCoro::Task<void> rollback();
    void print();

private:
    // What an action needs after its first wait, copied out of the bar, which a redraw deletes.
    struct BarContext context() const;

    BM &m_bm;
    BillBodyProvider &m_body;
    BillFooterProvider &m_footer;
    BillHeadProvider *m_head;
    std::function<void(const EffectBillData &)> m_onSaved;
    std::function<void()> m_onDeleted;
};
