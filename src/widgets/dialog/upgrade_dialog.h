#pragma once

#include "widgets/dialog/dialog_route.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class DialogButton;
class NumberProgress;
class QAbstractButton;
class QLabel;

// The body of the update dialog: a picture, the title and release notes, and the update button,
// which the download's progress replaces once it reports. A forced update has no close control.
class UpdateWidget : public QWidget
{
    Q_OBJECT
public:
    // The event the download's progress (a double from 0 to 1) arrives by.
    static constexpr const char *progressEvent = "refreshAppUpgradeDownload";

    struct Params
    {
        QString title;
        QString updateContent;
        QString updateButtonText;
        QColor themeColor;
        bool isForce = false;
        std::function<void()> onUpdate;
        std::function<void()> onClose; // the owning dialog's dismiss
    };

    explicit UpdateWidget(Params params, QWidget *parent = nullptr);
    ~UpdateWidget() override;

    // Below 0 while no download runs.
    double progress() const { return m_progress; }
    void setProgress(double progress);

    DialogButton *updateButton() const { return m_button; }
    NumberProgress *progressBar() const { return m_bar; }
    // nullptr for a forced update.
    QAbstractButton *closeButton() const { return m_close; }

private:
    Params m_params;
    double m_progress = -1;
    DialogButton *m_button = nullptr;
    NumberProgress *m_bar = nullptr;
    QAbstractButton *m_close = nullptr;
};

// Offers a new program version over the window. Neither a barrier tap nor Esc closes it: only its
// close control does, and a forced update has none. Like every dialog it opens over the root
// window; the context names the screen that asked for it.
class UpdateDialog : public QObject
{
    Q_OBJECT
public:
    UpdateDialog(QWidget *context, UpdateWidget::Params params, QObject *parent = nullptr);

    // Opens a dialog that lives until it is dismissed.
    static void showUpdate(QWidget *context, bool isForce, std::function<void()> onUpdate, QColor themeColor,
                           QString title, QString updateButtonText, QString updateContent);

    // Opens the dialog and answers at once: false when it is shown already or cannot be shown.
    bool show();
    // Closes this dialog (and nothing opened over it); false when it was not shown.
    bool dismiss();
    bool isShown() const { return m_shown; }
    // The body, built when the dialog is shown; nullptr before and after.
    UpdateWidget *widget() const { return m_widget; }
    DialogRoute *route() const { return m_route; }

private:
    bool m_shown = false;
    UpdateWidget::Params m_params;
    QPointer<UpdateWidget> m_widget;
    QPointer<DialogRoute> m_route;
};
