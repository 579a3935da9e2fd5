#pragma once

#include "widgets/screen/info_page_state.h"

#include <QString>

// The look of a screen whose own work has not landed in this version: its title in the app bar
// and one line telling the user so. It loads nothing, so it may be built, refused and dropped
// freely; the screens deriving from it only keep the arguments they were opened with.
class PendingScreen : public InfoPageState
{
    Q_OBJECT
public:
    // titleText is shown as given (already translated).
    explicit PendingScreen(QString titleText, QWidget *parent = nullptr);

    const QString &titleText() const { return m_titleText; }
    // The line shown in the body.
    static QString pendingText();

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;

private:
    QString m_titleText;
};
