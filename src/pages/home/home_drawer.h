#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class LogoButton;

// The side drawer of the phone home: the firm's logo, the settings, staff, help, feedback,
// customer service and about entries, and switching account at the bottom. It redraws on
// "refreshHomeDrawer", which is published each time it opens.
class HomeDrawer : public QWidget
{
    Q_OBJECT
public:
    explicit HomeDrawer(QWidget *parent = nullptr);
    ~HomeDrawer() override;

    // The entries' actions, shared with the screens that offer the same ones.
    static void openAbout();
    static void openFeedback();
    static void openWechatService();
    // Forgets the remembered login and the token pair and makes the phone login the only screen.
    static void switchAccount();

    // Whether the firm has no agent, and so its own customer service.
    static bool showsWechatService();
    // How often the drawer has been drawn.
    int builds() const { return m_builds; }
    LogoButton *logo() const { return m_logo; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();

    QWidget *m_content = nullptr;
    LogoButton *m_logo = nullptr;
    int m_builds = 0;
};
