#include "pages/bill/info/bill_ok_button_list.h"

#include "model/bill/bm.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "pages/bill/bill_list_page.h"
#include "pages/bill/bill_print_route.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/focus_keeper.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kViewGlyph = 59240;
constexpr int kPrintGlyph = 58996;
constexpr int kShareGlyph = 58962;
// Every button carries a glyph before its text, so that the column reads as one set.
constexpr int kCentreGlyph = 0xE769;
constexpr int kContinueGlyph = 59104;

} // namespace

BillOkButtonList::BillOkButtonList(BM &bm, BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer,
                                   QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head), m_body(body), m_footer(footer)
{
    setObjectName(QStringLiteral("billOkButtonList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 60, 0, 40);
    column->setSpacing(10);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const EffectBillData &result = m_bm.effectBill;
    QLabel *code = plainLabel(result.code, 15, currentTheme().page.secondaryText);
    code->setObjectName(QStringLiteral("billOkCode"));
    code->setAlignment(Qt::AlignCenter);
    column->addWidget(code, 0, Qt::AlignHCenter);
    QLabel *tips = plainLabel(result.tips, 18, currentTheme().primary, QFont::Bold);
    tips->setObjectName(QStringLiteral("billOkTips"));
    tips->setAlignment(Qt::AlignCenter);
    column->addWidget(tips, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    const QPointer<BillOkButtonList> self(this);
    const auto button = [&](int glyph, const QString &text, const QString &name, std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 18;
        p.color = currentTheme().primary;
        p.text = buttonLabel(text, TextStyle{15, QFont::Normal, currentTheme().page.text});
        p.infoStyle = ButtonInfoStyle::RIT;
        p.backgroundColor = currentTheme().page.card;
        p.borderRadius = CornerRadii::all(6);
        p.onPressed = [self, onPressed] {
            if (self)
                onPressed();
        };
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(name);
        b->setFixedSize(kButtonWidth, kButtonHeight);
        column->addWidget(b, 0, Qt::AlignHCenter);
    };
    if (result.id)
        button(kViewGlyph, tt(QStringLiteral("查看")), QStringLiteral("billOkView"), [this] {
            viewBill(); // not awaited
        });
    if (m_bm.printAllowed())
        button(kPrintGlyph, tt(QStringLiteral("打印")), QStringLiteral("billOkPrint"), [this] { printBill(); });
    // The buttons follow one another: a type that cannot be shared leaves no empty place.
    if (m_bm.typeId == 4 || m_bm.typeId == 5)
        button(kShareGlyph, tt(QStringLiteral("分享")), QStringLiteral("billOkShare"), [this] { shareBill(); });
    button(kCentreGlyph, tt(QStringLiteral("进入单据中心")), QStringLiteral("billOkCentre"),
           [this] { openBillCentre(); });
    button(kContinueGlyph, tt(QStringLiteral("继续开单")), QStringLiteral("billOkContinue"), [this] {
        continueBill(); // not awaited
    });
    if (!result.warns.isEmpty()) {
        QLabel *warns =
            plainLabel(tt(QStringLiteral("提示")) + tt(QStringLiteral("：")) + result.warns, 13, kWarnsColor);
        warns->setObjectName(QStringLiteral("billOkWarns"));
        warns->setWordWrap(true);
        warns->setAlignment(Qt::AlignCenter);
        // Wrapped to the column's width, with the height its lines take.
        warns->setFixedWidth(kWarnsWidth);
        warns->setMinimumHeight(warns->heightForWidth(kWarnsWidth));
        column->addWidget(warns, 0, Qt::AlignHCenter);
    }
    column->addSpacing(40);
}

void BillOkButtonList::redrawPage()
{
    m_head.notifyListeners();
    m_body.notifyListeners();
    m_footer.refresh();
}

QCoro::Task<void> BillOkButtonList::viewBill()
{
    const QPointer<BillOkButtonList> self(this);
    const Alive alive = m_bm.alive();
    BM &bm = m_bm;
    const std::optional<qint64> id = bm.effectBill.id;
    if (!id)
        co_return;
    const qint64 type = bm.effectBill.typeId ? bm.effectBill.typeId : bm.typeId;
    bm.isSaved = false;
    ToastHandle loading = showLoadingBill();
    const bool loaded = co_await bm.loadBillInfo(*id, type);
    loading.dismiss();
    if (!alive)
        co_return;
    if (!loaded) {
        // The block stays: a bill that did not load must not look like a new draft to save again.
        bm.isSaved = true;
        co_return;
    }
    // The page's notifiers outlive this block, which the redraw replaces by the bill.
    const QPointer<BillHeadProvider> head(&m_head);
    const QPointer<BillBodyProvider> body(&m_body);
    const QPointer<BillFooterProvider> footer(&m_footer);
    if (self)
        redrawPage();
    // The rest of what the page shows of a saved bill, as when it opens one: the partner's
    // account and the bills written off, a draft's current stock, the goods' attributes.
    co_await bm.loadBillExtraInfo();
    if (!alive)
        co_return;
    for (ChangeNotifier *n : std::initializer_list<ChangeNotifier *>{head, body, footer})
        if (n)
            n->notifyListeners();
}

void BillOkButtonList::printBill()
{
    if (QWidget *page = buildPrintBillPage(m_bm))
        Routes::inst().to(page); // not awaited
}

void BillOkButtonList::shareBill()
{
    takeFocusAway();
    const qint64 id = m_bm.effectBill.id.value_or(0);
    if (!BillListModel::shareBill(id) && id != 0) {
        TipsDialogArgs args;
        args.content = tt(QStringLiteral("分享微信失败，请确认微信已安装或已打开"));
        showTipsDialog(std::move(args)); // not awaited
    }
}

void BillOkButtonList::openBillCentre()
{
    Routes::inst().replace(new BillListPage(BillListPage::Args{})); // not awaited
}

QCoro::Task<void> BillOkButtonList::continueBill()
{
    const QPointer<BillOkButtonList> self(this);
    const Alive alive = m_bm.alive();
    BM &bm = m_bm;
    bm.goodsDataList.clear();
    co_await bm.newBillData(bm.typeId, bm.nextBillArgs());
    if (!alive || !self)
        co_return;
    redrawPage();
}
