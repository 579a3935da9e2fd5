#pragma once

#include "entity/base/shop_list_entity.h"
#include "forms/list_form_base.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/route/routes.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <vector>

class MenuButton;

// The desktop list of the account subjects under one parent code (settlement accounts, income or
// expense subjects), each with its balance or total per institution, filtered by institution and
// by a search. The editor adds, changes and deletes subjects; the amount opens the subject's
// ledger over all time. Rows come in the server's order; a title click sorts the loaded rows, and
// the user's sort orders each reload again.
class SubjectListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SubjectListForm";
    static inline const QString kGridKey = QStringLiteral("subject_list_form");
    static constexpr int kPageSize = 1000;
    struct Args
    {
        QString parCode;
        QString title;
        // Reads "parCode" and "title", required texts.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit SubjectListForm(const Args &args, QWidget *parent = nullptr);
    ~SubjectListForm() override;

    const QString &parCode() const { return m_args.parCode; }
    const QString &pageTitle() const { return m_args.title; }

    // The module a parent code is listed under: 502 expenses ("6403"), 503 income ("6003"), else
    // 504 settlement accounts.
    static qint64 moduleOf(const QString &parCode);
    // The amount column's title for a parent code, translated.
    static QString amountTitle(const QString &parCode);
    // The grid's columns after the action columns.
    static std::vector<DataColumnPtr> listColumns(const QString &parCode);

    // The institution menu: "全部机构" first, then the institutions as loaded.
    MenuButton *shopMenu() const { return m_shopMenu; }
    const QList<ShopListData> &shops() const { return m_shops; }
    int shopIndex() const { return m_shopIndex; }
    void selectShop(int index);

    QCoro::Task<void> addSubject();
    QCoro::Task<void> openRow(DataRowPtr row, DataColumnPtr column);
    QCoro::Task<void> deleteOne(DataRowPtr row);

private:
    void setUpGrid(FormGrid::Params &p) override;
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    QCoro::Task<void> loadShops();
    void openLedger(const DataRowPtr &row);
    void reload();

    Args m_args;
    QList<ShopListData> m_shops;
    int m_shopIndex = 0;
    MenuButton *m_shopMenu = nullptr;
    LifeGuard m_life;
};
