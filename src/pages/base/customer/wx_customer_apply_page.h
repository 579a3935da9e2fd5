#pragma once

#include "entity/base/customer_apply_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The online shop's visitors asking to become customers, by state: new, refused and admitted. A
// visitor is admitted as a new customer, bound to the existing customer that has the same phone,
// or refused; a registered one opens its customer.
class WxCustomerApplyPage : public ListPageState<CustomerApplyData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"WxCustomerApplyPage";
    // The shop dashboard passes {"apply": true} or nothing; the page reads no arguments.
    using Args = NoRouteArgs;

    // The states of an application, which are the tabs' too.
    static constexpr qint64 kNew = 1;
    static constexpr qint64 kAdmitted = 2;
    static constexpr qint64 kRefused = 3;

    WxCustomerApplyPage();

    // The state the shown tab lists.
    qint64 shownState() const;
    int tabIndex() const { return m_tab; }
    // Shows another tab and lists it from the first page.
    void selectTab(int index);

    // The actions of an application's buttons.
    void refuse(const CustomerApplyData &apply);
    QCoro::Task<void> admit(CustomerApplyData apply);
    QCoro::Task<void> openCustomer(qint64 tpId);

protected:
    QWidget *title() override;
    QWidget *buildListHead() override;
    QCoro::Task<std::optional<QList<CustomerApplyData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const CustomerApplyData &row) override;

private:
    QWidget *buildFooter(const CustomerApplyData &row);
    QCoro::Task<void> reply(QString openId, qint64 state);
    QCoro::Task<void> bind(QString openId, qint64 tpId);

    int m_tab = 0;
};
