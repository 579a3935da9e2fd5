#pragma once

#include "model/bill/multi_goods.h"
#include "model/goods_list_model.h"
#include "util/life_guard.h"
#include "widgets/grid/form_grid_controller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class BM;
class ExIconButton;
class FormGrid;
class GoodsClassTreePanel;
class QLabel;
class QStackedWidget;
class SearchEditor;
class TextTabBar;

// The floating window in which the user picks many goods SKUs, or many combos with a number of
// sets each, for the goods bill at once. The goods tab lists goods one row per SKU beside the
// class tree, rows are ticked; the combo tab lists the combos in use with a quantity each. Saving
// answers the ticked SKUs grouped by goods and the combos with a quantity; the bill itself is only
// read (its type and warehouse), never changed.
class MultiSelectGoodsForm : public QWidget
{
    Q_OBJECT
public:
    // The goods grid takes the keyboard focus this long after the window opens.
    static constexpr int kFirstFocusMs = 800;
    static constexpr int kPageSize = 50;
    // One save takes at most this many goods, and this many combos.
    static constexpr int kMaxGoods = 100;
    static constexpr int kMaxCombos = 10;
    static inline const QString kFilterKey = QStringLiteral("multiGoodsListFilter");
    // Shared with the desktop goods list form: the class panel keeps one width for both.
    static inline const QString kClassWidthKey = QStringLiteral("goodsListFormClassWidth");
    static inline const QString kGoodsGridKey = QStringLiteral("multi_select_goods_form");
    static inline const QString kComboGridKey = QStringLiteral("multi_combo_goods_form");

    struct Params
    {
        // Runs fn after ms while context lives; a one-shot timer when not given.
        std::function<void(int ms, QObject *context, std::function<void()> fn)> schedule;
        // The window's width, of which the class panel leaves at least 400 to the grid; none: 82 %
        // of the main window.
        std::optional<int> width;
    };

    MultiSelectGoodsForm(const BM &bm, Params params = {}, QWidget *parent = nullptr);
    ~MultiSelectGoodsForm() override;

    // Opens the form as a floating window 82 % of the main window wide, which a click beside it
    // does not close; the choice when the user saved, none when the window was closed otherwise.
    static QCoro::Task<std::optional<MultiSelectResult>> select(const BM &bm);
    // The width the window opens with: 82 % of the main window's.
    static int windowWidth();

    const MultiGoodsChoice &chosenGoods() const { return m_goods; }
    const QList<GoodsComboData> &chosenCombos() const { return m_combos; }
    // The number on the save button: the ticked SKUs and the sets of the combos.
    double selectedCount() const;
    bool comboTabShown() const { return m_comboShown; }

    GoodsListModel &model() { return m_model; }
    FormGridController &goodsCtrl() { return *m_gridCtrl1; }
    FormGridController &comboCtrl() { return *m_gridCtrl2; }
    FormGrid *goodsGrid() const { return m_goodsGrid; }
    FormGrid *comboGrid() const { return m_comboGrid; }
    GoodsClassTreePanel *classPanel() const { return m_classPanel; }
    double classWidth() const { return m_classWidth; }

    // The grids' columns, after the action columns (built on first use).
    static std::vector<DataColumnPtr> goodsColumns();
    static std::vector<DataColumnPtr> comboColumns();

private:
    QWidget *buildTopRow();
    QWidget *buildGoodsTab();
    FormGrid *buildComboGrid();
    void showTab(int index);
    void redraw();

    QCoro::Task<FormGridPage> loadGoods(int page, int pageSize, std::optional<QString> sortField,
                                        std::optional<bool> ascending);
    QCoro::Task<FormGridPage> loadCombos(int page, int pageSize);

    // A row's tick changed (row none: the title's tick, for every loaded row).
    void onGoodsChecked(const DataRowPtr &row, bool checked);
    // False, with the toast, when the row may not be ticked on this bill.
    bool addMultiGoods(const DataRowPtr &row);
    void removeMultiGoods(const DataRowPtr &row);
    void retickLoaded(const std::vector<DataRowPtr> &rows);
    void updateGoodsRow(const GoodsListData &goods, const DataRowPtr &row);
    QCoro::Task<void> editGoods(DataRowPtr row);
    QCoro::Task<void> editCombo(DataRowPtr row);

    // The combo row takes qty sets; a negative qty changes nothing.
    void setComboQty(const DataRowPtr &row, double qty);
    void onComboTap(const DataGridOnCellTapEvent &event);

    void search(const QString &text);
    QCoro::Task<void> openFilter();
    QCoro::Task<void> addNew();
    void clearChoice();
    QCoro::Task<void> saveGoods();
    void finish(const std::optional<MultiSelectResult> &result);

    Params m_params;
    qint64 m_billType = 0;
    std::optional<qint64> m_whseId;
    GoodsListModel m_model;
    std::unique_ptr<FormGridController> m_gridCtrl1 = std::make_unique<FormGridController>();
    std::unique_ptr<FormGridController> m_gridCtrl2 = std::make_unique<FormGridController>();
    double m_classWidth = 200;
    bool m_comboShown = false;
    bool m_closed = false;
    MultiGoodsChoice m_goods;
    QList<GoodsComboData> m_combos;

    TextTabBar *m_tabs = nullptr;
    SearchEditor *m_search = nullptr;
    ExIconButton *m_filterButton = nullptr;
    ExIconButton *m_addButton = nullptr;
    ExIconButton *m_clearButton = nullptr;
    ExIconButton *m_saveButton = nullptr;
    QLabel *m_hint = nullptr;
    QStackedWidget *m_stack = nullptr;
    GoodsClassTreePanel *m_classPanel = nullptr;
    FormGrid *m_goodsGrid = nullptr;
    FormGrid *m_comboGrid = nullptr;
    LifeGuard m_life;
};
