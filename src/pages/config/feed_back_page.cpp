#include "pages/config/feed_back_page.h"

#include "util/translate.h"

FeedBackPage::FeedBackPage() : PendingScreen(tt(QStringLiteral("意见反馈")))
{
}
