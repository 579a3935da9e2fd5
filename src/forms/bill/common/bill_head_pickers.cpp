/*
 * Fills the head of a bill form with combos for partner, warehouse, owner and shop, and with a
 * comment field. A picker's refresh() passes the bill's current value to placeCombo(), which
 * updates the combo or builds a new one from comboParams(). All of them listen to the shared
 * BillHeadProvider, so a notification after a change to the bill brings the whole head up to date.
 * Choices go into the bill directly or through the host's callback, depending on the picker.
 * Coroutines that open a page or dialog may outlast their picker, so they hold life tokens and use
 * local copies for what they need afterwards.
 */
#include "forms/bill/common/bill_head_pickers.h"

#include "entity/base/customer_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/shop_list_entity.h"
#include "entity/base/supplier_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "entity/report/statement_list_entity.h"
#include "forms/report/statement/statement_detail_form.h"
#include "model/bill/bm.h"
#include "model/cust_list_model.h"
#include "model/owner_model.h"
#include "model/shop_model.h"
#include "model/supplier_list_model.h"
#include "model/tp_model.h"
#include "model/warehouse_model.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/owner/owner_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "pages/bill/import_bill_page.h"
#include "util/translate.h"
#include "widgets/bill/bill_head_style.h"
#include "widgets/bill/partner_summary_line.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"

#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace {
// The colon as the current language writes it.
QString colon()
{
    return tt(QStringLiteral("："));
}

// Turns typed records into the rows a combo takes. Returned from a loader, even an empty list
// counts as a result; std::nullopt is kept for a load whose picker has gone.
template <class Record> QList<Json> jsonRows(const QList<Record> &records)
{
    QList<Json> out;
    out.reserve(records.size());
    for (const Record &r : records)
        out << r.toJson();
    return out;
}

// A record of the list as the bill keeps it; a record the reader refuses gives an empty one.
template <class Record> Record recordOf(const Json &json)
{
    return Record::fromJson(json).valueOr(Record());
}

// The loaders take everything by value: the combo that calls them may go before they end.
QCoro::Task<std::optional<QList<Json>>> tpPins(std::optional<qint64> tpType)
{
    // Without a type the pinned list is not narrowed to customers or suppliers; ComboTp asks for
    // it that way.
    co_return jsonRows(co_await TpModel::loadTopList(tpType));
}

QCoro::Task<std::optional<QList<Json>>> tpPage(int page, int pageSize, QString text)
{
    co_return jsonRows(co_await TpModel::loadPageList(page, pageSize, std::move(text), {0, 1}));
}

QCoro::Task<std::optional<QList<Json>>> warehousePage(int page, int pageSize, QString text)
{
    WarehouseModel::ListArgs args;
    args.page = page;
    args.pageSize = pageSize;
    args.q = std::move(text);
    co_return jsonRows(co_await WarehouseModel::loadList(args));
}

QCoro::Task<std::optional<QList<Json>>> ownerPage(int page, int pageSize, QString text)
{
    OwnerModel::ListArgs args;
    args.page = page;
    args.pageSize = pageSize;
    args.q = std::move(text);
    co_return jsonRows(co_await OwnerModel::loadList(args));
}

QCoro::Task<std::optional<QList<Json>>> shopPage(int page, int pageSize, QString text)
{
    co_return jsonRows(co_await ShopModel::loadList(page, pageSize, std::move(text)));
}
} // namespace

// --- HeadPicker -------------------------------------------------------------------------------

HeadPicker::HeadPicker(BM &bm, BillHeadProvider &head, QWidget *parent) : QWidget(parent), m_bm(bm), m_head(head)
{
    // The row starts empty. Derived constructors append what belongs behind the combo, and
    // placeCombo() later inserts the combo at index 0, in front of it.
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(6);
    // With this as context Qt drops the connection when the picker is destroyed. refresh() is not
    // called here, because the derived part does not exist yet; the derived constructors make the
    // first call themselves.
    connect(&m_head, &ChangeNotifier::changed, this, [this] { refresh(); });
}

HeadPicker::~HeadPicker() = default;

// The combos can be changed on drafts alone. The comment field follows its own rule, see
// BillCommentEditor::editable().
bool HeadPicker::listEditable() const
{
    return m_bm.status == 0;
}

// The label is returned without a parent, so the caller must pass it on to a combo or a layout
// that takes it over.
QWidget *HeadPicker::fieldTitle(const QString &title)
{
    const BillHeadStyle style = BillHeadStyle::current();
    auto *label = new QLabel(title + colon());
    label->setObjectName(QStringLiteral("headFieldTitle"));
    label->setFont(style.title.font());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.title.color);
    label->setPalette(pal);
    return label;
}

// Shows the value in the combo, building one on the first call and again when editability flips.
// If a draft is saved, status leaves 0, editable turns false and the combo is replaced by a locked
// one; a second refresh in the same state just sets the text.
void HeadPicker::placeCombo(const QString &value)
{
    const bool editable = listEditable();
    // Keeping the combo while nothing but the value changes spares its open list and focus from
    // each notification.
    if (m_combo && editable == m_comboEditable) {
        m_combo->setValueText(value);
        return;
    }
    // Asked for anew at every build, as the title widget in the parameters goes to the combo being
    // built.
    ComboSelector::Params p = comboParams();
    p.valueText = value;
    p.editable = editable;
    auto *combo = new ComboSelector(std::move(p), this);
    combo->setObjectName(QStringLiteral("headCombo"));
    // A placed or shipped bill's value cannot be changed here: neither clicks nor keys reach it.
    combo->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    // Mouse transparency does not stop the Tab key. The inner text field takes focus on its own,
    // so both it and the combo need the policy.
    if (!editable) {
        combo->setFocusPolicy(Qt::NoFocus);
        combo->editor()->field()->setFocusPolicy(Qt::NoFocus);
    }
    if (m_combo) {
        // The layout hands back the old combo's item, which is ours to delete.
        delete m_row->replaceWidget(m_combo, combo);
        // Deletion is deferred because this can run from a callback of the old combo itself, for
        // example a selection that notifies the head. Hiding it at once avoids both being seen
        // together.
        m_combo->hide();
        m_combo->deleteLater();
    } else {
        m_row->insertWidget(0, combo);
    }
    // Combo and flag are stored together, since the next call compares the flag to decide between
    // new text and a new combo.
    m_combo = combo;
    m_comboEditable = editable;
}

// --- PartnerPicker ----------------------------------------------------------------------------

PartnerPicker::PartnerPicker(BM &bm, BillHeadProvider &head, bool customer, TpChange onChange,
                             BillImportCallback onImport, QWidget *parent)
    : HeadPicker(bm, head, parent), m_customer(customer), m_onChange(std::move(onChange)),
      m_onImport(std::move(onImport))
{
    // The first refresh() is left to ComboCustomer and ComboSupplier, whose list models are not
    // yet constructed at this point.
    PartnerSummaryLine::Params p;
    p.customer = customer;
    p.onStatement = [this] { openStatement(); };
    p.onRebuy = [this] { return openImport(); };
    m_summary = new PartnerSummaryLine(bm, std::move(p), this);
    // After the combo is inserted at index 0 the row reads combo, summary line, stretch.
    m_row->addWidget(m_summary);
    m_row->addStretch(1);
}

// A bill without a partner name shows an empty combo. The summary line is refreshed along with it,
// as it describes the same partner.
void PartnerPicker::refresh()
{
    placeCombo(m_bm.customer.name.value_or(QString()));
    m_summary->refresh();
}

ComboSelector::Params PartnerPicker::comboParams()
{
    ComboSelector::Params p;
    p.title = fieldTitle(m_customer ? tt(QStringLiteral("客　户")) : tt(QStringLiteral("供应商")));
    p.subKey = QStringLiteral("tel");
    p.loader = [this](int page, int pageSize, QString text) { return loadPage(page, pageSize, std::move(text)); };
    // 1 stands for customers and 0 for suppliers. The pin loader captures this number and not the
    // picker, so it can finish after the picker is gone.
    const qint64 tpType = m_customer ? 1 : 0;
    p.pinLoader = [tpType] { return tpPins(tpType); };
    // A pick is just handed to the host; this picker does not write it into the bill. ComboTp
    // differs and changes the bill itself.
    p.onSelect = [this](const Json &record) {
        if (m_onChange)
            m_onChange(recordOf<TpData>(record));
    };
    p.onNotFound = [this](QString text) { return addPartner(std::move(text)); };
    // The bill is cleared first, so the host receives the customer as it stands after clearing.
    p.onClear = [this] {
        m_bm.clearTp();
        if (m_onChange)
            m_onChange(m_bm.customer);
    };
    return p;
}

void PartnerPicker::openStatement()
{
    StatementDetailForm::Args args;
    args.data.id = m_bm.customer.id;
    args.data.name = m_bm.customer.name;
    args.data.type = m_customer ? 1 : 0;
    // The name is captured by value, as the tab can outlive this bill. The suffix is translated
    // when the title is asked for, not when the tab is opened.
    const auto title = [name = m_bm.customer.name.value_or(QString())] {
        return name + QLatin1Char(' ') + tt(QStringLiteral("对账明细"));
    };
    FormRoutes::inst().newTab([args] { return new StatementDetailForm(args); },
                              QStringView(StatementDetailForm::routeName).toString(), QVariant(), title);
}

QCoro::Task<void> PartnerPicker::openImport()
{
    const Alive alive = m_life.watch();
    ImportBillPage::Args args;
    args.bm = &m_bm;
    ToOptions options;
    options.opaque = false;
    const QVariant result = co_await FormRoutes::inst().to<ImportBillPage>(args, std::move(options));
    // A page closed without a choice returns a value that does not convert, and nothing is
    // imported. The life test comes first because m_onImport is a member.
    if (!alive || !result.canConvert<QList<BillImportData>>())
        co_return;
    if (m_onImport)
        m_onImport(result.value<QList<BillImportData>>());
}

// --- ComboCustomer / ComboSupplier --------------------------------------------------------------

ComboCustomer::ComboCustomer(BM &bm, BillHeadProvider &head, TpChange onChange, BillImportCallback onImport,
                             QWidget *parent)
    : PartnerPicker(bm, head, true, std::move(onChange), std::move(onImport), parent),
      m_list(std::make_unique<CustListModel>())
{
    setObjectName(QStringLiteral("ComboCustomer"));
    refresh();
}

// Defaulted here, where the list model's full type is included, since deleting through the
// unique_ptr needs it.
ComboCustomer::~ComboCustomer() = default;

QCoro::Task<std::optional<QList<Json>>> ComboCustomer::loadPage(int page, int pageSize, QString searchText)
{
    const Alive alive = m_life.watch();
    CustListArgs args;
    args.status = 1;
    // The list model goes with the picker; the request keeps running without it.
    CustListModel *list = m_list.get();
    // A failed load becomes an empty page.
    const QList<CustomerData> rows =
        (co_await list->loadCustomerList(page, pageSize, std::move(searchText), args)).value_or(QList<CustomerData>{});
    // The picker went away during the request, so there is nobody left to show the rows to.
    if (!alive)
        co_return std::nullopt;
    co_return jsonRows(rows);
}

// Opens the customer page with the typed name filled in and hands the new customer to the host.
// The bill is not written here, and the result is dropped if the picker has gone meanwhile.
QCoro::Task<void> ComboCustomer::addPartner(QString name)
{
    const Alive alive = m_life.watch();
    const TpChange onChange = m_onChange;
    CustomerInfoPage::Args args;
    args.initialName = std::move(name);
    const QVariant result = co_await FormRoutes::inst().to<CustomerInfoPage>(args);
    if (!alive || !result.canConvert<CustomerData>())
        co_return;
    if (onChange)
        onChange(result.value<CustomerData>().toTp());
}

ComboSupplier::ComboSupplier(BM &bm, BillHeadProvider &head, TpChange onChange, BillImportCallback onImport,
                             QWidget *parent)
    : PartnerPicker(bm, head, false, std::move(onChange), std::move(onImport), parent),
      m_list(std::make_unique<SupplierListModel>())
{
    setObjectName(QStringLiteral("ComboSupplier"));
    refresh();
}

ComboSupplier::~ComboSupplier() = default;

// Works like the customer version, except that the page size and the search text travel in the
// arguments and the page number on its own.
QCoro::Task<std::optional<QList<Json>>> ComboSupplier::loadPage(int page, int pageSize, QString searchText)
{
    const Alive alive = m_life.watch();
    SupplierListArgs args;
    args.pageSize = pageSize;
    args.searchStr = std::move(searchText);
    SupplierListModel *list = m_list.get();
    const QList<SupplierData> rows = (co_await list->loadList(page, args)).value_or(QList<SupplierData>{});
    if (!alive)
        co_return std::nullopt;
    co_return jsonRows(rows);
}

// Unlike the customer version this one changes the bill itself and goes on after the picker is
// destroyed, as long as the bill lives. Hence the bill pointer and the copied callback, used in
// place of members.
QCoro::Task<void> ComboSupplier::addPartner(QString name)
{
    const Alive alive = m_life.watch();
    const TpChange onChange = m_onChange;
    BM *bm = &m_bm;
    const Alive bmAlive = m_bm.alive();
    SupplierInfoPage::Args args;
    args.initialName = std::move(name);
    const QVariant result = co_await FormRoutes::inst().to<SupplierInfoPage>(args);
    if (!bmAlive || !result.canConvert<SupplierData>())
        co_return;
    const TpData tp = result.value<SupplierData>().toTp();
    co_await bm->changeTp(tp);
    // changeTp() is a second wait, so the tokens are tested again: the picker's for redrawing, the
    // bill's for telling the host.
    if (alive)
        refresh();
    if (bmAlive && onChange)
        onChange(tp);
}

// --- ComboTp ----------------------------------------------------------------------------------

ComboTp::ComboTp(BM &bm, BillHeadProvider &head, TpChange onChange, QWidget *parent)
    : HeadPicker(bm, head, parent), m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("ComboTp"));
    m_row->addStretch(1);
    refresh();
}

void ComboTp::refresh()
{
    placeCombo(m_bm.customer.name.value_or(QString()));
}

ComboSelector::Params ComboTp::comboParams()
{
    // Serves customers and suppliers in one list. No onNotFound is set, so a new partner cannot be
    // added from here.
    ComboSelector::Params p;
    p.title = fieldTitle(tt(QStringLiteral("往来单位")));
    p.subKey = QStringLiteral("tel");
    p.loader = tpPage;
    p.pinLoader = [] { return tpPins(std::nullopt); };
    // The returned task is dropped on purpose of the callback's void type; a QCoro task starts at
    // once and runs on without its handle.
    p.onSelect = [this](const Json &record) { choose(recordOf<TpData>(record)); };
    p.onClear = [this] {
        m_bm.clearTp();
        if (m_onChange)
            m_onChange(m_bm.customer);
    };
    return p;
}

// Takes the partner by value, because the caller's record is gone once the coroutine first waits.
// The host hears of the change after the bill has finished taking it over.
QCoro::Task<void> ComboTp::choose(TpData tp)
{
    const Alive alive = m_life.watch();
    const TpChange onChange = m_onChange;
    co_await m_bm.changeTp(tp);
    if (!alive)
        co_return;
    refresh();
    if (onChange)
        onChange(tp);
}

// --- ComboWarehouse / ComboWarehouseEx ------------------------------------------------------------

ComboWarehouse::ComboWarehouse(BM &bm, BillHeadProvider &head, WhseChange onChange, QWidget *parent)
    : ComboWarehouse(bm, head, std::move(onChange), false, parent)
{
}

// Does the work for both warehouse combos. The flag settles the object name, the title, and
// whether warehouse() or warehouseEx() of the bill is shown and set.
ComboWarehouse::ComboWarehouse(BM &bm, BillHeadProvider &head, WhseChange onChange, bool second, QWidget *parent)
    : HeadPicker(bm, head, parent), m_second(second), m_onChange(std::move(onChange))
{
    setObjectName(second ? QStringLiteral("ComboWarehouseEx") : QStringLiteral("ComboWarehouse"));
    m_row->addStretch(1);
    refresh();
}

void ComboWarehouse::refresh()
{
    placeCombo(m_second ? m_bm.warehouseEx().name : m_bm.warehouse().name);
}

ComboSelector::Params ComboWarehouse::comboParams()
{
    ComboSelector::Params p;
    p.title = fieldTitle(BT::stockTypeName(m_bm.typeId, m_second));
    p.subKey = QStringLiteral("code");
    p.loader = warehousePage;
    p.onSelect = [this](const Json &record) {
        // The host is told before the head is notified, so fields that refresh on the notification
        // see what the host has done. A pick in the second combo sends no notification from here.
        if (m_onChange)
            m_onChange(recordOf<WhseData>(record));
        if (!m_second)
            m_head.notifyListeners();
    };
    p.onNotFound = [this](QString) { return addWarehouse(); };
    return p;
}

// Writes the new warehouse into the bill itself, not through m_onChange. All it needs is copied to
// locals first, as the picker may be destroyed while the page is open.
QCoro::Task<void> ComboWarehouse::addWarehouse()
{
    BM *bm = &m_bm;
    const Alive bmAlive = m_bm.alive();
    const QPointer<BillHeadProvider> head(&m_head);
    const bool second = m_second;
    const QVariant result = co_await FormRoutes::inst().to<WarehouseInfoPage>({});
    if (!bmAlive || !result.canConvert<WhseData>())
        co_return;
    const WhseData whse = result.value<WhseData>();
    const WhseData &current = second ? bm->warehouseEx() : bm->warehouse();
    // Getting back the warehouse already set changes nothing and saves the stock refresh.
    if (whse.id == current.id)
        co_return;
    if (second) {
        bm->setWarehouseEx(whse);
    } else {
        // The warehouse must be set before the stock is refreshed, so that the goods are looked up
        // against the new one. The refresh waits, so the bill is tested again.
        bm->setWarehouse(whse);
        co_await bm->refreshBillGoodsStock(false);
        if (!bmAlive)
            co_return;
    }
    if (head)
        head->notifyListeners();
}

// Passes true for the second warehouse; everything else is inherited.
ComboWarehouseEx::ComboWarehouseEx(BM &bm, BillHeadProvider &head, WhseChange onChange, QWidget *parent)
    : ComboWarehouse(bm, head, std::move(onChange), true, parent)
{
}

// --- ComboOwner -------------------------------------------------------------------------------

ComboOwner::ComboOwner(BM &bm, BillHeadProvider &head, QWidget *parent) : HeadPicker(bm, head, parent)
{
    setObjectName(QStringLiteral("ComboOwner"));
    m_row->addStretch(1);
    refresh();
}

void ComboOwner::refresh()
{
    placeCombo(m_bm.owner.name.value_or(QString()));
}

ComboSelector::Params ComboOwner::comboParams()
{
    ComboSelector::Params p;
    p.title = fieldTitle(tt(QStringLiteral("业务员")));
    p.subKey = QStringLiteral("code");
    p.loader = ownerPage;
    // A picked owner goes straight into the bill, with no host callback and no notification.
    p.onSelect = [this](const Json &record) { m_bm.owner = recordOf<OwnerData>(record); };
    p.onNotFound = [this](QString) { return addOwner(); };
    return p;
}

// Adds an owner through its page. Here the head is notified, because the combo gets the new name
// just through refresh().
QCoro::Task<void> ComboOwner::addOwner()
{
    BM *bm = &m_bm;
    const Alive bmAlive = m_bm.alive();
    const QPointer<BillHeadProvider> head(&m_head);
    const QVariant result = co_await FormRoutes::inst().to<OwnerPage>({});
    if (!bmAlive || !result.canConvert<OwnerData>())
        co_return;
    const OwnerData owner = result.value<OwnerData>();
    // The same owner coming back needs neither a write nor a redraw of the head.
    if (owner.id == bm->owner.id)
        co_return;
    bm->owner = owner;
    if (head)
        head->notifyListeners();
}

// --- ComboShop --------------------------------------------------------------------------------

ComboShop::ComboShop(BM &bm, BillHeadProvider &head, QWidget *parent) : HeadPicker(bm, head, parent)
{
    setObjectName(QStringLiteral("ComboShop"));
    m_row->addStretch(1);
    refresh();
}

void ComboShop::refresh()
{
    placeCombo(m_bm.shopName);
}

ComboSelector::Params ComboShop::comboParams()
{
    ComboSelector::Params p;
    p.title = fieldTitle(tt(QStringLiteral("机　构")));
    p.subKey = QStringLiteral("code");
    p.loader = shopPage;
    p.onSelect = [this](const Json &record) {
        const ShopListData shop = recordOf<ShopListData>(record);
        // A record without an id is stored as shop 0, and a record that cannot be read gives 0
        // with an empty name.
        m_bm.shopId = shop.id.value_or(0);
        m_bm.shopName = shop.name;
    };
    p.onNotFound = [this](QString) { return addShop(); };
    return p;
}

// Asks for a name, saves the shop, then puts it on the bill. There are two waits, so the bill is
// tested after each; a dismissed dialog or a failed save leaves the bill as it was.
QCoro::Task<void> ComboShop::addShop()
{
    BM *bm = &m_bm;
    const Alive bmAlive = m_bm.alive();
    const QPointer<BillHeadProvider> head(&m_head);
    InputDialogArgs args;
    args.maxLength = 20;
    const std::optional<QString> name = co_await showInputDialog(tt(QStringLiteral("请输入机构名称")), std::move(args));
    if (!bmAlive || !name)
        co_return;
    const std::optional<ShopListData> shop = co_await ShopModel::saveInfo(*name);
    if (!bmAlive || !shop)
        co_return;
    // Name and id are both set before the notification, so no listener sees one shop's name with
    // another's id.
    bm->shopName = shop->name;
    bm->shopId = shop->id.value_or(0);
    if (head)
        head->notifyListeners();
}

// --- BillCommentEditor ------------------------------------------------------------------------

BillCommentEditor::BillCommentEditor(BM &bm, BillHeadProvider &head, QWidget *parent) : QWidget(parent), m_bm(bm)
{
    setObjectName(QStringLiteral("BillCommentEditor"));
    const BillHeadStyle style = BillHeadStyle::current();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(HeadPicker::fieldTitle(tt(QStringLiteral("备　注"))));
    TextEditor::Params p;
    p.initialText = bm.comment;
    p.font = TST::smallPrimary().font();
    p.height = style.fieldHeight;
    p.contentPadding = QMargins(6, 0, 6, 0);
    p.textInputAction = TextInputAction::Next;
    // Typing goes into the bill at each change, so there is no separate step to commit the
    // comment.
    p.onChange = [this](const QString &text) { m_bm.comment = text; };
    m_editor = new TextEditor(std::move(p), this);
    m_editor->setObjectName(QStringLiteral("commentEditor"));
    row->addWidget(m_editor, 1);
    setFixedSize(style.fieldWidth, style.fieldHeight);
    connect(&head, &ChangeNotifier::changed, this, [this] { refresh(); });
    refresh();
}

// The comment follows editBeforeSend() and not the status 0 rule of the combos, so the two can be
// locked at different times.
bool BillCommentEditor::editable() const
{
    return m_bm.editBeforeSend();
}

void BillCommentEditor::refresh()
{
    // Text the user types is already in the bill and compares equal here. Setting it again on a
    // notification would disturb the cursor in the middle of typing.
    if (m_editor->text() != m_bm.comment)
        m_editor->setText(m_bm.comment);
    const bool canEdit = editable();
    // The editor and its inner field are both switched, and switched back, because the same
    // widgets are kept when editability changes.
    m_editor->setAttribute(Qt::WA_TransparentForMouseEvents, !canEdit);
    m_editor->field()->setAttribute(Qt::WA_TransparentForMouseEvents, !canEdit);
    m_editor->field()->setFocusPolicy(canEdit ? Qt::StrongFocus : Qt::NoFocus);
    // Changing the focus policy does not take away focus the field already has; without this, keys
    // would still reach a locked comment.
    if (!canEdit && m_editor->field()->hasFocus())
        m_editor->field()->clearFocus();
}
