#pragma once

#include "model/bill/cart_goods.h"
#include "util/result.h"

#include <QStringView>
#include <QVariant>
#include <QWidget>

#include <QVariantMap>

#include <qcoro/qcorotask.h>

class BM;
class QHBoxLayout;
class QVBoxLayout;
class SuperRichText;

// The entry sheet of one goods line of a phone bill: its quantities by variant, colour, size or
// batch, its line kind, comment, warehouse and discount. Opened by the line itself (by name, with
// a CartSheetArgs) as a bottom sheet; it edits the line in place and closes without an answer.
class CartSheetPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CartSheetPage";
    struct Args
    {
        CartSheetArgs sheet;
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit CartSheetPage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }

    // The kinds of entry page in the middle of the sheet.
    enum class EntryKind
    {
        Normal,
        Dress,
        BatchIn,
        BatchOut
    };
    // The entry page the goods line gets on a bill of that type; the first rule that fits wins.
    static EntryKind entryKind(const CartGoods &goods, qint64 billType, bool isSecond);
    // The entry page for the line on a bill of that type.
    QWidget *goCartGoodsPage(qint64 billType);
    QWidget *entryPage() const { return m_entry; }

    // Shows the sheet over the window, at most 85 % of its height, until it is closed by its
    // close button, back or a tap beside it.
    static QCoro::Task<QVariant> open(Args args);
    // Lets the goods line open the sheet by its route name from below the screens.
    static void install();

private:
    CartGoods &goods() const { return *m_args.sheet.goods; }
    BM &bm() const { return *m_args.sheet.bm; }
    bool pricesHidden() const;

    // Everything that follows the line, after each change to it.
    void refresh();
    QWidget *buildHead();
    void refreshStockText();
    void refreshBody();
    void refreshBottom();
    QWidget *stateRow();
    QWidget *bottomCell(QWidget *value, const QString &label, bool arrow, std::function<void()> onTap,
                        const QString &name);

    void openStockDetail();
    void openPriceTrack();
    // Opens a page by name above the sheet: the sheet lies over the navigator, so it steps aside
    // while that page is shown and comes back when it closes.
    QCoro::Task<void> openPage(QString name, QVariantMap arguments);
    QCoro::Task<void> editDiscount();
    QCoro::Task<void> editComment();
    // first: the line's own warehouse row; otherwise the transfer's second one.
    void chooseWarehouse(bool first);
    QCoro::Task<void> warehouseChosen(bool first, std::optional<qint64> id, QString name);

    Args m_args;
    SuperRichText *m_stockText = nullptr;
    QVBoxLayout *m_entryHost = nullptr;
    QWidget *m_entry = nullptr;
    EntryKind m_entryKind = EntryKind::Normal;
    QVBoxLayout *m_rest = nullptr;
    QHBoxLayout *m_bottom = nullptr;
};
