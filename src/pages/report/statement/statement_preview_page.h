#pragma once

#include "model/statement_model.h"
#include "pages/report/statement/statement_preview_layout.h"
#include "pages/report/statement/statement_preview_view.h"
#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QAbstractButton;

// The statement of one partner laid out as one image, to be saved or mailed. It shares the
// caller's model and reloads it with the first 100 bills.
class StatementPreviewPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;

    explicit StatementPreviewPage(std::shared_ptr<StatementModel> model, QWidget *parent = nullptr);

    // Opens the preview over the caller: a floating window 480 wide on the desktop, a full page on
    // the phone. Returns when it closes.
    static QCoro::Task<void> open(std::shared_ptr<StatementModel> model);

    const std::shared_ptr<StatementModel> &model() const { return m_model; }
    // The working settings: the configuration dialog changes them at once, "保存" stores them.
    const StatementPreviewSettings &settings() const { return m_settings; }
    // The image as the model and the working settings give it now.
    std::shared_ptr<const StatementPreviewLayout> buildLayout() const;
    // The image the viewer shows (drawn at the last redraw).
    std::shared_ptr<const StatementPreviewLayout> shownLayout() const;
    bool loaded() const { return m_loaded; }

    // "分享": the image as a PNG file through the save dialog.
    QCoro::Task<void> share();
    // "邮件": the image to the partner's mailbox.
    QCoro::Task<void> sendEmail();
    // "配置": the column and firm-block dialog.
    QCoro::Task<void> openConfig();
    // Draws the image again from the model and the working settings.
    void redraw();

    // The largest capture in device pixels (tests make it small).
    void setCaptureLimit(qint64 pixels) { m_captureLimit = pixels; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    // The PNG of the image now, with the building toast around it; the error text when none.
    QCoro::Task<Result<QByteArray>> buildPng();
    QWidget *buildConfigPanel();

    std::shared_ptr<StatementModel> m_model;
    StatementPreviewSettings m_settings;
    StatementPreviewViewer *m_viewer = nullptr;
    bool m_loaded = false;
    qint64 m_captureLimit = kMaxStatementCapturePixels;
};
