/*
 * Checks which head pickers and footer widgets a bill form shows, and that the footer stays right
 * while the bill changes. The parameterised test writes the switches into Firm::billConfigList,
 * opens the form and compares the visible parts, sorted by position, with the lists of its case.
 * The two plain tests act as a user would: one follows a picked customer into the model, the
 * requests and the footer text, the other goes through the cash panel and back. All share a server
 * fallback that answers with an empty list, and settings or replies are in place before the step
 * that needs them.
 */
#include "forms/bill/bill_form_fixture.h"

#include "forms/bill/common/bill_footer_info_widgets.h"
#include "forms/bill/common/bill_footer_money_widgets.h"
#include "forms/bill/info/cash_list_form.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "widgets/list/combo_selector.h"
#include "widgets/list/list_footer.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

#include <algorithm>

namespace {

// The class names of the form's shown parts of the given kinds, in reading order.
QStringList shownParts(const QWidget *form, const QStringList &classes)
{
    // The match is on the exact class name, so a subclass with its own meta-object counts only if
    // it is listed itself. isVisibleTo(form) asks whether a part would show with the form,
    // whatever the state of the form's own window.
    QList<const QWidget *> parts;
    for (const QWidget *w : form->findChildren<QWidget *>())
        if (classes.contains(QString::fromLatin1(w->metaObject()->className())) && w->isVisibleTo(form))
            parts << w;
    // Parts can have different parents, so their corners are mapped to the form before they are
    // compared. The top edge decides first: a part at (300, 40) comes before one at (0, 41), and
    // only equal tops are ordered left to right.
    std::sort(parts.begin(), parts.end(), [form](const QWidget *a, const QWidget *b) {
        const QPoint pa = a->mapTo(form, QPoint()), pb = b->mapTo(form, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    // Duplicates are kept, so a part that is shown twice makes the comparison fail.
    QStringList names;
    for (const QWidget *w : parts)
        names << QString::fromLatin1(w->metaObject()->className());
    return names;
}

// ComboWarehouseEx is expected by no case below; it is listed so that its appearance would fail a
// test instead of passing unseen.
const QStringList headClasses{"ComboCustomer",    "ComboSupplier", "ComboTp",   "ComboWarehouse",
                              "ComboWarehouseEx", "ComboOwner",    "ComboShop", "BillCommentEditor"};
const QStringList footerClasses{"BillAttachWidget",   "CustomerAddressWidget", "BillCourierWidget",
                                "BillDeliveryWidget", "BillInvoiceWidget",     "BillOtherInfoWidget"};

// One row of the table below. The name ends up in both the test name and the screenshot name, so
// it must be unique and use only letters, digits and underscores.
struct PartsCase
{
    const char *name;
    qint64 type;
    // One value for all four switches; they are not varied one by one.
    bool switchesOn;
    QStringList heads;
    QStringList footers;
};

} // namespace

// The plain TEST_F tests use this fixture too. They must not call GetParam(), which has a value
// only inside a TEST_P test.
class BillFormPartsTest : public BillFormFixture, public ::testing::WithParamInterface<PartsCase>
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        server.setFallback(
            [](const StandinServer::Request &) { return StandinServer::Reply::json(ok(Json::array())); });
    }
};

// Each form lists its head pickers and its footer widgets in its own order; a footer widget shows
// only under its switch of the bill type's settings.
TEST_P(BillFormPartsTest, EachFormShowsItsPickersAndTheFooterItsSwitchesAllow)
{
    const PartsCase &c = GetParam();
    // The reference points into the shared settings, so the switches are written before openBill
    // builds the form from them.
    BillConfigData &cfg = Firm::billConfigList[c.type];
    cfg.showAttach = cfg.showSend = cfg.showPay = cfg.showOther = c.switchesOn;
    BillFormState *form = openBill(c.type);
    waitLoaded(form, 0);
    shot(m_window.get(), QStringLiteral("bill_form_parts_%1").arg(QString::fromLatin1(c.name)));
    // Both checks are EXPECT, so a wrong head does not hide a wrong footer.
    EXPECT_EQ(shownParts(form, headClasses), c.heads);
    EXPECT_EQ(shownParts(form, footerClasses), c.footers);
}

// Type 4 appears twice with the same heads, so that pair isolates the switches: on gives six
// footer widgets, off gives none. Types 15 and 17 put ComboShop before ComboOwner, the others the
// reverse, so the order of each list matters.
INSTANTIATE_TEST_SUITE_P(
    Forms, BillFormPartsTest,
    ::testing::Values(PartsCase{"sales",
                                4,
                                true,
                                {"ComboCustomer", "ComboWarehouse", "ComboOwner", "ComboShop", "BillCommentEditor"},
                                {"BillAttachWidget", "CustomerAddressWidget", "BillCourierWidget", "BillDeliveryWidget",
                                 "BillInvoiceWidget", "BillOtherInfoWidget"}},
                      PartsCase{"sales_switches_off",
                                4,
                                false,
                                {"ComboCustomer", "ComboWarehouse", "ComboOwner", "ComboShop", "BillCommentEditor"},
                                {}},
                      // A new bill's courier and delivery rows show while it is a draft; a stock bill has
                      // neither partner nor shipping.
                      PartsCase{"stock",
                                9,
                                true,
                                {"ComboWarehouse", "ComboOwner", "ComboShop", "BillCommentEditor"},
                                {"BillAttachWidget", "BillOtherInfoWidget"}},
                      PartsCase{"payment",
                                13,
                                true,
                                {"ComboSupplier", "ComboOwner", "ComboShop", "BillCommentEditor"},
                                {"BillAttachWidget", "BillInvoiceWidget", "BillOtherInfoWidget"}},
                      PartsCase{"expense",
                                15,
                                true,
                                {"ComboShop", "ComboOwner", "ComboTp", "BillCommentEditor"},
                                {"BillAttachWidget", "BillInvoiceWidget", "BillOtherInfoWidget"}},
                      PartsCase{"account",
                                17,
                                true,
                                {"ComboShop", "ComboOwner", "BillCommentEditor"},
                                {"BillAttachWidget", "BillOtherInfoWidget"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A customer picked in a sales bill's head becomes the bill's partner: the bill asks for the
// customer's addresses and account, and the redrawn footer shows the address it took.
TEST_F(BillFormPartsTest, APickedCustomerBecomesTheBillsPartnerAndItsAddressShows)
{
    // The ids tie the replies together: the address names customer 7 as its tp_id, and 7 and 31
    // are the values looked for in the model below.
    server.onJson("GET", "base/customer/list", ok(Json::array({Json{{"id", 7}, {"name", "王五"}, {"tel", "139"}}})));
    server.onJson("GET", "base/customer/address",
                  ok(Json::array({Json{{"id", 31},
                                       {"tp_id", 7},
                                       {"linkman", "王五"},
                                       {"tel", "139"},
                                       {"address", "北京路1号"},
                                       {"def_address", true}}})));
    auto *form = openBill(4);
    waitLoaded(form, 0);
    auto *picker = form->findChild<ComboCustomer *>();
    ASSERT_TRUE(picker);
    click(picker->combo()->dropButton());
    // An open drop-down may still be loading, so its rows are read only after the paging has
    // finished.
    EXPECT_EVENTUALLY(picker->combo()->isOpen() && !picker->combo()->paging().loading);
    const QList<QWidget *> rows = picker->combo()->dropDownRows();
    ASSERT_FALSE(rows.isEmpty());
    // The drop-down's rows can include a ListFooter. If that came first there would be no customer
    // to click.
    ASSERT_FALSE(qobject_cast<ListFooter *>(rows.first()));
    click(rows.first());

    EXPECT_EVENTUALLY_EQ(form->bm().customer.id, std::optional<qint64>(7));
    EXPECT_EVENTUALLY(!server.requestsTo("base/customer/address").isEmpty());
    EXPECT_EVENTUALLY(!server.requestsTo("report/account/total").isEmpty());
    EXPECT_EVENTUALLY(form->bm().selectAddr.id == std::optional<qint64>(31));
    // The condition is evaluated again on each poll, so the search also finds text widgets created
    // by a later redraw. The expected text is the contact, a space and the phone, then the address
    // on a second line.
    EXPECT_EVENTUALLY([&] {
        for (auto *text : form->findChildren<SuperRichText *>(QStringLiteral("addressText")))
            if (text->isVisibleTo(form) && text->text() == QStringLiteral("王五 139\n北京路1号"))
                return true;
        return false;
    }());
    shot(m_window.get(), QStringLiteral("bill_form_customer_picked"));
}

// The sales footer after the cash panel: the courier number and the delivery company each show
// once, side by side, whether the panel was saved or left.
TEST_F(BillFormPartsTest, TheCourierAndDeliveryRowsStayAfterTheCashPanel)
{
    Firm::data.receiptBill = true;
    BillConfigData &cfg = Firm::billConfigList[4];
    cfg.showAttach = cfg.showSend = cfg.showPay = cfg.showOther = true;
    auto *form = openBill(4);
    waitLoaded(form, 0);
    // Hidden labels are left out and duplicates kept, so a row drawn twice gives three entries
    // instead of two. Sorting makes the result independent of the order of the child widgets.
    const auto labels = [form] {
        QStringList out;
        for (auto *l : form->findChildren<QLabel *>(QStringLiteral("footerLabel")))
            if (l->isVisibleTo(form) && (l->text().startsWith(QStringLiteral("快递单号")) ||
                                         l->text().startsWith(QStringLiteral("物流公司"))))
                out << l->text();
        std::sort(out.begin(), out.end());
        return out;
    };
    const QStringList before = labels();
    ASSERT_EQ(before, (QStringList{QStringLiteral("快递单号："), QStringLiteral("物流公司：")}));
    for (const char *closing : {"cashSave", "cashCancel"}) {
        SCOPED_TRACE(closing);
        // Looked up anew in each round, because the footer may have been rebuilt after the panel
        // closed.
        auto *cash = form->findChild<BillCashWidget *>();
        ASSERT_TRUE(cash && cash->valueButton());
        click(cash->valueButton());
        CashListForm *panel = nullptr;
        // The assignment inside the condition keeps the panel that the last poll found; topRoute()
        // is null until the dialog opens.
        EXPECT_EVENTUALLY((panel = topRoute() ? topRoute()->findChild<CashListForm *>() : nullptr) != nullptr);
        ASSERT_TRUE(panel);
        // QByteArray compares the text, not the pointers. The cast gives both branches a common
        // type.
        click(QByteArray(closing) == "cashSave" ? static_cast<QWidget *>(panel->saveButton()) : panel->cancelButton());
        EXPECT_EVENTUALLY(topRoute() == nullptr);
        // Lets queued redraws run before the labels are counted.
        QApplication::processEvents();
        EXPECT_EQ(labels(), before);
        EXPECT_EQ(shownParts(form, footerClasses),
                  (QStringList{"BillAttachWidget", "CustomerAddressWidget", "BillCourierWidget", "BillDeliveryWidget",
                               "BillInvoiceWidget", "BillOtherInfoWidget"}));
        shot(m_window.get(), QStringLiteral("bill_form_footer_after_cash_") + QString::fromLatin1(closing));
    }
}
