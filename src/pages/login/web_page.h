#pragma once

#include "platform/web_view.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QPointer>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QVariant>

#include <optional>

class NumberProgress;
class QLabel;

// A page that shows one web address under a title (the user agreement, the privacy policy, the
// version history): the page with its pictures and scripts, a bar while it loads, and the title
// it was opened with whatever the page calls itself.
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
    WebViewPage *view() const { return m_view; }
    // The loading bar, shown while the page loads.
    NumberProgress *progressBar() const { return m_progress; }
    // The line above the view that says why the page is shown as text; hidden for the engine.
    QLabel *notice() const { return m_notice; }
    // The page has loaded (or failed to), or the address could not be shown.
    bool loaded() const { return m_loaded; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    QCoro::Task<void> initData() override;
    void requestBack() override;

private:
    void useView(WebView &kind);
    // The engine stopped: the page is shown again, as text.
    void fallBack(const QString &reason);

    Args m_args;
    std::optional<QUrl> m_url;
    QPointer<WebViewPage> m_view;
    NumberProgress *m_progress = nullptr; // children of the page
    QLabel *m_notice = nullptr;
    bool m_loaded = false;
    bool m_fellBack = false;
};
