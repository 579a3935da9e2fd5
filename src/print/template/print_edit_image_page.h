#pragma once

#include "print/template/print_row_editor_args.h"
#include "widgets/media/widgets_to_image.h"
#include "widgets/screen/info_page_state.h"

#include <QPointer>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

class QWidget;

// The editor of one image row of a bill print template, opened by the template editor (800 wide on
// the desktop): pictures and QR codes side by side, selected by a tap and sized, aligned and
// ordered with the tool bar. "保存" renders the row into one PNG picture and puts the row back
// into the template; it closes with true then, and with nothing in every other way.
class PrintEditImagePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintEditImagePage";
    using Args = PrintRowEditorArgs;
    // Its width as a floating window on the desktop.
    static constexpr int kDesktopWidth = 800;
    // The row is rendered this long after "保存" cleared the selection, so that the picture shows
    // no selection border.
    static constexpr int kCaptureDelayMs = 500;

    explicit PrintEditImagePage(const Args &args, QWidget *parent = nullptr);

    // The row being edited: the template's own entry, or the page's new row.
    PrintRow &editedRow() { return *m_row; }
    // Height at which the items are drawn now.
    double displayHeight() const;
    // Width of the page body, given to new items.
    int bodyWidth() const;
    // The text the QR field of the add dialog starts with.
    const QString &qrText() const { return m_qrText; }

    int captureDelayMs = kCaptureDelayMs;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    void onCancelInfo() override;

private:
    QWidget *buildToolBar();
    // Draws the item row again from the row.
    void redraw();
    void bodyResized(int width);

    // The add dialog; a picture action starts the picker after the dialog has gone.
    QCoro::Task<void> getImage();
    QCoro::Task<void> pickRowImage();
    QCoro::Task<void> scanRowCode();
    void addQrCode(const QString &text, bool wholeRowStyle);
    // The bottom text of the item at index.
    QCoro::Task<void> inputText(qsizetype index);
    QCoro::Task<void> askRowHeight();
    QCoro::Task<void> deleteSelected();
    QCoro::Task<void> renderAndClose();
    // Keeps png as the row's picture and puts the row into the template.
    void storeRowImage(const QByteArray &png);

    void zoom(bool larger);
    void resetSize();
    // Index of the explicitly selected item, -1 for none.
    qsizetype selectedIndex() const;
    // The selected item after the engine's rule (a one-item row selects it), or -1 with its toast.
    qsizetype selectedOrOnly();
    void changeField(qsizetype index, const std::function<void(PrtTemplateDataRowField &)> &change);
    void selectItem(qsizetype index);
    // Gives the row back its changed mark from before the page opened.
    void keepEarlierChange();

    Args m_args;
    PrintRow m_newRow; // the row of a page opened without one
    PrintRow *m_row = nullptr;
    bool m_changedBefore = false;
    bool m_saving = false;
    bool m_closed = false;
    QString m_qrText;
    int m_bodyWidth = 0;
    WidgetsToImageController m_capture;
    QPointer<QWidget> m_rowHolder;
    QPointer<QWidget> m_boundary;
};
