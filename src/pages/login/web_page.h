#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QString>
#include <QStringView>
#include <QVariant>

class QTextBrowser;

// A page that shows one web address under a title (the user agreement, the privacy policy).
class WebPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"WebPage";
    struct Args
    {
        QString title;
        QString url;
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit WebPage(Args args, QWidget *parent = nullptr);

    // Opens the page in a layer of its own over the open dialogs (which stay open beneath it);
    // completes when it is left.
    static QCoro::Task<void> showOver(Args args);

    const Args &args() const { return m_args; }
    QTextBrowser *view() const { return m_view; }
    // The page's text has been fetched and shown, or the address could not be shown.
    bool loaded() const { return m_loaded; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    QCoro::Task<void> initData() override;
    void requestBack() override;

private:
    Args m_args;
    QTextBrowser *m_view = nullptr;
    bool m_loaded = false;
};
