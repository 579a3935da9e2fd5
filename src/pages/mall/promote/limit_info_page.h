#pragma once

#include "entity/mall/limit_info_entity.h"
#include "pages/mall/promote/promote_scheme_parts.h"
#include "widgets/screen/info_page_state.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <optional>

template <typename T> class ClickSelectItem;
class StatusBar;
class TwoDateSelector;

// The editor of one limited-time discount scheme: its dates, daily window, repeat rule, goods
// scope, status and one discount per sale price level. Without an id it edits a new scheme. Once
// saved it answers the saved record (LimitInfoData) with its "id", which the promotion list and
// the shop's widget editors take; left otherwise it answers nothing. It has no save or cancel keys.
class LimitInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    explicit LimitInfoPage(std::optional<qint64> id = std::nullopt);

    // The texts of the three choice rows, as shown.
    QString timeWindowText() const;
    QString repeatText() const;
    QString goodsText() const;

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    // One row per sale price level of the firm at 1.0, then the given discounts on their levels.
    void buildDiscountRows(const QList<std::optional<LimitInfoDataDiscount>> &given);
    void writeDates();
    void showChoices();
    QCoro::Task<void> chooseTimeWindow(int index);
    QCoro::Task<void> chooseRepeat(int index);
    QCoro::Task<void> chooseGoods(int index);
    QCoro::Task<void> save();

    std::optional<qint64> m_id;
    LimitInfoData m_data;
    QString m_nameText;
    std::optional<QDateTime> m_begin;
    std::optional<QDateTime> m_end;
    DailyWindow m_window;
    QList<qint64> m_goodsIds;
    QList<LimitInfoDataDiscount> m_rows;
    bool m_saving = false;

    TwoDateSelector *m_dates = nullptr;
    ClickSelectItem<QString> *m_windowRow = nullptr;
    ClickSelectItem<QString> *m_repeatRow = nullptr;
    ClickSelectItem<QString> *m_goodsRow = nullptr;
};

Q_DECLARE_METATYPE(LimitInfoData)
