#pragma once

#include "pages/bill/cart/bill_cart_args.h"
#include "util/deferred_call.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/barcode_scanner_widget.h"
#include "widgets/screen/screen_state.h"
#include "widgets/text/super_rich_text.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <memory>

class CartGoods;
class CartModel;
class QVBoxLayout;
class ScannerCamera;

// The phone camera scanner of one bill: every code the camera reads puts one of its goods into a
// cart of the page, listed newest first under the camera; "保存" hands the cart to the bill and
// closes with true. Left any other way, the cart is dropped.
class BillScannerPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillScannerPage";
    using Args = BillCartPageArgs;
    explicit BillScannerPage(const Args &args);
    ~BillScannerPage() override;

    // How long the camera rests after a code before it reads again.
    static constexpr int kRestMs = 1000;
    // How long a card takes to come in or to go.
    static constexpr int kCardAnimationMs = 250;

    const Args &args() const { return m_args; }
    // The page's cart, made at first use; it outlives the requests it starts.
    CartModel &cartModel();
    ScannerCamera *camera() const { return m_camera.get(); }

    // One code read by the camera.
    QCoro::Task<void> onScanResult(QString code);
    // "保存": hands the cart to the bill and closes with true.
    void save();

    // The parts as shown now (tests).
    BarcodeScannerWidget *scannerView() const { return m_view; }
    ExIconButton *cameraButton() const { return m_cameraButton; }
    ExButton *saveButton() const { return m_saveButton; }
    SuperRichText *totals() const { return m_totals; }
    // The cards of the cart's lines, top first (a card on its way out is no longer one).
    QList<QWidget *> cards() const;

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    void buildFrame(bool again) override;

private:
    QCoro::Task<void> addScanBarcode(QString code);
    QCoro::Task<void> openSheet(std::shared_ptr<CartGoods> line);
    QCoro::Task<void> addQty(std::shared_ptr<CartGoods> line, double amount);
    void setQty(const std::shared_ptr<CartGoods> &line, const QString &text);
    QWidget *buildCard(const std::shared_ptr<CartGoods> &line);
    void insertCard(const std::shared_ptr<CartGoods> &line);
    void removeCard(const CartGoods *line);
    void dropCard(qsizetype index);
    bool pricesMasked() const;
    // Redraws cards and footer on the next turn of the event loop.
    void scheduleRedraw();
    void redrawNow();
    bool shown() const;

    Args m_args;
    std::shared_ptr<CartModel> m_cart;
    std::unique_ptr<ScannerCamera> m_camera;
    DeferredCall m_redraw{this, [this] { redrawNow(); }};
    QPointer<QWidget> m_body;
    QPointer<BarcodeScannerWidget> m_view;
    QPointer<ExIconButton> m_cameraButton;
    QPointer<QVBoxLayout> m_cardColumn;
    struct Card
    {
        std::weak_ptr<CartGoods> line;
        QPointer<QWidget> widget;
    };
    QList<Card> m_cards;
    QPointer<SuperRichText> m_totals;
    QPointer<ExButton> m_saveButton;
};
