#pragma once

#include "entity/mall/coupon_list_entity.h"
#include "widgets/screen/info_page_state.h"

#include <QDateTime>
#include <QList>

#include <optional>

class QVBoxLayout;

// The editor of one spend-and-reduce coupon of the shop: its name, the amounts, how many are
// issued, how many one customer may take, and the validity. Opened with the record of a list
// row (or a fresh one); answers true once saved, nothing when cancelled.
class CouponInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    // A fresh record ("stock" and "tp_count" 0, nothing else set) is a new coupon.
    explicit CouponInfoPage(CouponListData data);

    const CouponListData &data() const { return m_data; }
    const QList<qint64> &goodsIdList() const { return m_goodsIdList; }
    std::optional<QDateTime> firstDay() const { return m_first; }
    std::optional<QDateTime> lastDay() const { return m_last; }

protected:
    QCoro::Task<void> loadData() override;
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    void onCancelInfo() override;

private:
    void redraw();
    QWidget *nameRow();
    QWidget *amountRow();
    QWidget *issuedRow();
    QWidget *limitRow();
    QWidget *validityRow();
    QCoro::Task<void> loadGoodsIds(qint64 id);
    QCoro::Task<void> save();
    QCoro::Task<void> cancel();

    CouponListData m_data;
    std::optional<QDateTime> m_first;
    std::optional<QDateTime> m_last;
    QList<qint64> m_goodsIdList;
    QVBoxLayout *m_column = nullptr;
    bool m_saving = false;
};
