#pragma once

#include "entity/base/owner_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

// The phone list of the firm's staff: search, add, edit, delete (a long press, without asking;
// never the firm's main account), and the WeChat notice that an operator's account is open.
class OwnerListPage : public ListPageState<OwnerData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OwnerListPage";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 602;
    static constexpr int kPageSize = 40;

    explicit OwnerListPage(QWidget *parent = nullptr);

    const QString &searchText() const { return m_search; }
    // The notice a new operator gets by WeChat.
    static QString noticeText(const OwnerData &owner);
    // The grey line under a row's name.
    static QString accountLine(const OwnerData &owner);

    QCoro::Task<void> askSearch();
    QCoro::Task<void> addOwner();
    QCoro::Task<void> openOwner(OwnerData owner);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QCoro::Task<std::optional<QList<OwnerData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const OwnerData &row) override;
    void onPressedItem(const OwnerData &row) override;
    QCoro::Task<void> onLongPressItem(const OwnerData &row) override;

private:
    QCoro::Task<void> deleteOwner(OwnerData owner);
    static void shareNotice(const OwnerData &owner);

    QString m_search;
};
