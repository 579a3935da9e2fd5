#pragma once

#include "model/statement_model.h"
#include "widgets/screen/pending_screen.h"

#include <qcoro/qcorotask.h>

#include <memory>

// The statement of one partner laid out as one image, to be saved or mailed. It shares the
// caller's model and reloads it with the first 100 bills.
class StatementPreviewPage : public PendingScreen
{
    Q_OBJECT
public:
    explicit StatementPreviewPage(std::shared_ptr<StatementModel> model, QWidget *parent = nullptr);

    // Opens the preview over the caller: a floating window 480 wide on the desktop, a full page on
    // the phone. Returns when it closes.
    static QCoro::Task<void> open(std::shared_ptr<StatementModel> model);

private:
    std::shared_ptr<StatementModel> m_model;
};
