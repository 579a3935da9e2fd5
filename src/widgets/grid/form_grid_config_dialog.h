#pragma once

#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FormGridConfigLine;
class MousePanScrollView;
class QVBoxLayout;

// The dialog "列配置" of a form grid: one line per column to rename it, show or hide it, print
// it, freeze it at the left, set its text position and width, pick the one column whose sort is
// remembered and give it a formula; it also adds calculated columns, restores the module's
// defaults and saves the layout record. It works on the grid's live columns, so each change shows
// in the open grid at once; only the save stores anything. It closes with 0 (closed), 1 (saved)
// or 2 (defaults restored).
class FormGridConfigDialog : public QWidget
{
    Q_OBJECT

public:
    // Opens the calculated column editor for a column with its operand columns: 1 saved, 2 delete
    // this calculated column, none otherwise.
    using CalculatePage =
        std::function<QCoro::Task<std::optional<int>>(DataColumnPtr column, std::vector<DataColumnPtr> operands)>;

    struct Params
    {
        // The grid's full column list: the very object the engine keeps.
        std::shared_ptr<std::vector<DataColumnPtr>> columns;
        DataGridStateManager *stateManager = nullptr;
        bool onlyPrintConfig = false;
        QString saveConfigKey;
        // The layout record the controller loaded; changed in place (must outlive the dialog).
        Json *configMap = nullptr;
        // none: the calculated column editor
        CalculatePage calculatePage;
    };

    // The cells of a line and of the header, in their order.
    enum class Cell
    {
        Name,
        Show,
        Print,
        Frozen,
        Align,
        Width,
        LockSort,
        Formula,
    };
    struct CellWidth
    {
        Cell cell;
        int flex;
    };

    explicit FormGridConfigDialog(Params params, QWidget *parent = nullptr);
    ~FormGridConfigDialog() override;

    // The cells shown under the dialog's switches, with their relative widths.
    static QList<CellWidth> cellWidths(bool onlyPrintConfig, bool goodsBill, bool desktop);
    QList<CellWidth> cellWidths() const;

    // The listed columns, in grid order (new calculated columns at the end).
    const std::vector<DataColumnPtr> &showColumns() const { return m_showColumn; }
    // The user's calculated columns the save writes and shows again.
    const std::vector<DataColumnPtr> &appendedColumns() const { return m_appendCalcColumns; }
    // The columns the user touched, in the order they were first touched.
    const std::vector<DataColumnPtr> &changedColumns() const { return m_changed; }
    QString lockSortField() const { return m_lockSortField; }
    int lockSortFieldSort() const { return m_lockSortFieldSort; }

    // The line of a listed column, none when it is not listed.
    FormGridConfigLine *lineOf(const QString &field) const;
    QList<FormGridConfigLine *> lines() const { return m_lines; }

    QSize sizeHint() const override;

private:
    friend class FormGridConfigLine;

    QWidget *buildTitleBand();
    QWidget *buildHeaderBand();
    void rebuildLines();
    // Brings every line up to the state of its column.
    void redraw();
    void markChanged(const DataColumnPtr &column);
    void notifyGrid();
    // The listed columns' title as the dialog shows it: the first group listing it goes first.
    QString shownTitle(const DataColumn &column) const;
    std::vector<DataColumnPtr> operandColumns() const;
    QString newCalcField() const;
    void dropField(const QString &field);

    void setShown(const DataColumnPtr &column, bool show);
    void setPrinted(const DataColumnPtr &column, bool print);
    void toggleFrozen(const DataColumnPtr &column);
    void setAlign(const DataColumnPtr &column, DataColumnTextAlign align);
    void setTitle(const DataColumnPtr &column, const QString &text);
    void setWidth(const DataColumnPtr &column, const QString &text);
    void setLockSort(const DataColumnPtr &column, bool ticked);
    QCoro::Task<void> openFormula(DataColumnPtr column);
    QCoro::Task<void> addCalcColumn();
    QCoro::Task<std::optional<int>> calculate(DataColumnPtr column);

    void save();
    // The stored list of the user's calculated columns, rewritten from the dialog's list.
    Json appendedList(std::vector<DataColumnPtr> &inOrder) const;
    QCoro::Task<void> restore();

    Params m_params;
    QPointer<DataGridStateManager> m_sm;
    bool m_goodsBill = false;
    bool m_desktop = true;

    std::vector<DataColumnPtr> m_changed;
    std::vector<DataColumnPtr> m_appendCalcColumns;
    std::vector<DataColumnPtr> m_showColumn;
    // Fields of calculated columns the user deleted in the editor.
    QStringList m_deletedFields;
    QString m_lockSortField;
    int m_lockSortFieldSort = 0;

    MousePanScrollView *m_list = nullptr;
    QVBoxLayout *m_linesLayout = nullptr;
    QList<FormGridConfigLine *> m_lines;
    QWidget *m_addLine = nullptr;
    LifeGuard m_life;
};

class CustomCheckBox;
class ExCheckBox;
class ExIconButton;
class QLabel;
class TextEditor;

// One line of the dialog: the cells of one column.
class FormGridConfigLine : public QWidget
{
    Q_OBJECT

public:
    FormGridConfigLine(FormGridConfigDialog &dialog, DataColumnPtr column);

    const DataColumnPtr &column() const { return m_column; }
    // Follows the column's present state.
    void sync();

    // The controls, none for a cell the dialog does not show.
    TextEditor *nameEditor() const { return m_nameEditor; }
    QLabel *nameText() const { return m_nameText; }
    ExCheckBox *showBox() const { return m_showBox; }
    ExCheckBox *printBox() const { return m_printBox; }
    ExCheckBox *frozenBox() const { return m_frozenBox; }
    ExIconButton *alignButton(DataColumnTextAlign align) const;
    TextEditor *widthEditor() const { return m_widthEditor; }
    QLabel *widthText() const { return m_widthText; }
    ExCheckBox *lockSortBox() const { return m_lockSortBox; }
    ExIconButton *formulaButton() const { return m_formula; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildCell(FormGridConfigDialog::Cell cell);
    // The print and freeze boxes are made again when their enabled state changes.
    ExCheckBox *makePrintBox();
    ExCheckBox *makeFrozenBox();
    void replaceBox(ExCheckBox *&box, ExCheckBox *next);

    FormGridConfigDialog &m_dialog;
    DataColumnPtr m_column;
    TextEditor *m_nameEditor = nullptr;
    QLabel *m_nameText = nullptr;
    ExCheckBox *m_showBox = nullptr;
    ExCheckBox *m_printBox = nullptr;
    ExCheckBox *m_frozenBox = nullptr;
    ExIconButton *m_alignLeft = nullptr;
    ExIconButton *m_alignCenter = nullptr;
    ExIconButton *m_alignRight = nullptr;
    TextEditor *m_widthEditor = nullptr;
    QLabel *m_widthText = nullptr;
    ExCheckBox *m_lockSortBox = nullptr;
    ExIconButton *m_formula = nullptr;
    bool m_boxesHidden = false;
};
