#pragma once

#include "entity/base/goods_class_entity.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class MousePanScrollView;

// How the class panel and its sheet behave.
struct ClassSheetStyle
{
    // The columns may offer an add button (only together with isEdit).
    bool isAdd = false;
    // The edit style: no "全部" entry, the long-press hint under the sheet, and a first- or
    // second-level class without children is no final choice (children can be added to it).
    bool isEdit = false;
};

// The goods class tree as three columns side by side (first-, second- and third-level classes):
// tapping a class lists its children in the next column. Every class row offers "修改", "删除" and
// "置顶" on a right-button press or a long press; in the edit style with isAdd the columns offer
// an add button once a class has been tapped. The classes load once, when the panel is made, and
// every change goes to the server at once and is mirrored here without a reload.
class GoodsClassPanel : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        std::optional<GoodsClassData> currentClass; // the class chosen so far
        ClassSheetStyle style;
        std::function<void(const GoodsClassData &)> onChange; // after every tap, with the class tapped
        std::function<void(const GoodsClassData &)> onPicked; // when a choice is final; may be unset
    };

    static constexpr int kHeaderHeight = 30;
    static constexpr int kRowHeight = 45;

    explicit GoodsClassPanel(Params params, QWidget *parent = nullptr);

    // The classes shown in a column (0 to 2), in their order.
    QList<GoodsClassData> column(int level) const;
    // Whether column `level` ends with an add button.
    bool offersAdd(int level) const;
    std::optional<GoodsClassData> selectedClass() const;
    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    // The panel shows a new state (after the load and after every change).
    void redrawn();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    using ClassRef = std::shared_ptr<GoodsClassData>;

    QCoro::Task<void> loadGoodsClass();
    void setParentSelect(const ClassRef &cls);
    void tapSheet(const ClassRef &cls, int level);
    void tapRow(const ClassRef &cls, int level);
    void addAt(int level);
    void addClassAction(GoodsClassData parent, int level);
    QCoro::Task<void> addOne(qint64 parentId, int level, QString name);
    QCoro::Task<void> renameClass(ClassRef cls);
    QCoro::Task<void> deleteClass(ClassRef cls, int level);
    QCoro::Task<void> pinClass(ClassRef cls, int level);
    bool isChecked(const GoodsClassData &cls) const;
    QWidget *buildRow(const ClassRef &cls, int level);
    void redraw();
    void redrawColumn(int level);

    Params m_params;
    std::array<QList<ClassRef>, 3> m_columns;
    std::optional<int> m_currentLevel;
    ClassRef m_selected;
    QList<ClassRef> m_all;
    std::array<MousePanScrollView *, 3> m_views{};
    bool m_loading = true;
};

// Opens the class panel as a sheet with "放弃" and "确定": a centred card in the desktop layout, a
// card on the bottom edge under a dark area that closes it in the phone layout. Answers the chosen
// class, or none when the sheet was left without a choice.
QCoro::Task<std::optional<GoodsClassData>> showClassSheet(std::optional<GoodsClassData> current,
                                                          ClassSheetStyle style = {});
