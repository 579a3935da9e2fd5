#pragma once

#include "print/template/print_row_editor_args.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QVBoxLayout;

// The columns placed in the table as the layout engine split them at its last build: the main
// columns first, then those the layered style moves to the detail lines.
class SelectFieldListProvider : public QObject
{
    Q_OBJECT
public:
    const QList<PrtTemplateDataRowField> &fieldList() const { return m_fields; }
    // Takes the main then the detail fields; tells the listeners only with refresh.
    void setFieldList(QList<PrtTemplateDataRowField> detailFields, QList<PrtTemplateDataRowField> mainFields,
                      bool refresh = false);
    // The placed column of a catalogue entry: same field id and extra key (the calculated
    // columns share their id).
    const PrtTemplateDataRowField *find(std::optional<qint64> fieldId, const QString &exKey) const;

signals:
    void changed();

private:
    QList<PrtTemplateDataRowField> m_fields;
};

// The editor of one table row of a bill print template, opened by the template editor (1000 wide on
// the desktop): columns from the catalogue, a live sample table to select them in, a tool bar of
// column and table settings, and the total row under the table. It changes the given row in
// place; a new table joins the template only at "保存", which closes it with true.
class PrintEditTablePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintEditTablePage";
    using Args = PrintRowEditorArgs;
    // Its width as a floating window on the desktop.
    static constexpr int kDesktopWidth = 1000;

    explicit PrintEditTablePage(const Args &args, QWidget *parent = nullptr);
    ~PrintEditTablePage() override;

    // The row being edited: the template's own entry, or the new table held here. None once the
    // table was deleted.
    PrintRow *printRow() const { return m_row; }
    const SelectFieldListProvider &provider() const { return m_provider; }
    // The preview cell tapped last.
    const PrintCellPtr &selectedCell() const { return m_selectedCell; }
    // The sample table the preview shows.
    const QList<PrintRow> &previewRows() const { return m_previewRows; }
    // True once the last change asked for has its sample table on show.
    bool previewSettled() const { return m_shownTicket == m_buildTicket; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    void onCancelInfo() override;

private:
    // ---- Building the sample table and drawing the page.
    // Lays the sample table out again over a copy of the row (the engine may wait for a photo, and
    // the row may be gone by then), then redraws; refresh also refills the provider.
    QCoro::Task<void> refreshPreview(bool refresh = true);
    // The whole page; redrawTable leaves the catalogue as it is.
    void redraw();
    void redrawTable();
    QWidget *buildStyleBoxes();
    QWidget *buildPreview();
    QWidget *buildToolBar();
    QWidget *buildCatalogue();
    QWidget *getTitleButton(const PrtFieldDataFieldList &entry);
    void swapPart(QWidget *&part, QWidget *next);

    // ---- Columns and table settings.
    void setTableStyle(TableStyle style);
    void onEntryTap(const PrtFieldDataFieldList &entry);
    QCoro::Task<void> updateTableTitleName(PrtFieldDataFieldList entry);
    void onPreviewTap(const PrintCellPtr &cell);
    QCoro::Task<void> deleteSelected();
    QCoro::Task<void> renameSelected();
    // The selected column, or the only one; none otherwise (nothing is told).
    const PrtTemplateDataRowField *shownColumn() const;
    bool totalSelected() const;
    // The row's field for a laid-out copy of it; -1 when there is none.
    qsizetype columnIndex(const PrtTemplateDataRowField &field) const;
    // Calculated columns print their extra key: the row takes it as key at once, so that its
    // fields, cells and selection name their columns as the laid-out copies do.
    void settleColumns();
    // Ends every way out: the character scale goes back to what it was.
    void restoreCharScale();
    void leave(bool saved);

    // ---- The total row (print_edit_table_total.cpp).
    QCoro::Task<void> toggleTotalRow();
    QCoro::Task<void> totalTextTap(PrintCellPtr place);
    // Places a chosen entry at the column of place; false when that column is not found.
    bool storeTotal(TmpDataRowTotal entry, const PrtTemplateDataRowField &place);
    TmpDataRowTotal *selectedTotal();
    void setTotalAlign(int align);
    void setTotalWrap(WrapType wrap);
    void toggleTotalCapital();
    void deleteSelectedTotal();
    QCoro::Task<void> editTotalPrefix();

    Args m_args;
    std::shared_ptr<PrintRow> m_newRow; // the new table, until "保存" inserts it
    PrintRow *m_row = nullptr;
    SelectFieldListProvider m_provider;
    PrintCellPtr m_selectedCell;
    QList<PrintRow> m_previewRows;
    double m_charScale = 1;
    bool m_scaleRestored = false;
    bool m_closing = false;
    bool m_ownBuild = false;
    int m_buildTicket = 0;
    int m_shownTicket = 0;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_styles = nullptr;
    QWidget *m_preview = nullptr;
    QWidget *m_toolBar = nullptr;
    QWidget *m_catalogue = nullptr;
};
