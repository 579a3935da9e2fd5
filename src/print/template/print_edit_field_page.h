#pragma once

#include "print/template/print_row_editor_args.h"
#include "widgets/screen/info_page_state.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

// The editor of one text row of a bill print template, opened by the template editor (844 wide on
// the desktop): the bill values and literal items the row prints, their order, share of the line
// and drawing, and the pictures and QR codes floating over it. It works on the row itself; a new
// row reaches the template only through "保存".
class PrintEditFieldPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintEditFieldPage";
    using Args = PrintRowEditorArgs;
    // Its width as a floating window on the desktop.
    static constexpr int kDesktopWidth = 844;

    explicit PrintEditFieldPage(const Args &args, QWidget *parent = nullptr);

    // The row being edited: the template's entry, or the page's own new row.
    PrintRow &row() { return *m_row; }
    bool isNewRow() const { return m_args.row == nullptr; }
    // A dialog of the page is open or its answer not yet taken; the page ignores presses meanwhile.
    bool dialogOpen() const { return m_busy > 0; }
    // The preview of the row; floating items are placed relative to its top-left corner.
    QWidget *preview() const;
    // Draws the preview, the tool bar and the catalogue again from the row (after the catalogue
    // groups were filled, say).
    void refresh();

    // The text dialog of the row's literal items and prefixes: "保存" answers the typed text, any
    // other way of closing the start text.
    static QCoro::Task<QString> inputText(QString start, bool manyLines);
    // The font scale dialog for one axis ("宽度" or "高度"): the chosen scale, none when dropped.
    static QCoro::Task<std::optional<double>> scaleDialog(double start, QString axis);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    // What a press on a catalogue entry, a special button or the floating dialog adds.
    void addCatalogueField(const PrtFieldDataFieldList &entry);
    QCoro::Task<void> addFreeText();
    void addSpecial(const QString &style, const QString &value, int align);
    QCoro::Task<void> addFloatingItem();
    QCoro::Task<void> pickPicture();

    // The tool bar's actions on the selected field.
    QCoro::Task<void> deleteSelected();
    void narrowOrWiden(bool wider);
    QCoro::Task<void> editScale(bool width);
    void resetSize();
    void toggleCapitals();
    // Edits the prefix of a bill value, the text of any other item.
    QCoro::Task<void> updateExValue(int index);

    void tapItem(int index);
    void dropItem(int index, QPointF topLeft);

    // Index of the selected field in the row's fields, -1 for none.
    int selectedIndex() const;
    // Changes the field at index and every copy of it (its cell, the selection); marks the row.
    void changeField(int index, const std::function<void(PrtTemplateDataRowField &)> &change);

    QWidget *buildToolbar();
    QWidget *buildCatalogue();
    void fill(QWidget *holder, QWidget *content);

    Args m_args;
    PrintRow m_newRow;
    PrintRow *m_row = nullptr;
    QString m_qrText; // the floating dialog's text, kept between its openings
    QPointer<QWidget> m_previewHolder;
    QPointer<QWidget> m_toolbarHolder;
    QPointer<QWidget> m_catalogueHolder;
    QPointer<QWidget> m_preview;
    int m_busy = 0;         // dialogs of the page that are open
    bool m_leaving = false; // the row went back to the engine
};
