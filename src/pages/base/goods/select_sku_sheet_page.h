#pragma once

#include "entity/base/sku_group_entity.h"
#include "model/goods_info_model.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class MousePanScrollView;
class QVBoxLayout;

// The picker of the colours or sizes of one goods: the firm's groups of the type, each value a
// button, and (for the trades that have one) the industry's standard groups. It closes with the
// new chosen list, every value selected, or with nothing (close button, tap outside); a stock
// question declined at the confirm keeps it open. The goods editor and the batch attribute edit
// of the goods list both open it, each with its own model.
class SelectSkuSheetPage : public QWidget
{
    Q_OBJECT
public:
    using Values = QList<SkuGroupDataSkuList>;
    using Answer = std::shared_ptr<std::optional<Values>>;

    // Opens the sheet in a floating panel 600 wide that a tap outside closes; the model gives the
    // goods' id and name and its chosen unit's name, and must outlive the sheet.
    static QCoro::Task<std::optional<Values>> select(SkuType type, Values chosen, GoodsInfoModel &model);

    // The loaded firm groups are capped: the sheet shows only the first page of this many.
    static constexpr int kGroupPageSize = 100;

    SelectSkuSheetPage(SkuType type, Values chosen, GoodsInfoModel &model, Answer answer, QWidget *parent = nullptr);
    ~SelectSkuSheetPage() override;

    const SkuType &skuType() const { return m_type; }
    const QList<SkuGroupData> &groups() const { return m_groups; }
    const QList<SkuGroupData> &stdGroups() const { return m_stdGroups; }
    MousePanScrollView *scrollView() const { return m_view; }

    // Both lists load when the sheet is made, side by side; each redraws the sheet when it ends.
    QCoro::Task<void> loadSkuGroupList();
    QCoro::Task<void> loadStdSku();
    // Asks for values to add to a firm group, one entry after the other.
    void addSkuGroup(qint64 groupId);
    // Opens the group editor for a new group, then loads the firm groups again.
    QCoro::Task<void> addNewGroup();
    QCoro::Task<void> confirm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *buildGroupItemWidget(int index, bool standard);
    QWidget *buildHeader();
    void toggleValue(bool standard, int group, int value);
    void toggleGroup(bool standard, int group);
    void clearAll();
    QCoro::Task<void> addOneValue(qint64 groupId, QString name);
    // The values chosen before that the user cannot see in any loaded list: a confirm keeps them.
    Values unreachableChosen() const;
    bool shown() const;

    SkuType m_type;
    Values m_chosen;
    GoodsInfoModel &m_model;
    Answer m_answer;
    QList<SkuGroupData> m_groups;
    QList<SkuGroupData> m_stdGroups;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    MousePanScrollView *m_view = nullptr;
    bool m_confirming = false;
    bool m_closed = false;
    bool m_wasShown = false;
};
