#include "services/picture_network.h"

#include "network/http_utils.h"

QNetworkAccessManager &pictureNetwork()
{
    return HttpUtils::instance().manager();
}
