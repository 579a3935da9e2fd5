/*
 * Lets the user choose a bill's delivery address and looks up its parcel. chooseAddress works on
 * the bill's own address list: it offers to add a first address when the list is empty, and
 * otherwise opens a sheet to pick, add or edit one, reloading the list after each saved edit.
 * trackCourier fetches the tracking record and writes the courier's name into the bill;
 * openCourierPage shows such a record. The bill and the calling widget can disappear during any
 * wait, so the Alive guards are checked before either is used again.
 */
#include "pages/bill/delivery_actions.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/common_model.h"
#include "pages/base/customer/info_address_page.h"
#include "pages/bill/courier_info_page.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Finds an address by its id alone, so an edited address still matches its older copy. An address
// without an id matches nothing; otherwise two addresses that both lack one would compare as
// equal.
int indexOfAddress(const QList<CustomerAddressData> &list, const CustomerAddressData &a)
{
    if (!a.id)
        return -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id == a.id)
            return int(i);
    return -1;
}

// Opens the address editor; the saved address's id, none when left unsaved.
QCoro::Task<std::optional<qint64>> editAddress(CustomerAddressData address, std::optional<qint64> tpId,
                                               std::optional<qreal> height)
{
    InfoAddressPage::Args args;
    args.address = std::move(address);
    args.tpId = tpId;
    ToOptions options;
    options.height = height;
    const QVariant result = co_await Routes::inst().to<InfoAddressPage>(std::move(args), std::move(options));
    bool ok = false;
    const qint64 id = result.toLongLong(&ok);
    // Leaving the editor unsaved gives no usable number; both that and a result that does not
    // convert to an id count as not saved.
    if (!result.isValid() || !ok)
        co_return std::nullopt;
    co_return id;
}

} // namespace

namespace delivery {

QWidget *addressTile(const CustomerAddressData &a)
{
    auto *tile = new QWidget;
    // The tile takes no mouse events itself, so a tap goes to the row of the sheet beneath it.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 4, 10, 4);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    // The texts take the tile's ink (white on the chosen tile).
    auto *first = plainLabel(a.linkman.value_or(QString()) + QStringLiteral("　") + a.tel.value_or(QString()), 13.6,
                             QColor(), QFont::Bold);
    first->setObjectName(QStringLiteral("addressTileName"));
    auto *second = new ElidedLabel(a.address.value_or(QString()));
    second->setObjectName(QStringLiteral("addressTileAddress"));
    second->setFont(sysFont(12));
    column->addWidget(first);
    column->addWidget(second);
    row->addLayout(column, 1);
    if (a.defAddress.value_or(false)) {
        auto *def = plainLabel(tt(QStringLiteral("缺省")), 12);
        def->setObjectName(QStringLiteral("addressTileDefault"));
        row->addWidget(def);
    }
    return tile;
}

// True means that an address was picked, or that the first one was added and the list reloaded.
// False does not mean an unchanged bill: addresses added or edited in the sheet stay saved and
// reloaded even when the sheet is then closed without a choice. redraw reports changes made on the
// way; before returning true it is not called for the final choice, which is left to the caller.
QCoro::Task<bool> chooseAddress(BM &bill, Alive owner, AddressChoice choice, std::function<void()> redraw)
{
    if (!bill.customer.id) {
        uiToast(tt(QStringLiteral("请先选择客户")));
        co_return false;
    }
    // Taken before the first wait, while the bill surely exists; bill is only a reference and does
    // not keep it alive.
    const Alive billAlive = bill.alive();
    const auto gone = [&owner, &billAlive] { return !owner || !billAlive; };
    if (choice.reloadFirst) {
        co_await bill.refreshCustAddress();
        if (gone())
            co_return false;
        // The reload may have changed the bill's address already.
        redraw();
    }

    // The starting point for a new address: it belongs to the bill's customer and is marked as the
    // default.
    const CustomerAddressData blank = [&bill] {
        CustomerAddressData a;
        a.tpId = bill.customer.id;
        a.defAddress = true;
        return a;
    }();
    // A copy, so the editors opened from the sheet keep this customer even if the bill's customer
    // changes meanwhile.
    const std::optional<qint64> tpId = bill.customer.id;
    const std::optional<qreal> height = choice.editorHeight;

    if (bill.addressList.isEmpty()) {
        const bool add = co_await showConfirmDialog(choice.noAddressQuestion);
        if (gone() || !add)
            co_return false;
        const std::optional<qint64> id = co_await editAddress(blank, tpId, height);
        if (gone() || !id)
            co_return false;
        co_await bill.refreshCustAddress();
        // No address is assigned here; after the first one is added, the bill's choice is whatever
        // refreshCustAddress left. The guards are read once more because the reload was another
        // wait.
        co_return !gone();
    }

    SheetStyle style;
    style.title = tt(QStringLiteral("客户地址选择"));
    style.isAdd = true;
    style.isEdit = true;
    style.itemHeight = 60;
    DataListSheetArgs<CustomerAddressData> args;
    args.dataList = bill.addressList;
    args.width = choice.sheetWidth;
    // The sheet may outlive the caller's widget (a block rebuilt meanwhile): each action checks
    // first.
    BM *b = &bill;
    // b is a plain pointer and may be followed only while billAlive holds, hence the check on
    // entry and after each wait. An empty list is the answer when nothing was saved or one of the
    // two is gone.
    args.onAddPressed = [b, owner, billAlive, blank, tpId, height,
                         redraw]() -> QCoro::Task<QList<CustomerAddressData>> {
        if (!owner || !billAlive)
            co_return QList<CustomerAddressData>{};
        const std::optional<qint64> id = co_await editAddress(blank, tpId, height);
        if (!owner || !billAlive || !id)
            co_return QList<CustomerAddressData>{};
        co_await b->refreshCustAddress();
        if (!owner || !billAlive)
            co_return QList<CustomerAddressData>{};
        redraw();
        // The single-choice sheet closes with the new default address.
        co_return QList<CustomerAddressData>{b->selectAddr};
    };
    // Hands back the row unchanged when the editor was left unsaved or the bill or owner is gone.
    args.onEditPressed = [b, owner, billAlive, tpId, height,
                          redraw](CustomerAddressData row) -> QCoro::Task<std::optional<CustomerAddressData>> {
        if (!owner || !billAlive)
            co_return row;
        const std::optional<qint64> id = co_await editAddress(row, tpId, height);
        if (!owner || !billAlive || !id)
            co_return row;
        // Editing an address keeps the bill's address the one it was; the sheet's row shows the
        // edited address as reloaded.
        co_await b->refreshCustAddress(b->selectAddr.id);
        if (!owner || !billAlive)
            co_return row;
        redraw();
        // The reload replaces the list's entries, so the edited one is looked up again by id; if
        // it is no longer there, the row as it was before editing is returned.
        const int at = indexOfAddress(b->addressList, row);
        co_return at >= 0 ? b->addressList.at(at) : row;
    };
    QList<CustomerAddressData> selected;
    // The bill's address is marked in the sheet only if the list still contains it; otherwise the
    // sheet opens with nothing chosen.
    if (indexOfAddress(bill.addressList, bill.selectAddr) >= 0)
        selected.append(bill.selectAddr);
    const std::optional<QList<CustomerAddressData>> chosen = co_await showDataListSheet<CustomerAddressData>(
        [](const QList<CustomerAddressData> &list, const CustomerAddressData &a) { return indexOfAddress(list, a); },
        selected, [](const CustomerAddressData &a, int, bool, std::function<void()>) { return addressTile(a); }, style,
        std::move(args));
    if (gone() || !chosen)
        co_return false;
    {
        // The block ends the edit before the result goes back to the caller. A confirmed but empty
        // choice clears the bill's address, unlike a cancelled sheet, which has returned above.
        const BillEdit edit(&bill);
        bill.selectAddr = chosen->isEmpty() ? CustomerAddressData{} : chosen->first();
    }
    co_return true;
}

// Gives no record when the bill has no courier number, the query finds nothing or the bill is gone
// after the wait; the bill is left untouched in these cases.
QCoro::Task<std::optional<LogisticsData>> trackCourier(BM &bill)
{
    if (bill.courierNo.isEmpty())
        co_return std::nullopt;
    const Alive billAlive = bill.alive();
    std::optional<LogisticsData> record = co_await CommonModel::loadLogistics(bill.courierNo);
    if (!billAlive || !record)
        co_return std::nullopt;
    {
        const BillEdit edit(&bill);
        // Replaces any earlier name, with an empty one if the record names no company. value_or
        // copies here, so the record returned below is still complete.
        bill.deliveryName = record->expName.value_or(QString());
    }
    co_return record;
}

// Since the page gets the record itself, its loadData returns at once and no second query is made.
void openCourierPage(LogisticsData record)
{
    CourierInfoPage::Args args;
    args.logistics = std::move(record);
    Routes::inst().to<CourierInfoPage>(std::move(args)); // not awaited
}

} // namespace delivery
