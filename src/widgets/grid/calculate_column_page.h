#pragma once

#include "util/result.h"
#include "widgets/grid/data_grid/model/calc_list_item.h"
#include "widgets/grid/data_grid/model/data_column.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class ExCheckBox;
class ExIconButton;
class QLabel;
class QVBoxLayout;
class SliderBar;
class SuperRichText;
class TextEditor;

// The page on which the user names one grid column, builds its formula from the operand columns,
// typed constants and the four operators, and says how its result shows. Only a save writes into
// the column; the page then closes with 1. Backspace over the last item of a calculated column
// closes it with 2 (drop the column) once the user confirms; any other way out gives no value.
class CalculateColumnPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CalculateColumnPage";
    struct Args
    {
        DataColumnPtr column;
        // The columns a formula may use, in the order their buttons show.
        std::vector<DataColumnPtr> operandColumns;
        // The page edits a column object, which generic route arguments cannot carry.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // The results the page closes with.
    static constexpr int kSaved = 1;
    static constexpr int kDeleteColumn = 2;
    // Six operands and the five operators between them.
    static constexpr int kMaxItems = 11;
    // The field of the operand button that asks for a typed constant.
    static inline const QString customInputField = QStringLiteral("custom_input");

    explicit CalculateColumnPage(const Args &args);

    // The working state, as the page shows it.
    const QString &nameText() const { return m_control; }
    const QList<CalcListItem> &workingFormula() const { return m_calcCols; }
    int decimalLen() const { return m_decimalLen; }
    bool showTotal() const { return m_showTotal; }
    bool readOnly() const { return m_readOnly; }
    // The operands offered, the typed-constant one last.
    const std::vector<DataColumnPtr> &allColumns() const { return m_allColumns; }

    // What the body shows now (none while hidden).
    TextEditor *nameEditor() const { return m_nameEditor; }
    SuperRichText *explanation() const { return m_explanation; }
    QLabel *equalsSign() const { return m_equals; }
    ExIconButton *confirmButton() const { return m_confirm; }
    QLabel *formulaText() const { return m_formulaText; }
    ExIconButton *backspaceButton() const { return m_backspace; }
    QLabel *stepPrompt() const { return m_prompt; }
    const QList<ExIconButton *> &operandButtons() const { return m_operandButtons; }
    const QList<ExIconButton *> &operatorButtons() const { return m_operatorButtons; }
    ExCheckBox *showTotalBox() const { return m_showTotalBox; }
    ExCheckBox *readOnlyBox() const { return m_readOnlyBox; }
    SliderBar *decimalSlider() const { return m_slider; }
    QLabel *decimalText() const { return m_decimalText; }

    // The four operators as shown and as a formula stores them.
    static const QStringList &shownOperators();
    static const QStringList &storedOperators();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    // Builds the body anew from the working state.
    void redraw();
    QWidget *buildContent();
    void operandPressed(const DataColumnPtr &column);
    QCoro::Task<void> askConstant();
    void operatorPressed(int index);
    QCoro::Task<void> backspace();
    bool isCalcColumn() const;
    bool endsWithOperand() const;
    void leave(int result);

    DataColumnPtr m_column;
    std::vector<DataColumnPtr> m_allColumns;
    QString m_control;
    QList<CalcListItem> m_calcCols;
    bool m_showTotal = false;
    bool m_readOnly = false;
    int m_decimalLen = 0;

    QWidget *m_holder = nullptr;
    QVBoxLayout *m_holderLayout = nullptr;
    QPointer<QWidget> m_content;
    TextEditor *m_nameEditor = nullptr;
    SuperRichText *m_explanation = nullptr;
    QLabel *m_equals = nullptr;
    ExIconButton *m_confirm = nullptr;
    QLabel *m_formulaText = nullptr;
    ExIconButton *m_backspace = nullptr;
    QLabel *m_prompt = nullptr;
    QList<ExIconButton *> m_operandButtons;
    QList<ExIconButton *> m_operatorButtons;
    ExCheckBox *m_showTotalBox = nullptr;
    ExCheckBox *m_readOnlyBox = nullptr;
    SliderBar *m_slider = nullptr;
    QLabel *m_decimalText = nullptr;
};

// Opens the page for column over the navigation; answers 1 when it saved into column, 2 when the
// user chose to delete this calculated column, none when the page was left another way.
QCoro::Task<std::optional<int>> showCalculateColumnPage(DataColumnPtr column,
                                                        std::vector<DataColumnPtr> operandColumns);
