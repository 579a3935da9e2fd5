#pragma once

#include "widgets/screen/window_state.h"

#include <QPointer>

class BM;

// The print window of one bill, opened filling the main window by the bill forms and the
// after-save dialog; the opener waits until it closes. Until the print layout lands it shows
// which bill it was opened on and closes again.
class PrintBillForm : public WindowState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintBillForm";

    // The bill outlives the window: its form waits for the window to close.
    explicit PrintBillForm(BM &bm, QWidget *parent = nullptr);

    BM &bm() const { return m_bm; }

protected:
    QWidget *title() override;
    QWidget *body() override;

private:
    BM &m_bm;
};
