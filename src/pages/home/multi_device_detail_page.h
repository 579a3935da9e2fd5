#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QStringView>

// What the desktop version adds to the phone and how to get it: a paragraph and four points,
// each with its picture from the image host, then the download steps with the maker's website,
// which a press copies. The same page in both layouts; it keeps no state.
class MultiDeviceDetailPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MultiDeviceDetailPage";
    using Args = NoRouteArgs;
    static constexpr QRgb kWebsiteColour = 0xFFFF719F;

    explicit MultiDeviceDetailPage(QWidget *parent = nullptr);

    // The pictures of the page under the image host, top to bottom.
    static const QStringList &pictures();
    // Puts the maker's website on the clipboard and says so.
    static void copyWebsite();

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    QWidget *buildBody();
};
