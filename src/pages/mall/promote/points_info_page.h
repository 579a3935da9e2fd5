#pragma once

#include "entity/base/price_level_entity.h"
#include "entity/mall/points_info_entity.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"
#include "widgets/switch/f_switch.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <array>

class QLabel;

// The firm's one points rule of the online shop: how deals earn points, how long they last, how
// they pay for purchases, the reminder, and which customers and goods take part. Read with GET and
// always written with POST; a save leaves at once with true and the answer is toasted later.
class PointsInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PointsInfoPage";
    using Args = NoRouteArgs;

    explicit PointsInfoPage(QWidget *parent = nullptr);

    enum Field
    {
        MoneyAmount,
        MoneyPoints,
        BillCount,
        BillPoints,
        Months,
        PayPoints,
        PayMoney,
        Share,
        RemindDays,
        Comment,
        FieldCount
    };

    const PointsInfoData &rule() const { return m_data; }
    const QList<qint64> &goodsIds() const { return m_goodsIds; }
    QString fieldText(Field f) const { return m_texts[size_t(f)]; }
    TextEditor *field(Field f) const { return m_fields[size_t(f)]; }
    bool loaded() const { return m_loaded; }

protected:
    QWidget *title() override;
    QCoro::Task<void> loadData() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> readRule();
    QCoro::Task<void> save(Json body);
    QCoro::Task<void> loadGoodsIdList();
    QCoro::Task<void> chooseCustomers(int index);
    QCoro::Task<void> chooseGoods(int index);
    void fillFields();
    void setText(Field f, const QString &text);
    void setBonusType(const QString &type);
    // Shows the rule's choices on the widgets in place, so that typing keeps its focus.
    void refresh();
    QString customersText() const;
    QString goodsText() const;

    TextEditor *numberField(Field f, int maxLength, bool decimal, std::function<void(const QString &)> onChange = {});
    ExCheckBox *checkBox(const QString &caption, const char *name, std::function<void(bool)> onChanged);

    PointsInfoData m_data;
    bool m_loaded = false; // the rule has arrived: before that a save would overwrite it blindly
    bool m_filling = false;
    bool m_saving = false;
    QList<PriceLevelData> m_levels;
    QString m_levelText;
    QList<qint64> m_goodsIds;
    std::array<QString, FieldCount> m_texts;
    std::array<QPointer<TextEditor>, FieldCount> m_fields{};

    QPointer<FSwitch> m_statusSwitch;
    QPointer<QLabel> m_statusCaption;
    QPointer<ExCheckBox> m_moneyBox, m_billBox, m_repeatBox, m_foreverBox, m_expireBox, m_payBox, m_remindBox;
    QPointer<ClickItem> m_customersItem, m_goodsItem;
};
