#pragma once

#include "widgets/grid/data_grid/helper/data_input_filter.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/ui/widget_focus_node.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

class DataGridStateManager;
struct DataKeyManagerEvent;

// The inline editor of the current cell while the grid is editing, with the logic the three
// editors share. Every change of its text is written into the cell at once, so the cell always
// holds what the editor shows. The grid's navigation keys go to the grid's key manager, Enter
// travels on to the grid, every other key stays with the text. The cell that shows the editor
// decides when it comes and goes.
class DataTextCell : public QLineEdit
{
    Q_OBJECT
public:
    // How the text stands against the cell: it shows the value the editor opened with, which the
    // cell still holds (Init); it differs from the cell's value (Changed); it shows the cell's
    // value, which differs from the opening one (Updated).
    enum class EditingStatus
    {
        Init,
        Changed,
        Updated
    };

    DataTextCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                 QWidget *parent = nullptr);
    ~DataTextCell() override;

    EditingStatus editingStatus() const { return m_status; }
    DataFocusNode *focusNode() { return &m_focusNode; }
    DataCell *cell() const { return m_cell; }
    // The editor's bottom-left corner on the screen, which the grid's owner opens drop-downs at.
    QPointF globalOffset() const;

    // Whether this is a tablet, where Enter is the on-screen keyboard's next-field key;
    // DeviceUtils::isPad unless replaced (tests).
    static inline std::function<bool()> isTablet;

protected:
    // What a user's edit leaves of the text (oldText: the text before the edit). The text editor
    // applies its column's input rules; the number editors replace them with their pattern.
    virtual QString filterEdit(const QString &oldText, const QString &newText) const;

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    DataGridStateManager &m_g;
    DataCell *m_cell;
    DataColumnPtr m_column;
    // Keeps the row, and so the cell, alive as long as the editor.
    DataRowPtr m_row;

private:
    struct TextController;

    // The editor belongs to the grid's current cell while the grid is editing; once that ends it
    // is on its way out and writes nothing more.
    bool isMounted() const;
    // The offset the cell's changes carry: none while the editor is not laid out on the screen.
    std::optional<QPointF> placedOffset() const;
    void userEdited(const QString &newText);
    void setProgramText(const QString &text);
    void handleOnChanged(const QString &text);
    void restoreText();
    bool moveHorizontal(int key) const;
    void passToGrid(const DataKeyManagerEvent &event);
    void submitOnPad();
    void reportFocus();
    void takeFocus();
    void onGridChanged();

    QPointer<DataGridStateManager> m_alive;
    WidgetFocusNode m_focusNode;
    QVariant m_initialValue;
    QString m_openingText;
    QString m_lastText;
    EditingStatus m_status = EditingStatus::Init;
    bool m_shownOnce = false;
};

// The editor of integer columns: a number keyboard, and what is typed is cut down to one leading
// whole number, negative or not.
class DataIntCell : public DataTextCell
{
    Q_OBJECT
public:
    DataIntCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                QWidget *parent = nullptr);

protected:
    QString filterEdit(const QString &oldText, const QString &newText) const override;

private:
    DataInputFilter m_filter;
};

// The editor of decimal columns: a number keyboard, and what is typed keeps to the column's
// decimals (4 for a column of another type) and, unless the column takes negatives, to one number.
class DataDoubleCell : public DataTextCell
{
    Q_OBJECT
public:
    DataDoubleCell(DataGridStateManager &stateManager, DataCell *cell, DataColumnPtr column, DataRowPtr row,
                   QWidget *parent = nullptr);

    int decimals() const { return m_decimals; }
    bool negative() const { return m_negative; }

protected:
    QString filterEdit(const QString &oldText, const QString &newText) const override;

private:
    int m_decimals;
    bool m_negative;
    DataInputFilter m_filter;
};
