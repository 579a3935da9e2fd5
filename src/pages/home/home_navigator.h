#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QStringView>

class QLabel;

// The phone home with its bottom tabs, which an accepted phone login opens. For now it holds the
// home tab alone: the greeting and the firm's name.
class HomeNavigator : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HomeNavigator";
    using Args = NoRouteArgs;

    explicit HomeNavigator(QWidget *parent = nullptr);

    // "您好" for a firm registered in this run, else "欢迎回来" (translated).
    static QString greetingText();

    QLabel *greeting() const { return m_greeting; }
    QLabel *firmName() const { return m_firmName; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_firmName = nullptr;
};
