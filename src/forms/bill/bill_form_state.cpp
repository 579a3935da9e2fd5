/*
 * Runs the shared life of a bill form: it draws the frame from the concrete form's hooks, loads
 * the bill and handles what follows a save. tabAdded draws the empty frame and starts initData;
 * loadBillData then fills the bill, builds the grids and has the frame drawn again. Head and
 * footer are replaced whole on each redraw, while the body stays as long as billBody() returns the
 * same widget. The coroutines work on the same bill, grid controllers and bill list, and each
 * takes an Alive watch before its first co_await, because the tab can close while it waits.
 */
#include "forms/bill/bill_form_state.h"

#include "forms/bill/bill_list_form.h"
#include "forms/bill/bill_save_ok_widget.h"
#include "model/bill/bill_subject.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/print_model.h"
#include "pages/config/bill_config_info_page.h"
#include "print/print_bill_form.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/display/bill_state_widget.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The title line's own colours: online-shop orders stand out, unusable steps are greyed.
constexpr QRgb kShopOrderColor = 0xFFF13D92;
// Has the same value as kShopOrderColor but is kept apart, so that changing the title colour of
// shop orders leaves the lost-bill button as it is.
constexpr QRgb kLostBillColor = 0xFFF13D92;
constexpr QRgb kGreyedColor = 0xFFCCCCCC;

constexpr int kConfigGlyph = 59309;
constexpr int kHistoryGlyph = 58928;
constexpr int kLostBillGlyph = 0xE8BA;

constexpr int kHeadSpacing = 20;
constexpr int kHeadLineSpacing = 7;
constexpr int kFooterSpacing = 10;
constexpr int kFooterLineSpacing = 5;
constexpr int kButtonSpacing = 10;
constexpr int kButtonLineSpacing = 5;

const QString kBillListRoute = QStringLiteral("BillListForm");

// Takes the part out of the frame; it goes once the event that asked for the redraw has run, as
// that event may come from one of its own widgets.
void retire(QWidget *part)
{
    // On the first draw there is no old part to take out.
    if (!part)
        return;
    // deleteLater leaves the widget in its layout until the event loop gets to it, so old and new
    // part would both take up room for a moment. Going through the parent finds the right layout
    // for head and footer (m_frame) as well as for the body (m_bodyHolder).
    if (part->parentWidget() && part->parentWidget()->layout())
        part->parentWidget()->layout()->removeWidget(part);
    part->hide();
    part->deleteLater();
}

// A row of widgets that wraps onto more lines when it is too wide; none for no widgets.
QWidget *wrapped(const QList<QWidget *> &widgets, int spacing, int lineSpacing, QWidget *parent, bool chainFocus)
{
    // The callers test for null before adding the row, so a hook that returns no widgets leaves no
    // empty line with its spacing in the frame.
    if (widgets.isEmpty())
        return nullptr;
    auto *box = new QWidget(parent);
    auto *wrap = new WrapLayout(spacing, lineSpacing, box);
    wrap->setContentsMargins(0, 0, 0, 0);
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        // Hooks may put null in their list for a part they leave out. It is skipped for the tab
        // order too: A, null, B gives A then B, since previous still holds A.
        if (!w)
            continue;
        wrap->addWidget(w);
        if (chainFocus && previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    return box;
}

// A glyph button or, where the icon font has no fitting glyph, a text one.
ExIconButton *titleButton(std::optional<int> glyph, const QString &text, const QString &tooltip, bool enabled,
                          std::function<void()> onPressed, QWidget *parent)
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.icon = glyph;
    // The text label carries its own colour, so the grey of a disabled button has to be chosen
    // here; disabledColor below serves the glyph.
    if (!glyph)
        p.text =
            buttonLabel(text, TextStyle{17, QFont::Bold, enabled ? theme.page.text : QColor::fromRgba(kGreyedColor)});
    p.iconSize = 22;
    p.color = theme.page.text;
    // Without a handler the glyph is drawn grey; the button stays drawn as a plain one.
    p.disabledColor = QColor::fromRgba(kGreyedColor);
    p.tooltip = tooltip;
    // A missing handler is what makes the button a disabled one, so the handler must not be set
    // when enabled is false.
    if (enabled)
        p.onPressed = std::move(onPressed);
    return new ExIconButton(std::move(p), parent);
}
} // namespace

// Takes over the presets only; the bill id and type go to loadBillData separately. The presets
// matter for a new bill alone: with a bill id, loadBillData does not read them.
LoadBillArgs LoadBillArgs::of(const BillFormArgs &args)
{
    LoadBillArgs extra;
    extra.tpId = args.tpId;
    extra.tpAddrId = args.tpAddrId;
    extra.whse = args.whse;
    extra.owner = args.owner;
    extra.shopId = args.shopId;
    extra.shopName = args.shopName;
    extra.comment = args.comment;
    extra.importGoods = args.importGoods;
    return extra;
}

// Both loadBillData and startGridBuilds ask this, so a type added here gets its second grid built
// on every path that fills a bill.
bool BillFormState::usesSecondGrid(qint64 typeId)
{
    return typeId == 11 || typeId == 13 || typeId == 14 || typeId == 15 || typeId == 16;
}

// Builds an empty frame and calls none of the form's hooks: while the base is being constructed,
// the overrides of the derived form cannot be reached yet. The first drawing is left to tabAdded.
BillFormState::BillFormState(BillFormArgs args, QWidget *parent)
    : QWidget(parent), m_args(std::move(args)), m_bm(std::make_unique<BM>()),
      m_gridCtrl(std::make_unique<FormGridController>()), m_gridCtrl2(std::make_unique<FormGridController>())
{
    // Read from m_args because args has been moved from. The type is set this early so that the
    // first frame, drawn before the load, already shows the right icon and name.
    m_bm->typeId = m_args.typeId;
    m_headProvider = new BillHeadProvider(this);
    m_footerProvider = new BillFooterProvider(this);
    // Each notifier redraws its own part alone, so a change of a head field or a total does not
    // touch the body with its grids.
    connect(m_headProvider, &ChangeNotifier::changed, this, &BillFormState::redrawHead);
    connect(m_footerProvider, &ChangeNotifier::changed, this, &BillFormState::redrawFooter);

    m_frame = new QVBoxLayout(this);
    m_frame->setContentsMargins(10, 8, 10, 8);
    m_frame->setSpacing(8);
    m_bodyHolder = new QWidget(this);
    auto *holder = new QVBoxLayout(m_bodyHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    // The body takes all spare height. It stays in m_frame for good; the head is inserted before
    // it and the footer appended after it.
    m_frame->addWidget(m_bodyHolder, 1);
}

BillFormState::~BillFormState()
{
    // The grids and the export button point at the controllers, which go with the members: the
    // widgets go first, those of earlier redraws still waiting for deletion too.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void BillFormState::tabAdded()
{
    // The tab can be added more than once. Without this test a second call would start another
    // load over a bill the user may already have edited.
    if (m_started)
        return;
    m_started = true;
    // Must come before initData: a QCoro task runs up to its first suspension within the call, so
    // the load is already under way when that call returns.
    redraw();
    initData(); // not awaited: the frame shows the empty bill until the load ends
}

void BillFormState::tabRemoved()
{
    if (m_disposed)
        return;
    // Set before anything else, since changeEvent and the end of loadBillData test it and draw
    // nothing more for a closed tab, even while the widget still exists.
    m_disposed = true;
    // The loading notice belongs to this form's load: it must not outlive the tab.
    if (m_loading > 0)
        ToastHost::dismissAll();
    dispose();
}

void BillFormState::closeOwnTab()
{
    FormRoutes::inst().closeTabOf(this);
}

void BillFormState::redraw()
{
    redrawHead();
    placeBody();
    redrawFooter();
}

void BillFormState::changeEvent(QEvent *event)
{
    // A form not yet shown draws its frame in the language in force when its tab is added.
    if (event->type() == QEvent::LanguageChange && m_started && !m_disposed) {
        retitleGrids();
        redraw();
    }
    QWidget::changeEvent(event);
}

void BillFormState::redrawHead()
{
    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("billHead"));
    auto *column = new QVBoxLayout(head);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kHeadLineSpacing);
    column->addWidget(buildTitleLine());
    if (QWidget *fields = wrapped(billHeaders(), kHeadSpacing, kHeadLineSpacing, head, true))
        column->addWidget(fields);
    retire(m_head);
    m_head = head;
    // Index 0 keeps the head above the body, however often it is replaced.
    m_frame->insertWidget(0, head);
}

void BillFormState::placeBody()
{
    QWidget *body = billBody();
    // An unchanged pointer means the body stays where it is, with its scroll position and any edit
    // in progress. A form must therefore hand out the same widget each time unless it wants the
    // body replaced; null empties the holder.
    if (body == m_body)
        return;
    retire(m_body);
    m_body = body;
    if (body)
        m_bodyHolder->layout()->addWidget(body);
}

void BillFormState::redrawFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("billFooter"));
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kFooterLineSpacing);
    if (QWidget *widgets = wrapped(billFooter(), kFooterSpacing, kFooterLineSpacing, footer, false))
        column->addWidget(widgets);
    if (QWidget *buttons = wrapped(billButton(), kButtonSpacing, kButtonLineSpacing, footer, false))
        column->addWidget(buttons);
    retire(m_footer);
    m_footer = footer;
    // Appending is enough to keep the footer last, as retire has just taken the old one out of the
    // layout.
    m_frame->addWidget(footer);
}

QWidget *BillFormState::buildTitleLine()
{
    const ThemeData &theme = currentTheme();
    const BM &bm = *m_bm;
    const qint64 type = bm.typeId;
    const auto configIt = Firm::billConfigList.constFind(type);
    // A type without a configuration gets an empty one, which leaves the name blank and drops the
    // hint and the video icon instead of failing.
    const BillConfigData config = configIt == Firm::billConfigList.constEnd() ? BillConfigData{} : *configIt;
    const QString typeName = config.typeName.value_or(QString());
    const QColor titleColor = bm.source == 2 ? QColor::fromRgba(kShopOrderColor) : theme.page.text;

    // Made without a parent on purpose: redrawHead adds it to the head's layout, which adopts it.
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("billTitleLine"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    row->addWidget(new BillTypeIcon({.typeId = type, .iconWidth = 30}, line));

    auto *titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(2);
    auto *firstRow = new QHBoxLayout;
    firstRow->setSpacing(4);
    QLabel *name = plainLabel(typeName, 17, titleColor, QFont::Bold);
    name->setObjectName(QStringLiteral("billTypeName"));
    firstRow->addWidget(name);
    {
        ExIconButton::Params p;
        // Bill number "A12" shows as "(A12)". The brackets stay when the number is still empty, so
        // there is always something to click.
        p.text = buttonLabel(QStringLiteral("(%1)").arg(bm.code), TextStyle{17, QFont::Bold, titleColor});
        p.tooltip = tt(QStringLiteral("保存单据后，单据编号会按照单据配置自动生成，也可以点击修改"));
        p.onPressed = [this] { editBillCode(); };
        auto *code = new ExIconButton(std::move(p), line);
        code->setObjectName(QStringLiteral("billCodeButton"));
        firstRow->addWidget(code);
    }
    if (type != 0 && config.modId)
        firstRow->addWidget(new ModuleVideoIcon({.id = *config.modId}, line));
    firstRow->addStretch(1);
    titleColumn->addLayout(firstRow);
    // The configured tips text only decides whether a hint is shown. The words come from the
    // translation key made of "billTips" and the type, so type 4 shows the text of "billTips4".
    if (!config.tips.value_or(QString()).isEmpty()) {
        QLabel *tips = plainLabel(tt(QStringLiteral("billTips%1").arg(type)), 10, theme.page.secondaryText);
        tips->setObjectName(QStringLiteral("billTips"));
        titleColumn->addWidget(tips);
    }
    row->addLayout(titleColumn);

    // An id above 0 marks a bill the server knows; a new bill has no state to show yet.
    if (bm.id > 0) {
        auto *state = new BillStateWidget({.status = bm.status, .source = bm.source, .billType = type}, line);
        state->setObjectName(QStringLiteral("billStateTag"));
        row->addWidget(state);
    }
    row->addStretch(1);

    // Types 3 and 6 call the date a delivery date, the others a business date. The label alone
    // differs: both edit the same billDate.
    const bool order = type == 3 || type == 6;
    row->addWidget(
        plainLabel(tt(order ? QStringLiteral("交货日期") : QStringLiteral("业务日期")), 14.2, theme.page.text));
    {
        DateSelector::Params p;
        p.value = bm.billDate;
        // Writes into the bill only: nothing else on the form depends on the date.
        p.onChange = [this](const QDateTime &date) { m_bm->billDate = date; };
        auto *date = new DateSelector(std::move(p), line);
        date->setObjectName(QStringLiteral("billDate"));
        row->addWidget(date);
    }

    // Tested again on each drawing of the head. That is how the button goes away once
    // offerLostBill has emptied the cache and notified the head provider.
    if (BT::isGoodsBill(type) && !bm.lostCache.empty() && bm.lostCacheOffered()) {
        ExIconButton::Params p;
        p.icon = kLostBillGlyph;
        p.color = QColor::fromRgba(kLostBillColor);
        p.iconSize = 22;
        p.tooltip = tt(QStringLiteral("加载此前丢失未保存的临时单据"));
        p.onPressed = [this] { offerLostBill(); };
        auto *lost = new ExIconButton(std::move(p), line);
        lost->setObjectName(QStringLiteral("billLostButton"));
        row->addWidget(lost);
    }

    // Exports the first grid only. The title is put together when the line is drawn, so a changed
    // bill number reaches it through the redraw in editBillCode.
    row->addWidget(new ExportExcelButton({.controller = m_gridCtrl.get(), .title = typeName + bm.code}, line));

    const bool saved = bm.id > 0;
    // One entry for each button at the end of the line, in the order of display. An entry without
    // a glyph shows its text instead, and tooltips are kept untranslated here because the loop
    // below passes them through tt.
    struct Action
    {
        const char *name;
        std::optional<int> glyph;
        const char *text;
        const char *tooltip;
        bool enabled;
        std::function<void()> onPressed;
    };
    const Action actions[] = {
        {"billConfigButton", kConfigGlyph, "", "单据配置", true, [this] { openBillConfig(); }},
        {"billPrevButton", std::nullopt, "〈", "上一张单据", saved, [this] { stepBill(-1); }},
        {"billNextButton", std::nullopt, "〉", "下一张单据", saved, [this] { stepBill(1); }},
        {"billHistoryButton", kHistoryGlyph, "", "历史单据", true, [this] { openBillHistory(); }},
    };
    for (const Action &a : actions) {
        ExIconButton *button = titleButton(a.glyph, QString::fromUtf8(a.text), tt(QString::fromUtf8(a.tooltip)),
                                           a.enabled, a.onPressed, line);
        button->setObjectName(QString::fromLatin1(a.name));
        row->addWidget(button);
    }
    return line;
}

QCoro::Task<void> BillFormState::editBillCode()
{
    const Alive alive = this->alive();
    InputDialogArgs args;
    args.iniValue = m_bm->code;
    args.maxLength = 50;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入单据编号")), std::move(args));
    // A cancelled dialog gives no text. An unchanged number ends here as well, so nothing is sent
    // for it.
    if (!alive || !text || *text == m_bm->code)
        co_return;
    // The typed number shows at once; a saved bill shows its old number again when the server
    // refuses the new one.
    QCoro::Task<bool> change = m_bm->changeCode(*text);
    // The change is already running at this point, because QCoro starts a task when it is called;
    // the co_await below only waits for the server's answer.
    redraw();
    const bool accepted = co_await std::move(change);
    if (alive && !accepted)
        redraw();
}

QCoro::Task<void> BillFormState::openBillConfig()
{
    const Alive alive = this->alive();
    const ModuleData *module = Firm::moduleList.find(603);
    // A right that has not been set counts as refused.
    if (module && !module->power.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限进入此模块！")));
        co_return;
    }
    const qint64 type = m_bm->typeId;
    co_await FormRoutes::inst().to(new BillConfigInfoPage(BillConfigInfoPage::Args::forType(type)));
    if (!alive)
        co_return;
    // The type's name and hint may have changed.
    redraw();
}

void BillFormState::openBillHistory()
{
    BillListForm::Args args;
    args.typeIdList = QList<qint64>{m_bm->typeId};
    // The lambda holds its own copy of the arguments, as the form is made by the callback and not
    // here. With exactly one type in the list, BillListForm shows that type's name in its title.
    FormRoutes::inst().newTab([args] { return new BillListForm(args); }, kBillListRoute);
}

int BillFormState::positionInList() const
{
    for (int i = 0; i < m_billList.size(); ++i)
        if (m_billList[i].id == m_bm->id)
            return i;
    return -1;
}

// Moves one place in the bill list and ends in a toast at either end. With three bills, position 0
// has no previous and position 2 no next one. A bill not in the list has position -1: going back
// gives the toast, going on opens index 0. An empty list gives the toast both ways.
void BillFormState::stepBill(int direction)
{
    const int position = positionInList();
    if (direction < 0) {
        if (position < 1) {
            uiToast(tt(QStringLiteral("已经是列表第一张单据了")));
            return;
        }
        const BillListItem &item = m_billList[position - 1];
        openNextBill(item.id, item.typeId);
        return;
    }
    // A bill that is not in its list goes on with the list's first one.
    if (position < int(m_billList.size()) - 1) {
        const BillListItem &item = m_billList[position + 1];
        openNextBill(item.id, item.typeId);
        return;
    }
    uiToast(tt(QStringLiteral("已经是列表最后一张单据了")));
}

// Takes id and type by value because stepBill passes them out of m_billList, which may go with
// this form once its tab closes.
void BillFormState::openNextBill(std::optional<qint64> billId, qint64 typeId)
{
    if (!billId)
        return;
    // Copied before the tab closes, for the same reason; after closeOwnTab nothing of this object
    // is used any more.
    const BillList list = m_billList;
    closeOwnTab();
    FormRoutes::inst().goBillForm(typeId, GoBillFormArgs{.billId = billId, .nextBillList = list});
}

QCoro::Task<void> BillFormState::offerLostBill()
{
    const Alive alive = this->alive();
    if (m_bm->lostCache.empty())
        m_headProvider->notifyListeners();
    ConfirmDialogArgs args;
    args.confirmTitle = tt(QStringLiteral("加载"));
    args.cancelTitle = tt(QStringLiteral("放弃"));
    const bool load =
        co_await showConfirmDialog(tt(QStringLiteral("确认放弃当前单据已经录入的数据，加载此前未保存单据数据?")), args);
    if (!alive)
        co_return;
    if (!load) {
        // Emptied in the store as well, so that no later form offers it again.
        m_bm->discardLostCache();
        m_headProvider->notifyListeners();
        co_return;
    }
    // Follows the order of a saved bill's load: first the data, then the extra info, then the
    // grids, and last head and footer, which show what the steps before have filled in.
    m_bm->restoreBillLostCache();
    co_await m_bm->loadBillExtraInfo();
    if (!alive)
        co_return;
    startGridBuilds();
    m_headProvider->notifyListeners();
    m_footerProvider->refresh();
}

void BillFormState::startGridBuilds()
{
    if (usesSecondGrid(m_bm->typeId))
        m_gridCtrl2->buildGridData(); // not awaited: the grid redraws itself
    m_gridCtrl->buildGridData();
}

// Without a bill id it makes a new bill from the presets, with one it loads the saved bill. The
// answer false means that the load failed or that the form went away during a wait, so an override
// must stop there and not touch its members.
QCoro::Task<bool> BillFormState::loadBillData(std::optional<qint64> billId, qint64 typeId, LoadBillArgs extra)
{
    const Alive alive = this->alive();
    // Every way out takes the loading notice away, also when the form has gone meanwhile.
    const auto gone = [] {
        // Captures nothing, because on these paths the form no longer exists. For the same reason
        // m_loading is not lowered.
        ToastHost::dismissAll();
        return false;
    };
    // A counter and not a flag, as a second load can start before the first has ended, and
    // tabRemoved must know whether one is still running.
    ++m_loading;
    BM &bm = *m_bm;
    bm.typeId = typeId;
    bool loaded = true;
    if (!billId) {
        NewBillArgs args;
        args.owner = extra.owner;
        args.shopId = extra.shopId;
        args.shopName = extra.shopName;
        args.whse = extra.whse;
        args.tpId = extra.tpId;
        args.tpAddrId = extra.tpAddrId;
        args.newComment = extra.comment;
        co_await bm.newBillData(typeId, args);
        if (!alive)
            co_return gone();
        if (extra.importGoods) {
            // The goods come in after the presets, and the totals are worked out again afterwards
            // to include them. The callback lives in extra, a by-value parameter kept in the
            // coroutine's frame, so it outlasts the caller's own copy.
            co_await extra.importGoods(bm);
            if (!alive)
                co_return gone();
            bm.refreshTotal();
        }
        if (usesSecondGrid(typeId)) {
            m_gridCtrl2->buildGridData(); // not awaited
            fillCalcPrintData(*m_gridCtrl2);
        }
        m_gridCtrl->buildGridData(); // not awaited
        fillCalcPrintData(*m_gridCtrl);
        m_footerProvider->refresh();
    } else {
        if (BT::allowPay(typeId)) {
            co_await bm.cash().loadSubjectList(QStringLiteral("10"));
            if (!alive)
                co_return gone();
            if (BT::isSaleBill(typeId) || BT::isPurchaseBill(typeId))
                bm.rebuildExpCash();
        }
        // Type 16 loads the subjects under "6003" and type 15 those under "6403"; other types load
        // no expense subjects here.
        if (typeId == 16 || typeId == 15) {
            co_await bm.expenses().loadSubjectList(typeId == 16 ? QStringLiteral("6003") : QStringLiteral("6403"));
            if (!alive)
                co_return gone();
        }
        loaded = co_await bm.loadBillInfo(*billId, typeId);
        if (!alive)
            co_return gone();
        if (loaded) {
            co_await bm.loadBillExtraInfo();
            if (!alive)
                co_return gone();
            // The builds of a saved bill are awaited one after the other, so that
            // fillCalcPrintData finds the loaded rows. The first grid comes last because
            // PrintModel keeps the calculated columns of the grid handed over most recently.
            if (usesSecondGrid(typeId)) {
                (void)co_await m_gridCtrl2->buildGridData();
                if (!alive)
                    co_return gone();
                fillCalcPrintData(*m_gridCtrl2);
            }
            (void)co_await m_gridCtrl->buildGridData();
            if (!alive)
                co_return gone();
            fillCalcPrintData(*m_gridCtrl);
            m_headProvider->notifyListeners();
            m_footerProvider->refresh();
        }
    }
    // Lowered, with the loading notice dismissed, before the failure toast is shown. When
    // closeOwnTab leads to tabRemoved, a count still above 0 would make that dismiss all toasts,
    // the failure message among them.
    --m_loading;
    ToastHost::dismissAll();
    if (!loaded) {
        uiToast(tt(QStringLiteral("单据加载失败")));
        closeOwnTab();
    }
    if (!m_disposed)
        redraw();
    co_return loaded;
}

// Collects field and title of each calculated column for printing and writes the column's value
// for each row into the matching goods line, under the column's field.
void BillFormState::fillCalcPrintData(FormGridController &controller)
{
    QList<Json> calcColumns;
    const std::vector<DataRowPtr> rows = controller.rows();
    for (const DataColumnPtr &column : *controller.columns) {
        if (!column || !column->type || column->type->kind() != DataColumnKind::Calc)
            continue;
        calcColumns.append(Json{{"field", jsonOf(column->field)}, {"title", jsonOf(column->title)}});
        for (const DataRowPtr &row : rows) {
            const DataCell *autoId = row->cell(QStringLiteral("auto_id"));
            const DataCell *skuAutoId = row->cell(QStringLiteral("sku_auto_id"));
            if (!autoId || !skuAutoId)
                continue;
            // An empty cell converts to 0, so the flags are needed to tell it from a real id; such
            // a row is skipped. A row with auto_id 3 and sku_auto_id 1 writes to the line that
            // findSkuFromId(3, 1) returns, and to none when that is null.
            bool goodsOk = false;
            bool skuOk = false;
            const qint64 goods = autoId->value().toLongLong(&goodsOk);
            const qint64 sku = skuAutoId->value().toLongLong(&skuOk);
            if (!goodsOk || !skuOk)
                continue;
            if (GoodsSku *line = m_bm->findSkuFromId(goods, sku))
                line->calcValues[column->field.toStdString()] = jsonOf(controller.getCalcColumnValue(*column, *row));
        }
    }
    // Replaces the whole list, so the columns of an earlier grid do not stay beside those of this
    // one.
    PrintModel::instance().calcColumns = calcColumns;
}

QString BillFormState::rollbackQuestion()
{
    return tt(QStringLiteral("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？"));
}

QCoro::Task<void> BillFormState::rollbackAfter(QCoro::Task<bool> question)
{
    const Alive alive = this->alive();
    const bool confirmed = co_await std::move(question);
    if (!alive || !confirmed)
        co_return;
    const bool done = co_await bm().rollbackBill(bm().id);
    if (!alive || !done)
        co_return;
    // saveBillOkProcess acts on this flag, so it must be set first. A form opened for an existing
    // bill then closes and reports 1; one opened for a new bill shows the after-save dialog.
    bm().isSaved = true;
    co_await saveBillOkProcess(args().billId, args().onSavedBill);
}

// Reports through onSavedBill how the form ended: 1 for a saved existing bill, 2 for a deleted
// one, 0 for leaving the dialog of a new bill. With neither flag set it does nothing, and isSaved
// is tested before isDeleted. A bill id of 0 counts as new, like a missing one.
QCoro::Task<void> BillFormState::saveBillOkProcess(std::optional<qint64> billId, OnSavedBill onSavedBill)
{
    const Alive alive = this->alive();
    BM &bm = *m_bm;
    if (bm.isSaved) {
        if (billId && *billId != 0) {
            closeOwnTab();
            // Called after the tab has closed, which works because onSavedBill is a by-value
            // parameter in the coroutine's frame and not a member of the form.
            onSavedBill(1);
            co_return;
        }
        TipsDialogArgs args;
        args.textWidget = new BillSaveOkWidget(bm);
        args.maxWidth = 400;
        args.barrierDismissible = false;
        const QVariant answer = co_await showTipsDialog(std::move(args));
        if (!alive)
            co_return;
        bool isChoice = false;
        // An answer that is no number would convert to 0, which could pass for one of the choices,
        // so the flag decides and not the value.
        const int choice = answer.toInt(&isChoice);
        if (!isChoice)
            co_return;
        // Taken out now, as the reloads below refill the bill. A type of 0 in the saved result
        // falls back to the form's own type.
        const std::optional<qint64> savedId = bm.effectBill.id;
        const qint64 savedType = bm.effectBill.typeId ? bm.effectBill.typeId : bm.typeId;
        switch (choice) {
        case BillSaveOkWidget::View:
            if (!savedId)
                break;
            // Left set, the flag would send a later call of this method into the saved branch
            // without a new save.
            bm.isSaved = false;
            showLoadingBill();
            loadBillData(savedId, savedType); // not awaited
            redraw();
            break;
        case BillSaveOkWidget::Print:
            co_await FormRoutes::inst().to(new PrintBillForm(bm), ToOptions{.maxWindow = true});
            if (!alive || !savedId)
                co_return;
            // Started only after the print page has returned, so the bill handed to that page is
            // not refilled while it is open.
            loadBillData(savedId, savedType); // not awaited
            break;
        case BillSaveOkWidget::Continue:
            co_await continueBill();
            break;
        case BillSaveOkWidget::BillCentre:
            closeOwnTab();
            FormRoutes::inst().newTab([] { return new BillListForm(BillListForm::Args{}); }, kBillListRoute);
            break;
        case BillSaveOkWidget::Exit:
            closeOwnTab();
            onSavedBill(0);
            break;
        default:
            break;
        }
        co_return;
    }
    if (bm.isDeleted) {
        closeOwnTab();
        onSavedBill(2);
    }
}

QCoro::Task<void> BillFormState::continueBill()
{
    const Alive alive = this->alive();
    BM &bm = *m_bm;
    // The presets are read from the finished bill while the arguments are evaluated, before
    // newBillData starts to overwrite it.
    co_await bm.newBillData(bm.typeId, bm.nextBillArgs());
    if (!alive)
        co_return;
    // Emptied before the grids are built, so that the next bill starts without goods lines from
    // the list.
    bm.goodsDataList.clear();
    startGridBuilds();
    redraw();
}
